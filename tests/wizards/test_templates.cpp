// Listing new-file templates and reading their companion INIs.
#include "FreshSetup.h"
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include "wizards/templates.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::WriteBytes;

TEST(Templates, ListingNeedsTheCompanionIniAndSkipsIt) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "a.html", "<p>a</p>"));
    ASSERT_TRUE(WriteBytes(dir + "a.ini", "[TEMPLATE]\ninfo=First\nauthor=Me\nover=Notes\npicture=a.png\n"));
    ASSERT_TRUE(WriteBytes(dir + "orphan.html", "<p>no ini</p>"));
    ASSERT_TRUE(WriteBytes(dir + "Wizard.ZLT", "x"));
    ASSERT_TRUE(WriteBytes(dir + "wizard.INI", "[TEMPLATE]\ninfo=Runs the wizard\n"));
    ASSERT_TRUE(WriteBytes(dir + "notes.txt", "not of this type"));
    ASSERT_TRUE(WriteBytes(dir + "notes.ini", "[TEMPLATE]\n"));
    const QList<TTemplateEntry> list = ListTemplates(dir, "*.html;*.htm;");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Caption, "Wizard");
    EXPECT_TRUE(list[0].IsPageWizard());
    EXPECT_EQ(list[0].Info, "Runs the wizard");
    EXPECT_EQ(list[0].IniPath, dir + "wizard.INI");
    EXPECT_EQ(list[1].Caption, "a");
    EXPECT_EQ(list[1].ImageIndex, 3);
    EXPECT_EQ(list[1].Author, "Me");
    EXPECT_EQ(list[1].Over, "Notes");
    EXPECT_EQ(list[1].Picture, dir + "a.png");
    EXPECT_EQ(list[1].FilePath, dir + "a.html");

    // A type whose filter takes ".ini" must not list the companions as
    // templates of their own.
    const QList<TTemplateEntry> text = ListTemplates(dir, "*.txt;*.ini;");
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(text[0].Caption, "Wizard");
    EXPECT_EQ(text[1].Caption, "notes");
    EXPECT_TRUE(ListTemplates(QString(), "*.html;").isEmpty());
}

TEST(Templates, AssociatedFiles) {
    const QString dir = testsupport::NewTempDir();
    const QString other = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "s.css", "a{}"));
    ASSERT_TRUE(WriteBytes(other + "bg.gif", "GIF89a"));
    const QByteArray ini = "[RES]\nrescount=5\nres1=s.css\nres2=\nres3=" + other.toUtf8() +
                           "bg.gif\nres4=missing.png\nres5=sub\\x.png\n";
    const TTemplateInfo info = ParseTemplateIni(QString::fromUtf8(ini), dir);
    EXPECT_EQ(info.Resources, QStringList({dir + "s.css", other + "bg.gif", dir + "missing.png", "sub/x.png"}));
    ASSERT_TRUE(WriteBytes(dir + "t.html", "x"));
    ASSERT_TRUE(WriteBytes(dir + "t.ini", ini));
    const QList<TTemplateEntry> list = ListTemplates(dir, "*.html;");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(AssociatedFiles(list[0], dir), QStringList({dir + "s.css", other + "bg.gif"}));
    // A huge count reads only the keys that are there.
    EXPECT_EQ(ParseTemplateIni("[RES]\nrescount=2147483647\nres1=a.css\n", dir).Resources, QStringList({dir + "a.css"}));
}

// The shipped set makes the main types useful and holds the texts the
// wizards read.
TEST(Templates, ShippedSet) {
    const QString root = QStringLiteral(KESTOVA_SOURCE_DIR "/data/templates/");
    const std::pair<const char *, const char *> types[] = {
        {"HTML", "*.html;*.htm;*.xhtml;"}, {"Style Sheet", "*.css;"}, {"JavaScript", "*.js;"},
        {"PHP", "*.php;"}, {"Perl", "*.pl;*.cgi;"}, {"Over text", "*.txt;"}};
    for (const auto &[type, mask] : types)
        EXPECT_FALSE(ListTemplates(root + type + "/", mask).isEmpty()) << type;
    bool wizard = false, withResource = false;
    for (const TTemplateEntry &e : ListTemplates(root + "HTML/", "*.html;")) {
        wizard = wizard || e.IsPageWizard();
        withResource = withResource || !AssociatedFiles(e, root + "HTML/").isEmpty();
    }
    EXPECT_TRUE(wizard);
    EXPECT_TRUE(withResource);
    EXPECT_TRUE(QFileInfo(root + "forsample.txt").isFile());
    EXPECT_TRUE(QFileInfo(root + "noframes.txt").isFile());
    EXPECT_TRUE(testsupport::ReadBytes(root + "JavaScript/Empty script.js").startsWith("/*"));
}
