#include "model/ProjectKeys.h"
#include "model/ProjectIo.h"
#include "model/znPclasses.h"
#include "platform/IniFile.h"
#include "platform/SettingsDecl.h"
#include "utilities/qorStr.h"
#include <algorithm>
#include <iterator>

namespace {
const QString kFileMainInfo = QStringLiteral("FileMainInfo");
const QString kProjMainInfo = QStringLiteral("ProjMainInfo");
const QString kProjMainFTP = QStringLiteral("ProjMainFTP");
const QString kProjMainDecor = QStringLiteral("ProjMainDecor");

const char kGeneratorNameKey[] = "Generator_Name";
const char kGeneratorVersionKey[] = "Generator_Version";
const QString kGeneratorName = QStringLiteral("QOR Kestova");
constexpr int kGeneratorVersion = 3;
constexpr int kGeneratorSubVersion = 1;
const char kNumRootsKey[] = "Num_Roots";
const char kNumUnitsKey[] = "NumUnits";
const char kNumDirsKey[] = "NumDirs";

// A value of the INI part holds one line.
constexpr settings::TextForm kOneLine{ProjectIniValue, ProjectIniText};

QString Slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// The name part of a path ("/" or "\" separated).
QString BareFileName(const QString &path) {
    const qsizetype p = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(p + 1);
}

// A date stored without its time; one that cannot be read keeps the field.
template <class R, TDateTime R::*F> QString DateOf(const R &r) { return DateToText(r.*F); }
template <class R, TDateTime R::*F> void SetDate(R &r, const QString &text) {
    TDateTime v = 0;
    if (TextToDateTime(text, v)) r.*F = v;
}

// A path kept in memory in full and stored as its file name; the reader puts
// it back in its folder.
template <class R, QString R::*F> QString FileNameOf(const R &r) { return BareFileName(r.*F); }
template <class R, QString R::*F> void SetSlashed(R &r, const QString &text) { r.*F = Slashed(text); }

using settings::kKeep;

const settings::Item<TDecoration> kDecorationItems[] = {
    settings::Text("BGColor", &TDecoration::BGColor, kKeep),
    settings::Converted("BGImage", FileNameOf<TDecoration, &TDecoration::BGImage>,
                        SetSlashed<TDecoration, &TDecoration::BGImage>, kKeep),
    settings::Text("TextStyle", &TDecoration::TextStyle, kKeep),
    settings::Text("LinkStyle", &TDecoration::LinkStyle, kKeep),
    settings::Text("VLinkStyle", &TDecoration::VLinkStyle, kKeep),
    settings::Text("ALinkStyle", &TDecoration::ALinkStyle, kKeep),
    settings::Text("HLinkStyle", &TDecoration::HLinkStyle, kKeep),
    settings::Flag("DefLinkUnderline", &TDecoration::DefLinkUnderline, kKeep),
    settings::Flag("DefHLinkRev", &TDecoration::DefHLinkRev, kKeep),
    settings::Converted("StyleFile", FileNameOf<TDecoration, &TDecoration::StyleFile>,
                        SetSlashed<TDecoration, &TDecoration::StyleFile>, kKeep),
    settings::Integer("CSSFileID", &TDecoration::CSSFileID, kKeep),
    settings::Integer("IMGFileID", &TDecoration::IMGFileID, kKeep),
    settings::Flag("UseCSS", &TDecoration::UseCSS, kKeep),
    settings::Text("Keywords", &TDecoration::Keywords, kKeep),
    settings::Text("Description", &TDecoration::Description, kKeep),
    settings::Text("CodePageName", &TDecoration::CodePageName, kKeep),
    settings::Integer("CodePage", &TDecoration::CodePage, kKeep),
    settings::Flag("ConvertOnFtp", &TDecoration::ConvertOnFtp, kKeep),
    settings::Integer("AddCharset", &TDecoration::AddCharset, kKeep),
    settings::Text("HeadIns", &TDecoration::HeadIns, kKeep),
    settings::Text("BodyIns", &TDecoration::BodyIns, kKeep),
    settings::Integer("DefBGPosX", &TDecoration::DefBGPosX, kKeep),
    settings::Integer("DefBGPosY", &TDecoration::DefBGPosY, kKeep),
    settings::Integer("DefBGRepeat", &TDecoration::DefBGRepeat, kKeep),
    settings::Flag("DefBgNoScroll", &TDecoration::DefBgNoScroll, kKeep),
    settings::Text("DefFontName", &TDecoration::DefFontName, kKeep),
    settings::Integer("DefFontSize", &TDecoration::DefFontSize, kKeep),
    settings::Text("DefFontSzType", &TDecoration::DefFontSzType, kKeep),
};

const settings::Item<TFTPInfo> kFTPInfoItems[] = {
    settings::Text("FTPServer", &TFTPInfo::FTPServer, kKeep),
    settings::Text("FTPDir", &TFTPInfo::FTPDir, kKeep),
    settings::Text("FTPuser", &TFTPInfo::FTPuser, kKeep),
    settings::Text("FTPpass", &TFTPInfo::FTPpass, kKeep),
    settings::Text("FTPaccount", &TFTPInfo::FTPaccount, kKeep),
    settings::Flag("FTPsavepass", &TFTPInfo::FTPsavepass, kKeep),
    settings::Integer("FTPport", &TFTPInfo::FTPport, kKeep),
    settings::Flag("FTPbinary", &TFTPInfo::FTPbinary, kKeep),
    settings::Flag("FTPuseproxy", &TFTPInfo::FTPuseproxy, kKeep),
    settings::Text("ProxyServer", &TFTPInfo::ProxyServer, kKeep),
    settings::Integer("SocksType", &TFTPInfo::SocksType, kKeep),
    settings::Integer("SocksPort", &TFTPInfo::SocksPort, kKeep),
    settings::Flag("UsePLogin", &TFTPInfo::UsePLogin, kKeep),
    settings::Flag("SavePPass", &TFTPInfo::SavePPass, kKeep),
    settings::Text("ProxyPass", &TFTPInfo::ProxyPass, kKeep),
    settings::Text("ProxyUser", &TFTPInfo::ProxyUser, kKeep),
};

// The FTP settings' keys that hold a password (stored as plain text).
const QString TFTPInfo::*const kPasswordFields[] = {&TFTPInfo::FTPpass, &TFTPInfo::ProxyPass};

bool HoldsPassword(const TFTPInfo &f) {
    return std::any_of(std::begin(kPasswordFields), std::end(kPasswordFields),
                       [&f](const QString TFTPInfo::*field) { return !(f.*field).isEmpty(); });
}

// The file's maker and the project's version and dates.
const settings::Item<TProject> kFileInfoItems[] = {
    settings::Converted<TProject>(
        kGeneratorNameKey, [](const TProject &) { return kGeneratorName; }, nullptr),
    settings::Written<TProject>(kGeneratorVersionKey, [](const TProject &) { return kGeneratorVersion; }),
    settings::Written<TProject>("Generator_SubVersion", [](const TProject &) { return kGeneratorSubVersion; }),
    settings::Integer("Project_Version", &TProject::Project_Version, kKeep),
    settings::Converted("Date_Of_Begin", DateOf<TProject, &TProject::Date_Of_Begin>,
                        SetDate<TProject, &TProject::Date_Of_Begin>, kKeep),
    settings::Converted("Date_Of_Finish", DateOf<TProject, &TProject::Date_Of_Finish>,
                        SetDate<TProject, &TProject::Date_Of_Finish>, kKeep),
};

// The project's own settings; a missing frame list gives one empty name.
const settings::Item<TProject> kProjectInfoItems[] = {
    settings::Text("Project_Alias", &TProject::Project_Alias, kKeep),
    settings::Text("Project_Author", &TProject::Project_Author, kKeep),
    settings::Flag("Path_Virtual", &TProject::Path_Virtual, kKeep),
    settings::Converted<TProject>(
        "RootDir", [](const TProject &p) { return p.GetRootDir(); },
        [](TProject &p, const QString &dir) { p.SetRootDir(dir); }, kKeep),
    settings::Text("ProjUrl", &TProject::ProjUrl, kKeep),
    settings::Flag("ProjUrlOne", &TProject::ProjUrlOne, kKeep),
    settings::Written<TProject>(kNumRootsKey, [](const TProject &p) { return p.Num_Roots(); }),
    settings::Integer("Def_Root", &TProject::Def_Root, kKeep),
    settings::Integer("TemplateRootId", &TProject::TemplateRootId, kKeep),
    settings::Converted("Last_FTP", DateOf<TProject, &TProject::Last_FTP>, SetDate<TProject, &TProject::Last_FTP>,
                        kKeep),
    settings::Converted<TProject>(
        "Frame_List", [](const TProject &p) { return JoinStrings(p.Frame_List, QStringLiteral(";")); },
        [](TProject &p, const QString &list) { p.Frame_List = SplitString(list, QStringLiteral(";")); }),
};

// A root's own keys; the stored RootID is its position, which the reader
// knows better.
const settings::Item<TProjectRoot> kRootItems[] = {
    settings::Text("RootAlias", &TProjectRoot::RootAlias, QStringLiteral("Untitled")),
    settings::Written<TProjectRoot>("RootID", [](const TProjectRoot &r) { return r.RootID; }),
    settings::Integer("RootType", &TProjectRoot::RootType, 0),
    settings::Converted<TProjectRoot>(
        "RootDir", [](const TProjectRoot &r) { return Slashed(r.RootDir); },
        SetSlashed<TProjectRoot, &TProjectRoot::RootDir>),
    settings::Text("RootURL", &TProjectRoot::RootURL),
    settings::Written<TProjectRoot>(kNumUnitsKey, [](const TProjectRoot &r) { return r.NumUnits(); }),
    settings::Written<TProjectRoot>(kNumDirsKey, [](const TProjectRoot &r) { return r.NumDirs(); }),
    settings::Flag("Uploaded", &TProjectRoot::Uploaded, false),
    settings::Flag("FullPath", &TProjectRoot::FullPath, false),
};
}   // namespace

