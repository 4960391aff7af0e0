#include "publish/PublishCommands.h"

#include "mainwin/Launchers.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "platform/Prompt.h"
#include "publish/PublishRun.h"
#include "publish/ftpwiz.h"
#include "publish/ftpwork.h"
#include "publish/hosting.h"

#include <QFileInfo>

namespace {
const char *NoProject = "В настоящий момент вы работаете не с проектом!";

void OpenWizard(TMainForm &form)
{
    if (!CurProject) {
        ShowMessage(QString::fromUtf8(NoProject));
        return;
    }
    TFTPWizForm wizard(*CurProject, &form);
    wizard.ApplyTimeClick();
    wizard.exec();
}
} // namespace

bool SendSingleUnit(TUnit &unit)
{
    TProjectRoot *root = CurProject ? CurProject->GetRoot(unit.RootIndex) : nullptr;
    if (!root)
        return false;
    TFTPWorkForm work;
    work.FTPInfo = root->FTPInfo;
    work.RootName = root->RootAlias;
    if (!work.ConnectSite()) {
        work.Finish();
        ShowError(work.LastError());
        return false;
    }
    work.SetTotalMax(QFileInfo(unit.FilePath).size());
    work.show();
    const bool ok = work.SendUnit(unit, root->Decoration, root->FullFolder);
    work.Finish();
    work.close();
    if (!ok) {
        ReportUnsent(*CurProject, unit, work.LastError(), nullptr);
        ShowError(unit.FilePath + QStringLiteral(": ") + work.LastError());
    }
    return ok;
}

void RegisterPublishDialogs(TMainForm &form)
{
    form.SetLauncher(TDialogCommand::Publish, [](TMainForm &main, const QString &) { OpenWizard(main); });
    form.SetLauncher(TDialogCommand::Send, [](TMainForm &main, const QString &) { OpenWizard(main); });
    form.SetLauncher(TDialogCommand::Hosting, [](TMainForm &main, const QString &) {
        THostingForm hosting(&main);
        hosting.exec();
    });
    form.SetLauncher(TDialogCommand::SendFile, [](TMainForm &main, const QString &) {
        TMyEdit *editor = main.ActiveEditor();
        if (!editor)
            return;
        if (!CurProject) {
            ShowMessage(QString::fromUtf8(NoProject));
            return;
        }
        if (TUnit *unit = CurProject->GetUnit(editor->RootIndex, editor->UnitIndex))
            SendSingleUnit(*unit);
    });
}
