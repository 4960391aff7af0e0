// Start-up and shut-down of the main window: creation, the first showing
// (profile, language, command line, start action), the close query and the
// saving of settings on close, and the check for files changed by other
// programs when the application becomes active again.
#include "mainwin/MyEdit.h"
#include "mainwin/Lexers.h"
#include "mainwin/about.h"
#include "mainwin/find.h"
#include "mainwin/main.h"
#include "mainwin/PlacedWindow.h"
#include "mainwin/main_host.h"
#include "mainwin/pass.h"
#include "mainwin/pref.h"
#include "mainwin/srcview.h"
#include "mainwin/welcome.h"
#include "model/ProjectEnv.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/ui/LangApply.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {
// Runs one step of the shut-down; a registry or file failure in one step
// does not stop the others.
template <typename F> void Step(F &&f) {
    try {
        f();
    } catch (const std::exception &) {}
}

const QString kLanguageFile = QStringLiteral("Russian.loc");

QString LanguageFileNotCopied(const SeedFailure &failed) {
    QString text = QStringLiteral("Не удалось скопировать файл языка ") + AppDir() + failed.name +
                   QStringLiteral(", окна программы показаны без перевода.");
    const QString reason = WriteFailureText(failed.failure);
    if (!reason.isEmpty()) text += QLatin1Char(' ') + reason;
    return text;
}

void WriteDefault(RegHive hive, const QString &key, const QString &value) {
    try {
        TRegistry reg(hive);
        if (reg.OpenKey(key, true)) reg.WriteString(QString(), value);
    } catch (const ERegistryException &) {
        // A store that cannot be written leaves the association out.
    }
}
}   // namespace

// ------------------------------------------------------------- creation

void TMainForm::FormCreate() {
    FSkipFileCheck = 1;
    // The application's title is the caption of its message boxes. It is the
    // application name rather than the display name, which X11 window
    // managers would append to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("ZLT3"));
    HelpFile = AppDir() + QStringLiteral("help/");
    setWindowTitle(QStringLiteral("QOR Kestova ") + QStringLiteral("3") + QStringLiteral(".") + QStringLiteral("1") +
                   QStringLiteral(" Standard"));
    BuildCommandPalette();
    CommandMPM->menuAction()->setVisible(true);
    NavPages->setTabVisible(NavPages->indexOf(ProjSheet), false);

    delete AppOwner;
    AppOwner = new TAppOnwer;
    AppOwner->Load();
    delete SysUser;
    SysUser = new TSysUser;
    SysUser->OnRescentMenuChanged = [this](const QList<TRescentMenuItem> &) { RebuildRescentMenu(); };

    if (FirstRun) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect r = geometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
        // Written when the window has shown (its files are synced to disk,
        // which a start need not wait for).
        associationPending_ = true;
        try {
            TRegistry reg(RegHive::LocalMachine);
            if (reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\QOR\\ZLT\\User"))) {
                for (const char *name : {"lof1", "lop1"}) {
                    QString value;
                    try {
                        value = reg.ReadString(QString::fromLatin1(name));
                    } catch (const ERegistryException &) {}
                    if (!value.isEmpty()) SysUser->AddRescent(value);
                }
            }
        } catch (const ERegistryException &) {}
        SysUser->UpdateRescentMenu();
    } else {
        SysUser->Load();
    }

    TPlacedWindow placed(*this, QStringLiteral("MainForm"));
    if (SysUser->WindowOpt.Load(placed)) SysUser->WindowOpt.Apply(placed);
    DialogFolder = SysUser->WindowOpt.Path;
    DialogFilter = GetOpenDialogFilter() + QStringLiteral("All|*.*");
}

