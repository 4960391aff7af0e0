// The upload engine against real FTP servers on 127.0.0.1: pyftpdlib for the
// normal session, a scripted server for faults.
#include "ftp_server_support.h"

#include "TestSupport.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "publish/FtpUploader.h"
#include "utilities/RStrLib.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
TFTPInfo Info(int port, const QString &dir = "www")
{
    TFTPInfo i;
    i.FTPServer = "127.0.0.1";
    i.FTPport = port;
    i.FTPuser = "u";
    i.FTPpass = "p";
    i.FTPDir = dir;
    return i;
}

// An item of a root folder with the given content on disk.
std::unique_ptr<TUnit> Item(const QString &rootFolder, const QString &dir, const QString &sub,
                            const QString &name, int kind, const QByteArray &bytes)
{
    auto u = std::make_unique<TUnit>(TDateTime(0));
    u->Name = name;
    u->Dir = dir;
    u->SubDir = sub;
    QString rel = dir.isEmpty() ? "" : dir + "/";
    if (!sub.isEmpty())
        rel += sub + "/";
    u->FilePath = rootFolder + rel + name;
    u->UnitType.TypeIndex = kind;
    u->UploadTime = 0;
    WriteBytes(u->FilePath, bytes);
    return u;
}

QByteArray AllBytes(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i * 7 + (i >> 8)));
    return b;
}

// The folder and file commands in the order the server got them.
QStringList WalkCommands(const QString &log)
{
    QStringList out;
    for (const QString &l : log.split('\n'))
        for (const char *c : {"MKD ", "CWD ", "CDUP", "STOR ", "SITE "})
            if (l.startsWith(c))
                out << l;
    return out;
}

struct Site {
    QString local = NewTempDir();
    QString remote = NewTempDir();
    Site() { QDir().mkpath(remote + "www"); }
};
} // namespace

TEST(Upload, SessionWalksTheFoldersAndSendsEachFileExactly)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    std::vector<std::unique_ptr<TUnit>> items;
    items.push_back(Item(s.local, "", "", "index.html", 0, "<html>home</html>\n"));
    items.push_back(Item(s.local, "img", "", "a.gif", 12, AllBytes(300000)));
    items.push_back(Item(s.local, "img", "icons", "b.png", 12, AllBytes(5000)));
    items.push_back(Item(s.local, "img", "icons", "c.png", 12, AllBytes(70)));
    items.push_back(Item(s.local, "cgi-bin", "", "x.pl", 5, "#!/usr/bin/perl\nprint 1;\n"));
    items.push_back(Item(s.local, "", "", "c.html", 0, "<p>c</p>"));

    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    const TDateTime before = Now();
    for (auto &u : items) {
        ASSERT_TRUE(up.SendUnit(*u, deco, s.local)) << u->Name << ": " << up.LastError();
        EXPECT_GE(u->UploadTime, before - 1.0 / 86400);
        EXPECT_EQ(up.CurDir, u->Dir);
        EXPECT_EQ(up.CurSubDir, u->SubDir);
    }
    for (auto &u : items) {
        const QString rel = QDir(s.local).relativeFilePath(u->FilePath);
        EXPECT_EQ(ReadBytes(s.remote + "www/" + rel), ReadBytes(u->FilePath)) << rel;
    }
    struct stat st{};
    ASSERT_EQ(stat(QFile::encodeName(s.remote + "www/cgi-bin/x.pl").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    const QStringList want = {"CWD www", "STOR index.html", "MKD img", "CWD img", "STOR a.gif",
                              "MKD icons", "CWD icons", "STOR b.png", "STOR c.png",
                              "CDUP", "CDUP", "MKD cgi-bin", "CWD cgi-bin", "STOR x.pl",
                              "SITE chmod 755 x.pl", "CDUP", "STOR c.html"};
    EXPECT_EQ(WalkCommands(server.ReceivedCommands()), want) << server.ReceivedCommands();
}

TEST(Upload, TextIsTaggedAndRecodedWhileBinariesArriveByteForByte)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    deco.AddCharset = 2;
    deco.ConvertOnFtp = true;
    deco.CodePage = 8;
    deco.CodePageName = "koi8-r";
    const QByteArray page1251 = EncodeCp1251("<html><head></head>Привет\n</html>\n");
    const QByteArray pic = AllBytes(4096);                 // every byte value, CR and LF too
    auto page = Item(s.local, "", "", "p.html", 0, page1251);
    auto gif = Item(s.local, "", "", "i.gif", 12, pic);
    auto css = Item(s.local, "", "", "s.css", 2, "a{}\nb{}\n");
    auto cgi = Item(s.local, "", "", "t.pl", 5, "#!/usr/bin/perl\n");
    TFTPInfo info = Info(server.Port);
    info.FTPbinary = false;                                // ASCII for text kinds only
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(info)) << up.LastError();
    for (TUnit *u : {page.get(), gif.get(), css.get(), cgi.get()})
        ASSERT_TRUE(up.SendUnit(*u, deco, s.local)) << u->Name << ": " << up.LastError();

    const QByteArray tagged = EncodeCp1251(
        "<html><head><meta http-equiv=\"content-type\" content=\"text/html; Charset=koi8-r\">\r\n"
        "</head>Привет\r\n</html>\r\n");
    // ASCII: CR LF on the wire, the server (Unix) stores its own line ends.
    QByteArray onServer = ConvertCodePage(tagged, -8);
    onServer.replace("\r\n", "\n");
    EXPECT_EQ(ReadBytes(s.remote + "www/p.html"), onServer);
    EXPECT_EQ(ReadBytes(s.local + "p.html.~ftp"), ConvertCodePage(tagged, -8));
    EXPECT_EQ(ReadBytes(s.local + "p.html"), page1251) << "the item's own file is never changed";
    EXPECT_EQ(ReadBytes(s.remote + "www/i.gif"), pic);
    EXPECT_EQ(ReadBytes(s.remote + "www/s.css"), QByteArray("a{}\nb{}\n")) << "no tag outside HTML";
    EXPECT_EQ(ReadBytes(s.remote + "www/t.pl"), QByteArray("#!/usr/bin/perl\n"));
    const QString log = server.ReceivedCommands();
    EXPECT_TRUE(log.contains("TYPE A")) << log;
    EXPECT_TRUE(log.contains("TYPE I")) << log;
}

