// The project file: writing, reading, the reader's kept quirks, damaged
// files, failed writes, tabs and tree nodes of a loaded project.
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "project_support.h"
#include "TestSupport.h"
#include "Umask.h"
#include "model/SiteFence.h"
#include "model/ProjectIo.h"
#include "platform/Codec.h"
#include "utilities/qorStr.h"
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s);
}

QString FixturePath(const QString &name) { return testsupport::DataDir() + QStringLiteral("projects/") + name; }

// The project of the fixture "demo.zrd": three roots (the template root
// last), folders with sub-folders, items of several kinds, Cyrillic text.
std::unique_ptr<TProject> BuildDemoProject(const QString &fileName) {
    auto p = std::make_unique<TProject>(QStringLiteral("Демо сайт"), QStringLiteral("Ivan Petrov"), fileName,
                                        QStringLiteral("http://example.com"), false);
    p->SetRootDir(QStringLiteral("/srv/sites/demo"));
    p->Date_Of_Begin = At(2023, 11, 2, 9, 15, 0);
    p->Last_FTP = At(2024, 1, 20, 18, 5, 7);
    p->ProjUrlOne = true;
    p->Frame_List = QStringList{"top", "main"};
    TFTPInfo &f = p->FTPInfo;
    f.FTPServer = QStringLiteral("ftp.example.com");
    f.FTPDir = QStringLiteral("/public_html");
    f.FTPuser = QStringLiteral("ivan");
    f.FTPpass = QStringLiteral("s3cr=t;x");
    f.FTPsavepass = true;
    f.FTPport = 2121;
    f.FTPuseproxy = true;
    f.ProxyServer = QStringLiteral("socks.local");
    f.SocksType = 3;
    f.SocksPort = 1080;
    f.UsePLogin = true;
    f.ProxyPass = QStringLiteral("pp");
    f.ProxyUser = QStringLiteral("pu");
    TDecoration &d = p->Decoration;
    d.BGColor = QStringLiteral("#FFFFFF");
    d.BGImage = QStringLiteral("/srv/sites/demo/bg.gif");
    d.TextStyle = QStringLiteral("#000000");
    d.LinkStyle = QStringLiteral("#0000FF");
    d.VLinkStyle = QStringLiteral("#800080");
    d.ALinkStyle = QStringLiteral("#FF0000");
    d.HLinkStyle = QStringLiteral("#00FF00");
    d.DefLinkUnderline = true;
    d.StyleFile = QStringLiteral("/srv/sites/demo/main.css");
    d.UseCSS = true;
    d.Keywords = QStringLiteral("сайт, пример");
    d.Description = QStringLiteral(" spaced description ");
    d.ConvertOnFtp = true;
    d.AddCharset = 1;
    d.HeadIns = QStringLiteral("headins.txt");
    d.DefBGPosX = 2;
    d.DefBGPosY = 1;
    d.DefBGRepeat = 3;
    d.DefBgNoScroll = true;
    d.DefFontName = QStringLiteral("Verdana");
    d.DefFontSize = 12;
    d.DefFontSzType = QStringLiteral("pt");

    auto www = MakeRoot(QStringLiteral("WWW"), 0, QStringLiteral("www"), true);
    www->RootURL = QStringLiteral("http://example.com");
    www->FTPInfo = f;
    www->Decoration = d;
    www->Decoration.StyleFile = QStringLiteral("/srv/sites/demo/www/style.css");
    www->Decoration.CSSFileID = 4;
    www->Decoration.BGImage = QStringLiteral("/srv/sites/demo/www/bg.gif");
    auto cgi = MakeRoot(QStringLiteral("CGI"), 2, QStringLiteral("cgi-bin"), false);
    cgi->RootURL = QStringLiteral("http://cgi.example.com");
    cgi->FullPath = true;
    auto tmpl = MakeRoot(QStringLiteral("Шаблон"), TemplateRootType, QStringLiteral("Шаблон"), false);
    for (auto *r : {&www, &cgi, &tmpl}) p->AddRoot(*r, true);
    p->TemplateRootId = 2;

    TProjectRoot *w = p->GetRoot(0);
    for (const char *name : {"img", "docs"}) {
        auto dir = std::make_unique<TDir>();
        dir->Name = QString::fromLatin1(name);
        TDir *raw = dir.get();
        p->AddDir(dir, w);
        if (raw->Name == QLatin1String("img")) {
            p->AddSubDir(QStringLiteral("icons"), raw, w);
            p->AddSubDir(QStringLiteral("photos"), raw, w);
        }
    }
    TUnit *u = AddUnitTo(*p, 0, QStringLiteral("index.html"));
    u->Opened = true;
    u->Created = At(2023, 11, 2, 9, 20, 0);
    u->ModifiedTime = At(2024, 3, 1, 14, 2, 3);
    u->UploadTime = At(2024, 1, 20, 18, 5, 7);
    u = AddUnitTo(*p, 0, QStringLiteral("logo.gif"), QStringLiteral("img"), QString(), 11);
    u->Created = At(2023, 11, 3);   // midnight: written without a time
    u = AddUnitTo(*p, 0, QStringLiteral("home.png"), QStringLiteral("img"), QStringLiteral("icons"), 11);
    u = AddUnitTo(*p, 0, QStringLiteral("readme.txt"), QStringLiteral("docs"), QString(), 10);
    u->Published = false;
    u = AddUnitTo(*p, 0, QStringLiteral("style.css"), QString(), QString(), 1);
    u = AddUnitTo(*p, 1, QStringLiteral("form.pl"), QString(), QString(), 5);
    u->ModifiedTime = At(2024, 2, 29, 23, 59, 59);
    u = AddUnitTo(*p, 2, QStringLiteral("headins.txt"), QString(), QString(), 10);
    return p;
}

// The lines after "[OverPart]" and the line that follows it.
QStringList TextPart(const QByteArray &file) {
    const QStringList lines = ProjectSplitLines(DecodeOwnFile(file));
    const qsizetype over = lines.indexOf(QStringLiteral("[OverPart]"));
    return over < 0 ? QStringList() : lines.mid(over + 2);
}

QString FileText(const QString &path) { return DecodeOwnFile(ReadBytes(path)); }

bool NearSecond(TDateTime a, TDateTime b) { return std::fabs(a - b) < 0.5 / 86400.0; }

void ExpectSameDecoration(const TDecoration &a, const TDecoration &b) {
    EXPECT_EQ(a.BGColor, b.BGColor);
    EXPECT_EQ(a.BGImage, b.BGImage);
    EXPECT_EQ(a.DefBGPosX, b.DefBGPosX);
    EXPECT_EQ(a.DefBGPosY, b.DefBGPosY);
    EXPECT_EQ(a.DefBGRepeat, b.DefBGRepeat);
    EXPECT_EQ(a.DefBgNoScroll, b.DefBgNoScroll);
    EXPECT_EQ(a.DefFontName, b.DefFontName);
    EXPECT_EQ(a.DefFontSize, b.DefFontSize);
    EXPECT_EQ(a.DefFontSzType, b.DefFontSzType);
    EXPECT_EQ(a.TextStyle, b.TextStyle);
    EXPECT_EQ(a.LinkStyle, b.LinkStyle);
    EXPECT_EQ(a.VLinkStyle, b.VLinkStyle);
    EXPECT_EQ(a.ALinkStyle, b.ALinkStyle);
    EXPECT_EQ(a.HLinkStyle, b.HLinkStyle);
    EXPECT_EQ(a.DefLinkUnderline, b.DefLinkUnderline);
    EXPECT_EQ(a.DefHLinkRev, b.DefHLinkRev);
    EXPECT_EQ(a.UseCSS, b.UseCSS);
    EXPECT_EQ(a.StyleFile, b.StyleFile);
    EXPECT_EQ(a.CSSFileID, b.CSSFileID);
    EXPECT_EQ(a.IMGFileID, b.IMGFileID);
    EXPECT_EQ(a.HeadIns, b.HeadIns);
    EXPECT_EQ(a.BodyIns, b.BodyIns);
    EXPECT_EQ(a.Keywords, b.Keywords);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.CodePage, b.CodePage);
    EXPECT_EQ(a.CodePageName, b.CodePageName);
    EXPECT_EQ(a.AddCharset, b.AddCharset);
    EXPECT_EQ(a.ConvertOnFtp, b.ConvertOnFtp);
}

void ExpectSameFtp(const TFTPInfo &a, const TFTPInfo &b) {
    EXPECT_EQ(a.FTPServer, b.FTPServer);
    EXPECT_EQ(a.FTPDir, b.FTPDir);
    EXPECT_EQ(a.FTPuser, b.FTPuser);
    EXPECT_EQ(a.FTPpass, b.FTPpass);
    EXPECT_EQ(a.FTPaccount, b.FTPaccount);
    EXPECT_EQ(a.FTPport, b.FTPport);
    EXPECT_EQ(a.FTPsavepass, b.FTPsavepass);
    EXPECT_EQ(a.FTPbinary, b.FTPbinary);
    EXPECT_EQ(a.FTPuseproxy, b.FTPuseproxy);
    EXPECT_EQ(a.ProxyServer, b.ProxyServer);
    EXPECT_EQ(a.SocksType, b.SocksType);
    EXPECT_EQ(a.SocksPort, b.SocksPort);
    EXPECT_EQ(a.UsePLogin, b.UsePLogin);
    EXPECT_EQ(a.SavePPass, b.SavePPass);
    EXPECT_EQ(a.ProxyPass, b.ProxyPass);
    EXPECT_EQ(a.ProxyUser, b.ProxyUser);
}

