// The old bytes a write in place keeps in the cache folder: a run killed in
// the write leaves them, and the next start tells a write that finished or
// never began (its copy goes without a word) from a torn one (its copy stays
// and is named, with the time of the write). The runs are real: a child
// process writes and is killed at a chosen system call.
#include "child_support.h"
#include "fileattr_support.h"
#include <gtest/gtest.h>
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include "TestSupport.h"
#include <QDir>
#include <fcntl.h>
#include <sys/syscall.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
// The system calls a write in place is killed at.
bool OpensToWrite(const SyscallStop &s) {
#ifdef SYS_open
    if (s.number == SYS_open) return (s.args[1] & O_ACCMODE) == O_WRONLY && !(s.args[1] & O_CREAT);
#endif
    return s.number == SYS_openat && (s.args[2] & O_ACCMODE) == O_WRONLY && !(s.args[2] & O_CREAT);
}
bool Truncates(const SyscallStop &s) { return s.number == SYS_ftruncate; }
bool Unlinks(const SyscallStop &s) {
#ifdef SYS_unlink
    if (s.number == SYS_unlink) return true;
#endif
    return s.number == SYS_unlinkat;
}

enum class KillAt {
    Opening,   // as it opens the file to write it: it never began
    Truncating,   // the new bytes written over the old, not yet cut to size: torn
    DroppingTheCopy,   // the file whole and new, its copy not yet removed: finished
};

// A run whose clock stands at `when` writes the bytes over the file (which
// has a second name, so it is written in place) and is killed at `at`.
// Returns the kept copy it left ("<pid>-<serial>.old"), empty when it left
// none or was not killed there.
QString KilledWrite(const QString &file, const QByteArray &bytes, TDateTime when, KillAt at) {
    const QDir cache(CacheDir());
    const QStringList before = cache.entryList({"*.old"}, QDir::Files);
    bool truncated = false;
    const TracedEnd end = RunTraced(
        [&] {
            SetClock([when] { return when; });
            return WriteWholeFile(file, bytes);
        },
        [&](const SyscallStop &s) {
            if (!s.entry) return false;
            switch (at) {
            case KillAt::Opening: return OpensToWrite(s);
            case KillAt::Truncating: return Truncates(s);
            case KillAt::DroppingTheCopy: truncated = truncated || Truncates(s); return truncated && Unlinks(s);
            }
            return false;
        });
    if (end != TracedEnd::Killed) return QString();
    QStringList added = cache.entryList({"*.old"}, QDir::Files);
    for (const QString &name : before) added.removeAll(name);
    return added.size() == 1 ? cache.absoluteFilePath(added[0]) : QString();
}

// A file with a second name beside it.
void MakeLinkedFile(const QString &file, const QByteArray &bytes) {
    ASSERT_TRUE(WriteBytes(file, bytes));
    ASSERT_TRUE(MakeHardLink(file, file + ".link"));
}

QStringList KeptFiles() { return QDir(CacheDir()).entryList({"*.old", "*.file"}, QDir::Files | QDir::Hidden); }

TDateTime At(int year, int month, int day, int hour, int min, int sec) {
    return EncodeDate(year, month, day) + EncodeTime(hour, min, sec);
}
}   // namespace

