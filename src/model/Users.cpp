#include "model/Users.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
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
}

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

QString ReadUserPassword(const QString &iniFile, const QString &section) {
    const IniFile ini(iniFile, true);
    return ini.ReadString(section, "Password", QString());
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

void TUser::LoadFromIni(const IniFile &ini, const QString &section) {
    First_Name = ini.ReadString(section, "First_Name", QString());
    Last_Name = ini.ReadString(section, "Last_Name", QString());
    Alias = ini.ReadString(section, "Alias", QString());
    Password.SetScrambled(ini.ReadString(section, "Password", QString()));
    Org = ini.ReadString(section, "Org", QString());
    Addr = ini.ReadString(section, "Addr", QString());
    Zip = ini.ReadString(section, "Zip", QString());
    Tel = ini.ReadString(section, "Tel", QString());
    Fax = ini.ReadString(section, "Fax", QString());
    Ctr = ini.ReadString(section, "Ctr", QString());
    ICQ = ini.ReadString(section, "ICQ", QString());
    URL = ini.ReadString(section, "URL", QString());
    Email = ini.ReadString(section, "Email", QString());
    StoreSettings = ini.ReadBool(section, "StoreSettings", StoreSettings);
}

void TUser::SaveToIni(IniFile &ini, const QString &section) const {
    ini.WriteString(section, "First_Name", First_Name);
    ini.WriteString(section, "Last_Name", Last_Name);
    ini.WriteString(section, "Alias", Alias);
    ini.WriteString(section, "Password", Password.GetScrambled());
    ini.WriteString(section, "Org", Org);
    ini.WriteString(section, "Addr", Addr);
    ini.WriteString(section, "Zip", Zip);
    ini.WriteString(section, "Tel", Tel);
    ini.WriteString(section, "Fax", Fax);
    ini.WriteString(section, "Ctr", Ctr);
    ini.WriteString(section, "ICQ", ICQ);
    ini.WriteString(section, "URL", URL);
    ini.WriteString(section, "Email", Email);
    ini.WriteBool(section, "StoreSettings", StoreSettings);
}

namespace {
// Writes an INI object, creating its folder first.
bool FlushIni(IniFile &ini) {
    QDir().mkpath(QFileInfo(ini.FileName()).absolutePath());
    return ini.Flush();
}

// Reads one registry value; a missing or wrongly typed value keeps the field.
template <typename T, typename F>
void TryRead(T &field, F &&read) {
    try {
        field = read();
    } catch (const ERegistryException &) {
    }
}

const char kUserdataKey[] = "\\SOFTWARE\\QOR\\ZLT3\\Userdata";
}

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
        TryRead(Host, [&] { return reg.ReadBool("Host"); });
        SetIniFile(reg.ReadString("inifile"));
        TryRead(AllProfiles, [&] { return reg.ReadBool("AllProfiles"); });
        TryRead(Secure, [&] { return reg.ReadBool("Secure"); });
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
    reg.WriteBool("Host", Host);
    reg.WriteString("inifile", IniFile);
    reg.WriteBool("AllProfiles", AllProfiles);
    reg.WriteBool("Secure", Secure);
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
    ini.WriteBool(OwnerSectionId, "StoreSettings", StoreSettings);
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

void TCurrentUser::Load() {
    const ::IniFile ini(IniFile, true);
    const QString login = Alias;
    LoadFromIni(ini, login);
    if (Alias.isEmpty()) Alias = login;
    const QString options = FirstRun ? SingleUserSectionId : Alias;
    EditorOpt.Load(ini, options, QString());
    SyntaxOpt.Load(ini, options, QString());
    MainWindowOpt.Load(ini, options);
    IEWidth = ini.ReadInteger(options, "IEWidth", IEWidth);
    IEHeight = ini.ReadInteger(options, "IEHeight", IEHeight);
    DoOnStart = ini.ReadInteger(options, "DoOnStart", DoOnStart);
    Alias = login;
}

bool TCurrentUser::Save() {
    ::IniFile ini(IniFile);
    SaveToIni(ini, Alias);
    EditorOpt.Save(ini, Alias, QString());
    SyntaxOpt.Save(ini, Alias, QString());
    MainWindowOpt.Save(ini, Alias);
    ini.WriteInteger(Alias, "IEWidth", IEWidth);
    ini.WriteInteger(Alias, "IEHeight", IEHeight);
    ini.WriteInteger(Alias, "DoOnStart", DoOnStart);
    return FlushIni(ini);
}

bool TCurrentUser::SaveStoreFlag() const {
    ::IniFile ini(IniFile);
    ini.WriteBool(Alias, "StoreSettings", StoreSettings);
    return FlushIni(ini);
}