TEST(Upload, UnrecodedUtf8PageIsTaggedUtf8)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    deco.AddCharset = 2;
    deco.CodePageName = "windows-1251";
    auto page = Item(s.local, "", "", "u.html", 0, QString("<html>Ёж\n").toUtf8());
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    ASSERT_TRUE(up.SendUnit(*page, deco, s.local)) << up.LastError();
    EXPECT_EQ(ReadBytes(s.remote + "www/u.html"),
              QString("<html><meta http-equiv=\"content-type\" content=\"text/html; Charset=utf-8\">\r\nЁж\r\n")
                  .toUtf8());
}

// A UTF-8 page (with or without the byte-order mark) is read as text before
// it is tagged and recoded: the server gets the root's code page, never the
// UTF-8 bytes mapped through it, and the tag names what was sent.
TEST(Upload, Utf8PageReachesTheServerInTheRootsCodePage)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray utf8 = QString("<html><head></head>Привет, Ёж\n</html>\n").toUtf8();
    // The Cyrillic of the page in each code page, written out by hand.
    const QByteArray koi8("\xF0\xD2\xC9\xD7\xC5\xD4, \xB3\xD6");
    const QByteArray cp1251("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6");
    const QByteArray cp866("\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6");
    const QString meta = "<meta http-equiv=\"content-type\" content=\"text/html; Charset=%1\">\r\n";
    struct Case {
        const char *what;
        QByteArray file;
        int addCharset;
        bool convert;
        int codePage;
        QString codePageName;
        QByteArray want;     // the bytes stored on the server
    };
    const Case cases[] = {
        {"tagged and recoded to KOI8-R", utf8, 2, true, 8, "koi8-r",
         "<html><head>" + meta.arg("koi8-r").toLatin1() + "</head>" + koi8 + "\r\n</html>\r\n"},
        {"with the mark", bom + utf8, 2, true, 8, "koi8-r",
         "<html><head>" + meta.arg("koi8-r").toLatin1() + "</head>" + koi8 + "\r\n</html>\r\n"},
        {"recoded to DOS 866, untagged", utf8, 0, true, 866, "cp866",
         "<html><head></head>" + cp866 + "\n</html>\n"},
        {"recoded to the editor's own code page", utf8, 2, true, 1251, "windows-1251",
         "<html><head>" + meta.arg("windows-1251").toLatin1() + "</head>" + cp1251 + "\r\n</html>\r\n"},
        {"tagged, not recoded, with the mark", bom + utf8, 2, false, 8, "koi8-r",
         bom + "<html><head>" + meta.arg("utf-8").toLatin1() + "</head>"
             + QString("Привет, Ёж").toUtf8() + "\r\n</html>\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Site s;
        TestFtpServer server(s.remote);
        ASSERT_TRUE(server.Running());
        TDecoration deco;
        deco.AddCharset = c.addCharset;
        deco.ConvertOnFtp = c.convert;
        deco.CodePage = c.codePage;
        deco.CodePageName = c.codePageName;
        auto page = Item(s.local, "", "", "u.html", 0, c.file);
        TFtpUploader up;
        ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
        ASSERT_TRUE(up.SendUnit(*page, deco, s.local)) << up.LastError();
        EXPECT_EQ(ReadBytes(s.remote + "www/u.html"), c.want);
        EXPECT_EQ(ReadBytes(s.local + "u.html"), c.file) << "the item's own file is never changed";
        EXPECT_GT(page->UploadTime, 0.0);
    }
}

