#pragma once
// A main window for the project model that opens nothing: it keeps the tree
// nodes it is given and checks that each node's parent is one of them.
#include "FuzzSupport.h"
#include "model/ProjectHost.h"
#include <QSet>
#include <memory>
#include <vector>

namespace fuzz {
class Host : public IProjectHost {
public:
    // Forgets the tree and the tabs (call before each input).
    void Reset();

    void ClearProjectTree() override { Reset(); }
    TProjNode AddProjectNode(TProjNode parent, TProjNodeKind kind, const QString &text, void *object,
                             int imageIndex) override;
    void ShowProjectSheet(bool) override {}
    int EditorCount() override { return tabs_; }
    TProjEditor GetEditor(int) override { return nullptr; }
    TProjEditor FindEditorByFileName(const QString &) override { return nullptr; }
    TProjEditor FindEditorForUnit(int, int) override { return nullptr; }
    void GetEditorUnit(TProjEditor, int &unitIndex, int &rootIndex) override { unitIndex = rootIndex = -1; }
    void SetEditorUnit(TProjEditor, int, int) override {}
    bool IsEditorModified(TProjEditor) override { return false; }
    // Counts a tab without reading the file; refuses beyond the tab limit as
    // the main window does.
    bool OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) override;
    void AddMessage(const QString &, const QString &, int, int, int, int) override {}
    void ProcessEvents() override {}

private:
    std::vector<std::unique_ptr<int>> nodes_;
    QSet<TProjNode> known_;
    int tabs_ = 0;
};
}  // namespace fuzz
