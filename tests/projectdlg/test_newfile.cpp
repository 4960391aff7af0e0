// The new-file dialog over the fixture site, with a templates folder of the
// test's own: free and project places, associated files, page-wizard
// templates and the checks that keep files from being lost.
#include "projdlg_fixture.h"
#include "projectdlg/addfile.h"
#include "language_support.h"
#include "platform/IniFile.h"
#include "mainwin/Launchers.h"
#include "platform/AppPaths.h"
#include "projectdlg/newfile.h"
#include "projectdlg/filewiz.h"
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "ScreenSize.h"
#include "utilities/IniLang.h"
#include "model/FilesOpt.h"
#include "model/znclasses.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QAction>
#include <QDeadlineTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QThread>
#include <QSet>
#include <QTabWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include "model/Users.h"
#include "platform/Launch.h"

namespace {
class NewFileTest : public ProjDlgTest {
protected:
    void SetUp() override {
        ProjDlgTest::SetUp();
        html_ = AppDir() + "templates/HTML/";
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Page.html", "<p>template</p>\r\n"));
        ASSERT_TRUE(
            testsupport::WriteBytes(html_ + "Page.ini", "[TEMPLATE]\ninfo=Page\n[RES]\nrescount=1\nres1=pic.gif\n"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "pic.gif", "GIF89a"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Wizard.zlt", "x"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Wizard.ini", "[TEMPLATE]\ninfo=Wizard\n"));
        Form().SetLauncher(TDialogCommand::PageWizard, [this](IDialogHost &, const QString &arg) { wizard_ << arg; });
    }
    // The dialog on the template page with the named HTML template chosen.
    std::unique_ptr<TNewFileForm> Open(const QString &caption, bool inProject) {
        auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
        form->FormShow();
        for (int i = 0; i < form->ListView->topLevelItemCount(); ++i)
            if (form->ListView->topLevelItem(i)->text(0) == caption)
                form->ListView->setCurrentItem(form->ListView->topLevelItem(i));
        form->IncludeChk->setChecked(inProject);
        form->NextBtnClick();
        return form;
    }
    // The boxes shown so far that only inform (the questions left out).
    QStringList Boxes() {
        QStringList boxes;
        for (const ScriptedPrompt::Asked &a : Prompts().History())
            if (a.kind == QLatin1String("message") && a.buttons == MsgButtons::Ok) boxes << a.text;
        return boxes;
    }
    QString html_;
    QStringList addFiles_, wizard_;
};

const QString kAccessError = QStringLiteral("Access error: файл занят другой программой");
const QString kTooBig = QStringLiteral("Файл больше, чем разрешено записывать этой программе.");
}   // namespace

TEST_F(NewFileTest, FreePlaceCopiesTemplateAndItsFiles) {
    const QString folder = testsupport::NewTempDir();
    auto form = Open("Page", false);
    EXPECT_EQ(form->Notebook->currentIndex(), 2);
    EXPECT_EQ(form->NextBtn->text(), QStringLiteral("&Готово"));
    EXPECT_EQ(form->FreeExtBox->currentText(), "html");
    form->FolderEd->setText(folder);
    form->FreeFileNameEd->setText("new");
    EXPECT_TRUE(form->CreateFile());
    EXPECT_EQ(testsupport::ReadBytes(folder + "new.html"), "<p>template</p>\r\n");
    EXPECT_EQ(testsupport::ReadBytes(folder + "pic.gif"), "GIF89a");
    EXPECT_GE(Form().FindEditorByFileName(folder + "new.html"), 0);

    // A second time: the file is open in a tab.
    auto again = Open("Page", false);
    again->FolderEd->setText(folder);
    again->FreeFileNameEd->setText("new.html");
    EXPECT_FALSE(again->CreateFile());
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл с указанным именем уже загружен."));
}

