#pragma once
// Where a site ends. A root's folder is a plain folder inside the project
// folder; commands over many files (remove, the doctor, replace-all) never
// delete or write a file whose real path, every link on the way followed,
// lies outside every root's real folder. One file opened or saved by the user
// through a link of their own is not such a command.
#include <QHash>
#include <QString>
#include <QStringList>

class TProject;

// True when a root's RootDir (relative to the project folder, "/" or "\"
// separated) stays inside the project folder: not absolute, and no ".."
// step climbs out of it. Empty is the project folder itself.
bool IsRootDirInsideProject(const QString &rootDir);

// The folders a project's commands will act in (its project folder, its
// roots' folders), checked against the folder of its project file: for each
// folder in order, its real path (absolute, clean, every link on the way
// followed) when that lies neither in the file's real folder nor in the real
// path of an earlier folder of the list that was outside too; else empty. A
// relative folder is taken against the current folder, as the program's file
// calls take it.
QStringList FoldersOutsideProjectFile(const QStringList &folders, const QString &projectFile);

// The real folders of a project's roots, looked up once; Holds answers for
// many files, resolving each folder once.
class TSiteFence {
public:
    explicit TSiteFence(const TProject &project);
    // True when the file's real path lies inside one of the roots' real
    // folders (the file need not exist).
    bool Holds(const QString &path) const;

private:
    QStringList realRoots_;
    mutable QHash<QString, QString> realFolders_;
};

// The message-pane lines of files left alone because they lie outside the
// site.
QString OutsideSiteNotDeleted(const QString &path);
QString OutsideSiteNotReplaced(const QString &path);
