// Whole-file writes replace a file only when all of it was written, and a
// copy never replaces its own source.
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "Umask.h"
#include "child_support.h"
#include "fileattr_support.h"
#include <gtest/gtest.h>
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "TestSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <unistd.h>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

// Two names of one file are one file, however they lead to it: a hard link,
// a link, another spelling. A copy onto another name of its source refuses
// and says why, leaving the file as it was, date and all; a copy with the
// same bytes is another file.
TEST(FileIO, TwoNamesOfOneFileAreOneFile) {
    const QString dir = testsupport::NewTempDir();
    const QString a = dir + "a.html";
    ASSERT_TRUE(WriteBytes(a, "the page"));
    ASSERT_TRUE(MakeHardLink(a, dir + "b.html"));
    ASSERT_TRUE(QFile::link(a, dir + "link.html"));
    ASSERT_TRUE(WriteBytes(dir + "copy.html", "the page"));
    const QString spelled = dir + "../" + QDir(dir).dirName() + "/./a.html";
    for (const QString &name : {dir + "b.html", dir + "link.html", spelled}) {
        EXPECT_TRUE(IsSameFile(a, name)) << name.toStdString();
        EXPECT_TRUE(IsSameFile(name, a)) << name.toStdString();
        EXPECT_EQ(FileIdentity(name), FileIdentity(a)) << name.toStdString();
    }
    EXPECT_FALSE(IsSameFile(a, dir + "copy.html"));
    EXPECT_NE(FileIdentity(a), FileIdentity(dir + "copy.html"));
    EXPECT_FALSE(IsSameFile(dir + "none.html", dir + "none.html"));

    const QDateTime old = QDateTime::currentDateTime().addYears(-3);
    {
        QFile page(a);
        ASSERT_TRUE(page.open(QIODevice::ReadWrite));
        ASSERT_TRUE(page.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const FileId before = IdOf(a);
    for (const auto &[source, target] :
         {std::pair{a, dir + "b.html"}, std::pair{dir + "b.html", a}, std::pair{dir + "link.html", dir + "b.html"}}) {
        SCOPED_TRACE((source + " -> " + target).toStdString());
        const WriteFailureLog log;
        EXPECT_FALSE(CopyFileOver(source, target));
        EXPECT_EQ(log.Of(target).step, WriteStep::SameFile);
        EXPECT_EQ(WriteFailureText(log.Of(target)), "Это тот же файл, что и " + source + ".");
        EXPECT_FALSE(WriteNarrowCopyOf(source, target, "a copy"));
        EXPECT_EQ(WriteFailureText(log.Of(target)), "Это тот же файл, что и " + source + ".");
    }
    EXPECT_EQ(ReadBytes(a), "the page");
    EXPECT_EQ(IdOf(a).inode, before.inode);
    EXPECT_EQ(IdOf(a).links, 2u);
    EXPECT_EQ(QFileInfo(a).lastModified(), old);
    EXPECT_TRUE(CopyFileOver(dir + "copy.html", dir + "b.html"));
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

    const QString dead = testsupport::EndedProcessId();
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

// Why a write failed, found where it failed: a new file in a folder that
// may not be written, a file that may not be written, a size limit (as a
// full disk), a folder that is a file, a missing folder, a folder in place of
// the file and a copy whose source cannot be read. The old file stays whole.
TEST(FileIO, AFailedWriteSaysWhy) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "locked/page.html", "old"));
    ASSERT_TRUE(WriteBytes(dir + "open/readonly.html", "old"));
    ASSERT_TRUE(WriteBytes(dir + "open/page.html", "old"));
    ASSERT_TRUE(WriteBytes(dir + "plain", "x"));
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile(dir + "open/readonly.html").setPermissions(readOnly));
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    struct Case {
        QString what;
        QString target;
        QString source;   // a copy's source; empty: the bytes are written
        rlim_t limit;   // a file-size limit; 0: none
        WriteStep step;
        int error;
        QString place;
        QString reason;
    };
    const QByteArray bytes(4000, 'x');
    const Case cases[] = {
        {"new file in a read-only folder", dir + "locked/new.html", "", 0, WriteStep::CreateTemp, EACCES,
         dir + "locked", "Нет прав на запись в каталог " + dir + "locked."},
        {"read-only file", dir + "open/readonly.html", "", 0, WriteStep::Target, EACCES, dir + "open/readonly.html",
         "Нет прав на запись в этот файл."},
        {"size limit", dir + "open/page.html", "", 1000, WriteStep::Write, EFBIG, dir + "open/page.html",
         "Файл больше, чем разрешено записывать этой программе."},
        {"folder is a file", dir + "plain/page.html", "", 0, WriteStep::Target, ENOTDIR, dir + "plain/page.html",
         "Часть пути к файлу не является каталогом: " + dir + "plain."},
        {"missing folder", dir + "missing/page.html", "", 0, WriteStep::Target, ENOENT, dir + "missing",
         "Нет такого файла или каталога: " + dir + "missing."},
        {"a folder", dir + "open", "", 0, WriteStep::Target, EISDIR, dir + "open", "Это каталог, а не файл."},
        {"unreadable source", dir + "open/copy.html", dir + "none.html", 0, WriteStep::ReadSource, 0, dir + "none.html",
         "Не удалось прочитать файл " + dir + "none.html."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const QByteArray before = ReadBytes(c.target);
        const WriteFailureLog log;
        bool written = true;
        {
            const PermissionBitsBind bind;
            if (c.error == EACCES) {
                // Root may still be above the bits (an old kernel): the row cannot fail then.
                const QString bound = c.step == WriteStep::Target ? c.target : c.place;
                if (PermissionBitsBind::MayWrite(QFile::encodeName(bound).constData())) {
                    GTEST_LOG_(INFO) << "the permission bits do not bind here: " << c.what.toStdString();
                    continue;
                }
            }
            std::optional<FileSizeLimit> limit;
            if (c.limit > 0) limit.emplace(c.limit);
            written = c.source.isEmpty() ? WriteWholeFile(c.target, bytes) : CopyFileOver(c.source, c.target);
        }
        EXPECT_FALSE(written);
        const WriteFailure failure = log.Of(c.target);
        EXPECT_EQ(failure.step, c.step);
        EXPECT_EQ(failure.error, c.error) << std::strerror(failure.error);
        EXPECT_EQ(failure.place, c.place);
        EXPECT_EQ(SaveErrorMessage(c.target, failure), "Ошибка при сохранении файла " + c.target + "\n" + c.reason);
        EXPECT_EQ(ReadBytes(c.target), before);
    }
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::WriteOwner | QFile::ExeOwner));
    for (const char *folder : {"locked", "open"})
        EXPECT_EQ(QDir(dir + folder).entryList(QDir::Files | QDir::Hidden).filter(".kestova-"), QStringList())
            << folder;
}

