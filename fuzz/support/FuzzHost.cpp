#include "FuzzHost.h"
#include <stdexcept>

namespace fuzz {
void Host::Reset() {
    nodes_.clear();
    known_.clear();
    tabs_ = 0;
}

TProjNode Host::AddProjectNode(TProjNode parent, TProjNodeKind, const QString &, void *, int imageIndex) {
    FUZZ_CHECK(parent == nullptr || known_.contains(parent));
    FUZZ_CHECK(imageIndex >= 0);
    nodes_.push_back(std::make_unique<int>(imageIndex));
    TProjNode node = nodes_.back().get();
    known_.insert(node);
    return node;
}

bool Host::OpenFileInTab(const QString &, int unitIndex, int rootIndex) {
    FUZZ_CHECK(unitIndex >= 0 && rootIndex >= 0);
    if (tabs_ >= MaxEditorTabs) throw std::runtime_error("too many tabs");
    ++tabs_;
    return true;
}
}  // namespace fuzz