TEST_F(NewFileTest, NamesThatAreNotPlainFileNamesAreRefused) {
    const QString folder = testsupport::NewTempDir();
    for (const char *name : {"../escape.html", "a/b.html", ""}) {
        auto form = Open("Page", false);
        form->FolderEd->setText(folder + "sub");
        QDir().mkpath(folder + "sub");
        form->FreeFileNameEd->setText(name);
        EXPECT_FALSE(form->CreateFile()) << name;
        EXPECT_EQ(Shown().last(), QStringLiteral("Прежде чем продолжить, укажите правильное имя файла!"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "escape.html"));
}

TEST_F(NewFileTest, ProjectPlaceAddsAnItemAndOffersTheAssociatedFiles) {
    auto form = Open("Page", true);
    ASSERT_EQ(form->Notebook->currentIndex(), 1);
    form->RootBox->setCurrentIndex(0);
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("fresh");
    Prompts().PushAnswer(MsgResult::Yes);   // add the associated file
    QString place;
    int kind = -1;
    OnNextModal<TAddFileForm>([&](TAddFileForm &d) {
        addFiles_ << d.FileListBox->FileName();
        place = d.RootBox->currentText() + "/" + d.DirBox->currentText();
        kind = d.TypeGrp->ItemIndex();
        d.NextBtnClick();
    });
    ASSERT_TRUE(form->CreateFile());
    // Preset on the chosen place, its kind from the extension; added there.
    EXPECT_EQ(addFiles_, QStringList({html_ + "pic.gif"}));
    EXPECT_EQ(place, "Main/docs");
    EXPECT_EQ(kind, 11);
    EXPECT_EQ(testsupport::ReadBytes(Site("www/docs/pic.gif")), "GIF89a");
    EXPECT_NE(Unit("Main/docs/pic.gif"), nullptr);
    EXPECT_EQ(testsupport::ReadBytes(Site("www/docs/fresh.html")), "<p>template</p>\r\n");
    TUnit *unit = Unit("Main/docs/fresh.html");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->FilePath, Site("www/docs/fresh.html"));
    EXPECT_EQ(unit->Dir, "docs");
    EXPECT_EQ(unit->UnitType.TypeIndex, 0);
    EXPECT_GE(Form().FindEditorByFileName(unit->FilePath), 0);
}

// A file that lies in the place but is no item is not replaced silently.
TEST_F(NewFileTest, ProjectPlaceAsksBeforeReplacingAFileThatIsNoItem) {
    const QString loose = WriteFile("site/www/docs/loose.html", "keep me");
    auto form = Open("Page", true);
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("loose.html");
    Prompts().PushAnswer(MsgResult::No);
    EXPECT_FALSE(form->CreateFile());
    EXPECT_EQ(testsupport::ReadBytes(loose), "keep me");
    EXPECT_EQ(Prompts().History().last().text, "Перезаписать существующий файл " + loose + "?");
    EXPECT_EQ(Node("Main/docs/loose.html"), nullptr);

    // An item of that name stops at once.
    auto item = Open("Page", true);
    item->DirBox->setCurrentText("docs");
    item->ProjFileNameEd->setText("page.html");
    EXPECT_FALSE(item->CreateFile());
    EXPECT_EQ(Shown().last(), QStringLiteral("Прежде чем продолжить, укажите правильное имя файла!"));
    EXPECT_EQ(testsupport::ReadBytes(Site("www/docs/page.html")),
              testsupport::ReadBytes(Unit("Main/docs/page.html")->FilePath));
}

