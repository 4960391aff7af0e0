// The project wizard's building run, without dialogs: plain and framed
// projects in a temporary folder, loaded back from their project file; a
// failed step followed by a second run; the checks of names and frames.
#include "../mainwin/mainwin_support.h"
#include "Umask.h"
#include "mainwin/main.h"
#include "model/ProjectEnv.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "projectdlg/newproj_core.h"
#include "utilities/qorStr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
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
        return [&s, this](TProjectRoot &root, const QString &file, const QString &title) {
            made_ << file;
            return WriteDefaultPage(root, file, title, s);
        };
    }
    std::unique_ptr<TProject> LoadBack(const QString &file) {
        auto p = std::make_unique<TProject>("", "", file, "", false);
        EXPECT_TRUE(p->LoadFromFile(file));
        return p;
    }
    QStringList made_;
};
}   // namespace

TEST_F(NewProjTest, PlainProjectIsWrittenAndLoadsBack) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.Domains = 1;
    s.Cgi = {true, "cgi", "http://cgi.example.org"};
    s.Img = {true, "img", "http://img.example.org"};
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/index.html"}));
    const QByteArray sheet = testsupport::ReadBytes(folder + "MainRoot/default.css");
    EXPECT_TRUE(sheet.startsWith("BODY {\r\n"));
    EXPECT_TRUE(sheet.contains("font-size: 12px}"));
    const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
    EXPECT_TRUE(start.contains(" <TITLE>My site</TITLE>\r\n"));
    EXPECT_TRUE(start.contains(" <LINK REL=\"Stylesheet\" HREF=\"default.css\" TYPE=\"text/css\">\r\n"));

    auto p = LoadBack(s.FileName);
    ASSERT_EQ(p->Num_Roots(), 4);
    EXPECT_EQ(p->GetRoot(0)->RootAlias, "MainRoot");
    EXPECT_EQ(p->GetRoot(1)->RootType, RootKindCgi);
    EXPECT_EQ(p->GetRoot(2)->RootType, RootKindImages);
    EXPECT_EQ(p->GetRoot(3)->RootType, RootKindTemplate);
    EXPECT_EQ(p->TemplateRootId, 3);
    EXPECT_EQ(p->GetRoot(0)->NumUnits(), 2);
    // The charset's code page stays, for every root; the font unit is kept.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetRoot(i)->Decoration.CodePage, CurProject->Decoration.CodePage) << i;
    EXPECT_NE(p->Decoration.CodePage, 1251);
    EXPECT_NE(p->Decoration.CodePage, 0);
    EXPECT_EQ(p->Decoration.DefFontSzType, "px");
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
        s.Frames.Frames[i].Size = i ? "*" : "150";
        s.Frames.Frames[i].Shown = i < 2;
    }
    s.Frames.Frames[0].File = "menu.html";
    s.Frames.Frames[0].Fixed = true;   // frame 2 has no file: no page for it
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    RecordProperty("build_ms", int(timer.elapsed()));
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/menu.html"}));
    const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
    EXPECT_TRUE(start.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\r\n<HTML>\r\n"
                                 "<FRAMESET COLS=\"150,*\">\r\n"
                                 " <FRAME NAME=\"menu\" SRC=\"menu.html\" SCROLLING=\"Auto\" NORESIZE>\r\n"
                                 " <FRAME NAME=\"main\" SRC=\"\" SCROLLING=\"Auto\">\r\n</FRAMESET>\r\n<NOFRAMES>\r\n"
                                 "<P>No frames here.</P>\r\n"))
        << start.constData();
    auto p = LoadBack(s.FileName);
    EXPECT_EQ(p->Frame_List, QStringList({"menu", "main"}));
    EXPECT_NE(p->GetRoot(0)->FindUnitByPath(folder + "MainRoot/index.html"), nullptr);
    EXPECT_NE(p->GetRoot(0)->FindUnitByPath(folder + "MainRoot/menu.html"), nullptr);
}

