#pragma once
// The project model's view of the main window: the editors are the TMyEdit
// of the document tabs.
#include "model/ProjectHost.h"

class TMainForm;

class TMainFormHost : public IProjectHost {
public:
    explicit TMainFormHost(TMainForm &form) : form_(form) {}

    int EditorCount() override;
    TProjEditor GetEditor(int index) override;
    TProjEditor FindEditorByFileName(const QString &fileName) override;
    TProjEditor FindEditorForUnit(int unitIndex, int rootIndex) override;
    void GetEditorUnit(TProjEditor editor, int &unitIndex, int &rootIndex) override;
    void SetEditorUnit(TProjEditor editor, int unitIndex, int rootIndex) override;
    bool IsEditorModified(TProjEditor editor) override;
    bool OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) override;

    void AddMessage(const QString &text, const QString &fileName, int caretX, int caretY, int unitIndex,
                    int rootIndex) override;

private:
    TMainForm &form_;
};