// A page-wizard template hands the place over to the page wizard: in the
// project it makes the page an item of the chosen place; with "Include to
// project" unticked the page is no item even inside a root's folder.
TEST_F(NewFileTest, PageWizardTemplateHandsThePlaceOver) {
    auto form = Open("Wizard", true);
    EXPECT_EQ(form->NextBtn->text(), QStringLiteral("&Далее >"));
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("wiz");
    struct Seen {
        QString file;
        bool inProject = false;
        TProjectRoot *root = nullptr;
        QString dir;
    } seen;
    const auto finish = [&seen](TFileWizForm &w) {
        seen = {w.FileName, w.InProject, w.Root, w.Dir ? w.Dir->Name : QString()};
        w.NextBtnClick();
        w.NextBtnClick();
    };
    OnNextModal<TFileWizForm>(finish);
    EXPECT_FALSE(form->CreateFile());
    EXPECT_EQ(seen.file, Site("www/docs/wiz.html"));
    EXPECT_TRUE(seen.inProject);
    EXPECT_EQ(seen.root, RootAt(0));
    EXPECT_EQ(seen.dir, "docs");
    EXPECT_TRUE(QFileInfo::exists(Site("www/docs/wiz.html")));
    EXPECT_NE(Unit("Main/docs/wiz.html"), nullptr);

    auto loose = Open("Wizard", false);
    loose->FolderEd->setText(Site("www/docs"));
    loose->FreeFileNameEd->setText("loose");
    OnNextModal<TFileWizForm>(finish);
    EXPECT_FALSE(loose->CreateFile());
    EXPECT_EQ(seen.file, Site("www/docs/loose.html"));
    EXPECT_FALSE(seen.inProject);
    EXPECT_TRUE(QFileInfo::exists(Site("www/docs/loose.html")));
    EXPECT_EQ(CurProject->GetRoot(0)->FindUnitByPath(Site("www/docs/loose.html")), nullptr);
    EXPECT_EQ(Node("Main/docs/loose.html"), nullptr);
    EXPECT_TRUE(wizard_.isEmpty());
}

// The tree's new-file command opens the dialog on the node's root, folder
// and sub-folder; the file made there is an item of that place.
TEST_F(NewFileTest, TheTreeCommandOpensTheDialogOnTheNodesPlace) {
    Form().SetLauncher(TDialogCommand::NewFile, LaunchNewFile);
    Pick("Main/docs/old");
    QString place;
    OnNextModal<TNewFileForm>([&place](TNewFileForm &d) {
        place = d.RootBox->currentText() + "/" + d.DirBox->currentText() + "/" + d.SubDirBox->currentText();
        d.IncludeChk->setChecked(true);
        d.NextBtnClick();
        d.ProjFileNameEd->setText("made");
        d.NextBtnClick();
    });
    Prompts().PushAnswer(MsgResult::No);   // the template's picture stays out
    Form().NewUnit1->trigger();
    EXPECT_EQ(place, "Main/docs/old");
    EXPECT_NE(Unit("Main/docs/old/made.html"), nullptr);
    EXPECT_TRUE(QFileInfo::exists(Site("www/docs/old/made.html")));

    // Without a project the command says so and opens nothing.
    CloseProject();
    LaunchNewFile(Form().DialogHost(), "node");
    EXPECT_EQ(Shown().last(), QStringLiteral("В настоящий момент вы работаете не с проектом!"));
}

TEST_F(NewFileTest, NothingChosenAndDeletingTemplates) {
    auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
    form->FormShow();
    EXPECT_EQ(form->FillTemplateList(), 2);
    Prompts().PushAnswer(MsgResult::Yes);
    form->DelTemplateClick();   // the first, "Page"
    EXPECT_FALSE(QFileInfo::exists(html_ + "Page.html"));
    EXPECT_FALSE(QFileInfo::exists(html_ + "Page.ini"));
    Prompts().PushAnswer(MsgResult::Yes);
    form->DelTemplateClick();
    EXPECT_EQ(form->ListView->topLevelItemCount(), 0);
    EXPECT_EQ(form->ListView->currentItem(), nullptr);
    form->NextBtnClick();
    EXPECT_EQ(Shown().last(), QStringLiteral("Сначала выберите один из вариантов"));
    EXPECT_EQ(form->Notebook->currentIndex(), 0);
}

