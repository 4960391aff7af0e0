#include "FuzzHost.h"
#include <stdexcept>

namespace fuzz {
bool Host::OpenFileInTab(const QString &, int unitIndex, int rootIndex) {
    FUZZ_CHECK(unitIndex >= 0 && rootIndex >= 0);
    if (tabs_ >= MaxEditorTabs) throw std::runtime_error("too many tabs");
    ++tabs_;
    return true;
}
}  // namespace fuzz
