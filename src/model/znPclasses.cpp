#include "model/znPclasses.h"
#include "model/SiteFence.h"
#include "model/ProjectEnv.h"
#include "model/ProjectEvents.h"
#include "model/ProjectHost.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

TProject *CurProject = nullptr;

namespace {
template <class T> int IndexOfPtr(const std::vector<std::unique_ptr<T>> &list, const T *item) {
    if (!item) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return int(i);
    return -1;
}

template <class T> T *At(const std::vector<std::unique_ptr<T>> &list, int index) {
    if (index < 0 || size_t(index) >= list.size()) return nullptr;
    return list[size_t(index)].get();
}

// A tab to re-point and the indices it gets.
struct TabMove {
    TProjEditor editor;
    TUnitPlace place;
};

// Finds the tabs of the open items of a root from position From on by their
// current indices (before anything changes) and gives the items their new
// indices; the tabs are re-pointed by the caller once every tab was found, so
// that an index already handed out cannot capture another item's tab.
void CollectAndRenumber(TProjectRoot &root, int From, std::vector<TabMove> &moves) {
    IProjectHost *host = ProjectHost();
    for (size_t j = size_t(std::max(From, 0)); j < root.Units.size(); ++j) {
        TUnit &u = *root.Units[j];
        if (u.Opened && host) {
            if (TProjEditor ed = host->FindEditorForUnit(u.Place()))
                moves.push_back({ed, {.Root = root.RootID, .Unit = int(j)}});
        }
    }
    for (size_t j = size_t(std::max(From, 0)); j < root.Units.size(); ++j) {
        root.Units[j]->RootIndex = root.RootID;
        root.Units[j]->UnitIndex = int(j);
    }
}

void ApplyTabMoves(const std::vector<TabMove> &moves) {
    IProjectHost *host = ProjectHost();
    if (!host) return;
    for (const TabMove &m : moves) host->SetEditorUnit(m.editor, m.place);
}

// Gives field the value when there is one and it differs; true when it did.
template <class T> bool Take(T &field, const std::optional<T> &value) {
    if (!value || field == *value) return false;
    field = *value;
    return true;
}
}   // namespace

QString TooManyUnitsMessage() {
    return QStringLiteral("Невозможно создать более ") + QString::number(MaxProjectUnits) + QStringLiteral(" файлов.");
}

bool FitsFileName(QStringView name) {
    // Every UTF-16 unit takes at least one byte in UTF-8: a longer text never
    // fits, whatever its letters (and is never converted whole).
    return name.size() <= MaxFileNameBytes && name.toUtf8().size() <= MaxFileNameBytes;
}

bool IsValidProjectName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (!FitsFileName(name)) return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u'\0' || c == u'\n' || c == u'\r') return false;
    return true;
}

bool PathLiesInside(const QString &path, const QString &folder) {
    const QString dir = AddSlash(QDir::cleanPath(QDir().absoluteFilePath(folder)));
    const QString file = QDir::cleanPath(QDir().absoluteFilePath(path));
    return file.size() > dir.size() && file.startsWith(dir);
}

// ---------------------------------------------------------------------------
// Records

TDecoration::TDecoration() : UseCSS(ProjectEnv().MostCSS), CodePageName(ProjectEnv().Charset) {}

void TDecoration::Assign(const TDecoration &Source) {
    const int css = CSSFileID, img = IMGFileID;
    *this = Source;
    CSSFileID = css;
    IMGFileID = img;
}

TUnit::TUnit() : TUnit(Now()) {}

TUnit::TUnit(TDateTime now) {
    Created = now;
    ModifiedTime = now;
    UploadTime = now - 0.00001;
}

void TUnit::Assign(const TUnit &Source) {
    const bool marked = Marked;
    *this = Source;
    Marked = marked;
}

// ---------------------------------------------------------------------------
// TProjectRoot

QStringList TProjectRoot::GetDirNames() const {
    QStringList names;
    names.reserve(qsizetype(Dirs.size()));
    for (const auto &d : Dirs) names << d->Name;
    return names;
}

TDir *TProjectRoot::GetDir(int index) const { return At(Dirs, index); }

int TProjectRoot::IndexOfDir(const TDir *dir) const { return IndexOfPtr(Dirs, dir); }

TDir *TProjectRoot::FindDir(const QString &name) const {
    if (name.isEmpty()) return nullptr;
    for (const auto &d : Dirs)
        if (d->Name == name) return d.get();
    return nullptr;
}

const QStringList *TProjectRoot::GetSubDirs(const QString &dirName) const {
    for (const auto &d : Dirs)
        if (d->Name == dirName) return &d->SubDirs;
    return nullptr;
}

