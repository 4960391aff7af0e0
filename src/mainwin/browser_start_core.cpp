#include "mainwin/browser_start_core.h"

#include <QCoreApplication>
#include <optional>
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

// The names of the engine's switches among its arguments. Each argument
// loses ASCII white space at both ends; a lone "--" ends the switches; a
// switch starts with "--" or else "-", and its name, matched with case, runs
// to the first "=".
QStringList switchNames(const QStringList &engineArguments) {
    QStringList names;
    for (const QString &argument : engineArguments) {
        QStringView s(argument);
        while (!s.isEmpty() && isAsciiSpace(s.front())) s = s.mid(1);
        while (!s.isEmpty() && isAsciiSpace(s.back())) s.chop(1);
        if (s == QLatin1String("--")) break;
        const qsizetype prefix = s.startsWith(QLatin1String("--")) ? 2 : s.startsWith(u'-') ? 1 : 0;
        if (prefix == 0) continue;
        const QStringView name = s.mid(prefix);
        names << name.left(name.indexOf(u'=')).toString();
    }
    return names;
}

// A variable's value as getenv gives it: that of the first entry named so
// exactly (an entry without "=" names nothing); nothing when none is.
std::optional<QString> variable(const QStringList &environment, QStringView name) {
    for (const QString &entry : environment)
        if (entry.size() > name.size() && entry.startsWith(name) && entry.at(name.size()) == u'=')
            return entry.mid(name.size() + 1);
    return std::nullopt;
}

// The arguments the engine reads: the switches of its flags variable when
// that is set, otherwise the program's arguments after --webEngineArgs.
QStringList engineArguments(const QStringList &environment, const QStringList &arguments) {
    if (const std::optional<QString> flags = variable(environment, kChromiumFlags)) return splitFlags(*flags);
    const qsizetype at = arguments.indexOf(kEngineArguments);
    return at < 0 ? QStringList() : arguments.mid(at + 1);
}

// This process's environment as the C library holds it.
QStringList processEnvironment() {
    QStringList entries;
    for (char **entry = environ; entry && *entry; ++entry) entries << QString::fromLocal8Bit(*entry);
    return entries;
}

// The engine's own test of its user: anything but one user other than root
// in all three user ids, and one group in all three group ids.
bool engineSeesRoot() {
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
    if (getresuid(&ruid, &euid, &suid) != 0 || getresgid(&rgid, &egid, &sgid) != 0) return true;
    return ruid == 0 || ruid != euid || ruid != suid || rgid != egid || rgid != sgid;
}

// The reason for a switch the engine is not started with: what the engine
// does with it, and how to allow the start (without the switch, or also with
// the sandbox off when that is enough).
QString switchRefusal(const QString &name, const QString &consequence, bool sandboxOffHelps) {
    QString reason = QStringLiteral("среди ключей браузерного движка Qt WebEngine есть --%1, а с ним %2. Чтобы "
                                    "разрешить это, уберите ключ --%1")
                         .arg(name, consequence);
    if (sandboxOffHelps)
        reason += QStringLiteral(" или запустите программу с переменной окружения %1=1").arg(kDisableSandbox);
    return reason + u'.';
}
}   // namespace

QString BrowserStartRefusal(bool asRoot, const QStringList &environment, const QStringList &arguments) {
    const QStringList switches = switchNames(engineArguments(environment, arguments));
    const bool sandboxOff = variable(environment, kDisableSandbox) || switches.contains(QLatin1String("no-sandbox"));
    // As root the sandbox must go whatever else is asked for: that cause first.
    if (asRoot && !sandboxOff)
        return QStringLiteral("программа работает от имени root, а браузерный движок Qt WebEngine под root "
                              "запускается только с отключённой песочницей. Чтобы разрешить это, запустите "
                              "программу с переменной окружения %1=1.")
            .arg(kDisableSandbox);
    // The first of the switches the engine may end the process with, or
    // leave the preview blank, names the cause. A command put before the
    // zygote ends the process when it does not run, the sandbox on or off
    // (off, at times only); whether it will run cannot be known beforehand.
    for (const QString &name : switches) {
        if (name == QLatin1String("zygote-cmd-prefix"))
            return switchRefusal(name, QStringLiteral("движок завершает всю программу, если эта команда не запустится"),
                                 false);
        if (sandboxOff) continue;
        if (name == QLatin1String("no-zygote"))
            return switchRefusal(name, QStringLiteral("движок запускается только с отключённой песочницей"), true);
        // A page's process started through a command with the sandbox on
        // ends at once, whatever the command.
        if (name == QLatin1String("renderer-cmd-prefix"))
            return switchRefusal(name, QStringLiteral("движок с включённой песочницей оставляет просмотр пустым"),
                                 true);
    }
    return {};
}

QString BrowserStartRefusal() {
    return BrowserStartRefusal(engineSeesRoot(), processEnvironment(),
                               QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

QStringList ProgramOwnArguments(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf(kEngineArguments);
    if (at == 0) return {};
    return arguments.mid(1, at < 0 ? -1 : at - 1);
}