// The reason line as the user reads it, in Russian; where the old bytes of
// a file written in place could not be kept, it names the cache folder.
// Without a reason the message is the one line it always was.
TEST(FileIO, SaveErrorMessageNamesTheReason) {
    const QString keep = "Не удалось сохранить прежнее содержимое файла";
    const struct {
        WriteStep step;
        int error;
        QString reason;
    } cases[] = {
        {WriteStep::CreateTemp, EACCES, "Нет прав на запись в каталог /site/www."},
        {WriteStep::Rename, EPERM, "Нет прав на запись в каталог /site/www."},
        {WriteStep::Target, EACCES, "Нет прав на запись в этот файл."},
        {WriteStep::Write, ENOSPC, "На диске нет свободного места."},
        {WriteStep::Sync, ENOSPC, "На диске нет свободного места."},
        {WriteStep::CreateTemp, EDQUOT, "На диске нет свободного места."},
        {WriteStep::Write, EFBIG, "Файл больше, чем разрешено записывать этой программе."},
        {WriteStep::Target, ENOENT, "Нет такого файла или каталога: /site/www."},
        {WriteStep::Target, ENOTDIR, "Часть пути к файлу не является каталогом: /site/www."},
        {WriteStep::Target, EROFS, "Файловая система доступна только для чтения."},
        {WriteStep::Target, EISDIR, "Это каталог, а не файл."},
        {WriteStep::CreateTemp, ENAMETOOLONG, "Слишком длинное имя файла."},
        {WriteStep::Target, ELOOP, "В пути к файлу слишком много символических ссылок."},
        {WriteStep::Sync, EIO, "Ошибка ввода-вывода на диске."},
        {WriteStep::CreateTemp, EEXIST, "Файл уже существует."},
        {WriteStep::Target, ETXTBSY, "Файл занят: это выполняемая сейчас программа."},
        {WriteStep::CreateTemp, EMFILE, "Программа открыла слишком много файлов."},
        {WriteStep::CreateTemp, ENFILE, "В системе открыто слишком много файлов."},
        {WriteStep::Write, ENOMEM, "Недостаточно памяти."},
        {WriteStep::Rename, EBUSY, "Файл или устройство занято."},
        {WriteStep::Write, EACCES, "Нет прав доступа."},
        {WriteStep::KeepOld, ENOSPC, keep + " в каталоге /site/www: на диске нет свободного места."},
        {WriteStep::KeepOld, EFBIG,
         keep + " в каталоге /site/www: файл больше, чем разрешено записывать этой программе."},
        {WriteStep::KeepOld, ENOENT, keep + ": каталог /site/www не существует и не может быть создан."},
        {WriteStep::KeepOld, EACCES, keep + ": нет прав на запись в каталог /site/www."},
        {WriteStep::KeepOld, EIO, keep + " в каталоге /site/www: ошибка ввода-вывода на диске."},
        {WriteStep::SameFile, 0, "Это тот же файл, что и /site/www."},
    };
    for (const auto &c : cases) {
        const WriteFailure failure{c.step, c.error, "/site/www"};
        EXPECT_EQ(WriteFailureText(failure), c.reason) << c.error;
        EXPECT_EQ(SaveErrorMessage("/site/www/a.html", failure),
                  "Ошибка при сохранении файла /site/www/a.html\n" + c.reason);
    }
    EXPECT_EQ(WriteFailureText(WriteFailure{}), QString());
    EXPECT_EQ(SaveErrorMessage("/site/a.html", WriteFailure{}), "Ошибка при сохранении файла /site/a.html");
    EXPECT_EQ(SaveErrorMessage("/site/a.html", QString("why")), "Ошибка при сохранении файла /site/a.html\nwhy");
}

