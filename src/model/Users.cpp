#include "model/Users.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/SettingsDecl.h"
#include "utilities/qorStr.h"

#include <QDir>
#include <QFileInfo>

const QString OwnerSectionId = QStringLiteral("4B2-D6C-8D3-A5E");
const QString SingleUserSectionId = QStringLiteral("4B2-D6C-8D3-A5F");

bool FirstRun = true;
QString SdkPath;
QString SdkPathT;
QString FtpClientPath;

// ---------------------------------------------------------------- passwords

const quint16 PasswordKey = 0x4B2D;

namespace {
constexpr quint32 kScrambleMul = 0x6C8D;
constexpr quint32 kScrambleAdd = 0x3A5F;

QByteArray Scramble(const QByteArray &text, quint16 key, bool forward) {
    QByteArray out(text.size(), '\0');
    quint32 state = key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 in = quint8(text.at(i));
        const quint8 res = quint8(in ^ quint8(state >> 8));
        out[i] = char(res);
        const quint8 c = forward ? res : in;   // always the scrambled byte
        state = ((state + c) * kScrambleMul + kScrambleAdd) & 0xFFFF;
    }
    return out;
}

bool IsHexText(const QString &s) {
    if (s.size() % 2 != 0) return false;
    for (QChar c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}   // namespace

QByteArray ScrambleStr(const QByteArray &text, quint16 key) { return Scramble(text, key, true); }

QByteArray UnscrambleStr(const QByteArray &text, quint16 key) { return Scramble(text, key, false); }

void TPassword::SetPassword(const QString &text) { text_ = text.left(MaxLength); }

QString TPassword::GetScrambled() const {
    return QString::fromLatin1(ScrambleStr(text_.toUtf8(), PasswordKey).toHex().toUpper());
}

void TPassword::SetScrambled(const QString &scrambled) {
    if (!IsHexText(scrambled)) {
        text_.clear();
        return;
    }
    text_ = QString::fromUtf8(UnscrambleStr(QByteArray::fromHex(scrambled.toLatin1()), PasswordKey));
}

QString GetLoginName() {
    const QString name = LoginUserName();
    return name.isEmpty() ? OwnerSectionId : name;
}

namespace {
const char kPasswordKey[] = "Password";
}

QString ReadUserPassword(const QString &iniFile, const QString &section) {
    const IniFile ini(iniFile, true);
    return ini.ReadString(section, kPasswordKey, QString());
}

// -------------------------------------------------------------------- TUser

void TUser::Assign(const TUser &source) {
    First_Name = source.First_Name;
    Last_Name = source.Last_Name;
    Alias = source.Alias;
    Password = source.Password;
    Org = source.Org;
    Addr = source.Addr;
    Zip = source.Zip;
    Tel = source.Tel;
    Fax = source.Fax;
    Ctr = source.Ctr;
    ICQ = source.ICQ;
    URL = source.URL;
    Email = source.Email;
    StoreSettings = source.StoreSettings;
}

namespace {
// The personal record; a missing text is "", a missing store flag keeps the
// field. The password is stored scrambled.
const settings::Item<TUser> kUserItems[] = {
    settings::Text("First_Name", &TUser::First_Name),
    settings::Text("Last_Name", &TUser::Last_Name),
    settings::Text("Alias", &TUser::Alias),
    settings::Converted<TUser>(
        kPasswordKey, [](const TUser &u) { return u.Password.GetScrambled(); },
        [](TUser &u, const QString &scrambled) { u.Password.SetScrambled(scrambled); }),
    settings::Text("Org", &TUser::Org),
    settings::Text("Addr", &TUser::Addr),
    settings::Text("Zip", &TUser::Zip),
    settings::Text("Tel", &TUser::Tel),
    settings::Text("Fax", &TUser::Fax),
    settings::Text("Ctr", &TUser::Ctr),
    settings::Text("ICQ", &TUser::ICQ),
    settings::Text("URL", &TUser::URL),
    settings::Text("Email", &TUser::Email),
    settings::Flag("StoreSettings", &TUser::StoreSettings, settings::kKeep),
};
const char kStoreFlagKey[] = "StoreSettings";
}   // namespace

void TUser::LoadFromIni(const IniFile &ini, const QString &section) {
    settings::Read(ini, section, QString(), *this, kUserItems);
}

void TUser::SaveToIni(IniFile &ini, const QString &section) const {
    settings::Write(ini, section, QString(), *this, kUserItems);
}

void TUser::SaveStoreFlagToIni(IniFile &ini, const QString &section) const {
    settings::WriteOne(ini, section, QString(), *this, kUserItems, kStoreFlagKey);
}

namespace {
// Writes the users INI, creating its folder first. It holds the
// passwords: a new file is its owner's alone.
bool FlushIni(IniFile &ini) {
    QDir().mkpath(QFileInfo(ini.FileName()).absolutePath());
    ini.KeepPrivate();
    return ini.Flush();
}

const char kUserdataKey[] = "\\SOFTWARE\\QOR\\ZLT3\\Userdata";

// The multi-user setup in the registry store; the users INI's path goes
// through SetIniFile (a missing or vanished file gives the default one).
const settings::Item<TAppOnwer> kSetupItems[] = {
    settings::Flag("Host", &TAppOnwer::Host),
    settings::Converted<TAppOnwer>(
        "inifile", [](const TAppOnwer &o) { return o.IniFile; },
        [](TAppOnwer &o, const QString &path) { o.SetIniFile(path); }),
    settings::Flag("AllProfiles", &TAppOnwer::AllProfiles),
    settings::Flag("Secure", &TAppOnwer::Secure),
};
}   // namespace

// ---------------------------------------------------------------- TAppOnwer

TAppOnwer::TAppOnwer() : IniFile(DefaultIniFile()) {}

QString TAppOnwer::DefaultIniFile() { return AddSlash(AppDir() + "init") + "profiles.ini"; }

QString TAppOnwer::FileTypesFile() { return AppDir() + "init/ft.ini"; }

void TAppOnwer::Assign(const TAppOnwer &source) {
    TUser::Assign(source);
    Host = source.Host;
    IniFile = source.IniFile;
    AllProfiles = source.AllProfiles;
    Secure = source.Secure;
    FilesOpt = source.FilesOpt;
}

void TAppOnwer::SetIniFile(const QString &path) {
    const QString p = QString(path).replace('\\', '/');
    const QFileInfo info(p);
    IniFile = !p.isEmpty() && info.exists() && info.isFile() ? p : DefaultIniFile();
}

void TAppOnwer::Load() {
    auto loadFileTypes = [this] {
        FilesOpt.Load(FileTypesFile());
        if (FilesOpt.Count() == 0) LoadShippedFileTypes(FilesOpt);
    };
    auto loadRecord = [this] {
        const ::IniFile ini(IniFile, true);
        LoadFromIni(ini, OwnerSectionId);
    };

    TRegistry reg(RegHive::LocalMachine);
    if (reg.OpenKeyReadOnly(kUserdataKey)) {
        FirstRun = false;
        // A value that cannot be read keeps its field; the others are read.
        settings::Read(reg, *this, kSetupItems, settings::OnFailure::Skip);
        reg.CloseKey();
        loadFileTypes();
        loadRecord();
    } else {
        SetIniFile(QString());
        loadRecord();
        loadFileTypes();
        Alias = GetLoginName();
    }

    TRegistry user(RegHive::CurrentUser);
    if (user.OpenKeyReadOnly("\\Software\\QOR\\ZLTSDK")) {
        SdkPath = user.ReadString("path");
        SdkPathT = user.ReadString("pathT");
        user.CloseKey();
    }
    if (user.OpenKeyReadOnly("\\Software\\QOR\\QORFTP")) {
        FtpClientPath = AddSlash(user.ReadString("path")) + "qorftp.exe";
        user.CloseKey();
    }
}

bool TAppOnwer::Save(QStringList *unwritten) {
    TRegistry reg(RegHive::LocalMachine);
    reg.OpenKey(kUserdataKey, true);
    settings::Write(reg, *this, kSetupItems);
    reg.CloseKey();

    bool ok = true;
    auto failed = [&](const QString &what) {
        if (unwritten && !what.isEmpty()) unwritten->append(what);
    };
    if (FilesOpt.Count() > 0) {
        QString assocFailure;
        if (!FilesOpt.Save(FileTypesFile(), &assocFailure)) {
            ok = false;
            failed(FileTypesFile());
        }
        failed(assocFailure);
    }
    ::IniFile ini(IniFile);
    SaveToIni(ini, OwnerSectionId);
    if (!FlushIni(ini)) {
        ok = false;
        failed(IniFile);
    }
    return ok;
}

bool TAppOnwer::SaveStoreFlag() const {
    ::IniFile ini(IniFile);
    SaveStoreFlagToIni(ini, OwnerSectionId);
    return FlushIni(ini);
}

// ------------------------------------------------------------- TCurrentUser

TCurrentUser::TCurrentUser(const QString &iniFile, const QString &loginName) : IniFile(iniFile) {
    Alias = loginName.isEmpty() ? GetLoginName() : loginName;
}

void TCurrentUser::Assign(const TCurrentUser &source) {
    TUser::Assign(source);
    EditorOpt = source.EditorOpt;
    // The whole markup record, language name included: the preferences copy
    // their edited profile back this way, and a chosen language must stay.
    SyntaxOpt = source.SyntaxOpt;
    MainWindowOpt = source.MainWindowOpt;
    DoOnStart = source.DoOnStart;
}

namespace {
// The preview size and the start action, after the option records; a
// missing key keeps the field.
const settings::Item<TCurrentUser> kProfileItems[] = {
    settings::Integer("IEWidth", &TCurrentUser::IEWidth, settings::kKeep),
    settings::Integer("IEHeight", &TCurrentUser::IEHeight, settings::kKeep),
    settings::Integer("DoOnStart", &TCurrentUser::DoOnStart, settings::kKeep),
};
}   // namespace

void TCurrentUser::Load() {
    const ::IniFile ini(IniFile, true);
    const QString login = Alias;
    LoadFromIni(ini, login);
    if (Alias.isEmpty()) Alias = login;
    const QString options = FirstRun ? SingleUserSectionId : Alias;
    EditorOpt.Load(ini, options, QString());
    SyntaxOpt.Load(ini, options, QString());
    MainWindowOpt.Load(ini, options);
    settings::Read(ini, options, QString(), *this, kProfileItems);
    Alias = login;
}

bool TCurrentUser::Save() {
    ::IniFile ini(IniFile);
    SaveToIni(ini, Alias);
    EditorOpt.Save(ini, Alias, QString());
    SyntaxOpt.Save(ini, Alias, QString());
    MainWindowOpt.Save(ini, Alias);
    settings::Write(ini, Alias, QString(), *this, kProfileItems);
    return FlushIni(ini);
}

bool TCurrentUser::SaveStoreFlag() const {
    ::IniFile ini(IniFile);
    SaveStoreFlagToIni(ini, Alias);
    return FlushIni(ini);
}