void WriteDecorationKeys(IniFile &ini, const QString &section, const TDecoration &d) {
    settings::Write(ini, section, QString(), d, kDecorationItems, kOneLine);
}

TDecoration &ReadDecorationKeys(const IniFile &ini, const QString &section, TDecoration &d) {
    settings::Read(ini, section, QString(), d, kDecorationItems, kOneLine);
    return d;
}

void WriteFTPInfoKeys(IniFile &ini, const QString &section, const TFTPInfo &f) {
    settings::Write(ini, section, QString(), f, kFTPInfoItems, kOneLine);
}

TFTPInfo &ReadFTPInfoKeys(const IniFile &ini, const QString &section, TFTPInfo &f) {
    settings::Read(ini, section, QString(), f, kFTPInfoItems, kOneLine);
    return f;
}

QString StoredGeneratorName(const IniFile &ini) {
    return ini.ReadString(kFileMainInfo, QLatin1String(kGeneratorNameKey), kGeneratorName);
}

int StoredGeneratorVersion(const IniFile &ini) {
    return ini.ReadInteger(kFileMainInfo, QLatin1String(kGeneratorVersionKey), kGeneratorVersion);
}

bool ProjectHoldsPassword(const TProject &p) {
    return HoldsPassword(p.FTPInfo) ||
           std::any_of(p.Roots.begin(), p.Roots.end(), [](const auto &r) { return HoldsPassword(r->FTPInfo); });
}