// The question about a start page the folder holds comes before any frame
// page is made, and the frameset then replaces that page.
TEST_F(NewProjTest, TheStartPageQuestionComesBeforeTheFramePages) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.UseFrames = true;
    for (TFrameSpec &f : s.Frames.Frames) f.Shown = false;
    s.Frames.Frames[0] = {"menu", "150", "menu.html"};
    ASSERT_TRUE(testsupport::WriteBytes(folder + "MainRoot/index.html", "old start page"));
    Prompts().PushAnswer(MsgResult::Yes);   // replace the start page
    QStringList askedBeforePage;
    const TPageMaker maker = [&](TProjectRoot &root, const QString &file, const QString &title) {
        for (const auto &asked : Prompts().History()) askedBeforePage << asked.text;
        return WriteDefaultPage(root, file, title, s);
    };
    ASSERT_EQ(BuildNewProject(s, maker, nullptr), "");
    EXPECT_EQ(askedBeforePage, QStringList{"Перезаписать существующий файл " + folder + "MainRoot/index.html?"});
    EXPECT_TRUE(testsupport::ReadBytes(folder + "MainRoot/index.html").contains("<FRAMESET"));
    EXPECT_TRUE(QFileInfo(folder + "MainRoot/menu.html").isFile());
}

// A step that fails (the project file cannot be written) leaves the
// project open; a second run after the cause is gone works on fresh objects.
TEST_F(NewProjTest, SecondRunAfterAFailedStep) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.FileName = folder + "locked/site.zrd";
    ASSERT_TRUE(testsupport::WriteBytes(folder + "locked", "a file where the folder should be"));
    EXPECT_NE(BuildNewProject(s, Maker(s), nullptr), "");
    EXPECT_NE(CurProject, nullptr);
    Prompts().PushAnswer(MsgResult::Yes);   // replace the sheet the first run wrote
    Prompts().PushAnswer(MsgResult::Yes);   // and its start page
    ASSERT_TRUE(QFile::remove(folder + "locked"));
    ASSERT_TRUE(QDir().mkpath(folder + "locked"));
    ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
    EXPECT_EQ(CurProject->Num_Roots(), 2);
    EXPECT_EQ(LoadBack(s.FileName)->GetRoot(0)->NumUnits(), 2);
}

// A project file that cannot be written ends the run with one box, which
// names the file and says why.
TEST_F(NewProjTest, AProjectFileThatCannotBeWrittenShowsOneBox) {
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.FileName = folder + "locked/site.zrd";
    ASSERT_TRUE(testsupport::WriteBytes(folder + "locked", "a file where the folder should be"));
    const QString expected =
        SaveErrorMessage(s.FileName, "Часть пути к файлу не является каталогом: " + folder + "locked.");
    EXPECT_EQ(BuildNewProject(s, Maker(s), nullptr), expected);
    EXPECT_EQ(Shown(), QStringList{expected});
}

// The project file holds a saved FTP password as plain text: made by the
// run, it is its owner's alone, and so is the Backup_of_ copy its first
// load makes; a project without a password is made as any new file.
TEST_F(NewProjTest, AProjectFileWithAPasswordIsItsOwnersAlone) {
    const Umask umask(022);
    ProjectEnv().Backups = true;
    for (const bool password : {true, false}) {
        SCOPED_TRACE(password ? "with a password" : "without a password");
        const QString folder = testsupport::NewTempDir();
        TNewProjectSpec s = Spec(folder);
        s.FTPInfo.FTPServer = "ftp.example.org";
        s.FTPInfo.FTPuser = "ivan";
        s.FTPInfo.FTPpass = password ? "s3cret" : "";
        s.FTPInfo.FTPsavepass = password;
        ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
        const unsigned mode = password ? 0600u : 0644u;
        EXPECT_EQ(testsupport::FileMode(s.FileName), mode);
        EXPECT_EQ(testsupport::ReadBytes(s.FileName).contains("\r\nFTPpass=s3cret\r\n"), password);
        EXPECT_EQ(LoadBack(s.FileName)->FTPInfo.FTPpass, s.FTPInfo.FTPpass);
        EXPECT_EQ(testsupport::ReadBytes(folder + "Backup_of_site.zrd"), testsupport::ReadBytes(s.FileName));
        EXPECT_EQ(testsupport::FileMode(folder + "Backup_of_site.zrd"), mode);
        CloseProject();
    }
}

