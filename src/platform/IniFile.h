#pragma once
// INI files with the behaviour of the Windows private-profile calls that the
// program relies on:
// - section and key names match without regard to case; the first match wins;
// - reading a missing key gives the caller's default;
// - writing an existing key replaces its value where it stands, a new key goes
//   after the last key of its section, a new section at the end of the file;
// - every other line (comments, blank lines, foreign text) and the order of
//   the file are kept;
// - values are kept whole: any character survives (0x7F included) and nothing
//   is cut at a length.
// The file is read once when the object is made (decoded by the own-files
// rule of Codec.h) and written back, as UTF-8, through a temporary file that
// is renamed over the original, so a failed write never leaves a truncated
// file. Writes go to memory; Flush() writes the file, and the destructor
// flushes what is still unwritten.
//
// Reading follows the Windows profile reader: "[Section]" lines (the name is
// the text up to the last "]"), "key=value" lines (name and value trimmed of
// white space, then one pair of double quotes around the value removed);
// lines starting with ";" are comments; other lines are kept but are not keys.
// A value that has white space at either end, or is itself wrapped in double
// quotes, is written inside a pair of double quotes, so every value reads back
// exactly as written (line breaks inside a value cannot be stored: callers
// encode them). New lines take the line end the file already uses (CR LF in
// a new file); a leading UTF-8 mark is kept. One object per file at a time:
// the file is read once, so two live objects writing the same file would
// overwrite each other's changes.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// The line ends of the program's own text files (INI files, project files):
// a line ends at LF, at CR LF or at a lone CR, and carriage returns right
// before an LF belong to the line end (CR CR LF ends one line), so no line
// read ever ends in CR. Calls onLine(line, lineEnd) for each line in order;
// lineEnd is empty only for a last line without an end, and a final line end
// does not start another (empty) line.
template <class F> void ForEachTextLine(QStringView text, F &&onLine) {
    const qsizetype n = text.size();
    qsizetype start = 0, i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            onLine(text.sliced(start, i - start), text.sliced(i, 1));
            start = i = i + 1;
        } else if (c != u'\r') {
            ++i;
        } else {
            qsizetype j = i;
            while (j < n && text[j] == u'\r') ++j;
            if (j < n && text[j] == u'\n') {
                onLine(text.sliced(start, i - start), text.sliced(i, j + 1 - i));
                start = i = j + 1;
            } else {
                // A run of lone CRs: each one ends a line (the others empty).
                onLine(text.sliced(start, i - start), text.sliced(i, 1));
                for (qsizetype k = i + 1; k < j; ++k) onLine(text.sliced(k, 0), text.sliced(k, 1));
                start = i = j;
            }
        }
    }
    if (start < n) onLine(text.sliced(start), text.sliced(n, 0));
}

// Delphi's reading of a 32-bit integer (see IniFile::ReadInteger); false for
// text that is not one.
bool DelphiStrToInt(QStringView text, int &value);

class IniFile {
public:
    // Reads the file when it exists. readOnly: an in-memory object that is
    // never written back (the language file).
    explicit IniFile(const QString &fileName, bool readOnly = false);
    // An in-memory object over the given text; never written anywhere.
    static std::unique_ptr<IniFile> FromText(const QString &text);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString FileName() const;
    bool IsReadOnly() const;
    // The file holds secrets (saved passwords): one this object makes new is
    // readable by its owner alone; an existing file keeps its permissions.
    void KeepPrivate();

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Integers are read as the Delphi runtime reads them: optional sign, then
    // decimal digits, "$" + hex digits or "0x" + hex digits ("x" + hex digits
    // too); anything else (empty, spaces, trailing text, overflow of 32 bits)
    // gives the default. Hex takes all 32 bits: "$FFFFFFFF" is -1.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    void WriteInteger(const QString &section, const QString &key, int value);
    // Booleans: an integer other than 0 is true; written as "1" or "0".
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteBool(const QString &section, const QString &key, bool value);
    double ReadFloat(const QString &section, const QString &key, double def) const;
    void WriteFloat(const QString &section, const QString &key, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // Key names of a section, in file order (each name once, as first spelled).
    QStringList ReadSection(const QString &section) const;
    // Section names, in file order.
    QStringList ReadSections() const;
    // "key=value" lines of a section, in file order.
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    // Adds an empty section at the end of the file when it is missing.
    void AddSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // The whole text as it would be written.
    QString Text() const;
    // Writes the file if anything changed since it was read or last written.
    // Returns false (and keeps the old file untouched) when writing fails.
    // A read-only object writes nothing and returns true. The folder must
    // exist: it is not created.
    bool Flush();
    bool IsDirty() const;

private:
    IniFile();
    struct Impl;
    std::unique_ptr<Impl> d;
};
