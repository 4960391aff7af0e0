#pragma once
// What the add-files dialog decides, without widgets: how a file reaches its
// place in a root (also used by the file-properties and project-properties
// dialogs), which kind a new item gets and whether it opens in a tab, the
// file list's filters, names and duplicate rule.
#include <QList>
#include <QString>
#include <QStringList>

class TFilesOpt;

// ---- putting a file at an item's place

enum class TPlaceResult {
    Copied,   // the source was copied to the target
    SameFile,   // source and target are one file: nothing was copied
    Refused,   // the user would not replace the file at the target
    Failed,   // the source could not be read or the target not written
};
// "Перезаписать существующий файл " + target + "?"
QString OverwriteQuestion(const QString &target);
// Puts a copy of source at target. Two names of one file (compared by
// identity, not spelling) copy nothing. A different file already at the
// target is replaced only when the user answers Yes to OverwriteQuestion.
// The copy is written to a temporary file that replaces the target only when
// complete, so a failure leaves the target as it was. A folder at the target
// or a source that is not a readable file fails. Why it failed goes to the
// WriteFailureLogs alive (platform/FileIO.h), under the target's name.
// A caller may ask its own question instead.
TPlaceResult PlaceItemFile(const QString &source, const QString &target, const QString &question = QString());
// True for the two results after which the file is at the target.
inline bool IsPlaced(TPlaceResult r) { return r == TPlaceResult::Copied || r == TPlaceResult::SameFile; }

// ---- new items

// The kind of a new item. One file: the kind chosen in the dialog. Several:
// the kind whose extensions hold the name's extension, or the table's last
// kind when none does (never -1).
int AddedItemType(bool oneFile, int chosenType, const QString &name, const TFilesOpt &table);
// The kind owning the file name's extension, or the table's last kind.
int TypeOfFileName(const QString &name, const TFilesOpt &table);
// A new item opens in a tab only when asked and when its own kind is a text
// kind: a binary file in an editor tab would be rewritten as text.
bool OpensInTab(bool openChecked, int itemType);
// The name for the single-file case: the typed name with the extension box's
// extension when it has none (and the box holds one). Empty when the result
// is not one plain file name: empty, or a path such as "a/b" or "../x".
QString TypedItemName(const QString &typed, const QString &ext);

// ---- the file list

// One entry of the filter box: its caption and the masks of its files.
struct TFileFilter {
    QString Caption;
    QStringList Masks;   // empty: the filter lists nothing
};
// One filter per file type of the table in its order ("*.ext" for each of
// its extensions), then "All (*.*)", which lists every file: its mask is
// "*" (a Windows "*.*" would leave out names without a dot, "README").
QList<TFileFilter> AddFileFilters(const TFilesOpt &table);
// The names of the regular files of the folder (links to files included,
// hidden files and folders left out) that match one of the masks (letter
// case ignored), sorted as the list shows them. Empty for an empty folder
// name or one that does not exist.
QStringList ListFolderFiles(const QString &folder, const QStringList &masks);
// Drops each name equal to the one before it (the list is sorted, so equal
// names are neighbours); nothing is dropped from a list of fewer than two
// names or when the mask is "*.*".
void RemoveDuplicateNames(QStringList &names, const QString &mask);
// bytes + " bytes" + the size suffix ("2048 bytes (2kb)").
QString SizeBytesText(qint64 bytes);
// "Size " + SizeBytesText.
QString AddFileSizeText(qint64 bytes);
