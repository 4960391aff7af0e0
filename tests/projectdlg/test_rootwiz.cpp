// The root dialog driven on the offscreen platform over a real project in a
// main window: a new root with its folder, node, FTP settings and style
// sheet, editing a root (the on-site question, the template root, FTP edits
// kept across openings, insert files), page defaults taken from other roots,
// the add-files dialog for outside files, and the item limit.
#include "rootwiz_support.h"
#include "language_support.h"
#include "platform/IniFile.h"
#include "utilities/IniLang.h"
#include "model/ProjectHost.h"
#include "platform/FileIO.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/ftpsetup.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

namespace {
const QString kAliasTaken = "Корень с указанным именем уже существует!";
const QString kOnSiteQuestion = "Изменить \"Загружаемый\" атрибут для всех файлов корня?";
}   // namespace

TEST_F(RootDialogTest, NewRootGoesBeforeTheTemplateWithFolderNodeAndFtpSettingsThatAreSaved) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Root Properties");
    EXPECT_EQ(form->DefRootNameEd->text(), "Root_3");
    EXPECT_EQ(form->RootDirNameEd->text(), "Root_3");
    EXPECT_EQ(form->WWWEd->text(), "http://example.org");
    EXPECT_EQ(form->ImportBox->currentText(), "Project default");
    EXPECT_EQ(form->ImportBox->count(), 4);
    EXPECT_TRUE(form->NoDecorChk->isChecked());
    EXPECT_FALSE(form->MainDecorBox->isEnabled());
    EXPECT_FALSE(form->FTPBtn->isEnabled());
    EXPECT_FALSE(form->BackBtn->isEnabled());

    form->DefRootNameEd->setText("Extra");
    form->RootDirNameEd->setText("extra");
    form->DefRootTypeBox->setCurrentIndex(2);
    form->WWWEd->setText("http://extra.example.org");
    form->UploadChk->setChecked(true);
    ASSERT_TRUE(form->FTPBtn->isEnabled());
    OnModal<TFtpSetupForm>([](TFtpSetupForm &ftp) {
        ftp.HostEd->setText("ftp.extra.example.org");
        ftp.PortSpn->setValue(2121);
        ftp.LoginEd->setText("extra");
        ftp.OkBtn->click();
    });
    form->FTPBtn->click();

    form->NextBtn->click();
    EXPECT_EQ(form->RootPages->currentIndex(), 1);
    EXPECT_EQ(form->NextBtn->text(), "&Готово");
    EXPECT_TRUE(form->BackBtn->isEnabled());
    form->BackBtn->click();
    EXPECT_EQ(form->RootPages->currentIndex(), 0);
    EXPECT_EQ(form->NextBtn->text(), "&Далее >");
    CurProject->Modified = false;
    Finish(*form);

    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->Done);
    TProjectRoot *extra = RootNamed("Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(form->ResultRoot, extra);
    EXPECT_EQ(CurProject->GetRootAliases(), QStringList({"Main", "Scripts", "Extra", "Template"}));
    EXPECT_EQ(extra->RootID, 2);
    EXPECT_EQ(CurProject->TemplateRootId, 3);
    EXPECT_EQ(CurProject->GetRoot(3)->Units.front()->RootIndex, 3);
    EXPECT_EQ(extra->RootType, 2);
    EXPECT_TRUE(extra->Uploaded);
    EXPECT_TRUE(extra->FullPath);
    EXPECT_EQ(extra->FTPInfo.FTPServer, "ftp.extra.example.org");
    EXPECT_TRUE(CurProject->Modified);
    EXPECT_TRUE(QFileInfo(Site("extra")).isDir());
    EXPECT_EQ(TopNodes(), QStringList({"Main", "Scripts", "Extra", "Template"}));
    EXPECT_EQ(TMainForm::NodeRoot(Node("Extra")), extra);
    EXPECT_EQ(TMainForm::NodeImageIndex(Node("Extra")), ProjImageFolder);

    // Saved and read back by the project reader.
    ASSERT_TRUE(CurProject->SaveToFile(CurProject->FileName));
    IProjectHost *host = SetProjectHost(nullptr);
    TProject loaded("", "", "", "", false);
    const bool read = loaded.LoadFromFile(CurProject->FileName);
    SetProjectHost(host);
    ASSERT_TRUE(read);
    ASSERT_EQ(loaded.Num_Roots(), 4);
    const TProjectRoot *back = loaded.GetRoot(2);
    EXPECT_EQ(back->RootAlias, "Extra");
    EXPECT_EQ(back->RootDir, "extra");
    EXPECT_EQ(back->RootURL, "http://extra.example.org");
    EXPECT_EQ(back->FTPInfo.FTPServer, "ftp.extra.example.org");
    EXPECT_EQ(back->FTPInfo.FTPport, 2121);
    EXPECT_EQ(back->FTPInfo.FTPuser, "extra");
    EXPECT_EQ(loaded.TemplateRootId, 3);
}

