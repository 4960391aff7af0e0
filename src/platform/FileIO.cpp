#include "platform/FileIO.h"
#include "platform/AppPaths.h"
#include "platform/FileAttributes.h"
#include "platform/Prompt.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kTempTag = QStringLiteral(".kestova-");

// The temporary files this process is writing right now (by name, which is
// unique however the folder is spelled): never stale.
QMutex g_busyLock;
QSet<QString> g_busy;

class BusyTemp {
public:
    explicit BusyTemp(const QString &path) : path_(QFileInfo(path).fileName()) {
        QMutexLocker lock(&g_busyLock);
        g_busy.insert(path_);
    }
    ~BusyTemp() {
        QMutexLocker lock(&g_busyLock);
        g_busy.remove(path_);
    }
    BusyTemp(const BusyTemp &) = delete;
    BusyTemp &operator=(const BusyTemp &) = delete;

private:
    QString path_;
};

bool isBusy(const QString &name) {
    QMutexLocker lock(&g_busyLock);
    return g_busy.contains(name);
}

const QRegularExpression &tempPattern() {
    static const QRegularExpression re(QStringLiteral("^\\..+\\.kestova-(\\d+)-[0-9a-z]{6}$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// ".<name>.kestova-<pid>-<random>" beside the target; a long name is cut so
// that the temporary name stays within the file system's limit.
QString tempNameFor(const QString &target) {
    const QFileInfo fi(target);
    QString base = fi.fileName().left(64);
    if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    // The process and a count of its writes make the name unique among the
    // writers alive; a name left by a dead process of the same number is
    // passed over by the exclusive create.
    static std::atomic<quint32> count{0};
    const QString serial = QString::number(count++ % (36u * 36 * 36 * 36 * 36 * 36), 36);
    return fi.absolutePath() + QStringLiteral("/.") + base + kTempTag + QString::number(::getpid()) + QLatin1Char('-') +
           QString(6 - serial.size(), QLatin1Char('0')) + serial;
}

// Where a link leads (a chain of links followed); the name itself otherwise.
QString linkTarget(const QString &fileName) {
    QFileInfo fi(fileName);
    int depth = 128;
    while (--depth > 0 && fi.isSymLink()) fi.setFile(fi.symLinkTarget());
    return depth > 0 ? fi.filePath() : fileName;
}

bool writeAll(int fd, const char *p, qsizetype n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

QString AddSlashTo(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Two names lead to one file when they give one device and inode: the one
// test of "the same file" (a link, a hard link, another spelling).
bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The status of the file a name leads to (links followed); none when there
// is no such file.
std::optional<struct stat> statOf(const QString &path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st;
}
}   // namespace

bool ProcessRuns(qint64 pid) { return pid > 0 && pid <= INT32_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

bool ReadWholeFile(const QString &fileName, QByteArray &bytes) {
    if (!QFileInfo(fileName).isFile()) return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

WriteFailure CheckFileWritable(const QString &fileName) {
    if (fileName.isEmpty()) return {WriteStep::Target, ENOENT, fileName};
    const QString target = linkTarget(fileName);
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {WriteStep::Target, EISDIR, target};
        // As the write will be made: with the effective ids and capabilities.
        if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) return {WriteStep::Target, errno, target};
        return {};
    }
    if (errno != ENOENT) return {WriteStep::Target, errno, target};
    // A new file: its folder must be there.
    const QString folder = QFileInfo(target).absolutePath();
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return {WriteStep::Target, errno, folder};
    if (!S_ISDIR(st.st_mode)) return {WriteStep::Target, ENOTDIR, folder};
    return {};
}

namespace {
void onFileSizeSignal(int) {}

// Writes the bytes over the file itself, for a file a new file cannot
// replace without losing something: its second name, its owner, or a
// folder that takes no new file. The old bytes are kept in the cache folder
// first, with the record of the write, and put back when the write fails; a
// run killed meanwhile leaves them there for the next start to judge
// (LeftKeptCopies). Without a kept copy nothing is written: the failure is
// the folder's own when it is the folder that took no new file
// (notReplaced) and there is no cache folder, else the keeping's.
WriteFailure writeInPlace(const QString &target, const QByteArray &bytes, const WriteFailure &notReplaced = {}) {
    QByteArray old;
    if (!ReadWholeFile(target, old)) return {WriteStep::ReadSource, 0, target};
    const QString cache = CacheDir();
    const QString kept = NewKeptCopy(cache);
    // Where the cache folder cannot be had, the folder's refusal is the
    // reason; a copy that failed on its way (a full disk, a size limit) is.
    auto noCopy = [&notReplaced, &cache](const WriteFailure &why) {
        const bool noCache = why.step == WriteStep::Target ||
                             (why.step == WriteStep::CreateTemp && why.error != ENOSPC && why.error != EDQUOT);
        if (notReplaced.Failed() && noCache) return notReplaced;
        return WriteFailure{WriteStep::KeepOld, why.error, AbsoluteCleanPath(cache)};
    };
    if (kept.isEmpty()) return noCopy({WriteStep::CreateTemp, EEXIST, cache});
    const QString record = KeptRecordFile(kept), copy = KeptBytesFile(kept);
    {
        // What the write is writing comes first: a copy is never without
        // it, and the next start tells by it whether the write ended.
        const WriteFailureLog log;
        const QString file = QFileInfo(target).absoluteFilePath();
        if (!WritePrivateFile(record, KeptRecordText(RecordOfWrite(file, bytes)))) return noCopy(log.Of(record));
        if (!WritePrivateFile(copy, old)) {
            QFile::remove(record);
            return noCopy(log.Of(copy));
        }
    }
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    WriteFailure why;
    if (fd < 0) {
        why = {WriteStep::Target, errno, target};
    } else {
        if (!writeAll(fd, bytes.constData(), bytes.size()) || ::ftruncate(fd, bytes.size()) != 0)
            why = {WriteStep::Write, errno, target};
        else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) why = {WriteStep::Sync, errno, target};
        // A failed write puts the old bytes back (they fitted before).
        bool whole = !why.Failed();
        if (why.Failed())
            whole = ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, old.constData(), old.size()) &&
                    ::ftruncate(fd, old.size()) == 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
        if (::close(fd) != 0 && !why.Failed()) why = {WriteStep::Sync, errno, target};
        if (!whole) return why;   // the copy stays for the user
    }
    QFile::remove(copy);
    QFile::remove(record);
    return why;
}

// A new file beside the target, made with the given mode and open for
// writing; -1 (errno set) when none can be made. temp is its name.
int openTemp(const QString &target, mode_t mode, QString &temp) {
    for (int tries = 0; tries < 256; ++tries) {
        temp = tempNameFor(target);
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the bytes to the new file, brings them to the disk and gives the
// new file the target's name. The new file is closed, and removed when this
// fails.
WriteFailure commitTemp(int fd, const QString &temp, const QString &target, const QByteArray &bytes) {
    const QByteArray tempName = QFile::encodeName(temp);
    WriteFailure why;
    if (!writeAll(fd, bytes.constData(), bytes.size())) why = {WriteStep::Write, errno, target};
    // Every byte on the disk before the name changes hands (a file system
    // that cannot sync says so with EINVAL).
    if (!why.Failed() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) why = {WriteStep::Sync, errno, target};
    if (::close(fd) != 0 && !why.Failed()) why = {WriteStep::Sync, errno, target};
    if (!why.Failed() && ::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        why = {WriteStep::Rename, errno, QFileInfo(target).absolutePath()};
    if (why.Failed()) ::unlink(tempName.constData());
    return why;
}

// Makes the new file (fd), owner-only, the file's match: its owner and
// group first (no one else may open it yet), then its extended attributes
// (the file's ACL opens it to whom the file is open), then its
// permissions. At no step is it open to anyone the file keeps out. False
// when this user may not give it all of them.
bool takeOver(int fd, const struct stat &file, const QByteArray &fileName) {
    struct stat made {};
    const bool owned = ::fstat(fd, &made) == 0 && made.st_uid == file.st_uid && made.st_gid == file.st_gid;
    if (!owned && ::fchown(fd, file.st_uid, file.st_gid) != 0) return false;
    if (!MatchAttributes(fileName, fd)) return false;
    // Last: with an ACL in place, the mode's group bits are its mask.
    return ::fchmod(fd, file.st_mode & 07777) == 0;
}

// ------------------------------------------------------------- copies

// The permission bits of a copy owned by uid and gid: none that let anyone
// the original keeps out in. At most the original's read and write bits,
// its owner's alone where an ACL grants more than they tell; where the copy
// has another owner or group than the original, its group and others get
// no more than the original's owner or group would get through them.
mode_t copyMode(const struct stat &original, bool acl, uid_t uid, gid_t gid) {
    mode_t mode = original.st_mode & 0666;
    if (acl) mode &= 0600;
    const mode_t owner = (mode >> 6) & 7, group = (mode >> 3) & 7;
    // The original's owner is one of the copy's group or others.
    if (uid != original.st_uid) mode &= 0700 | owner << 3 | owner;
    // The original's group is among the copy's others.
    if (gid != original.st_gid) mode &= 0700 | group;
    return mode;
}

// Narrows a copy (fd) to the bits that fit its present owner and group, and
// removes an ACL it got from its folder. False when it cannot be narrowed.
bool narrowCopy(int fd, const struct stat &original, bool acl) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if (!RemoveAccessAcl(fd)) return false;
    return ::fchmod(fd, copyMode(original, acl, made.st_uid, made.st_gid)) == 0;
}

// Gives a narrowed copy (fd) the original's owner and group where this
// user may (as root), or at least its group, and then the bits that fit.
// Where neither can be given the copy stays as narrow as it is.
void giveCopy(int fd, const struct stat &original, bool acl) {
    struct stat made {};
    if (::fstat(fd, &made) != 0 || (made.st_uid == original.st_uid && made.st_gid == original.st_gid)) return;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0 && ::fchown(fd, uid_t(-1), original.st_gid) != 0) return;
    if (::fstat(fd, &made) == 0) ::fchmod(fd, copyMode(original, acl, made.st_uid, made.st_gid));
}

WriteFailure writeCopy(const QString &original, const QString &copyName, const QByteArray &bytes) {
    if (copyName.isEmpty()) return {WriteStep::Target, ENOENT, copyName};
    const QByteArray originalName = QFile::encodeName(original), name = QFile::encodeName(copyName);
    struct stat orig {};
    struct stat old {};
    if (original.isEmpty() || ::stat(originalName.constData(), &orig) != 0) return {WriteStep::ReadSource, 0, original};
    const bool oldCopy = ::lstat(name.constData(), &old) == 0;
    // A copy never replaces its original (a link there is replaced, not
    // followed, so it is not the original).
    if (oldCopy && sameFile(old, orig)) return {WriteStep::SameFile, 0, original};
    const bool acl = HasAcl(originalName);
    QString temp;
    // Owner-only from the start: never wider than the copy ends up.
    const int fd = openTemp(copyName, 0600, temp);
    if (fd < 0) {
        const WriteFailure refused{WriteStep::CreateTemp, errno, QFileInfo(copyName).absolutePath()};
        // A folder that takes no new file: an older copy there (not a link)
        // is narrowed first, then written in place, then given the
        // original's owner.
        if (!oldCopy || !S_ISREG(old.st_mode) || old.st_nlink != 1 ||
            (refused.error != EACCES && refused.error != EPERM))
            return refused;
        const int in = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (in < 0) return {WriteStep::Target, errno, copyName};
        if (!narrowCopy(in, orig, acl)) {
            const WriteFailure why{WriteStep::Target, errno, copyName};
            ::close(in);
            return why;
        }
        const WriteFailure why = writeInPlace(copyName, bytes, refused);
        giveCopy(in, orig, acl);
        ::close(in);
        return why;
    }
    const BusyTemp busy(temp);
    if (!narrowCopy(fd, orig, acl)) {
        const WriteFailure why{WriteStep::CreateTemp, errno, QFileInfo(copyName).absolutePath()};
        ::close(fd);
        ::unlink(QFile::encodeName(temp).constData());
        return why;
    }
    giveCopy(fd, orig, acl);
    return commitTemp(fd, temp, copyName, bytes);
}

// ------------------------------------------------------------- a whole file

WriteFailure writeWhole(const QString &fileName, const QByteArray &bytes, mode_t newMode) {
    // A file that may not be written is not replaced either.
    if (const WriteFailure check = CheckFileWritable(fileName); check.Failed()) return check;
    const QString target = linkTarget(fileName);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    // A new file in its place would leave the file's other names the old text.
    if (exists && st.st_nlink > 1) return writeInPlace(target, bytes);
    QString temp;
    // A new file in the file's place is its writer's alone, and no more open
    // to its owner than the file, until it has taken all the file's own
    // (takeOver): a descriptor opened on it meanwhile would read every byte
    // written after. A file made new gets the mode it ends with at once.
    const int fd = openTemp(target, exists ? st.st_mode & 0600 : newMode, temp);
    if (fd < 0) {
        // A folder that takes no new file: the file itself may be written.
        if (exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(target, bytes, {WriteStep::CreateTemp, errno, folder});
        return {WriteStep::CreateTemp, errno, folder};
    }
    const BusyTemp busy(temp);
    // The new file keeps the owner, group, permissions and extended
    // attributes of the old; where this user may not give it them all, the
    // file is written in place.
    if (exists && !takeOver(fd, st, targetName)) {
        ::close(fd);
        ::unlink(QFile::encodeName(temp).constData());
        return writeInPlace(target, bytes);
    }
    return commitTemp(fd, temp, target, bytes);
}
}   // namespace

void CatchFileSizeSignal() {
    struct sigaction now {};
    if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
    // A handler rather than ignoring it, so programs this one starts get the
    // signal's default back.
    struct sigaction caught {};
    caught.sa_handler = onFileSizeSignal;
    ::sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &caught, nullptr);
}

namespace {
// Every write: the file-size signal made harmless first, how it ended noted.
template <class Write> bool noted(const QString &fileName, Write &&write) {
    static const bool caught = (CatchFileSizeSignal(), true);
    Q_UNUSED(caught);
    const WriteFailure why = write();
    WriteFailureLog::Note(fileName, why);
    return !why.Failed();
}
}   // namespace

bool WriteWholeFile(const QString &fileName, const QByteArray &bytes) {
    return noted(fileName, [&] { return writeWhole(fileName, bytes, 0666); });
}

bool WritePrivateFile(const QString &fileName, const QByteArray &bytes) {
    return noted(fileName, [&] { return writeWhole(fileName, bytes, 0600); });
}

bool WriteNarrowCopyOf(const QString &original, const QString &copyName, const QByteArray &bytes) {
    return noted(copyName, [&] { return writeCopy(original, copyName, bytes); });
}

bool MakeNarrowCopyOf(const QString &original, const QString &copyName) {
    QByteArray bytes;
    if (!ReadWholeFile(original, bytes)) {
        WriteFailureLog::Note(copyName, {WriteStep::ReadSource, 0, original});
        return false;
    }
    return WriteNarrowCopyOf(original, copyName, bytes);
}

// ------------------------------------------------------------- why a write failed

namespace {
thread_local WriteFailureLog *g_innermostLog = nullptr;

// What the system's error number means, as a sentence; the C library's own
// text only for one that a write of a file hardly gives.
QString errorText(int error) {
    switch (error) {
    case ENOENT: return QStringLiteral("Нет такого файла или каталога.");
    case ENOTDIR: return QStringLiteral("Часть пути к файлу не является каталогом.");
    case EISDIR: return QStringLiteral("Это каталог, а не файл.");
    case EROFS: return QStringLiteral("Файловая система доступна только для чтения.");
    case ENAMETOOLONG: return QStringLiteral("Слишком длинное имя файла.");
    case ELOOP: return QStringLiteral("В пути к файлу слишком много символических ссылок.");
    case EIO: return QStringLiteral("Ошибка ввода-вывода на диске.");
    case EEXIST: return QStringLiteral("Файл уже существует.");
    case ETXTBSY: return QStringLiteral("Файл занят: это выполняемая сейчас программа.");
    case EMFILE: return QStringLiteral("Программа открыла слишком много файлов.");
    case ENFILE: return QStringLiteral("В системе открыто слишком много файлов.");
    case ENOMEM: return QStringLiteral("Недостаточно памяти.");
    case EBUSY: return QStringLiteral("Файл или устройство занято.");
    case EFBIG: return QStringLiteral("Файл больше, чем разрешено записывать этой программе.");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("На диске нет свободного места.");
    case EACCES: return QStringLiteral("Нет прав доступа.");
    case EPERM: return QStringLiteral("Операция не разрешена.");
    case EOPNOTSUPP: return QStringLiteral("Файловая система не поддерживает эту операцию.");
    case EINVAL: return QStringLiteral("Файловая система не принимает эту операцию.");
    case ENXIO:
    case ENODEV: return QStringLiteral("Нет такого устройства.");
    case ESTALE: return QStringLiteral("Файл на сетевом диске больше недоступен.");
    case ETIMEDOUT: return QStringLiteral("Сетевой диск не ответил вовремя.");
    case EAGAIN: return QStringLiteral("Ресурс временно недоступен, попробуйте ещё раз.");
    case EINTR: return QStringLiteral("Операция прервана.");
    default: break;
    }
    char buffer[256];
    return QStringLiteral("Системная ошибка: ") + QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer)) +
           QLatin1Char('.');
}

// The part of a path that stands where a folder should: the nearest of the
// path and its folders that exists, when that is no folder; else the path.
QString notAFolder(const QString &path) {
    for (QFileInfo at(path);; at.setFile(at.absolutePath())) {
        if (at.exists()) return at.isDir() ? path : at.absoluteFilePath();
        if (at.absolutePath() == at.absoluteFilePath()) return path;
    }
}

// A sentence to follow a colon: its first letter small.
QString afterColon(const QString &sentence) {
    return sentence.isEmpty() ? sentence : sentence.front().toLower() + sentence.mid(1);
}

// Why the old bytes of a file written in place could not be kept in the
// cache folder (failure.place).
QString keepOldText(const WriteFailure &failure) {
    const QString cannot = QStringLiteral("Не удалось сохранить прежнее содержимое файла");
    switch (failure.error) {
    case ENOENT:
    case ENOTDIR:
        return cannot + QStringLiteral(": каталог ") + failure.place +
               QStringLiteral(" не существует и не может быть создан.");
    case EACCES:
    case EPERM: return cannot + QStringLiteral(": нет прав на запись в каталог ") + failure.place + QLatin1Char('.');
    default:
        return cannot + QStringLiteral(" в каталоге ") + failure.place + QStringLiteral(": ") +
               afterColon(errorText(failure.error));
    }
}
}   // namespace

WriteFailureLog::WriteFailureLog() : outer_(g_innermostLog) { g_innermostLog = this; }

WriteFailureLog::~WriteFailureLog() { g_innermostLog = outer_; }

void WriteFailureLog::Note(const QString &fileName, const WriteFailure &failure) {
    for (WriteFailureLog *log = g_innermostLog; log; log = log->outer_) {
        auto &list = log->failures_;
        list.removeIf([&fileName](const auto &entry) { return SamePath(entry.first, fileName); });
        if (failure.Failed()) list.append({fileName, failure});
    }
}

WriteFailure WriteFailureLog::Of(const QString &fileName) const {
    for (const auto &entry : failures_)
        if (SamePath(entry.first, fileName)) return entry.second;
    return {};
}

QString WriteFailureText(const WriteFailure &failure) {
    switch (failure.step) {
    case WriteStep::None: return QString();
    case WriteStep::ReadSource:
        return QStringLiteral("Не удалось прочитать файл ") + failure.place + QStringLiteral(".");
    case WriteStep::SameFile: return QStringLiteral("Это тот же файл, что и ") + failure.place + QStringLiteral(".");
    case WriteStep::KeepOld: return keepOldText(failure);
    default: break;
    }
    if (failure.error == EACCES || failure.error == EPERM) {
        if (failure.step == WriteStep::CreateTemp || failure.step == WriteStep::Rename)
            return QStringLiteral("Нет прав на запись в каталог ") + failure.place + QStringLiteral(".");
        if (failure.step == WriteStep::Target) return QStringLiteral("Нет прав на запись в этот файл.");
    }
    // A missing or mistaken part of the path is named: the file's own name
    // is on the message's first line, but the part may be a folder of it.
    if (failure.error == ENOENT && !failure.place.isEmpty())
        return errorText(ENOENT).chopped(1) + QStringLiteral(": ") + failure.place + QLatin1Char('.');
    if (failure.error == ENOTDIR && !failure.place.isEmpty())
        return errorText(ENOTDIR).chopped(1) + QStringLiteral(": ") + notAFolder(failure.place) + QLatin1Char('.');
    return failure.error != 0 ? errorText(failure.error) : QString();
}

QString SaveErrorMessage(const QString &fileName, const QString &reason) {
    return WithReason(QStringLiteral("Ошибка при сохранении файла ") + fileName, reason);
}

QString SaveErrorMessage(const QString &fileName, const WriteFailure &failure) {
    return SaveErrorMessage(fileName, WriteFailureText(failure));
}

bool IsOwnTempFileName(const QString &name) { return tempPattern().match(name).hasMatch(); }

int RemoveStaleTempFiles(const QString &folder) {
    if (folder.isEmpty()) return 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".*") + kTempTag + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    int removed = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = tempPattern().match(name);
        if (!m.hasMatch()) continue;
        const QString path = dir.absoluteFilePath(name);
        if (QFileInfo(path).isSymLink()) continue;   // not one of ours
        const qint64 pid = m.captured(1).toLongLong();
        const bool stale = pid == ::getpid() ? !isBusy(name) : !ProcessRuns(pid);
        if (stale && QFile::remove(path)) ++removed;
    }
    return removed;
}