int TProjectRoot::IndexOfUnit(const TUnit *unit) const { return IndexOfPtr(Units, unit); }

int TProjectRoot::IndexOfUnitPath(const QString &path) const {
    for (size_t i = 0; i < Units.size(); ++i)
        if (SamePath(Units[i]->FilePath, path)) return int(i);
    return -1;
}

TUnit *TProjectRoot::FindUnitByPath(const QString &path) const { return At(Units, IndexOfUnitPath(path)); }

bool TProjectRoot::UnitPathExists(const QString &path) const { return IndexOfUnitPath(path) >= 0; }

QString TProjectRoot::BuildUnitPath(int dirIndex, const QString &subDir, const QString &name) const {
    QString dirName;
    if (const TDir *d = GetDir(dirIndex)) dirName = d->Name;
    return AddSlash(FullFolder) + AddSlash(dirName) + AddSlash(subDir) + name;
}

bool TProjectRoot::UnitExists(int dirIndex, const QString &subDir, const QString &name) const {
    return UnitPathExists(BuildUnitPath(dirIndex, subDir, name));
}

bool TProjectRoot::HoldsPath(const QString &path) const { return PathLiesInside(path, FullFolder); }

void TProjectRoot::RenumberUnits(int From) {
    std::vector<TabMove> moves;
    CollectAndRenumber(*this, From, moves);
    ApplyTabMoves(moves);
}

// ---------------------------------------------------------------------------
// TProject

TProject::TProject(const QString &Alias, const QString &Author, const QString &FileName_, const QString &ProjUrl_,
                   bool PathVirtual)
    : Project_Alias(Alias), Project_Author(Author), Path_Virtual(PathVirtual), FileName(FileName_), ProjUrl(ProjUrl_) {
    const TDateTime now = Now();
    Date_Of_Begin = now;
    Last_FTP = now;
}

TProject::~TProject() = default;

void TProject::CopyFieldsFrom(const TProject &o) {
    Project_Alias = o.Project_Alias;
    Project_Author = o.Project_Author;
    Def_Root = o.Def_Root;
    Date_Of_Begin = o.Date_Of_Begin;
    Date_Of_Finish = o.Date_Of_Finish;
    Path_Virtual = o.Path_Virtual;
    FileName = o.FileName;
    Project_Version = o.Project_Version;
    Modified = o.Modified;
    RewriteAll = o.RewriteAll;
    Last_FTP = o.Last_FTP;
    FTPInfo = o.FTPInfo;
    ProjUrl = o.ProjUrl;
    ProjUrlOne = o.ProjUrlOne;
    Frame_List = o.Frame_List;
    Decoration = o.Decoration;
    TemplateRootId = o.TemplateRootId;
    RootDir_ = o.RootDir_;
}

void TProject::SetRootDir(const QString &dir) {
    QString d = dir;
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    RootDir_ = AddSlash(d);
}

bool TProject::AddRoot(std::unique_ptr<TProjectRoot> &Root, bool Append) {
    if (!Root || IndexOfRoot(Root.get()) >= 0) return false;
    if (!Append && Roots.empty()) return false;   // nothing to insert before
    Root->FullFolder = AddSlash(GetRootDir()) + Root->RootDir;
    TProjectRoot *raw = Root.get();
    if (Append) {
        // The new last root takes its position as its index, as do its items.
        Root->RootID = int(Roots.size());
        Roots.push_back(std::move(Root));
        raw->RenumberUnits(0);
    } else {
        const int pos = int(Roots.size()) - 1;
        Root->RootID = pos;
        Roots.insert(Roots.begin() + pos, std::move(Root));
        RenumberRoots(pos);
    }
    RewriteAll = true;
    Modified = true;
    AnnounceProjectChange(this, [raw](IProjectObserver &o) { o.RootAdded(*raw); });
    return true;
}

std::unique_ptr<TProjectRoot> TProject::RemoveRoot(TProjectRoot *Root) {
    const int pos = IndexOfRoot(Root);
    if (pos < 0) return nullptr;
    std::unique_ptr<TProjectRoot> removed = std::move(Roots[size_t(pos)]);
    Roots.erase(Roots.begin() + pos);
    RenumberRoots(0);
    RewriteAll = true;
    Modified = true;
    AnnounceProjectChange(this, [&removed](IProjectObserver &o) { o.RootRemoved(*removed); });
    return removed;
}

