#include "model/ProjectIo.h"
#include "platform/IniFile.h"
#include <QFile>
#include <QFileInfo>

QStringList ProjectSplitLines(const QString &text) {
    QStringList lines;
    ForEachTextLine(text, [&lines](QStringView line, QStringView) { lines << line.toString(); });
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