// A log sees the writes of its own thread while it lives, under any spelling
// of the file's path; the last write of a file decides, and a log inside
// another leaves the outer one seeing the same.
TEST(FileIO, WriteFailureLogsSeeTheirThreadsWritesWhileTheyLive) {
    const QString dir = testsupport::NewTempDir();
    const QString bad = dir + "missing/a.html";
    WriteFailure before;
    {
        const WriteFailureLog outer;
        WriteWholeFile(bad, "x");   // before the inner log
        {
            const WriteFailureLog inner;
            EXPECT_FALSE(inner.Of(bad).Failed());
            // Another thread's failure is not this thread's.
            std::thread([&bad] { WriteWholeFile(bad + "x", "x"); }).join();
            EXPECT_FALSE(inner.Of(bad + "x").Failed());
            EXPECT_FALSE(WriteWholeFile(dir + "plain/../missing/b.html", "x"));
            EXPECT_EQ(inner.Of(dir + "missing/b.html").step, WriteStep::Target);
            EXPECT_EQ(outer.Of(dir + "missing/./b.html").error, ENOENT);
        }
        EXPECT_EQ(outer.Of(bad).error, ENOENT);
        // A write of the file that succeeds later clears its failure.
        ASSERT_TRUE(QDir().mkpath(dir + "missing"));
        EXPECT_TRUE(WriteWholeFile(bad, "x"));
        EXPECT_FALSE(outer.Of(bad).Failed());
        before = outer.Of(dir + "missing/b.html");
    }
    EXPECT_EQ(before.error, ENOENT);
    // A log made later sees nothing of before.
    const WriteFailureLog later;
    EXPECT_FALSE(later.Of(dir + "missing/b.html").Failed());
}

// ------------------------------------------------------------- a file-size limit

namespace {
// The files the limited child writes over; 4000 bytes never fit its limit.
const QByteArray kBig(4000, 'x');

// In the child: the limit as a shell's "ulimit -f" sets it, with the
// signal's default action, then a save, a page's backup copy and a first
// seeding past it. Each fails and the child goes on to say so.
void WritePastTheLimit(const QString &dir) {
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const WriteFailureLog log;
    EXPECT_FALSE(WriteWholeFile(dir + "page.html", kBig));
    EXPECT_EQ(WriteFailureText(log.Of(dir + "page.html")), "Файл больше, чем разрешено записывать этой программе.");
    EXPECT_FALSE(MakeNarrowCopyOf(dir + "big.html", dir + "big.html.~tmp"));
    EXPECT_FALSE(SeedFolder(dir + "shipped", dir + "seeded", dir + "seeded/seeded.lst"));
    EXPECT_TRUE(WriteWholeFile(dir + "done", "the child went on"));
}
}   // namespace

// A write past the file-size limit fails like a full disk and ends nothing:
// a child process under a real limit, whose signal the program's own code
// makes harmless. The old files stay, no temporary file or half copy is left.
TEST(FileIO, AWritePastTheSizeLimitFailsAndTheProgramGoesOn) {
    if (qEnvironmentVariableIsSet("FILEIO_LIMITED_CHILD")) {
        WritePastTheLimit(qEnvironmentVariable("FILEIO_LIMITED_CHILD"));
        return;
    }
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "page.html", "old"));
    ASSERT_TRUE(WriteBytes(dir + "big.html", kBig));
    ASSERT_TRUE(WriteBytes(dir + "shipped/init/small.ini", "small"));
    ASSERT_TRUE(WriteBytes(dir + "shipped/init/large.ini", kBig));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FILEIO_LIMITED_CHILD", dir);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=FileIO.AWritePastTheSizeLimitFailsAndTheProgramGoesOn"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child was ended by a signal\n" << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(ReadBytes(dir + "done"), "the child went on");
    EXPECT_EQ(ReadBytes(dir + "page.html"), "old");
    EXPECT_FALSE(QFile::exists(dir + "big.html.~tmp"));
    EXPECT_EQ(ReadBytes(dir + "seeded/init/small.ini"), "small");
    EXPECT_FALSE(QFile::exists(dir + "seeded/init/large.ini"));
    for (const QString &folder : {dir, dir + "seeded/init"})
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".kestova-"), QStringList())
            << folder.toStdString();
}