// Equal models; the project's own dates keep only their day in the file.
void ExpectSameProject(const TProject &a, const TProject &b) {
    EXPECT_EQ(a.Project_Alias, b.Project_Alias);
    EXPECT_EQ(a.Project_Author, b.Project_Author);
    EXPECT_EQ(a.Num_Roots(), b.Num_Roots());
    EXPECT_EQ(a.Def_Root, b.Def_Root);
    EXPECT_EQ(DatePart(a.Date_Of_Begin), DatePart(b.Date_Of_Begin));
    EXPECT_EQ(DatePart(a.Date_Of_Finish), DatePart(b.Date_Of_Finish));
    EXPECT_EQ(DatePart(a.Last_FTP), DatePart(b.Last_FTP));
    EXPECT_EQ(a.Path_Virtual, b.Path_Virtual);
    EXPECT_EQ(a.GetRootDir(), b.GetRootDir());
    EXPECT_EQ(a.Project_Version, b.Project_Version);
    EXPECT_EQ(a.ProjUrl, b.ProjUrl);
    EXPECT_EQ(a.ProjUrlOne, b.ProjUrlOne);
    EXPECT_EQ(a.Frame_List, b.Frame_List);
    EXPECT_EQ(a.TemplateRootId, b.TemplateRootId);
    ExpectSameFtp(a.FTPInfo, b.FTPInfo);
    ExpectSameDecoration(a.Decoration, b.Decoration);
    for (int i = 0; i < std::min(a.Num_Roots(), b.Num_Roots()); ++i) {
        const TProjectRoot &ra = *a.Roots[size_t(i)], &rb = *b.Roots[size_t(i)];
        SCOPED_TRACE(qPrintable(ra.RootAlias));
        EXPECT_EQ(ra.RootAlias, rb.RootAlias);
        EXPECT_EQ(ra.RootID, rb.RootID);
        EXPECT_EQ(ra.RootType, rb.RootType);
        EXPECT_EQ(ra.Uploaded, rb.Uploaded);
        EXPECT_EQ(ra.RootURL, rb.RootURL);
        EXPECT_EQ(ra.RootDir, rb.RootDir);
        EXPECT_EQ(ra.FullFolder, rb.FullFolder);
        EXPECT_EQ(ra.FullPath, rb.FullPath);
        ExpectSameFtp(ra.FTPInfo, rb.FTPInfo);
        ExpectSameDecoration(ra.Decoration, rb.Decoration);
        ASSERT_EQ(ra.NumDirs(), rb.NumDirs());
        for (int k = 0; k < ra.NumDirs(); ++k) {
            EXPECT_EQ(ra.Dirs[size_t(k)]->Name, rb.Dirs[size_t(k)]->Name);
            EXPECT_EQ(ra.Dirs[size_t(k)]->SubDirs, rb.Dirs[size_t(k)]->SubDirs);
        }
        ASSERT_EQ(ra.NumUnits(), rb.NumUnits());
        for (int j = 0; j < ra.NumUnits(); ++j) {
            const TUnit &ua = *ra.Units[size_t(j)], &ub = *rb.Units[size_t(j)];
            SCOPED_TRACE(qPrintable(ua.Name));
            EXPECT_EQ(ua.Name, ub.Name);
            EXPECT_EQ(ua.Dir, ub.Dir);
            EXPECT_EQ(ua.SubDir, ub.SubDir);
            EXPECT_EQ(ua.FilePath, ub.FilePath);
            EXPECT_EQ(ua.RootIndex, ub.RootIndex);
            EXPECT_EQ(ua.UnitIndex, ub.UnitIndex);
            EXPECT_EQ(ua.Opened, ub.Opened);
            EXPECT_EQ(ua.UnitType.TypeIndex, ub.UnitType.TypeIndex);
            EXPECT_TRUE(NearSecond(ua.Created, ub.Created));
            EXPECT_TRUE(NearSecond(ua.ModifiedTime, ub.ModifiedTime));
            EXPECT_TRUE(NearSecond(ua.UploadTime, ub.UploadTime));
            EXPECT_EQ(ua.Published, ub.Published);
        }
    }
}

class ProjectFile : public ProjectTest {
protected:
    // A fresh open project, as the main window's open command makes it; the
    // announcements are recorded from here on.
    TProject &Open() {
        CloseProject();
        host.events.clear();
        CurProject = new TProject(QString(), QString(), QString(), QString(), false);
        return *CurProject;
    }
    // Loads text written to a file in folder (a new temporary folder when
    // empty) into a fresh open project.
    bool LoadText(const QString &text, const QString &name = QStringLiteral("p.zrd"),
                  const QString &folder = QString()) {
        path = (folder.isEmpty() ? NewTempDir() : folder) + name;
        WriteBytes(path, EncodeOwnFile(text));
        return Open().LoadFromFile(path);
    }
    // Forgets what was asked and what the main window was told, and its tabs.
    void ClearRecords() {
        prompt->Clear();
        host.events.clear();
        host.editors.clear();
        host.openedFiles.clear();
        host.messages.clear();
    }
    QString DemoText() const { return FileText(FixturePath(QStringLiteral("demo.zrd"))); }
    // The fixture with the folder as its project folder, for a file loaded
    // from that folder without the question about a folder elsewhere.
    QString DemoIn(const QString &folder) const {
        QString text = DemoText();
        text.replace(QStringLiteral("\r\nRootDir=/srv/sites/demo/\r\n"),
                     QStringLiteral("\r\nRootDir=") + folder + QStringLiteral("\r\n"));
        return text;
    }
    QString path;
};

TEST_F(ProjectFile, SavesByteForByteAsTheFixture) {
    const QString file = NewTempDir() + QStringLiteral("demo.zrd");
    auto p = BuildDemoProject(file);
    ASSERT_TRUE(p->RewriteAll);
    ASSERT_TRUE(p->SaveToFile(QString()));
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_FIXTURES"))
        WriteBytes(FixturePath(QStringLiteral("demo.zrd")), ReadBytes(file));
    EXPECT_EQ(ReadBytes(file), ReadBytes(FixturePath(QStringLiteral("demo.zrd"))));
    EXPECT_EQ(p->Project_Version, 1);
    EXPECT_DOUBLE_EQ(p->Date_Of_Finish, FixedNow());
    EXPECT_FALSE(p->Modified);
    EXPECT_TRUE(p->RewriteAll);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Project save - Ok."));
    EXPECT_EQ(host.messages[0].place, TUnitPlace());
    EXPECT_EQ(host.messages[0].caretX, 0);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ProjectFile, FixtureLoadedAndSavedTwiceKeepsItsTextPart) {
    path = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), path);
    TProject &p = Open();
    ASSERT_TRUE(p.LoadFromFile(path));
    EXPECT_EQ(p.Project_Version, 1);
    EXPECT_FALSE(p.Modified);
    EXPECT_TRUE(p.RewriteAll);
    ASSERT_TRUE(p.SaveToFile(QString()));
    const QStringList first = TextPart(ReadBytes(path));
    ASSERT_TRUE(p.SaveToFile(QString()));
    const QByteArray second = ReadBytes(path);
    EXPECT_EQ(p.Project_Version, 3);
    EXPECT_TRUE(FileText(path).contains(QStringLiteral("\r\nProject_Version=3\r\n")));
    EXPECT_EQ(TextPart(second), first);
    EXPECT_EQ(first, TextPart(ReadBytes(FixturePath(QStringLiteral("demo.zrd")))));
    // Apart from the version the file is the fixture again.
    QString again = DecodeOwnFile(second);
    again.replace(QStringLiteral("Project_Version=3"), QStringLiteral("Project_Version=1"));
    EXPECT_EQ(again, DemoText());
}

TEST_F(ProjectFile, ReloadGivesAnEqualModel) {
    const QString file = NewTempDir() + QStringLiteral("demo.zrd");
    auto p = BuildDemoProject(file);
    ASSERT_TRUE(p->SaveToFile(file));
    TProject &q = Open();
    ASSERT_TRUE(q.LoadFromFile(file));
    ExpectSameProject(*p, q);
}

TEST_F(ProjectFile, LoadAnnouncesItsRootsAndReopensOpenItems) {
    path = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), path);
    ASSERT_TRUE(Open().LoadFromFile(path));
    // The project, then each root with its folders and items in one
    // announcement; adding them one by one is no business of an observer.
    EXPECT_EQ(host.events, QStringList({"ProjectOpened " + CurProject->Project_Alias, "RootAdded WWW", "RootAdded CGI",
                                        "RootAdded Шаблон"}));
    EXPECT_EQ(CurProject->GetRoot(0)->NumDirs(), 2);
    EXPECT_EQ(host.openedFiles, QStringList{"/srv/sites/demo/www/index.html"});
    ASSERT_NE(host.EditorFor({.Root = 0, .Unit = 0}), nullptr);
}

TEST_F(ProjectFile, AProjectThatIsNotTheOpenOneAnnouncesNothing) {
    path = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), path);
    TProject other(QString(), QString(), QString(), QString(), false);
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(other.Num_Roots(), 3);
    TProjectRoot *www = other.GetRoot(0);
    auto unit = MakeUnit(QStringLiteral("new.html"));
    ASSERT_TRUE(other.AddUnit(unit, www));
    auto dir = std::make_unique<TDir>();
    dir->Name = QStringLiteral("more");
    ASSERT_TRUE(other.AddDir(dir, www));
    EXPECT_TRUE(other.EditRoot(*www, {.RootAlias = QStringLiteral("Site")}));
    EXPECT_TRUE(other.EditUnit(*www->Units.back(), {.TypeIndex = 3}));
    EXPECT_NE(other.RemoveRoot(other.GetRoot(1)), nullptr);
    EXPECT_TRUE(host.events.isEmpty()) << host.events.join(" | ").toStdString();
}

