#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same
// folder that replaces the target only when every byte reached the disk, so
// a failed write (a full disk, a size limit, a missing folder) leaves the old
// file exactly as it was.
#include <QByteArray>
#include <QString>

// False when the file cannot be opened or read (a folder is not a file).
bool ReadWholeFile(const QString &fileName, QByteArray &bytes);
// False when the file could not be written whole; the folder must exist.
bool WriteWholeFile(const QString &fileName, const QByteArray &bytes);
// Copies source over target through WriteWholeFile; false when it fails or
// when both names lead to the same file (a copy never replaces its source).
bool CopyFileOver(const QString &source, const QString &target);
// True when both names lead to the same existing file.
bool IsSameFile(const QString &a, const QString &b);
// The path made absolute (against the current folder) and clean; empty for
// an empty path.
QString AbsoluteCleanPath(const QString &path);
// True when both paths name the same place: compared exactly, letter case
// included, after making both absolute and clean. Two empty paths are the
// same; an empty path is never the same as another.
bool SamePath(const QString &a, const QString &b);