// A UTF-8 page holding text the code page cannot hold is refused, not sent
// with question marks, and stays due.
TEST(Upload, Utf8PageBeyondTheCodePageIsRefused)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    deco.AddCharset = 2;
    deco.ConvertOnFtp = true;
    deco.CodePage = 8;
    deco.CodePageName = "koi8-r";
    auto page = Item(s.local, "", "", "j.html", 0, QString("<html>Привет 日本\n").toUtf8());
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    EXPECT_FALSE(up.SendUnit(*page, deco, s.local));
    EXPECT_TRUE(up.LastError().contains("j.html")) << up.LastError();
    EXPECT_EQ(page->UploadTime, 0.0);
    EXPECT_FALSE(QFile::exists(s.remote + "www/j.html"));
    EXPECT_FALSE(server.ReceivedCommands().contains("STOR")) << server.ReceivedCommands();
    // The session goes on with the next item.
    auto next = Item(s.local, "", "", "k.html", 0, QString("<html>Ёж\n").toUtf8());
    EXPECT_TRUE(up.SendUnit(*next, deco, s.local)) << up.LastError();
    EXPECT_TRUE(ReadBytes(s.remote + "www/k.html").endsWith(QByteArray("\xB3\xD6\r\n")));
}

TEST(Upload, CraftedNamesAndOutsideFilesAreRefusedBeforeAnyCommand)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    WriteBytes(s.remote + "www/victim.txt", "keep");
    const QString outside = NewTempDir();
    WriteBytes(outside + "secret", "private");
    TDecoration deco;
    std::vector<std::unique_ptr<TUnit>> bad;
    bad.push_back(Item(s.local, "", "", "a.html\r\nDELE victim.txt", 0, "x"));
    bad.push_back(Item(s.local, "..", "", "b.html", 0, "x"));
    bad.push_back(Item(s.local, "d", "x\r\nDELE victim.txt", "c.html", 0, "x"));
    bad.push_back(Item(s.local, "a/b", "", "d.html", 0, "x"));
    auto out = std::make_unique<TUnit>(TDateTime(0));
    out->Name = "secret";
    out->UploadTime = 0;
    out->FilePath = s.local + "../" + QDir(s.local + "..").relativeFilePath(outside + "secret");
    bad.push_back(std::move(out));
    QFile::link(outside + "secret", s.local + "link.html");
    auto link = std::make_unique<TUnit>(TDateTime(0));
    link->Name = "link.html";
    link->UploadTime = 0;
    link->FilePath = s.local + "link.html";
    bad.push_back(std::move(link));

    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    for (auto &u : bad) {
        EXPECT_FALSE(up.SendUnit(*u, deco, s.local)) << u->Name;
        EXPECT_EQ(u->UploadTime, 0.0);
    }
    EXPECT_EQ(WalkCommands(server.ReceivedCommands()), QStringList{"CWD www"}) << server.ReceivedCommands();
    EXPECT_EQ(ReadBytes(s.remote + "www/victim.txt"), QByteArray("keep"));
    // The session is still good for sound items.
    auto ok = Item(s.local, "", "", "ok.html", 0, "ok");
    EXPECT_TRUE(up.SendUnit(*ok, deco, s.local)) << up.LastError();
}

