// The page wizard writing real pages: outside a project with its style
// sheet and picture beside the page, and inside the fixture site, where the
// page, a new style sheet and the links become items and relative links.
#include "projdlg_fixture.h"
#include "FileSizeLimit.h"
#include "language_support.h"
#include "mainwin/Launchers.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "platform/IniFile.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/addfile.h"
#include "projectdlg/filewiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <cerrno>
#include <cstring>

namespace {
class FileWizTest : public ProjDlgTest {
protected:
    void SetUp() override {
        ProjDlgTest::SetUp();
        // The name fills the Author meta line of the written page; the syntax options are reset to
        // a value-initialised TSyntaxOpt.
        CurrentUser->First_Name = "Ivan";
        CurrentUser->Last_Name = "Petrov";
        CurrentUser->SyntaxOpt = TSyntaxOpt();
    }
    // Makes a wizard for fileName; in a project it places the page in root 0's docs folder before
    // FormShow, then sets the title to Test, which the page checks look for.
    std::unique_ptr<TFileWizForm> Wizard(const QString &fileName, bool inProject) {
        auto w = std::make_unique<TFileWizForm>(&Form().DialogHost());
        w->FileName = fileName;
        w->InProject = inProject;
        if (inProject) {
            w->Root = CurProject->GetRoot(0);
            w->Dir = w->Root->FindDir("docs");
        }
        w->FormShow();
        w->TitleEd->setText("Test");
        return w;
    }
    // The first click goes to the second page, whose Next button must carry the finishing caption;
    // the second click writes the files.
    void Finish(TFileWizForm &w) {
        w.NextBtnClick();
        EXPECT_EQ(w.NextBtn->text(), QStringLiteral("&Готово"));
        w.NextBtnClick();
    }
    // Notes each add-files dialog that opens (the file offered, its kind,
    // the place, whether it may open) and adds the file when add is set.
    void ExpectAddFiles(bool add) {
        // With add false the handler only records, and the dialog is left without adding the file.
        OnNextModal<TAddFileForm>([this, add](TAddFileForm &d) {
            offered_ << d.FileListBox->FileName();
            kinds_ << d.TypeGrp->ItemIndex();
            places_ << d.RootBox->currentText() + "/" + d.DirBox->currentText();
            openAllowed_ << d.OpenChk->isEnabled();
            if (add) d.NextBtnClick();
        });
    }
    // One entry per add-files dialog, in the order they open; a test that never calls
    // ExpectAddFiles leaves them empty.
    QStringList offered_, places_;
    QList<int> kinds_;
    QList<bool> openAllowed_;
};
}   // namespace

TEST_F(FileWizTest, OutsideAProjectWritesPageSheetAndPicture) {
    const QString folder = testsupport::NewTempDir();
    // The picture lies outside the page's folder, in a folder whose name has a space; the sheet
    // names it only as bg.gif because the picture is copied beside the page.
    const QString pic = WriteFile("outside/my pics/bg.gif", "GIF89a");
    auto w = Wizard(folder + "page.html", false);
    w->CSSinFileChk->setChecked(true);
    w->BgPicFnEd->setText(pic);
    Finish(*w);
    const QByteArray page = testsupport::ReadBytes(folder + "page.html");
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n"));
    EXPECT_TRUE(page.contains(" <TITLE>Test</TITLE>\r\n"));
    EXPECT_TRUE(page.contains(" <META NAME=\"Author\" CONTENT=\"Ivan Petrov\">\r\n"));
    EXPECT_TRUE(
        page.contains(" <LINK REL=\"Stylesheet\" HREF=\"default.css\" TYPE=\"text/css\">\r\n</HEAD>\r\n<BODY>\r\n"));
    const QByteArray sheet = testsupport::ReadBytes(folder + "default.css");
    EXPECT_TRUE(sheet.startsWith("BODY {\r\n background: #FFFFFF URL(\"bg.gif\");\r\n"));
    EXPECT_FALSE(sheet.contains("<LINK"));
    EXPECT_EQ(testsupport::ReadBytes(folder + "bg.gif"), "GIF89a");
    // The written page is opened in a tab.
    EXPECT_GE(Form().FindEditorByFileName(folder + "page.html"), 0);
}

// An existing sheet beside the page stays unless the user agrees.
TEST_F(FileWizTest, ExistingSheetIsKeptWithoutConsent) {
    const QString folder = testsupport::NewTempDir();
    ASSERT_TRUE(testsupport::WriteBytes(folder + "default.css", "mine"));
    auto w = Wizard(folder + "page.html", false);
    w->CSSinFileChk->setChecked(true);
    // The answer No goes to the overwrite question about default.css; the page is still written.
    Prompts().PushAnswer(MsgResult::No);
    Finish(*w);
    EXPECT_EQ(testsupport::ReadBytes(folder + "default.css"), "mine");
    EXPECT_EQ(Prompts().History().first().text, "Перезаписать существующий файл " + folder + "default.css?");
    EXPECT_TRUE(QFileInfo::exists(folder + "page.html"));
}

