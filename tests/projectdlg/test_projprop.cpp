// The project-properties dialog: its values and the insert-file rules on
// the fixture project, and the form driven over the fixture site.
#include "projdlg_fixture.h"
#include "language_support.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "utilities/qorStr.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/ftpsetup.h"
#include "projectdlg/projprop.h"
#include "projectdlg/projprop_core.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::WriteBytes;

class ProjPropTest : public ProjDlgTest {
protected:
    QString Tmpl(const QString &name = QString()) { return Site("Template/" + name); }
    std::unique_ptr<TProjPropForm> Open() {
        auto dlg = std::make_unique<TProjPropForm>();
        dlg->FormShow();
        return dlg;
    }
    // The fixture as the project wizard leaves it: the head insert file is
    // the template root's item headins.txt.
    void SetUp() override {
        ProjDlgTest::SetUp();
        CurProject->Decoration.HeadIns = "headins.txt";
        CurProject->Modified = false;
    }
};

TEST_F(ProjPropTest, ValuesGoBackAsTheBoxesSay) {
    TProject &p = *CurProject;
    p.Decoration.Keywords = "web, hand";
    p.Decoration.Description = "";
    p.Decoration.AddCharset = 2;
    p.ProjUrlOne = true;
    TProjPropValues v = ReadProjProp(p);
    EXPECT_EQ(QString("Fixture site"), v.Alias);
    EXPECT_TRUE(v.KeyChk);
    EXPECT_FALSE(v.DescrChk);
    EXPECT_FALSE(v.UrlEnabled);
    EXPECT_EQ(QString("Русский"), v.Language);
    EXPECT_TRUE(v.AddCharsetChk);
    EXPECT_FALSE(v.CharsetOnCreate);

    const struct {
        const char *language;
        bool addChk, onCreate;
        int codePage, addCharset;
    } cases[] = {
        {"English", false, true, 0, 0},
        {"Russian", true, true, 1251, 1},
        {"Русский", true, false, 1251, 2},
        {"German", false, false, 0, 0},
    };
    for (const auto &c : cases) {
        v.Language = c.language;
        v.AddCharsetChk = c.addChk;
        v.CharsetOnCreate = c.onCreate;
        WriteProjProp(p, v);
        EXPECT_EQ(c.codePage, p.Decoration.CodePage) << c.language;
        EXPECT_EQ(c.addCharset, p.Decoration.AddCharset) << c.language;
    }
    // A box left clear empties its text; a locked address is not read back.
    v.KeyChk = false;
    v.Url = "http://elsewhere.example";
    WriteProjProp(p, v);
    EXPECT_TRUE(p.Decoration.Keywords.isEmpty());
    EXPECT_EQ(QString("http://example.org"), p.ProjUrl);
    v.UrlEnabled = true;
    WriteProjProp(p, v);
    EXPECT_EQ(QString("http://elsewhere.example"), p.ProjUrl);
}

TEST_F(ProjPropTest, ApplyToAllRootsCopiesTheDefaultsButNotTheCodePage) {
    TProject &p = *CurProject;
    p.Decoration.HeadIns = "head.txt";
    p.Decoration.Keywords = "k";
    p.Decoration.CodePage = 0;
    p.Decoration.AddCharset = 2;
    p.FTPInfo.FTPServer = "ftp.example.org";
    RootAt(1)->Decoration.CodePage = 1251;
    ApplyToAllRoots(p);
    for (const auto &r : p.Roots) {
        SCOPED_TRACE(r->RootAlias.toStdString());
        EXPECT_EQ(QString("head.txt"), r->Decoration.HeadIns);
        EXPECT_EQ(QString("k"), r->Decoration.Keywords);
        EXPECT_EQ(2, r->Decoration.AddCharset);
        EXPECT_EQ(QString("http://example.org"), r->RootURL);
        EXPECT_EQ(QString("ftp.example.org"), r->FTPInfo.FTPServer);
    }
    EXPECT_EQ(1251, RootAt(1)->Decoration.CodePage);
    EXPECT_TRUE(p.Modified);
}

