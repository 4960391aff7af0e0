#pragma once
// The old bytes of a file written in place (FileIO), kept in the cache
// folder while the write runs, and what the next start does with those a
// killed run left.
//
// "<pid>-<serial>.old" holds the bytes and, written before them,
// "<pid>-<serial>.file" records the write: the file's path, when the write
// began and the size and SHA-256 checksum of the bytes it was writing. A
// write that ends removes both. At the next start (LeftKeptCopies) a write
// that finished (the file holds the new bytes) or never began (it holds the
// kept bytes) loses its copy without a word; a torn one's copy stays and is
// named.
//
// The previous release wrote the path alone; such a record tells only that
// the write never began (the file holds the kept bytes).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a record says.
struct KeptRecord {
    QString file;   // the file written in place
    bool describesWrite = false;   // false: the old form, the path alone
    qint64 started = 0;   // when the write began: milliseconds since 1970 (UTC)
    qint64 size = 0;   // the size of the bytes it was writing
    QByteArray sha256;   // and their SHA-256 checksum (32 bytes)
    bool operator==(const KeptRecord &) const = default;
};
// The record as stored. A record that does not describe a write is stored
// as its path alone.
QByteArray KeptRecordText(const KeptRecord &record);
// Reads a record back: one in the present form that is whole gives every
// field; anything else is the old form, the path alone.
KeptRecord ParseKeptRecord(const QByteArray &text);
// The record of a write of these bytes to the file, beginning now (Now()).
KeptRecord RecordOfWrite(const QString &file, const QByteArray &bytes);

// The files of a new kept copy in the cache folder, neither of them there
// yet (one a dead run left keeps its name): base + ".old" and base + ".file";
// empty when no free name was found.
QString NewKeptCopy(const QString &cache);
QString KeptBytesFile(const QString &base);
QString KeptRecordFile(const QString &base);

// A copy a killed run left by a torn write: where the copy is, which file
// it belongs to and when the write began (not valid for a record of the old
// form).
struct KeptCopy {
    QString copy;
    QString file;
    QDateTime started;
};
// Judges the copies left in the cache folder by runs that no longer run:
// those of writes that finished or never began are removed; the rest are
// returned (each stays until the user removes it), ordered by file, the
// latest write of a file first.
QList<KeptCopy> LeftKeptCopies();
// The message-pane line that names a kept copy, its file and when the write
// began.
QString KeptCopyMessage(const KeptCopy &kept);
