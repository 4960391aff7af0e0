#pragma once
// The decisions of the preferences dialog, without widgets: its pages and
// help contexts, the working copies of the settings and how Apply commits
// them, the colour boxes' entries, the font-style boxes, the order of the
// tool bars, the file-type page's edits and the package list's edits.
#include "model/FilesOpt.h"
#include "model/Users.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <memory>

class TAllCmd;
class TSysUser;

// The pages, in the order of the tree (top nodes and their children alike).
enum TPrefPage {
    pgAppearance,
    pgOnStart,
    pgOnClose,
    pgEditor,
    pgColors,
    pgSyntax,
    pgPanels,
    pgButtons,
    pgSystem,
    pgApplications,
    pgFiles,
    pgUser,
    pgAdvanced,
    PrefPageCount
};
// The help context of a page; 0 for an index out of range.
int PrefPageHelpContext(int page);

// ------------------------------------------------------------- colour boxes

// The fixed entries of a colour box: the sixteen standard colours, then
// "Default" (clDefault) and "None" (clNoColor). A box also offers "Over...",
// which opens the colour dialog, and shows any other value as an entry of its
// own, so every stored value comes back unchanged.
struct TColorEntry {
    QString Name;
    int Color;
};
const QList<TColorEntry> &ColorBoxEntries();
// The fixed entry holding the value; -1 when none does.
int ColorBoxIndexOf(int color);

// Font-style boxes: 0 plain, 1 bold, 2 italic, 3 bold italic.
int FontStyleIndex(bool bold, bool italic);
void FontStyleFromIndex(int index, bool &bold, bool &italic);

// ------------------------------------------------------------- tool bars

// A tool bar's stored position.
struct TBandPos {
    int Id;
    int Left;
    int Top;
};
// The tool bars by rows: bars with the same top share a row, rows from the
// top down, each row from left to right.
QList<QList<int>> BandRows(QList<TBandPos> bands);

// ------------------------------------------------------------- working copies

// The machine-wide settings of the System and Applications pages.
struct TSysValues {
    bool Backups = true;
    bool FastWeb = false;
    bool IEint = false;
    QString NCPath, OB1Path, OB2Path, GE1Path, GE2Path, Util1Path, Util2Path;

    static TSysValues Of(const TSysUser &sys);
    void ApplyTo(TSysUser &sys) const;
    bool operator==(const TSysValues &) const = default;
};

// The file-type page: the working table and the extensions shown for the
// chosen type. Edits of the shown list reach the table on Modify and Delete.
class TFileTypesEdit {
public:
    TFilesOpt Work;
    int TypeIndex = -1;
    QList<TFileExt> Shown;

    // Shows the extensions of type i (nothing for an index out of range).
    void SelectType(int i);
    // Appends an empty extension (all flags off) to the shown list; its index.
    int AddPlaceholder();
    // Replaces shown entry j by the text and options, clears DefExt on the
    // type's other extensions when the entry becomes the default, stores the
    // list into the table and sets AssocChanged. An extension or content
    // type the table cannot hold is refused: false, *error says why, nothing
    // changes. Out of range: false with an empty error.
    bool Modify(int j, const QString &extText, const TFileExtOpt &opt, QString *error = nullptr);
    // Removes shown entry j. A named extension also loses the association
    // keys the program wrote for it (RemoveAssociation) and AssocChanged is
    // set, so the desktop files are written again at the next save. The
    // list is stored into the table. False for an index out of range.
    bool Delete(int j);

private:
    void Store();
};

// The text of the extension field as the table keeps it: blanks around it
// and one leading "." removed.
QString CleanExtension(const QString &text);
// Why an extension or a content type cannot go into "init/ft.ini" (its
// fields are split at ";" and "+", one type per line): empty when it can.
QString FileTypeTextError(const QString &ext, const QString &mime);
// Deletes what the program registered to open files with the extension:
// the open command of its class (when it was the default application) and
// the class's "ZLT3" menu entry. An empty extension touches nothing.
void RemoveAssociation(const QString &ext, bool defApp);

// The users-INI path typed in the field: surrounding blanks and double
// quotes removed, "\" read as "/".
QString UsersIniFromField(const QString &text);

// The working copies of the dialog and the commit of Apply.
class TPrefWork {
public:
    // Copies of the settings (the user copy reads the owner's users INI).
    void Init(const TAppOnwer &owner, const TCurrentUser &user, const TSysUser &sys);

    std::unique_ptr<TCurrentUser> WorkUser;
    TAppOnwer WorkOwner;
    TFileTypesEdit Files;
    TSysValues System;
    bool OwnerStore = true;
    bool UserStore = true;
    bool SysStore = true;
    // The user chose to keep the profile in the users INI of WorkOwner.
    bool ProfileFollowsUsersIni = false;

    // Apply: the owner, its file types, the current user and the machine
    // settings take the working values; nothing is written to disk.
    void Commit(TAppOnwer &owner, TCurrentUser &user, TSysUser &sys) const;
};

// ------------------------------------------------------------- packages

// The program's packages folder (ends with "/").
QString PackagesFolder();
// True when the file lies in the packages folder (folders compared by
// identity, so two spellings of one folder are one folder).
bool InPackagesFolder(const QString &file);
// The full path of package i of the list (a bare name lies in the packages
// folder); empty out of range.
QString PackageFilePath(const TAllCmd &cmds, int i);
// Adds a package file to the list, asking the user through the prompt
// service whether to copy it into the packages folder and whether to replace
// a file there. The index of the new entry, or -1 when nothing was added (the
// user stopped, or the copy failed: then the error box says so). A file is
// never copied onto itself.
int AddPackageFile(TAllCmd &cmds, const QString &chosen);
// Gives command index its menu name, hint, shortcut and macro text and
// writes them into the package file the command was loaded from. False for
// an index that is no command or a file that could not be written.
bool SaveCommandEdit(TAllCmd &cmds, int index, const QString &shortName, const QString &longName,
                     const QKeySequence &hotKey, const QString &macro);
// The indices of the commands whose package name is the name given.
QList<int> CommandsOfPackage(const TAllCmd &cmds, const QString &packName);