// ------------------------------------------------------------- owner, links, read-only folders

namespace {
// What the cache folder holds of kept copies.
QStringList KeptFiles() { return QDir(CacheDir()).entryList({"*.old", "*.file"}, QDir::Files | QDir::Hidden); }
}   // namespace

// A save keeps the file's owner and group: as root through the new file
// (the rename stays), as a user who may not give files away by writing the
// file in place. A file with a second name is written in place, so both
// names keep showing the one file.
TEST(FileIO, ASaveKeepsTheFilesOwnerGroupAndLinks) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "a.html", "old a"));
    ASSERT_TRUE(QFile::link(dir + "a.html", dir + "link.html"));
    ASSERT_TRUE(MakeHardLink(dir + "a.html", dir + "b.html"));
    const FileId linked = IdOf(dir + "a.html");
    ASSERT_EQ(linked.links, 2u);
    ASSERT_TRUE(WriteWholeFile(dir + "link.html", "new a, a longer text than before"));
    for (const char *name : {"a.html", "b.html"}) {
        EXPECT_EQ(ReadBytes(dir + name), "new a, a longer text than before") << name;
        EXPECT_EQ(IdOf(dir + name).inode, linked.inode) << name;
    }
    ASSERT_TRUE(WriteWholeFile(dir + "b.html", "short"));
    EXPECT_EQ(ReadBytes(dir + "a.html"), "short");
    EXPECT_EQ(IdOf(dir + "a.html").links, 2u);

    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    ASSERT_TRUE(WriteBytes(dir + "nobody.html", "old"));
    ASSERT_TRUE(QFile(dir + "nobody.html")
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                    QFile::ReadOther | QFile::WriteOther));
    ASSERT_TRUE(GiveTo(dir + "nobody.html", kNobody, kNobody));
    const ino_t before = IdOf(dir + "nobody.html").inode;
    ASSERT_TRUE(WriteWholeFile(dir + "nobody.html", "saved by root"));
    FileId saved = IdOf(dir + "nobody.html");
    EXPECT_EQ(ReadBytes(dir + "nobody.html"), "saved by root");
    EXPECT_EQ(saved.uid, kNobody);
    EXPECT_EQ(saved.gid, gid_t(kNobody));
    EXPECT_NE(saved.inode, before);   // replaced whole, as a kill cannot tear it
    EXPECT_EQ(QFile(dir + "nobody.html").permissions() & 0x0FFF, QFile::Permissions(0x0666));

    // Without the right to give files away: written in place, owner kept.
    {
        const PermissionBitsBind bind(1u << CAP_CHOWN);
        ASSERT_TRUE(WriteWholeFile(dir + "nobody.html", "saved in place"));
    }
    EXPECT_EQ(ReadBytes(dir + "nobody.html"), "saved in place");
    saved = IdOf(dir + "nobody.html");
    EXPECT_EQ(saved.uid, kNobody);
    EXPECT_EQ(saved.gid, gid_t(kNobody));
    EXPECT_EQ(KeptFiles(), QStringList());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"a.html", "b.html", "link.html", "nobody.html"}));
}

// A file the user may write in a folder the user may not: written in place,
// nothing new in the folder, the kept copy dropped. A write in place that
// fails (a size limit) puts the old bytes back.
TEST(FileIO, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "locked/page.html", "old text"));
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly));
    const QStringList listing = QDir(dir + "locked").entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const ino_t inode = IdOf(dir + "locked/page.html").inode;
    bool written = false, limited = true;
    WriteFailure failure;
    {
        const PermissionBitsBind bind;
        if (PermissionBitsBind::MayWrite(QFile::encodeName(dir + "locked").constData())) {
            ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::WriteOwner));
            GTEST_SKIP() << "the permission bits do not bind here";
        }
        written = WriteWholeFile(dir + "locked/page.html", "new text\n");
        const WriteFailureLog log;
        {
            FileSizeLimit limit(1000);
            limited = WriteWholeFile(dir + "locked/page.html", kBig);
        }
        failure = log.Of(dir + "locked/page.html");
    }
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::WriteOwner));
    EXPECT_TRUE(written);
    EXPECT_FALSE(limited);
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(ReadBytes(dir + "locked/page.html"), "new text\n");
    EXPECT_EQ(IdOf(dir + "locked/page.html").inode, inode);
    EXPECT_EQ(QDir(dir + "locked").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
    EXPECT_EQ(KeptFiles(), QStringList());
}

