#include "model/ProjectIo.h"
#include <QFile>
#include <QFileInfo>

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