TEST_F(RootDialogTest, TakenAliasKeepsANewRootOnTheFirstPage) {
    auto form = Open();
    form->DefRootNameEd->setText("Scripts");
    form->NextBtn->click();
    EXPECT_EQ(Shown(), QStringList({kAliasTaken}));
    EXPECT_EQ(Prompts().History().last().icon, MsgIcon::Error);
    EXPECT_EQ(form->RootPages->currentIndex(), 0);
    EXPECT_EQ(CurProject->Num_Roots(), 3);

    // The new root's folder: one plain folder name inside the project folder
    // that no other root uses; the alias must not be empty.
    const struct {
        const char *alias, *folder;
        QString said;   // empty: refused without a message
    } refused[] = {
        {"Extra", "../escape", "Имя директории неверно"},
        {"Extra", "", "Имя директории неверно"},
        {"Extra", "..", "Имя директории неверно"},
        {"Extra", "/abs", "Имя директории неверно"},
        {"Extra", "a/b", "Имя директории неверно"},
        {"Extra", "www", kAliasTaken},
        {"Extra", "WWW", kAliasTaken},
        {"", "extra", ""},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.alias) + " on " + c.folder);
        Prompts().Clear();
        auto bad = Open();
        bad->DefRootNameEd->setText(c.alias);
        bad->RootDirNameEd->setText(c.folder);
        bad->NextBtn->click();
        EXPECT_EQ(bad->RootPages->currentIndex(), 0);
        EXPECT_EQ(Shown(), c.said.isEmpty() ? QStringList() : QStringList({c.said}));
    }
    EXPECT_EQ(CurProject->Num_Roots(), 3);
    EXPECT_FALSE(QFileInfo::exists(Site("../escape")));

    // Editing a root checks nothing.
    Prompts().Clear();
    auto edit = Open(RootNamed("Main"));
    edit->DefRootNameEd->setText("Scripts");
    edit->NextBtn->click();
    EXPECT_EQ(edit->RootPages->currentIndex(), 1);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(RootDialogTest, CancelChangesNothing) {
    auto form = OpenExtra();
    form->NextBtn->click();
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->ResultRoot, nullptr);
    EXPECT_EQ(CurProject->Num_Roots(), 3);
    EXPECT_FALSE(QFileInfo::exists(Site("extra")));
}

TEST_F(RootDialogTest, NewRootsStyleSheetHoldsRulesAndLiesWhereItsItemPoints) {
    auto form = OpenExtra();
    ToDecorPage(*form);
    // As the project's defaults load: CSS, in a file, the chosen file kept.
    ASSERT_TRUE(form->UseCSSChk->isChecked());
    ASSERT_TRUE(form->CSSinFileChk->isChecked());
    ASSERT_TRUE(form->ExportCSSChk->isChecked());
    form->CSSfilenameEd->setText("extra.css");
    form->TextColorEd->setText("#101010");
    Finish(*form);

    TProjectRoot *extra = RootNamed("Extra");
    ASSERT_NE(extra, nullptr);
    const QString sheet = Site("extra/extra.css");
    const QByteArray bytes = testsupport::ReadBytes(sheet);
    EXPECT_TRUE(bytes.startsWith("BODY {\r\n background: "));
    EXPECT_TRUE(bytes.contains(" color: #101010;}"));
    EXPECT_FALSE(bytes.contains("<LINK"));
    EXPECT_TRUE(bytes.endsWith("\r\n\n"));
    EXPECT_FALSE(QFileInfo::exists(Site("extra.css")));

    ASSERT_EQ(extra->NumUnits(), 1);
    const TUnit *item = extra->Units.front().get();
    EXPECT_EQ(item->Name, "extra.css");
    EXPECT_EQ(item->FilePath, sheet);
    EXPECT_EQ(item->UnitType.TypeIndex, 1);
    EXPECT_FALSE(item->Opened);
    EXPECT_EQ(item->RootIndex, extra->RootID);
    EXPECT_EQ(extra->Decoration.CSSFileID, 0);
    EXPECT_EQ(extra->Decoration.StyleFile, sheet);
    EXPECT_EQ(TMainForm::NodeUnit(Node("Extra/extra.css")), item);
    EXPECT_EQ(TMainForm::NodeImageIndex(Node("Extra/extra.css")), 4);
}

