// Users, the owner, the current user's profile and password scrambling.
#include "SettingsFixture.h"
#include "Umask.h"
#include "platform/Codec.h"
#include "platform/Launch.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <sys/stat.h>

namespace {
QByteArray AllBytes() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    return all;
}

void FillUser(TUser &u, const QString &tag) {
    u.First_Name = QString::fromUtf8("Иван ") + tag;
    u.Last_Name = "  spaced  ";
    u.Alias = tag;
    u.Password.SetPassword("p=a;s\"s" + tag);
    u.Org = "\"quoted\"";
    u.Addr = QString::fromUtf8("ул. Ленина, 1");
    u.Zip = "123456";
    u.Tel = "+7 123";
    u.Fax = "-";
    u.Ctr = "RU";
    u.ICQ = "12345";
    u.URL = "http://example.com/~" + tag;
    u.Email = tag + "@example.com";
}

void WriteRegistryBool(RegHive hive, const QString &key, const QString &name, bool value) {
    TRegistry reg(hive);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteBool(name, value);
}
}   // namespace

TEST(Passwords, ScramblingKeepsLengthAndEveryByteComesBack) {
    const QByteArray all = AllBytes();
    for (quint16 key : {quint16(0), quint16(1), PasswordKey, quint16(0xFFFF)}) {
        const QByteArray s = ScrambleStr(all, key);
        EXPECT_EQ(s.size(), all.size());
        EXPECT_NE(s, all);
        EXPECT_EQ(UnscrambleStr(s, key), all);
    }
    EXPECT_TRUE(ScrambleStr(QByteArray(), PasswordKey).isEmpty());
    // A different key gives a different text.
    EXPECT_NE(ScrambleStr("secret", 1), ScrambleStr("secret", 2));
}

TEST_F(SettingsTest, PasswordsOfEveryCharacterSurviveTheUsersFile) {
    // Every character of the program's code page, control characters, the
    // INI format's own characters, quotes and a character beyond the code page.
    const QString codePage = DecodeCp1251(AllBytes());
    QStringList passwords;
    for (int i = 0; i < codePage.size(); i += TPassword::MaxLength)
        passwords.append(codePage.mid(i, TPassword::MaxLength));
    passwords << ""
              << " lead"
              << "trail "
              << "\"q\""
              << "[s]=;#" << QString::fromUtf8("漢字");

    const QString file = Home() + "init/profiles.ini";
    {
        IniFile ini(file);
        for (int i = 0; i < passwords.size(); ++i) {
            TUser u;
            u.Password.SetPassword(passwords.at(i));
            u.SaveToIni(ini, "u" + QString::number(i));
        }
        ASSERT_TRUE(ini.Flush());
    }
    const IniFile ini(file, true);
    for (int i = 0; i < passwords.size(); ++i) {
        const QString section = "u" + QString::number(i);
        const QString stored = ReadUserPassword(file, section);
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(stored).hasMatch()) << stored.toStdString();
        TUser back;
        back.LoadFromIni(ini, section);
        EXPECT_EQ(back.Password.Password(), passwords.at(i)) << i;
    }
}

