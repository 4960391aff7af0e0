#include "app/StartUp.h"
#include "mainwin/main.h"
#include "mainwin/browser_start_core.h"
#include "publish/PublishCommands.h"
#include "shelltree/ItemProp.h"
#include "shelltree/ShellTree.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/addfile.h"
#include "projectdlg/doctor.h"
#include "projectdlg/fileprop.h"
#include "projectdlg/newdir.h"
#include "projectdlg/projprop.h"
#include "markupdlg/JSMaster.h"
#include "markupdlg/blockprop.h"
#include "markupdlg/cssb.h"
#include "markupdlg/font.h"
#include "markupdlg/insertimg.h"
#include "markupdlg/insobj.h"
#include "markupdlg/links.h"
#include "projectdlg/rootwiz.h"
#include "markupdlg/tablemain.h"
#include "projectdlg/filewiz.h"
#include "projectdlg/newfile.h"
#include "projectdlg/newproj.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QFileInfo>
#include <QTimer>
#include <memory>

void RegisterDialogs(TMainForm &form) {
    // Each dialog command of mainwin/Launchers.h gets its launcher here; a
    // command without one stays out of the menus and the welcome screen, and
    // its "masters" keyword does nothing.
    form.SetLauncher(TDialogCommand::LinkMaster, [](IDialogHost &host, const QString &text) {
        TLinkForm dialog(&host);
        dialog.TextEd->setText(text);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::TableMaster, [](IDialogHost &host, const QString &) {
        TTableForm dialog(&host);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::CSSMaster, [](IDialogHost &host, const QString &) {
        TCSSBForm dialog(&host);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::ImageMaster, [](IDialogHost &host, const QString &) {
        TInsertImgForm dialog(&host);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::JSMaster, [](IDialogHost &host, const QString &) {
        TJSMasterForm dialog(&host);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::BlockMaster, [](IDialogHost &host, const QString &tag) {
        TBlockPropForm dialog(&host);
        dialog.TagName = tag.toUpper();
        dialog.setWindowTitle(QStringLiteral("Мастер: ") + dialog.TagName);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::ObjectMaster, [](IDialogHost &host, const QString &kind) {
        TInsObjForm dialog(&host);
        dialog.TagName = kind.toUpper();
        dialog.setWindowTitle(QStringLiteral("Мастер: ") + dialog.TagName);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::FontMaster, [](IDialogHost &host, const QString &) {
        TFontForm dialog(&host);
        dialog.exec();
    });
    form.SetLauncher(TDialogCommand::AddFiles, LaunchAddFiles);
    form.SetLauncher(TDialogCommand::NewFolder, LaunchNewFolder);
    form.SetLauncher(TDialogCommand::FileProperties, LaunchFileProperties);
    form.SetLauncher(TDialogCommand::ProjectProperties, LaunchProjectProperties);
    form.SetLauncher(TDialogCommand::Doctor, LaunchDoctor);
    form.SetLauncher(TDialogCommand::RootDialog, LaunchRootDialog);
    form.SetLauncher(TDialogCommand::NewFile, LaunchNewFile);
    form.SetLauncher(TDialogCommand::PageWizard, LaunchPageWizard);
    form.SetLauncher(TDialogCommand::NewProject, LaunchNewProject);
    for (auto &[command, launcher] : PublishLaunchers()) form.SetLauncher(command, launcher);
    // A new root's style sheet or background picture from outside the
    // project joins it through the add-files dialog.
    SetRootDialogAddFileHook([&form](QWidget *parent, const TAddFileRequest &request) {
        TAddFileOffer offer;
        offer.Root = request.Root;
        offer.File = request.File;
        offer.TypeIndex = request.TypeIndex;
        offer.AllowOpen = request.AllowOpen;
        return RunAddFileDialog(&form.DialogHost(), parent, offer);
    });
}

void InstallDiskTree(TMainForm &form) {
    auto *tree = new TShellTree;
    tree->setObjectName(QStringLiteral("ShellDiskTree"));
    tree->SetOptions(TF_FOLDERS | TF_NONFOLDERS);
    QObject::connect(tree, &TShellTree::FileActivated, &form, [&form](const QString &path) { form.OpenFile(path); });
    // The item menu ("ShellItemMenu") and the properties box
    // ("ShellItemProperties") speak the language file's language.
    tree->OnSystemContextMenu = [](TShellnode *, QMenu *&menu) {
        if (menu && LangIni) ApplyLanguage({menu}, LangIni.get());
    };
    SetItemPropTexts([](const QString &key, const QString &fallback) {
        return LangText(QStringLiteral("ShellItemProperties"), key, fallback);
    });
    form.SetDiskTree(tree);
}

int RunKestova(int argc, char **argv) {
    // A file-size limit fails a write instead of ending the program.
    CatchFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestova"));
    SetPrompt(std::make_shared<QtPrompt>());
    // The program folder: resolved (and on a first run seeded) before any
    // form reads from it.
    AppDir();

    // The arguments from --webEngineArgs on are the browser engine's.
    QStringList files = ProgramOwnArguments(QApplication::arguments());
    for (QString &f : files) f = QFileInfo(f).absoluteFilePath();

    // The forms of the whole run, in their order; the main window shows the
    // welcome screen from its first showing and releases it.
    auto *mainForm = new TMainForm(files);
    RegisterDialogs(*mainForm);
    InstallDiskTree(*mainForm);
    CreateStartUpForms(*mainForm);
    mainForm->show();
    // The help pages and templates of a first run, once the window is up.
    QTimer::singleShot(0, [] { SeedProgramFolderRest(); });
    const int rc = app.exec();
    FreeProgram(mainForm);
    return rc;
}
