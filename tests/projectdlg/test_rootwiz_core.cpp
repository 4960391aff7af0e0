// The root dialog's decisions without widgets: the proposed alias, the
// decoration text, the insert-file names, and what becomes of a style sheet
// named for a root (on a real project in a temporary folder).
#include "TestSupport.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "projectdlg/rootwiz_core.h"
#include <gtest/gtest.h>
#include <QDir>
#include <functional>

namespace {
// Builds a project with one root per alias, in the order given. Each AddRoot is expected to return
// true, so a refused root shows up as a test failure while the project is still returned with
// fewer roots.
std::unique_ptr<TProject> ProjectWithAliases(const QStringList &aliases) {
    auto p = std::make_unique<TProject>("P", "A", "/tmp/p.zrd", "http://example.org", true);
    p->SetRootDir("/tmp/p/");
    for (const QString &alias : aliases) {
        auto root = std::make_unique<TProjectRoot>();
        root->RootAlias = alias;
        EXPECT_TRUE(p->AddRoot(root, true));
    }
    return p;
}
}   // namespace

TEST(RootAlias, ProposesAFreeNumberNearTheRootCount) {
    // Holds eighteen aliases, Root_18 first and then Root_10 to Root_27 without a second Root_18.
    // Each number from 10 to 27 appears once, so with eighteen roots every candidate the proposal
    // tries is taken.
    QStringList eighteen{"Root_18"};
    for (int i = 10; i <= 27; ++i)
        if (i != 18) eighteen << QString("Root_%1").arg(i);
    // Each case pairs the existing aliases with the expected proposal. The root count is the
    // starting number: three roots named Root_3, Root_2 and Template give Root_1 because 3 and 2
    // are taken. The root_2 case shows the comparison is case-sensitive, since root_2 does not
    // block Root_2.
    const struct {
        QStringList aliases;
        QString proposed;
    } cases[] = {
        {{}, "Root_0"},
        {{"Main", "Other", "Template"}, "Root_3"},
        {{"Root_3", "Root_2", "Template"}, "Root_1"},
        {{"Root_3", "root_2", "Template"}, "Root_2"},   // aliases differ by letter case
        {{"Root_2", "Root_1", "Root_0", "T"}, "Root_4"},
        {{"Root_1", "Root_0", "X"}, "Root_3"},
        // n = 1, "Root_1" taken: the offset -1 gives "Root_0", which is free.
        {{"Root_1"}, "Root_0"},
        // All 18 candidates taken: the last one stays although it is taken.
        {eighteen, "Root_27"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.aliases.join(",").toStdString());
        // The project is a temporary that lives until the end of this full expression, which is
        // long enough for ProposeRootAlias to read it.
        EXPECT_EQ(ProposeRootAlias(*ProjectWithAliases(c.aliases)), c.proposed);
    }
}