// The project-file association, under the classes root and then under the
// local machine's classes.
void TMainForm::WriteProjectAssociation() {
    const QString program = QCoreApplication::applicationFilePath().isEmpty() ? AppDir() + QStringLiteral("kestova")
                                                                              : QCoreApplication::applicationFilePath();
    const struct {
        const char *key;
        QString value;
    } keys[] = {
        {"\\.zrd", QStringLiteral("ZRDFile")},
        {"\\ZRDfile", QStringLiteral("Проект QOR Kestova")},
        {"\\ZRDfile\\DefaultIcon", program + QStringLiteral(", 1")},
        {"\\ZRDfile\\Shell\\Open\\Command", program + QStringLiteral(" \"%1\"")},
    };
    for (RegHive hive : {RegHive::ClassesRoot, RegHive::LocalMachine})
        for (const auto &k : keys) WriteDefault(hive, QString::fromLatin1(k.key), k.value);
    // The desktop's own association: a file manager opens a project with
    // the program.
    const WriteFailureLog log;
    const QString failure = WriteDesktopAssociations(AppOwner ? AppOwner->FilesOpt : TFilesOpt());
    if (!failure.isEmpty()) AddMessageLine(SaveErrorMessage(failure, log.Of(failure)), 0, 0, {});
}

// ------------------------------------------------------------- first showing

void TMainForm::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    if (!formShown_) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMainForm::FormShow() {
    if (formShown_) return;
    formShown_ = true;
    // What runs killed mid-write left: temporary files go, kept copies of a
    // file's old bytes are named.
    RemoveStaleProgramTempFiles();
    for (const KeptCopy &kept : LeftKeptCopies()) AddMessageLine(KeptCopyMessage(kept), 0, 0, {});
    if (associationPending_) {
        associationPending_ = false;
        WriteProjectAssociation();
    }
    if (PrefForm) PrefForm->EnablePackageEditor(!SdkPath.isEmpty());
    // The window painted before the language file and the rest load.
    repaint();

    LangIni = OpenLanguageFile(kLanguageFile);
    UseQtTranslations(LangIni != nullptr);
    if (LangIni) ApplyLanguage({this, PrefForm, FindForm, SrcViewForm, WelcomeForm}, LangIni.get());
    // A first run that could not copy the language file into the program
    // folder shows the layout's English texts: the pane says why.
    if (!LangIni)
        for (const SeedFailure &failed : ProgramFolderSeedFailures())
            if (failed.name == kLanguageFile) AddMessageLine(LanguageFileNotCopied(failed), 0, 0, {});
    ShowPackageNames();
    Roots1->menuAction()->setVisible(false);
    Doctor1->setVisible(false);

    // The login form is never shown, so its name is empty and the profile
    // is the login user's.
    const QString login = PassForm ? PassForm->LoginEd->text() : QString();
    delete CurrentUser;
    CurrentUser = new TCurrentUser(AppOwner ? AppOwner->IniFile : TAppOnwer::DefaultIniFile(), login);
    if ((AppOwner && CurrentUser->Alias == AppOwner->Alias) || FirstRun) CurrentUser->IsOwner = true;
    CurrentUser->Load();
    if (PrefForm) PrefForm->InitOptions();
    ApplyUserOptions();
    UpdateProjectEnv();
    // The window showed with the layout's captions; in the language file's
    // it may need less room: it keeps within the screen, a first run's in
    // the middle.
    KeepOnScreen(*this, FirstRun);

    if (!args_.isEmpty()) {
        for (const QString &arg : args_) OpenFile(QFileInfo(arg).absoluteFilePath());
    } else {
        RunStartAction(StartActionCode());
    }
    delete WelcomeForm;
    WelcomeForm = nullptr;
}

int TMainForm::StartActionCode() {
    if (!CurrentUser) return 0;
    if (CurrentUser->DoOnStart == 1) {
        if (!WelcomeForm) return 0;
        // Choices whose dialog is not there are left out.
        UpdateLaunchedCommands();
        return WelcomeForm->exec();
    }
    return CurrentUser->DoOnStart * 10;
}