bool IsSameFile(const QString &a, const QString &b) {
    const std::optional<struct stat> sa = statOf(a), sb = statOf(b);
    return sa && sb && sameFile(*sa, *sb);
}

QString AbsoluteCleanPath(const QString &path) {
    if (path.isEmpty()) return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString RealPath(const QString &path) {
    const QString clean = AbsoluteCleanPath(path);
    if (clean.isEmpty()) return QString();
    QFileInfo fi(clean);
    QString rest;   // the missing part below fi
    for (int steps = 0; steps < 1024; ++steps) {
        if (fi.exists()) {
            const QString real = fi.canonicalFilePath();
            if (real.isEmpty()) break;
            return rest.isEmpty() ? real : AddSlashTo(real) + rest;
        }
        if (fi.isSymLink()) {   // leads nowhere: where it would lead
            fi.setFile(fi.symLinkTarget());
            continue;
        }
        const QString parent = fi.absolutePath();
        if (parent == fi.absoluteFilePath()) break;
        rest = rest.isEmpty() ? fi.fileName() : fi.fileName() + QLatin1Char('/') + rest;
        fi.setFile(parent);
    }
    return clean;
}

QString FileIdentity(const QString &path) {
    // The key of what sameFile compares.
    if (const std::optional<struct stat> st = statOf(path))
        return QStringLiteral("%1:%2").arg(qulonglong(st->st_dev)).arg(qulonglong(st->st_ino));
    return QLatin1Char('/') + AbsoluteCleanPath(path);
}

bool SamePath(const QString &a, const QString &b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    return AbsoluteCleanPath(a) == AbsoluteCleanPath(b);
}

bool CopyFileOver(const QString &source, const QString &target) {
    if (IsSameFile(source, target)) {
        WriteFailureLog::Note(target, {WriteStep::SameFile, 0, source});
        return false;
    }
    QByteArray bytes;
    if (!ReadWholeFile(source, bytes)) {
        WriteFailureLog::Note(target, {WriteStep::ReadSource, 0, source});
        return false;
    }
    return WriteWholeFile(target, bytes);
}