// The reader's documented ways, one case each.
TEST_F(ProjectFile, ReaderQuirks) {
    struct Case {
        const char *name;
        std::function<void(QString &)> edit;
        QList<MsgResult> answers;
        bool loads;
        int questions;
        std::function<void(const TProject &)> check;
    };
    const QList<Case> cases{
        {"stored RootID is ignored",
         [](QString &t) {
             t.replace(QStringLiteral("[ProjRoot1]\r\nRootAlias=CGI\r\nRootID=1"),
                       QStringLiteral("[ProjRoot1]\r\nRootAlias=CGI\r\nRootID=5"));
         },
         {},
         true,
         0,
         [](const TProject &p) { EXPECT_EQ(p.GetRoot(1)->RootID, 1); }},
        {"stored item and root indices are replaced by positions",
         [](QString &t) {
             t.replace(QStringLiteral("form.pl\r\n\r\n\r\nFALSE\r\n0\r\n1"),
                       QStringLiteral("form.pl\r\n\r\n\r\nFALSE\r\n7\r\n9"));
         },
         {},
         true,
         0,
         [](const TProject &p) {
             EXPECT_EQ(p.GetUnit(1, 0)->UnitIndex, 0);
             EXPECT_EQ(p.GetUnit(1, 0)->RootIndex, 1);
         }},
        {"published is forced off in a root that is not uploaded",
         [](QString &t) { t.replace(QStringLiteral("FALSE\r\n5\r\n"), QStringLiteral("TRUE\r\n5\r\n")); },
         {},
         true,
         0,
         [](const TProject &p) {
             EXPECT_FALSE(p.GetUnit(1, 0)->Published);
             EXPECT_TRUE(p.GetUnit(0, 0)->Published);
         }},
        {"a type line that is not a number gives kind 0",
         [](QString &t) { t.replace(QStringLiteral("FALSE\r\n5\r\n"), QStringLiteral("FALSE\r\nperl\r\n")); },
         {},
         true,
         0,
         [](const TProject &p) {
             EXPECT_EQ(p.GetUnit(1, 0)->UnitType.TypeIndex, 0);
             EXPECT_EQ(p.GetUnit(1, 0)->Name, QStringLiteral("form.pl"));
             EXPECT_EQ(p.CountUnits(-2), 7);
         }},
        {"Def_Root is found whatever its case",
         [](QString &t) { t.replace(QStringLiteral("Def_Root=0"), QStringLiteral("def_ROOT=1")); },
         {},
         true,
         0,
         [](const TProject &p) { EXPECT_EQ(p.Def_Root, 1); }},
        {"Path_Virtual takes the file's folder, also for the project's own paths",
         [](QString &t) { t.replace(QStringLiteral("Path_Virtual=0"), QStringLiteral("Path_Virtual=1")); },
         {},
         true,
         0,
         [](const TProject &p) {
             const QString folder = QFileInfo(p.FileName).absolutePath() + QLatin1Char('/');
             EXPECT_EQ(p.GetRootDir(), folder);
             EXPECT_EQ(p.Decoration.StyleFile, folder + QStringLiteral("main.css"));
             EXPECT_EQ(p.Decoration.BGImage, folder + QStringLiteral("bg.gif"));
             EXPECT_EQ(p.GetRoot(0)->FullFolder, folder + QStringLiteral("www"));
             EXPECT_EQ(p.GetRoot(0)->Decoration.StyleFile, folder + QStringLiteral("www/style.css"));
             EXPECT_EQ(p.GetUnit(0, 0)->FilePath, folder + QStringLiteral("www/index.html"));
         }},
        {"an empty frame list gives one empty frame name",
         [](QString &t) { t.replace(QStringLiteral("Frame_List=top;main"), QStringLiteral("Frame_List=")); },
         {},
         true,
         0,
         [](const TProject &p) { EXPECT_EQ(p.Frame_List, QStringList{QString()}); }},
        {"a missing key keeps the default",
         [](QString &t) { t.replace(QStringLiteral("RootAlias=CGI\r\n"), QString()); },
         {},
         true,
         0,
         [](const TProject &p) { EXPECT_EQ(p.GetRoot(1)->RootAlias, QStringLiteral("Untitled")); }},
        {"generator QOR alone passes",
         [](QString &t) {
             t.replace(QStringLiteral("Generator_Name=QOR Kestova"), QStringLiteral("Generator_Name=QOR"));
         },
         {},
         true,
         0,
         nullptr},
        {"generator Kestova 2 passes",
         [](QString &t) {
             t.replace(QStringLiteral("Generator_Name=QOR Kestova"), QStringLiteral("Generator_Name=Kestova 2"));
         },
         {},
         true,
         0,
         nullptr},
        {"a foreign generator asks; No refuses",
         [](QString &t) {
             t.replace(QStringLiteral("Generator_Name=QOR Kestova"), QStringLiteral("Generator_Name=Other Editor"));
         },
         {MsgResult::No},
         false,
         1,
         nullptr},
        {"a foreign generator asks; Yes loads",
         [](QString &t) {
             t.replace(QStringLiteral("Generator_Name=QOR Kestova"), QStringLiteral("Generator_Name=Other Editor"));
         },
         {MsgResult::Yes},
         true,
         1,
         nullptr},
        {"another version asks; No refuses",
         [](QString &t) { t.replace(QStringLiteral("Generator_Version=3"), QStringLiteral("Generator_Version=4")); },
         {MsgResult::No},
         false,
         1,
         nullptr},
        {"another version asks; Yes loads",
         [](QString &t) { t.replace(QStringLiteral("Generator_Version=3"), QStringLiteral("Generator_Version=2")); },
         {MsgResult::Yes},
         true,
         1,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        host.events.clear();
        host.editors.clear();
        for (MsgResult r : c.answers) prompt->PushAnswer(r);
        const QString folder = NewTempDir();
        QString text = DemoIn(folder);
        const QString before = text;
        c.edit(text);
        ASSERT_NE(text, before) << "the case did not change the file";
        EXPECT_EQ(LoadText(text, QStringLiteral("p.zrd"), folder), c.loads);
        ASSERT_EQ(prompt->History().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(prompt->History()[0].icon, MsgIcon::Warning);
            EXPECT_EQ(prompt->History()[0].buttons, MsgButtons::YesNo);
        }
        if (c.loads && c.check) c.check(*CurProject);
        if (!c.loads) {
            EXPECT_EQ(CurProject->Num_Roots(), 0);
            EXPECT_TRUE(host.events.isEmpty());
        }
    }
    // The question texts.
    prompt->Clear();
    const QString folder = NewTempDir();
    QString text = DemoIn(folder);
    text.replace(QStringLiteral("Generator_Name=QOR Kestova"), QStringLiteral("Generator_Name=Other Editor"));
    text.replace(QStringLiteral("Generator_Version=3"), QStringLiteral("Generator_Version=4"));
    EXPECT_TRUE(LoadText(text, QStringLiteral("p.zrd"), folder));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Файл создан неизвестным приложением.\nПопытаться его загрузить?"),
                                    QStringLiteral("Файл создан иной версией программы.\nПопытаться его загрузить?")}));
}

TEST_F(ProjectFile, OpenItemsAreReattachedOrReopened) {
    QString text = DemoText();
    // Three more open items: logo.gif (already in a tab), home.png (fails to open), form.pl.
    text.replace(QStringLiteral("logo.gif\r\nimg\r\n\r\nFALSE"), QStringLiteral("logo.gif\r\nimg\r\n\r\nTRUE"));
    text.replace(QStringLiteral("home.png\r\nimg\r\nicons\r\nFALSE"),
                 QStringLiteral("home.png\r\nimg\r\nicons\r\nTRUE"));
    text.replace(QStringLiteral("form.pl\r\n\r\n\r\nFALSE"), QStringLiteral("form.pl\r\n\r\n\r\nTRUE"));
    auto *existing = host.AddEditor(QStringLiteral("/srv/sites/demo/www/img/logo.gif"));
    host.failingFiles.insert(QStringLiteral("/srv/sites/demo/www/img/icons/home.png"));
    ASSERT_TRUE(LoadText(text));
    EXPECT_EQ(host.openedFiles, (QStringList{"/srv/sites/demo/www/index.html", "/srv/sites/demo/www/img/icons/home.png",
                                             "/srv/sites/demo/cgi-bin/form.pl"}));
    EXPECT_EQ(existing->place, (TUnitPlace{.Root = 0, .Unit = 1}));
    EXPECT_TRUE(CurProject->GetUnit(0, 1)->Opened);
    EXPECT_FALSE(CurProject->GetUnit(0, 2)->Opened);
    EXPECT_TRUE(CurProject->GetUnit(1, 0)->Opened);
    ASSERT_NE(host.EditorFor({.Root = 1, .Unit = 0}), nullptr);
    EXPECT_EQ(host.EditorFor({.Root = 1, .Unit = 0})->fileName, QStringLiteral("/srv/sites/demo/cgi-bin/form.pl"));
    EXPECT_FALSE(CurProject->Modified);
}

TEST_F(ProjectFile, ReopeningStopsAtTheTabLimit) {
    // The model stops at the limit itself, or when the main window refuses
    // a tab by throwing (here one tab earlier).
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the main window throws" : "the model stops first");
        host.editors.clear();
        host.openedFiles.clear();
        const int tabs = throws ? MaxEditorTabs - 1 : MaxEditorTabs;
        host.throwAtTabs = throws ? tabs : -1;
        for (int i = 0; i < tabs - 1; ++i) host.AddEditor(QStringLiteral("/other/%1.txt").arg(i));
        QString text = DemoText();
        text.replace(QStringLiteral("logo.gif\r\nimg\r\n\r\nFALSE"), QStringLiteral("logo.gif\r\nimg\r\n\r\nTRUE"));
        text.replace(QStringLiteral("form.pl\r\n\r\n\r\nFALSE"), QStringLiteral("form.pl\r\n\r\n\r\nTRUE"));
        ASSERT_TRUE(LoadText(text));
        EXPECT_EQ(host.editors.size(), size_t(tabs));
        EXPECT_EQ(host.openedFiles.size(), throws ? 2 : 1);   // no attempt after the refusal
        EXPECT_TRUE(CurProject->GetUnit(0, 0)->Opened);
        EXPECT_FALSE(CurProject->GetUnit(0, 1)->Opened);
        EXPECT_FALSE(CurProject->GetUnit(1, 0)->Opened);
        EXPECT_EQ(CurProject->Num_Roots(), 3);
        EXPECT_EQ(CurProject->CountAllUnits(), 7);
    }
}

