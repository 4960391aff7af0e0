#include "platform/KeptCopies.h"
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace {
const QString kKeptBytes = QStringLiteral(".old");
const QString kKeptFor = QStringLiteral(".file");

// The present form: this line, then "<field> <value>" lines in this order,
// then "file " and the path's bytes to the end (a path may hold a line
// break).
const QByteArray kHeader = QByteArrayLiteral("kestova-kept 1\n");
const QByteArray kStarted = QByteArrayLiteral("started ");
const QByteArray kSize = QByteArrayLiteral("size ");
const QByteArray kSum = QByteArrayLiteral("sha256 ");
const QByteArray kFile = QByteArrayLiteral("file ");

const QRegularExpression &keptPattern() {
    static const QRegularExpression re(QStringLiteral("^(\\d+)-[0-9a-z]{6}\\.file$"));
    return re;
}

QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// A whole number as the record writes it: digits, a minus sign first for
// one below zero, no more than a 64-bit number holds.
bool readNumber(const QByteArray &text, qint64 &value) {
    const qsizetype digits = text.startsWith('-') ? text.size() - 1 : text.size();
    if (digits < 1 || digits > 18) return false;
    for (qsizetype i = text.size() - digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

// The value of the field that starts at `at`, which moves past its line.
bool readField(const QByteArray &text, qsizetype &at, const QByteArray &name, QByteArray &value) {
    if (QByteArrayView(text).sliced(at).startsWith(name) == false) return false;
    const qsizetype end = text.indexOf('\n', at);
    if (end < 0) return false;
    value = text.mid(at + name.size(), end - at - name.size());
    at = end + 1;
    return true;
}

// Whether the write a copy was kept for ended: the file holds the bytes
// the write was writing, or the bytes kept (it never began). A file that
// is gone or cannot be read did not: the copy may be all that is left.
bool writeEnded(const KeptRecord &record, const QString &copy) {
    QByteArray now;
    if (record.file.isEmpty() || !ReadWholeFile(record.file, now)) return false;
    if (record.describesWrite && now.size() == record.size && sha256(now) == record.sha256) return true;
    QByteArray kept;
    return ReadWholeFile(copy, kept) && kept == now;
}
}   // namespace

QByteArray KeptRecordText(const KeptRecord &record) {
    const QByteArray path = QFile::encodeName(record.file);
    if (!record.describesWrite) return path;
    return kHeader + kStarted + QByteArray::number(record.started) + '\n' + kSize + QByteArray::number(record.size) +
           '\n' + kSum + record.sha256.toHex() + '\n' + kFile + path;
}

KeptRecord ParseKeptRecord(const QByteArray &text) {
    KeptRecord old;
    old.file = QFile::decodeName(text);
    if (!text.startsWith(kHeader)) return old;
    qsizetype at = kHeader.size();
    QByteArray started, size, sum;
    KeptRecord record;
    if (!readField(text, at, kStarted, started) || !readField(text, at, kSize, size) ||
        !readField(text, at, kSum, sum) || !readNumber(started, record.started) || !readNumber(size, record.size) ||
        record.size < 0 || sum.size() != 64)
        return old;
    for (const char c : sum)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return old;
    const QByteArray path = text.mid(at + kFile.size());
    if (!QByteArrayView(text).sliced(at).startsWith(kFile) || path.isEmpty() || path.contains('\0')) return old;
    record.file = QFile::decodeName(path);
    record.sha256 = QByteArray::fromHex(sum);
    record.describesWrite = true;
    return record;
}

KeptRecord RecordOfWrite(const QString &file, const QByteArray &bytes) {
    KeptRecord record;
    record.file = file;
    record.describesWrite = true;
    record.started = DateTimeToQt(Now()).toMSecsSinceEpoch();
    record.size = bytes.size();
    record.sha256 = sha256(bytes);
    return record;
}

QString NewKeptCopy(const QString &cache) {
    static std::atomic<quint32> count{0};
    for (int tries = 0; tries < 1024; ++tries) {
        const QString serial = QString::number(count++ % (36u * 36 * 36 * 36 * 36 * 36), 36);
        const QString base = cache + QString::number(::getpid()) + QLatin1Char('-') +
                             QString(6 - serial.size(), QLatin1Char('0')) + serial;
        if (!QFileInfo::exists(KeptBytesFile(base)) && !QFileInfo::exists(KeptRecordFile(base))) return base;
    }
    return QString();
}

QString KeptBytesFile(const QString &base) { return base + kKeptBytes; }

QString KeptRecordFile(const QString &base) { return base + kKeptFor; }

QList<KeptCopy> LeftKeptCopies() {
    QList<KeptCopy> left;
    const QDir dir(CacheDir(false));
    if (!dir.exists()) return left;
    for (const QString &name :
         dir.entryList({QStringLiteral("*") + kKeptFor}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QRegularExpressionMatch m = keptPattern().match(name);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid != ::getpid() && ProcessRuns(pid)) continue;   // a write under way
        const QString base = dir.absoluteFilePath(name).chopped(kKeptFor.size());
        const QString copy = KeptBytesFile(base), side = KeptRecordFile(base);
        if (!QFileInfo(copy).isFile()) {
            QFile::remove(side);   // killed before the file was touched
            continue;
        }
        QByteArray text;
        if (!ReadWholeFile(side, text)) continue;
        const KeptRecord record = ParseKeptRecord(text);
        if (writeEnded(record, copy)) {
            QFile::remove(copy);
            QFile::remove(side);
            continue;
        }
        left.append(
            {copy, record.file, record.describesWrite ? QDateTime::fromMSecsSinceEpoch(record.started) : QDateTime()});
    }
    // By file; a file's latest write first, those of unknown time last.
    std::sort(left.begin(), left.end(), [](const KeptCopy &a, const KeptCopy &b) {
        if (a.file != b.file) return a.file < b.file;
        if (a.started.isValid() != b.started.isValid()) return a.started.isValid();
        if (a.started != b.started) return a.started > b.started;
        return a.copy < b.copy;
    });
    return left;
}

QString KeptCopyMessage(const KeptCopy &kept) {
    const QString began = kept.started.isValid()
                              ? QStringLiteral(", начатая ") + DateTimeToText(DateTimeFromQt(kept.started)) + u','
                              : QString();
    return QStringLiteral("Запись файла ") + kept.file + began +
           QStringLiteral(" была прервана; его прежнее содержимое сохранено в ") + kept.copy;
}