TEST_F(FileWizTest, AFailedWriteSaysSoAndOpensNothing) {
    // The folder does not exist, so writing fails; the message gives the path and, on its next
    // line, the reason, and no tab opens.
    auto w = Wizard(Dir() + "no such folder/page.html", false);
    Finish(*w);
    EXPECT_EQ(Shown().last(), "Ошибка при сохранении файла " + Dir() + "no such folder/page.html\n" +
                                  "Нет такого файла или каталога: " + Dir() + "no such folder.");
    EXPECT_LT(Form().FindEditorByFileName(Dir() + "no such folder/page.html"), 0);
}

// In a project a page that cannot be written becomes no item.
TEST_F(FileWizTest, AFailedWriteInAProjectMakesNoItem) {
    // Counts the root's items so the test can show none was added.
    const int before = CurProject->GetRoot(0)->NumUnits();
    auto w = Wizard(Site("www/docs/big.html"), true);
    // The first click moves to the second page outside the limit; only the second, which writes,
    // runs under it.
    w->NextBtnClick();
    {
        FileSizeLimit limit(32);   // the page is longer than that
        w->NextBtnClick();
    }
    EXPECT_EQ(Shown().last(), "Ошибка при сохранении файла " + Site("www/docs/big.html") + "\n" +
                                  QStringLiteral("Файл больше, чем разрешено записывать этой программе."));
    EXPECT_FALSE(QFileInfo::exists(Site("www/docs/big.html")));
    EXPECT_EQ(CurProject->GetRoot(0)->NumUnits(), before);
    EXPECT_EQ(CurProject->GetRoot(0)->FindUnitByPath(Site("www/docs/big.html")), nullptr);
}

TEST_F(FileWizTest, InAProjectThePageAndItsNewSheetBecomeLinkedItems) {
    // The picture lies inside the site, so the sheet links to it relative to docs, from the
    // picture's own item.
    auto w = Wizard(Site("www/docs/made.html"), true);
    w->ExportCSSChk->setChecked(false);
    w->CSSinFileChk->setChecked(true);
    w->CSSfilenameEd->setText("made.css");
    w->BgPicFnEd->setText(Site("www/img/logo.png"));
    w->UseCSSChk->setChecked(true);
    Finish(*w);
    TUnit *page = Unit("Main/docs/made.html");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Opened);
    // The new sheet becomes an item of kind 1 in the page's folder.
    TUnit *sheet = Unit("Main/docs/made.css");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->UnitType.TypeIndex, 1);
    const QByteArray text = testsupport::ReadBytes(Site("www/docs/made.html"));
    EXPECT_TRUE(text.contains(" <LINK REL=\"Stylesheet\" HREF=\"made.css\" TYPE=\"text/css\">\r\n"))
        << text.constData();
    // The picture's link is made from its own item.
    EXPECT_TRUE(testsupport::ReadBytes(Site("www/docs/made.css")).contains("URL(\"../img/logo.png\")"));
    EXPECT_GE(Form().FindEditorByFileName(Site("www/docs/made.html")), 0);
    EXPECT_TRUE(offered_.isEmpty());

    // A second page naming the same sheet links the item, adds no twin.
    auto again = Wizard(Site("www/docs/second.html"), true);
    // The second page names the same sheet with the same settings.
    again->ExportCSSChk->setChecked(false);
    again->CSSinFileChk->setChecked(true);
    again->CSSfilenameEd->setText("made.css");
    Finish(*again);
    int sheets = 0;
    // Adds one for each item whose path is the sheet; exactly one must exist.
    for (const auto &u : CurProject->GetRoot(0)->Units) sheets += u->FilePath == Site("www/docs/made.css");
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(testsupport::ReadBytes(Site("www/docs/second.html")).contains("HREF=\"made.css\""));
}

// A sheet on disk that is no item goes through the add-files dialog.
TEST_F(FileWizTest, AFileThatIsNoItemIsOfferedNotOverwritten) {
    // The sheet exists on disk but the project has no item for it.
    const QString loose = WriteFile("site/www/docs/loose.css", "keep");
    auto w = Wizard(Site("www/docs/p.html"), true);
    w->ExportCSSChk->setChecked(false);
    w->CSSinFileChk->setChecked(true);
    w->CSSfilenameEd->setText("loose.css");
    // The add-files dialog is accepted, so the sheet becomes an item while its contents stay as
    // they were.
    ExpectAddFiles(true);
    Finish(*w);
    EXPECT_EQ(testsupport::ReadBytes(loose), "keep");
    // Offered as a style sheet on the page's place; the page links the item.
    EXPECT_EQ(offered_, QStringList({loose}));
    EXPECT_EQ(kinds_, QList<int>({1}));
    EXPECT_EQ(places_, QStringList({"Main/docs"}));
    EXPECT_EQ(openAllowed_, QList<bool>({true}));
    ASSERT_NE(Unit("Main/docs/loose.css"), nullptr);
    EXPECT_TRUE(testsupport::ReadBytes(Site("www/docs/p.html")).contains("HREF=\"loose.css\""));
}

