#pragma once
// Where the program's folders are.
//
// The program folder (AppDir) holds init/, packages/, templates/, help/ and
// the language file, and is writable. KESTOVA_HOME names it when set; else it
// is the executable's folder when that folder holds init/ (a build tree or a
// portable install); else $XDG_DATA_HOME/kestova (default
// ~/.local/share/kestova), seeded on first use from the installed data folder.
//
// The configuration folder holds the registry store: KESTOVA_CONFIG when set,
// else $XDG_CONFIG_HOME/kestova (default ~/.config/kestova).
//
// The cache folder, $XDG_CACHE_HOME/kestova (default ~/.cache/kestova), holds
// the old bytes of a file while it is written in place (FileIO.h).
#include "platform/FileIO.h"
#include <QList>
#include <QString>
#include <functional>

// The program folder, ending with "/". Resolved once (see ResetAppDir).
QString AppDir();
// The configuration folder, ending with "/", created when missing.
QString ConfigDir();
// The cache folder, ending with "/"; made (for this user only) when missing
// and create is set.
QString CacheDir(bool create = true);
// Removes the temporary files that killed runs left in the program's own
// folders: the program folder and its shipped folders, the configuration
// and cache folders, and the folders of the desktop entry and the MIME
// package. Run at start; returns how many were removed.
int RemoveStaleProgramTempFiles();
// The folder of the running executable, ending with "/".
QString ExeDir();
// Where the installed program data lies (the source of the seeding): the
// executable's folder when it holds init/, else ../share/kestova beside it.
QString InstalledDataDir();
// Copies every file of source into target that target does not have yet
// (first-run seeding); returns false when a copy failed. With a manifest
// (a file listing, one per line, the relative names seeded before), a name it
// lists is not copied again, so a shipped file the user deleted stays deleted
// while files shipped by a newer version still arrive; the manifest is then
// rewritten with every name of source. A filter limits the copy to the
// relative names (files and folders) it accepts; the manifest keeps what it
// listed of the others.
// With failures, each file that could not be copied is added to it with why.
using SeedFilter = std::function<bool(const QString &relativeName)>;
struct SeedFailure {
    QString name;   // relative to the folders
    WriteFailure failure;
};
bool SeedFolder(const QString &source, const QString &target, const QString &manifest = QString(),
                const SeedFilter &which = {}, QList<SeedFailure> *failures = nullptr);
// The program folder is seeded in two steps: what start-up reads when it is
// first resolved, the help pages and templates by this call, made once the
// main window shows. Does nothing when the folder was not seeded in this run.
void SeedProgramFolderRest();
// The files this run's seeding of the program folder could not copy (both
// steps), with why; empty when nothing was seeded or all went well.
QList<SeedFailure> ProgramFolderSeedFailures();
// Forget the resolved folders, so the environment is read again (tests).
void ResetAppDir();
