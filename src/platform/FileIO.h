#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same
// folder that replaces the target only when every byte reached the disk, so
// a failed write (a full disk, a size limit, a missing folder) leaves the old
// file exactly as it was.
//
// The temporary file is ours by its name: hidden, with the program's name
// and the writing process's id, ".<file name>.kestova-<pid>-<random>". One
// that a run left behind (killed or crashed mid-write) is removed by
// RemoveStaleTempFiles when its folder is next opened.
#include <QByteArray>
#include <QString>

// False when the file cannot be opened or read (a folder is not a file).
bool ReadWholeFile(const QString &fileName, QByteArray &bytes);
// False when the file could not be written whole; the folder must exist. A
// file that is a link is written where the link leads (the link stays); an
// existing file keeps its permissions, and one that may not be written is
// not replaced.
bool WriteWholeFile(const QString &fileName, const QByteArray &bytes);
// True when the name (without folder) is one of our temporary files.
bool IsOwnTempFileName(const QString &name);
// Removes from the folder our temporary files that no write is still busy
// with: those of processes that no longer run and this process's own that
// no write holds. Returns how many were removed.
int RemoveStaleTempFiles(const QString &folder);
// Copies source over target through WriteWholeFile; false when it fails or
// when both names lead to the same file (a copy never replaces its source).
bool CopyFileOver(const QString &source, const QString &target);
// True when both names lead to the same existing file.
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
