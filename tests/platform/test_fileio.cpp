// Whole-file writes replace a file only when all of it was written, and a
// copy never replaces its own source.
#include "FileSizeLimit.h"
#include <gtest/gtest.h>
#include "platform/FileIO.h"
#include "TestSupport.h"
#include <QDir>
#include <QFile>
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
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"page.html"}));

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
