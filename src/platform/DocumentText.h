#pragma once
// How a document file's bytes become the editor's text and back. No widgets.
//
// In the editor the lines of a document are separated by a single LF and the
// text is UTF-8. Loading decodes the bytes (platform/Codec.h decides the
// encoding), turns every line end (CR LF, LF or a lone CR) into LF and notes
// how the file stores its text (DocFormat); saving writes the text back in
// that format. A file that is loaded and saved unedited gets the same bytes,
// with two exceptions: a file whose first line end is not LF is saved with
// CR LF throughout, and one whose first line end is LF with LF throughout
// (lone CRs and mixed line ends do not survive); malformed UTF-8 after a
// byte-order mark is saved as U+FFFD.
//
// Line ends. The line end that closes the last line is not part of the
// editor text (the editor shows no empty line after it); finalLineEnd says
// whether there was one, and saving writes it back. A file that is just one
// line end keeps it in the text instead: an empty text saves as an empty
// file (a UTF-8 document with a byte-order mark as just the mark).
//
// Indentation is shown as spaces and stored as TABs, for the leading white
// space (spaces and TABs at the start) of each line only; a TAB or a run of
// spaces after the first other character stays exactly as it is. In a
// document with tabIndent:
// - loading shows each TAB of a leading run made of TABs followed by fewer
//   than four spaces as four spaces ("\t\t  x" shows as ten spaces and x);
//   any other leading run ("  \tx", "\t    x", " \t  x") is kept as it is;
// - saving writes a leading run of spaces only with each four spaces as one
//   TAB (nine spaces: two TABs and a space) and a leading run that holds a
//   TAB as it is.
// Every leading run a file can hold then saves back to its own bytes, except
// a run of four or more spaces only: a file with such a line is indented
// with spaces, and its document gets tabIndent false, in which no white
// space is converted at all, on load or on save. New documents have
// tabIndent. Pasted and dropped text has its leading runs shown as spaces by
// the load rule. NUL characters are kept.
#include "platform/Codec.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

enum class LineEnds { CrLf, Lf };

// How a document's text is stored in its file: found by loading it, used by
// every save. The defaults are those of a new document.
struct DocFormat {
    DocEncoding encoding = DocEncoding::Cp1251;
    LineEnds lineEnds = LineEnds::CrLf;
    bool finalLineEnd = true;   // the last line is followed by a line end
    bool tabIndent = true;   // leading TABs shown as spaces, four leading spaces stored as a TAB
    bool operator==(const DocFormat &) const = default;
};

// A file's bytes read for the editor. The constructor looks at the bytes
// once (encoding, line ends, indentation); Decode then writes the editor
// text as UTF-8 in pieces, so that a large file never exists whole as both
// bytes and text. The bytes must outlive the decoder.
class DocumentDecoder {
public:
    explicit DocumentDecoder(const QByteArray &bytes);
    DocumentDecoder(const DocumentDecoder &) = delete;
    DocumentDecoder &operator=(const DocumentDecoder &) = delete;
    const DocFormat &Format() const { return format_; }
    // The size of the whole editor text in UTF-8 bytes.
    qsizetype Utf8Size() const { return utf8Size_; }
    // Calls sink with consecutive pieces of the editor text (none when it is
    // empty), each of at most pieceSize bytes.
    void Decode(const std::function<void(const char *, qsizetype)> &sink, qsizetype pieceSize = 1 << 20) const;

private:
    QByteArray repaired_;   // malformed UTF-8 after a mark, as the codec decodes it
    const char *src_ = nullptr;   // the bytes after any mark
    qsizetype contentSize_ = 0;   // up to the final line end when the text drops it
    DocFormat format_;
    qsizetype utf8Size_ = 0;
};

struct DecodedDocument {
    QString text;   // the editor text
    DocFormat format;
};
// The whole editor text of a file, as text and as UTF-8.
DecodedDocument DecodeDocumentFile(const QByteArray &bytes);
QByteArray DecodeDocumentFileUtf8(const QByteArray &bytes, DocFormat *format = nullptr);

// Pasted or dropped text (UTF-8) with the leading runs of its lines shown as
// spaces by the load rule above.
QByteArray IndentTabsToSpaces(const QByteArray &utf8);

// A character the document's encoding cannot hold.
struct UnencodableChar {
    char32_t code = 0;   // its code point
    int line = 0;   // 1-based line of the editor text
    int column = 0;   // 1-based column (UTF-16 units) in that line
};

struct EncodedDocument {
    QByteArray bytes;   // the file's bytes; valid only when ok
    bool ok = true;
    UnencodableChar bad;   // the first character that stopped the save
};
// The file's bytes for an editor text (UTF-8, in one pass, straight from the
// editor's own buffer). Line ends in the text may be LF, CR LF or a lone CR.
// Windows-1251 cannot hold every character: with charReferences (HTML
// documents) such a character is written as the numeric character reference
// "&#N;" (N its decimal code point); without it the result is not ok and
// names the first such character.
EncodedDocument EncodeDocumentUtf8(QByteArrayView editorText, const DocFormat &format, bool charReferences);
EncodedDocument EncodeDocumentFile(const QString &editorText, const DocFormat &format, bool charReferences);

// The message of a save that stopped at a character the encoding cannot hold.
QString UnencodableMessage(const QString &fileName, const UnencodableChar &bad);

// Writes a document's bytes to its file (WriteWholeFile, platform/FileIO.h)
// unless the file already holds exactly these bytes: such a file is left as
// it is, inode, date and all, and the result is true. So a save of unchanged
// text, and the backup put back over the file it was copied from, change
// nothing on disk (publishing picks changed files by their date).
bool WriteDocumentFile(const QString &fileName, const QByteArray &bytes);

// The backup copy "<file>.~tmp" the editor keeps beside a document.
inline QString DocumentBackupName(const QString &fileName) { return fileName + QStringLiteral(".~tmp"); }