bool TProject::EditRoot(TProjectRoot &Root, const TRootEdit &Edit) {
    if (IndexOfRoot(&Root) < 0) return false;
    // Every field is given, whichever differ.
    const bool changed = Take(Root.RootAlias, Edit.RootAlias) | Take(Root.RootType, Edit.RootType) |
                         Take(Root.Uploaded, Edit.Uploaded) | Take(Root.RootURL, Edit.RootURL) |
                         Take(Root.FullPath, Edit.FullPath) | Take(Root.Decoration, Edit.Decoration) |
                         Take(Root.FTPInfo, Edit.FTPInfo);
    if (!changed) return false;
    Modified = true;
    AnnounceProjectChange(this, [&Root](IProjectObserver &o) { o.RootChanged(Root); });
    return true;
}

bool TProject::EditUnit(TUnit &Unit, const TUnitEdit &Edit) {
    TProjectRoot *root = GetRoot(Unit.RootIndex);
    if (!root || root->IndexOfUnit(&Unit) < 0) return false;
    const bool changed = Take(Unit.Name, Edit.Name) | Take(Unit.Dir, Edit.Dir) | Take(Unit.SubDir, Edit.SubDir) |
                         Take(Unit.UnitType.TypeIndex, Edit.TypeIndex) | Take(Unit.Published, Edit.Published);
    if (!changed) return false;
    Modified = true;
    AnnounceProjectChange(this, [root, &Unit](IProjectObserver &o) { o.UnitChanged(*root, Unit); });
    return true;
}

void TProject::SetUnitModifiedTime(TUnit &Unit, TDateTime Time) {
    Unit.ModifiedTime = Time;
    Modified = true;
}

void TProject::SetUnitUploadTime(TUnit &Unit, TDateTime Time) {
    Unit.UploadTime = Time;
    Modified = true;
}

void TProject::SetLastUploadTime(TDateTime Time) {
    Last_FTP = Time;
    Modified = true;
}

TProjectRoot *TProject::GetRoot(int index) const { return At(Roots, index); }

int TProject::IndexOfRoot(const TProjectRoot *Root) const { return IndexOfPtr(Roots, Root); }

QStringList TProject::GetRootAliases() const {
    QStringList aliases;
    for (const auto &r : Roots) aliases << r->RootAlias;
    return aliases;
}

bool TProject::IsRootAliasFree(const QString &alias) const {
    for (const auto &r : Roots)
        if (r->RootAlias == alias) return false;
    return true;
}

QString TProject::GetRootFolder(int index) const {
    const TProjectRoot *r = GetRoot(index);
    return r ? r->FullFolder : QString();
}

QStringList TProject::GetDirNames(int rootIndex) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->GetDirNames() : QStringList();
}

TDir *TProject::GetDir(int rootIndex, int dirIndex) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->GetDir(dirIndex) : nullptr;
}

TDir *TProject::FindDir(int rootIndex, const QString &name) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->FindDir(name) : nullptr;
}

const QStringList *TProject::GetSubDirs(int rootIndex, const QString &dirName) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->GetSubDirs(dirName) : nullptr;
}

bool TProject::AddDir(std::unique_ptr<TDir> &Dir, TProjectRoot *Root) {
    if (!Dir || IndexOfRoot(Root) < 0 || Root->IndexOfDir(Dir.get()) >= 0) return false;
    TDir *raw = Dir.get();
    Root->Dirs.push_back(std::move(Dir));
    Modified = true;
    AnnounceProjectChange(this, [Root, raw](IProjectObserver &o) { o.DirAdded(*Root, *raw); });
    return true;
}

std::unique_ptr<TDir> TProject::RemoveDir(TDir *Dir, TProjectRoot *Root) {
    if (IndexOfRoot(Root) < 0) return nullptr;
    const int pos = Root->IndexOfDir(Dir);
    if (pos < 0) return nullptr;
    std::unique_ptr<TDir> removed = std::move(Root->Dirs[size_t(pos)]);
    Root->Dirs.erase(Root->Dirs.begin() + pos);
    Modified = true;
    AnnounceProjectChange(this, [Root, &removed](IProjectObserver &o) { o.DirRemoved(*Root, *removed); });
    removed->SubDirs.clear();
    return removed;
}

bool TProject::AddSubDir(const QString &Name, TDir *Dir, TProjectRoot *Root) {
    if (IndexOfRoot(Root) < 0 || Root->IndexOfDir(Dir) < 0) return false;
    Dir->SubDirs << Name;
    Modified = true;
    AnnounceProjectChange(this, [Root, Dir, &Name](IProjectObserver &o) { o.SubDirAdded(*Root, *Dir, Name); });
    return true;
}