TEST_F(RootDialogTest, AnotherFileAtTheStyleSheetsPlaceIsReplacedOnlyWhenTheUserSaysSo) {
    const struct {
        MsgResult answer;
        bool replaced;
    } cases[] = {{MsgResult::No, false}, {MsgResult::Yes, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.replaced ? "Yes" : "No");
        const QString folder = c.replaced ? "yes" : "no";
        const QString target = Site(folder + "/main.css");
        ASSERT_TRUE(testsupport::WriteBytes(target, "P { color: red }\r\n"));
        auto form = Open();
        form->DefRootNameEd->setText("Root " + folder);
        form->RootDirNameEd->setText(folder);
        ToDecorPage(*form);
        // No such file where the text points: the sheet goes to the root's folder.
        form->CSSfilenameEd->setText(Dir() + "missing/main.css");
        Prompts().Clear();
        Prompts().PushAnswer(c.answer);
        Finish(*form);

        EXPECT_EQ(Shown(), QStringList({"Перезаписать существующий файл " + target + "?"}));
        const QByteArray bytes = testsupport::ReadBytes(target);
        if (c.replaced) EXPECT_TRUE(bytes.startsWith("BODY {"));
        else EXPECT_EQ(bytes, QByteArray("P { color: red }\r\n"));
        const TProjectRoot *root = RootNamed("Root " + folder);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->NumUnits(), 1);
        EXPECT_EQ(root->Units.front()->FilePath, target);
        EXPECT_EQ(root->Decoration.StyleFile, target);
        EXPECT_FALSE(QFileInfo::exists(Dir() + "missing"));
    }
}

TEST_F(RootDialogTest, EditingShowsTheRootAndItsOwnStyleSheetItem) {
    TProjectRoot *main = RootNamed("Main");
    main->Decoration.StyleFile = Site("www/css/style.css");
    main->Decoration.CSSFileID = 6;
    main->Decoration.TextStyle = "#222222";
    main->Decoration.BGImage = Site("www/img/logo.png");
    auto form = Open(main);
    EXPECT_EQ(form->DefRootNameEd->text(), "Main");
    EXPECT_EQ(form->RootDirNameEd->text(), "www");
    EXPECT_FALSE(form->RootDirNameEd->isEnabled());
    EXPECT_EQ(form->WWWEd->text(), "http://example.org");
    EXPECT_TRUE(form->UploadChk->isChecked());
    EXPECT_TRUE(form->FTPBtn->isEnabled());
    EXPECT_FALSE(form->NoDecorChk->isChecked());
    EXPECT_FALSE(form->NoDecorChk->isEnabled());
    EXPECT_TRUE(form->MainDecorBox->isEnabled());
    EXPECT_EQ(form->CSSfilenameEd->text(), Site("www/css/style.css"));
    EXPECT_EQ(form->TextColorEd->text(), "#222222");
    EXPECT_EQ(form->BgPicFnEd->text(), Site("www/img/logo.png"));
    EXPECT_EQ(form->LangBox->currentText(), "Русский");
    Finish(*form);
    EXPECT_EQ(main->Decoration.CSSFileID, 6);
    EXPECT_EQ(main->Decoration.StyleFile, Site("www/css/style.css"));
    // The picture the root had is kept.
    EXPECT_EQ(main->Decoration.BGImage, Site("www/img/logo.png"));
    EXPECT_EQ(testsupport::ReadBytes(Site("www/css/style.css")),
              testsupport::ReadBytes(testsupport::DataDir() + "mainwin/site/www/css/style.css"));
}

TEST_F(RootDialogTest, StyleSheetOfAnotherRootCountsAsForeign) {
    TProjectRoot *scripts = RootNamed("Scripts");
    auto form = Open(scripts);
    ToDecorPage(*form);
    form->CSSfilenameEd->setText(Site("www/css/style.css"));
    Finish(*form);
    EXPECT_EQ(scripts->Decoration.CSSFileID, -2);
    EXPECT_EQ(scripts->Decoration.StyleFile, Site("www/css/style.css"));
    EXPECT_EQ(scripts->NumUnits(), 2);
}