TEST_F(ProjectFile, LoadsWithoutAMainWindow) {
    SetProjectHost(nullptr);
    path = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), path);
    TProject p(QString(), QString(), QString(), QString(), false);
    ASSERT_TRUE(p.LoadFromFile(path));
    EXPECT_TRUE(p.GetUnit(0, 0)->Opened);   // kept as stored: nothing to open it in
    EXPECT_TRUE(p.SaveToFile(QString()));
}

TEST_F(ProjectFile, DamagedFilesFailCleanly) {
    struct Case {
        const char *name;
        QString from, to;
        const char *reason = nullptr;   // part of the message, when checked
    };
    const QList<Case> cases{
        {"absurd sub-folder count", "img\r\n2\r\nicons", "img\r\n2000000000\r\nicons"},
        {"sub-folder count not a number", "img\r\n2\r\nicons", "img\r\ntwo\r\nicons"},
        {"item index not a number", "index.html\r\n\r\n\r\nTRUE\r\n0", "index.html\r\n\r\n\r\nTRUE\r\nx"},
        // Names are plain names: never a path, never empty.
        {"item name leading out of the site", "index.html\r\n\r\n\r\nTRUE", "../../other/keep.html\r\n\r\n\r\nTRUE",
         "недопустимое имя файла"},
        {"absolute item name", "index.html\r\n\r\n\r\nTRUE", "/etc/hostname\r\n\r\n\r\nTRUE", "недопустимое имя файла"},
        {"item name with a backslash", "index.html\r\n\r\n\r\nTRUE", "..\\keep.html\r\n\r\n\r\nTRUE",
         "недопустимое имя файла"},
        {"item name ..", "index.html\r\n\r\n\r\nTRUE", "..\r\n\r\n\r\nTRUE", "недопустимое имя файла"},
        {"item name .", "index.html\r\n\r\n\r\nTRUE", ".\r\n\r\n\r\nTRUE", "недопустимое имя файла"},
        {"empty item name", "index.html\r\n\r\n\r\nTRUE", "\r\n\r\n\r\nTRUE", "недопустимое имя файла"},
        {"item name with NUL", "index.html\r\n\r\n\r\nTRUE",
         QStringLiteral("in") + QChar(0) + QStringLiteral("dex.html\r\n\r\n\r\nTRUE"), "недопустимое имя файла"},
        {"item folder leading out", "logo.gif\r\nimg\r\n", "logo.gif\r\n../../other\r\n",
         "недопустимое имя каталога файла"},
        {"item sub-folder that is a path", "home.png\r\nimg\r\nicons\r\n", "home.png\r\nimg\r\n/etc\r\n",
         "недопустимое имя подкаталога файла"},
        {"folder leading out", "img\r\n2\r\nicons", "../../other/dir\r\n2\r\nicons", "недопустимое имя каталога"},
        {"empty folder name", "img\r\n2\r\nicons", "\r\n2\r\nicons", "недопустимое имя каталога"},
        {"sub-folder ..", "2\r\nicons\r\nphotos", "2\r\n..\r\nphotos", "недопустимое имя подкаталога"},
        {"type index beyond the table", "TRUE\r\n11\r\n", "TRUE\r\n99\r\n"},
        {"negative type index", "TRUE\r\n11\r\n", "TRUE\r\n-1\r\n"},
        {"Def_Root beyond the roots", "Def_Root=0", "Def_Root=3"},
        {"negative Def_Root", "Def_Root=0", "Def_Root=-1"},
        {"TemplateRootId beyond the roots", "TemplateRootId=2", "TemplateRootId=7"},
        {"root kind beyond the kinds", "RootType=2", "RootType=9"},
        {"absurd root count", "Num_Roots=3", "Num_Roots=2000000000"},
        {"negative root count", "Num_Roots=3", "Num_Roots=-1"},
        {"absurd item count", "NumUnits=5", "NumUnits=2000000000"},
        {"negative folder count", "NumDirs=2", "NumDirs=-4"},
        {"more folders than the block holds", "NumDirs=2", "NumDirs=40"},
        // A root's folder stays inside the project folder.
        {"root folder above the project", "RootDir=www", "RootDir=../x", "каталог корня вне каталога проекта"},
        {"root folder climbing out", "RootDir=www", "RootDir=www/../../x", "каталог корня вне каталога проекта"},
        {"root folder climbing out with backslashes", "RootDir=www", "RootDir=..\\..\\..\\..",
         "каталог корня вне каталога проекта"},
        {"absolute root folder", "RootDir=www", "RootDir=/etc", "каталог корня вне каталога проекта"},
        {"missing folder block", "[RootDirData1]", "[RootDirDataX]"},
        {"missing item block", "[RootUnitData2]", "[RootUnitData9]"},
        {"no end of the INI part", "[OverPart]", "[Overpart_]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        QString text = DemoText();
        ASSERT_TRUE(text.contains(c.from));
        text.replace(text.indexOf(c.from), c.from.size(), c.to);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(LoadText(text));
        EXPECT_LT(timer.elapsed(), 2000);
        ASSERT_EQ(Shown().size(), 1);
        EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Файл проекта повреждён"))) << qPrintable(Shown()[0]);
        if (c.reason) {
            EXPECT_TRUE(Shown()[0].contains(QString::fromUtf8(c.reason))) << qPrintable(Shown()[0]);
        }
        EXPECT_EQ(prompt->History()[0].icon, MsgIcon::Error);
        EXPECT_EQ(CurProject->Num_Roots(), 0);
        EXPECT_FALSE(CurProject->Modified);
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_TRUE(host.openedFiles.isEmpty());
    }
}

TEST_F(ProjectFile, ARootFolderInsideTheProjectFolderLoads) {
    for (const char *dir : {"", "www", "sites/www", "sites\\www\\", "./www", "www/../cgi", "a/b/../../c"}) {
        SCOPED_TRACE(dir);
        EXPECT_TRUE(IsRootDirInsideProject(QString::fromUtf8(dir)));
        prompt->Clear();
        QString text = DemoText();
        text.replace(QStringLiteral("RootDir=www"), QStringLiteral("RootDir=") + QString::fromUtf8(dir));
        EXPECT_TRUE(LoadText(text)) << Shown().join('|').toStdString();
    }
    for (const char *dir : {"..", "../x", "/", "/srv/www", "www/../..", "\\www"})
        EXPECT_FALSE(IsRootDirInsideProject(QString::fromUtf8(dir))) << dir;
}

TEST_F(ProjectFile, TruncatedFilesFailCleanlyAtEveryLine) {
    const QStringList lines = ProjectSplitLines(DemoText());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(n);
        prompt->Clear();
        host.events.clear();
        host.openedFiles.clear();
        const QString text = lines.mid(0, n).join(QStringLiteral("\r\n"));
        const bool loaded = LoadText(text);
        // Only the empty line that ends the last item may be missing.
        EXPECT_EQ(loaded, n == lines.size() - 1);
        if (!loaded) {
            EXPECT_EQ(CurProject->Num_Roots(), 0);
            EXPECT_TRUE(host.events.isEmpty());
            EXPECT_TRUE(host.openedFiles.isEmpty());
            EXPECT_EQ(Shown().size(), 1);
        }
    }
}

// The number (from 1) of the line where text first occurs.
qsizetype LineOf(const QString &file, const QString &text) {
    return ProjectSplitLines(file.left(file.indexOf(text))).size() + 1;
}

TEST_F(ProjectFile, UnreadableItemDatesAreReportedAndTakenAsZero) {
    const QString folder = NewTempDir();
    QString text = DemoIn(folder);
    const QString modified = QStringLiteral("01.03.2024 14:02:03"), uploaded = QStringLiteral("20.01.2024 18:05:07");
    const qsizetype modifiedLine = LineOf(text, modified), uploadedLine = LineOf(text, uploaded);
    text.replace(modified, QStringLiteral("31.02.2024 14:02:03"));
    text.replace(uploaded, QString());
    ASSERT_TRUE(LoadText(text, QStringLiteral("p.zrd"), folder)) << qPrintable(Shown().join('|'));
    EXPECT_TRUE(Shown().isEmpty());
    const TUnit *u = CurProject->GetUnit(0, 0);
    EXPECT_EQ(u->Created, At(2023, 11, 2, 9, 20, 0));
    EXPECT_EQ(u->ModifiedTime, 0.0);
    EXPECT_EQ(u->UploadTime, 0.0);   // never uploaded
    EXPECT_EQ(CurProject->CountAllUnits(), 7);
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Файл проекта %1, строка %2: дата \"31.02.2024 14:02:03\" не "
                                                    "распознана и заменена нулём.")
                                         .arg(path)
                                         .arg(modifiedLine));
    EXPECT_EQ(host.messages[1].text, QStringLiteral("Файл проекта %1, строка %2: дата \"\" не распознана и заменена "
                                                    "нулём.")
                                         .arg(path)
                                         .arg(uploadedLine));
    EXPECT_EQ(host.messages[0].place, TUnitPlace());
    // Saved and read again, the zero is a date like any other.
    ASSERT_TRUE(CurProject->SaveToFile(QString()));
    host.messages.clear();
    TProject again(QString(), QString(), QString(), QString(), false);
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(again.GetUnit(0, 0)->UploadTime, 0.0);
}