// Where no copy of the old bytes can be kept (a home folder the user has
// none of), the file in a read-only folder is not written at all, and the
// reason named is the folder's.
TEST(FileIO, WithoutAPlaceForTheOldBytesAReadOnlyFolderRefusesTheSave) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "locked/page.html", "old text"));
    ASSERT_TRUE(WriteBytes(dir + "plain-file", "not a folder"));
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir + "plain-file/cache"));
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly));
    bool written = true;
    WriteFailure failure;
    bool binds = true;
    {
        const PermissionBitsBind bind;
        binds = !PermissionBitsBind::MayWrite(QFile::encodeName(dir + "locked").constData());
        if (binds) {
            const WriteFailureLog log;
            written = WriteWholeFile(dir + "locked/page.html", "new text\n");
            failure = log.Of(dir + "locked/page.html");
        }
    }
    qputenv("XDG_CACHE_HOME", cacheBefore);
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::WriteOwner));
    if (!binds) GTEST_SKIP() << "the permission bits do not bind here";
    EXPECT_FALSE(written);
    EXPECT_EQ(failure.error, EACCES);
    EXPECT_EQ(failure.place, dir + "locked");
    EXPECT_EQ(ReadBytes(dir + "locked/page.html"), "old text");
}

// Where the old bytes of a file in a read-only folder cannot be kept (here
// past the file-size limit, as on a full disk), the reason named is that,
// not the folder.
TEST(FileIO, WhereTheOldBytesCannotBeKeptTheReasonIsWhatFailed) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "locked/page.html", kBig));
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly));
    bool written = true, binds = true;
    WriteFailure failure;
    {
        const PermissionBitsBind bind;
        binds = !PermissionBitsBind::MayWrite(QFile::encodeName(dir + "locked").constData());
        if (binds) {
            const WriteFailureLog log;
            FileSizeLimit limit(1000);   // the new text fits, the old does not
            written = WriteWholeFile(dir + "locked/page.html", "new text\n");
            failure = log.Of(dir + "locked/page.html");
        }
    }
    ASSERT_TRUE(QFile(dir + "locked").setPermissions(readOnly | QFile::WriteOwner));
    if (!binds) GTEST_SKIP() << "the permission bits do not bind here";
    EXPECT_FALSE(written);
    EXPECT_EQ(failure.step, WriteStep::KeepOld);
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(WriteFailureText(failure), "Не удалось сохранить прежнее содержимое файла в каталоге " +
                                             AbsoluteCleanPath(CacheDir()) +
                                             ": файл больше, чем разрешено записывать этой программе.");
    EXPECT_EQ(ReadBytes(dir + "locked/page.html"), kBig);
    EXPECT_EQ(KeptFiles(), QStringList());
}

// A page with two names is written in place. Where the cache folder's disk
// is full (a small file system of its own) while the page's has room, the
// reason names the cache folder; the page stays as it was and the cache
// folder holds nothing of the write.
TEST(FileIO, WhereTheCacheFoldersDiskIsFullTheReasonNamesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    const QString dir = testsupport::NewTempDir();
    const QByteArray old(256 * 1024, 'o');
    ASSERT_TRUE(WriteBytes(dir + "page.html", old));
    ASSERT_TRUE(MakeHardLink(dir + "page.html", dir + "second.html"));
    ASSERT_TRUE(QDir().mkpath(dir + "cache"));
    const ChildResult result = RunInChild([&dir]() -> QByteArray {
        // A mount of this child's own, gone with it.
        const QByteArray cache = QFile::encodeName(dir + "cache");
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kestova-test", cache.constData(), "tmpfs", 0, "size=64k") != 0)
            return "no mount: " + QByteArray(std::strerror(errno));
        qputenv("XDG_CACHE_HOME", cache);
        const WriteFailureLog log;
        const bool written = WriteWholeFile(dir + "page.html", "new text");
        const QStringList left = QDir(dir + "cache/kestova").entryList(QDir::Files | QDir::Hidden);
        return QByteArray(written ? "written" : "not written") + '\n' +
               WriteFailureText(log.Of(dir + "page.html")).toUtf8() + '\n' + left.join(' ').toUtf8();
    });
    ASSERT_TRUE(result.exited);
    if (result.out.startsWith("no mount")) GTEST_SKIP() << result.out.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.out), "not written\nНе удалось сохранить прежнее содержимое файла в каталоге " +
                                                 dir + "cache/kestova: на диске нет свободного места.\n");
    EXPECT_EQ(ReadBytes(dir + "page.html"), old);
}