// The "New..." buttons run the new-folder dialog on the chosen place and
// pick the folder it made.
TEST_F(NewFileTest, NewFolderButtonsPickTheFolderMade) {
    Form().SetLauncher(TDialogCommand::NewFolder, [this](IDialogHost &, const QString &) {
        TProjectRoot *root = TMainForm::NodeRoot(Form().PopupNode());
        TDir *dir = TMainForm::NodeDir(Form().PopupNode());
        if (root) {
            auto made = std::make_unique<TDir>();
            made->Name = "fresh";
            CurProject->AddDir(made, root);
        } else if (dir) {
            dir->SubDirs << "newsub";
        }
    });
    auto form = Open("Page", true);
    form->DirBox->setCurrentText("docs");
    ASSERT_TRUE(form->NewDirBtn->isEnabled());
    form->NewDirBtn->click();
    EXPECT_EQ(form->DirBox->currentText(), "fresh");
    form->DirBox->setCurrentText("docs");
    form->NewSubDirBtn->click();
    EXPECT_EQ(form->SubDirBox->currentText(), "newsub");
}

TEST_F(NewFileTest, RussianTextsCoverTheForm) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TNewFileForm form(&Form().DialogHost());
    ExpectEveryTextHasAnEntry(form, *lang);
}

// The four view styles show the same list with the same choice; the pop-up
// menu's style items are exclusive.
TEST_F(NewFileTest, ViewStylesShareTheListAndTheChoice) {
    auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
    form->FormShow();
    ASSERT_EQ(form->FillTemplateList(), 2);
    EXPECT_EQ(form->ViewStack->currentWidget(), form->ListView);
    EXPECT_TRUE(form->Details1->isChecked());
    form->ListView->setCurrentItem(form->ListView->topLevelItem(1));
    struct Case {
        QAction *item;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int icon;
    };
    const Case cases[] = {{form->LargeIcons1, QListView::IconMode, QListView::LeftToRight, 32},
                          {form->SmallIcons1, QListView::ListMode, QListView::LeftToRight, 16},
                          {form->List1, QListView::ListMode, QListView::TopToBottom, 16}};
    for (const Case &c : cases) {
        c.item->trigger();
        SCOPED_TRACE(c.item->objectName().toStdString());
        EXPECT_EQ(form->ViewStack->currentWidget(), form->IconView);
        EXPECT_EQ(form->IconView->viewMode(), c.mode);
        EXPECT_EQ(form->IconView->flow(), c.flow);
        EXPECT_EQ(form->IconView->iconSize(), QSize(c.icon, c.icon));
        EXPECT_EQ(form->IconView->model()->rowCount(), 2);
        EXPECT_EQ(form->IconView->currentIndex().row(), 1);
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_FALSE(form->Details1->isChecked());
    }
    // A choice made in the icon view is the dialog's choice.
    form->IconView->setCurrentIndex(form->IconView->model()->index(0, 0));
    EXPECT_EQ(form->ListView->currentItem(), form->ListView->topLevelItem(0));
    EXPECT_EQ(form->CommentsMemo->toPlainText(), "No additional comments");
    form->Details1->trigger();
    EXPECT_EQ(form->ViewStack->currentWidget(), form->ListView);
    // The page-wizard template and a plain one carry different pictures.
    const QIcon page = form->ListView->topLevelItem(0)->icon(0), wizard = form->ListView->topLevelItem(1)->icon(0);
    EXPECT_FALSE(page.isNull());
    EXPECT_NE(page.pixmap(16).toImage(), wizard.pixmap(16).toImage());
}

