// The new-file dialog over the fixture site, with a templates folder of the
// test's own: free and project places, associated files, page-wizard
// templates and the checks that keep files from being lost.
#include "../mainwin/tree_fixture.h"
#include "language_support.h"
#include "platform/IniFile.h"
#include "mainwin/Launchers.h"
#include "platform/AppPaths.h"
#include "wizards/newfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {
// The fixture writes two templates into templates/HTML. "Page" has an .ini file listing one
// resource, pic.gif, and "Wizard" has a .zlt file instead of an .html file. The AddFiles and
// PageWizard launchers are replaced by lambdas that only record their argument, so the tests see
// what would be launched without opening those dialogs.
class NewFileTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        html_ = AppDir() + "templates/HTML/";
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Page.html", "<p>template</p>\r\n"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Page.ini", "[TEMPLATE]\ninfo=Page\n[RES]\nrescount=1\nres1=pic.gif\n"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "pic.gif", "GIF89a"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Wizard.zlt", "x"));
        ASSERT_TRUE(testsupport::WriteBytes(html_ + "Wizard.ini", "[TEMPLATE]\ninfo=Wizard\n"));
        Form().SetLauncher(TDialogCommand::AddFiles, [this](TMainForm &, const QString &arg) { addFiles_ << arg; });
        Form().SetLauncher(TDialogCommand::PageWizard, [this](TMainForm &, const QString &arg) { wizard_ << arg; });
    }
    // The dialog on the template page with the named HTML template chosen.
    std::unique_ptr<TNewFileForm> Open(const QString &caption, bool inProject) {
        // FormShow fills the template list, and the item whose first column equals caption becomes
        // current. If no item matches, nothing is chosen.
        auto form = std::make_unique<TNewFileForm>(&Form());
        form->FormShow();
        for (int i = 0; i < form->ListView->topLevelItemCount(); ++i)
            if (form->ListView->topLevelItem(i)->text(0) == caption) form->ListView->setCurrentItem(form->ListView->topLevelItem(i));
        // The include box picks the project place page; clear, it picks the free place page.
        form->IncludeChk->setChecked(inProject);
        form->NextBtnClick();
        return form;
    }
    // The HTML template folder, kept so tests can check the files in it.
    QString html_;
    // The arguments received by the AddFiles and PageWizard launchers, in call order.
    QStringList addFiles_, wizard_;
};
} // namespace

TEST_F(NewFileTest, FreePlaceCopiesTemplateAndItsFiles) {
    const QString folder = testsupport::NewTempDir();
    auto form = Open("Page", false);
    // Page 2 is the free place, and the button turns into "Готово" because this is the last step.
    EXPECT_EQ(form->Notebook->currentIndex(), 2);
    EXPECT_EQ(form->NextBtn->text(), QStringLiteral("&Готово"));
    EXPECT_EQ(form->FreeExtBox->currentText(), "html");
    form->FolderEd->setText(folder);
    form->FreeFileNameEd->setText("new");
    // CreateFile appends the chosen extension html, writes the template bytes, copies the listed
    // resource pic.gif beside the new file, and opens the page in a tab.
    EXPECT_TRUE(form->CreateFile());
    EXPECT_EQ(testsupport::ReadBytes(folder + "new.html"), "<p>template</p>\r\n");
    EXPECT_EQ(testsupport::ReadBytes(folder + "pic.gif"), "GIF89a");
    EXPECT_GE(Form().FindEditorByFileName(folder + "new.html"), 0);

    // A second time: the file is open in a tab.
    auto again = Open("Page", false);
    again->FolderEd->setText(folder);
    // "new.html" names the same file that is already open in a tab, so it is refused.
    again->FreeFileNameEd->setText("new.html");
    EXPECT_FALSE(again->CreateFile());
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл с указанным именем уже загружен."));
}

TEST_F(NewFileTest, NamesThatAreNotPlainFileNamesAreRefused) {
    const QString folder = testsupport::NewTempDir();
    // A parent reference, a subfolder path and an empty name are each refused with the same
    // message.
    for (const char *name : {"../escape.html", "a/b.html", ""}) {
        auto form = Open("Page", false);
        form->FolderEd->setText(folder + "sub");
        // The subfolder is created only after the folder text is set, so the place itself exists
        // and only the name is wrong.
        QDir().mkpath(folder + "sub");
        form->FreeFileNameEd->setText(name);
        EXPECT_FALSE(form->CreateFile()) << name;
        EXPECT_EQ(Shown().last(), QStringLiteral("Прежде чем продолжить, укажите правильное имя файла!"));
    }
    // Nothing has escaped into the parent of sub.
    EXPECT_FALSE(QFileInfo::exists(folder + "escape.html"));
}

