// The project-properties dialog: its values and the insert-file rules on
// the fixture project, and the form driven over the fixture site.
#include "projdlg_fixture.h"
#include "platform/FileIO.h"
#include "wizards/addfile_core.h"
#include "wizards/projprop_core.h"

using testsupport::WriteBytes;

class ProjPropTest : public ProjDlgTest {
protected:
    // The path inside the fixture site's Template folder; with no name it is the folder itself.
    QString Tmpl(const QString &name = QString()) { return Site("Template/" + name); }
};

TEST_F(ProjPropTest, ValuesGoBackAsTheBoxesSay) {
    TProject &p = *CurProject;
    p.Decoration.Keywords = "web, hand";
    p.Decoration.Description = "";
    p.Decoration.AddCharset = 2;
    p.ProjUrlOne = true;
    // KeyChk follows non-empty keywords, DescrChk follows a non-empty description, and ProjUrlOne
    // locks the address, so UrlEnabled is false. AddCharset 2 reads back as checked but not on
    // create.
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
    // Russian in either spelling sets code page 1251, other languages set 0. AddCharset is 0 when
    // unchecked, 1 when on create, and 2 when checked but not on create.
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
    // UrlEnabled is false, so v.Url is ignored until it is set true.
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
    // The head insert, keywords, add-charset, project URL and FTP server go to every root.
    ApplyToAllRoots(p);
    for (const auto &r : p.Roots) {
        SCOPED_TRACE(r->RootAlias.toStdString());
        EXPECT_EQ(QString("head.txt"), r->Decoration.HeadIns);
        EXPECT_EQ(QString("k"), r->Decoration.Keywords);
        EXPECT_EQ(2, r->Decoration.AddCharset);
        EXPECT_EQ(QString("http://example.org"), r->RootURL);
        EXPECT_EQ(QString("ftp.example.org"), r->FTPInfo.FTPServer);
    }
    // Root 1 keeps its own 1251 even though the project's code page is 0.
    EXPECT_EQ(1251, RootAt(1)->Decoration.CodePage);
    EXPECT_TRUE(p.Modified);
}

// PlanInsertFile strips quotes and treats the current name as the starting point. Clearing the box
// or the text gives Clear, but only if there was a current name. A unit of the template root is
// used as it is. A bare unknown name, or a file elsewhere, becomes a new unit in the template root
// under its own file name. "x/.." yields the name "..", which is refused.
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
        {"a file elsewhere", true, other, "headins.txt", TInsertPlan::AddItem, "foot.html", other,
         Tmpl("foot.html")},
        {"no plain name", true, "x/..", "", TInsertPlan::BadName, "..", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TInsertPlan plan = PlanInsertFile(*CurProject, c.checked, c.text, c.current);
        EXPECT_EQ(c.kind, plan.kind);
        // Name, source and target matter only for the plans that take or add a unit.
        if (c.kind == TInsertPlan::UseItem || c.kind == TInsertPlan::AddItem) {
            EXPECT_EQ(c.name, plan.Name);
            EXPECT_EQ(c.source, plan.Source);
            EXPECT_EQ(c.target, plan.Target);
        }
    }
}
