#include "platform/DateTime.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
std::function<TDateTime()> g_clock;

// The time of day in whole milliseconds for the fraction of a day-based value.
int msecsOfDay(TDateTime value) {
    double frac = std::fabs(value - std::trunc(value));
    long long ms = std::llround(frac * kMsPerDay);
    if (ms >= 86400000) ms = 86399999;
    return int(ms);
}

// Negative values count days backwards but the fraction still moves
// forward in the day (the Delphi convention): -1.25 is 29.12.1899 06:00.
TDateTime combine(long long days, int msecs) {
    double frac = msecs / kMsPerDay;
    return days < 0 ? double(days) - frac : double(days) + frac;
}
}

TDateTime DateFromQt(const QDate &d) { return double(kEpoch.daysTo(d)); }

QDate DateToQt(TDateTime value) { return kEpoch.addDays((long long)std::trunc(value)); }

TDateTime DateTimeFromQt(const QDateTime &dt) {
    QDateTime local = dt.toLocalTime();
    return combine(kEpoch.daysTo(local.date()), local.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQt(TDateTime value) {
    return QDateTime(DateToQt(value), QTime::fromMSecsSinceStartOfDay(msecsOfDay(value)));
}

TDateTime EncodeDate(int year, int month, int day) {
    QDate d(year, month, day);
    if (!d.isValid() || year < 1 || year > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return DateFromQt(d);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return (((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day) {
    QDate d = DateToQt(value);
    year = d.year();
    month = d.month();
    day = d.day();
}

TDateTime DatePart(TDateTime value) { return std::trunc(value); }

TDateTime TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

TDateTime Now() { return g_clock ? g_clock() : DateTimeFromQt(QDateTime::currentDateTime()); }

TDateTime Today() { return DatePart(Now()); }

void SetClock(std::function<TDateTime()> clock) { g_clock = std::move(clock); }

QString DateToText(TDateTime value) { return DateToQt(value).toString(QStringLiteral("dd.MM.yyyy")); }

QString TimeToText(TDateTime value) {
    return QTime::fromMSecsSinceStartOfDay(msecsOfDay(value)).toString(QStringLiteral("H:mm:ss"));
}

QString DateTimeToText(TDateTime value) { return DateToText(value) + QLatin1Char(' ') + TimeToText(value); }

namespace {
bool parseDate(const QString &text, QDate &d) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    auto m = re.match(text);
    if (!m.hasMatch()) return false;
    d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid();
}
bool parseTime(const QString &text, int &msecs) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    auto m = re.match(text);
    if (!m.hasMatch()) return false;
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59) return false;
    msecs = ((h * 60 + mi) * 60 + s) * 1000;
    return true;
}
}

bool TextToDate(const QString &text, TDateTime &value) {
    QDate d;
    if (!parseDate(text.trimmed(), d)) return false;
    value = DateFromQt(d);
    return true;
}

bool TextToDateTime(const QString &text, TDateTime &value) {
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2) return false;
    QDate d;
    if (!parseDate(parts[0], d)) return false;
    int ms = 0;
    if (parts.size() == 2 && !parseTime(parts[1], ms)) return false;
    value = combine(kEpoch.daysTo(d), ms);
    return true;
}

bool FileDateTime(const QString &fileName, TDateTime &value) {
    QFileInfo fi(fileName);
    if (!fi.exists()) return false;
    value = DateTimeFromQt(fi.lastModified());
    return true;
}
