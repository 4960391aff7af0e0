// The project wizard form driven page by page in a temporary folder: the
// checks of each page, a framed project finished and opened in the main
// window, and a failed finish followed by a second one.
#include "../mainwin/mainwin_support.h"
#include "language_support.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "wizards/decoration.h"
#include "wizards/newproj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {
// The fixture registers setup, creates the main form and writes templates/noframes.txt. folder_
// points into a fresh temporary folder but does not exist yet, so the first page asks whether to
// create it. TearDown closes the project before the base teardown runs.
class NewProjFormTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        RegisterSetup();
        MakeForm();
        ASSERT_TRUE(testsupport::WriteBytes(AppDir() + "templates/noframes.txt", "<p>No frames.</p>\r\n"));
        Prompts().Clear();
        folder_ = testsupport::NewTempDir() + "site";
    }
    void TearDown() override {
        CloseProject();
        MainWinTest::TearDown();
    }
    std::unique_ptr<TNewProjForm> Open() {
        auto w = std::make_unique<TNewProjForm>(&Form());
        // The lambda holds a raw pointer to the form that owns it, so it calls Spec() on the
        // form's values at the time a page is made.
        w->PageMaker = [w = w.get()](TProjectRoot &root, const QString &file, const QString &title) {
            return WriteDefaultPage(root, file, title, w->Spec());
        };
        w->DirEd->setText(folder_);
        w->FilenameEd->setText("mysite");
        w->ProjNameEd->setText("My site");
        return w;
    }
    // Through pages 1 to 4 (the folder is created after the question).
    void ToFrames(TNewProjForm &w) {
        // Yes answers the question about creating the folder, and four clicks move from page 0 to
        // page 4.
        Prompts().PushAnswer(MsgResult::Yes);
        for (int i = 0; i < 4; ++i) w.NextBtnClick();
        ASSERT_EQ(w.Notebook->currentIndex(), 4) << Shown().join("|").toStdString();
        EXPECT_EQ(w.NextBtn->text(), QStringLiteral("&Готово"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Project Wizard - Этап 5 из 5"));
    }
    QString folder_;
};
} // namespace

TEST_F(NewProjFormTest, FramedProjectOpensWithItsPages) {
    auto w = Open();
    ToFrames(*w);
    w->UseFramesChk->setChecked(true);
    w->FrameRadio->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the handler
    // as a user choice would.
    emit w->FrameRadio->activated(2);
    w->ffEd[0]->setText("menu.html");
    w->ffEd[1]->setText("main.html");
    w->NextBtnClick();
    ASSERT_NE(CurProject, nullptr) << Shown().join("|").toStdString();
    // "mysite" in FilenameEd was expanded into a full path ending in .zrd.
    EXPECT_EQ(CurProject->GetFileName(), folder_ + "/mysite.zrd");
    // The frame names the wizard set up are kept as the project's frame list.
    EXPECT_EQ(CurProject->Frame_List, QStringList({"Frame1", "Frame2"}));
    for (const char *page : {"index.html", "menu.html", "main.html"})
        EXPECT_GE(Form().FindEditorByFileName(folder_ + "/MainRoot/" + page), 0) << page;
    EXPECT_TRUE(testsupport::ReadBytes(folder_ + "/MainRoot/index.html").contains("<FRAMESET COLS=\"150,*\">"));
    // The screenshot is written only when the variable is set, so ordinary runs leave the docs
    // folder untouched.
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS")) {
        Form().resize(1000, 640);
        Form().show();
        EXPECT_TRUE(Form().grab().save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/new-project.png")));
    }
}