TEST_F(RootDialogTest, FtpEditsSurviveASecondOpeningWhileEditing) {
    TProjectRoot *main = RootNamed("Main");
    main->FTPInfo.FTPServer = "ftp.stored";
    auto form = Open(main);
    OnModal<TFtpSetupForm>([](TFtpSetupForm &ftp) {
        EXPECT_EQ(ftp.HostEd->text(), "ftp.stored");
        ftp.HostEd->setText("ftp.first");
        ftp.OkBtn->click();
    });
    form->FTPBtn->click();
    QString shownSecondTime;
    OnModal<TFtpSetupForm>([&shownSecondTime](TFtpSetupForm &ftp) {
        shownSecondTime = ftp.HostEd->text();
        ftp.HostEd->setText("ftp.discarded");
        ftp.CloseBtn->click();
    });
    form->FTPBtn->click();
    EXPECT_EQ(shownSecondTime, "ftp.first");
    EXPECT_EQ(main->FTPInfo.FTPServer, "ftp.stored");   // nothing applied yet
    Finish(*form);
    EXPECT_EQ(main->FTPInfo.FTPServer, "ftp.first");
}

TEST_F(RootDialogTest, NewRootStartsFromTheProjectsFtpSettings) {
    CurProject->FTPInfo.FTPServer = "ftp.project";
    CurProject->FTPInfo.FTPaccount = "acct";
    auto form = OpenExtra();
    EXPECT_EQ(form->FTPInfo.FTPServer, "ftp.project");
    Finish(*form);
    EXPECT_EQ(RootNamed("Extra")->FTPInfo.FTPServer, "ftp.project");
    EXPECT_EQ(RootNamed("Extra")->FTPInfo.FTPaccount, "acct");
}

