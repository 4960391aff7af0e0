#include "model/ProjectIo.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ProjectReadFile(const QString &fileName, QByteArray &bytes) {
    QFile f(fileName);
    if (!QFileInfo(fileName).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ProjectWriteFile(const QString &fileName, const QByteArray &bytes) {
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) return false;
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // QSaveFile::commit() does not see an error of the final flush (a full
    // disk, a size limit) and would rename a cut-short file over the old
    // one: flush and check first.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError ||
        f.size() != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool ProjectSameFile(const QString &a, const QString &b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

bool ProjectCopyFile(const QString &source, const QString &target) {
    if (ProjectSameFile(source, target)) return false;
    QByteArray bytes;
    return ProjectReadFile(source, bytes) && ProjectWriteFile(target, bytes);
}

QStringList ProjectSplitLines(const QString &text) {
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == QLatin1Char('\n')) {
            qsizetype end = i;
            if (end > start && s[end - 1] == QLatin1Char('\r')) --end;
            lines << QString(s + start, end - start);
            start = i + 1;
        }
    }
    if (start < n) {
        qsizetype end = n;
        if (s[end - 1] == QLatin1Char('\r')) --end;
        lines << QString(s + start, end - start);
    }
    return lines;
}

QString ProjectDateTimeText(TDateTime value) {
    return TimePart(value) == 0 ? DateToText(value) : DateTimeToText(value);
}

QString ProjectRootSection(int i) { return QStringLiteral("ProjRoot") + QString::number(i); }
QString ProjectDirBlock(int i) { return QStringLiteral("[RootDirData") + QString::number(i) + QLatin1Char(']'); }
QString ProjectUnitBlock(int i) { return QStringLiteral("[RootUnitData") + QString::number(i) + QLatin1Char(']'); }

QString ProjectIniValue(const QString &text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    QString v = text;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\x7F"));
    v.replace(QLatin1Char('\r'), QChar(0x7F));
    v.replace(QLatin1Char('\n'), QChar(0x7F));
    return v;
}

QString ProjectIniText(const QString &value) {
    if (!value.contains(QChar(0x7F))) return value;
    QString t = value;
    t.replace(QChar(0x7F), QLatin1Char('\n'));
    return t;
}