bool TProject::RemoveSubDir(const QString &Name, TDir *Dir, TProjectRoot *Root) {
    if (IndexOfRoot(Root) < 0 || Root->IndexOfDir(Dir) < 0) return false;
    qsizetype pos = 0;
    while (pos < Dir->SubDirs.size() && Dir->SubDirs[pos] != Name) ++pos;
    if (pos >= Dir->SubDirs.size()) return false;
    const QString name = Dir->SubDirs.takeAt(pos);
    Modified = true;
    AnnounceProjectChange(this, [Root, Dir, &name](IProjectObserver &o) { o.SubDirRemoved(*Root, *Dir, name); });
    return true;
}

bool TProject::AddUnit(std::unique_ptr<TUnit> &Unit, TProjectRoot *Root) {
    if (CountAllUnits() >= MaxProjectUnits) {
        const QString msg = TooManyUnitsMessage();
        ShowError(msg);
        throw ETooManyUnits(msg);
    }
    if (!Unit || IndexOfRoot(Root) < 0 || Root->IndexOfUnit(Unit.get()) >= 0) return false;
    if (!Root->Uploaded) Unit->Published = false;
    Unit->RootIndex = Root->RootID;
    Unit->UnitIndex = Root->NumUnits();
    TUnit *raw = Unit.get();
    Root->Units.push_back(std::move(Unit));
    Modified = true;
    AnnounceProjectChange(this, [Root, raw](IProjectObserver &o) { o.UnitAdded(*Root, *raw); });
    return true;
}

std::unique_ptr<TUnit> TProject::RemoveUnit(TUnit *Unit, TProjectRoot *Root) {
    if (IndexOfRoot(Root) < 0) return nullptr;
    const int pos = Root->IndexOfUnit(Unit);
    if (pos < 0) return nullptr;
    std::unique_ptr<TUnit> removed = std::move(Root->Units[size_t(pos)]);
    Root->Units.erase(Root->Units.begin() + pos);
    Modified = true;
    Root->RenumberUnits(pos);
    AnnounceProjectChange(this, [Root, &removed](IProjectObserver &o) { o.UnitRemoved(*Root, *removed); });
    return removed;
}

int TProject::CountAllUnits() const {
    int n = 0;
    for (const auto &r : Roots) n += r->NumUnits();
    return n;
}

int TProject::CountUnits(int rootIndex) const {
    if (rootIndex == -2) return CountAllUnits();
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->NumUnits() : -1;
}

TUnit *TProject::GetUnit(int rootIndex, int unitIndex) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? At(r->Units, unitIndex) : nullptr;
}

TUnit *TProject::FindUnitByPath(int rootIndex, const QString &path) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r ? r->FindUnitByPath(path) : nullptr;
}

TUnit *TProject::FindUnitByPath(const QString &path) const {
    const int root = path.isEmpty() ? -1 : IndexOfRootByPath(path);
    return root >= 0 ? FindUnitByPath(root, path) : nullptr;
}

TUnit *TProject::FindUnitOfFile(const QString &path) const {
    if (path.isEmpty()) return nullptr;
    if (TUnit *unit = FindUnitByPath(path)) return unit;
    // Another name of the file: through a linked folder or another spelling
    // of a folder, the file's own name stays.
    const QString name = QFileInfo(path).fileName();
    const QString realName = QFileInfo(RealPath(path)).fileName();
    QString identity;
    for (const auto &root : Roots)
        for (const auto &unit : root->Units) {
            const QString unitName = QFileInfo(unit->FilePath).fileName();
            if (unitName != name && unitName != realName) continue;
            if (identity.isEmpty()) identity = FileIdentity(path);
            if (FileIdentity(unit->FilePath) == identity) return unit.get();
        }
    return nullptr;
}

int TProject::IndexOfRootByPath(const QString &path) const {
    for (size_t i = 0; i < Roots.size(); ++i)
        if (Roots[i]->UnitPathExists(path)) return int(i);
    return -1;
}

bool TProject::UnitExists(int rootIndex, int dirIndex, const QString &subDir, const QString &name) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r && r->UnitExists(dirIndex, subDir, name);
}

bool TProject::UnitPathExists(int rootIndex, const QString &path) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    return r && r->UnitPathExists(path);
}

bool TProject::IsForeignFile(const QString &path) const { return IndexOfRootByPath(path) < 0; }

bool TProject::IsUnitPathInRoot(const TUnit *Unit) const {
    const TProjectRoot *r = Unit ? GetRoot(Unit->RootIndex) : nullptr;
    return r && r->IndexOfUnit(Unit) >= 0 && r->HoldsPath(Unit->FilePath);
}