// Without a cache folder and none to be made (a home folder that does not
// exist, in a folder that takes no new one), a page with two names is not
// written, and the reason names the cache folder.
TEST(FileIO, WithoutAHomeFolderTheReasonNamesTheCacheFolder) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "page.html", "old text"));
    ASSERT_TRUE(MakeHardLink(dir + "page.html", dir + "second.html"));
    ASSERT_TRUE(QDir().mkpath(dir + "locked"));
    ASSERT_TRUE(SetMode(dir + "locked", 0555));
    const QString home = dir + "locked/home";
    bool written = true, binds = true;
    WriteFailure failure;
    {
        const testsupport::ScopedEnv noCache("XDG_CACHE_HOME", nullptr);
        const testsupport::ScopedEnv noHome("HOME", QFile::encodeName(home).constData());
        const PermissionBitsBind bind;
        binds = !PermissionBitsBind::MayWrite(QFile::encodeName(dir + "locked").constData());
        if (binds) {
            const WriteFailureLog log;
            written = WriteWholeFile(dir + "page.html", "new text");
            failure = log.Of(dir + "page.html");
        }
    }
    ASSERT_TRUE(SetMode(dir + "locked", 0755));
    if (!binds) GTEST_SKIP() << "the permission bits do not bind here";
    EXPECT_FALSE(written);
    EXPECT_EQ(WriteFailureText(failure), "Не удалось сохранить прежнее содержимое файла: каталог " + home +
                                             "/.cache/kestova не существует и не может быть создан.");
    EXPECT_EQ(ReadBytes(dir + "page.html"), "old text");
    EXPECT_FALSE(QFileInfo::exists(home));
}

// ------------------------------------------------------------- ACLs, attributes and copies

namespace {
// The owner and the web server's user may write, the group only read.
const QByteArray kWebAcl = Acl({{kUserObj, 6}, {kUser, 6, kNobody}, {kGroupObj, 4}, {kMask, 6}, {kOther, 0}});
}   // namespace

// A save keeps the file's ACL and extended attributes, and the group gains
// nothing: with root's powers and bound by the permission bits alike. A
// folder's default ACL does not come onto a file that had none.
TEST(FileIO, ASaveKeepsTheFilesAclAndAttributes) {
    const QString dir = testsupport::NewTempDir();
    if (const QString why = AttributesUnsupported(dir, kWebAcl); !why.isEmpty())
        GTEST_SKIP() << "the temporary folder's file system takes no " << why.toStdString();
    const QString page = dir + "page.html";
    ASSERT_TRUE(WriteBytes(page, "old"));
    ASSERT_TRUE(SetMode(page, 0640));
    ASSERT_TRUE(SetAttribute(page, kAccess, kWebAcl));
    ASSERT_TRUE(SetAttribute(page, "user.origin", "upload 7"));
    const unsigned mode = ModeOf(page);
    ASSERT_EQ(mode, 0660u);   // the mask shows in the group's place
    for (const bool bound : {false, true}) {
        const QByteArray text = bound ? "saved bound by the bits" : "saved with every power";
        {
            std::optional<PermissionBitsBind> bind;
            if (bound) bind.emplace();
            ASSERT_TRUE(WriteWholeFile(page, text));
        }
        EXPECT_EQ(ReadBytes(page), text);
        EXPECT_EQ(Attribute(page, kAccess), kWebAcl) << "bound: " << bound;
        EXPECT_EQ(Attribute(page, "user.origin"), QByteArray("upload 7")) << "bound: " << bound;
        EXPECT_EQ(ModeOf(page), mode) << "bound: " << bound;
    }
    EXPECT_EQ(KeptFiles(), QStringList());

    ASSERT_TRUE(WriteBytes(dir + "shared/plain.html", "old"));
    ASSERT_TRUE(SetMode(dir + "shared/plain.html", 0640));
    ASSERT_TRUE(SetAttribute(dir + "shared", kDefault,
                             Acl({{kUserObj, 7}, {kUser, 7, kNobody}, {kGroupObj, 5}, {kMask, 7}, {kOther, 5}})));
    ASSERT_TRUE(WriteWholeFile(dir + "shared/plain.html", "new"));
    EXPECT_EQ(ReadBytes(dir + "shared/plain.html"), "new");
    EXPECT_EQ(Attribute(dir + "shared/plain.html", kAccess), std::nullopt);
    EXPECT_EQ(ModeOf(dir + "shared/plain.html"), 0640u);
    EXPECT_EQ(QDir(dir + "shared").entryList(QDir::Files | QDir::Hidden), QStringList({"plain.html"}));
}

