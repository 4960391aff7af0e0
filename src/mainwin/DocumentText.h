#pragma once
// How a document file's bytes become the editor's text and back. No widgets.
//
// In the editor a document holds no TABs and its lines are separated by a
// single LF. Loading decodes the bytes (platform/Codec.h decides the
// encoding), turns every TAB into four spaces and every line end (CR LF, LF
// or a lone CR) into LF, and drops the line end that closes the last line, so
// the editor shows no empty line after it. Saving writes every line followed
// by CR LF, each run of four spaces (left to right, not overlapping) becoming
// one TAB. Text saved this way loads back to the same editor text, so saving
// again gives the same bytes: no line grows or disappears on a round trip.
// An empty editor text saves as an empty file. NUL characters are kept.
#include "platform/Codec.h"
#include <QByteArray>
#include <QString>

// The load transform on decoded file text.
QString LoadTransform(const QString &fileText);
// The save transform: the text to encode and write.
QString SaveTransform(const QString &editorText);
// Every TAB becomes four spaces (text pasted or dropped into a document).
QString TabsToSpaces(const QString &text);

struct DecodedDocument {
    QString text;               // the editor text
    DocEncoding encoding = DocEncoding::Cp1251;
};
// Decodes a file's bytes by the document rule and applies the load transform.
DecodedDocument DecodeDocumentFile(const QByteArray &bytes);
// The same editor text as UTF-8, made in one pass over the bytes (what the
// editor itself holds; no intermediate QString for large files).
QByteArray DecodeDocumentFileUtf8(const QByteArray &bytes, DocEncoding *encoding = nullptr);

// A character the document's encoding cannot hold.
struct UnencodableChar {
    char32_t code = 0;          // its code point
    int line = 0;               // 1-based line of the editor text
    int column = 0;             // 1-based column (UTF-16 units) in that line
};

struct EncodedDocument {
    QByteArray bytes;           // the file's bytes; valid only when ok
    bool ok = true;
    UnencodableChar bad;        // the first character that stopped the save
};
// Applies the save transform and encodes the result. Windows-1251 cannot hold
// every character: with charReferences (HTML documents) such a character is
// written as the numeric character reference "&#N;" (N its decimal code
// point); without it the result is not ok and names the first such character.
EncodedDocument EncodeDocumentFile(const QString &editorText, DocEncoding encoding,
                                   bool charReferences);

// The message of a save that stopped at a character the encoding cannot hold.
QString UnencodableMessage(const QString &fileName, const UnencodableChar &bad);
