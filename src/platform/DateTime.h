#pragma once
// Day-based date-times: days since 1899-12-30 00:00 local time, the fraction
// being the time of day. One conversion module for the whole program.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <functional>

using TDateTime = double;

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

TDateTime DateTimeFromQt(const QDateTime &dt);
QDateTime DateTimeToQt(TDateTime value);
TDateTime DateFromQt(const QDate &d);
QDate DateToQt(TDateTime value);
// Throws EConvertError for an impossible date.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
// The whole days (the date part) and the time-of-day fraction.
TDateTime DatePart(TDateTime value);
TDateTime TimePart(TDateTime value);

// The current moment. Tests replace the clock with SetClock.
TDateTime Now();
TDateTime Today();
void SetClock(std::function<TDateTime()> clock);   // empty function: the real clock

// Fixed text forms: date "dd.MM.yyyy", time "H:mm:ss", date-time "dd.MM.yyyy H:mm:ss".
QString DateToText(TDateTime value);
QString TimeToText(TDateTime value);
QString DateTimeToText(TDateTime value);
// Tolerant readers for the forms the Windows program wrote under any of the
// common short date and time settings. Dates: "d.M.yyyy" and "d-M-yyyy" (day
// first), "M/d/yyyy" (month first, the US form; a first number above 12 is
// taken as the day), "yyyy-M-d" (also with '.' or '/'); one- or two-digit day
// and month, and a two-digit year taken within fifty years of the current
// one. Times: "H:mm:ss" or "H:mm" on a 24-hour clock, or "h:mm:ss AM"/"PM"
// on a 12-hour clock. A date-time is a date, blanks and a time, or a date
// alone. False for bad text; the writers above use one fixed form.
bool TextToDate(const QString &text, TDateTime &value);
bool TextToDateTime(const QString &text, TDateTime &value);

// The modification time of a file as a day-based date-time; false when the
// file does not exist.
bool FileDateTime(const QString &fileName, TDateTime &value);
