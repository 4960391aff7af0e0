// Desktop key files (utilities/GoToWeb: desktop entries and the association
// lists): a value read is trimmed, one line, and part of the text; the first
// key of a group is the one that counts, whatever follows it.
#include "utilities/GoToWeb.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = QString::fromUtf8(text);
    const struct {
        const char *group, *key;
    } asks[] = {{"Desktop Entry", "Exec"}, {"Default Applications", "text/html"}};
    for (const auto &a : asks) {
        const QString group = QString::fromLatin1(a.group), key = QString::fromLatin1(a.key);
        const QString value = KeyFileValue(text, group, key);
        if (value != value.trimmed() || value.contains(u'\n') || !decoded.contains(value)) std::abort();
        const QByteArray first = "[" + QByteArray(a.group) + "]\n" + QByteArray(a.key) + "=first\n";
        if (KeyFileValue(first + text, group, key) != QLatin1String("first")) std::abort();
    }
    return 0;
}