// A picture from outside comes as a picture; with NoOpen it may not open,
// and refusing the dialog leaves the edit's text as it was.
TEST_F(FileWizTest, APictureFromOutsideIsOfferedAsAPicture) {
    // The picture is outside the site, so it is offered as kind 11.
    const QString pic = Outside("bg.gif", "GIF89a");
    auto w = Wizard(Site("www/docs/q.html"), true);
    // NoOpen must show up as a disabled open check in the add-files dialog.
    w->NoOpen = true;
    w->ExportCSSChk->setChecked(false);
    w->UseCSSChk->setChecked(false);
    w->BgPicFnEd->setText(pic);
    // The dialog is not accepted, so no item is made and the edit keeps the outside path.
    ExpectAddFiles(false);
    Finish(*w);
    EXPECT_EQ(offered_, QStringList({pic}));
    EXPECT_EQ(kinds_, QList<int>({11}));
    EXPECT_EQ(openAllowed_, QList<bool>({false}));
    EXPECT_EQ(w->BgPicFnEd->text(), pic);
    EXPECT_EQ(Unit("Main/docs/bg.gif"), nullptr);
}

TEST_F(FileWizTest, LauncherPlacesThePageByItsPath) {
    Form().SetLauncher(TDialogCommand::PageWizard, LaunchPageWizard);
    // Runs once the launch's modal loop has started: checks that the wizard placed the page by its
    // path (root 0, docs, sub-folder old) and rejects it to end the loop.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<TFileWizForm *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->InProject);
        EXPECT_EQ(w->Dir, CurProject->GetRoot(0)->FindDir("docs"));
        EXPECT_EQ(w->SubDir, "old");
        w->reject();
    });
    Form().Launch(TDialogCommand::PageWizard, Site("www/docs/old/new.html"));
}

TEST_F(FileWizTest, ColourButtonsAndTheSamplePage) {
    auto w = Wizard(Dir() + "page.html", false);
    // Queues the colour the picker returns; the button writes it into the edit as #RRGGBB.
    Prompts().PushColor(QColor(0x12, 0x34, 0x56));
    w->findChild<QPushButton *>("LinkColorBtn")->click();
    EXPECT_EQ(w->LinkColorEd->text(), "#123456");
    // An invalid colour stands for a cancelled picker and leaves the edit as it was.
    Prompts().PushColor(QColor());   // cancelled: unchanged
    w->findChild<QPushButton *>("LinkColorBtn")->click();
    EXPECT_EQ(w->LinkColorEd->text(), "#123456");
    // The sample page carries the chosen link colour; closing the wizard removes the sample file.
    ASSERT_TRUE(w->WriteSample());
    const QByteArray sample = testsupport::ReadBytes(SampleFilePath());
    EXPECT_TRUE(sample.contains("A:link {color: #123456}\r\n"));
    w->close();
    EXPECT_FALSE(QFileInfo::exists(SampleFilePath()));
}

TEST_F(FileWizTest, RussianTextsCoverTheForm) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    // Builds the form without showing it and checks each of its texts against the shipped language
    // file.
    TFileWizForm form(&Form().DialogHost());
    ExpectEveryTextHasAnEntry(form, *lang);
}

// Both pages side by side (docs/page-wizard.png with KESTOVA_WRITE_DOCS set).
TEST_F(FileWizTest, BothPagesRender) {
    // Grabs the first page, then the second after one Next click, and paints them side by side on
    // white with a 12 pixel gap; the result is saved only when the variable is set.
    auto w = Wizard(Site("www/docs/shot.html"), true);
    w->adjustSize();
    const QPixmap first = w->grab();
    w->NextBtnClick();
    const QPixmap decor = w->grab();
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(first.width(), 300);
    // The import group is shown on the second page.
    EXPECT_FALSE(w->ImportGrp->isHidden());
    QPixmap both(first.width() + decor.width() + 12, std::max(first.height(), decor.height()));
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, first);
    painter.drawPixmap(first.width() + 12, 0, decor);
    painter.end();
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS"))
        EXPECT_TRUE(both.save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/page-wizard.png")));
}