// The template editor: its commands show only while one is registered; it
// starts on a new template, or on the chosen template's file.
TEST_F(NewFileTest, TemplateEditorStartsOnTheChosenTemplate) {
    const QString saved = SdkPathT;
    SdkPathT.clear();
    {
        TNewFileForm none(&Form().DialogHost());
        EXPECT_FALSE(none.AddTemplate->isVisible());
        EXPECT_FALSE(none.EditTemplate->isVisible());
    }
    // A small program that writes its arguments, one per line, beside itself.
    const QString dir = testsupport::NewTempDir();
    const QString editor = dir + "template editor";
    ASSERT_TRUE(testsupport::WriteBytes(
        editor, "#!/bin/sh\nout='" + dir.toUtf8() +
                    "argv.txt'\n"
                    "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                    "mv \"$out.tmp\" \"$out\"\n"));
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SdkPathT = editor;
    SetLaunchHook({});   // the real start
    const auto started = [&dir]() -> QByteArray {
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(dir + "argv.txt") && !deadline.hasExpired()) QThread::msleep(20);
        QByteArray text = testsupport::ReadBytes(dir + "argv.txt");
        QFile::remove(dir + "argv.txt");
        return text;
    };
    auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
    form->FormShow();
    EXPECT_TRUE(form->AddTemplate->isVisible());
    EXPECT_TRUE(form->EditTemplate->isVisible());
    form->ListView->setCurrentItem(form->ListView->topLevelItem(0));
    form->ViewPopPopup();
    EXPECT_TRUE(form->EditTemplate->isEnabled());
    form->EditTemplate->trigger();
    EXPECT_EQ(started(), "1\n[" + (html_ + "Page.html").toUtf8() + "]\n");
    form->AddTemplate->trigger();
    EXPECT_EQ(started(), "0\n");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();

    // Nothing chosen: no template to edit.
    form->ListView->setCurrentItem(nullptr);
    form->ViewPopPopup();
    EXPECT_FALSE(form->EditTemplate->isEnabled());
    SdkPathT = saved;
}

