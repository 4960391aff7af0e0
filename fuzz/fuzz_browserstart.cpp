// The check before the browser engine starts, on arbitrary switches, against
// a reading of the engine's rule written out again here on bytes. The first
// byte says whether the process runs as root (1), whether the flags variable
// is set (2), whether the sandbox variable is set (4) and whether the
// program's name comes from the input (8); the rest, split at zero bytes, is
// the flags variable's value and then the program's arguments.
#include "mainwin/browser_start_core.h"
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

namespace {
// The engine's rule: the flags variable is cut at spaces outside double
// quotes, the quotes dropped; every argument loses the bytes of " \t\n\v\f\r"
// at both ends; "--" ends the switches; --no-sandbox and -no-sandbox, alone
// or with "=" and a value, turn the sandbox off.
std::vector<std::string> referenceWords(const std::string &value) {
    std::vector<std::string> words(1);
    bool quoted = false;
    for (const char c : value) {
        if (c == '"') quoted = !quoted;
        else if (c == ' ' && !quoted) words.emplace_back();
        else words.back() += c;
    }
    return words;   // empty words are no switches and do not end them
}

bool referenceNoSandbox(const std::vector<std::string> &arguments) {
    const std::string space = " \t\n\v\f\r";
    for (const std::string &raw : arguments) {
        const size_t first = raw.find_first_not_of(space);
        const std::string a =
            first == std::string::npos ? "" : raw.substr(first, raw.find_last_not_of(space) - first + 1);
        if (a == "--") return false;
        for (const std::string form : {"--no-sandbox", "-no-sandbox"})
            if (a == form || a.rfind(form + "=", 0) == 0) return true;
    }
    return false;
}

std::vector<std::string> utf8(const QStringList &list) {
    std::vector<std::string> out;
    for (const QString &s : list) out.push_back(s.toStdString());
    return out;
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const bool root = data[0] & 1, flagsSet = data[0] & 2, disableSet = data[0] & 4, ownName = data[0] & 8;
    QStringList parts;
    for (const QByteArray &part : QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\0'))
        parts << QString::fromUtf8(part);
    const QString flags = parts.takeFirst();
    const QStringList args = ownName ? parts : QStringList{QStringLiteral("kestova")} + parts;
    if (args.isEmpty()) return 0;
    QProcessEnvironment env;
    if (flagsSet) env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    if (disableSet) env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), flags);

    // The engine's own arguments follow the first exact --webEngineArgs,
    // the program's name included; the program keeps those between.
    const std::vector<std::string> all = utf8(args);
    size_t marker = 0;
    while (marker < all.size() && all[marker] != "--webEngineArgs") ++marker;
    const std::vector<std::string> engineArgs(all.begin() + std::min(marker + 1, all.size()), all.end());
    const std::vector<std::string> ownArgs(all.begin() + std::min<size_t>(1, marker), all.begin() + marker);
    const bool sandboxOff =
        disableSet || referenceNoSandbox(flagsSet ? referenceWords(flags.toStdString()) : engineArgs);

    const QString why = BrowserStartRefusal(root, env, args);
    if (why.isEmpty() != (!root || sandboxOff)) std::abort();
    if (!why.isEmpty() && !why.contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1"))) std::abort();
    if (utf8(ProgramOwnArguments(args)) != ownArgs) std::abort();
    return 0;
}
