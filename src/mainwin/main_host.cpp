// TMainFormHost: the project model's view of the main window.
#include "mainwin/main_host.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"

// ------------------------------------------------------------ the host

int TMainFormHost::EditorCount() { return form_.EditorCount(); }

TProjEditor TMainFormHost::GetEditor(int index) { return form_.GetEditor(index); }

TProjEditor TMainFormHost::FindEditorByFileName(const QString &fileName) {
    const int i = form_.FindEditorByFileName(fileName);
    return i >= 0 ? form_.GetEditor(i) : nullptr;
}

TProjEditor TMainFormHost::FindEditorForUnit(int unitIndex, int rootIndex) {
    return form_.FindEditorForUnit(unitIndex, rootIndex);
}

void TMainFormHost::GetEditorUnit(TProjEditor editor, int &unitIndex, int &rootIndex) {
    const auto *ed = static_cast<const TMyEdit *>(editor);
    unitIndex = ed ? ed->UnitIndex : -1;
    rootIndex = ed ? ed->RootIndex : -1;
}

void TMainFormHost::SetEditorUnit(TProjEditor editor, int unitIndex, int rootIndex) {
    if (auto *ed = static_cast<TMyEdit *>(editor)) {
        ed->UnitIndex = unitIndex;
        ed->RootIndex = rootIndex;
    }
}

bool TMainFormHost::IsEditorModified(TProjEditor editor) {
    const auto *ed = static_cast<const TMyEdit *>(editor);
    return ed && ed->isModified();
}

bool TMainFormHost::OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) {
    return form_.OpenFileInTab(fileName, unitIndex, rootIndex);
}

void TMainFormHost::AddMessage(const QString &text, const QString &, int caretX, int caretY, int unitIndex,
                               int rootIndex) {
    form_.AddMessageLine(text, caretX, caretY, unitIndex, rootIndex);
}