// A name longer than a file name may be (255 bytes, counted in UTF-8 as the
// name is stored on disk) names no file or folder: the file is refused as
// damaged, naming the line or the key, quickly however long the name, and the
// backup copy stays as it was. A name of exactly 255 bytes loads.
TEST_F(ProjectFile, NamesLongerThanAFileNameAreRefusedAsDamaged) {
    ProjectEnv().Backups = true;
    const QString ascii255(255, QLatin1Char('a')), ascii300(300, QLatin1Char('b'));
    const QString cyrillic255 = QString(127, QChar(0x044F)) + QLatin1Char('x');   // 127 letters of 2 bytes, 1 more
    const QString cyrillic256(128, QChar(0x044F));   // 128 characters, 256 bytes
    QString emoji256;   // 64 characters of 4 bytes each (128 UTF-16 units)
    for (int i = 0; i < 64; ++i) emoji256 += QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString huge(20 * 1024 * 1024, QLatin1Char('z'));
    struct Case {
        const char *name;
        QString from, to;   // the first from is replaced; "<n>" in to stands for the name
        QString longName;
        const char *reason = nullptr;   // the reason after "строка <n>: " (text part) or after the file name
    };
    const QString item = QStringLiteral("index.html\r\n\r\n\r\nTRUE");
    const QList<Case> cases{
        {"an item name of 255 bytes", item, "<n>\r\n\r\n\r\nTRUE", ascii255},
        {"a Cyrillic item name of 255 bytes", item, "<n>\r\n\r\n\r\nTRUE", cyrillic255},
        {"an item name of 300 bytes", item, "<n>\r\n\r\n\r\nTRUE", ascii300, "имя файла длиннее 255 байт"},
        {"a Cyrillic item name of 256 bytes", item, "<n>\r\n\r\n\r\nTRUE", cyrillic256, "имя файла длиннее 255 байт"},
        {"an item name of 64 emoji", item, "<n>\r\n\r\n\r\nTRUE", emoji256, "имя файла длиннее 255 байт"},
        {"an item name of 20 MB", item, "<n>\r\n\r\n\r\nTRUE", huge, "имя файла длиннее 255 байт"},
        {"a folder name", "img\r\n2\r\nicons", "<n>\r\n2\r\nicons", ascii300, "имя каталога длиннее 255 байт"},
        {"a sub-folder name", "2\r\nicons\r\nphotos", "2\r\n<n>\r\nphotos", cyrillic256,
         "имя подкаталога длиннее 255 байт"},
        {"an item's folder", "logo.gif\r\nimg\r\n", "logo.gif\r\n<n>\r\n", ascii300,
         "имя каталога файла длиннее 255 байт"},
        {"an item's sub-folder", "home.png\r\nimg\r\nicons\r\n", "home.png\r\nimg\r\n<n>\r\n", ascii300,
         "имя подкаталога файла длиннее 255 байт"},
        {"a part of a root's folder", "RootDir=www", "RootDir=www/<n>", ascii300,
         "имя в ProjRoot0.RootDir длиннее 255 байт"},
        {"a part of the project folder", "RootDir=/srv/sites/demo/", "RootDir=/srv/<n>/demo/", cyrillic256,
         "имя в ProjMainInfo.RootDir длиннее 255 байт"},
        {"a root's style sheet", "StyleFile=style.css", "StyleFile=<n>", ascii300,
         "имя в ProjRoot0.StyleFile длиннее 255 байт"},
        {"the project's background picture", "BGImage=bg.gif", "BGImage=<n>", ascii300,
         "имя в ProjMainDecor.BGImage длиннее 255 байт"},
        {"a head insert file", "HeadIns=headins.txt", "HeadIns=<n>", ascii300,
         "имя в ProjMainDecor.HeadIns длиннее 255 байт"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        QString text = DemoText();
        ASSERT_TRUE(text.contains(c.from));
        // The line of the name: the line of from, and the lines of to before it.
        const qsizetype line =
            LineOf(text, c.from) + c.to.left(c.to.indexOf(QStringLiteral("<n>"))).count(QStringLiteral("\r\n"));
        QString to = c.to;
        to.replace(QStringLiteral("<n>"), c.longName);
        text.replace(text.indexOf(c.from), c.from.size(), to);
        const QString folder = NewTempDir();
        const QString backup = folder + QStringLiteral("Backup_of_p.zrd");
        ASSERT_TRUE(WriteBytes(backup, "good copy"));
        QElapsedTimer timer;
        timer.start();
        const bool loaded = LoadText(text, QStringLiteral("p.zrd"), folder);
        EXPECT_LT(timer.elapsed(), 5000);
        if (!c.reason) {
            EXPECT_TRUE(loaded) << qPrintable(Shown().join('|'));
            EXPECT_TRUE(Shown().isEmpty() || !Shown()[0].startsWith(QStringLiteral("Файл проекта повреждён")));
            EXPECT_EQ(CurProject->GetUnit(0, 0)->Name, c.longName);
            EXPECT_EQ(ReadBytes(backup), ReadBytes(path));
            continue;
        }
        EXPECT_FALSE(loaded);
        const QStringList errors = Shown().filter(QStringLiteral("Файл проекта повреждён"));
        EXPECT_EQ(errors.size(), 1) << qPrintable(Shown().join('|').left(400));
        if (errors.size() != 1) continue;
        // A name of the text part is refused at its line; a value of the INI
        // part by its key.
        const bool textPart = !c.to.contains(QLatin1Char('='));
        const QString where = textPart ? QStringLiteral("строка %1: ").arg(line) : QString();
        EXPECT_EQ(errors[0], QStringLiteral("Файл проекта повреждён и не может быть загружен:\n") + path +
                                 QLatin1Char('\n') + where + QString::fromUtf8(c.reason));
        EXPECT_EQ(CurProject->Num_Roots(), 0);
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_EQ(ReadBytes(backup), QByteArray("good copy"));
    }
}

TEST_F(ProjectFile, DatesOfAWindowsMachineWithUsSettingsLoad) {
    QString text = DemoText();
    const QList<std::pair<QString, QString>> us{
        {"Date_Of_Begin=02.11.2023", "Date_Of_Begin=11/2/2023"}, {"Last_FTP=20.01.2024", "Last_FTP=1/20/2024"},
        {"02.11.2023 9:20:00", "11/2/2023 9:20:00 AM"},          {"01.03.2024 14:02:03", "3/1/2024 2:02:03 PM"},
        {"20.01.2024 18:05:07", "1/20/2024 6:05:07 PM"},         {"03.11.2023\r\n", "11/3/2023\r\n"},
        {"29.02.2024 23:59:59", "2024-02-29 23:59:59"},
    };
    for (const auto &[from, to] : us) {
        ASSERT_TRUE(text.contains(from)) << qPrintable(from);
        text.replace(from, to);
    }
    ASSERT_TRUE(LoadText(text)) << qPrintable(Shown().join('|'));
    EXPECT_TRUE(host.messages.isEmpty());
    TProject reference(QString(), QString(), QString(), QString(), false);
    const QString fixture = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), fixture);
    ASSERT_TRUE(reference.LoadFromFile(fixture));
    ExpectSameProject(reference, *CurProject);
    EXPECT_EQ(CurProject->Last_FTP, EncodeDate(2024, 1, 20));
}

TEST_F(ProjectFile, EveryLineEndLoadsSavesAndLoadsAgain) {
    const QString folder = NewTempDir();
    TProject reference(QString(), QString(), QString(), QString(), false);
    const QString fixture = folder + QStringLiteral("demo.zrd");
    ASSERT_TRUE(WriteBytes(fixture, EncodeOwnFile(DemoIn(folder))));
    ASSERT_TRUE(reference.LoadFromFile(fixture));
    for (const char *eol : {"\r\r\n", "\r", "\n", "\r\r\r\n"}) {
        SCOPED_TRACE(QString::fromLatin1(eol).replace('\r', "CR ").replace('\n', "LF").toStdString());
        prompt->Clear();
        QString text = DemoIn(folder);
        text.replace(QStringLiteral("\r\n"), QString::fromLatin1(eol));
        ASSERT_TRUE(LoadText(text, QStringLiteral("p.zrd"), folder)) << qPrintable(Shown().join('|'));
        ExpectSameProject(reference, *CurProject);
        ASSERT_TRUE(CurProject->SaveToFile(QString())) << qPrintable(Shown().join('|'));
        TProject again(QString(), QString(), QString(), QString(), false);
        ASSERT_TRUE(again.LoadFromFile(path));
        ExpectSameProject(*CurProject, again);
        EXPECT_TRUE(Shown().isEmpty());
    }
}