// Insert files are stored while ticked; keywords and description as typed,
// whatever their boxes say.
TEST_F(RootDialogTest, InsertFilesAreStoredOnlyWhileTickedAndSearchTextsAsTyped) {
    // (what is done on the form, HeadIns, BodyIns, Keywords, Description)
    const struct {
        const char *name;
        std::function<void(TNewRootForm &)> edit;
        QString head, body, keywords, description = "A site";
    } cases[] = {
        {"unchanged", [](TNewRootForm &) {}, "headins.txt", "bodyins.txt", "web, site"},
        {"head unticked", [](TNewRootForm &f) { f.ToHeadChk->setChecked(false); }, "", "bodyins.txt", "web, site"},
        {"body edit emptied", [](TNewRootForm &f) { f.ToBodyFnEd->setText(""); }, "headins.txt", "", "web, site"},
        {"other head file", [](TNewRootForm &f) { f.ToHeadFnEd->setText("/else/where/top.txt"); }, "top.txt",
         "bodyins.txt", "web, site"},
        {"keywords unticked", [](TNewRootForm &f) { f.KeyChk->setChecked(false); }, "headins.txt", "bodyins.txt",
         "web, site"},
        {"keywords retyped, unticked",
         [](TNewRootForm &f) {
             f.KeyEd->setText("hand-made");
             f.KeyChk->setChecked(false);
             f.DescrEd->setText("Made by hand");
             f.DescrChk->setChecked(false);
         },
         "headins.txt", "bodyins.txt", "hand-made", "Made by hand"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectRoot *main = RootNamed("Main");
        main->Decoration.HeadIns = "headins.txt";
        main->Decoration.BodyIns = "bodyins.txt";
        main->Decoration.Keywords = "web, site";
        main->Decoration.Description = "A site";
        auto form = Open(main);
        EXPECT_TRUE(form->ToHeadChk->isChecked());
        EXPECT_EQ(form->ToHeadFnEd->text(), Site("Template/headins.txt"));
        EXPECT_TRUE(form->KeyChk->isChecked());
        c.edit(*form);
        Finish(*form);
        EXPECT_EQ(main->Decoration.HeadIns, c.head);
        EXPECT_EQ(main->Decoration.BodyIns, c.body);
        EXPECT_EQ(main->Decoration.Keywords, c.keywords);
        EXPECT_EQ(main->Decoration.Description, c.description);
    }
}

TEST_F(RootDialogTest, PuttingARootOnTheSiteAsksAboutItsItems) {
    const struct {
        MsgResult answer;
        bool applied, published;
    } cases[] = {{MsgResult::Yes, true, true}, {MsgResult::No, true, false}, {MsgResult::Cancel, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        TProjectRoot *scripts = CurProject->GetRoot(1);
        CurProject->EditRoot(*scripts, {.RootAlias = QStringLiteral("Scripts")});
        scripts->Uploaded = false;
        for (const auto &u : scripts->Units) u->Published = false;
        CurProject->Modified = false;

        auto form = Open(scripts);
        EXPECT_FALSE(form->UploadChk->isChecked());
        form->UploadChk->setChecked(true);
        form->DefRootNameEd->setText("Cgi");
        Prompts().Clear();
        Prompts().PushAnswer(c.answer);
        Finish(*form);

        EXPECT_EQ(Shown(), QStringList({kOnSiteQuestion}));
        EXPECT_EQ(Prompts().History().last().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(scripts->Uploaded, c.applied);
        EXPECT_EQ(scripts->RootAlias, c.applied ? "Cgi" : "Scripts");
        EXPECT_EQ(CurProject->Modified, c.applied);
        EXPECT_EQ(form->ResultRoot, c.applied ? scripts : nullptr);
        EXPECT_EQ(form->result(), c.applied ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(form->isVisible());
        for (const auto &u : scripts->Units) EXPECT_EQ(u->Published, c.published) << u->Name.toStdString();
        EXPECT_EQ(Form().FindObjectNode(scripts)->text(0), c.applied ? "Cgi" : "Scripts");
    }
}

TEST_F(RootDialogTest, AStyleSheetWrittenByTheOkThatMovesTheRootTakesItsNewSiteFlag) {
    // (the root on the site before, after)
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        TProjectRoot *scripts = RootNamed("Scripts");
        scripts->Uploaded = before;
        const QString name = before ? "off.css" : "on.css";
        auto form = Open(scripts);
        form->UploadChk->setChecked(!before);
        ToDecorPage(*form);
        form->CSSfilenameEd->setText(name);
        Prompts().PushAnswer(MsgResult::No);
        Finish(*form);
        ASSERT_EQ(scripts->Uploaded, !before);
        const TUnit *sheet = scripts->FindUnitByPath(Site("cgi-bin/" + name));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Published, !before);
    }
}

TEST_F(RootDialogTest, TheEditedRootsNodeIsRenamedWhateverIsSelected) {
    Pick("Scripts");
    auto form = Open(RootNamed("Main"));
    form->DefRootNameEd->setText("Site");
    Finish(*form);
    EXPECT_EQ(TopNodes(), QStringList({"Site", "Scripts", "Template"}));
}

TEST_F(RootDialogTest, TheTemplateRootKeepsItsKindFolderAndFlag) {
    TProjectRoot *templ = RootNamed("Template");
    auto form = Open(templ);
    EXPECT_FALSE(form->UploadChk->isEnabled());
    EXPECT_FALSE(form->RootDirNameEd->isEnabled());
    EXPECT_FALSE(form->DefRootTypeBox->isEnabled());
    form->RootDirNameEd->setText("moved");
    Finish(*form);
    EXPECT_EQ(templ->RootType, TemplateRootType);
    EXPECT_EQ(templ->RootDir, "Template");
    EXPECT_EQ(CurProject->TemplateRootId, templ->RootID);
}

TEST_F(RootDialogTest, OneAddressForAllRootsLocksTheAddress) {
    CurProject->ProjUrlOne = true;
    auto form = OpenExtra();
    EXPECT_FALSE(form->WWWEd->isEnabled());
    Finish(*form);
    EXPECT_EQ(RootNamed("Extra")->RootURL, "http://example.org");
    EXPECT_FALSE(RootNamed("Extra")->FullPath);
    auto edit = Open(RootNamed("Scripts"));
    EXPECT_FALSE(edit->WWWEd->isEnabled());
    EXPECT_EQ(edit->WWWEd->text(), "http://cgi.example.org");
}

TEST_F(RootDialogTest, PageDefaultsComeFromTheChosenRootOrTheProject) {
    RootNamed("Scripts")->Decoration.TextStyle = "#123456";
    RootNamed("Scripts")->Decoration.DefFontSize = 14;
    RootNamed("Scripts")->Decoration.DefFontSzType = "px";
    CurProject->Decoration.TextStyle = "#654321";
    auto form = OpenExtra();
    EXPECT_EQ(form->TextColorEd->text(), "#654321");
    form->ImportBox->setCurrentIndex(1);
    form->ImportBoxChange(1);
    EXPECT_EQ(form->TextColorEd->text(), "#123456");
    EXPECT_EQ(form->FontSzSpn->value(), 14);
    EXPECT_EQ(form->FontSzBox->currentText(), "px");
    form->NoDecorChk->setChecked(false);
    for (QGroupBox *box : {form->MainDecorBox, form->BgDecorBox, form->TextDecorBox, form->LinkDecorBox})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    form->ImportBoxChange(3);
    EXPECT_EQ(form->TextColorEd->text(), "#654321");
    form->ImportBoxChange(1);
    Finish(*form);
    const TDecoration &deco = RootNamed("Extra")->Decoration;
    EXPECT_EQ(deco.TextStyle, "#123456");
    EXPECT_EQ(deco.DefFontSize, 14);
    EXPECT_EQ(deco.DefFontSzType, "px");
}

TEST_F(RootDialogTest, CharsetAndLanguageAreStored) {
    const struct {
        QString charset;
        int codePage;
        bool addCharset, onFtp, convert;
        int addCode;
    } cases[] = {
        {"KOI8-R", 8, true, true, true, 2},
        {"Windows-1251", 1251, true, false, false, 1},
        {"ISO-8859-5", 595, false, false, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset.toStdString());
        TProjectRoot *main = RootNamed("Main");
        auto form = Open(main);
        form->CharsetNameBox->setCurrentText(c.charset);
        form->AddCharsetChk->setChecked(c.addCharset);
        (c.onFtp ? form->CharsetOnFtpR : form->CharsetOnCreateR)->setChecked(true);
        form->ConvertOnFtpChk->setChecked(c.convert);
        Finish(*form);
        EXPECT_EQ(main->Decoration.CodePageName, c.charset);
        EXPECT_EQ(main->Decoration.CodePage, c.codePage);
        EXPECT_EQ(main->Decoration.AddCharset, c.addCode);
        EXPECT_EQ(main->Decoration.ConvertOnFtp, c.convert);
        // Shown again as stored.
        auto again = Open(main);
        EXPECT_EQ(again->CharsetNameBox->currentText(), c.charset);
        EXPECT_EQ(again->AddCharsetChk->isChecked(), c.addCharset);
        EXPECT_EQ(again->ConvertOnFtpChk->isChecked(), c.convert);
        if (c.codePage == 8) EXPECT_EQ(again->LangBox->currentText(), "Русский");
    }
}

TEST_F(RootDialogTest, ColourButtonsWriteTheChosenColour) {
    auto form = Open(RootNamed("Main"));
    const std::pair<QPushButton *, QLineEdit *> family[] = {
        {form->BgColorBtn, form->BgColorEd},       {form->TextColorBtn, form->TextColorEd},
        {form->LinkColorBtn, form->LinkColorEd},   {form->VLinkColorBtn, form->VLinkColorEd},
        {form->ALinkColorBtn, form->ALinkColorEd}, {form->HLinkColorBtn, form->HLinkColorEd}};
    for (const auto &[button, edit] : family) {
        SCOPED_TRACE(button->objectName().toStdString());
        edit->setText("#ABCDEF");
        Prompts().PushColor(QColor(0x10, 0x20, 0x30));
        button->click();
        EXPECT_EQ(edit->text(), "#102030");
        Prompts().PushColor(QColor());   // cancelled
        button->click();
        EXPECT_EQ(edit->text(), "#102030");
    }
}

TEST_F(RootDialogTest, OutsideStyleSheetGoesThroughTheAddFilesDialog) {
    const QString loose = WriteFile("loose.css", "H1 { color: blue }\r\n");
    // The add-files dialog as the user drives it: the file is copied into
    // the root "Main" and becomes its item there.
    QList<TAddFileRequest> asked;
    auto addToMain = [&asked, this](QWidget *, const TAddFileRequest &request) {
        asked << request;
        TProjectRoot *main = RootNamed("Main");
        const QString target = Site("www/loose.css");
        EXPECT_TRUE(CopyFileOver(request.File, target));
        auto unit = std::make_unique<TUnit>();
        unit->Name = "loose.css";
        unit->UnitType.TypeIndex = 1;
        unit->FilePath = target;
        EXPECT_TRUE(CurProject->AddUnit(unit, main));
        return target;
    };
    auto form = OpenExtra();
    form->AddFileHook = addToMain;
    ToDecorPage(*form);
    form->CSSfilenameEd->setText(loose);
    Finish(*form);

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Root, nullptr);   // the user picks the root
    EXPECT_EQ(asked[0].File, loose);
    EXPECT_EQ(asked[0].TypeIndex, 1);
    EXPECT_TRUE(asked[0].AllowOpen);
    const TDecoration &deco = RootNamed("Extra")->Decoration;
    EXPECT_EQ(deco.StyleFile, Site("www/loose.css"));
    EXPECT_EQ(deco.CSSFileID, -2);   // an item of another root
    EXPECT_EQ(RootNamed("Extra")->NumUnits(), 0);

    // Without an add-files dialog nothing is added and the text is kept.
    auto plain = Open();
    plain->DefRootNameEd->setText("Plain");
    plain->RootDirNameEd->setText("plain");
    plain->AddFileHook = nullptr;
    ToDecorPage(*plain);
    plain->CSSfilenameEd->setText(loose);
    Finish(*plain);
    EXPECT_EQ(RootNamed("Plain")->Decoration.StyleFile, loose);
    EXPECT_EQ(RootNamed("Plain")->Decoration.CSSFileID, -1);
    EXPECT_EQ(RootNamed("Plain")->NumUnits(), 0);
}

TEST_F(RootDialogTest, BackgroundPictureBecomesALinkFromTheRootsFolder) {
    auto form = OpenExtra();
    ToDecorPage(*form);
    form->NoDecorChk->setChecked(false);
    form->ExportCSSChk->setChecked(false);
    form->BgPicFnEd->setText(Site("www/img/logo.png"));
    Finish(*form);
    // The same site address: from the new root's folder into Main's img/.
    EXPECT_EQ(form->BgPicFnEd->text(), "img/logo.png");
    EXPECT_EQ(RootNamed("Extra")->Decoration.BGImage, Site("www/img/logo.png"));

    // A picture outside the project is offered to the add-files dialog on
    // the new root, not to be opened.
    const QString outside = WriteFile("bg.gif", "GIF89a");
    QList<TAddFileRequest> asked;
    auto other = Open();
    other->DefRootNameEd->setText("Other");
    other->RootDirNameEd->setText("other");
    other->AddFileHook = [&asked](QWidget *, const TAddFileRequest &r) {
        asked << r;
        return QString();
    };
    ToDecorPage(*other);
    other->ExportCSSChk->setChecked(false);
    other->BgPicFnEd->setText(outside);
    Finish(*other);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Root, RootNamed("Other"));
    EXPECT_EQ(asked[0].TypeIndex, 11);
    EXPECT_FALSE(asked[0].AllowOpen);
    EXPECT_EQ(other->BgPicFnEd->text(), outside);
}