void TMainForm::RunStartAction(int code) {
    switch (code) {
    case 20: NewProject1Click(); break;
    case 30: New1Click(); break;
    // The names are copied: opening a file moves it within its recent list.
    case 40:
        if (SysUser && !SysUser->RescentProjects.isEmpty()) OpenFile(QString(SysUser->RescentProjects.first()));
        break;
    case 50:
        if (SysUser && !SysUser->RescentFiles.isEmpty()) OpenFile(QString(SysUser->RescentFiles.first()));
        break;
    case 60: OpenProject1Click(); break;
    case 70: Open1Click(); break;
    default: break;
    }
}

void TMainForm::UpdateProjectEnv() {
    TProjectEnv &env = ProjectEnv();
    if (SysUser) env.Backups = SysUser->Backups;
    if (CurrentUser) {
        env.MostCSS = CurrentUser->SyntaxOpt.MostCSS;
        env.Charset = CurrentUser->SyntaxOpt.Charset;
        env.UserFirstName = CurrentUser->First_Name;
        env.UserLastName = CurrentUser->Last_Name;
        env.LoginName = CurrentUser->Alias;
    }
}

EditorLook TMainForm::UserEditorLook() const {
    return CurrentUser ? EditorLookFromOptions(CurrentUser->EditorOpt) : DefaultEditorLook();
}

void TMainForm::ApplyUserOptions() {
    const EditorLook look = UserEditorLook();
    for (int i = 0; i < EditorCount(); ++i)
        if (TMyEdit *ed = GetEditor(i)) ed->SetLook(look);
    ApplyToolBarLayout();
}

void TMainForm::ApplyToolBarLayout() {
    if (!CurrentUser) return;
    const TMainWindowOpt &o = CurrentUser->MainWindowOpt;
    FileTB->setVisible(o.FileTBVisible);
    EditTB->setVisible(o.EditTBVisible);
    BrowseTB->setVisible(o.BrowseTBVisible);
    ProjTB->setVisible(o.ProjTBVisible);
    ConPages->setVisible(o.ConPagesVisible);
    statusBar()->setVisible(o.StatusBarVisible);
}

void TMainForm::ReadToolBarLayout() {
    if (!CurrentUser) return;
    TMainWindowOpt &o = CurrentUser->MainWindowOpt;
    o.FileTBVisible = !FileTB->isHidden();
    o.EditTBVisible = !EditTB->isHidden();
    o.BrowseTBVisible = !BrowseTB->isHidden();
    o.ProjTBVisible = !ProjTB->isHidden();
    o.ConPagesVisible = !ConPages->isHidden();
    o.StatusBarVisible = !statusBar()->isHidden();
}

// ------------------------------------------------------------- closing

void TMainForm::Exit1Click() { close(); }

void TMainForm::About1Click() {
    TAboutForm box(this);
    box.exec();
}

void TMainForm::closeEvent(QCloseEvent *e) {
    if (closing_) {
        e->ignore();
        return;
    }
    closing_ = true;
    const bool canClose = FormCloseQuery();
    if (canClose) FormClose();
    closing_ = false;
    if (canClose) e->accept();
    else e->ignore();
}

bool TMainForm::FormCloseQuery() {
    if (CurProject && !CurProject->IsSaved()) {
        const MsgResult r = Prompt().Message(QStringLiteral("Сохранить изменения?"), QString(), MsgIcon::Question,
                                             MsgButtons::YesNoCancel);
        if (r == MsgResult::Cancel) return false;
        // A save that fails keeps the program open.
        if (r == MsgResult::Yes && !SaveAllFiles(true)) return false;
    }
    if (EditorCount() > 0) EditPages->setCurrentIndex(0);
    while (EditorCount() > 0) {
        TMyEdit *ed = GetEditor(0);
        const bool outside = !ed->IsProjectDocument();
        if (!CloseEditor(ed, outside, !outside)) return false;
    }
    return true;
}