TEST(Upload, FaultsStampNothingAndStopTheRoot)
{
    // mode, whether the first upload is confirmed
    const std::pair<QString, bool> modes[] = {
        {"rst_mid", false}, {"close_mid", false}, {"no_final", false}, {"r451", false},
        {"close_after_226", true},
    };
    for (const auto &[mode, firstOk] : modes) {
        SCOPED_TRACE(mode.toStdString());
        Site s;
        TestFtpServer server(s.remote, mode);
        ASSERT_TRUE(server.Running());
        TDecoration deco;
        auto first = Item(s.local, "a", "", "big.bin", 12, AllBytes(400000));
        auto second = Item(s.local, "a", "", "next.bin", 12, AllBytes(100));
        TFtpUploader up;
        ASSERT_TRUE(up.ConnectSite(Info(server.Port, ""))) << up.LastError();
        EXPECT_EQ(up.SendUnit(*first, deco, s.local), firstOk) << up.LastError();
        EXPECT_EQ(first->UploadTime != 0.0, firstOk);
        EXPECT_EQ(up.CurDir, firstOk ? "a" : "");
        EXPECT_FALSE(up.SendUnit(*second, deco, s.local)) << "never a silent reconnect";
        EXPECT_EQ(second->UploadTime, 0.0);
        EXPECT_FALSE(QFile::exists(s.remote + "next.bin")) << "nothing lands in the login folder";
        EXPECT_FALSE(QFile::exists(s.remote + "a/next.bin"));
        // A reconnect may log in again but never walks or stores anything.
        const QStringList walk = WalkCommands(server.ReceivedCommands());
        EXPECT_EQ(walk, (QStringList{"MKD a", "CWD a", "STOR big.bin"})) << server.ReceivedCommands();
    }
}

TEST(Upload, AbortDuringATransferStampsNothing)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    auto big = Item(s.local, "", "", "big.bin", 12, AllBytes(8 << 20));
    auto small = Item(s.local, "", "", "small.bin", 12, AllBytes(10));
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    qint64 seen = 0;
    up.Session.OnProgress = [&](qint64 done, qint64 total) {
        seen = done;
        if (total > 0 && done > 0)
            up.Session.Abort();
        return true;
    };
    EXPECT_FALSE(up.SendUnit(*big, deco, s.local));
    EXPECT_GT(seen, 0);
    EXPECT_EQ(big->UploadTime, 0.0);
    EXPECT_FALSE(up.SendUnit(*small, deco, s.local));
    EXPECT_EQ(small->UploadTime, 0.0);
    EXPECT_FALSE(server.ReceivedCommands().contains("STOR small.bin"));
}

// An error thrown by the progress callback stops the transfer and reaches the
// caller once libcurl is done; nothing is stamped and the session sends no more.
TEST(Upload, AnErrorInTheProgressCallbackStopsTheTransfer)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    auto big = Item(s.local, "", "", "big.bin", 12, AllBytes(8 << 20));
    auto small = Item(s.local, "", "", "small.bin", 12, AllBytes(10));
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    int calls = 0;
    up.Session.OnProgress = [&](qint64 done, qint64) {
        ++calls;
        if (done > 0)
            throw std::runtime_error("disk full");
        return true;
    };
    EXPECT_THROW(up.SendUnit(*big, deco, s.local), std::runtime_error);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(big->UploadTime, 0.0);
    EXPECT_TRUE(up.Session.Aborted());
    EXPECT_TRUE(up.Session.Dead());
    EXPECT_FALSE(up.SendUnit(*small, deco, s.local));
    EXPECT_EQ(small->UploadTime, 0.0);
    EXPECT_FALSE(server.ReceivedCommands().contains("STOR small.bin"));
}

