// The project wizard's building run, without dialogs: plain and framed
// projects in a temporary folder, loaded back from their project file; a
// failed step followed by a second run; the checks of names and frames.
#include "../mainwin/mainwin_support.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "wizards/newproj_core.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {
// The fixture writes the noframes text in lower case; the framed test expects it with capital tags
// inside NOFRAMES.
class NewProjTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        RegisterSetup();
        MakeForm();
        ASSERT_TRUE(testsupport::WriteBytes(AppDir() + "templates/noframes.txt", "<p>No frames here.</p>\r\n"));
        Prompts().Clear();
    }
    void TearDown() override {
        CloseProject();
        MainWinTest::TearDown();
    }
    // folder must end in a slash, because the file names are appended to it directly.
    TNewProjectSpec Spec(const QString &folder) {
        TNewProjectSpec s;
        s.Folder = folder;
        s.FileName = folder + "site.zrd";
        s.Alias = "My site";
        s.WWW = "http://example.org";
        s.Author = "IvanPetrov";
        s.Decor.StyleFile = "default.css";
        s.Decor.FontSize = 12;
        s.Decor.FontUnit = "px";
        s.Charset = "KOI8-R";
        s.ConvertOnFtp = true;
        return s;
    }
    TPageMaker Maker(const TNewProjectSpec &s) {
        // s is captured by reference, so the spec must outlive the maker; each made page path is
        // recorded in made_.
        return [&s, this](TProjectRoot &root, const QString &file, const QString &title) {
            made_ << file;
            return WriteDefaultPage(root, file, title, s);
        };
    }
    // A separate TProject is loaded from the written file, so the checks read what was saved, not
    // CurProject.
    std::unique_ptr<TProject> LoadBack(const QString &file) {
        auto p = std::make_unique<TProject>("", "", file, "", false);
        EXPECT_TRUE(p->LoadFromFile(file));
        return p;
    }
    QStringList made_;
};
} // namespace

TEST_F(NewProjTest, PlainProjectIsWrittenAndLoadsBack) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.Domains = 1;
    s.Cgi = {true, "cgi", "http://cgi.example.org"};
    s.Img = {true, "img", "http://img.example.org"};
    // An empty string means success; only the start page goes through the page maker.
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/index.html"}));
    const QByteArray sheet = testsupport::ReadBytes(folder + "MainRoot/default.css");
    EXPECT_TRUE(sheet.startsWith("BODY {\r\n"));
    EXPECT_TRUE(sheet.contains("font-size: 12px}"));
    const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
    EXPECT_TRUE(start.contains(" <TITLE>My site</TITLE>\r\n"));
    EXPECT_TRUE(start.contains(" <LINK REL=\"Stylesheet\" HREF=\"default.css\" TYPE=\"text/css\">\r\n"));

    auto p = LoadBack(s.FileName);
    // The four roots are main, CGI, images and template, and the template root is number 3.
    ASSERT_EQ(p->Num_Roots(), 4);
    EXPECT_EQ(p->GetRoot(0)->RootAlias, "MainRoot");
    EXPECT_EQ(p->GetRoot(1)->RootType, RootKindCgi);
    EXPECT_EQ(p->GetRoot(2)->RootType, RootKindImages);
    EXPECT_EQ(p->GetRoot(3)->RootType, RootKindTemplate);
    EXPECT_EQ(p->TemplateRootId, 3);
    EXPECT_EQ(p->GetRoot(0)->NumUnits(), 2);
    // The charset's code page stays, for every root; the font unit is kept.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetRoot(i)->Decoration.CodePage, CurProject->Decoration.CodePage) << i;
    // KOI8-R is stored as neither 1251 nor 0.
    EXPECT_NE(p->Decoration.CodePage, 1251);
    EXPECT_NE(p->Decoration.CodePage, 0);
    EXPECT_EQ(p->Decoration.DefFontSzType, "px");
    // The CGI root's folder is created beside the project file.
    EXPECT_TRUE(QFileInfo(folder + "cgi").isDir());
}

