// Whole-file writes replace a file only when all of it was written, and a
// copy never replaces its own source.
#include "FileSizeLimit.h"
#include <gtest/gtest.h>
#include "platform/FileIO.h"
#include "TestSupport.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>
#include <csignal>
#include <sys/resource.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(FileIO, WritesReplaceTheFileOnlyWhenComplete) {
    const QString dir = testsupport::NewTempDir();
    const QString path = dir + "page.html";
    ASSERT_TRUE(WriteBytes(path, "old"));
    ASSERT_TRUE(WriteWholeFile(path, "new text"));
    EXPECT_EQ(ReadBytes(path), "new text");

    // A size limit makes the last flush fail: the old file stays, whole.
    // Smaller than the device buffer, so only the final flush meets the limit.
    const QByteArray big(4000, 'x');
    bool written = true;
    {
        FileSizeLimit limit(1000);
        written = WriteWholeFile(path, big);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), "new text");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"page.html"}));

    EXPECT_FALSE(WriteWholeFile(dir + "missing/page.html", "x"));
    EXPECT_FALSE(WriteWholeFile(dir, "x"));
    EXPECT_FALSE(WriteWholeFile(QString(), "x"));
}

TEST(FileIO, ReadsAndCopies) {
    const QString dir = testsupport::NewTempDir();
    QByteArray bytes = "keep";
    EXPECT_FALSE(ReadWholeFile(dir + "none", bytes));
    EXPECT_FALSE(ReadWholeFile(dir, bytes));
    ASSERT_TRUE(WriteBytes(dir + "a.txt", QByteArray("\0\xFF\x7F", 3)));
    ASSERT_TRUE(ReadWholeFile(dir + "a.txt", bytes));
    EXPECT_EQ(bytes, QByteArray("\0\xFF\x7F", 3));

    ASSERT_TRUE(CopyFileOver(dir + "a.txt", dir + "b.txt"));
    EXPECT_EQ(ReadBytes(dir + "b.txt"), QByteArray("\0\xFF\x7F", 3));
    // The same file under another name (a link, another spelling) is never
    // copied over itself.
    ASSERT_TRUE(QFile::link(dir + "a.txt", dir + "link.txt"));
    EXPECT_TRUE(IsSameFile(dir + "a.txt", dir + "link.txt"));
    EXPECT_TRUE(IsSameFile(dir + "a.txt", dir + "../" + QDir(dir).dirName() + "/a.txt"));
    EXPECT_FALSE(CopyFileOver(dir + "link.txt", dir + "a.txt"));
    EXPECT_EQ(ReadBytes(dir + "a.txt"), QByteArray("\0\xFF\x7F", 3));
    EXPECT_FALSE(CopyFileOver(dir + "none", dir + "c.txt"));
    EXPECT_FALSE(QFile::exists(dir + "c.txt"));
}

// A write through a link changes the file it leads to and keeps the link;
// the file keeps its permissions; one that may not be written stays as it is.
TEST(FileIO, WritesGoWhereALinkLeadsAndKeepTheFilesPermissions) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "real/run.pl", "old"));
    QFile script(dir + "real/run.pl");
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(script.setPermissions(exec));
    ASSERT_TRUE(QFile::link(dir + "real/run.pl", dir + "run.pl"));
    ASSERT_TRUE(WriteWholeFile(dir + "run.pl", "new"));
    EXPECT_TRUE(QFileInfo(dir + "run.pl").isSymLink());
    EXPECT_EQ(ReadBytes(dir + "real/run.pl"), "new");
    EXPECT_EQ(QFile(dir + "real/run.pl").permissions() & 0xF0FF, exec);   // owner, group, others

    if (::geteuid() != 0) {   // root may write anything
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner));
        EXPECT_FALSE(WriteWholeFile(dir + "real/run.pl", "blocked"));
        EXPECT_EQ(ReadBytes(dir + "real/run.pl"), "new");
    }
    EXPECT_EQ(QDir(dir + "real").entryList(QDir::Files | QDir::Hidden), QStringList({"run.pl"}));
}

// Our temporary files are hidden and named by the program and the process;
// those no run is busy with any more are removed, nothing else is.
TEST(FileIO, StaleTemporaryFilesOfOursAreRemovedAndNothingElse) {
    EXPECT_TRUE(IsOwnTempFileName(".page.html.kestova-123-a0b9zq"));
    EXPECT_TRUE(IsOwnTempFileName(QStringLiteral(".страница.html.kestova-7-000000")));
    for (const char *name : {"page.html.kestova-123-a0b9zq", ".page.html.kestova-x-a0b9zq", ".page.html.XXXXXX",
                             ".page.html.kestova-123-a0b9z", ".page.html.kestova-123-A0B9ZQ", "page.html.~tmp"})
        EXPECT_FALSE(IsOwnTempFileName(name)) << name;

    QProcess ended;
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForFinished());
    const QString dead = QString::number(ended.processId());
    const QString self = QString::number(::getpid());
    const QString alive = QString::number(::getppid());

    const QString dir = testsupport::NewTempDir();
    const QStringList stale = {".a.html.kestova-" + dead + "-abcdef", ".b.css.kestova-" + self + "-abcdef"};
    const QStringList kept = {".c.html.kestova-" + alive + "-abcdef", "page.html", "page.html.~tmp",
                              ".page.html.XXXXXX", "d.html.kestova-" + dead + "-abcdef"};
    for (const QString &name : stale + kept) ASSERT_TRUE(WriteBytes(dir + name, "x"));
    ASSERT_TRUE(QFile::link(dir + "page.html", dir + ".e.html.kestova-" + dead + "-abcdef"));
    EXPECT_EQ(RemoveStaleTempFiles(dir), 2);
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList expected = kept + QStringList{".e.html.kestova-" + dead + "-abcdef"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(RemoveStaleTempFiles(dir + "missing"), 0);
}