// Compares each control variant with the expected style text. Every rule ends in CRLF and BODY
// always comes first. Clearing UnderlineLinks adds an A rule without decoration and underlines on
// hover. HoverReverse alone removes the decoration on hover.
TEST(Decoration, StyleRulesFromTheControls) {
    // A default TDecorValues yields a white background, black text and the four link colours seen
    // in links below.
    const TDecorValues defaults;

    TDecorValues sized = defaults;
    sized.FontName = "Verdana";
    sized.FontSize = 12;
    sized.FontUnit = "px";

    TDecorValues plainLinks = defaults;
    plainLinks.UnderlineLinks = false;
    plainLinks.HoverReverse = true;

    TDecorValues reverse = defaults;
    reverse.HoverReverse = true;

    TDecorValues noLinks = defaults;
    // The chained assignment clears all four link colours, and the expectation then drops every A:
    // rule.
    noLinks.LinkColor = noLinks.VLinkColor = noLinks.ALinkColor = noLinks.HLinkColor = "";

    TDecorValues picture = defaults;
    picture.BgPicture = "/site/img/bg.gif";
    picture.BgHorizPos = 2;
    picture.BgVertPos = 3;
    picture.BgRepeat = 1;
    // In the picture case BgHorizPos 2, BgVertPos 3, BgRepeat 1 and BgFixed come out as "center
    // bottom repeat-x fixed" after the colour and URL. The URL holds only bg.gif because the
    // second argument is true.
    picture.BgFixed = true;

    // The shared tail holds the four link rules in the order link, visited, active, hover.
    const QString links = "A:link {color: #0000FF}\r\nA:visited {color: #7F007F}\r\n"
                          "A:active {color: #FF0000}\r\nA:hover {color: #00FF00}\r\n";
    const struct {
        const char *name;
        TDecorValues values;
        QString rules;
    } cases[] = {
        {"defaults", defaults, "BODY {\r\n background: #FFFFFF;\r\n color: #000000;}\r\n" + links},
        {"font", sized,
         "BODY {\r\n background: #FFFFFF;\r\n color: #000000; font-family: Verdana; font-size: 12px}\r\n" + links},
        {"links not underlined", plainLinks,
         "BODY {\r\n background: #FFFFFF;\r\n color: #000000;}\r\nA {text-decoration: none}\r\n"
         "A:link {color: #0000FF}\r\nA:visited {color: #7F007F}\r\nA:active {color: #FF0000}\r\n"
         "A:hover {color: #00FF00; text-decoration: underline}\r\n"},
        {"hover reverses", reverse,
         "BODY {\r\n background: #FFFFFF;\r\n color: #000000;}\r\n"
         "A:link {color: #0000FF}\r\nA:visited {color: #7F007F}\r\nA:active {color: #FF0000}\r\n"
         "A:hover {color: #00FF00; text-decoration: none}\r\n"},
        {"no link colours", noLinks, "BODY {\r\n background: #FFFFFF;\r\n color: #000000;}\r\n"},
        {"picture", picture,
         "BODY {\r\n background: #FFFFFF URL(\"bg.gif\") center bottom repeat-x fixed;\r\n color: #000000;}\r\n" +
             links},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the flag that DecorPictureRef calls finished. Passing true keeps
        // picture references as bare file names.
        EXPECT_EQ(BuildStyleRules(c.values, true), c.rules);
        // The decoration text is the same rules unless the sheet is linked.
        EXPECT_EQ(BuildDecorationText(c.values, true), c.rules);
    }
}

// With StyleFile and ExportCSS set, the decoration text is only a LINK tag that names the file
// exactly as entered.
TEST(Decoration, LinkedSheetAndBodyAttributes) {
    TDecorValues v;
    v.StyleFile = "main.css";
    v.ExportCSS = true;
    EXPECT_EQ(BuildDecorationText(v, true), "<LINK REL=STYLESHEET HREF=\"main.css\">");
    // The rules never carry the tag.
    EXPECT_FALSE(BuildStyleRules(v, true).contains("<LINK"));

    // StyleFile and ExportCSS are still set here, yet turning UseCSS off switches the output to
    // HTML body attributes. These come in the order TEXT, LINK, ALINK, VLINK, BGCOLOR, each
    // preceded by a space.
    v.UseCSS = false;
    EXPECT_EQ(BuildDecorationText(v, true),
              " TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" VLINK=\"#7F007F\" BGCOLOR=\"#FFFFFF\"");
    v.BgPicture = "/site/img/bg.gif";
    // BACKGROUND comes after BGCOLOR, and its value follows the same finished flag as
    // DecorPictureRef.
    EXPECT_TRUE(BuildDecorationText(v, true).endsWith(" BGCOLOR=\"#FFFFFF\" BACKGROUND=\"bg.gif\""));
    EXPECT_TRUE(BuildDecorationText(v, false).endsWith(" BACKGROUND=\"file:///site/img/bg.gif\""));
}

