#pragma once
// Small text helpers used all over the program: trailing separators of paths
// and URLs, URL schemes, the Edit menu's text tools (tags, tag case,
// capitalisation, spaces, entities), replace-all, HTML colours, splitting and
// joining lists, file-name pieces, a file's date, quotes, charset names and menu captions
// without their mnemonic sign.
//
// None keeps state or shows a message; every routine accepts the empty string.
// Paths use "/" as the separator.
#include <QString>
#include <QStringList>
#include "platform/DateTime.h"

// The path with "/" appended unless it is empty or already ends with "/".
QString AddSlash(const QString &path);
// The path without one trailing "/" (only one is removed).
QString RemoveSlash(const QString &path);
// The URL with "/" appended unless it is empty or already ends with "/".
QString AddURLSlash(const QString &url);

// The scheme part of a URL: its first "//" and the two characters after it,
// cut back to the last "/": "ftp://host/a" gives "ftp://", "file:///c:/x"
// gives "file:///"; empty when the URL holds no "//".
QString ExtractURLScheme(const QString &url);
// The URL without everything up to its first "//" and without leading "/".
QString StripURLScheme(const QString &url);

// The text without its tags: each "<" up to the next ">" is dropped; a "<"
// with no ">" after it drops the rest of the text.
QString StripHTMLTags(const QString &text);
// The text with tag names and attribute names in upper (lower) case. Only
// ASCII letters change; quoted values, values after "=" up to the next space,
// declarations ("<!DOCTYPE ...>"), comments and the text between tags are
// copied unchanged.
QString HTMLTagsToUpper(const QString &text);
QString HTMLTagsToLower(const QString &text);
// The first letter of every word after a space, ">", TAB or CR in upper case
// (Unicode case rules); with strict set the text is lower-cased first.
QString Capitalize(const QString &text, bool strict);
// Each run of spaces becomes one space; other white space is untouched.
QString RemoveExtraSpaces(const QString &text);
// Every occurrence of find replaced; replaced text is not searched again and
// an empty find replaces nothing.
QString ReplaceAll(const QString &text, const QString &find, const QString &replacement, bool caseSensitive);

// Colours are Windows colour values: red in bits 0-7, green 8-15, blue 16-23.
// "#RRGGBB"; a value with bits above the low 24 uses the first six of its
// (more than six) hexadecimal digits.
QString ColorToHTML(int color);
// "#RRGGBB" or "RRGGBB" back to a colour value; 0 for empty or malformed text.
int HTMLToColor(const QString &text);

// The parts between delimiters; always at least one entry, and two
// delimiters in a row give an empty entry. An empty delimiter does not split.
QStringList SplitString(const QString &text, const QString &delimiter);
// The entries with the delimiter between them.
QString JoinStrings(const QStringList &list, const QString &delimiter);

inline bool ByteToBool(unsigned char value) { return value != 0; }

// The extension of the file name part (from its last ".") without the dot.
QString ExtractFileExtNoDot(const QString &fileName);
// The name without everything from its last "." on; the "." stays when it is
// the first character. A "." in a folder part counts ("a/my.dir/f" gives "a/my").
QString RemoveFileExt(const QString &fileName);
// The file's modification time; 2147483647.0 when the file does not exist.
TDateTime GetFileDateTime(const QString &fileName);

// "&lt;", "&gt;", "&nbsp;", "&copy;", "&quot;", "&reg;", "&trade;" (any case)
// to their characters.
QString HTMLToSymbols(const QString &text);
// The same seven characters to their entities; "&" itself is not escaped.
QString SymbolsToHTML(const QString &text);
// Without one leading and one trailing double quote.
QString Dequote(const QString &text);
// A menu caption as a list or a title shows it: without its mnemonic sign
// ("&Bold" reads "Bold"); "&&", the way a caption writes an ampersand,
// reads "&".
QString WithoutMnemonic(const QString &caption);

// A charset name as a code-page number for ConvertCodePage (RStrLib.h):
// "koi8-r" 8, "koi8-u" 88, "iso-8859-1".."iso-8859-7" 591..597,
// "windows-1250/1251/1252/1257" their numbers, any DOS/alt 866 name 866,
// everything else 1251.
int CharsetNameToCode(const QString &name);