// A template that cannot be written to a free place (the disk takes no file
// that large) is reported, and nothing is made: not the file, not a
// temporary, not its associated picture; a file it was to replace stays whole.
TEST_F(NewFileTest, AFailedCopyToAFreePlaceIsReportedAndMakesNothing) {
    const QString folder = testsupport::NewTempDir();
    const QString empty = folder + "empty/", taken = folder + "taken/";
    QDir().mkpath(empty);
    QDir().mkpath(taken);
    ASSERT_TRUE(testsupport::WriteBytes(taken + "new.html", "old"));
    const QByteArray bigger(4096, 'x');
    ASSERT_TRUE(testsupport::WriteBytes(html_ + "Page.html", "<p>" + bigger + "</p>\r\n"));
    const auto files = [](const QString &dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    struct Case {
        QString place;
        QStringList before;
    };
    for (const Case &c : {Case{empty, {}}, Case{taken, {"new.html"}}}) {
        SCOPED_TRACE(c.place.toStdString());
        auto form = Open("Page", false);
        form->FolderEd->setText(c.place);
        form->FreeFileNameEd->setText("new");
        Prompts().Clear();
        if (!c.before.isEmpty()) Prompts().PushAnswer(MsgResult::Yes);   // replace new.html
        const int tabs = Form().EditPages->count();
        bool made;
        {
            FileSizeLimit limit(1024);   // the picture (6 bytes) would fit, the page does not
            made = form->CreateFile();
        }
        EXPECT_FALSE(made);
        // One box: the failure, and on its second line why the write failed.
        EXPECT_EQ(Boxes(), QStringList({kAccessError + "\n" + kTooBig}));
        EXPECT_EQ(files(c.place), c.before);
        if (!c.before.isEmpty()) {
            EXPECT_EQ(testsupport::ReadBytes(c.place + "new.html"), "old");
        }
        EXPECT_EQ(Form().EditPages->count(), tabs);
        EXPECT_EQ(form->Notebook->currentIndex(), 2);   // the dialog stays on its place
        // With room again the same choice works.
        Prompts().PushAnswer(MsgResult::Yes);
        EXPECT_TRUE(form->CreateFile());
        EXPECT_EQ(testsupport::ReadBytes(c.place + "new.html"), "<p>" + bigger + "</p>\r\n");
        EXPECT_EQ(testsupport::ReadBytes(c.place + "pic.gif"), "GIF89a");
    }
}

// Every copy the dialog makes that fails shows one box: its own text on the
// first line, why the write failed on the second. The template goes into a
// folder that takes no new file, or its associated picture is past the
// file-size limit (the page is made, the picture is said to be missing).
TEST_F(NewFileTest, AFailedCopySaysWhyInItsOneBox) {
    ASSERT_TRUE(testsupport::WriteBytes(html_ + "pic.gif", "GIF89a" + QByteArray(4096, 'x')));
    {
        SCOPED_TRACE("read-only folder");
        const QString folder = testsupport::NewTempDir() + "locked";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        auto form = Open("Page", false);
        form->FolderEd->setText(folder);
        form->FreeFileNameEd->setText("new");
        Prompts().Clear();
        bool made = true, bound = false;
        {
            PermissionBitsBind bind;
            bound = !PermissionBitsBind::MayWrite(QFile::encodeName(folder).constData());
            if (bound) made = form->CreateFile();
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (bound) {
            EXPECT_FALSE(made);
            EXPECT_EQ(Boxes(), QStringList({kAccessError + "\nНет прав на запись в каталог " + folder + "."}));
            EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
    }
    {
        SCOPED_TRACE("associated file past the size limit");
        const QString folder = testsupport::NewTempDir();
        auto form = Open("Page", false);
        form->FolderEd->setText(folder);
        form->FreeFileNameEd->setText("new");
        Prompts().Clear();
        bool made = false;
        {
            FileSizeLimit limit(1024);   // the page fits, the picture does not
            made = form->CreateFile();
        }
        EXPECT_TRUE(made);
        EXPECT_EQ(testsupport::ReadBytes(folder + "new.html"), "<p>template</p>\r\n");
        EXPECT_FALSE(QFileInfo::exists(folder + "pic.gif"));
        EXPECT_EQ(Boxes(), QStringList({kAccessError + ": " + folder + "pic.gif\n" + kTooBig}));
    }
}

// The page wizard never replaces a page that is there without a question:
// No keeps the page and opens no wizard; after Yes a write that fails leaves
// the old page whole and says so.
TEST_F(NewFileTest, PageWizardOverAnExistingPage) {
    const QString folder = testsupport::NewTempDir();
    const QString page = folder + "old.html";
    ASSERT_TRUE(testsupport::WriteBytes(page, "<p>the old page</p>\r\n"));
    const auto choose = [&] {
        auto form = Open("Wizard", false);
        form->FolderEd->setText(folder);
        form->FreeFileNameEd->setText("old.html");
        return form;
    };
    {
        auto form = choose();
        Prompts().PushAnswer(MsgResult::No);
        EXPECT_FALSE(form->CreateFile());
        EXPECT_TRUE(wizard_.isEmpty());
        EXPECT_EQ(Prompts().History().last().text, "Перезаписать существующий файл " + page + "?");
        EXPECT_EQ(testsupport::ReadBytes(page), "<p>the old page</p>\r\n");
    }
    Form().SetLauncher(TDialogCommand::PageWizard, LaunchPageWizard);   // the real wizard from here on
    {
        auto form = choose();
        Prompts().PushAnswer(MsgResult::Yes);
        QString wizardFile;
        OnNextModal<TFileWizForm>([&](TFileWizForm &w) {
            wizardFile = w.FileName;
            w.TitleEd->setText("New title");
            w.NextBtnClick();
            FileSizeLimit limit(32);   // the new page is longer than that
            w.NextBtnClick();
        });
        EXPECT_FALSE(form->CreateFile());
        EXPECT_EQ(wizardFile, page);
        EXPECT_EQ(Shown().last(), "Ошибка при сохранении файла " + page + "\n" +
                                      QStringLiteral("Файл больше, чем разрешено записывать этой программе."));
        EXPECT_EQ(testsupport::ReadBytes(page), "<p>the old page</p>\r\n");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({"old.html"}));
        EXPECT_LT(Form().FindEditorByFileName(page), 0);
    }
    {
        // With room the page is replaced after the question.
        auto form = choose();
        Prompts().PushAnswer(MsgResult::Yes);
        OnNextModal<TFileWizForm>([](TFileWizForm &w) {
            w.TitleEd->setText("New title");
            w.NextBtnClick();
            w.NextBtnClick();
        });
        EXPECT_FALSE(form->CreateFile());
        EXPECT_TRUE(testsupport::ReadBytes(page).contains("<TITLE>New title</TITLE>"));
    }
}

// Every shipped template of every tab is listed, and a file made from it in
// a free place holds its bytes unchanged, named with its own extension.
// Pictures and sounds are made but not loaded into an editor.
TEST_F(NewFileTest, ShippedTemplatesComeOutUnchanged) {
    const QString shipped = QStringLiteral(KESTOVA_SOURCE_DIR "/data/templates/");
    const QString home = AppDir() + "templates/";
    ASSERT_TRUE(QDir(home).removeRecursively());
    for (const QString &type : QDir(shipped).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(home + type);
        for (const QString &name : QDir(shipped + type).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped + type + "/" + name, home + type + "/" + name));
    }
    ASSERT_TRUE(LoadShippedFileTypes(AppOwner->FilesOpt));
    // The tabs with no template we can ship: applets and other objects.
    const QSet<int> none = {13, 14};
    auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
    form->FormShow();
    form->IncludeChk->setChecked(false);
    for (int t = 0; t < form->FileExtTab->count(); ++t) {
        form->FileExtTab->setCurrentIndex(t);
        const QString type = AppOwner->FilesOpt.Type(t)->Name;
        SCOPED_TRACE(type.toStdString());
        const QList<TTemplateEntry> listed = ListTemplates(shipped + type + "/", AppOwner->FilesOpt.GetExtList(t));
        EXPECT_EQ(form->FillTemplateList(), int(listed.size()));
        EXPECT_EQ(listed.isEmpty(), none.contains(t));
        for (int i = 0; i < listed.size(); ++i) {
            if (listed[i].IsPageWizard()) continue;
            SCOPED_TRACE(listed[i].Caption.toStdString());
            EXPECT_FALSE(listed[i].Info.isEmpty());
            EXPECT_EQ(listed[i].Author, "Kestova");
            form->ListView->setCurrentItem(form->ListView->topLevelItem(i));
            form->NextBtnClick();
            ASSERT_EQ(form->Notebook->currentIndex(), 2);
            const QString suffix = QFileInfo(listed[i].FilePath).suffix();
            EXPECT_EQ(form->FreeExtBox->currentText(), suffix);
            const QString folder = testsupport::NewTempDir();
            form->FolderEd->setText(folder);
            form->FreeFileNameEd->setText("made");
            const int tabs = Form().EditPages->count();
            ASSERT_TRUE(form->CreateFile()) << Shown().join("|").toStdString();
            const QByteArray bytes =
                testsupport::ReadBytes(shipped + type + "/" + QFileInfo(listed[i].FilePath).fileName());
            EXPECT_EQ(testsupport::ReadBytes(folder + "made." + suffix), bytes);
            EXPECT_EQ(Form().EditPages->count(), tabs + (t < 11 ? 1 : 0));
            form->BackBtnClick();
        }
    }
}

// In a project too: a template that cannot be written adds no item, offers
// no associated file and leaves the place as it was.
TEST_F(NewFileTest, AFailedCopyIntoTheProjectAddsNothing) {
    const QByteArray bigger(4096, 'x');
    ASSERT_TRUE(testsupport::WriteBytes(html_ + "Page.html", "<p>" + bigger + "</p>\r\n"));
    const QStringList before = QDir(Site("www/docs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    auto form = Open("Page", true);
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("fresh");
    const int units = CurProject->GetRoot(0)->NumUnits();
    bool made;
    {
        FileSizeLimit limit(1024);
        made = form->CreateFile();
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(Boxes(), QStringList({kAccessError + "\n" + kTooBig}));
    for (const auto &asked : Prompts().History()) EXPECT_NE(asked.text, "Add associated file(s) to project?");
    EXPECT_EQ(QDir(Site("www/docs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_EQ(CurProject->GetRoot(0)->NumUnits(), units);
    EXPECT_EQ(Node("Main/docs/fresh.html"), nullptr);
    EXPECT_EQ(form->Notebook->currentIndex(), 1);
}

// Long template names and descriptions are shown whole in the details view
// and have room in the icon views.
TEST_F(NewFileTest, LongTemplateNamesAndDescriptionsFit) {
    const QString name = "A page with a rather long template name";
    const QString info = "A description that runs on for quite a while, longer than any column of the layout";
    ASSERT_TRUE(testsupport::WriteBytes(html_ + name + ".html", "<p>long</p>\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(html_ + name + ".ini", ("[TEMPLATE]\ninfo=" + info + "\n").toUtf8()));
    auto form = std::make_unique<TNewFileForm>(&Form().DialogHost());
    form->show();
    const QFontMetrics metrics(form->ListView->font());
    for (int column : {0, 1}) {
        const QString text = column == 0 ? name : info;
        EXPECT_GT(form->ListView->columnWidth(column), metrics.horizontalAdvance(text)) << column;
    }
    const int caption = form->IconView->fontMetrics().horizontalAdvance(name);
    form->SmallIcons1Click();
    EXPECT_GT(form->IconView->gridSize().width(), caption + 16);
    form->LargeIcons1Click();
    EXPECT_GE(form->IconView->gridSize().width(), 180);
    EXPECT_GE(form->IconView->gridSize().height(), 32 + 2 * form->IconView->fontMetrics().lineSpacing());
}

// Every kind's tab shows, without scroll arrows, where the screen has room:
// the dialog widens to them within the screen. On a 1024x768 screen it is
// no wider than the screen, and the arrows show only when the tabs want more
// than that.
TEST_F(NewFileTest, EveryKindsTabShowsWhereTheScreenHasRoom) {
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        if (!testsupport::OnScreenOf(size)) continue;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(screen.size(), size);
        for (const bool russian : {false, true}) {
            SCOPED_TRACE(russian ? "in Russian" : "in English");
            if (russian) LangIni = ShippedLanguage(Home());
            TNewFileForm form(&Form().DialogHost(), Form().window());
            form.show();
            QCoreApplication::processEvents();
            const QRect frame = form.frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width();
            QTabBar *tabs = form.FileExtTab;
            const QRect last = tabs->tabRect(tabs->count() - 1);
            const bool allShow = last.right() < tabs->width() && tabs->tabRect(0).left() >= 0;
            const auto *arrow = tabs->findChild<QToolButton *>(QStringLiteral("ScrollRightButton"));
            ASSERT_NE(arrow, nullptr);
            EXPECT_NE(allShow, arrow->isVisible());
            if (size.width() >= 1920) EXPECT_TRUE(allShow) << tabs->sizeHint().width() << " in " << tabs->width();
            else if (!allShow) EXPECT_EQ(frame.width(), screen.width()) << "scrolls while the screen has room";
            if (const QByteArray file = qgetenv("KESTOVA_SCREENSHOT"); !file.isEmpty() && russian)
                form.grab().save(QString::fromLocal8Bit(file) + QString::number(size.width()) + ".png");
            LangIni.reset();
        }
    }
}
