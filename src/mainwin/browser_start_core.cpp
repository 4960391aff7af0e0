#include "mainwin/browser_start_core.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {
const QString kDisableSandbox = QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");
const QString kChromiumFlags = QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
// Written exactly so: the engine matches it with case.
const QString kEngineArguments = QStringLiteral("--webEngineArgs");

// The engine's split of its flags variable into switches: a switch ends at
// the space character only (a tab, a line break or a no-break space stays in
// it); a double quote opens or closes a stretch whose spaces belong to the
// switch, and is itself dropped.
QStringList splitFlags(const QString &value) {
    QStringList switches;
    QString current;
    bool inSwitch = false, quoted = false;
    for (const QChar c : value) {
        if (c == u'"') {
            quoted = !quoted;
            inSwitch = true;
        } else if (c == u' ' && !quoted) {
            if (inSwitch) switches << current;
            current.clear();
            inSwitch = false;
        } else {
            current += c;
            inSwitch = true;
        }
    }
    if (!current.isEmpty()) switches << current;
    return switches;
}

// Chromium's ASCII white space, the only kind it trims from an argument.
bool isAsciiSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r'; }

// Whether the engine's arguments turn its sandbox off. Each loses ASCII
// white space at both ends; a lone "--" ends the switches; a switch starts
// with "--" or else "-", and its name, matched with case, runs to the first
// "=".
bool hasNoSandboxSwitch(const QStringList &engineArguments) {
    for (const QString &argument : engineArguments) {
        QStringView s(argument);
        while (!s.isEmpty() && isAsciiSpace(s.front())) s = s.mid(1);
        while (!s.isEmpty() && isAsciiSpace(s.back())) s.chop(1);
        if (s == QLatin1String("--")) break;
        const qsizetype prefix = s.startsWith(QLatin1String("--")) ? 2 : s.startsWith(u'-') ? 1 : 0;
        if (prefix == 0) continue;
        const QStringView name = s.mid(prefix);
        if (name.left(name.indexOf(u'=')) == QLatin1String("no-sandbox")) return true;
    }
    return false;
}

// The arguments the engine reads: the switches of its flags variable when
// that is set, otherwise the program's arguments after --webEngineArgs.
QStringList engineArguments(const QProcessEnvironment &environment, const QStringList &arguments) {
    if (environment.contains(kChromiumFlags)) return splitFlags(environment.value(kChromiumFlags));
    const qsizetype at = arguments.indexOf(kEngineArguments);
    return at < 0 ? QStringList() : arguments.mid(at + 1);
}

// The engine's own test of its user: anything but one user other than root
// in all three user ids, and one group in all three group ids.
bool engineSeesRoot() {
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
    if (getresuid(&ruid, &euid, &suid) != 0 || getresgid(&rgid, &egid, &sgid) != 0) return true;
    return ruid == 0 || ruid != euid || ruid != suid || rgid != egid || rgid != sgid;
}
}   // namespace

QString BrowserStartRefusal(bool asRoot, const QProcessEnvironment &environment, const QStringList &arguments) {
    if (!asRoot || environment.contains(kDisableSandbox) || hasNoSandboxSwitch(engineArguments(environment, arguments)))
        return {};
    return QStringLiteral("программа работает от имени root, а браузерный движок Qt WebEngine под root "
                          "запускается только с отключённой песочницей. Чтобы разрешить это, запустите "
                          "программу с переменной окружения %1=1.")
        .arg(kDisableSandbox);
}

QString BrowserStartRefusal() {
    return BrowserStartRefusal(engineSeesRoot(), QProcessEnvironment::systemEnvironment(),
                               QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

QStringList ProgramOwnArguments(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf(kEngineArguments);
    if (at == 0) return {};
    return arguments.mid(1, at < 0 ? -1 : at - 1);
}