TEST_F(NewProjTest, RootNameAndFrameChecks) {
    TNewProjectSpec s = Spec("/x/");
    EXPECT_EQ(CheckRootNames(s), "");
    s.Domains = 0;
    s.Cgi = {true, "mainroot", ""};
    EXPECT_EQ(CheckRootNames(s), "Корень с указанным именем уже существует!");
    for (const char *bad : {"..", "a/b", "/x"}) {
        s.Cgi.Name = bad;
        EXPECT_EQ(CheckRootNames(s), "Имя директории неверно") << bad;
    }
    s.Domains = 1;
    s.Cgi.Name = "cgi";
    EXPECT_EQ(CheckRootNames(s), "-");   // multiple domains need a host

    s.UseFrames = true;
    s.Frames.Frames[0] = {"a", "150", "", false, "Auto", true};
    s.Frames.Frames[1] = {"a", "*", "b.html", false, "Auto", true};
    s.Frames.Frames[2].Shown = s.Frames.Frames[3].Shown = false;
    EXPECT_EQ(CheckFrameNames(s), "Имена фреймов должны быть уникальны!");
    s.Frames.Frames[1].Name = "b";
    EXPECT_EQ(CheckFrameNames(s), "");
    s.Frames.Hidden = true;
    s.Frames.HiddenName = "h";
    EXPECT_EQ(MissingFrameFilesQuestion(s), "Для a, h  имя файла не указано.\n\rПродолжить?");
}

