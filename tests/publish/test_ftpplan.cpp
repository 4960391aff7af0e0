// The folder walk, the name checks, the charset tag, the upload copy and
// the login notice.
#include "publish/FtpPlan_core.h"
#include "TestSupport.h"
#include "Umask.h"
#include "model/znPclasses.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

static std::ostream &operator<<(std::ostream &os, const QString &s) { return os << s.toStdString(); }

TEST(FolderWalk, MovesBetweenPlacesOfTheSite) {
    struct Case {
        QString curDir, curSub, dir, sub;
        QStringList want;
    };
    const Case cases[] = {
        {"", "", "", "", {}},
        {"", "", "img", "", {"*MKD img", "CWD img"}},
        {"img", "", "img", "icons", {"*MKD icons", "CWD icons"}},
        {"img", "icons", "cgi-bin", "", {"CDUP", "CDUP", "*MKD cgi-bin", "CWD cgi-bin"}},
        {"img", "icons", "", "", {"CDUP", "CDUP"}},
        {"img", "icons", "img", "icons", {}},
        {"img", "icons", "img", "", {"CDUP"}},
        {"img", "a", "img", "b", {"CDUP", "*MKD b", "CWD b"}},
        {"Img", "", "img", "", {"CDUP", "*MKD img", "CWD img"}},   // case matters
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlanFolderWalk(c.curDir, c.curSub, c.dir, c.sub), c.want)
            << c.curDir << "/" << c.curSub << " -> " << c.dir << "/" << c.sub;
}

TEST(RemoteNames, RefusesNamesThatLeaveTheFolderOrSplitACommand) {
    for (const QString &bad : QStringList{"", ".", "..", "a/b", "a\\b", "x\r\nDELE v", QString("a") + QChar(0) + "b",
                                          "tab\there", "del\x7f"})
        EXPECT_FALSE(IsSafeRemoteName(bad)) << bad;
    for (const QString &good : QStringList{"index.html", "a b.htm", "Документ.html", "..a", "x.."})
        EXPECT_TRUE(IsSafeRemoteName(good)) << good;
}

TEST(CharsetTag, InsertsOrCompletesTheContentTypeTag) {
    const QString tag1251 = "<meta http-equiv=\"content-type\" content=\"text/html; Charset=windows-1251\">\r\n";
    const QString tagKoi = "<meta http-equiv=\"content-type\" content=\"text/html; Charset=koi8-r\">\r\n";
    const QString plain = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\">";
    struct Case {
        QString in, name, want;
    };
    const Case cases[] = {
        {"<HTML>\r\n<HEAD>\r\n<TITLE>x</TITLE>\r\n", "windows-1251",
         "<HTML>\r\n<HEAD>" + tag1251 + "\r\n<TITLE>x</TITLE>\r\n"},
        {"hello\r\n", "koi8-r", tagKoi + "hello\r\n"},
        {"<html>text", "koi8-r", "<html>" + tagKoi + "text"},
        // a plain tag after the head position only gets the charset
        {"<html><head>\r\n" + plain + "\r\n", "koi8-r",
         "<html><head>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; Charset=koi8-r\">\r\n"},
        // the same tag right at the head position gets a second tag before it
        {"<html><head>" + plain, "koi8-r", "<html><head>" + tagKoi + plain},
        // a tag naming a charset already gets a second one
        {"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=x\">", "koi8-r",
         "<html><head>" + tagKoi + "<meta http-equiv=\"content-type\" content=\"text/html; charset=x\">"},
    };
    for (const Case &c : cases) EXPECT_EQ(AddCharsetTag(c.in, c.name), c.want) << c.in;
}

TEST(LineEnds, AsciiTextHoldsEachLineEndOnceAsLf) {
    EXPECT_EQ(ToLf("a\nb\r\nc\rd\n\r\n\r\r\n"), QByteArray("a\nb\nc\nd\n\n\n\n"));
    EXPECT_EQ(ToLf(""), QByteArray());
}

// The upload copy "<file>.~ftp" beside a page is open to no one the page
// keeps out, also where an older, wider copy was.
TEST(UploadCopy, IsOpenToNoOneThePageKeepsOut) {
    const QString root = testsupport::NewTempDir();
    const Umask umask(022);
    TUnit unit(TDateTime(0));
    unit.Name = "config.php";
    unit.FilePath = root + unit.Name;
    unit.UnitType.TypeIndex = 0;
    ASSERT_TRUE(testsupport::WriteBytes(unit.FilePath, "<html><head></head>$password</html>"));
    ASSERT_EQ(::chmod(QFile::encodeName(unit.FilePath).constData(), 0600), 0);
    ASSERT_TRUE(testsupport::WriteBytes(unit.FilePath + ".~ftp", "older copy"));
    ASSERT_EQ(::chmod(QFile::encodeName(unit.FilePath + ".~ftp").constData(), 0644), 0);
    TDecoration decoration;
    decoration.AddCharset = 2;
    decoration.CodePageName = "utf-8";
    const TPreparedUpload r = PrepareUpload(unit, decoration, root, true);
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error;
    EXPECT_TRUE(r.UsesCopy);
    EXPECT_EQ(testsupport::ReadBytes(unit.FilePath + ".~ftp"), r.Bytes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(unit.FilePath + ".~ftp").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(LoginNotice, ShowsTheLinesAfterTheMarkerOnce) {
    TNoticeWatch w;
    EXPECT_EQ(w.Feed("331 pw"), "");
    EXPECT_EQ(w.Feed("230-Welcome"), "");
    EXPECT_EQ(w.Feed("230--</H|W\\>-"), "");
    EXPECT_EQ(w.Feed("230-Trial ends 2001-12-31"), "");
    EXPECT_EQ(w.Feed("230 Login ok"), "Trial ends 2001-12-31\nLogin ok");
    EXPECT_EQ(w.Feed("230 Login ok"), "");
    TNoticeWatch plain;
    EXPECT_EQ(plain.Feed("230-Welcome"), "");
    EXPECT_EQ(plain.Feed("230 ok"), "");
}