TEST_F(RootDialogTest, AFullProjectGetsTheRootButNoStyleSheet) {
    TProjectRoot *main = RootNamed("Main");
    while (CurProject->CountAllUnits() < MaxProjectUnits) {
        auto unit = std::make_unique<TUnit>();
        unit->Name = QString("p%1.html").arg(CurProject->CountAllUnits());
        unit->FilePath = Site("www/" + unit->Name);
        ASSERT_TRUE(CurProject->AddUnit(unit, main));
    }
    auto form = OpenExtra();
    ToDecorPage(*form);
    form->CSSfilenameEd->setText("extra.css");
    Finish(*form);
    EXPECT_EQ(Shown(), QStringList({TooManyUnitsMessage()}));
    ASSERT_NE(RootNamed("Extra"), nullptr);
    EXPECT_EQ(RootNamed("Extra")->NumUnits(), 0);
    EXPECT_FALSE(QFileInfo::exists(Site("extra/extra.css")));
    EXPECT_EQ(RootNamed("Extra")->Decoration.CSSFileID, -1);
}

TEST_F(RootDialogTest, RunRootDialogGivesTheRootOrNothing) {
    OnModal<TNewRootForm>([](TNewRootForm &form) {
        form.DefRootNameEd->setText("Run");
        form.RootDirNameEd->setText("run");
        Finish(form);
    });
    TProjectRoot *made = RunRootDialog(Form().DialogHost(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RootAlias, "Run");

    OnModal<TNewRootForm>([](TNewRootForm &form) {
        EXPECT_EQ(form.DefRootNameEd->text(), "Main");
        form.CancelBtn->click();
    });
    EXPECT_EQ(RunRootDialog(Form().DialogHost(), RootNamed("Main")), nullptr);
}

// The picture of both pages in docs/root-dialog.png: drawn on every run, and
// written into the source tree when KESTOVA_WRITE_DOCS is set.
TEST_F(RootDialogTest, PictureOfBothPages) {
    TProjectRoot *main = RootNamed("Main");
    main->Decoration.Keywords = "hand-made, web";
    main->Decoration.HeadIns = "headins.txt";
    main->Decoration.StyleFile = Site("www/css/style.css");
    main->Decoration.CSSFileID = 6;
    main->Decoration.BGColor = "#FFFFFF";
    main->Decoration.TextStyle = "#000000";
    main->Decoration.LinkStyle = "#0000FF";
    main->Decoration.VLinkStyle = "#7F007F";
    main->Decoration.ALinkStyle = "#FF0000";
    main->Decoration.HLinkStyle = "#00FF00";
    main->Decoration.DefLinkUnderline = true;
    auto form = Open(main);
    form->adjustSize();
    const QPixmap first = form->grab();
    form->NextBtn->click();
    const QPixmap decor = form->grab();
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(first.size(), decor.size());
    EXPECT_GT(first.width(), 300);
    EXPECT_GT(first.height(), 300);

    QPixmap both(first.width() * 2 + 12, first.height());
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, first);
    painter.drawPixmap(first.width() + 12, 0, decor);
    painter.end();
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS"))
        EXPECT_TRUE(both.save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/root-dialog.png")));
}

TEST_F(RootDialogTest, LauncherOpensOnTheTreeNodesRootOrForANewRoot) {
    // (argument, node picked, the dialog's root or none when not opened)
    QString seen;
    auto expectDialog = [&seen](bool opens) {
        seen = "not opened";
        if (!opens) return;
        OnModal<TNewRootForm>([&seen](TNewRootForm &form) {
            seen = form.Root ? form.Root->RootAlias : "new";
            form.CancelBtn->click();
        });
    };
    const struct {
        QString argument, node, dialog;
    } cases[] = {
        {NewRootArgument, "Scripts", "new"},
        {"", "Scripts", "Scripts"},
        {"", "Main", "Main"},
        {"", "Main/docs", "not opened"},
        {"", "Main/index.html", "not opened"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.argument + " on " + c.node).toStdString());
        Pick(c.node);
        expectDialog(c.dialog != "not opened");
        LaunchRootDialog(Form().DialogHost(), c.argument);
        QApplication::processEvents();
        EXPECT_EQ(seen, c.dialog);
    }
    EXPECT_TRUE(Shown().isEmpty());

    CloseProject();
    expectDialog(false);
    LaunchRootDialog(Form().DialogHost(), NewRootArgument);
    EXPECT_EQ(Shown(), QStringList({"В настоящий момент вы работаете не с проектом!"}));
    EXPECT_EQ(seen, "not opened");
}