// The page defaults of the wizard's third page reach the style sheet, the
// start page and every root, and load back from the project file.
TEST_F(NewProjTest, PageDefaultsReachTheSheetThePagesAndTheRoots) {
    const QString g = "A:link {color: #0000FF}\r\nA:visited {color: #7F007F}\r\nA:active {color: #FF0000}\r\n";
    struct Case {
        const char *name;
        std::function<void(TNewProjectSpec &)> set;
        const char *file;   // the file pinned, under MainRoot/
        QString expected;   // its whole text, or the part after the Generator META
    };
    const Case cases[] = {
        {"picture place and font in the style sheet",
         [](TNewProjectSpec &s) {
             s.Decor.BgHorizPos = 2;
             s.Decor.BgVertPos = 1;
             s.Decor.BgRepeat = 3;
             s.Decor.BgFixed = true;
             s.Decor.FontName = "Verdana";
             s.Decor.FontSize = 12;
             s.Decor.FontUnit = "px";
             s.Decor.UnderlineLinks = false;
             s.Decor.HoverReverse = true;
         },
         "default.css",
         "BODY {\r\n background: #FFFFFF center top no-repeat fixed;\r\n color: #000000; font-family: Verdana;"
         " font-size: 12px}\r\nA {text-decoration: none}\r\n" +
             g + "A:hover {color: #00FF00; text-decoration: underline}\r\n\r\n"},
        {"inline rules in the start page, unit em",
         [](TNewProjectSpec &s) {
             s.CSSinFile = false;
             s.Decor.BgRepeat = 1;
             s.Decor.FontName = "Arial";
             s.Decor.FontSize = 2;
             s.Decor.FontUnit = "em";
         },
         "index.html",
         "<STYLE TYPE=\"text/css\"><!--\r\nBODY {\r\n background: #FFFFFF repeat-x;\r\n color: #000000;"
         " font-family: Arial; font-size: 2em}\r\n" +
             g +
             "A:hover {color: #00FF00}\r\n--></STYLE>\r\n</HEAD>\r\n"
             "<BODY>\r\n\r\n</BODY>\r\n</HTML>\r\n"},
    };
    for (const Case &c : cases) {
        const QString folder = testsupport::NewTempDir();
        TNewProjectSpec s = Spec(folder);
        c.set(s);
        ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "") << c.name;
        const QString text = QString::fromLatin1(testsupport::ReadBytes(folder + "MainRoot/" + c.file));
        const QString gen = "CONTENT=\"QOR Kestova 3.1 (kestova.example)\">\r\n";
        const QString tail = text.contains(gen) ? text.mid(text.indexOf(gen) + gen.size()) : text;
        EXPECT_EQ(tail, c.expected) << c.name;
        auto p = LoadBack(s.FileName);
        for (int i = 0; i < p->Num_Roots(); ++i) {
            const TDecoration &d = p->GetRoot(i)->Decoration;
            EXPECT_EQ(d.DefBGPosX, s.Decor.BgHorizPos) << c.name << i;
            EXPECT_EQ(d.DefBGPosY, s.Decor.BgVertPos) << c.name << i;
            EXPECT_EQ(d.DefBGRepeat, s.Decor.BgRepeat) << c.name << i;
            EXPECT_EQ(d.DefBgNoScroll, s.Decor.BgFixed) << c.name << i;
            EXPECT_EQ(d.DefFontName, s.Decor.FontName) << c.name << i;
            EXPECT_EQ(d.DefFontSize, s.Decor.FontSize) << c.name << i;
            EXPECT_EQ(d.DefFontSzType, s.Decor.FontUnit) << c.name << i;
        }
        CloseProject();
    }
}

// The NOFRAMES text comes from the file the wizard names; a name that is no
// file falls back on the shipped text.
TEST_F(NewProjTest, NoFramesTextFromTheChosenFile) {
    const QString own = testsupport::NewTempDir() + "mine.txt";
    ASSERT_TRUE(testsupport::WriteBytes(own, "<p>Get a browser with frames.</p>"));
    for (const QString &chosen : {own, own + ".missing"}) {
        const QString folder = testsupport::NewTempDir();
        TNewProjectSpec s = Spec(folder);
        s.UseFrames = true;
        s.Frames.Frames[0] = {"menu", "150", "", false, "Auto", true};
        s.NoFramesFile = chosen;
        ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
        const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
        const QByteArray text = chosen == own ? "<NOFRAMES>\r\n<P>Get a browser with frames.</P>\r\n"
                                              : "<NOFRAMES>\r\n<P>No frames here.</P>\r\n";
        EXPECT_TRUE(start.contains(text)) << start.constData();
        CloseProject();
    }
}

// A background picture from outside goes to the add-files dialog preset on
// the first root as a picture; the link is made to where it was added.
TEST_F(NewProjTest, AnOutsidePictureIsAddedWhereTheUserPutsIt) {
    const QString folder = testsupport::NewTempDir();
    const QString pic = testsupport::NewTempDir() + "back.gif";
    ASSERT_TRUE(testsupport::WriteBytes(pic, "GIF89a"));
    TNewProjectSpec s = Spec(folder);
    s.Decor.BgPicture = pic;
    QStringList asked;
    const TFileAdder adder = [&](TProjectRoot &root, const QString &file, int type) {
        asked << root.RootAlias + "|" + file + "|" + QString::number(type);
        // The user puts it into a folder "img" of the root.
        const QString target = AddSlash(root.FullFolder) + "img/back.gif";
        QDir().mkpath(root.FullFolder + "/img");
        QFile::copy(file, target);
        auto unit = std::make_unique<TUnit>();
        unit->Name = "back.gif";
        unit->Dir = "img";
        unit->RootIndex = root.RootID;
        unit->UnitType.TypeIndex = type;
        unit->FilePath = target;
        unit->UnitIndex = root.NumUnits();
        CurProject->AddUnit(unit, &root);
        return target;
    };
    ASSERT_EQ(BuildNewProject(s, Maker(s), adder), "");
    EXPECT_EQ(asked, QStringList({"MainRoot|" + pic + "|11"}));
    EXPECT_EQ(CurProject->Decoration.BGImage, "img/back.gif");
    EXPECT_TRUE(testsupport::ReadBytes(folder + "MainRoot/default.css").contains("URL(\"img/back.gif\")"));
}

