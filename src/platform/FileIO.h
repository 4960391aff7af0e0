#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same
// folder that replaces the target only when every byte reached the disk, so
// a failed write (a full disk, a size limit, a missing folder) leaves the old
// file exactly as it was.
//
// The temporary file is ours by its name: hidden, with the program's name
// and the writing process's id, ".<file name>.kestova-<pid>-<random>". One
// that a run left behind (killed or crashed mid-write) is removed by
// RemoveStaleTempFiles when its folder is next opened, and from the
// program's own folders at start (RemoveStaleProgramTempFiles, AppPaths.h).
//
// The new file that replaces a file is open to its writer alone from its
// first moment (no group or other bits, so an ACL its folder hands down
// lets no one else in either) and no more than the file opens to its owner;
// it takes the file's owner and group, then its extended attributes (its
// ACL among them) and last its permissions, so that it is never more open
// than the file. Where it cannot take them all without losing something
// (the file has a second name, an owner, group or attribute this user may
// not give a new file, or its folder takes no new file), the file is
// written in place:
// its old bytes are first kept in the cache folder (CacheDir, KeptCopies.h),
// and put back when the write fails. A copy a killed run left there is
// judged at the next start (LeftKeptCopies). Where that copy cannot be made
// (a full disk, a size limit, no cache folder), the failure named is the
// copy's, in the cache folder; only where the file's own folder took no new
// file and there is no cache folder to hold the copy is it that folder's.
//
// A write past the file-size limit fails (EFBIG) like one on a full disk:
// the first write makes the limit's signal harmless (CatchFileSizeSignal).
#include "platform/KeptCopies.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// False when the file cannot be opened or read (a folder is not a file).
bool ReadWholeFile(const QString &fileName, QByteArray &bytes);
// False when the file could not be written whole; the folder must exist. A
// file that is a link is written where the link leads (the link stays); an
// existing file keeps its permissions, owner, group, extended attributes
// (ACL included) and other names, and one that may not be written is not
// replaced. Why a write failed goes to the WriteFailureLogs alive on
// the writing thread.
bool WriteWholeFile(const QString &fileName, const QByteArray &bytes);
// As WriteWholeFile, for a file that holds secrets (saved passwords): a new
// file is readable and writable by its owner alone; an existing one keeps
// its permissions.
bool WritePrivateFile(const QString &fileName, const QByteArray &bytes);
// Writes a copy of the original (a backup, an upload copy) under copyName,
// replacing an older copy there (not where a link there leads). The copy
// is open to no one the original keeps out: made owner-only, it takes at
// most the original's read and write bits (only its owner's where the
// original has an ACL), and the original's owner and group where this user
// may give them (as root); a group it cannot share with the original gets
// nothing. A replaced copy follows the original as it now is. False when
// the copy would be the original itself.
bool WriteNarrowCopyOf(const QString &original, const QString &copyName, const QByteArray &bytes);
// Reads the original and writes its copy (WriteNarrowCopyOf); an original
// that cannot be read is noted as the copy's failure.
bool MakeNarrowCopyOf(const QString &original, const QString &copyName);
// Makes a write past the file-size limit fail with EFBIG instead of ending
// the process (SIGXFSZ). The program calls it first thing; a signal handler
// already set is left alone.
void CatchFileSizeSignal();

// Why a write failed: the step that failed and the system's error number
// (errno) it gave there.
enum class WriteStep {
    None,   // nothing failed
    Target,   // the file: no name, a folder, not writable, or no folder to hold it
    CreateTemp,   // the temporary file beside it could not be made (the folder)
    Write,   // the bytes could not be written
    Sync,   // the bytes could not be brought to the disk (fsync, close)
    Rename,   // the temporary file could not take the file's name (the folder)
    ReadSource,   // a copy's source could not be read
    KeepOld,   // the old bytes of a file written in place could not be kept (place: the cache folder)
    SameFile,   // a copy's target is its source under another name (place: the source)
};
struct WriteFailure {
    WriteStep step = WriteStep::None;
    int error = 0;
    QString place;   // the file or folder the step acted on
    bool Failed() const { return step != WriteStep::None; }
};

// Whether the file can be written at all, before a byte is written: the
// first check of every write (step Target), for a caller that must know
// before it changes anything. A link is checked where it leads.
WriteFailure CheckFileWritable(const QString &fileName);

// While alive, collects why the writes of this thread fail, for a caller
// whose write happens further down (a project, a settings file, an editor's
// save). Logs may nest; each sees every write of its lifetime.
class WriteFailureLog {
public:
    WriteFailureLog();
    ~WriteFailureLog();
    WriteFailureLog(const WriteFailureLog &) = delete;
    WriteFailureLog &operator=(const WriteFailureLog &) = delete;
    // Why the last write of the file (under any spelling of its path)
    // failed; step None when it did not fail or there was none.
    WriteFailure Of(const QString &fileName) const;
    // The write routines report how each write ended (step None: it
    // succeeded) to every log of the thread.
    static void Note(const QString &fileName, const WriteFailure &failure);

private:
    QList<QPair<QString, WriteFailure>> failures_;
    WriteFailureLog *outer_ = nullptr;
};

// The message of a save that failed: "Ошибка при сохранении файла <name>"
// and, on a second line, why (when it is known).
QString SaveErrorMessage(const QString &fileName, const QString &reason);
QString SaveErrorMessage(const QString &fileName, const WriteFailure &failure);
// Why, as the user reads it, in Russian: no permission to write in the
// folder or to the file, no space left, a file past the size limit, a
// source that cannot be read, the old bytes that could not be kept in the
// cache folder (named), else what the system's error means.
QString WriteFailureText(const WriteFailure &failure);

// True when the name (without folder) is one of our temporary files.
bool IsOwnTempFileName(const QString &name);
// Removes from the folder our temporary files that no write is still busy
// with: those of processes that no longer run and this process's own that
// no write holds. Returns how many were removed.
int RemoveStaleTempFiles(const QString &folder);
// True when a process of this id runs (this user's or another's): the
// temporary files and kept copies that carry its id may still be written.
bool ProcessRuns(qint64 pid);
// Copies source over target through WriteWholeFile; false when it fails or
// when both names lead to the same file (a copy never replaces its source).
// A source that cannot be read, or that is the target, is noted as the
// target's failure. The target keeps its own permissions, owner and group.
bool CopyFileOver(const QString &source, const QString &target);
// True when both names lead to the same existing file: one device and inode
// (a link, a hard link and another spelling of a path all do).
bool IsSameFile(const QString &a, const QString &b);
// The path made absolute (against the current folder) and clean; empty for
// an empty path.
QString AbsoluteCleanPath(const QString &path);
// The path made absolute with every link on the way resolved: the file's
// canonical path when it exists; else the part that exists resolved (a
// dangling link followed to where it would lead) and the rest appended.
QString RealPath(const QString &path);
// A key that is equal for two names of one file (its device and inode: a
// link, another spelling and a hard link give the same key); for a name that
// leads to no file, its clean absolute path.
QString FileIdentity(const QString &path);
// True when both paths name the same place: compared exactly, letter case
// included, after making both absolute and clean. Two empty paths are the
// same; an empty path is never the same as another.
bool SamePath(const QString &a, const QString &b);
