// The mount table reader on arbitrary text: every line it keeps names an
// absolute mount point, and the visible list always starts with the root.
#include "shelltree/MountTable_core.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<MountEntry> all = ParseMountInfo(text);
    for (const MountEntry &m : all)
        if (!m.mountPoint.startsWith(u'/') || m.fsType.isEmpty()) std::abort();
    const QList<MountEntry> visible = VisibleMounts(all);
    if (visible.isEmpty() || visible.first().mountPoint != QLatin1String("/")) std::abort();
    for (qsizetype i = 1; i < visible.size(); ++i)
        if (visible[i].mountPoint == QLatin1String("/") || !IsUserVisibleMount(visible[i])) std::abort();
    return 0;
}
