#pragma once
// A page's text in the code page a root publishes in, without substituting a
// character: each character the code page lacks is either written as a
// numeric character reference (HTML) or reported. The editor's charset menu
// keeps its own byte tables (RStrLib); these are the code pages themselves.
#include <QByteArray>
#include <QString>

// The name of the code page a root's code number stands for ("KOI8-R",
// "CP866", ...); Windows-1251 for 1251 and for numbers that name no other.
QString CodePageOfRoot(int codePage);

struct TCodePageText {
    QByteArray Bytes;
    // The first character the code page lacks (when references are off):
    // its index in the text, -1 when every character fitted.
    qsizetype Missing = -1;
};

// The text in the root's code page. With references, a character the code
// page lacks becomes "&#N;" (N its decimal code point); without, the result
// stops at the first such character and Missing says where it stands.
TCodePageText EncodeInCodePage(const QString &text, int codePage, bool references);

// "line 3": the 1-based line of the character at index in the text.
int LineOfIndex(const QString &text, qsizetype index);
