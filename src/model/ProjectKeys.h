#pragma once
// The keys of a project file's INI part, each declared once and read and
// written by one routine per section: the project's header (sections
// FileMainInfo and ProjMainInfo, then its FTP settings in ProjMainFTP and its
// page defaults in ProjMainDecor) and each root's section ProjRoot<i> (its
// own keys, its FTP settings and its page defaults). Texts are stored on one
// line each (ProjectIniValue). The page defaults and FTP settings are read
// and written by ReadDecorationKeys and its kin (znPclasses.h).
#include <QString>

class IniFile;
class TProject;
class TProjectRoot;

// The generator named by a file and its version; "QOR Kestova" and 3 when
// the file does not say.
QString StoredGeneratorName(const IniFile &ini);
int StoredGeneratorVersion(const IniFile &ini);

// True when the file would hold a password: an FTP or proxy password
// (FTPpass, ProxyPass) of the project or of one of its roots is not empty.
bool ProjectHoldsPassword(const TProject &p);

// Writes the project's header and its two records.
void WriteProjectKeys(IniFile &ini, const TProject &p);
// Reads them; a missing or unreadable key keeps the field. The style file
// and background picture are read as file names, not yet in any folder.
// Gives the number of roots the file says it holds (0 when it does not).
int ReadProjectKeys(const IniFile &ini, TProject &p);

// The numbers of a root's folders and items as its section gives them.
struct TStoredRootCounts {
    int units = 0;
    int dirs = 0;
};

// Writes a root's section: its keys, its FTP settings and its page defaults.
void WriteRootKeys(IniFile &ini, const QString &section, const TProjectRoot &root);
// Reads a root's section into a new root: a missing key of its own gives the
// key's default, a missing key of its records keeps the field. The stored
// RootID is not read.
TStoredRootCounts ReadRootKeys(const IniFile &ini, const QString &section, TProjectRoot &root);
