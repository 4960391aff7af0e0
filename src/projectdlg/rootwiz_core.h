#pragma once
// What the root dialog decides without widgets: the alias it proposes for a
// new root, the decoration text of the page defaults (a style sheet or the
// attributes of a BODY tag), the insert-file names it stores, what to do
// with the style-sheet file a root names, and which of an edited root's
// values OK leaves as stored.
#include <QString>

class TDecoration;
class TProject;
class TProjectRoot;
class TUnit;
struct TRootEdit;

// The alias proposed for a new root: "Root_" followed by the number of roots
// n; while the alias is taken, n-1 ... n-8, then n+1 ... n+9 are tried in
// turn. When all are taken the last one ("Root_" n+9) stays.
QString ProposeRootAlias(const TProject &project);

// The messages about root names and folders, shared by the project wizard
// and the root dialog.
inline const QString RootNameTaken = QStringLiteral("Корень с указанным именем уже существует!");
inline const QString BadRootFolder = QStringLiteral("Имя директории неверно");

// A new root's alias and folder, as the project wizard checks its root
// names: the alias must not be empty (refused without a message, "-") nor
// taken; the folder must be one plain folder name inside the project folder
// (not empty, not "..", no path) that no other root uses (regardless of
// case). Empty when good, else the message to show.
QString CheckNewRootPlace(const TProject &project, const QString &alias, const QString &folder);

// File types the root dialog adds items of.
constexpr int StyleSheetFileType = 1;
constexpr int PictureFileType = 11;
// The language that stands for the Cyrillic code pages.
inline const QString RussianLanguageName = QStringLiteral("Русский");

// The values of the page-defaults controls the decoration is built from;
// the defaults are those of a fresh form.
struct TDecorValues {
    bool UseCSS = true;   // a style sheet (else BODY attributes)
    bool ExportCSS = false;   // link the chosen style sheet instead of writing rules
    QString StyleFile;   // the style-sheet edit's text
    QString BgColor = QStringLiteral("#FFFFFF");
    QString BgPicture;   // the picture edit's text
    int BgHorizPos = 0;   // 0 default, 1 left, 2 center, 3 right
    int BgVertPos = 0;   // 0 default, 1 top, 2 center, 3 bottom
    int BgRepeat = 0;   // 0 both, 1 horizontal, 2 vertical, 3 none
    bool BgFixed = false;
    QString TextColor = QStringLiteral("#000000");
    QString FontName;
    double FontSize = 0;   // 0: no size
    QString FontUnit = QStringLiteral("pt");   // "pt", "px" or "em"
    QString LinkColor = QStringLiteral("#0000FF");
    QString VLinkColor = QStringLiteral("#7F007F");
    QString ALinkColor = QStringLiteral("#FF0000");
    QString HLinkColor = QStringLiteral("#00FF00");
    bool UnderlineLinks = true;
    bool HoverReverse = false;   // a hovered link turns its underline the other way
};

// How a page refers to the background picture: while only a sample is
// drawn (finished false) a file URL of it; in the final output the part after
// the last "/", "\" or ":" of a local path, a relative link staying whole.
QString DecorPictureRef(const QString &picture, bool finished);
// The style-sheet rules (lines end with CR LF): the BODY rule with the
// background, text colour and font, then the link rules.
QString BuildStyleRules(const TDecorValues &values, bool finished);
// The decoration text: the style-sheet rules, or (ExportCSS) a LINK tag to
// the chosen style sheet in their place; without CSS the attributes of the
// BODY start tag.
QString BuildDecorationText(const TDecorValues &values, bool finished);

// The name of a head or body insert file stored in the page defaults: the
// file-name part of the edit's text while its box is ticked; empty otherwise.
QString InsertFileName(bool ticked, const QString &editText);

// The style-sheet file a root's page defaults name: the edit's text, in the
// root's folder when the text holds no folder.
QString StyleSheetPath(const QString &editText, const QString &rootFolder);

// What OK gives an edited root. The controls show the root's stored values
// (shown: what they gave right after); a value the user left as it was shown
// keeps the stored one, even where a control cannot show it as stored (an
// empty font-size unit, a charset the list lacks). The address decides
// whether the root names it in full, the charset name decides the code page.
// The page defaults: now holds the controls' values, stored the root's own;
// the style sheet's name and item are the caller's.
void KeepUntouchedPageDefaults(TDecoration &now, const TDecoration &shown, const TDecoration &stored);
// The root's own fields: a field the controls give as shown is left out of
// the edit, so that the root keeps it.
void DropUntouchedRootFields(TRootEdit &edit, const TRootEdit &shown);

// What becomes of the style sheet a root names.
struct TStyleSheetPlan {
    enum Kind {
        Keep,   // nothing named (or nothing to write): the text is stored as it is
        OwnItem,   // an item of the root itself: its index is stored
        ForeignItem,   // an item of another root: -2 and its path are stored
        AddExisting,   // a file that is not an item yet: offered to the add-files dialog
        WriteNew,   // no such file: the rules are written to Target and it becomes an item
    };
    Kind kind = Keep;
    QString path;   // the path the text names (StyleSheetPath)
    QString target;   // WriteNew: the new file, in the root's own folder
    TUnit *unit = nullptr;   // OwnItem, ForeignItem: the item
};
// Decides for the page defaults of root (the root being edited when editing
// is set, else the new root, already in the project): text is the style-sheet
// edit's text, writeRules whether the dialog asks for a style-sheet file of
// its own (CSS in a file). An item of the root at the target is taken as it
// is (OwnItem) instead of writing again.
TStyleSheetPlan PlanStyleSheet(const TProject &project, const TProjectRoot &root, bool editing, const QString &text,
                               bool writeRules);

// The bytes of a new style-sheet file: the rules followed by a line feed, in
// Windows-1251, or UTF-8 when a character does not fit that code page.
QByteArray StyleSheetFileBytes(const QString &rules);