void TMainForm::FormClose() {
    Step([] {
        if (!AppOwner) return;
        // Unticked "save": only that choice is kept for the next start.
        if (!AppOwner->StoreSettings) {
            AppOwner->SaveStoreFlag();
            return;
        }
        // What could not be written is said; the program closes all the same.
        QStringList unwritten;
        const WriteFailureLog log;
        AppOwner->Save(&unwritten);
        for (const QString &what : unwritten) ShowError(SaveErrorMessage(what, log.Of(what)));
    });
    Step([] {
        if (PrefForm) PrefForm->GetMainWindowOpt();
    });
    Step([this] { ReadToolBarLayout(); });
    Step([] {
        if (!CurrentUser || !AppOwner || AppOwner->AllProfiles) return;
        if (CurrentUser->StoreSettings) CurrentUser->Save();
        else CurrentUser->SaveStoreFlag();
    });
    Step([this] {
        if (!SysUser) return;
        TPlacedWindow placed(*this, QStringLiteral("MainForm"));
        SysUser->WindowOpt.Save(placed, DialogFolder, -2);
    });
    Step([] {
        if (!SysUser) return;
        if (SysUser->StoreSettings) SysUser->Save();
        else SysUser->SaveStoreFlag();
    });
}

// ------------------------------------------------------------- activation

void TMainForm::OnApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) AppEventsActivate();
    else if (state == Qt::ApplicationInactive) AppEventsDeactivate();
}

void TMainForm::AppEventsActivate() {
    if (FSkipFileCheck != 0) return;
    FSkipFileCheck = 1;
    const char *kGone = "kestovaFileGone";
    for (int i = 0; i < EditorCount(); ++i) {
        TMyEdit *ed = GetEditor(i);
        // A blank tab has no file to compare with.
        if (!ed || ed->FileName().isEmpty()) continue;
        const QString name = ed->FileName();
        if (!QFileInfo::exists(name)) {
            // Gone: said once, and the text stays for the user to save.
            if (!ed->property(kGone).toBool()) {
                ed->setProperty(kGone, true);
                Prompt().Message(name + QStringLiteral(" удален или переименован внешней программой!"), QString(),
                                 MsgIcon::Warning, MsgButtons::Ok);
            }
            continue;
        }
        ed->setProperty(kGone, false);
        if (GetFileDateTime(name) - 0.00002 > ed->TimeStamp) {
            const MsgResult r = Prompt().Message(name + QStringLiteral(" изменен внешней программой!") +
                                                     QStringLiteral("\n") + QStringLiteral("Перегрузить этот файл?"),
                                                 QString(), MsgIcon::Warning, MsgButtons::YesNo);
            // A reload that fails keeps the text; either way the tab agrees
            // with this change from now on.
            if (r != MsgResult::Yes || !ed->LoadFromFile(name)) ed->TimeStamp = Now();
        }
    }
    mwCustomEdit1StatusChange();
    FSkipFileCheck = 0;
}

void TMainForm::AppEventsDeactivate() {
    FSkipFileCheck = 0;
    const TDateTime now = Now();
    if (TMyEdit *ed = ActiveEditor()) ed->TimeStamp = now;
    for (int i = 0; i < EditorCount(); ++i)
        if (TMyEdit *ed = GetEditor(i)) ed->TimeStamp = now;
}

// ------------------------------------------------------------- the whole run

void CreateStartUpForms(TMainForm &form) {
    FreeStartUpForms();
    PrefForm = form.CreatePrefForm();
    SrcViewForm = new TSrcViewForm;
    FindForm = new TFindForm(&form);
    WelcomeForm = new TWelcomeForm(&form);
    PassForm = new TPassForm;
}

void FreeStartUpForms() {
    delete PassForm;
    PassForm = nullptr;
    delete WelcomeForm;
    WelcomeForm = nullptr;
    delete FindForm;   // writes its histories
    FindForm = nullptr;
    delete SrcViewForm;
    SrcViewForm = nullptr;
    delete PrefForm;
    PrefForm = nullptr;
}

void FreeProgram(TMainForm *form) {
    FreeStartUpForms();
    delete form;
    CloseProject();
    delete CurrentUser;
    CurrentUser = nullptr;
    delete SysUser;
    SysUser = nullptr;
    delete AppOwner;
    AppOwner = nullptr;
    LangIni.reset();
}
