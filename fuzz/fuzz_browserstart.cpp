// The check before the browser engine starts, on arbitrary environments and
// switches, against a reading of the engine's rule written out again here on
// bytes. The first byte says whether the process runs as root (1) and
// whether the program's name comes from the input (2); the second, how many
// of the parts that follow are environment entries. The rest, split at zero
// bytes, is those entries and then the program's arguments. An entry's first
// byte names it: 'F' the flags variable, 'D' the sandbox variable (each
// followed by "=" and the rest as its value), anything else the entry as it
// is, so that a name may come twice, without "=", or spelled otherwise.
#include "mainwin/browser_start_core.h"
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {
const std::string kFlags = "QTWEBENGINE_CHROMIUM_FLAGS", kDisable = "QTWEBENGINE_DISABLE_SANDBOX";

// getenv's rule: the value of the first entry that begins with the name and
// "=".
std::optional<std::string> referenceVariable(const std::vector<std::string> &environment, const std::string &name) {
    for (const std::string &entry : environment)
        if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
    return std::nullopt;
}

// The engine's rule: the flags variable is cut at spaces outside double
// quotes, the quotes dropped; every argument loses the bytes of " \t\n\v\f\r"
// at both ends; "--" ends the switches; --name and -name, alone or with "="
// and a value, are the switch.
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

// The first of those switches among the arguments, as the name given;
// empty when none is.
std::string referenceFirst(const std::vector<std::string> &arguments, const std::vector<std::string> &names) {
    const std::string space = " \t\n\v\f\r";
    for (const std::string &raw : arguments) {
        const size_t first = raw.find_first_not_of(space);
        const std::string a =
            first == std::string::npos ? "" : raw.substr(first, raw.find_last_not_of(space) - first + 1);
        if (a == "--") return {};
        for (const std::string &name : names)
            for (const std::string &form : {"--" + name, "-" + name})
                if (a == form || a.rfind(form + "=", 0) == 0) return name;
    }
    return {};
}

std::vector<std::string> utf8(const QStringList &list) {
    std::vector<std::string> out;
    for (const QString &s : list) out.push_back(s.toStdString());
    return out;
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const bool root = data[0] & 1, ownName = data[0] & 2;
    QStringList parts;
    for (const QByteArray &part : QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2)).split('\0'))
        parts << QString::fromUtf8(part);
    QStringList environment;
    for (int i = 0; i < data[1] && !parts.isEmpty(); ++i) {
        QString entry = parts.takeFirst();
        if (entry.startsWith(u'F')) entry = QString::fromStdString(kFlags) + u'=' + entry.mid(1);
        else if (entry.startsWith(u'D')) entry = QString::fromStdString(kDisable) + u'=' + entry.mid(1);
        environment << entry;
    }
    const QStringList args = ownName ? parts : QStringList{QStringLiteral("kestova")} + parts;
    if (args.isEmpty()) return 0;

    // The engine's own arguments follow the first exact --webEngineArgs,
    // the program's name included; the program keeps those between.
    const std::vector<std::string> all = utf8(args), env = utf8(environment);
    size_t marker = 0;
    while (marker < all.size() && all[marker] != "--webEngineArgs") ++marker;
    const std::vector<std::string> engineArgs(all.begin() + std::min(marker + 1, all.size()), all.end());
    const std::vector<std::string> ownArgs(all.begin() + std::min<size_t>(1, marker), all.begin() + marker);
    const std::optional<std::string> flags = referenceVariable(env, kFlags);
    const std::vector<std::string> switches = flags ? referenceWords(*flags) : engineArgs;
    const bool sandboxOff = referenceVariable(env, kDisable) || !referenceFirst(switches, {"no-sandbox"}).empty();
    // The switches the engine is not started with, for any user: a command
    // before the zygote always; with the sandbox on, also no zygote, or a
    // command before a page's process.
    const std::string cause = sandboxOff
                                  ? referenceFirst(switches, {"zygote-cmd-prefix"})
                                  : referenceFirst(switches, {"no-zygote", "zygote-cmd-prefix", "renderer-cmd-prefix"});
    const bool rootCause = root && !sandboxOff;

    const QString why = BrowserStartRefusal(root, environment, args);
    if (why.isEmpty() != (!rootCause && cause.empty())) std::abort();
    if (!why.isEmpty()) {
        // As root with the sandbox on, that cause first, and the way out.
        if (why.contains(QLatin1String("root")) != rootCause) std::abort();
        if (!rootCause) {
            // Otherwise the first such switch is named, as the cause and as
            // what to remove, and no other.
            const QString named = QString::fromStdString("--" + cause);
            if (why.count(named + u',') != 1 || why.count(named + u' ') + why.count(named + u'.') != 1) std::abort();
            for (const char *other : {"--no-zygote", "--zygote-cmd-prefix", "--renderer-cmd-prefix"})
                if (named != QLatin1String(other) && why.contains(QLatin1String(other))) std::abort();
        }
        // Turning the sandbox off is offered where it allows the start.
        if (why.contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")) != (cause != "zygote-cmd-prefix" || rootCause))
            std::abort();
    }
    if (utf8(ProgramOwnArguments(args)) != ownArgs) std::abort();
    return 0;
}