bool TProject::IsUnitFileInRoot(const TUnit *Unit) const {
    return IsUnitPathInRoot(Unit) && TSiteFence(*this).Holds(Unit->FilePath);
}

bool TProject::IsUnitFileInRoot(const TUnit *Unit, const TSiteFence &fence) const {
    return IsUnitPathInRoot(Unit) && fence.Holds(Unit->FilePath);
}

std::vector<TUnit *> TProject::GetUnitsInDir(const TDir *Dir, int rootIndex) const {
    std::vector<TUnit *> units;
    const TProjectRoot *r = GetRoot(rootIndex);
    if (!r || !Dir) return units;
    for (const auto &u : r->Units)
        if (u->Dir == Dir->Name) units.push_back(u.get());
    return units;
}

QStringList TProject::GetUnitsInSubDir(const TDir *Dir, int rootIndex, const QString &subDir) const {
    QStringList paths;
    const TProjectRoot *r = GetRoot(rootIndex);
    if (!r || !Dir) return paths;
    for (const auto &u : r->Units)
        if (u->Dir == Dir->Name && u->SubDir == subDir) paths << u->FilePath;
    return paths;
}

QString TProject::GetUnitURL(int rootIndex, int unitIndex) const {
    const TProjectRoot *r = GetRoot(rootIndex);
    const TUnit *u = GetUnit(rootIndex, unitIndex);
    if (!r || !u) return QString();
    return AddURLSlash(r->RootURL) + AddURLSlash(u->Dir) + AddURLSlash(u->SubDir) + u->Name;
}

QString TProject::MakeRelativeLink(const TUnit *Target, const TUnit *Source) const {
    if (!Target || !Source) return QString();
    const TProjectRoot *tr = GetRoot(Target->RootIndex);
    const TProjectRoot *sr = GetRoot(Source->RootIndex);
    if (!tr || !sr) return QString();
    const QString up = QStringLiteral("../");
    if (tr->RootURL != sr->RootURL)
        return AddURLSlash(tr->RootURL) + AddURLSlash(Target->Dir) + AddURLSlash(Target->SubDir);
    if (Target->Dir != Source->Dir) {
        QString link;
        if (!Source->SubDir.isEmpty()) link += up;
        if (!Source->Dir.isEmpty()) link += up;
        return link + AddURLSlash(Target->Dir) + AddURLSlash(Target->SubDir);
    }
    if (Target->SubDir == Source->SubDir) return QString();
    if (Target->SubDir.isEmpty()) return up;
    if (Source->SubDir.isEmpty()) return Target->SubDir + QLatin1Char('/');
    return up + Target->SubDir + QLatin1Char('/');
}

QString TProject::MakeRootRelativePath(int TargetRoot, int SourceRoot, const QString &TargetDir,
                                       const QString &SourceDir) const {
    const TProjectRoot *tr = GetRoot(TargetRoot);
    const TProjectRoot *sr = GetRoot(SourceRoot);
    if (!tr || !sr) return QString();
    if (tr->RootURL != sr->RootURL) return AddURLSlash(tr->RootURL) + AddURLSlash(TargetDir);
    if (TargetDir == SourceDir) return QString();
    // Up out of the source folder (none from the root's own folder), then down.
    return (SourceDir.isEmpty() ? QString() : QStringLiteral("../")) + AddURLSlash(TargetDir);
}

bool TProject::IsSaved() const {
    if (Modified) return false;
    IProjectHost *host = ProjectHost();
    if (!host) return true;
    const int n = host->EditorCount();
    for (int i = 0; i < n; ++i) {
        TProjEditor ed = host->GetEditor(i);
        if (!ed) continue;
        if (!host->GetEditorUnit(ed).IsNone() && host->IsEditorModified(ed)) return false;
    }
    return true;
}

void TProject::RenumberRoots(int From) {
    std::vector<TabMove> moves;
    for (size_t i = size_t(std::max(From, 0)); i < Roots.size(); ++i) {
        Roots[i]->RootID = int(i);
        CollectAndRenumber(*Roots[i], 0, moves);
    }
    ApplyTabMoves(moves);
    TemplateRootId = Roots.empty() ? 0 : int(Roots.size()) - 1;
}

// ---------------------------------------------------------------------------

void CloseProject() {
    if (!CurProject) return;
    TProject *p = CurProject;
    CurProject = nullptr;
    delete p;
    AnnounceToObservers([](IProjectObserver &o) { o.ProjectClosed(); });
}
