#pragma once
// Recoding of Russian text between Windows-1251 (the program's code page) and
// five other Cyrillic code pages. Every converter maps single bytes to single
// bytes through one 256-entry table: the result has the input's length, bytes
// 0x00-0x7F never change, and a byte the mapping does not list is copied.
#include <QByteArray>

// Code numbers: a positive number converts from that page into Windows-1251,
// its negative from Windows-1251 into that page: 866 (DOS code page 866),
// 8 (KOI8-R), 88 (KOI8-U), 595 (ISO-8859-5), 111 (Mac Cyrillic).
// ConvertCodePage dispatches on the code number; 1251 and every number without a converter
// (0, -1251, 591, 1252, ...) return the text unchanged.
QByteArray ConvertCodePage(const QByteArray &text, int code);

// Code page 866: the Russian letters, plus degree sign, numero sign and
// no-break space towards Windows-1251 only.
QByteArray Cp866ToWin1251(const QByteArray &text);
QByteArray Win1251ToCp866(const QByteArray &text);
// KOI8-R: the Russian letters, Ё and ё included.
QByteArray Koi8RToWin1251(const QByteArray &text);
QByteArray Win1251ToKoi8R(const QByteArray &text);
// KOI8-U: the letters А-я without Ё and ё, and the Ukrainian і.
QByteArray Koi8UToWin1251(const QByteArray &text);
QByteArray Win1251ToKoi8U(const QByteArray &text);
// ISO-8859-5: the Russian letters.
QByteArray Iso88595ToWin1251(const QByteArray &text);
QByteArray Win1251ToIso88595(const QByteArray &text);
// Mac Cyrillic: the Russian letters.
QByteArray MacCyrToWin1251(const QByteArray &text);
QByteArray Win1251ToMacCyr(const QByteArray &text);
