#pragma once
// The project model: one TProject with its roots, each root with up to two
// levels of folders and its items, and the page defaults and FTP settings of
// the project and of each root. The project file reader and writer are in
// ProjectFile.cpp; the import of old project files in prj25emu.
//
// Ownership: a project owns its roots, a root its folders and items. The add
// operations take a std::unique_ptr by reference: on success the container
// takes it over (the pointer is left empty); on failure the caller keeps it.
// The remove operations hand the removed object back to the caller.
//
// Indices: an item's UnitIndex and RootIndex, and a root's RootID, always equal
// their positions in the lists; the operations that change the lists renumber
// and re-point the document tabs of open items. Look-ups with an index out of
// range return nullptr (or an empty result), never touch memory outside a list.
#include "model/UnitPlace.h"
#include "platform/DateTime.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// At most this many items over all roots of a project.
constexpr int MaxProjectUnits = 1000;
// Item kinds are indices into the file-type table, which has at most 18 types;
// kinds below FirstBinaryUnitType are text files.
constexpr int MaxUnitTypes = 18;
constexpr int FirstBinaryUnitType = 11;
// Root kinds: 0 WWW (HTML), 1 FTP, 2 CGI, 3 Images, 4 the template root.
constexpr int TemplateRootType = 4;
constexpr int MaxRootType = 4;
// The names of the kinds a user chooses from (0 to 3), as the dialogs list them.
inline const QStringList &RootKindNames() {
    static const QStringList names{QStringLiteral("WWW (HTML)"), QStringLiteral("FTP"), QStringLiteral("CGI"),
                                   QStringLiteral("Images")};
    return names;
}

