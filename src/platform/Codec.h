#pragma once
// Windows-1251, the program's 8-bit code page, and the rules that decide how
// a file's bytes become text.
//
// The codec is a bijection: every byte 0x00-0xFF maps to one character and
// back (0x98, which has no character in the code page, maps to U+0098), so
// decoding and then encoding any byte string gives the same bytes.
#include <QByteArray>
#include <QString>

// Bytes in Windows-1251 to text.
QString DecodeCp1251(const QByteArray &bytes);
// Text to Windows-1251 bytes. A character the code page cannot hold becomes
// '?', and *lossless (when given) is set to false; otherwise it is set true.
QByteArray EncodeCp1251(const QString &text, bool *lossless = nullptr);
// True when every character of the text has a byte in Windows-1251.
bool IsCp1251Encodable(const QString &text);
// The character for one byte, and the byte for one character (-1 when none).
QChar Cp1251Char(unsigned char byte);
int Cp1251Byte(QChar ch);

// How a document's bytes are held: see DetectDocumentEncoding.
enum class DocEncoding { Cp1251, Utf8, Utf8Bom };

// A file that begins with the UTF-8 byte-order mark is Utf8Bom; a file that
// is valid UTF-8 and holds at least one multi-byte sequence is Utf8, and so
// is a plain ASCII page whose head declares UTF-8 (platform/CharsetDecl.h);
// every other file is Cp1251.
DocEncoding DetectDocumentEncoding(const QByteArray &bytes);
// Decodes a document by the rule above (the mark is not part of the text).
QString DecodeDocument(const QByteArray &bytes, DocEncoding *encoding = nullptr);
// Encodes a document in the given encoding (Utf8Bom writes the mark).
// For Cp1251, characters the code page cannot hold are written as '?' and
// *lossless is set to false.
QByteArray EncodeDocument(const QString &text, DocEncoding encoding, bool *lossless = nullptr);

// The program's own files (project files, INI files, histories, job files):
// read as UTF-8 when the bytes are valid UTF-8 (a leading mark is skipped),
// otherwise as Windows-1251; written as UTF-8 without a mark (unless the
// text itself begins with U+FEFF, which then needs a mark before it).
QString DecodeOwnFile(const QByteArray &bytes);
QByteArray EncodeOwnFile(const QString &text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray &bytes);
// UTF-8 to text keeping every character, a leading U+FEFF too (which
// QString::fromUtf8 drops); a malformed sequence becomes U+FFFD.
QString DecodeUtf8(QByteArrayView bytes);
