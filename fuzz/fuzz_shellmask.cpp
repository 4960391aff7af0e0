// File-name masks on arbitrary input: the first line is a name, the rest a
// mask value as the tree's FileMask takes it. A non-empty mask always
// matches its own text, "*" matches every name, and a mask list never holds
// blank or untrimmed pieces.
#include "shelltree/ShellPidl_core.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\n');
    const QString name = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString value = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    const QStringList masks = ParseMaskList(value);
    if (masks.isEmpty() && value.trimmed().isEmpty()) std::abort();
    for (const QString &m : masks) {
        if (m.isEmpty() || m != m.trimmed() || m.contains(u';')) std::abort();
        if (!MatchesMask(m, m)) std::abort();
        MatchesMask(name, m);
    }
    if (!MatchesMask(name, QStringLiteral("*"))) std::abort();
    if (MatchesMask(name, QString())) std::abort();
    MatchesMaskList(name, masks);
    return 0;
}