// A crafted project file whose names lead out of its site: the load is
// refused and no file outside the site is opened, created, changed or
// deleted.
TEST_F(ProjectFile, ACraftedFileTouchesNothingOutsideItsSite) {
    const QString base = NewTempDir();
    const QString site = base + QStringLiteral("site/"), other = base + QStringLiteral("other/");
    ASSERT_TRUE(WriteBytes(site + QStringLiteral("www/index.html"), "<p>site</p>"));
    ASSERT_TRUE(WriteBytes(other + QStringLiteral("keep.html"), "<p>keep</p>\n"));
    ASSERT_TRUE(WriteBytes(other + QStringLiteral("dir/page.html"), "<p>page</p>\n"));
    for (const QString &f : {QStringLiteral("keep.html"), QStringLiteral("dir/page.html")}) {
        QFile file(other + f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    }
    auto snapshot = [&] {
        QStringList out;
        QDirIterator it(other, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            out << fi.filePath() + QLatin1Char(' ') + QString::fromLatin1(ReadBytes(fi.filePath()).toHex()) +
                       QLatin1Char(' ') + fi.lastModified().toString(Qt::ISODateWithMs);
        }
        out.sort();
        return out;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), 3);

    const QString crafted = FileText(FixturePath(QStringLiteral("outside.zrd")));
    struct Case {
        const char *name;
        QString from, to;
    };
    const QList<Case> cases{
        {"an item name leading up and out", QString(), QString()},
        {"an absolute item name", QStringLiteral("../../other/keep.html"), other + QStringLiteral("keep.html")},
        {"an item in a folder leading out", QStringLiteral("../../other/keep.html\r\n\r\n"),
         QStringLiteral("page.html\r\n../../other/dir\r\n")},
        {"a folder leading out", QStringLiteral("NumDirs=0\r\n"), QStringLiteral("NumDirs=1\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        host.openedFiles.clear();
        QString text = crafted;
        if (!c.from.isEmpty()) {
            ASSERT_TRUE(text.contains(c.from));
            text.replace(c.from, c.to);
        }
        if (QLatin1String(c.name) == QLatin1String("a folder leading out"))
            text.replace(QStringLiteral("[RootDirData0]\r\n"),
                         QStringLiteral("[RootDirData0]\r\n../../other/dir\r\n0\r\n"));
        path = site + QStringLiteral("site.zrd");
        ASSERT_TRUE(WriteBytes(path, EncodeOwnFile(text)));
        EXPECT_FALSE(Open().LoadFromFile(path));
        ASSERT_EQ(Shown().size(), 1);
        EXPECT_TRUE(Shown()[0].contains(QStringLiteral("недопустимое имя"))) << qPrintable(Shown()[0]);
        EXPECT_TRUE(host.openedFiles.isEmpty());
        EXPECT_EQ(CurProject->Num_Roots(), 0);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ProjectFile, MoreThanTheItemLimitIsRefused) {
    QString text = DemoText();
    QString items;
    for (int j = 0; j < MaxProjectUnits; ++j)
        items +=
            QStringLiteral(
                "x%1.html\r\n\r\n\r\nFALSE\r\n0\r\n1\r\n01.01.2024\r\n01.01.2024\r\n01.01.2024\r\nFALSE\r\n5\r\n\r\n")
                .arg(j);
    text.replace(QStringLiteral("NumUnits=1\r\nNumDirs=0\r\nUploaded=0\r\nFullPath=1"),
                 QStringLiteral("NumUnits=1001\r\nNumDirs=0\r\nUploaded=0\r\nFullPath=1"));
    text.replace(QStringLiteral("[RootUnitData1]\r\n"), QStringLiteral("[RootUnitData1]\r\n") + items);
    EXPECT_FALSE(LoadText(text));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Невозможно создать более 1000 файлов.")});
    EXPECT_EQ(CurProject->Num_Roots(), 0);
}

TEST_F(ProjectFile, AFailedWriteKeepsTheOldFile) {
    const QString dir = NewTempDir();
    const QString file = dir + QStringLiteral("demo.zrd");
    auto p = BuildDemoProject(file);
    ASSERT_TRUE(p->SaveToFile(file));
    const QByteArray before = ReadBytes(file);
    host.messages.clear();

    // The file may not grow beyond 1 KB: the complete new file cannot be written.
    AddUnitTo(*p, 0, QStringLiteral("more.html"));
    bool saved = false;
    QString why;
    {
        FileSizeLimit limit(1024);
        saved = p->SaveToFile(QString(), &why);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(file), before);
    // Why, for the box of the command that saves; the project shows none.
    EXPECT_EQ(why, QStringLiteral("Файл больше, чем разрешено записывать этой программе."));
    EXPECT_TRUE(Shown().isEmpty()) << qPrintable(Shown().join(QLatin1Char('|')));
    EXPECT_EQ(p->Project_Version, 1);
    EXPECT_TRUE(p->Modified);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"demo.zrd"});   // no temporary left behind

    // A folder in the file's place.
    prompt->Clear();
    const QString folder = dir + QStringLiteral("folder.zrd");
    QDir().mkpath(folder);
    EXPECT_FALSE(p->SaveToFile(folder, &why));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(why, QStringLiteral("Это каталог, а не файл."));
    EXPECT_TRUE(Shown().isEmpty());

    // A file to be updated in place that cannot be read is not written.
    p->RewriteAll = false;
    ASSERT_TRUE(QFile(file).setPermissions(QFile::WriteOwner));
    {
        const PermissionBitsBind bind;
        if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), R_OK, AT_EACCESS) == 0) {
            GTEST_LOG_(INFO) << "the permission bits do not bind here";
        } else {
            EXPECT_FALSE(p->SaveToFile(file, &why));
            EXPECT_EQ(why, QStringLiteral("Не удалось прочитать файл ") + file + QStringLiteral("."));
            EXPECT_TRUE(Shown().isEmpty());
        }
    }
    ASSERT_TRUE(QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(ReadBytes(file), before);

    // The same save succeeds once the disk allows it.
    EXPECT_TRUE(p->SaveToFile(file));
    EXPECT_EQ(p->Project_Version, 2);
}

TEST_F(ProjectFile, BackupCopyBeforeLoading) {
    ProjectEnv().Backups = true;
    path = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), path);
    WriteBytes(QFileInfo(path).absolutePath() + QStringLiteral("/Backup_of_demo.zrd"), "older copy");
    ASSERT_TRUE(Open().LoadFromFile(path));
    EXPECT_EQ(ReadBytes(QFileInfo(path).absolutePath() + QStringLiteral("/Backup_of_demo.zrd")), ReadBytes(path));
    // Backups off: nothing is copied.
    ProjectEnv().Backups = false;
    const QString other = NewTempDir() + QStringLiteral("demo.zrd");
    QFile::copy(FixturePath(QStringLiteral("demo.zrd")), other);
    ASSERT_TRUE(Open().LoadFromFile(other));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(other).absolutePath() + QStringLiteral("/Backup_of_demo.zrd")));
}