// Runs killed while they wrote files in place: a write that had finished and
// one that had not begun leave nothing for the next start to name; torn
// writes are named, the latest of a file first, with when each began (also
// of a file that is gone since). Records of the previous release, the path
// alone: one whose file still holds the kept bytes goes, the others stay.
TEST(KeptCopies, OnlyATornWritesCopyIsKeptAndNamedWithItsTime) {
    const QString dir = testsupport::NewTempDir();
    const testsupport::ScopedEnv cacheHome("XDG_CACHE_HOME", QFile::encodeName(dir + "cache").constData());
    const QByteArray first = "the page's first text, longer than the texts written after it\n";

    MakeLinkedFile(dir + "finished.html", first);
    const QString finished =
        KilledWrite(dir + "finished.html", "new text\n", At(2026, 12, 1, 9, 0, 0), KillAt::DroppingTheCopy);
    if (finished.isEmpty() &&
        RunTraced([] { return true; }, [](const SyscallStop &) { return false; }) == TracedEnd::NoTracing)
        GTEST_SKIP() << "this system lets no process trace its child";
    ASSERT_FALSE(finished.isEmpty());
    ASSERT_EQ(ReadBytes(dir + "finished.html"), "new text\n");

    MakeLinkedFile(dir + "unbegun.html", first);
    const QString unbegun = KilledWrite(dir + "unbegun.html", "new text\n", At(2026, 12, 2, 9, 0, 0), KillAt::Opening);
    ASSERT_FALSE(unbegun.isEmpty());
    ASSERT_EQ(ReadBytes(dir + "unbegun.html"), first);

    // Two torn writes of one page: the second kept what the first tore.
    const QString torn = dir + "torn.html";
    MakeLinkedFile(torn, first);
    const QString tornFirst = KilledWrite(torn, "second text\n", At(2026, 12, 13, 19, 31, 10), KillAt::Truncating);
    ASSERT_FALSE(tornFirst.isEmpty());
    const QByteArray tornOnce = ReadBytes(torn);
    ASSERT_TRUE(tornOnce.startsWith("second text\n") && tornOnce.size() == first.size()) << tornOnce.toStdString();
    const QString tornLater = KilledWrite(torn, "third\n", At(2026, 12, 14, 8, 5, 0), KillAt::Truncating);
    ASSERT_FALSE(tornLater.isEmpty());

    // A torn write of a page removed since.
    MakeLinkedFile(dir + "gone.html", first);
    const QString gone = KilledWrite(dir + "gone.html", "new\n", At(2026, 11, 30, 23, 59, 59), KillAt::Truncating);
    ASSERT_FALSE(gone.isEmpty());
    ASSERT_TRUE(QFile::remove(dir + "gone.html"));

    // The previous release's records.
    const QString dead = testsupport::EndedProcessId();
    const QString cache = CacheDir();
    ASSERT_TRUE(WriteBytes(dir + "old-unbegun.html", "kept bytes"));
    ASSERT_TRUE(WriteBytes(cache + dead + "-00000a.old", "kept bytes"));
    ASSERT_TRUE(WriteBytes(cache + dead + "-00000a.file", QFile::encodeName(dir + "old-unbegun.html")));
    ASSERT_TRUE(WriteBytes(dir + "old-other.html", "other bytes"));
    ASSERT_TRUE(WriteBytes(cache + dead + "-00000b.old", "kept bytes"));
    ASSERT_TRUE(WriteBytes(cache + dead + "-00000b.file", QFile::encodeName(dir + "old-other.html")));

    const QList<KeptCopy> left = LeftKeptCopies();
    QStringList lines;
    for (const KeptCopy &kept : left) lines << KeptCopyMessage(kept);
    const QString rest = QStringLiteral(" была прервана; его прежнее содержимое сохранено в ");
    EXPECT_EQ(lines, QStringList({
                         "Запись файла " + dir + "gone.html, начатая 30.11.2026 23:59:59," + rest + gone,
                         "Запись файла " + dir + "old-other.html" + rest + cache + dead + "-00000b.old",
                         "Запись файла " + torn + ", начатая 14.12.2026 8:05:00," + rest + tornLater,
                         "Запись файла " + torn + ", начатая 13.12.2026 19:31:10," + rest + tornFirst,
                     }));
    EXPECT_EQ(ReadBytes(tornFirst), first);
    EXPECT_EQ(ReadBytes(tornLater), tornOnce);
    // What was named stays, for the user; the rest is gone.
    QStringList kept;
    for (const QString &copy : {gone, cache + dead + "-00000b.old", tornLater, tornFirst})
        kept << QFileInfo(copy).fileName() << QFileInfo(copy).completeBaseName() + ".file";
    kept.sort();
    EXPECT_EQ(KeptFiles(), kept);
    EXPECT_EQ(LeftKeptCopies().size(), 4);
    for (const QString &name : KeptFiles()) QFile::remove(cache + name);
}

// A record whose run still writes is left alone; a record whose copy never
// came (killed before the file was touched) is dropped; a copy whose record
// cannot be read is not named.
TEST(KeptCopies, ARunningWritesCopyIsLeftAlone) {
    const QString dead = testsupport::EndedProcessId();
    const QString alive = QString::number(::getppid());
    const QString cache = CacheDir();
    ASSERT_TRUE(WriteBytes(cache + dead + "-000002.file", "/site/www/untouched.html"));
    ASSERT_TRUE(WriteBytes(cache + alive + "-000001.old", "busy"));
    ASSERT_TRUE(WriteBytes(cache + alive + "-000001.file", "/site/www/busy.html"));
    EXPECT_EQ(LeftKeptCopies().size(), 0);
    EXPECT_FALSE(QFile::exists(cache + dead + "-000002.file"));
    EXPECT_TRUE(QFile::exists(cache + alive + "-000001.file"));
    EXPECT_TRUE(QFile::exists(cache + alive + "-000001.old"));
    for (const QString &name : QDir(cache).entryList(QDir::Files)) QFile::remove(cache + name);
}

// The record reads back as written, a path with a line break or any letter
// included; anything that is not a whole record of the present form is the
// previous release's, the path alone.
TEST(KeptCopies, TheRecordReadsBackAsWritten) {
    KeptRecord record;
    record.file = QStringLiteral("/site/www/страница\nс переносом.html");
    record.describesWrite = true;
    record.started = 1797190270000;
    record.size = 42;
    record.sha256 = QByteArray(32, '\x5a');
    EXPECT_EQ(ParseKeptRecord(KeptRecordText(record)), record);
    const KeptRecord now = RecordOfWrite("/site/a.html", "new bytes");
    EXPECT_EQ(now.size, 9);
    EXPECT_EQ(now.sha256.toHex(), "11e2defd59f47c7f2aac84d6a5d6747e98e785afffb72c8bb7b05ec74e1d663c");
    EXPECT_EQ(ParseKeptRecord(KeptRecordText(now)), now);

    const QByteArray whole = KeptRecordText(record);
    const QByteArray oldForms[] = {
        "/site/www/page.html",
        "relative/page.html",
        "",
        whole.left(whole.indexOf("file ")),   // no path
        QByteArray(whole).replace("size 42", "size -42"),
        QByteArray(whole).replace("size 42", "size 4x2"),
        QByteArray(whole).replace("sha256 5a", "sha256 5A"),
        QByteArray(whole).replace("sha256 5a5a", "sha256 5a"),
        QByteArray(whole).replace("started 1797190270000", "started 99999999999999999999"),
        QByteArray(whole).replace("kestova-kept 1", "kestova-kept 2"),
        QByteArray(whole).replace("size 42\n", ""),
        QByteArray(whole).replace("file /", QByteArray("file /\0", 7)),
    };
    for (const QByteArray &text : oldForms) {
        const KeptRecord read = ParseKeptRecord(text);
        EXPECT_FALSE(read.describesWrite) << text.toStdString();
        EXPECT_EQ(read.file, QFile::decodeName(text));
        EXPECT_EQ(KeptRecordText(read), QFile::encodeName(read.file));
    }
}