// Frame pages named by a local path join the project through the add-files
// dialog or are written in the first root; the start page's SRC values stay as
// they were typed.
TEST_F(NewProjTest, FramePagesJoinTheProjectAndTheirSrcStaysAsTyped) {
    const QString outside = testsupport::NewTempDir();
    ASSERT_TRUE(testsupport::WriteBytes(outside + "menu.html", "<p>menu</p>"));
    ASSERT_TRUE(testsupport::WriteBytes(outside + "kept.html", "<p>kept</p>"));
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.UseFrames = true;
    s.Frames.Layout = 3;
    s.Frames.Frames[0] = {"a", "100", outside + "menu.html", false, "Auto", true};   // added into "pages/"
    s.Frames.Frames[1] = {"b", "*", outside + "new/main.html", false, "Auto", true};   // no such file: written
    s.Frames.Frames[2] = {"c", "*", outside + "kept.html", false, "No", true};   // the user cancels
    const TFileAdder adder = [&](TProjectRoot &root, const QString &file, int type) -> QString {
        EXPECT_EQ(type, 0);
        if (!file.endsWith("menu.html")) return QString();
        const QString target = AddSlash(root.FullFolder) + "pages/menu.html";
        QDir().mkpath(root.FullFolder + "/pages");
        EXPECT_TRUE(QFile::copy(file, target));
        return target;
    };
    ASSERT_EQ(BuildNewProject(s, Maker(s), adder), "");
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/main.html"}));
    EXPECT_EQ(testsupport::ReadBytes(folder + "MainRoot/pages/menu.html"), "<p>menu</p>");
    const QByteArray start = testsupport::ReadBytes(folder + "MainRoot/index.html");
    EXPECT_TRUE(start.contains("<FRAMESET ROWS=\"100,*,*\">\r\n"
                               " <FRAME NAME=\"a\" SRC=\"" +
                               (outside + "menu.html").toUtf8() +
                               "\" SCROLLING=\"Auto\">\r\n"
                               " <FRAME NAME=\"b\" SRC=\"" +
                               (outside + "new/main.html").toUtf8() +
                               "\" SCROLLING=\"Auto\">\r\n"
                               " <FRAME NAME=\"c\" SRC=\"" +
                               (outside + "kept.html").toUtf8() + "\" SCROLLING=\"No\">\r\n"))
        << start.constData();
}