TEST(Passwords, TypedPasswordsKeepTwentyCharactersAndBadStoredFormsGiveNone) {
    TPassword p;
    p.SetPassword("abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(p.Password(), "abcdefghijklmnopqrst");
    TPassword q;
    q.SetScrambled(p.GetScrambled());
    EXPECT_EQ(q.Password(), p.Password());
    for (const char *bad : {"zz", "ABC", "12 34"}) {
        TPassword r("kept");
        r.SetScrambled(bad);
        EXPECT_TRUE(r.Password().isEmpty()) << bad;
    }
}

TEST(Users, SectionIdsAndLoginName) {
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{3}(-[0-9A-F]{3}){3}$").match(OwnerSectionId).hasMatch());
    EXPECT_EQ(OwnerSectionId.size(), 15);
    EXPECT_EQ(SingleUserSectionId.left(14), OwnerSectionId.left(14));
    EXPECT_EQ(SingleUserSectionId.back().unicode(), OwnerSectionId.back().unicode() + 1);
    const QString login = LoginUserName();
    EXPECT_EQ(GetLoginName(), login.isEmpty() ? OwnerSectionId : login);
    EXPECT_EQ(TCurrentUser(QString(), QString()).Alias, GetLoginName());
    EXPECT_EQ(TCurrentUser(QString(), "bob").Alias, "bob");
}

TEST_F(SettingsTest, CurrentUserRoundTripsThroughTheUsersFile) {
    FirstRun = false;
    const QString file = Home() + "init/profiles.ini";
    TCurrentUser u(file, "alice");
    FillUser(u, "alice");
    u.StoreSettings = false;
    u.EditorOpt.FontName = "Mono";
    u.EditorOpt.RightEdge = 72;
    u.EditorOpt.Default.BGC = clWindow;
    u.EditorOpt.JS.Key.FGC = 0x0080FF;
    u.SyntaxOpt.Lowercase = true;
    u.SyntaxOpt.InsCharset = false;
    u.SyntaxOpt.LangName = "English";
    u.MainWindowOpt.BrowseTBTop = 55;
    u.MainWindowOpt.ConPagesVisible = false;
    u.IEWidth = 800;
    u.IEHeight = 500;
    u.DoOnStart = 5;
    ASSERT_TRUE(u.Save());

    TCurrentUser back(file, "alice");
    back.Load();
    ExpectSameRecord(back, u);
    EXPECT_EQ(back.EditorOpt, u.EditorOpt);
    EXPECT_EQ(back.SyntaxOpt, u.SyntaxOpt);
    EXPECT_EQ(back.MainWindowOpt, u.MainWindowOpt);
    EXPECT_EQ(back.IEWidth, 800);
    EXPECT_EQ(back.IEHeight, 500);
    EXPECT_EQ(back.DoOnStart, 5);

    // The record and the options share the user's section.
    const IniFile ini(file, true);
    EXPECT_EQ(ini.ReadSections(), QStringList{"alice"});
    EXPECT_EQ(ini.ReadString("alice", "BrowseTBTop", "none"), "none");
    EXPECT_TRUE(ini.ValueExists("alice", "MainWindowOpt"));
    EXPECT_EQ(ini.ReadString("alice", "StoreSettings", ""), "0");
}

// The users file holds the passwords: made new, by whichever of its
// writers, it is its owner's alone; one that was there keeps its rights.
TEST_F(SettingsTest, ANewUsersFileIsItsOwnersAlone) {
    FirstRun = false;
    const Umask umask(022);
    auto modeOf = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
    };
    const QString dir = Home() + "users/";
    struct Case {
        const char *name;
        std::function<bool(const QString &file)> save;
    };
    const Case cases[] = {
        {"a user's profile",
         [](const QString &file) {
             TCurrentUser u(file, "alice");
             u.Password.SetPassword("secret");
             return u.Save();
         }},
        {"a user's store flag", [](const QString &file) { return TCurrentUser(file, "bob").SaveStoreFlag(); }},
        {"the owner",
         [](const QString &file) {
             TAppOnwer owner;
             owner.IniFile = file;
             owner.Password.SetPassword("secret");
             return owner.Save();
         }},
        {"the owner's store flag",
         [](const QString &file) {
             TAppOnwer owner;
             owner.IniFile = file;
             return owner.SaveStoreFlag();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir + c.name + ".ini";
        EXPECT_TRUE(c.save(file));
        EXPECT_EQ(modeOf(file), 0600u);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        EXPECT_TRUE(c.save(file));
        EXPECT_EQ(modeOf(file), 0640u);
    }
}

TEST_F(SettingsTest, AProfileWithoutKeysGivesDefaultsAndLoadingWritesNothing) {
    FirstRun = false;
    const QString file = Home() + "init/profiles.ini";
    const QByteArray original = "[bob]\r\nAlias=\r\nFirst_Name=Bob\r\n; a comment\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(file, original));

    TCurrentUser u(file, "bob");
    u.Load();
    EXPECT_EQ(u.Alias, "bob");   // an empty stored alias keeps the login name
    EXPECT_EQ(u.First_Name, "Bob");
    EXPECT_TRUE(u.StoreSettings);
    EXPECT_EQ(u.EditorOpt.FontName, "Courier New");
    EXPECT_EQ(u.EditorOpt.FontSize, 10);
    EXPECT_EQ(u.EditorOpt.FontCharset, 204);
    EXPECT_EQ(u.EditorOpt.Default.BGC, clNoColor);
    EXPECT_EQ(u.SyntaxOpt, TSyntaxOpt());
    EXPECT_EQ(u.MainWindowOpt, TMainWindowOpt());
    EXPECT_EQ(u.IEWidth, 600);
    EXPECT_EQ(u.IEHeight, 400);
    EXPECT_EQ(u.DoOnStart, 1);
    EXPECT_EQ(testsupport::ReadBytes(file), original);

    // A missing file reads as defaults too and is not created.
    TCurrentUser nobody(Home() + "init/none.ini", "nobody");
    nobody.Load();
    EXPECT_EQ(nobody.Alias, "nobody");
    EXPECT_FALSE(QFile::exists(Home() + "init/none.ini"));
}

TEST_F(SettingsTest, OnAFirstRunTheOptionsComeFromTheSingleUserSection) {
    const QString file = Home() + "init/profiles.ini";
    {
        IniFile ini(file);
        ini.WriteString("carol", "First_Name", "Carol");
        ini.WriteInteger("carol", "IEWidth", 111);
        ini.WriteInteger(SingleUserSectionId, "IEWidth", 222);
        ini.WriteString(SingleUserSectionId, "fontname", "Seed Mono");
        ASSERT_TRUE(ini.Flush());
    }
    FirstRun = true;
    TCurrentUser first(file, "carol");
    first.Load();
    EXPECT_EQ(first.First_Name, "Carol");
    EXPECT_EQ(first.IEWidth, 222);
    EXPECT_EQ(first.EditorOpt.FontName, "Seed Mono");

    FirstRun = false;
    TCurrentUser later(file, "carol");
    later.Load();
    EXPECT_EQ(later.IEWidth, 111);
    EXPECT_EQ(later.EditorOpt.FontName, "Courier New");
}

TEST(Users, AssignCopiesValuesAndNothingIsShared) {
    TUser a;
    FillUser(a, "a");
    a.StoreSettings = false;
    TUser b;
    b.Assign(a);
    EXPECT_EQ(b.Alias, "a");
    EXPECT_FALSE(b.StoreSettings);   // the preferences copy their work back this way
    b.Password.SetPassword("changed");
    EXPECT_NE(a.Password.Password(), "changed");

    TCurrentUser cu("x.ini", "cu");
    cu.IEWidth = 1;
    cu.IsOwner = true;
    cu.DoOnStart = 7;
    cu.SyntaxOpt.LangName = "English";
    cu.EditorOpt.HTML.Comment.FGC = 42;
    TCurrentUser copy("y.ini", "copy");
    copy.Assign(cu);
    EXPECT_EQ(copy.DoOnStart, 7);
    EXPECT_EQ(copy.SyntaxOpt.LangName, "English");
    EXPECT_EQ(copy.EditorOpt, cu.EditorOpt);
    EXPECT_EQ(copy.IEWidth, 600);
    EXPECT_FALSE(copy.IsOwner);
    EXPECT_EQ(copy.IniFile, "y.ini");
    copy.EditorOpt.HTML.Comment.FGC = 7;
    copy.MainWindowOpt.FileTBLeft = 1;
    EXPECT_EQ(cu.EditorOpt.HTML.Comment.FGC, 42);
    EXPECT_EQ(cu.MainWindowOpt.FileTBLeft, 11);

    TAppOnwer owner;
    owner.FilesOpt.Types.append(TFileType{"T", {}});
    owner.FilesOpt.Types[0].Exts.Add("t", {true, false, false, "text/t"});
    owner.Host = false;
    TAppOnwer work;
    work.Assign(owner);
    EXPECT_FALSE(work.Host);
    work.FilesOpt.Types[0].Exts.Items[0].Opt.Mime = "edited";
    work.FilesOpt.Types[0].Exts.Add("u");
    EXPECT_EQ(owner.FilesOpt.Types[0].Exts.Items[0].Opt.Mime, "text/t");
    EXPECT_EQ(owner.FilesOpt.Types[0].Exts.Count(), 1);
}

TEST_F(SettingsTest, TheStoreFlagAloneIsWrittenWhenSettingsAreNotSaved) {
    const QString file = Home() + "init/profiles.ini";
    {
        IniFile ini(file);
        ini.WriteString("dora", "First_Name", "Dora");
        ini.WriteString(OwnerSectionId, "First_Name", "Owner");
        ASSERT_TRUE(ini.Flush());
    }
    TCurrentUser user(file, "dora");
    user.Load();
    user.First_Name = "not saved";
    user.StoreSettings = false;
    ASSERT_TRUE(user.SaveStoreFlag());
    TAppOnwer owner;
    owner.First_Name = "not saved";
    owner.StoreSettings = false;
    ASSERT_TRUE(owner.SaveStoreFlag());
    const IniFile ini(file, true);
    EXPECT_EQ(ini.ReadSection("dora"), (QStringList{"First_Name", "StoreSettings"}));
    EXPECT_EQ(ini.ReadString("dora", "First_Name", ""), "Dora");
    EXPECT_EQ(ini.ReadString(OwnerSectionId, "First_Name", ""), "Owner");
    TCurrentUser again(file, "dora");
    again.Load();
    EXPECT_FALSE(again.StoreSettings);
    TAppOnwer ownerAgain;
    ownerAgain.Load();
    EXPECT_FALSE(ownerAgain.StoreSettings);

    // Also when nothing else was ever saved.
    TSysUser sys;
    sys.StoreSettings = false;
    sys.NCPath = "not saved";
    sys.SaveStoreFlag();
    TSysUser sysAgain;
    sysAgain.Load();
    EXPECT_FALSE(sysAgain.StoreSettings);
    EXPECT_NE(sysAgain.NCPath, "not saved");
}

TEST_F(SettingsTest, OwnerOnAFirstRunUsesDefaultsAndTheShippedFileTypes) {
    {
        IniFile ini(Home() + "init/profiles.ini");
        ini.WriteString(OwnerSectionId, "First_Name", "Owner");
        ini.WriteString(OwnerSectionId, "Alias", "stored");
        ASSERT_TRUE(ini.Flush());
    }
    TAppOnwer owner;
    owner.Load();
    EXPECT_TRUE(FirstRun);
    EXPECT_EQ(owner.IniFile, Home() + "init/profiles.ini");
    EXPECT_EQ(owner.First_Name, "Owner");
    EXPECT_EQ(owner.Alias, GetLoginName());
    EXPECT_TRUE(owner.Host);
    EXPECT_EQ(owner.FilesOpt.Count(), 18);
    EXPECT_EQ(owner.FilesOpt.Type(0)->Name, "HTML");
    EXPECT_FALSE(QFile::exists(Home() + "init/ft.ini"));   // loading writes nothing
}

TEST_F(SettingsTest, OwnerSavesAndLoadsTheSetup) {
    TAppOnwer owner;
    owner.Load();
    FillUser(owner, "own");
    owner.Host = false;
    owner.AllProfiles = true;
    owner.Secure = true;
    owner.FilesOpt.Types[1].Exts.Items[0].Opt.Mime = "text/x-edited";
    ASSERT_TRUE(owner.Save());
    EXPECT_TRUE(QFile::exists(Home() + "init/ft.ini"));

    TAppOnwer back;
    back.Load();
    EXPECT_FALSE(FirstRun);
    EXPECT_FALSE(back.Host);
    EXPECT_TRUE(back.AllProfiles);
    EXPECT_TRUE(back.Secure);
    EXPECT_EQ(back.IniFile, owner.IniFile);
    ExpectSameRecord(back, owner);
    EXPECT_EQ(back.FilesOpt, owner.FilesOpt);

    // A users file that does not exist gives the default one.
    TRegistry reg(RegHive::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\QOR\\ZLT3\\Userdata", false));
    reg.WriteString("inifile", Home() + "missing/users.ini");
    reg.CloseKey();
    TAppOnwer other;
    other.Load();
    EXPECT_EQ(other.IniFile, TAppOnwer::DefaultIniFile());

    // One that exists is taken, "\" separators included.
    const QString custom = Home() + "custom/users.ini";
    ASSERT_TRUE(testsupport::WriteBytes(custom, "[x]\r\n"));
    other.SetIniFile(QString(custom).replace('/', '\\'));
    EXPECT_EQ(other.IniFile, custom);
    other.SetIniFile(QString());
    EXPECT_EQ(other.IniFile, TAppOnwer::DefaultIniFile());
}

TEST_F(SettingsTest, AMissingFileTableNeitherStopsTheOwnerNorGetsOverwrittenEmpty) {
    WriteRegistryBool(RegHive::LocalMachine, "\\SOFTWARE\\QOR\\ZLT3\\Userdata", "Host", false);
    {
        IniFile ini(Home() + "init/profiles.ini");
        ini.WriteString(OwnerSectionId, "Alias", "boss");
        ini.WriteString(OwnerSectionId, "Email", "boss@example.com");
        ASSERT_TRUE(ini.Flush());
    }
    TAppOnwer owner;
    owner.Load();
    EXPECT_FALSE(FirstRun);
    EXPECT_FALSE(owner.Host);
    // "AllProfiles" and "Secure" are missing: they keep their values.
    EXPECT_FALSE(owner.AllProfiles);
    EXPECT_EQ(owner.Alias, "boss");
    EXPECT_EQ(owner.Email, "boss@example.com");
    EXPECT_EQ(owner.FilesOpt.Count(), 18);

    // An unreadable (here: empty) table falls back as well.
    ASSERT_TRUE(testsupport::WriteBytes(Home() + "init/ft.ini", ""));
    TAppOnwer again;
    again.Load();
    EXPECT_EQ(again.FilesOpt.Count(), 18);

    // An owner without a table never writes an empty one.
    const QByteArray kept = "HTML;html+1+0+0+text/html\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(Home() + "init/ft.ini", kept));
    again.FilesOpt.Clear();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(testsupport::ReadBytes(Home() + "init/ft.ini"), kept);
}

TEST_F(SettingsTest, ProgramPathsComeFromTheRegistry) {
    TAppOnwer owner;
    owner.Load();
    EXPECT_TRUE(SdkPath.isEmpty());
    EXPECT_TRUE(FtpClientPath.isEmpty());
    {
        TRegistry reg(RegHive::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("\\Software\\QOR\\ZLTSDK", true));
        reg.WriteString("path", "/opt/sdk/pkgedit");
        reg.WriteString("pathT", "/opt/sdk/tpledit");
        ASSERT_TRUE(reg.OpenKey("\\Software\\QOR\\QORFTP", true));
        reg.WriteString("path", "/opt/ftp");
    }
    owner.Load();
    EXPECT_EQ(SdkPath, "/opt/sdk/pkgedit");
    EXPECT_EQ(SdkPathT, "/opt/sdk/tpledit");
    EXPECT_EQ(FtpClientPath, "/opt/ftp/qorftp.exe");
}

TEST_F(SettingsTest, AnUnreadableUsersFilePathGivesTheDefaultFileAndTheRestIsRead) {
    {
        TRegistry reg(RegHive::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\QOR\\ZLT3\\Userdata", true));
        reg.WriteBool("Host", false);
        reg.WriteInteger("inifile", 12);   // a number where a path belongs
        reg.WriteBool("Secure", true);
    }
    TAppOnwer owner;
    ASSERT_NO_THROW(owner.Load());
    EXPECT_FALSE(FirstRun);
    EXPECT_FALSE(owner.Host);
    EXPECT_EQ(owner.IniFile, TAppOnwer::DefaultIniFile());
    EXPECT_FALSE(owner.AllProfiles);   // missing: as it was
    EXPECT_TRUE(owner.Secure);
}