TEST_F(ProjPropTest, InsertFilesLiveInTheTemplateRoot) {
    const QString other = WriteFile("elsewhere/foot.html", "<P>foot</P>");
    const struct {
        const char *what;
        bool checked;
        QString text, current;
        TInsertPlan::Kind kind;
        QString name, source, target;
    } cases[] = {
        {"unchanged", true, "headins.txt", "headins.txt", TInsertPlan::Keep, "", "", ""},
        {"unchanged, quoted", true, "\"headins.txt\"", "headins.txt", TInsertPlan::Keep, "", "", ""},
        {"box cleared", false, "headins.txt", "headins.txt", TInsertPlan::Clear, "", "", ""},
        {"text emptied", true, "", "headins.txt", TInsertPlan::Clear, "", "", ""},
        {"nothing before or after", false, "", "", TInsertPlan::Keep, "", "", ""},
        {"an item of the template root", true, Tmpl("headins.txt"), "", TInsertPlan::UseItem, "headins.txt",
         Tmpl("headins.txt"), Tmpl("headins.txt")},
        {"a bare name of no item", true, "new.txt", "", TInsertPlan::AddItem, "new.txt", Tmpl("new.txt"),
         Tmpl("new.txt")},
        {"a file elsewhere", true, other, "headins.txt", TInsertPlan::AddItem, "foot.html", other, Tmpl("foot.html")},
        {"no plain name", true, "x/..", "", TInsertPlan::BadName, "..", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TInsertPlan plan = PlanInsertFile(*CurProject, c.checked, c.text, c.current);
        EXPECT_EQ(c.kind, plan.kind);
        if (c.kind == TInsertPlan::UseItem || c.kind == TInsertPlan::AddItem) {
            EXPECT_EQ(c.name, plan.Name);
            EXPECT_EQ(c.source, plan.Source);
            EXPECT_EQ(c.target, plan.Target);
        }
    }
}

TEST_F(ProjPropTest, OkWithoutChangesChangesNothing) {
    const QString text = CurProject->BuildFileText(QString());
    const int items = CurProject->CountAllUnits();
    const QString rootDir = CurProject->GetRootDir();
    auto dlg = Open();
    EXPECT_EQ(QString("Fixture site"), dlg->ProjNameEd->text());
    EXPECT_EQ(QString("headins.txt"), dlg->ToHeadFnEd->text());
    EXPECT_TRUE(dlg->ToHeadChk->isChecked());
    EXPECT_FALSE(dlg->ToBodyChk->isChecked());
    EXPECT_EQ(QString("Русский"), dlg->LangBox->currentText());
    EXPECT_EQ(Tmpl(), AddSlash(dlg->ToHeadFnEd->InitialDir));
    dlg->OkBtnClick();
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    EXPECT_EQ(text, CurProject->BuildFileText(QString()));
    EXPECT_EQ(items, CurProject->CountAllUnits());
    EXPECT_EQ(rootDir, CurProject->GetRootDir());
    EXPECT_FALSE(CurProject->Modified);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
}

TEST_F(ProjPropTest, AChosenInsertFileBecomesAnItemOfTheTemplateRoot) {
    const QString foot = WriteFile("elsewhere/foot.html", "<P>foot</P>");
    auto dlg = Open();
    Prompts().PushFiles({foot});
    ASSERT_TRUE(dlg->ToBodyFnEd->Browse());
    EXPECT_TRUE(dlg->ToBodyChk->isChecked());
    dlg->OkBtnClick();
    EXPECT_EQ(QString("foot.html"), CurProject->Decoration.BodyIns);
    EXPECT_EQ(QByteArray("<P>foot</P>"), Read(Tmpl("foot.html")));
    TUnit *u = Unit("Template/foot.html");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(2, u->RootIndex);
    EXPECT_EQ(Tmpl("foot.html"), u->FilePath);
    EXPECT_EQ(0, u->UnitType.TypeIndex);
    EXPECT_FALSE(u->Opened);
    EXPECT_TRUE(CurProject->Modified);
    EXPECT_EQ(QString("headins.txt"), CurProject->Decoration.HeadIns);
}

TEST_F(ProjPropTest, AnInsertFileThatCannotBePlacedChangesNothing) {
    const QString other = WriteFile("elsewhere/headins.txt", "another head");
    const QByteArray before = Read(Tmpl("headins.txt"));
    // A file that is not there, and a file of the template root's item's
    // name from elsewhere: the item is the one the project keeps.
    auto dlg = Open();
    dlg->ToBodyChk->setChecked(true);
    dlg->ToBodyFnEd->setText(Site("nowhere.html"));
    dlg->OkBtnClick();
    // One box, and on its second line why: the chosen file cannot be read.
    EXPECT_EQ(QStringList({"Ошибка при копировании файла " + Site("nowhere.html") + "\n" +
                           WriteFailureText({WriteStep::ReadSource, 0, Site("nowhere.html")})}),
              Shown());
    EXPECT_TRUE(CurProject->Decoration.BodyIns.isEmpty());

    ASSERT_TRUE(testsupport::WriteBytes(Tmpl("loose.txt"), "user's file"));
    const QString loose = WriteFile("elsewhere/loose.txt", "chosen");
    Prompts().Clear();
    Prompts().PushAnswer(MsgResult::No);
    auto again = Open();
    again->ToBodyChk->setChecked(true);
    again->ToBodyFnEd->setText(loose);
    again->OkBtnClick();
    EXPECT_EQ(QStringList({OverwriteQuestion(Tmpl("loose.txt"))}), Shown());
    EXPECT_EQ(QByteArray("user's file"), Read(Tmpl("loose.txt")));
    EXPECT_TRUE(CurProject->Decoration.BodyIns.isEmpty());
    EXPECT_EQ(nullptr, Unit("Template/loose.txt"));

    Prompts().Clear();
    auto third = Open();
    third->ToHeadFnEd->setText(other);
    third->OkBtnClick();
    EXPECT_EQ(QString("headins.txt"), CurProject->Decoration.HeadIns);
    EXPECT_EQ(before, Read(Tmpl("headins.txt")));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
}

TEST_F(ProjPropTest, ClearedBoxesAndTheAddressGoBack) {
    CurProject->Decoration.Keywords = "old words";
    auto dlg = Open();
    EXPECT_TRUE(dlg->KeyChk->isChecked());
    dlg->KeyChk->setChecked(false);
    dlg->ToHeadChk->setChecked(false);
    dlg->WWWEd->setText("http://new.example.org");
    dlg->LangBox->setCurrentText("English");
    dlg->AddCharsetChk->setChecked(true);
    dlg->CharsetOnFtpR->setChecked(true);
    dlg->OkBtnClick();
    const TDecoration &d = CurProject->Decoration;
    EXPECT_TRUE(d.Keywords.isEmpty());
    EXPECT_TRUE(d.HeadIns.isEmpty());
    EXPECT_EQ(0, d.CodePage);
    EXPECT_EQ(2, d.AddCharset);
    EXPECT_EQ(QString("http://new.example.org"), CurProject->ProjUrl);
    EXPECT_NE(Unit("Template/headins.txt"), nullptr);   // the item and its file stay
    EXPECT_TRUE(QFileInfo::exists(Tmpl("headins.txt")));

    CurProject->ProjUrlOne = true;
    auto locked = Open();
    EXPECT_FALSE(locked->WWWEd->isEnabled());
}

TEST_F(ProjPropTest, FtpSettingsReachTheProjectOnlyWithOk) {
    auto edit = [](const char *host) {
        OnNextModal<TFtpSetupForm>([host](TFtpSetupForm &f) {
            f.HostEd->setText(host);
            f.OkBtn->click();
        });
    };
    {
        auto dlg = Open();
        edit("ftp.one.example");
        dlg->FTPBtnClick();
        EXPECT_EQ(QString("ftp.one.example"), dlg->FTPCopy.FTPServer);
        // Reopened, the FTP dialog shows the edit so far.
        QString shown;
        OnNextModal<TFtpSetupForm>([&shown](TFtpSetupForm &f) { shown = f.HostEd->text(); });
        dlg->FTPBtnClick();
        EXPECT_EQ(QString("ftp.one.example"), shown);
        EXPECT_EQ(QString("ftp.one.example"), dlg->FTPCopy.FTPServer);
        dlg->CancelBtnClick();
    }
    EXPECT_TRUE(CurProject->FTPInfo.FTPServer.isEmpty());
    auto dlg = Open();
    edit("ftp.two.example");
    dlg->FTPBtnClick();
    dlg->OkBtnClick();
    EXPECT_EQ(QString("ftp.two.example"), CurProject->FTPInfo.FTPServer);
}

TEST_F(ProjPropTest, ApplyToAllAsksFirst) {
    CurProject->ProjUrl = "http://site.example";
    auto dlg = Open();
    dlg->KeyChk->setChecked(true);
    dlg->KeyEd->setText("shared words");
    Prompts().PushAnswer(MsgResult::Cancel);
    dlg->ApplyBtnClick();
    EXPECT_EQ(QStringList({"Применить изменения ко всем корням проекта?"}), Shown());
    EXPECT_EQ(Prompts().History().last().buttons, MsgButtons::YesCancel);
    EXPECT_NE(QDialog::Accepted, dlg->result());
    EXPECT_TRUE(CurProject->Decoration.Keywords.isEmpty());
    EXPECT_TRUE(RootAt(0)->Decoration.Keywords.isEmpty());
    EXPECT_FALSE(CurProject->Modified);

    Prompts().PushAnswer(MsgResult::Yes);
    dlg->ApplyBtnClick();
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    for (const auto &r : CurProject->Roots) {
        EXPECT_EQ(QString("shared words"), r->Decoration.Keywords);
        EXPECT_EQ(QString("headins.txt"), r->Decoration.HeadIns);
        EXPECT_EQ(QString("http://site.example"), r->RootURL);
    }
}

TEST_F(ProjPropTest, ShippedLanguageFileCoversTheDialog) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TProjPropForm form;
    ExpectEveryTextHasAnEntry(form, *lang);
}