TEST(Decoration, PictureReference) {
    const struct {
        QString picture;
        bool finished;
        QString ref;
    } cases[] = {
        {"/home/u/site/img/bg.gif", true, "bg.gif"},
        {"C:\\site\\img\\bg.gif", true, "bg.gif"},
        {"img/bg.gif", true, "img/bg.gif"},
        {"../img/bg.gif", true, "../img/bg.gif"},
        {"/home/u/site/img/bg.gif", false, "file:///home/u/site/img/bg.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        EXPECT_EQ(DecorPictureRef(c.picture, c.finished), c.ref);
    }
}

// InsertFileName reduces the edit's path to its file name only while the box is ticked. An
// unticked box or an empty edit both give an empty name.
TEST(Decoration, InsertNamesOnlyWhileTicked) {
    const struct {
        bool ticked;
        QString edit;
        QString name;
    } cases[] = {
        {true, "/site/Template/headins.txt", "headins.txt"},
        {false, "/site/Template/headins.txt", ""},
        {true, "", ""},
        {true, "bodyins.txt", "bodyins.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit.toStdString() + (c.ticked ? " ticked" : " unticked"));
        EXPECT_EQ(InsertFileName(c.ticked, c.edit), c.name);
    }
}

// A relative name is joined to the root folder whether or not the folder ends in a slash. An
// absolute name is returned as is, and an empty name gives an empty path rather than the folder.
TEST(Decoration, StyleSheetPathIsInTheRootUnlessAbsolute) {
    EXPECT_EQ(StyleSheetPath("main.css", "/site/www"), "/site/www/main.css");
    EXPECT_EQ(StyleSheetPath("css/main.css", "/site/www/"), "/site/www/css/main.css");
    EXPECT_EQ(StyleSheetPath("/other/main.css", "/site/www"), "/other/main.css");
    EXPECT_EQ(StyleSheetPath("", "/site/www"), "");
}

// The file bytes always get an extra newline after the text. ASCII passes through as is and
// Cyrillic matches the cp1251 encoding. Text that cp1251 cannot hold still decodes back to the
// same string through DecodeDocument.
TEST(Decoration, StyleSheetBytesKeepEveryCharacter) {
    EXPECT_EQ(StyleSheetFileBytes("A {}\r\n"), QByteArray("A {}\r\n\n"));
    const QString cyrillic = "BODY { font-family: Шрифт;}\r\n";
    EXPECT_EQ(StyleSheetFileBytes(cyrillic), EncodeCp1251(cyrillic + "\n"));
    const QString beyond = "BODY { font-family: 宋体;}\r\n";
    EXPECT_EQ(DecodeDocument(StyleSheetFileBytes(beyond)), beyond + "\n");
}

namespace {
// A project in a temporary folder: root "A" (folder a, item css/a.css and
// x.css), root "B" (folder b, item b.css) and the template root; every item's
// file exists.
class StyleSheetPlanTest : public ::testing::Test {
protected:
    // Every test gets a fresh temporary folder. dir_ is joined by plain concatenation throughout,
    // so the expectations rely on it ending with a separator.
    void SetUp() override {
        dir_ = testsupport::NewTempDir();
        project_ = std::make_unique<TProject>("P", "A", dir_ + "p.zrd", "http://example.org", true);
        project_->SetRootDir(dir_);
        // Root A's item order matters: css/a.css becomes unit index 0 and x.css index 1, which the
        // plan cases check.
        a_ = AddRoot("A", "a", {{"css", "a.css"}, {"", "x.css"}});
        b_ = AddRoot("B", "b", {{"", "b.css"}});
        AddRoot("Template", "Template", {});
    }
    TProjectRoot *AddRoot(const QString &alias, const QString &folder,
                          const QList<std::pair<QString, QString>> &items) {
        auto root = std::make_unique<TProjectRoot>();
        root->RootAlias = alias;
        root->RootDir = folder;
        // The raw pointer is taken before the unique_ptr is passed by reference to AddRoot, which
        // may empty it. The project owns the root afterwards.
        TProjectRoot *r = root.get();
        EXPECT_TRUE(project_->AddRoot(root, true));
        for (const auto &[sub, name] : items) {
            auto u = std::make_unique<TUnit>();
            u->Name = name;
            u->Dir = sub;
            u->UnitType.TypeIndex = 1;
            // FullFolder is read only after AddRoot has accepted the root. The plan cases expect
            // these files under dir_ plus the folder name.
            u->FilePath = QDir(r->FullFolder).filePath(sub.isEmpty() ? name : sub + "/" + name);
            // Every item gets a real file, so the plan can tell an existing file from a missing
            // one.
            EXPECT_TRUE(testsupport::WriteBytes(u->FilePath, "A {}\r\n"));
            EXPECT_TRUE(project_->AddUnit(u, r));
        }
        return r;
    }
    QString dir_;
    std::unique_ptr<TProject> project_;
    TProjectRoot *a_ = nullptr;
    TProjectRoot *b_ = nullptr;
};
}   // namespace

TEST_F(StyleSheetPlanTest, DecidesFromTheItemsAndTheFiles) {
    // This file exists but sits outside every root's folder and belongs to no item.
    ASSERT_TRUE(testsupport::WriteBytes(dir_ + "outside/loose.css", "B {}\r\n"));
    const QString aSheet = dir_ + "a/css/a.css";
    const struct {
        const char *name;
        bool editing;
        QString text;
        bool writeRules;
        TStyleSheetPlan::Kind kind;
        QString path, target;
        int unitIndex;   // -1: no item
    } cases[] = {
        {"own item", true, aSheet, true, TStyleSheetPlan::OwnItem, aSheet, "", 0},
        {"own item by name", true, "x.css", true, TStyleSheetPlan::OwnItem, dir_ + "a/x.css", "", 1},
        {"another root's item", true, dir_ + "b/b.css", true, TStyleSheetPlan::ForeignItem, dir_ + "b/b.css", "", 0},
        // A new root does not look at the items: the file exists.
        {"new root, existing file", false, dir_ + "b/b.css", true, TStyleSheetPlan::AddExisting, dir_ + "b/b.css", "",
         -1},
        {"file outside the project", true, dir_ + "outside/loose.css", true, TStyleSheetPlan::AddExisting,
         dir_ + "outside/loose.css", "", -1},
        {"new file", true, "site.css", true, TStyleSheetPlan::WriteNew, dir_ + "a/site.css", dir_ + "a/site.css", -1},
        // A missing file elsewhere is written in the root's folder, where its item points.
        {"missing file elsewhere", true, dir_ + "nowhere/site.css", true, TStyleSheetPlan::WriteNew,
         dir_ + "nowhere/site.css", dir_ + "a/site.css", -1},
        // The root already holds an item there: it is used, not written again.
        {"item at the target", true, dir_ + "nowhere/x.css", true, TStyleSheetPlan::OwnItem, dir_ + "a/x.css",
         dir_ + "a/x.css", 1},
        {"no file asked for", true, "site.css", false, TStyleSheetPlan::Keep, dir_ + "a/site.css", "", -1},
        {"nothing named", true, "", true, TStyleSheetPlan::Keep, "", "", -1},
        {"no file name", true, "css/", true, TStyleSheetPlan::Keep, dir_ + "a/css", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every plan is made for root A. editing false stands for a new root, which the "new root"
        // case shows does not consult the items.
        const TStyleSheetPlan plan = PlanStyleSheet(*project_, *a_, c.editing, c.text, c.writeRules);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.path, c.path);
        EXPECT_EQ(plan.target, c.target);
        // unitIndex -1 means no item is expected. Otherwise the item must belong to B for
        // ForeignItem and to A for every other kind.
        if (c.unitIndex < 0) {
            EXPECT_EQ(plan.unit, nullptr);
        } else {
            ASSERT_NE(plan.unit, nullptr);
            EXPECT_EQ(plan.unit->UnitIndex, c.unitIndex);
            EXPECT_EQ(plan.unit->RootIndex, c.kind == TStyleSheetPlan::ForeignItem ? b_->RootID : a_->RootID);
        }
    }
}

TEST(Untouched, PageDefaultsReadAsShownKeepTheStoredValues) {
    // The root stores what its controls cannot show: an empty unit, an
    // unknown charset whose code page the name does not give.
    TDecoration stored;
    stored.DefFontSzType = "";
    stored.CodePageName = "x-mac-cyrillic";
    stored.CodePage = 10007;
    stored.AddCharset = 3;
    stored.TextStyle = "#000000";
    // The controls show a different unit and charset choice than the root stores, and a code page
    // of 0, while TextStyle matches.
    TDecoration shown = stored;   // what the controls gave right after loading
    shown.DefFontSzType = "pt";
    shown.CodePageName = "x-mac-cyrillic";
    shown.CodePage = 0;
    shown.AddCharset = 1;
    const struct {
        const char *name;
        std::function<void(TDecoration &)> touch;   // on the controls' values
        std::function<void(TDecoration &)> expected;   // on the stored values
    } cases[] = {
        {"nothing", [](TDecoration &) {}, [](TDecoration &) {}},
        {"the unit", [](TDecoration &d) { d.DefFontSzType = "em"; }, [](TDecoration &d) { d.DefFontSzType = "em"; }},
        {"the colour only", [](TDecoration &d) { d.TextStyle = "#FF0000"; },
         [](TDecoration &d) { d.TextStyle = "#FF0000"; }},
        // The charset name brings the code page it gives.
        {"the charset",
         [](TDecoration &d) {
             d.CodePageName = "KOI8-R";
             d.CodePage = 8;
         },
         [](TDecoration &d) {
             d.CodePageName = "KOI8-R";
             d.CodePage = 8;
         }},
        {"when to add the charset", [](TDecoration &d) { d.AddCharset = 2; }, [](TDecoration &d) { d.AddCharset = 2; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the values shown and applies its touch. Every field left equal to
        // what was shown must come back with the stored value, and a touched field keeps the new
        // value.
        TDecoration now = shown, expected = stored;
        c.touch(now);
        c.expected(expected);
        KeepUntouchedPageDefaults(now, shown, stored);
        // The field checks after the full comparison name which value differs when the comparison
        // fails.
        EXPECT_TRUE(now == expected);
        EXPECT_EQ(now.DefFontSzType, expected.DefFontSzType);
        EXPECT_EQ(now.CodePage, expected.CodePage);
    }
}

TEST(Untouched, RootFieldsReadAsShownAreLeftOut) {
    // TRootEdit fields are tested as truth values below, so a dropped field reads false.
    const TRootEdit shown{.RootAlias = "Img", .Uploaded = true, .RootURL = "http://example.org", .FullPath = false};
    // The address as shown: whether it is named in full stays as stored,
    // whatever the comparison with the project's address says.
    TRootEdit edit = shown;
    DropUntouchedRootFields(edit, shown);
    // Every field equal to its shown value is cleared. RootType was never set, so it stays empty
    // as well.
    EXPECT_FALSE(edit.RootAlias || edit.Uploaded || edit.RootURL || edit.FullPath || edit.RootType);
    // A new address brings its flag; the alias as shown stays out.
    edit = shown;
    edit.RootURL = "http://img.example.org";
    edit.FullPath = true;
    // RootURL and FullPath both differ from what was shown, so both stay set. The alias still
    // equals its shown value and is cleared.
    DropUntouchedRootFields(edit, shown);
    EXPECT_EQ(edit.RootURL, "http://img.example.org");
    EXPECT_EQ(edit.FullPath, true);
    EXPECT_FALSE(edit.RootAlias);
}
