#pragma once
// System helpers: help by keyword, the preview sample text, opening a file
// with its associated program, starting a program with a file, file sizes
// and their texts, and dates with a two-digit-year fix.
//
// The launching helpers show their own message boxes (through Prompt.h) and
// return false on failure.
#include "platform/DateTime.h"
#include <QString>

// Looks the keyword up in the program's help pages. helpFile names the help
// folder; empty means the folder "help/" of the program folder. True when a
// page was opened.
bool ShowHelp(const QString &keyword, const QString &helpFile = QString());

// Appends the lines of "templates/forsample.txt" of the program folder to
// text, without any line break between them. A missing file leaves the text
// as it was.
void LoadTemplateText(QString &text);

// Opens the file with the desktop's default program. Shows a message for a
// missing file, a denied access or a bad format; true on success.
bool ShellOpenFile(const QString &fileName);

// Starts program with fileName as its single argument (no argument when the
// name is empty). On failure shows the reason and returns false.
bool RunProgram(const QString &program, const QString &fileName);

// The file's size in bytes divided by 1024 once for each of 1, 2, 3 not
// above n; 0 when the file cannot be opened.
double GetFileSizeScaled(const QString &fileName, int n);

// " (1.5kb)", " (3Mb)", " (1Gb)" in the user's locale; empty below 1024.
QString FormatSizeSuffix(double size);

// Moves a date-time whose year is above 2050 back 100 years.
TDateTime FixCenturyDate(TDateTime date);

// The date-time with its year changed by years, month, day and time of day
// kept. Throws EConvertError when the day does not exist in the new year.
TDateTime AddYears(int years, TDateTime date);