// A copy of a file (a backup, an upload copy) is open to no one the file
// keeps out: at most the file's read and write bits, only its owner's where
// an ACL grants more than the bits tell, no ACL of its own; an older copy is
// replaced and follows the file as it now is.
TEST(FileIO, ACopyIsOpenToNoOneTheFileKeepsOut) {
    const QString dir = testsupport::NewTempDir();
    const bool acls = AttributesUnsupported(dir, kWebAcl).isEmpty();
    const Umask umask(022);
    struct Case {
        const char *name;
        mode_t mode;
        bool acl;
        int olderCopy;   // the mode of a copy already there; -1: none
        unsigned want;
    };
    const Case cases[] = {
        {"a private page", 0600, false, -1, 0600},
        {"a shared page", 0644, false, -1, 0644},
        {"a group's page", 0640, false, -1, 0640},
        {"a read-only page", 0444, false, -1, 0444},
        {"a script", 0755, false, -1, 0644},
        {"a private page with an older, wider copy", 0600, false, 0666, 0600},
        {"a page with an older, narrower copy", 0644, false, 0600, 0644},
        {"a page with an ACL", 0640, true, -1, 0600},
    };
    for (const Case &c : cases) {
        if (c.acl && !acls) continue;
        SCOPED_TRACE(c.name);
        const QString file = dir + c.name + ".html", copy = file + ".~tmp";
        ASSERT_TRUE(WriteBytes(file, "the page"));
        ASSERT_TRUE(SetMode(file, c.mode));
        if (c.acl) {
            ASSERT_TRUE(SetAttribute(file, kAccess, kWebAcl));
        }
        if (c.olderCopy >= 0) {
            ASSERT_TRUE(WriteBytes(copy, "an older copy"));
            ASSERT_TRUE(SetMode(copy, mode_t(c.olderCopy)));
        }
        ASSERT_TRUE(WriteNarrowCopyOf(file, copy, "the copy"));
        EXPECT_EQ(ReadBytes(copy), "the copy");
        EXPECT_EQ(ModeOf(copy), c.want);
        EXPECT_EQ(Attribute(copy, kAccess), std::nullopt);
        EXPECT_EQ(IdOf(copy).uid, IdOf(file).uid);
        EXPECT_EQ(IdOf(copy).gid, IdOf(file).gid);
    }
    if (acls) {
        // A folder's default ACL (the web server's user may read all) does
        // not open the copy of a file that keeps that user out.
        ASSERT_TRUE(WriteBytes(dir + "web/config.php", "<?php $password = 'x';"));
        ASSERT_TRUE(SetMode(dir + "web/config.php", 0640));
        ASSERT_TRUE(SetAttribute(dir + "web", kDefault,
                                 Acl({{kUserObj, 7}, {kUser, 5, kNobody}, {kGroupObj, 5}, {kMask, 7}, {kOther, 5}})));
        ASSERT_TRUE(MakeNarrowCopyOf(dir + "web/config.php", dir + "web/config.php.~tmp"));
        EXPECT_EQ(ReadBytes(dir + "web/config.php.~tmp"), "<?php $password = 'x';");
        EXPECT_EQ(Attribute(dir + "web/config.php.~tmp", kAccess), std::nullopt);
        EXPECT_EQ(ModeOf(dir + "web/config.php.~tmp"), 0640u);
    }
    // What names the copy is replaced, not followed: a link there keeps
    // what it leads to. The original itself is never its own copy.
    ASSERT_TRUE(WriteBytes(dir + "elsewhere.txt", "not the copy"));
    ASSERT_TRUE(QFile::link(dir + "elsewhere.txt", dir + "linked.html.~tmp"));
    ASSERT_TRUE(WriteBytes(dir + "linked.html", "linked page"));
    ASSERT_TRUE(MakeNarrowCopyOf(dir + "linked.html", dir + "linked.html.~tmp"));
    EXPECT_FALSE(QFileInfo(dir + "linked.html.~tmp").isSymLink());
    EXPECT_EQ(ReadBytes(dir + "linked.html.~tmp"), "linked page");
    EXPECT_EQ(ReadBytes(dir + "elsewhere.txt"), "not the copy");
    ASSERT_TRUE(MakeHardLink(dir + "linked.html", dir + "hard.html"));
    EXPECT_FALSE(WriteNarrowCopyOf(dir + "linked.html", dir + "hard.html", "copy"));
    EXPECT_FALSE(WriteNarrowCopyOf(dir + "linked.html", dir + "linked.html", "copy"));
    EXPECT_EQ(ReadBytes(dir + "linked.html"), "linked page");
    EXPECT_FALSE(MakeNarrowCopyOf(dir + "missing.html", dir + "missing.html.~tmp"));
    EXPECT_FALSE(QFileInfo::exists(dir + "missing.html.~tmp"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(".kestova-"), QStringList());
}

// As root a copy takes the file's owner and group; without the right to
// give files away, a group or a class that the copy does not share with the
// file gets nothing. In a read-only folder an older copy is fitted, then
// written in place.
TEST(FileIO, ACopyTakesTheFilesOwnerOrKeepsItsGroupOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    const QString dir = testsupport::NewTempDir();
    const Umask umask(022);
    const QString file = dir + "page.html";
    ASSERT_TRUE(WriteBytes(file, "nobody's page"));
    ASSERT_TRUE(SetMode(file, 0640));
    ASSERT_TRUE(GiveTo(file, kNobody, kNobody));
    ASSERT_TRUE(MakeNarrowCopyOf(file, file + ".~tmp"));
    EXPECT_EQ(IdOf(file + ".~tmp").uid, kNobody);
    EXPECT_EQ(IdOf(file + ".~tmp").gid, gid_t(kNobody));
    EXPECT_EQ(ModeOf(file + ".~tmp"), 0640u);

    // Without that right (bound by the permission bits, too): the copy is
    // root's, in root's group. Neither the file's group, nor its owner when
    // that is another, gets through the copy's group or others' bits more
    // than the file gives them.
    struct Case {
        uid_t owner;
        mode_t mode;
        unsigned want;
    };
    const Case cases[] = {{0, 0640, 0600},       {0, 0604, 0600},       {0, 0664, 0604},       {0, 0646, 0604},
                          {kNobody, 0644, 0604}, {kNobody, 0604, 0600}, {kNobody, 0446, 0404}, {kNobody, 0666, 0606}};
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::number(c.owner) + " " + QString::number(c.mode, 8)).toStdString());
        ASSERT_TRUE(GiveTo(file, c.owner, kNobody));
        ASSERT_TRUE(SetMode(file, c.mode));
        {
            const PermissionBitsBind bind(1u << CAP_CHOWN);
            ASSERT_TRUE(MakeNarrowCopyOf(file, file + ".~ftp"));
        }
        EXPECT_EQ(IdOf(file + ".~ftp").uid, ::geteuid());
        EXPECT_NE(IdOf(file + ".~ftp").gid, gid_t(kNobody));
        EXPECT_EQ(ModeOf(file + ".~ftp"), c.want);
    }
    ASSERT_TRUE(GiveTo(file, kNobody, kNobody));

    // The folder takes no new file: the older copy (root's, wider) is
    // rewritten where it is, given the file's owner and bits first.
    ASSERT_TRUE(SetMode(file, 0600));
    ASSERT_TRUE(WriteBytes(dir + "page.html.~tmp", "older copy"));
    ASSERT_TRUE(GiveTo(dir + "page.html.~tmp", 0, 0));
    ASSERT_TRUE(SetMode(dir + "page.html.~tmp", 0644));
    const ino_t inode = IdOf(dir + "page.html.~tmp").inode;
    ASSERT_TRUE(SetMode(dir, 0555));
    bool copied = false, binds = true;
    {
        const PermissionBitsBind bind;
        binds = !PermissionBitsBind::MayWrite(QFile::encodeName(dir).constData());
        if (binds) copied = WriteNarrowCopyOf(file, dir + "page.html.~tmp", "fresh copy");
    }
    ASSERT_TRUE(SetMode(dir, 0755));
    if (!binds) GTEST_SKIP() << "the permission bits do not bind here";
    EXPECT_TRUE(copied);
    EXPECT_EQ(ReadBytes(dir + "page.html.~tmp"), "fresh copy");
    EXPECT_EQ(IdOf(dir + "page.html.~tmp").inode, inode);
    EXPECT_EQ(IdOf(dir + "page.html.~tmp").uid, kNobody);
    EXPECT_EQ(ModeOf(dir + "page.html.~tmp"), 0600u);
    EXPECT_EQ(KeptFiles(), QStringList());
}

// A file that holds secrets is its owner's alone when it is new; one that
// was there keeps its permissions.
TEST(FileIO, APrivateFileIsItsOwnersAloneWhenNew) {
    const QString dir = testsupport::NewTempDir();
    const Umask umask(022);
    ASSERT_TRUE(WritePrivateFile(dir + "new.ini", "[s]\npass=x\n"));
    EXPECT_EQ(ModeOf(dir + "new.ini"), 0600u);
    ASSERT_TRUE(WriteBytes(dir + "shared.ini", "[s]\n"));
    ASSERT_TRUE(SetMode(dir + "shared.ini", 0640));
    ASSERT_TRUE(WritePrivateFile(dir + "shared.ini", "[s]\npass=x\n"));
    EXPECT_EQ(ReadBytes(dir + "shared.ini"), "[s]\npass=x\n");
    EXPECT_EQ(ModeOf(dir + "shared.ini"), 0640u);
}