TEST_F(NewFileTest, ProjectPlaceAddsAnItemAndOffersTheAssociatedFiles) {
    auto form = Open("Page", true);
    // Page 1 is the project place.
    ASSERT_EQ(form->Notebook->currentIndex(), 1);
    form->RootBox->setCurrentIndex(0);
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("fresh");
    // The Yes answers the question about the associated file, which is then handed to the AddFiles
    // launcher instead of being copied.
    Prompts().PushAnswer(MsgResult::Yes);   // add the associated file
    ASSERT_TRUE(form->CreateFile());
    EXPECT_EQ(addFiles_, QStringList({html_ + "pic.gif"}));
    EXPECT_EQ(testsupport::ReadBytes(Site("www/docs/fresh.html")), "<p>template</p>\r\n");
    TUnit *unit = Unit("Main/docs/fresh.html");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->FilePath, Site("www/docs/fresh.html"));
    EXPECT_EQ(unit->Dir, "docs");
    // TypeIndex 0 is the type the unit is given for this .html file.
    EXPECT_EQ(unit->UnitType.TypeIndex, 0);
    EXPECT_GE(Form().FindEditorByFileName(unit->FilePath), 0);
}

// A file that lies in the place but is no item is not replaced silently.
TEST_F(NewFileTest, ProjectPlaceAsksBeforeReplacingAFileThatIsNoItem) {
    // The file exists on disk in docs, but no unit was made for it.
    const QString loose = WriteFile("site/www/docs/loose.html", "keep me");
    auto form = Open("Page", true);
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("loose.html");
    // No refuses the overwrite, so the file keeps its bytes and no node is added.
    Prompts().PushAnswer(MsgResult::No);
    EXPECT_FALSE(form->CreateFile());
    EXPECT_EQ(testsupport::ReadBytes(loose), "keep me");
    EXPECT_EQ(Prompts().History().last().text, "Перезаписать существующий файл " + loose + "?");
    EXPECT_EQ(Node("Main/docs/loose.html"), nullptr);

    // An item of that name stops at once.
    auto item = Open("Page", true);
    item->DirBox->setCurrentText("docs");
    // page.html already is a unit of the fixture, so CreateFile refuses it with a message and asks
    // nothing; no answer is queued.
    item->ProjFileNameEd->setText("page.html");
    EXPECT_FALSE(item->CreateFile());
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл с указанным именем уже существует."));
}

TEST_F(NewFileTest, PageWizardTemplateHandsThePlaceOver) {
    auto form = Open("Wizard", true);
    // A .zlt template has a further step, so the button reads "Далее >" instead of "Готово".
    EXPECT_EQ(form->NextBtn->text(), QStringLiteral("&Далее >"));
    form->DirBox->setCurrentText("docs");
    form->ProjFileNameEd->setText("wiz");
    // CreateFile returns false because the page wizard takes over: it receives the full target
    // path with .html added, and no file is written.
    EXPECT_FALSE(form->CreateFile());
    EXPECT_EQ(wizard_, QStringList({Site("www/docs/wiz.html")}));
    EXPECT_FALSE(QFileInfo::exists(Site("www/docs/wiz.html")));
}

TEST_F(NewFileTest, NothingChosenAndDeletingTemplates) {
    auto form = std::make_unique<TNewFileForm>(&Form());
    form->FormShow();
    // Two templates are listed, Page and Wizard.
    EXPECT_EQ(form->FillTemplateList(), 2);
    Prompts().PushAnswer(MsgResult::Yes);
    // Deleting a template removes both its .html and its .ini file.
    form->DelTemplateClick();   // the first, "Page"
    EXPECT_FALSE(QFileInfo::exists(html_ + "Page.html"));
    EXPECT_FALSE(QFileInfo::exists(html_ + "Page.ini"));
    Prompts().PushAnswer(MsgResult::Yes);
    form->DelTemplateClick();
    EXPECT_EQ(form->ListView->topLevelItemCount(), 0);
    EXPECT_EQ(form->ListView->currentItem(), nullptr);
    // With the list empty nothing is current, so Next shows a message and stays on page 0.
    form->NextBtnClick();
    EXPECT_EQ(Shown().last(), QStringLiteral("Сначала выберите один из вариантов"));
    EXPECT_EQ(form->Notebook->currentIndex(), 0);
}

// The "New..." buttons run the new-folder dialog on the chosen place and
// pick the folder it made.
TEST_F(NewFileTest, NewFolderButtonsPickTheFolderMade) {
    // The launcher reads the popup node set for the chosen place. For a root it adds a TDir named
    // "fresh" to the project; for a folder it appends "newsub" to its subfolders. The dialog is
    // expected to refresh its boxes and select the name that was added.
    Form().SetLauncher(TDialogCommand::NewFolder, [](TMainForm &main, const QString &) {
        TProjectRoot *root = TMainForm::NodeRoot(main.PopupNode());
        TDir *dir = TMainForm::NodeDir(main.PopupNode());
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
    TNewFileForm form(&Form());
    // Every text in the form must have an entry in the shipped language file.
    ExpectEveryTextHasAnEntry(form, *lang);
}
