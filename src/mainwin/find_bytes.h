#pragma once
// The byte test of the search over files: which files need not be decoded.
#include "mainwin/find_core.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <vector>

// A test on a file's bytes that shows, before the file is decoded, that the
// editor's text of it holds no match; a file with a match always passes. The
// editor's text differs from the decoded bytes only in white space (TABs,
// line ends), so a pattern without white space can be looked for in the
// bytes: in either encoding when case matters; folded (ASCII letters, or
// every Windows-1251 character by Unicode case folding) when it does not.
// Two characters outside ASCII fold to ASCII letters (LATIN SMALL LETTER
// LONG S to "s", KELVIN SIGN to "k"): a file holding one is decoded.
class FileByteTest {
public:
    explicit FileByteTest(const FindOptions &options);
    // False only when the file's text surely holds no match.
    bool MayMatch(const QByteArray &bytes) const;

private:
    using FoldTable = std::array<uchar, 256>;
    struct Needle {
        FoldTable fold{};
        bool identity = true;   // the table changes nothing
        bool asciiOnly = false; // the table lowers ASCII letters only
        QList<QByteArray> foldsToAscii;   // UTF-8 characters that fold to a letter of the text
        QByteArray bytes;
        bool FoundIn(const QByteArray &haystack) const;
    };
    enum class Kind {
        None,        // every file is decoded
        AnyNeedle,   // a file holds one of the needles
        CaseFolded,  // the needle in Windows-1251 bytes (none: no such file can match), or the
                     // folded UTF-8 needle in a UTF-8 file folded alike
    };
    Kind kind_ = Kind::None;
    std::vector<Needle> needles_;
    QByteArray utf8Needle_;   // the text's UTF-8, folded character by character
};