TEST(Upload, LoginFailuresAndMissingSiteFolderAreReported)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TFtpUploader up;
    TFTPInfo wrong = Info(server.Port);
    wrong.FTPpass = "bad";
    EXPECT_FALSE(up.ConnectSite(wrong));
    EXPECT_FALSE(up.LastError().isEmpty());
    EXPECT_FALSE(up.ConnectSite(Info(server.Port, "nowhere")));
    EXPECT_FALSE(up.ConnectSite(Info(server.Port, "www\r\nDELE x")));
    EXPECT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
}

TEST(Upload, LoginNoticeIsCollectedOnce)
{
    Site s;
    TestFtpServer server(s.remote, "notice");
    ASSERT_TRUE(server.Running());
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port, ""))) << up.LastError();
    EXPECT_EQ(up.Notice, "Trial ends 2001-12-31\nLogin ok");
}

TEST(Upload, ThroughEverySocksKindWithAndWithoutLogin)
{
    struct Case { const char *name; TestSocksServer::Kind proxy; int socksType; bool login; };
    const Case cases[] = {
        {"socks4 dante", TestSocksServer::Dante, 1, false},
        {"socks5 dante", TestSocksServer::Dante, 3, false},
        {"socks4 login", TestSocksServer::Own, 1, true},
        {"socks4a login", TestSocksServer::Own, 2, true},
        {"socks5 login", TestSocksServer::Own, 3, true},
        {"socks5 none", TestSocksServer::Own, 3, false},
    };
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSocksServer proxy(c.proxy, c.login ? "pu" : "", c.login ? "pp" : "");
        ASSERT_TRUE(proxy.Running());
        TFTPInfo info = Info(server.Port);
        info.FTPServer = c.socksType == 1 ? "127.0.0.1" : "localhost";   // 4a and 5 pass the name on
        info.FTPuseproxy = true;
        info.ProxyServer = "127.0.0.1";
        info.SocksPort = proxy.Port;
        info.SocksType = c.socksType;
        info.UsePLogin = c.login;
        info.ProxyUser = "pu";
        info.ProxyPass = "pp";
        const QString name = QString(c.name).replace(' ', '_') + ".bin";
        auto item = Item(s.local, "", "", name, 12, AllBytes(20000));
        TFtpUploader up;
        ASSERT_TRUE(up.ConnectSite(info)) << up.LastError();
        ASSERT_TRUE(up.SendUnit(*item, deco, s.local)) << up.LastError();
        EXPECT_EQ(ReadBytes(s.remote + "www/" + name), AllBytes(20000));
        EXPECT_GE(proxy.ConnectionCount(), 2) << "control and data went through the proxy\n" << proxy.LogText();
    }
    // A wrong proxy password is a failed connection.
    TestSocksServer strict(TestSocksServer::Own, "pu", "pp");
    TFTPInfo info = Info(server.Port);
    info.FTPuseproxy = true;
    info.ProxyServer = "127.0.0.1";
    info.SocksPort = strict.Port;
    info.SocksType = 3;
    info.UsePLogin = true;
    info.ProxyUser = "pu";
    info.ProxyPass = "wrong";
    TFtpUploader up;
    EXPECT_FALSE(up.ConnectSite(info));
    EXPECT_EQ(strict.ConnectionCount(), 0);
}

TEST(Upload, ASaveDuringTheTransferStillCountsAsAChange)
{
    Site s;
    TestFtpServer server(s.remote);
    ASSERT_TRUE(server.Running());
    TDecoration deco;
    auto item = Item(s.local, "", "", "page.html", 0, QByteArray(2 << 20, 'a'));
    TFtpUploader up;
    ASSERT_TRUE(up.ConnectSite(Info(server.Port))) << up.LastError();
    bool saved = false;
    up.Session.OnProgress = [&](qint64 done, qint64) {
        if (done > 0 && !saved) {   // the editor saves the page while it travels
            QThread::msleep(20);
            item->ModifiedTime = Now();
            saved = true;
        }
        return true;
    };
    ASSERT_TRUE(up.SendUnit(*item, deco, s.local)) << up.LastError();
    ASSERT_TRUE(saved);
    EXPECT_LT(item->UploadTime, item->ModifiedTime) << "the newer content is not on the site";
}