// A bare frame file name is a page of the first root, even when the
// program's working folder holds a file of that name: that file is neither
// added nor copied nor changed, and the page is written afresh.
TEST_F(NewProjTest, BareFrameNameIsNeverTakenFromTheWorkingFolder) {
    const QString working = testsupport::NewTempDir();
    ASSERT_TRUE(testsupport::WriteBytes(working + "menu.html", "<p>the working folder's menu</p>"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));
    const QString folder = testsupport::NewTempDir();
    TNewProjectSpec s = Spec(folder);
    s.UseFrames = true;
    s.Frames.Layout = 1;
    s.Frames.Frames[0] = {"menu", "150", "menu.html", false, "Auto", true};
    s.Frames.Frames[1] = {"main", "*", "main.html", false, "Auto", true};
    QStringList offered;
    const TFileAdder adder = [&](TProjectRoot &, const QString &file, int) -> QString {
        offered << file;
        return QString();
    };
    const QString result = BuildNewProject(s, Maker(s), adder);
    QDir::setCurrent(before);
    ASSERT_EQ(result, "");
    EXPECT_TRUE(offered.isEmpty()) << offered.join("|").toStdString();
    EXPECT_EQ(made_, QStringList({folder + "MainRoot/menu.html", folder + "MainRoot/main.html"}));
    const QByteArray page = testsupport::ReadBytes(folder + "MainRoot/menu.html");
    EXPECT_TRUE(page.contains("<TITLE>My site</TITLE>")) << page.constData();
    EXPECT_FALSE(page.contains("working folder"));
    EXPECT_EQ(testsupport::ReadBytes(working + "menu.html"), "<p>the working folder's menu</p>");
    EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"menu.html"}));
    // The item is the page in the root, and the start page links it as typed.
    auto p = LoadBack(s.FileName);
    EXPECT_GE(p->GetRoot(0)->IndexOfUnitPath(folder + "MainRoot/menu.html"), 0);
    EXPECT_LT(p->GetRoot(0)->IndexOfUnitPath(working + "menu.html"), 0);
    EXPECT_TRUE(testsupport::ReadBytes(folder + "MainRoot/index.html").contains("SRC=\"menu.html\""));
}

// The child of the kill test: builds the same project over and over into the
// folder it is given, each run replacing the project file of the last.
TEST_F(NewProjTest, DISABLED_BuildsForeverForTheKillTest) {
    const QString folder = qEnvironmentVariable("KESTOVA_KILL_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    const TNewProjectSpec s = Spec(folder);
    for (;;) {
        Prompts().Clear();   // every question is answered Yes
        ASSERT_EQ(BuildNewProject(s, Maker(s), nullptr), "");
        made_.clear();
        std::fputs("built\n", stdout);
        std::fflush(stdout);
    }
}

// A build killed at any moment never leaves a partial project file: there is
// none yet, or the last complete one, which loads with its roots and pages.
TEST_F(NewProjTest, AKilledBuildNeverLeavesAPartialProjectFile) {
    const QString folder = testsupport::NewTempDir();
    const QString file = folder + "site.zrd";
    QRandomGenerator random(20);
    int whole = 0;
    for (int kill = 0; kill < 50; ++kill) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTOVA_KILL_FOLDER", folder);
        child.setProcessEnvironment(env);
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=NewProjTest.DISABLED_BuildsForeverForTheKillTest"});
        ASSERT_TRUE(child.waitForStarted());
        // The first kills land anywhere up to the end of the first build (no
        // project file yet, or one being written); the others at a random
        // moment of a later build, which replaces a complete file.
        if (kill < 6) {
            QThread::usleep(random.bounded(160000));
        } else {
            for (bool built = false; !built;) {
                while (!built && child.canReadLine()) built = child.readLine() == "built\n";
                if (!built) ASSERT_TRUE(child.waitForReadyRead(10000)) << "no build finished";
            }
            QThread::usleep(random.bounded(25000));
        }
        ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().constData();
        if (!QFileInfo::exists(file)) {
            EXPECT_LT(kill, 6) << "a complete project file was lost";
            EXPECT_EQ(whole, 0) << "a complete project file was lost at kill " << kill;
            continue;
        }
        ++whole;
        TProject back("", "", file, "", false);
        ASSERT_TRUE(back.LoadFromFile(file)) << "kill " << kill;
        ASSERT_EQ(back.Num_Roots(), 2) << "kill " << kill;
        EXPECT_EQ(back.GetRoot(0)->NumUnits(), 2) << "kill " << kill;   // the sheet and the start page
        EXPECT_TRUE(testsupport::ReadBytes(file).endsWith("\r\n")) << "kill " << kill;
    }
    EXPECT_GE(whole, 44);
}
