#pragma once
// The personal options that shape the editor and the generated markup: one
// token style (TFontOpt), the eight styles of a language (TFontOpts), the
// editor options with one style set per highlighted language (TEditorOpt),
// how generated HTML is written (TSyntaxOpt) and the tool-bar layout of the
// main window (TMainWindowOpt).
//
// Every record has value semantics: a copy (or Assign) is independent of its
// source. Load and Save work on one INI section with a key prefix; loaders
// keep what they read and never throw, savers write into the INI object and
// the owner of the file flushes it.
#include <QString>
#include <QStringList>

class IniFile;

// Colours are Windows colour values (blue in bits 16-23, red in bits 0-7).
// clNoColor means "no colour"; 0x80000000 + n is system colour n, which is
// negative as a signed value and is stored in that signed decimal form.
constexpr int clNoColor = 0x1FFFFFFF;
// "The default colour" of a colour box: shown as the look's own colour, like
// clNoColor (profiles written by other versions may hold it too).
constexpr int clDefault = 0x20000000;
constexpr int SystemColor(int n) { return int(0x80000000u + unsigned(n)); }
constexpr int clWindow = SystemColor(5);
constexpr int clWindowText = SystemColor(8);

class TFontOpt {
public:
    TFontOpt() = default;
    TFontOpt(const QString &name, bool italic, bool bold, int fgc, int bgc);

    int BGC = clNoColor;
    int FGC = clNoColor;
    bool BOLD = false;
    bool ITALIC = false;
    QString Name;   // display name in the preferences' style list; not stored

    void Assign(const TFontOpt &source) { *this = source; }
    bool Load(const IniFile &ini, const QString &section, const QString &prefix);
    void Save(IniFile &ini, const QString &section, const QString &prefix) const;
    bool operator==(const TFontOpt &) const = default;
};

// The token kinds of a style set, in stored order.
enum TTokenKind { tkComment, tkIdentif, tkKey, tkSymbol, tkText, tkOver1, tkOver2, tkOver3, tkKindCount };

class TFontOpts {
public:
    explicit TFontOpts(const QString &sample = QString(), int count = 0);

    TFontOpt Comment, Identif, Key, Symbol, Text, Over1, Over2, Over3;
    QString Sample;   // preview text; "\n" separates its lines
    int Count = 0;   // number of kinds offered in the preferences

    // The style of a kind (TTokenKind); nullptr for an index out of range.
    TFontOpt *Style(int kind);
    const TFontOpt *Style(int kind) const;

    void Assign(const TFontOpts &source) { *this = source; }
    bool Load(const IniFile &ini, const QString &section, const QString &prefix);
    void Save(IniFile &ini, const QString &section, const QString &prefix) const;
    bool operator==(const TFontOpts &) const = default;
};

class TEditorOpt {
public:
    explicit TEditorOpt(const QString &fontName = QStringLiteral("Courier New"), int size = 10, int charset = 204);

    TFontOpts HTML, JS, VBS, PHP, CSS, PERL, JAVA, SQL, CPP, PAS;
    TFontOpt Default;
    QString FontName;
    int FontCharset = 204;
    int FontSize = 10;
    int RightEdge = 0;
    bool BreakLine = false;
    bool AdvHL = true;

    // Display names, kinds shown and samples of the ten style sets.
    void SetDefaults();
    // The style set of a highlighted file type (0 HTML, 1 CSS, 2 JavaScript,
    // 3 VBScript, 4 PHP, 5 Perl, 6 Java, 7 SQL, 8 C++, 9 Pascal); nullptr
    // for any other index.
    TFontOpts *Language(int typeIndex);
    const TFontOpts *Language(int typeIndex) const;

    void Assign(const TEditorOpt &source) { *this = source; }
    bool Load(const IniFile &ini, const QString &section, const QString &prefix);
    void Save(IniFile &ini, const QString &section, const QString &prefix) const;
    bool operator==(const TEditorOpt &) const = default;
};

// The languages a page can be written in, as the dialogs list them; the
// stored language name is one of these (or a name the user typed).
inline const QStringList &LanguageNames() {
    static const QStringList names{QStringLiteral("English"), QStringLiteral("French"),  QStringLiteral("German"),
                                   QStringLiteral("Italian"), QStringLiteral("Russian"), QStringLiteral("Spanish")};
    return names;
}

class TSyntaxOpt {
public:
    TSyntaxOpt() = default;

    bool UseXHTML = false;
    bool Lowercase = false;
    bool MostCSS = true;
    bool CopyObj = true;
    bool InsDocType = true;
    bool InsTitle = true;
    bool InsKeyWords = true;
    bool InsDescript = true;
    bool InsCharset = true;
    QString Charset = QStringLiteral("Windows-1251");
    QString DoctypeStr = QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//EN");
    QString LangName = QStringLiteral("Russian");

    // Copies everything except LangName.
    void Assign(const TSyntaxOpt &source);
    bool Load(const IniFile &ini, const QString &section, const QString &prefix);
    void Save(IniFile &ini, const QString &section, const QString &prefix) const;
    bool operator==(const TSyntaxOpt &) const = default;
};

// The tool-bar layout of the main window, stored as one packed value.
class TMainWindowOpt {
public:
    TMainWindowOpt() = default;

    bool ConPagesVisible = true;
    bool StatusBarVisible = true;
    bool FileTBVisible = true;
    int FileTBLeft = 11, FileTBTop = 2;
    bool EditTBVisible = true;
    int EditTBLeft = 11, EditTBTop = 29;
    bool BrowseTBVisible = true;
    int BrowseTBLeft = 142, BrowseTBTop = 29;
    bool ProjTBVisible = true;
    int ProjTBLeft = 142, ProjTBTop = 2;
    int MenuPagesLeft = 254, MenuPagesTop = 2;

    // The packed form: sixteen items, each followed by the byte 0x7F.
    QString Packed() const;
    // Takes what a packed value holds; missing or unreadable items leave
    // their fields as they are.
    void Unpack(const QString &value);

    void Assign(const TMainWindowOpt &source) { *this = source; }
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
    bool operator==(const TMainWindowOpt &) const = default;
};