// The backup copy is only ever a copy of a file that loads: a file that is
// damaged or refused leaves the copy as it was (or leaves none).
TEST_F(ProjectFile, TheBackupIsOnlyEverACopyOfAFileThatLoads) {
    ProjectEnv().Backups = true;
    struct Case {
        const char *name;
        std::function<QByteArray(const QString &site)> file;   // the project file's bytes
        bool hadBackup;
        QList<MsgResult> answers;
        bool loads;
    };
    auto good = [this](const QString &site) { return EncodeOwnFile(DemoIn(site)); };
    const QList<Case> cases{
        {"a file cut short at 700 bytes over a good copy",
         [&](const QString &s) { return good(s).left(700); },
         true,
         {},
         false},
        {"a file cut short at 700 bytes, no copy yet",
         [&](const QString &s) { return good(s).left(700); },
         false,
         {},
         false},
        {"a foreign file refused at the question",
         [&](const QString &s) { return good(s).replace("Generator_Name=QOR Kestova", "Generator_Name=Other Editor"); },
         true,
         {MsgResult::No},
         false},
        {"a project folder outside refused at the question",
         [&](const QString &s) { return good(s).replace(("RootDir=" + s).toUtf8(), "RootDir=/etc/"); },
         true,
         {MsgResult::No},
         false},
        {"a file that loads replaces the copy", good, true, {}, true},
        {"a file that loads makes the first copy", good, false, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        for (MsgResult r : c.answers) prompt->PushAnswer(r);
        const QString site = NewTempDir();
        path = site + QStringLiteral("site.zrd");
        const QString backup = site + QStringLiteral("Backup_of_site.zrd");
        const QByteArray older = good(site).replace("Project_Version=1", "Project_Version=7");
        ASSERT_TRUE(WriteBytes(path, c.file(site)));
        if (c.hadBackup) {
            ASSERT_TRUE(WriteBytes(backup, older));
        }
        EXPECT_EQ(Open().LoadFromFile(path), c.loads) << qPrintable(Shown().join('|'));
        if (c.loads) {
            EXPECT_EQ(ReadBytes(backup), ReadBytes(path));
        } else if (c.hadBackup) {
            EXPECT_EQ(ReadBytes(backup), older);
        } else {
            EXPECT_FALSE(QFileInfo::exists(backup));
        }
        // Nothing else: no temporary file of the copy is left behind.
        QStringList expected{QStringLiteral("site.zrd")};
        if (c.loads || c.hadBackup) expected.prepend(QStringLiteral("Backup_of_site.zrd"));
        EXPECT_EQ(QDir(site).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }
}

// The copy is written whole or not at all: a copy that cannot be written
// whole leaves the older one as it was, and the project still loads.
TEST_F(ProjectFile, ABackupThatCannotBeWrittenWholeKeepsTheOlderCopy) {
    ProjectEnv().Backups = true;
    const QString site = NewTempDir();
    path = site + QStringLiteral("site.zrd");
    QString text = DemoText();
    text.replace(QStringLiteral("Path_Virtual=0"), QStringLiteral("Path_Virtual=1"));
    ASSERT_TRUE(WriteBytes(path, EncodeOwnFile(text)));
    ASSERT_GT(ReadBytes(path).size(), 1024);
    const QString backup = site + QStringLiteral("Backup_of_site.zrd");
    ASSERT_TRUE(WriteBytes(backup, "older copy"));
    bool loaded = false;
    {
        FileSizeLimit limit(1024);
        loaded = Open().LoadFromFile(path);
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(ReadBytes(backup), QByteArray("older copy"));
    EXPECT_EQ(QDir(site).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Backup_of_site.zrd", "site.zrd"}));
}

// The copy holds the saved FTP passwords as the file does: it is open to no
// one the project file keeps out, also where an older, wider copy was, and
// as root it is the file's owner's.
TEST_F(ProjectFile, TheBackupIsOpenToNoOneTheProjectFileKeepsOut) {
    ProjectEnv().Backups = true;
    const Umask umask(022);
    const QString site = NewTempDir();
    path = site + QStringLiteral("site.zrd");
    QString text = DemoText();
    text.replace(QStringLiteral("Path_Virtual=0"), QStringLiteral("Path_Virtual=1"));
    ASSERT_TRUE(WriteBytes(path, EncodeOwnFile(text)));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const QString backup = site + QStringLiteral("Backup_of_site.zrd");
    ASSERT_TRUE(WriteBytes(backup, "older copy"));
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0644), 0);
    const bool loaded = Open().LoadFromFile(path);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(ReadBytes(backup), ReadBytes(path));
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        EXPECT_TRUE(Open().LoadFromFile(path));
        ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// The FTP and proxy passwords stand in the file as plain text: a project
// file made new (the first save, a save under a new name) that holds one,
// in the project's settings or in a root's, is its owner's alone, and so is
// the Backup_of_ copy its next load makes. A file without a password is made
// as any new file, and an existing file keeps its mode whatever it holds.
TEST_F(ProjectFile, ANewProjectFileWithAPasswordIsItsOwnersAlone) {
    ProjectEnv().Backups = true;
    const Umask umask(022);
    struct Case {
        const char *what;
        void (*give)(TProject &);
        unsigned mode;
    };
    const Case cases[] = {
        {"no password", [](TProject &) {}, 0644},
        {"the project's FTP password", [](TProject &p) { p.FTPInfo.FTPpass = QStringLiteral("s3cret"); }, 0600},
        {"the project's proxy password", [](TProject &p) { p.FTPInfo.ProxyPass = QStringLiteral("s3cret"); }, 0600},
        {"a root's FTP password", [](TProject &p) { p.GetRoot(1)->FTPInfo.FTPpass = QStringLiteral("s3cret"); }, 0600},
        {"a root's proxy password", [](TProject &p) { p.GetRoot(0)->FTPInfo.ProxyPass = QStringLiteral("s3cret"); },
         0600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString site = NewTempDir();
        const QString file = site + QStringLiteral("site.zrd");
        auto p = BuildDemoProject(file);
        p->Path_Virtual = true;
        p->FTPInfo.FTPpass.clear();
        p->FTPInfo.ProxyPass.clear();
        p->GetRoot(0)->FTPInfo = TFTPInfo();
        c.give(*p);
        ASSERT_TRUE(p->SaveToFile(QString()));
        EXPECT_EQ(testsupport::FileMode(file), c.mode);
        EXPECT_EQ(FileText(file).contains(QStringLiteral("=s3cret\r\n")), c.mode == 0600);
        // Save Project As: the file under the new name is made new.
        const QString other = site + QStringLiteral("other.zrd");
        ASSERT_TRUE(p->SaveToFile(other));
        EXPECT_EQ(testsupport::FileMode(other), c.mode);
        // A header written first makes the file the save then completes.
        const QString headed = site + QStringLiteral("headed.zrd");
        ASSERT_TRUE(p->WriteHeader(headed));
        EXPECT_EQ(testsupport::FileMode(headed), c.mode);
        ASSERT_TRUE(p->SaveToFile(QString()));
        EXPECT_EQ(testsupport::FileMode(headed), c.mode);
        // The copy the next load keeps follows the file.
        ASSERT_TRUE(Open().LoadFromFile(file)) << qPrintable(Shown().join('|'));
        EXPECT_EQ(ReadBytes(site + QStringLiteral("Backup_of_site.zrd")), ReadBytes(file));
        EXPECT_EQ(testsupport::FileMode(site + QStringLiteral("Backup_of_site.zrd")), c.mode);
    }

    // An existing file keeps its mode, also when a save adds a password.
    const QString file = NewTempDir() + QStringLiteral("site.zrd");
    auto p = BuildDemoProject(file);
    p->FTPInfo = TFTPInfo();
    p->GetRoot(0)->FTPInfo = TFTPInfo();
    ASSERT_TRUE(p->SaveToFile(QString()));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    p->FTPInfo.FTPpass = QStringLiteral("s3cret");
    ASSERT_TRUE(p->SaveToFile(QString()));
    EXPECT_TRUE(FileText(file).contains(QStringLiteral("\r\nFTPpass=s3cret\r\n")));
    EXPECT_EQ(testsupport::FileMode(file), 0640u);
}

// A project folder, or a root's folder (links followed), that is not the
// project file's folder or inside it is loaded only when the user agrees,
// with No as the default button; a project whose folder is its file's folder
// (Path_Virtual) is asked about its roots only. A relative project folder is
// read against the file's folder, wherever the program was started.
TEST_F(ProjectFile, AProjectFolderOutsideTheFileFolderAsksFirst) {
    ProjectEnv().Backups = true;
    struct Case {
        const char *name;
        const char *pathVirtual;
        QString rootDir;   // "<site>" and "<base>" stand for the folders of this case
        QString wwwLink;   // the root folder www is a link to this folder below <base> (empty: a plain folder)
        QString current;   // the current folder while loading, below <base> (empty: unchanged)
        QString fileVia;   // the folder the file is opened through, below <base> (empty: <site>)
        std::optional<MsgResult> answer;   // the answer to the question; none: no question
        QString named;   // the folder the question names, below <base> when relative
        QString whose = QStringLiteral("Каталог проекта");   // what the question is about
    };
    const QString wwwRoot = QStringLiteral("Каталог корня \"WWW\"");
    const QList<Case> cases{
        {"an absolute folder, Yes", "0", "/etc/", {}, {}, {}, MsgResult::Yes, "/etc"},
        {"an absolute folder, No", "0", "/etc/", {}, {}, {}, MsgResult::No, "/etc"},
        {"a relative folder, Yes", "0", "../etc/", {}, "x/y", {}, MsgResult::Yes, "etc"},
        {"a relative folder, No", "0", "../etc/", {}, "x/y", {}, MsgResult::No, "etc"},
        {"a folder beside whose name begins with the project folder's",
         "0",
         "<site>-other/",
         {},
         {},
         {},
         MsgResult::No,
         "site-other"},
        {"a link inside the project folder that leads out",
         "0",
         "<site>/link/",
         {},
         {},
         {},
         MsgResult::No,
         "elsewhere"},
        {"the folder climbing out again", "0", "<site>/sub/../../etc/", {}, {}, {}, MsgResult::No, "etc"},
        {"the project file's own folder", "0", "<site>", {}, {}, {}, std::nullopt, {}},
        {"a folder inside", "0", "<site>/sub/", {}, {}, {}, std::nullopt, {}},
        {"a relative folder inside, started elsewhere", "0", "sub/", {}, "x/y", {}, std::nullopt, {}},
        {"an empty folder, started elsewhere", "0", "", {}, "x/y", {}, std::nullopt, {}},
        {"the file opened through a link to its folder", "0", "<site>", {}, {}, "alias", std::nullopt, {}},
        {"Path_Virtual with an absolute folder", "1", "/etc/", {}, {}, {}, std::nullopt, {}},
        {"Path_Virtual with a relative folder", "1", "../../etc/", {}, "x/y", {}, std::nullopt, {}},
        {"a root linked out, Yes", "0", "<site>", "elsewhere", {}, {}, MsgResult::Yes, "elsewhere", wwwRoot},
        {"a root linked out, No", "0", "<site>", "elsewhere", {}, {}, MsgResult::No, "elsewhere", wwwRoot},
        {"a root linked out, Path_Virtual", "1", "/etc/", "elsewhere", {}, {}, MsgResult::No, "elsewhere", wwwRoot},
        {"a root linked out of a relative folder",
         "0",
         "sub/",
         "elsewhere",
         "x/y",
         {},
         MsgResult::No,
         "elsewhere",
         wwwRoot},
        {"a root linked inside the project folder", "0", "<site>", "site/sub", {}, {}, std::nullopt, {}},
        {"a root linked inside the outside folder agreed to",
         "0",
         "<base>etc/",
         "etc/sub",
         {},
         {},
         MsgResult::Yes,
         "etc"},
    };
    const QString startFolder = QDir::currentPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        if (c.answer) prompt->PushAnswer(*c.answer);
        const QString base = QFileInfo(NewTempDir()).canonicalFilePath() + QLatin1Char('/');
        const QString site = base + QStringLiteral("site");
        for (const char *sub : {"site/sub", "site-other", "elsewhere", "etc/sub", "x/y"})
            ASSERT_TRUE(QDir().mkpath(base + QLatin1String(sub)));
        ASSERT_TRUE(QFile::link(base + QStringLiteral("elsewhere"), site + QStringLiteral("/link")));
        ASSERT_TRUE(QFile::link(site, base + QStringLiteral("alias")));
        QString rootDir = c.rootDir;
        rootDir.replace(QStringLiteral("<site>"), site).replace(QStringLiteral("<base>"), base);
        // The project folder as the load takes it.
        const QString folder = c.pathVirtual == QLatin1String("1") ? site + QLatin1Char('/')
                               : QDir::isAbsolutePath(rootDir)
                                   ? AddSlash(rootDir)
                                   : AddSlash(QDir::cleanPath(site + QLatin1Char('/') + rootDir));
        if (!c.wwwLink.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::link(base + c.wwwLink, folder + QStringLiteral("www")));
        }
        QString text = DemoText();
        text.replace(QStringLiteral("Path_Virtual=0\r\nRootDir=/srv/sites/demo/\r\n"),
                     QStringLiteral("Path_Virtual=") + QLatin1String(c.pathVirtual) + QStringLiteral("\r\nRootDir=") +
                         rootDir + QStringLiteral("\r\n"));
        ASSERT_TRUE(WriteBytes(site + QStringLiteral("/site.zrd"), EncodeOwnFile(text)));
        path = (c.fileVia.isEmpty() ? site : base + c.fileVia) + QStringLiteral("/site.zrd");
        if (!c.current.isEmpty()) {
            ASSERT_TRUE(QDir::setCurrent(base + c.current));
        }
        const bool loaded = Open().LoadFromFile(path);
        QDir::setCurrent(startFolder);

        const bool loads = !c.answer || *c.answer == MsgResult::Yes;
        EXPECT_EQ(loaded, loads) << qPrintable(Shown().join('|'));
        if (c.answer) {
            const QString named = c.named.startsWith(QLatin1Char('/')) ? c.named : base + c.named;
            EXPECT_EQ(prompt->History().size(), 1) << qPrintable(Shown().join('|'));
            if (prompt->History().isEmpty()) continue;
            EXPECT_EQ(prompt->History()[0].icon, MsgIcon::Warning);
            EXPECT_EQ(prompt->History()[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(prompt->History()[0].defaultButton, MsgResult::No);   // Enter does not load
            EXPECT_EQ(Shown()[0],
                      c.whose + QStringLiteral(" находится вне каталога, в котором лежит файл проекта:\n") + named +
                          QStringLiteral("\nКоманды проекта будут читать и изменять файлы в этом каталоге.\n"
                                         "Загрузить проект?"));
        } else {
            EXPECT_TRUE(Shown().isEmpty()) << qPrintable(Shown().join('|'));
        }
        const bool backedUp = QFileInfo::exists(site + QStringLiteral("/Backup_of_site.zrd"));
        if (loads) {
            // Loaded as stored: the items lie where the project folder says.
            ASSERT_EQ(CurProject->Num_Roots(), 3);
            EXPECT_EQ(CurProject->GetRootDir(), folder);
            EXPECT_EQ(CurProject->GetUnit(0, 0)->FilePath, folder + QStringLiteral("www/index.html"));
            EXPECT_EQ(host.events.size(), 4);
            EXPECT_TRUE(backedUp);
        } else {
            // Refused: nothing changed, nothing announced, opened or copied.
            EXPECT_EQ(CurProject->Num_Roots(), 0);
            EXPECT_TRUE(host.events.isEmpty()) << qPrintable(host.events.join('|'));
            EXPECT_TRUE(host.openedFiles.isEmpty());
            EXPECT_TRUE(host.messages.isEmpty());
            EXPECT_FALSE(backedUp);
        }
    }
}

TEST_F(ProjectFile, AMissingFileIsReported) {
    EXPECT_FALSE(Open().LoadFromFile(NewTempDir() + QStringLiteral("none.zrd")));
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_FALSE(Open().LoadFromFile(QString()));
    EXPECT_EQ(Shown().size(), 1);
}

TEST_F(ProjectFile, AFileOfTheWindowsProgramLoads) {
    // Windows-1251, "\" separators, a virtual path, the writer's own spelling.
    const QString text = QStringLiteral(
        "@ZRD2\r\n/*\r\nDo not edit this file manually!\r\nnotice\r\nnotice\r\n*/\r\n"
        "[FileMainInfo]\r\nGenerator_Name=QOR ZLT\r\nGenerator_Version=3\r\nGenerator_SubVersion=1\r\n"
        "Project_Version=12\r\nDate_Of_Begin=05.06.2001\r\nDate_Of_Finish=7.6.2001\r\n"
        "[ProjMainInfo]\r\nProject_Alias=Мой сайт\r\nProject_Author=Иван\r\nPath_Virtual=1\r\n"
        "RootDir=C:\\Мои сайты\\Сайт\\\r\nProjUrl=http://narod.ru\r\nProjUrlOne=0\r\nNum_Roots=1\r\n"
        "Def_Root=0\r\nTemplateRootId=0\r\nLast_FTP=01.06.2001\r\nFrame_List=\r\n"
        "[ProjMainDecor]\r\nStyleFile=стиль.css\r\n"
        "[ProjRoot0]\r\nRootAlias=Страницы\r\nRootID=0\r\nRootType=0\r\nRootDir=html\\new\r\n"
        "RootURL=http://narod.ru\r\nNumUnits=1\r\nNumDirs=1\r\nUploaded=1\r\nFullPath=0\r\n"
        "[OverPart]\r\nfoo=QOR\r\n"
        "[RootDirData0]\r\nКартинки\r\n0\r\n"
        "[RootUnitData0]\r\nглавная.htm\r\nКартинки\r\n\r\nFALSE\r\n0\r\n0\r\n05.06.2001 9:05\r\n6.6.2001\r\n"
        "07.06.2001 23:10:05\r\nTRUE\r\n0\r\n\r\n");
    path = NewTempDir() + QStringLiteral("old.zrd");
    WriteBytes(path, EncodeCp1251(text));
    TProject &p = Open();
    ASSERT_TRUE(p.LoadFromFile(path)) << qPrintable(Shown().join('|'));
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(p.Project_Alias, QStringLiteral("Мой сайт"));
    EXPECT_EQ(p.Project_Version, 12);
    EXPECT_EQ(p.Date_Of_Finish, EncodeDate(2001, 6, 7));
    EXPECT_EQ(p.GetRootDir(), folder);
    EXPECT_EQ(p.Decoration.StyleFile, folder + QStringLiteral("стиль.css"));
    EXPECT_EQ(p.GetRoot(0)->RootDir, QStringLiteral("html/new"));
    const TUnit *u = p.GetUnit(0, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->FilePath, folder + QStringLiteral("html/new/Картинки/главная.htm"));
    EXPECT_EQ(u->Created, At(2001, 6, 5, 9, 5, 0));
    EXPECT_EQ(u->ModifiedTime, At(2001, 6, 6));
    EXPECT_TRUE(Shown().isEmpty());
    // Saved again it is UTF-8 with "/" separators.
    ASSERT_TRUE(p.SaveToFile(QString()));
    const QByteArray saved = ReadBytes(path);
    EXPECT_TRUE(IsValidUtf8(saved));
    EXPECT_TRUE(DecodeOwnFile(saved).contains(QStringLiteral("\r\nRootDir=html/new\r\n")));
    EXPECT_TRUE(DecodeOwnFile(saved).contains(QStringLiteral("\r\nглавная.htm\r\n")));
}

TEST_F(ProjectFile, AwkwardValuesRoundTrip) {
    const QString file = NewTempDir() + QStringLiteral("v.zrd");
    auto p = BuildDemoProject(file);
    const QString longText = QString(5000, QLatin1Char('k')) + QStringLiteral("end");
    p->Decoration.Keywords = longText;
    p->Decoration.Description = QStringLiteral("\"quoted\"");
    p->Project_Author = QStringLiteral("  two\nlines ");
    p->GetRoot(0)->RootURL = QStringLiteral("http://x/?a=b;c=d");
    p->GetRoot(0)->Decoration.DefFontName = QStringLiteral("[Arial]");
    p->GetRoot(0)->Dirs[0]->Name = QStringLiteral("=odd [name]");
    p->GetUnit(0, 1)->Dir = QStringLiteral("=odd [name]");
    ASSERT_TRUE(p->SaveToFile(file));
    TProject &q = Open();
    ASSERT_TRUE(q.LoadFromFile(file));
    EXPECT_EQ(q.Decoration.Keywords, longText);
    EXPECT_EQ(q.Decoration.Description, QStringLiteral("\"quoted\""));
    EXPECT_EQ(q.Project_Author, QStringLiteral("  two\nlines "));
    EXPECT_EQ(q.GetRoot(0)->RootURL, QStringLiteral("http://x/?a=b;c=d"));
    EXPECT_EQ(q.GetRoot(0)->Decoration.DefFontName, QStringLiteral("[Arial]"));
    EXPECT_EQ(q.GetRoot(0)->Dirs[0]->Name, QStringLiteral("=odd [name]"));
    EXPECT_EQ(q.Num_Roots(), 3);   // the line break did not end up as a line of the file
}

TEST_F(ProjectFile, ANameWithALineBreakIsNotWritten) {
    const QString file = NewTempDir() + QStringLiteral("demo.zrd");
    auto p = BuildDemoProject(file);
    ASSERT_TRUE(p->SaveToFile(file));
    const QByteArray before = ReadBytes(file);
    p->GetUnit(0, 2)->Name = QStringLiteral("two\nlines.png");
    QString why;
    EXPECT_FALSE(p->SaveToFile(file, &why));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(why, QStringLiteral("Имя в проекте содержит перевод строки и не может быть сохранено:\ntwo\nlines.png"));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ProjectFile, AnExistingFileIsUpdatedInPlace) {
    const QString file = NewTempDir() + QStringLiteral("new.zrd");
    TProject p(QStringLiteral("New"), QStringLiteral("Me"), file, QString(), false);
    p.SetRootDir(QStringLiteral("/s"));
    ASSERT_TRUE(p.WriteHeader(file));
    EXPECT_EQ(p.FileName, file);
    EXPECT_TRUE(FileText(file).startsWith(QStringLiteral("@ZRD2\r\n/*\r\nDo not edit this file manually!\r\n")));
    // A note typed into the header by hand, and text typed after the text part.
    QString text = FileText(file);
    text.replace(QStringLiteral("*/\r\n"), QStringLiteral("my own note\r\n*/\r\n"));
    WriteBytes(file, EncodeOwnFile(text));
    ASSERT_FALSE(p.RewriteAll);
    ASSERT_TRUE(p.SaveToFile(QString()));
    WriteBytes(file, ReadBytes(file) + "typed by hand\r\n");
    ASSERT_TRUE(p.SaveToFile(QString()));
    const QString saved = FileText(file);
    EXPECT_TRUE(
        saved.contains(QStringLiteral("my own note\r\n*/\r\n[FileMainInfo]\r\nGenerator_Name=QOR Kestova\r\n")));
    EXPECT_FALSE(saved.contains(QStringLiteral("typed by hand")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Project_Version=2\r\n")));
    EXPECT_TRUE(saved.endsWith(QStringLiteral("[OverPart]\r\nfoo=QOR\r\n")));
    // A file of another kind in the way is replaced by a complete project file.
    WriteBytes(file, "@ZRD\r\n[Project Files Write As]=866\r\n");
    ASSERT_TRUE(p.SaveToFile(QString()));
    EXPECT_TRUE(FileText(file).startsWith(QStringLiteral("@ZRD2\r\n")));
    EXPECT_FALSE(FileText(file).contains(QStringLiteral("Write As")));
}

}   // namespace
