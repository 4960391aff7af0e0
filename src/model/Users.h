#pragma once
// The people of an installation: each user is one section of the users INI
// file ("init/profiles.ini" by default), named by the login name. The owner
// (TAppOnwer) adds the multi-user setup and the file-type table; the current
// user (TCurrentUser) adds the personal editor, markup and tool-bar options.
//
// All records have value semantics: Assign copies, nothing is shared.
#include "model/EditorOpts.h"
#include "model/FilesOpt.h"

#include <QByteArray>
#include <QString>

class IniFile;

// The owner's section of the users INI, and the section whose options seed a
// profile on a first run (the same text with its last digit one higher).
extern const QString OwnerSectionId;
extern const QString SingleUserSectionId;

// True until the multi-user setup is found in the registry (TAppOnwer::Load).
extern bool FirstRun;
// The package editor, the template editor and the external FTP client
// program; empty until TAppOnwer::Load finds them.
extern QString SdkPath;
extern QString SdkPathT;
extern QString FtpClientPath;

// The rolling-XOR scrambling of passwords. Every byte value is allowed and
// the result has the length of the input.
QByteArray ScrambleStr(const QByteArray &text, quint16 key);
QByteArray UnscrambleStr(const QByteArray &text, quint16 key);
// The key used for passwords.
extern const quint16 PasswordKey;

// The login name of the user running the program, or OwnerSectionId when it
// cannot be had.
QString GetLoginName();
// The stored (scrambled) password of a section of a users INI.
QString ReadUserPassword(const QString &iniFile, const QString &section);

class TPassword {
public:
    static constexpr int MaxLength = 20;

    explicit TPassword(const QString &text = QString()) : text_(text) {}
    // Keeps the first 20 characters.
    void SetPassword(const QString &text);
    QString Password() const { return text_; }
    // The stored form: the UTF-8 bytes of the password, scrambled, written as
    // upper-case hexadecimal so that every byte survives an INI file.
    QString GetScrambled() const;
    // Takes a stored form; anything that is not such a form gives an empty
    // password.
    void SetScrambled(const QString &scrambled);
    bool operator==(const TPassword &) const = default;

private:
    QString text_;
};

class TUser {
public:
    TUser() = default;
    virtual ~TUser() = default;

    QString First_Name, Last_Name;
    QString Alias;   // the login name, also the name of the user's section
    TPassword Password;
    QString Org, Addr, Zip, Tel, Fax, Ctr, ICQ, URL, Email;
    bool StoreSettings = true;

    // Copies the personal record, the password and StoreSettings.
    void Assign(const TUser &source);
    void LoadFromIni(const IniFile &ini, const QString &section);
    void SaveToIni(IniFile &ini, const QString &section) const;

protected:
    // Writes only StoreSettings into the section.
    void SaveStoreFlagToIni(IniFile &ini, const QString &section) const;

    TUser(const TUser &) = default;
    TUser &operator=(const TUser &) = default;
};

class TAppOnwer : public TUser {
public:
    TAppOnwer();

    bool Host = true;
    QString IniFile;   // full path of the users INI
    bool AllProfiles = false;
    bool Secure = false;
    TFilesOpt FilesOpt;

    using TUser::Assign;
    // The personal record, the setup and a copy of the file-type table.
    void Assign(const TAppOnwer &source);
    void SetHost(bool value) { Host = value; }
    void SetSecure(bool value) { Secure = value; }
    void SetAllProfiles(bool value) { AllProfiles = value; }
    // The path when that file exists, else the default users INI.
    void SetIniFile(const QString &path);

    // Reads the setup from the registry, the file-type table and the owner's
    // record; sets FirstRun, SdkPath, SdkPathT and FtpClientPath. Read
    // failures keep what was read; a missing or unreadable table gives the
    // shipped one.
    void Load();
    // Writes the setup, the file-type table (never an empty one) and the
    // owner's record. False when the table or the record could not be
    // written. unwritten (when given) receives every file that could not be
    // written, the file-type associations' failure included (which alone
    // does not make the result false).
    bool Save(QStringList *unwritten = nullptr);
    // Writes only StoreSettings into the owner's section, so that "do not
    // save" holds at the next start too. False when the file could not be
    // written.
    bool SaveStoreFlag() const;

    // The default users INI and the file-type table of the program folder.
    static QString DefaultIniFile();
    static QString FileTypesFile();
};

class TCurrentUser : public TUser {
public:
    // An empty login name takes GetLoginName().
    TCurrentUser(const QString &iniFile, const QString &loginName);

    QString IniFile;
    TMainWindowOpt MainWindowOpt;
    TEditorOpt EditorOpt{QStringLiteral("Courier New"), 10, 204};
    TSyntaxOpt SyntaxOpt;
    bool IsOwner = false;
    int IEWidth = 600;
    int IEHeight = 400;
    int DoOnStart = 1;

    using TUser::Assign;
    // The personal record, the editor, markup and tool-bar options and the
    // start action (not the preview size, IsOwner or the users INI path).
    void Assign(const TCurrentUser &source);
    // Reads the profile; leaves the users INI untouched.
    void Load();
    // Writes the profile into the section [Alias]. False when the file could
    // not be written.
    bool Save();
    // Writes only StoreSettings into the section [Alias] (see
    // TAppOnwer::SaveStoreFlag).
    bool SaveStoreFlag() const;
};