void WriteProjectKeys(IniFile &ini, const TProject &p) {
    settings::Write(ini, kFileMainInfo, QString(), p, kFileInfoItems, kOneLine);
    settings::Write(ini, kProjMainInfo, QString(), p, kProjectInfoItems, kOneLine);
    WriteFTPInfoKeys(ini, kProjMainFTP, p.FTPInfo);
    WriteDecorationKeys(ini, kProjMainDecor, p.Decoration);
}

int ReadProjectKeys(const IniFile &ini, TProject &p) {
    settings::Read(ini, kFileMainInfo, QString(), p, kFileInfoItems, kOneLine);
    settings::Read(ini, kProjMainInfo, QString(), p, kProjectInfoItems, kOneLine);
    ReadFTPInfoKeys(ini, kProjMainFTP, p.FTPInfo);
    ReadDecorationKeys(ini, kProjMainDecor, p.Decoration);
    return ini.ReadInteger(kProjMainInfo, QLatin1String(kNumRootsKey), 0);
}

void WriteRootKeys(IniFile &ini, const QString &section, const TProjectRoot &root) {
    settings::Write(ini, section, QString(), root, kRootItems, kOneLine);
    WriteFTPInfoKeys(ini, section, root.FTPInfo);
    WriteDecorationKeys(ini, section, root.Decoration);
}

TStoredRootCounts ReadRootKeys(const IniFile &ini, const QString &section, TProjectRoot &root) {
    settings::Read(ini, section, QString(), root, kRootItems, kOneLine);
    ReadFTPInfoKeys(ini, section, root.FTPInfo);
    ReadDecorationKeys(ini, section, root.Decoration);
    return {ini.ReadInteger(section, QLatin1String(kNumUnitsKey), 0),
            ini.ReadInteger(section, QLatin1String(kNumDirsKey), 0)};
}