// Raised by TProject::AddUnit when the project already holds MaxProjectUnits
// items (after the message has been shown).
class ETooManyUnits : public std::runtime_error {
public:
    explicit ETooManyUnits(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

// The text of the item-limit message.
QString TooManyUnitsMessage();

// The longest name of one file or folder the system takes, in bytes of the
// name as it is stored on disk (UTF-8).
constexpr qsizetype MaxFileNameBytes = 255;
// True when the text is no longer than one file or folder name may be.
bool FitsFileName(QStringView name);

// True when the text may name an item, a folder or a sub-folder of a project:
// one plain name, never a path. Refused: an empty name, "." and "..", any
// name holding "/", "\" (a separator to the readers of stored files), NUL or
// a line break, and a name longer than a file name may be.
bool IsValidProjectName(const QString &name);
// True when path lies inside folder, below it and never the folder itself,
// after both were made absolute and clean ("a/../b" is "b"). No link is
// followed: the test is on the names.
bool PathLiesInside(const QString &path, const QString &folder);

// The kind of an item: its index in the file-type table.
struct TUnitType {
    int TypeIndex = 0;
};

// Page defaults of the project and of each root.
class TDecoration {
public:
    TDecoration();   // UseCSS and CodePageName come from ProjectEnv()
    // Copies every field except CSSFileID and IMGFileID.
    void Assign(const TDecoration &Source);
    bool operator==(const TDecoration &) const = default;

    QString BGColor;
    QString BGImage;   // full path in memory
    int DefBGPosX = 0;   // 0 default, 1 left, 2 center, 3 right
    int DefBGPosY = 0;   // 0 default, 1 top, 2 center, 3 bottom
    int DefBGRepeat = 0;   // 0 both, 1 horizontal, 2 vertical, 3 none
    bool DefBgNoScroll = false;
    QString DefFontName;
    int DefFontSize = 0;
    QString DefFontSzType;   // "pt", "px" or "em"
    QString TextStyle;
    QString LinkStyle;
    QString VLinkStyle;
    QString ALinkStyle;
    QString HLinkStyle;
    bool DefLinkUnderline = false;
    bool DefHLinkRev = false;
    bool UseCSS = false;
    QString StyleFile;   // full path in memory
    int CSSFileID = -1;   // item index in its root, -1 none, -2 an item of another root
    int IMGFileID = 0;
    QString HeadIns;
    QString BodyIns;
    QString Keywords;
    QString Description;
    int CodePage = 1251;
    QString CodePageName;
    int AddCharset = 0;   // 0 never, 1 when a file is created, 2 when publishing
    bool ConvertOnFtp = false;
};

// FTP settings of the project and of each root. Passwords are plain text.
class TFTPInfo {
public:
    void Assign(const TFTPInfo &Source) { *this = Source; }
    bool operator==(const TFTPInfo &) const = default;

    QString FTPServer;
    QString FTPDir;
    QString FTPuser;
    QString FTPpass;
    QString FTPaccount;
    int FTPport = 21;
    bool FTPsavepass = false;
    bool FTPbinary = true;
    bool FTPuseproxy = false;
    QString ProxyServer;
    int SocksType = 0;   // 0 none, 1 SOCKS 4, 2 SOCKS 4A, 3 SOCKS 5
    int SocksPort = 0;
    bool UsePLogin = false;
    bool SavePPass = false;
    QString ProxyPass;
    QString ProxyUser;
};

// A first-level folder of a root with the names of its sub-folders.
class TDir {
public:
    QString Name;
    QStringList SubDirs;
    int SubDirCount() const { return int(SubDirs.size()); }
};

// One item: one file of a root.
class TUnit {
public:
    TUnit();   // times from Now()
    // Times from the given moment (a reader that sets them all passes 0).
    explicit TUnit(TDateTime now);
    // Copies every field except Marked.
    void Assign(const TUnit &Source);
    TUnitPlace Place() const { return {.Root = RootIndex, .Unit = UnitIndex}; }

    QString Name;
    QString Dir;   // first-level folder; empty for the root's own folder
    QString SubDir;   // second-level folder; empty for none
    QString FilePath;   // absolute path of the file
    int RootIndex = 0;
    bool Opened = false;   // shown in a document tab
    int UnitIndex = 0;
    TUnitType UnitType;
    TDateTime Created = 0;
    TDateTime ModifiedTime = 0;
    TDateTime UploadTime = 0;   // a new item counts as changed since its upload
    bool Published = true;   // the file is on the site
    bool Marked = false;   // transient mark of the publish wizard; never stored
};

// An edit of an item's fields (TProject::EditUnit): each field that holds a
// value is given to the item under the same name, the others stay. These are
// the fields a user edits; the item's file and FilePath are the caller's.
struct TUnitEdit {
    std::optional<QString> Name = std::nullopt;
    std::optional<QString> Dir = std::nullopt;
    std::optional<QString> SubDir = std::nullopt;
    std::optional<int> TypeIndex = std::nullopt;   // UnitType.TypeIndex
    std::optional<bool> Published = std::nullopt;
};

// An edit of a root's fields (TProject::EditRoot), as TUnitEdit.
struct TRootEdit {
    std::optional<QString> RootAlias = std::nullopt;
    std::optional<int> RootType = std::nullopt;
    std::optional<bool> Uploaded = std::nullopt;
    std::optional<QString> RootURL = std::nullopt;
    std::optional<bool> FullPath = std::nullopt;
    std::optional<TDecoration> Decoration = std::nullopt;
    std::optional<TFTPInfo> FTPInfo = std::nullopt;
};

using TDirSet = std::vector<std::unique_ptr<TDir>>;
using TUnitSet = std::vector<std::unique_ptr<TUnit>>;

class TProject;
class TSiteFence;

// One root: a folder of the site published to one place.
class TProjectRoot {
public:
    TProjectRoot() = default;
    TProjectRoot(const TProjectRoot &) = delete;
    TProjectRoot &operator=(const TProjectRoot &) = delete;

    QString RootAlias = QStringLiteral("Untitled");
    int RootID = 0;   // position in the project's Roots
    int RootType = 0;
    bool Uploaded = false;
    TDecoration Decoration;
    TDirSet Dirs;
    QString RootURL;
    QString FullFolder;   // the project folder followed by RootDir; set when added
    QString RootDir;   // relative to the project folder, "/" separated
    bool FullPath = false;   // the root has an address of its own
    TFTPInfo FTPInfo;
    TUnitSet Units;

    int NumUnits() const { return int(Units.size()); }
    int NumDirs() const { return int(Dirs.size()); }

    QStringList GetDirNames() const;
    TDir *GetDir(int index) const;   // nullptr when out of range
    int IndexOfDir(const TDir *dir) const;   // -1 when absent
    TDir *FindDir(const QString &name) const;   // exact name; nullptr for '' or none
    const QStringList *GetSubDirs(const QString &dirName) const;   // nullptr when no such folder
    int IndexOfUnit(const TUnit *unit) const;   // -1 when absent
    int IndexOfUnitPath(const QString &path) const;   // paths compared exactly (SamePath)
    TUnit *FindUnitByPath(const QString &path) const;
    bool UnitPathExists(const QString &path) const;
    // FullFolder, the folder's name and the sub-folder, each with "/" when not
    // empty, then the name. A negative dir index means the root's own folder.
    QString BuildUnitPath(int dirIndex, const QString &subDir, const QString &name) const;
    bool UnitExists(int dirIndex, const QString &subDir, const QString &name) const;
    // True when the path lies inside this root's folder (PathLiesInside).
    bool HoldsPath(const QString &path) const;
    // Gives the items from position From on their positions and this root's
    // RootID as indices, re-pointing the tabs of open items.
    void RenumberUnits(int From);
};

class TProject {
public:
    TProject(const QString &Alias, const QString &Author, const QString &FileName, const QString &ProjUrl,
             bool PathVirtual);
    ~TProject();
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    QString Project_Alias;
    QString Project_Author;
    int Def_Root = 0;
    TDateTime Date_Of_Begin = 0;
    TDateTime Date_Of_Finish = 0;
    bool Path_Virtual = false;
    QString FileName;
    int Project_Version = 0;
    bool Modified = false;
    bool RewriteAll = false;   // a root was added or removed: the next save writes the whole file
    TDateTime Last_FTP = 0;
    TFTPInfo FTPInfo;
    QString ProjUrl;
    bool ProjUrlOne = false;
    QStringList Frame_List;
    TDecoration Decoration;
    std::vector<std::unique_ptr<TProjectRoot>> Roots;   // the template root is the last one
    int TemplateRootId = 0;

    int Num_Roots() const { return int(Roots.size()); }

    // The project folder, always with a trailing "/" (empty when unset).
    QString GetRootDir() const { return RootDir_; }
    void SetRootDir(const QString &dir);
    QString GetFileName() const { return FileName; }

    // Roots.
    // Append: at the end. Otherwise just before the last root (the template
    // root), renumbering from there; fails on a project without roots. The
    // root and its items take their positions as indices.
    bool AddRoot(std::unique_ptr<TProjectRoot> &Root, bool Append);
    std::unique_ptr<TProjectRoot> RemoveRoot(TProjectRoot *Root);   // nullptr when not a root of this project
    // Gives the root the fields the edit holds. When one of them differs from
    // the root's, marks the project modified, announces RootChanged once and
    // returns true; an edit that changes nothing, or a root that is not one of
    // this project's, changes and announces nothing (false).
    bool EditRoot(TProjectRoot &Root, const TRootEdit &Edit);
    TProjectRoot *GetRoot(int index) const;
    int IndexOfRoot(const TProjectRoot *Root) const;
    QStringList GetRootAliases() const;
    bool IsRootAliasFree(const QString &alias) const;
    QString GetRootFolder(int index) const;   // empty for a bad index

    // Folders.
    QStringList GetDirNames(int rootIndex) const;
    TDir *GetDir(int rootIndex, int dirIndex) const;
    TDir *FindDir(int rootIndex, const QString &name) const;
    const QStringList *GetSubDirs(int rootIndex, const QString &dirName) const;
    bool AddDir(std::unique_ptr<TDir> &Dir, TProjectRoot *Root);
    // The folder's items stay; the caller removes them.
    std::unique_ptr<TDir> RemoveDir(TDir *Dir, TProjectRoot *Root);
    bool AddSubDir(const QString &Name, TDir *Dir, TProjectRoot *Root);
    // Removes the first sub-folder name equal to Name (letter case included).
    bool RemoveSubDir(const QString &Name, TDir *Dir, TProjectRoot *Root);

    // Items.
    // Throws ETooManyUnits (after showing the message) when the project is
    // full. On success the item gets its indices and, in a root that is not
    // uploaded, Published cleared; its path is the caller's. Set the item's
    // name, kind, folder and sub-folder before adding it (or change them with
    // EditUnit): they place its tree node.
    bool AddUnit(std::unique_ptr<TUnit> &Unit, TProjectRoot *Root);
    std::unique_ptr<TUnit> RemoveUnit(TUnit *Unit, TProjectRoot *Root);
    // Gives the item the fields the edit holds. When one of them differs from
    // the item's, marks the project modified, announces UnitChanged once and
    // returns true; an edit that changes nothing, or an item that is not one
    // of this project's, changes and announces nothing (false). The caller
    // decides whether the edit also counts as a change of the item's file
    // (SetUnitModifiedTime).
    bool EditUnit(TUnit &Unit, const TUnitEdit &Edit);
    // The bookkeeping of an item of this project and of the uploads: each sets
    // its one stored field and marks the project modified, and announces
    // nothing, since no view shows these times (model/ProjectEvents.h).
    // The moment the item's file last changed: a due upload when later than
    // UploadTime.
    void SetUnitModifiedTime(TUnit &Unit, TDateTime Time);
    // The moment the item's file was last sent to the site.
    void SetUnitUploadTime(TUnit &Unit, TDateTime Time);
    // Last_FTP: the start of the last upload of the whole site.
    void SetLastUploadTime(TDateTime Time);
    int CountAllUnits() const;
    // -2: all items; a root index: that root's items; anything else -1.
    int CountUnits(int rootIndex) const;
    TUnit *GetUnit(int rootIndex, int unitIndex) const;
    TUnit *GetUnit(TUnitPlace place) const { return GetUnit(place.Root, place.Unit); }
    TUnit *FindUnitByPath(int rootIndex, const QString &path) const;
    // The item whose file is path, in whichever root holds it; nullptr for none.
    TUnit *FindUnitByPath(const QString &path) const;
    // The item whose file is the file path leads to, however it is spelled
    // (compared by name first, then by file identity, platform/FileIO.h).
    TUnit *FindUnitOfFile(const QString &path) const;
    int IndexOfRootByPath(const QString &path) const;
    bool UnitExists(int rootIndex, int dirIndex, const QString &subDir, const QString &name) const;
    bool UnitPathExists(int rootIndex, const QString &path) const;
    bool IsForeignFile(const QString &path) const;
    // True when the item's FilePath names a file inside the folder of its
    // root (names only, no link followed): what opening an item asks.
    bool IsUnitPathInRoot(const TUnit *Unit) const;
    // True when, besides, the file's real path (links followed) lies inside
    // one of the roots' real folders (model/SiteFence.h). Every file the
    // program writes, recodes or deletes for an item passes this test first;
    // an item that fails it is never touched on disk.
    bool IsUnitFileInRoot(const TUnit *Unit) const;
    bool IsUnitFileInRoot(const TUnit *Unit, const TSiteFence &fence) const;
    // The items of the root whose Dir is the folder's name (each item's
    // FilePath is the entry the tree commands use).
    std::vector<TUnit *> GetUnitsInDir(const TDir *Dir, int rootIndex) const;
    // The paths of the items in the folder's sub-folder.
    QStringList GetUnitsInSubDir(const TDir *Dir, int rootIndex, const QString &subDir) const;

    // Addresses and links.
    QString GetUnitURL(int rootIndex, int unitIndex) const;
    // The folder part of a link in Source's file that leads to Target's file:
    // empty or ending with "/"; the caller appends the target's name.
    QString MakeRelativeLink(const TUnit *Target, const TUnit *Source) const;
    QString MakeRootRelativePath(int TargetRoot, int SourceRoot, const QString &TargetDir,
                                 const QString &SourceDir) const;

    // False when the project structure or an open project document has
    // unsaved changes.
    bool IsSaved() const;
    void RenumberRoots(int From);

    // The project file (ProjectFile.cpp).
    // Sets FileName and writes the header lines alone, a new file made as
    // WriteFileText makes it.
    bool WriteHeader(const QString &fileName);
    // Writes the whole file (fileName, or FileName when empty); true on
    // success. It shows nothing: on failure why (when asked) says what
    // failed, for the second line of the saving command's box, and the file
    // is as it was.
    bool SaveToFile(const QString &fileName, QString *why = nullptr);
    bool LoadFromFile(const QString &fileName);
    // Removes the temporary files a killed or crashed write left beside the
    // project file and in the folders of its roots, folders and items
    // (RemoveStaleTempFiles); run when the project is opened.
    void ClearStaleTempFiles() const;
    // The complete file text for the project as it stands: the header (when
    // base is empty) or base as the existing file's INI part, the INI keys,
    // and the text part. Changes nothing.
    QString BuildFileText(const QString &base) const;
    // Writes that text to the file. A new file that holds a password
    // (ProjectHoldsPassword, model/ProjectKeys.h) is readable and writable
    // by its owner alone, any other is made as every new file; an existing
    // file keeps its permissions. True when the file was written whole.
    bool WriteFileText(const QString &fileName, const QString &base) const;

private:
    // Every field but the roots.
    void CopyFieldsFrom(const TProject &other);
    QString RootDir_;
};

// The open project, or nullptr. Its changes are announced to the project
// observers (model/ProjectEvents.h).
extern TProject *CurProject;
// Frees the open project (nothing is saved or asked) and announces the
// close: the project tree empties and the project page hides.
void CloseProject();

// The INI keys of the page defaults (28) and of the FTP settings (16) in one
// section of a project file. The readers keep a field whose key is missing or
// unreadable and return the record.
class IniFile;
void WriteDecorationKeys(IniFile &ini, const QString &section, const TDecoration &deco);
TDecoration &ReadDecorationKeys(const IniFile &ini, const QString &section, TDecoration &deco);
void WriteFTPInfoKeys(IniFile &ini, const QString &section, const TFTPInfo &ftp);
TFTPInfo &ReadFTPInfoKeys(const IniFile &ini, const QString &section, TFTPInfo &ftp);

// Thin overloads of utilities that take model objects (ProjectTools.cpp).
// The weight of an item's page with its pictures.
qint64 GetPageWeight(const TUnit &unit);
// The external FTP client's job for a root of the open project.
struct TFtpJobInfo;
TFtpJobInfo MakeFtpJobInfo(const TProjectRoot &root);
// Writes the job file for the root; false (after "System error") on failure.
bool WriteFtpClientIni(const TProjectRoot &root, const QString &jobFileName);
