#include "publish/PublishCommands.h"

#include "mainwin/Launchers.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "platform/Prompt.h"
#include "publish/PublishRunner.h"
#include "publish/ftpwiz.h"
#include "publish/hosting.h"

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

bool SendSingleUnit(TUnit &unit, std::function<void(bool)> done)
{
    return CurProject && SendUnitAlone(*CurProject, unit, std::move(done));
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