TEST_F(RootDialogTest, ShippedLanguageFileCoversTheRootAndFtpDialogs) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TNewRootForm root(&Form());
    ExpectEveryTextHasAnEntry(root, *lang);
    TFtpSetupForm ftp;
    ExpectEveryTextHasAnEntry(ftp, *lang);

    // Shown with the file loaded, the dialogs read in Russian.
    LangIni = std::move(lang);
    auto form = Open(RootNamed("Main"));
    EXPECT_EQ(form->windowTitle(), "Свойства корня");
    EXPECT_EQ(form->UploadChk->text(), "Загружать на сайт");
    EXPECT_EQ(form->DefRootTypeBox->itemText(3), "Изображения");
    EXPECT_EQ(form->LangBox->currentText(), "Русский");
    form->NextBtn->click();
    EXPECT_EQ(form->NextBtn->text(), "&Готово");
    OnModal<TFtpSetupForm>([](TFtpSetupForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Настройки FTP");
        EXPECT_EQ(dialog.SocksTypeBox->itemText(0), "Без socks");
        dialog.CloseBtn->click();
    });
    form->BackBtn->click();
    form->FTPBtn->click();
    LangIni.reset();
}

TEST_F(RootDialogTest, HelpButtonsOpenTheirPages) {
    for (const char *page : {"34.html", "82.html"})
        ASSERT_TRUE(testsupport::WriteBytes(Home() + "help/" + page, "<html>"));
    auto form = Open();
    form->HelpBtn->click();
    TFtpSetupForm ftp;
    ftp.HelpBtn->click();
    ASSERT_EQ(Launched().size(), 2);
    EXPECT_TRUE(Launched()[0].endsWith("help/34.html")) << Launched()[0].toStdString();
    EXPECT_TRUE(Launched()[1].endsWith("help/82.html")) << Launched()[1].toStdString();
}