TEST_F(NewProjTest, FramedProjectWritesFramesetAndFramePages) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.UseFrames = true;
    s.Frames.Layout = 2;
    const char *names[] = {"menu", "main", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        s.Frames.Frames[i].Name = names[i];
        // Frame 0 is 150 wide and the rest take "*"; only frames 0 and 1 are shown.
        s.Frames.Frames[i].Size = i ? "*" : "150";
        s.Frames.Frames[i].Shown = i < 2;
    }
    s.Frames.Frames[0].File = "menu.html";
    // Fixed gives NORESIZE, and a frame with no file gets SRC="".
    s.Frames.Frames[0].Fixed = true;   // frame 2 has no file: no page for it
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    // The build time is recorded as a test property.
    RecordProperty("build_ms", int(timer.elapsed()));
    // Only frames that have a file get a page made for them.
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/menu.html"}));
    const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
    EXPECT_TRUE(start.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\r\n<HTML>\r\n"
                                 "<FRAMESET COLS=\"150,*\">\r\n"
                                 " <FRAME NAME=\"menu\" SRC=\"menu.html\" SCROLLING=\"Auto\" NORESIZE>\r\n"
                                 " <FRAME NAME=\"main\" SRC=\"\" SCROLLING=\"Auto\">\r\n</FRAMESET>\r\n<NOFRAMES>\r\n"
                                 "<P>No frames here.</P>\r\n"))
        << start.constData();
    auto p = LoadBack(s.FileName);
    // The frame list holds the names of the shown frames only.
    EXPECT_EQ(p->Frame_List, QStringList({"menu", "main"}));
    EXPECT_NE(p->GetRoot(0)->FindUnitByPath(folder + "MainRoot/index.html"), nullptr);
    EXPECT_NE(p->GetRoot(0)->FindUnitByPath(folder + "MainRoot/menu.html"), nullptr);
}

// A step that fails (the project file cannot be written) leaves the
// project open; a second run after the cause is gone works on fresh objects.
TEST_F(NewProjTest, SecondRunAfterAFailedStep) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.FileName = folder + "locked/site.zrd";
    // A plain file named "locked" sits where the project folder should be, so the project file
    // cannot be written.
    ASSERT_TRUE(testsupport::WriteBytes(folder + "locked", "a file where the folder should be"));
    EXPECT_NE(BuildNewProject(s, Maker(s), nullptr), "");
    // After the failure the project stays open.
    EXPECT_NE(CurProject, nullptr);
    Prompts().PushAnswer(MsgResult::Yes);   // replace the sheet the first run wrote
    Prompts().PushAnswer(MsgResult::Yes);   // and its start page
    ASSERT_TRUE(QFile::remove(folder + "locked"));
    ASSERT_TRUE(QDir().mkpath(folder + "locked"));
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    // The second run starts from fresh objects, so it has two roots, not roots added on top of the
    // first run's.
    EXPECT_EQ(CurProject->Num_Roots(), 2);
    EXPECT_EQ(LoadBack(s.FileName)->GetRoot(0)->NumUnits(), 2);
}

TEST_F(NewProjTest, RootNameAndFrameChecks) {
    TNewProjectSpec s = Spec("/x/");
    // The default spec passes with an empty message.
    EXPECT_EQ(CheckRootNames(s), "");
    s.Domains = 0;
    s.Cgi = {true, "mainroot", ""};
    // "mainroot" matches "MainRoot" ignoring case.
    EXPECT_EQ(CheckRootNames(s), "Корень с указанным именем уже существует!");
    for (const char *bad : {"..", "a/b", "/x"}) {
        s.Cgi.Name = bad;
        EXPECT_EQ(CheckRootNames(s), "Имя директории неверно") << bad;
    }
    s.Domains = 1;
    s.Cgi.Name = "cgi";
    // "-" is returned because Domains is 1 and the CGI host left at 612 is empty.
    EXPECT_EQ(CheckRootNames(s), "-");   // multiple domains need a host

    s.UseFrames = true;
    s.Frames.Frames[0] = {"a", "150", "", false, "Auto", true};
    s.Frames.Frames[1] = {"a", "*", "b.html", false, "Auto", true};
    s.Frames.Frames[2].Shown = s.Frames.Frames[3].Shown = false;
    // Two shown frames named "a" are refused.
    EXPECT_EQ(CheckFrameNames(s), "Имена фреймов должны быть уникальны!");
    s.Frames.Frames[1].Name = "b";
    EXPECT_EQ(CheckFrameNames(s), "");
    s.Frames.Hidden = true;
    s.Frames.HiddenName = "h";
    // Frame a has no file, and the hidden frame h has none either, so both are listed. The text
    // keeps its double space and "\n\r".
    EXPECT_EQ(MissingFrameFilesQuestion(s), "Для a, h  имя файла не указано.\n\rПродолжить?");
}