TEST_F(NewProjFormTest, PageChecksKeepThePage) {
    auto w = Open();
    // No keeps page 0, and the folder is not created.
    Prompts().PushAnswer(MsgResult::No);   // do not create the folder
    w->NextBtnClick();
    EXPECT_EQ(w->Notebook->currentIndex(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder_));
    Prompts().PushAnswer(MsgResult::Yes);
    w->NextBtnClick();
    ASSERT_EQ(w->Notebook->currentIndex(), 1);
    EXPECT_EQ(w->FilenameEd->text(), folder_ + "/mysite.zrd");
    w->DefRootNameEd->setText("..");
    w->NextBtnClick();
    EXPECT_EQ(w->Notebook->currentIndex(), 1);
    EXPECT_EQ(Shown().last(), QStringLiteral("Имя директории неверно"));
    w->DefRootNameEd->setText("Main");
    w->SingleDomainR->click();
    w->CgiRootChk->setChecked(true);
    // "main" clashes with the default root "Main", so names are compared ignoring case.
    w->CgiRootEd->setText("main");
    w->NextBtnClick();
    EXPECT_EQ(Shown().last(), QStringLiteral("Корень с указанным именем уже существует!"));
    w->CgiRootEd->setText("cgi");
    w->NextBtnClick();
    EXPECT_EQ(w->Notebook->currentIndex(), 2);
    // Two Back clicks return to page 0, where Back is disabled.
    w->BackBtnClick();
    w->BackBtnClick();
    EXPECT_EQ(w->Notebook->currentIndex(), 0);
    EXPECT_FALSE(w->BackBtn->isEnabled());
}

// The first finish fails (the start page is refused); the second one builds
// the project afresh and opens it.
TEST_F(NewProjFormTest, SecondFinishAfterAFailedOne) {
    auto w = Open();
    ToFrames(*w);
    // An existing start page makes the finish ask before overwriting it.
    ASSERT_TRUE(testsupport::WriteBytes(folder_ + "/MainRoot/index.html", "old start page"));
    Prompts().PushAnswer(MsgResult::No);
    w->NextBtnClick();
    EXPECT_EQ(testsupport::ReadBytes(folder_ + "/MainRoot/index.html"), "old start page");
    // The dialog must not have been accepted; either it is still shown or its result is not
    // Accepted.
    EXPECT_TRUE(w->isVisible() || w->result() != QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/mysite.zrd"));
    // The second run meets files left by the first, so two overwrite questions are answered.
    Prompts().PushAnswer(MsgResult::Yes);   // the sheet written by the first run
    Prompts().PushAnswer(MsgResult::Yes);   // the start page
    w->NextBtnClick();
    ASSERT_NE(CurProject, nullptr);
    // With frames off and default settings, the project has two roots.
    EXPECT_EQ(CurProject->Num_Roots(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/mysite.zrd"));
    EXPECT_NE(testsupport::ReadBytes(folder_ + "/MainRoot/index.html"), "old start page");
}

// The browse menu writes the sample with the page defaults and starts the
// browser on it; closing the wizard removes it.
TEST_F(NewProjFormTest, SampleGoesToTheBrowser) {
    auto w = Open();
    w->LinkColorEd->setText("#ABCDEF");
    QAction *item = w->BrowseBtn->menu()->findChild<QAction *>("MSIE1");
    ASSERT_NE(item, nullptr);
    // aboutToShow is emitted first so the menu is prepared before its MSIE1 action is triggered.
    emit w->BrowseBtn->menu()->aboutToShow();
    item->trigger();
    ASSERT_FALSE(Launched().isEmpty());
    EXPECT_TRUE(Launched().last().endsWith(SampleFilePath()));
    // The sample is written with the current link colour from the form.
    EXPECT_TRUE(testsupport::ReadBytes(SampleFilePath()).contains("A:link {color: #ABCDEF}"));
    w->close();
    EXPECT_FALSE(QFileInfo::exists(SampleFilePath()));
}

TEST_F(NewProjFormTest, RussianTextsAndPicture) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TNewProjForm form(&Form());
    // Every text must have a language entry, except the form caption.
    ExpectEveryTextHasAnEntry(form, *lang, {"NewProjForm.Caption"});
    auto w = Open();
    w->adjustSize();
    QList<QPixmap> shots;
    for (int i = 0; i < 5; ++i) {
        w->Notebook->setCurrentIndex(i);
        shots << w->grab();
    }
    // The five page shots are laid out in a 3-by-2 grid with 12-pixel gaps. Shot 4 goes to column
    // 1 and row 1, that is x = w + 12 and y = h + 12; the width is 3w + 24 for the two gaps.
    QPixmap all(shots[0].width() * 3 + 24, shots[0].height() * 2 + 12);
    all.fill(Qt::white);
    QPainter painter(&all);
    for (int i = 0; i < 5; ++i) painter.drawPixmap((i % 3) * (shots[0].width() + 12), (i / 3) * (shots[0].height() + 12), shots[i]);
    painter.end();
    EXPECT_GT(shots[0].width(), 300);
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS"))
        EXPECT_TRUE(all.save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/project-wizard.png")));
}
