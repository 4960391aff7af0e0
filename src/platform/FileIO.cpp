#include "platform/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ReadWholeFile(const QString &fileName, QByteArray &bytes) {
    if (!QFileInfo(fileName).isFile()) return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool WriteWholeFile(const QString &fileName, const QByteArray &bytes) {
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) return false;
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // QSaveFile::commit() does not see an error of its final flush and would
    // rename a cut-short file over the old one: flush and check first.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError ||
        f.size() != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool IsSameFile(const QString &a, const QString &b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

QString AbsoluteCleanPath(const QString &path) {
    if (path.isEmpty()) return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool SamePath(const QString &a, const QString &b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    return AbsoluteCleanPath(a) == AbsoluteCleanPath(b);
}

bool CopyFileOver(const QString &source, const QString &target) {
    if (IsSameFile(source, target)) return false;
    QByteArray bytes;
    return ReadWholeFile(source, bytes) && WriteWholeFile(target, bytes);
}
