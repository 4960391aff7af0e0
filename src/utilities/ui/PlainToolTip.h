#pragma once
// Tool tips that show their text as it is written: a command's hint such as
// "Полужирный текст <B>" names a tag, which Qt would take for markup.
#include <QString>

// The text as a tool tip shows it character for character, line breaks
// kept: unchanged when Qt would show it as plain text anyway, else escaped
// and wrapped as rich text that renders to the same characters.
QString PlainToolTip(const QString &text);
