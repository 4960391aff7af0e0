#include "publish/PublishCommands.h"

#include "mainwin/DialogHost.h"
#include "platform/Prompt.h"
#include "publish/PublishRun.h"
#include "publish/ftpwiz.h"
#include "publish/ftpwork.h"
#include "publish/hosting.h"

#include <QFileInfo>

namespace {
const char *NoProject = "В настоящий момент вы работаете не с проектом!";

void OpenWizard(IDialogHost &host)
{
    if (!CurProject) {
        ShowMessage(QString::fromUtf8(NoProject));
        return;
    }
    TFTPWizForm wizard(*CurProject, host.Window());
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

std::vector<std::pair<TDialogCommand, TLauncher>> PublishLaunchers()
{
    std::vector<std::pair<TDialogCommand, TLauncher>> launchers;
    const TLauncher wizard = [](IDialogHost &host, const QString &) { OpenWizard(host); };
    launchers.emplace_back(TDialogCommand::Publish, wizard);
    launchers.emplace_back(TDialogCommand::Send, wizard);
    launchers.emplace_back(TDialogCommand::Hosting, [](IDialogHost &host, const QString &) {
        THostingForm hosting(host.Window());
        hosting.exec();
    });
    launchers.emplace_back(TDialogCommand::SendFile, [](IDialogHost &host, const QString &) {
        if (!host.HasDocument())
            return;
        if (!CurProject) {
            ShowMessage(QString::fromUtf8(NoProject));
            return;
        }
        if (TUnit *unit = host.DocumentItem())
            SendSingleUnit(*unit);
    });
    return launchers;
}
