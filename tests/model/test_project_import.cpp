// Import of old project files ("@ZRD"): conversion, the ".bak" copy, the
// recoding of text pages, and the ways a conversion is refused or fails
// without touching the old project.
#include "FileSizeLimit.h"
#include "project_support.h"
#include "TestSupport.h"
#include "Umask.h"
#include "model/ProjectIo.h"
#include "model/prj25emu.h"
#include "platform/Codec.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Copies the old project fixture (the project file and its pages) into a
// new temporary folder and returns the project file's path there.
QString CopyOldSite() {
    const QString src = testsupport::DataDir() + QStringLiteral("projects/old866/");
    const QString dst = NewTempDir();
    // Walks every file below the fixture folder, at any depth, and rewrites it under dst with the
    // same relative path. Stripping the src prefix is what keeps nested places such as
    // img/icons/logo.gif where the import tests expect them.
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        WriteBytes(dst + f.mid(src.size()), ReadBytes(f));
    }
    return dst + QStringLiteral("site.zrd");
}

// An old project file's text with the given tail after the FTP block.
QString OldText(const QString &pageCode, const QString &files, const QString &head = QStringLiteral("<b>h</b>"),
                const QString &frames = QString()) {
    // The header line's code page says how the pages are to be recoded, not how this text is
    // stored: Write always stores it as code page 1251.
    QStringList l{QStringLiteral("@ZRD"), QStringLiteral("[Project Files Write As]=") + pageCode};
    // Emits 23 setting lines. Slot 13 carries the frameset flag, TRUE only when frames are given,
    // and slot 17 turns on the virtual path. Every other slot is a placeholder "V<i>=", which a
    // test can swap for a real setting (the site-folder test replaces "V1=").
    for (int i = 1; i <= 23; ++i) {
        if (i == 13) l << (frames.isEmpty() ? QStringLiteral("Frameset=FALSE") : QStringLiteral("Frameset=TRUE"));
        else if (i == 17) l << QStringLiteral("Virtual=TRUE");
        else l << QStringLiteral("V%1=").arg(i);
    }
    // An empty folder list, then the extended part with its extra information: begin date, finish
    // date and version. OptionalBlocksAndTheirDefaults looks for exactly these lines by string, so
    // the two must stay in step.
    l << QStringLiteral("[PROJECT FOLDERS/]") << QStringLiteral("[/PROJECT FOLDERS]")
      << QStringLiteral("[ZRD EXTENDED]") << QStringLiteral("[EXTRA INFORMATION/]") << QStringLiteral("01.01.2001")
      << QStringLiteral("02.01.2001") << QStringLiteral("3");
    // The frameset block follows the extra information and is written only with frames, which
    // matches the flag set in slot 13.
    if (!frames.isEmpty()) l << QStringLiteral("[GLOBAL FRAMESET]") << frames;
    l << QStringLiteral("[HEAD AUTOINSERT]");
    // The head insert has a default of one line; callers that pass an empty QString get an empty
    // head block, which the conversion turns into a template root without files.
    if (!head.isEmpty()) l << head;
    l << QStringLiteral("[/HEAD AUTOINSERT]") << QStringLiteral("[BODY AUTOINSERT]")
      << QStringLiteral("[/BODY AUTOINSERT]") << QStringLiteral("[/ZRD EXTENDED]") << files;
    // Joining with CRLF and adding one more CRLF ends every line, the caller's tail included. For
    // example, OldText("866", "X") ends in "[/ZRD EXTENDED]\r\nX\r\n".
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Seven lines per entry: name, two empty lines where the folder and sub-folder go (compare the
// entry lambda in CraftedNamesAreRefusedAndNothingOutsideChanges), FALSE, 0, a date and the type
// name. There is no trailing CRLF, so callers put one between entries.
QString FileEntry(const QString &name, const QString &type) {
    return QStringLiteral("%1\r\n\r\n\r\nFALSE\r\n0\r\n01.01.2001\r\n%2").arg(name, type);
}

class ProjectImport : public ProjectTest {
protected:
    // The user's first and last name are set before every test, because the conversion builds the
    // project's author from them.
    void SetUp() override {
        ProjectTest::SetUp();
        ProjectEnv().UserFirstName = QStringLiteral("Иван");
        ProjectEnv().UserLastName = QStringLiteral("Петров");
    }
    TProject &Open() {
        // Each call closes what is loaded and makes a new empty project in CurProject, so every
        // LoadFromFile in a test starts from nothing and Num_Roots can be checked after a failure.
        CloseProject();
        CurProject = new TProject(QString(), QString(), QString(), QString(), false);
        return *CurProject;
    }
    QString Write(const QString &text) {
        // A new temporary folder for every call, so no .bak copy or Template folder from an
        // earlier case is present.
        const QString path = NewTempDir() + QStringLiteral("old.zrd");
        WriteBytes(path, EncodeCp1251(text));
        return path;
    }
};

TEST_F(ProjectImport, OldProjectConvertsAndLoads) {
    const QString path = CopyOldSite();
    const QString dir = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QByteArray original = ReadBytes(path);
    const QByteArray gif = ReadBytes(dir + QStringLiteral("img/icons/logo.gif"));
    const QByteArray bin = ReadBytes(dir + QStringLiteral("docs/data.bin"));

    TProject &p = Open();
    // On failure, the assertion prints every message shown so far.
    ASSERT_TRUE(p.LoadFromFile(path)) << qPrintable(Shown().join('|'));

    // The question, then the message naming the copy.
    ASSERT_EQ(prompt->History().size(), 2);
    EXPECT_EQ(prompt->History()[0].text,
              path + QStringLiteral(": файл устаревшей версии.\nКонвертировать в новый формат?"));
    EXPECT_EQ(prompt->History()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompt->History()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt->History()[1].text, QStringLiteral("Old project saved as \"") + path + QStringLiteral(".bak\""));
    // The copy matches the old file byte for byte and is kept next to it; the file itself now
    // carries the new header.
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".bak")), original);
    EXPECT_TRUE(ReadBytes(path).startsWith("@ZRD2\r\n"));

    // The project.
    EXPECT_EQ(p.Project_Alias, QStringLiteral("site"));
    // First and last name from SetUp, joined with no separator.
    EXPECT_EQ(p.Project_Author, QStringLiteral("ИванПетров"));
    EXPECT_EQ(p.Project_Version, 7);
    EXPECT_EQ(p.Date_Of_Begin, EncodeDate(1960, 5, 12));
    EXPECT_EQ(p.Date_Of_Finish, EncodeDate(1999, 5, 13));
    EXPECT_EQ(p.Last_FTP, EncodeDate(2003, 2, 1));
    EXPECT_TRUE(p.Path_Virtual);
    EXPECT_EQ(p.GetRootDir(), dir);
    EXPECT_EQ(p.Frame_List, (QStringList{"top", "main"}));
    EXPECT_EQ(p.FTPInfo.FTPServer, QStringLiteral("ftp.old.ru"));
    EXPECT_EQ(p.FTPInfo.FTPDir, QStringLiteral("/www"));
    EXPECT_EQ(p.FTPInfo.FTPuser, QStringLiteral("olduser"));
    EXPECT_EQ(p.FTPInfo.FTPpass, QStringLiteral("p=ss"));
    EXPECT_TRUE(p.FTPInfo.FTPsavepass);
    EXPECT_EQ(p.FTPInfo.FTPport, 2121);
    EXPECT_EQ(p.Decoration.BGColor, QStringLiteral("#FFFFF0"));
    // The background image is stored as a path under the project's folder.
    EXPECT_EQ(p.Decoration.BGImage, dir + QStringLiteral("back.gif"));
    EXPECT_EQ(p.Decoration.ALinkStyle, QStringLiteral("#FF0000"));
    EXPECT_EQ(p.Decoration.HeadIns, QStringLiteral("headins.txt"));
    EXPECT_EQ(p.Decoration.BodyIns, QStringLiteral("bodyins.txt"));
    EXPECT_EQ(p.Decoration.CSSFileID, -1);
    EXPECT_EQ(p.Decoration.IMGFileID, -1);

    // The imported root comes first and the template root second, so TemplateRootId is 1.
    ASSERT_EQ(p.GetRootAliases(), (QStringList{"Imported", "Template"}));
    EXPECT_EQ(p.TemplateRootId, 1);
    const TProjectRoot *imp = p.GetRoot(0), *tmpl = p.GetRoot(1);
    EXPECT_EQ(imp->RootType, 0);
    EXPECT_TRUE(imp->Uploaded);
    EXPECT_EQ(imp->FTPInfo.FTPServer, QStringLiteral("ftp.old.ru"));
    EXPECT_EQ(imp->GetDirNames(), (QStringList{"img", "docs", "cgi", "extra"}));
    EXPECT_EQ(imp->Dirs[0]->SubDirs, (QStringList{"icons", "photos"}));
    EXPECT_EQ(tmpl->RootType, TemplateRootType);
    EXPECT_EQ(tmpl->RootDir, QStringLiteral("Template"));
    EXPECT_FALSE(tmpl->Uploaded);

    struct Item {
        const char *name, *dir, *sub;
        int kind;
    };
    // The expected units in file-list order. The kinds are unit types after mapping; for example,
    // style.css has old type name "css", which gives index 2 and then unit type 1, as TypeMappings
    // checks. index.htm appears twice and both entries stay as separate units.
    const Item items[] = {{"index.htm", "", "", 0},       {"style.css", "", "", 1},  {"logo.gif", "img", "icons", 11},
                          {"readme.txt", "docs", "", 10}, {"form.pl", "cgi", "", 5}, {"data.bin", "docs", "", 17},
                          {"index.htm", "", "", 0}};
    ASSERT_EQ(imp->NumUnits(), 7);
    for (int j = 0; j < 7; ++j) {
        const TUnit &u = *imp->Units[size_t(j)];
        SCOPED_TRACE(items[j].name);
        EXPECT_EQ(u.Name, QString::fromLatin1(items[j].name));
        EXPECT_EQ(u.Dir, QString::fromLatin1(items[j].dir));
        EXPECT_EQ(u.SubDir, QString::fromLatin1(items[j].sub));
        EXPECT_EQ(u.UnitType.TypeIndex, items[j].kind);
        EXPECT_TRUE(u.Published);
        // Every unit takes the project's last upload time.
        EXPECT_DOUBLE_EQ(u.UploadTime, EncodeDate(2003, 2, 1) + EncodeTime(4, 5, 6));
        EXPECT_DOUBLE_EQ(u.Created, FixedNow() - 100);
    }
    EXPECT_TRUE(imp->Units[0]->Opened);
    // Only the first unit is opened, and the host receives one path even though index.htm is
    // listed twice.
    EXPECT_EQ(host.openedFiles, QStringList{dir + QStringLiteral("index.htm")});
    EXPECT_DOUBLE_EQ(imp->Units[0]->ModifiedTime, EncodeDate(2002, 10, 10) + EncodeTime(10, 10, 10));
    EXPECT_DOUBLE_EQ(imp->Units[3]->ModifiedTime, FixedNow());   // unreadable date: now

    // The insert texts became files of the template root.
    ASSERT_EQ(tmpl->NumUnits(), 2);
    EXPECT_EQ(tmpl->Units[0]->Name, QStringLiteral("headins.txt"));
    EXPECT_EQ(tmpl->Units[1]->Name, QStringLiteral("bodyins.txt"));
    EXPECT_FALSE(tmpl->Units[0]->Published);
    EXPECT_EQ(tmpl->Units[0]->FilePath, dir + QStringLiteral("Template/headins.txt"));
    // The insert text starts with a newline, the same form OptionalBlocksAndTheirDefaults expects
    // for HeadText, and it is written in code page 1251.
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("Template/headins.txt")),
              EncodeCp1251(
                  QStringLiteral("\n<meta name=\"author\" content=\"Иван\">\n<link rel=stylesheet href=style.css>")));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("Template/bodyins.txt")), EncodeCp1251(QStringLiteral("\n<p>Привет</p>")));

    // Text pages were recoded from code page 866 once each; the others are untouched.
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("index.htm")),
              EncodeCp1251(QStringLiteral("<html><body>Привет, мир! Ёжик ё №5</body></html>\r\n")));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("style.css")),
              EncodeCp1251(QStringLiteral("/* Стили */ body { color: red }\r\n")));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("docs/readme.txt")), EncodeCp1251(QStringLiteral("Прочти меня\r\n")));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("cgi/form.pl")), EncodeCp1251(QStringLiteral("print \"Форма\";\r\n")));
    // The image and the binary file keep their original bytes.
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("img/icons/logo.gif")), gif);
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("docs/data.bin")), bin);

    // The converted file is an ordinary project file now.
    const QString text = DecodeOwnFile(ReadBytes(path));
    EXPECT_TRUE(text.contains(
        QStringLiteral("[ProjRoot1]\r\nRootAlias=Template\r\nRootID=1\r\nRootType=4\r\nRootDir=Template\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nGenerator_Name=QOR Kestova\r\n")));
    // Loading again must show no prompt, because the file is no longer in the old format. The
    // count of 9 is 7 imported units plus the 2 template files.
    prompt->Clear();
    ASSERT_TRUE(Open().LoadFromFile(path));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(CurProject->CountAllUnits(), 9);
}

// The old file holds the saved FTP passwords: its ".bak" copy is no more
// readable than the file.
TEST_F(ProjectImport, TheBakCopyIsOpenToNoOneTheOldFileKeepsOut) {
    const QString path = CopyOldSite();
    // Under umask 022, a file created with mode 0666 would end up 0644. Finding 0600 on the copy
    // shows that it takes the old file's mode and not the umask's result.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const Umask umask(022);
    const bool loaded = Open().LoadFromFile(path);
    ASSERT_TRUE(loaded) << qPrintable(Shown().join('|'));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral(".bak")).constData(), &st), 0);
    // The mask also takes in the setuid, setgid and sticky bits, so none of them may be set.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The converted file holds the old project's FTP password as plain text:
// written as a new file it is its owner's alone; the old file converted in
// its place keeps its mode.
TEST_F(ProjectImport, AConvertedFileMadeNewIsItsOwnersAlone) {
    const Umask umask(022);
    const QString path = CopyOldSite();
    // TOldProject is used directly here: it parses the old file and writes a new one under another
    // name, without touching the old file.
    TOldProject old;
    ASSERT_TRUE(old.LoadFromFile(path));
    const QString made = QFileInfo(path).absolutePath() + QStringLiteral("/made.zrd");
    ASSERT_TRUE(old.SaveAsProject(made));
    // The value keeps its own "=", so only the first "=" on the line separates key from value.
    EXPECT_TRUE(DecodeOwnFile(ReadBytes(made)).contains(QStringLiteral("\r\nFTPpass=p=ss\r\n")));
    // The umask would allow 0644, but the new file is made 0600.
    EXPECT_EQ(testsupport::FileMode(made), 0600u);

    const QString inPlace = CopyOldSite();
    // When the old file is converted in place, its own mode (0640 here) is kept.
    ASSERT_EQ(::chmod(QFile::encodeName(inPlace).constData(), 0640), 0);
    ASSERT_TRUE(Open().LoadFromFile(inPlace)) << qPrintable(Shown().join('|'));
    EXPECT_TRUE(ReadBytes(inPlace).startsWith("@ZRD2\r\n"));
    EXPECT_EQ(testsupport::FileMode(inPlace), 0640u);
}

TEST_F(ProjectImport, RefusedConversionTouchesNothing) {
    const QString path = CopyOldSite();
    const QByteArray before = ReadBytes(path);
    const QByteArray page = ReadBytes(QFileInfo(path).absolutePath() + QStringLiteral("/index.htm"));
    // The single pushed answer declines the conversion question.
    prompt->PushAnswer(MsgResult::No);
    EXPECT_FALSE(Open().LoadFromFile(path));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    EXPECT_EQ(ReadBytes(QFileInfo(path).absolutePath() + QStringLiteral("/index.htm")), page);
    // Open made a fresh project, so zero roots means nothing from the old file was taken in.
    EXPECT_EQ(CurProject->Num_Roots(), 0);
    // Only the question is shown: refusing is not reported as an error.
    EXPECT_EQ(Shown().size(), 1);
}

TEST_F(ProjectImport, Code1251RecodesNothingAndEmptyInsertsGiveAnEmptyTemplateRoot) {
    // Page code 1251 and an empty head text: the third argument overrides OldText's default head.
    const QString path =
        Write(OldText(QStringLiteral("1251"), QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html"), QString()));
    const QString page = QFileInfo(path).absolutePath() + QStringLiteral("/p.htm");
    const QByteArray bytes("\x8f\xe0\xa8\xa2\xa5\xe2");   // "Привет" in code page 866
    WriteBytes(page, bytes);
    TProject &p = Open();
    ASSERT_TRUE(p.LoadFromFile(path)) << qPrintable(Shown().join('|'));
    // With code page 1251 the page's bytes stay exactly as written.
    EXPECT_EQ(ReadBytes(page), bytes);
    EXPECT_EQ(p.GetRoot(1)->NumUnits(), 0);
    EXPECT_TRUE(p.Decoration.HeadIns.isEmpty());
    EXPECT_TRUE(p.Decoration.BodyIns.isEmpty());
    EXPECT_FALSE(DecodeOwnFile(ReadBytes(path)).contains(QStringLiteral("HeadIns=headins")));
    // The Template folder is made even though it stays empty.
    EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath() + QStringLiteral("/Template")).isDir());
}

TEST_F(ProjectImport, FailuresLeaveTheOldProjectAsItWas) {
    struct Case {
        const char *name;
        QString text;
        std::function<void(const QString &path)> prepare;
        QString message;   // start of the one message shown
        bool bakExpected;   // the old file's copy, made before it is parsed
    };
    // 1001 entries, one more than the limit named in the expected message.
    QString many = QStringLiteral("[Files]=1001\r\n");
    for (int j = 0; j < 1001; ++j) many += FileEntry(QStringLiteral("f%1.htm").arg(j), "html") + QStringLiteral("\r\n");
    const QString oneFile = QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html");
    QString noFolders = OldText(QStringLiteral("866"), oneFile);
    // Renaming the opening marker leaves the parser with no folder list.
    noFolders.replace(QStringLiteral("[PROJECT FOLDERS/]"), QStringLiteral("[FOLDERS]"));
    QString unclosedFolders = OldText(QStringLiteral("866"), oneFile);
    unclosedFolders.replace(QStringLiteral("[/PROJECT FOLDERS]"), QStringLiteral("[/FOLDERS]"));
    // The count says two entries but only one follows, so the reader runs out of lines.
    QString cutFiles = OldText(QStringLiteral("866"), QStringLiteral("[Files]=2\r\n") + FileEntry("p.htm", "html"));
    const QList<Case> cases{
        {"more than 1000 items", OldText(QStringLiteral("866"), many), nullptr,
         QStringLiteral("Невозможно создать более 1000 файлов."), true},
        {"no page code line", QStringLiteral("@ZRD\r\nnothing here\r\n"), nullptr,
         QStringLiteral("Файл проекта повреждён"), true},
        {"no folder list", noFolders, nullptr, QStringLiteral("Файл проекта повреждён"), true},
        {"folder list without its end", unclosedFolders, nullptr, QStringLiteral("Файл проекта повреждён"), true},
        {"file count not a number", OldText(QStringLiteral("866"), QStringLiteral("[Files]=many\r\n")), nullptr,
         QStringLiteral("Windows выполнила недопустимую операцию."), true},
        {"file list cut short", cutFiles, nullptr, QStringLiteral("Файл проекта повреждён"), true},
        {"the .bak copy cannot be made", OldText(QStringLiteral("866"), oneFile),
         [](const QString &path) { QDir().mkpath(path + QStringLiteral(".bak")); },
         QStringLiteral("Не удалось создать резервную копию"), false},
        {"the template folder cannot be made", OldText(QStringLiteral("866"), oneFile),
         [](const QString &path) {
             // A regular file named Template keeps the template folder from being created.
             WriteBytes(QFileInfo(path).absolutePath() + QStringLiteral("/Template"), "a file");
         },
         QStringLiteral("Error on write file data"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        // With no answer pushed, the question is accepted, so each case reaches the point where it
        // fails.
        const QString path = Write(c.text);
        const QString page = QFileInfo(path).absolutePath() + QStringLiteral("/p.htm");
        // A page with code page 866 bytes: it must come through unrecoded, which shows every
        // failure comes before the pages are touched.
        WriteBytes(page, "\x8f\xe0\xa8\xa2\xa5\xe2");
        if (c.prepare) c.prepare(path);
        const QByteArray before = ReadBytes(path);
        EXPECT_FALSE(Open().LoadFromFile(path));
        ASSERT_EQ(Shown().size(), 2);   // the question, then the reason
        EXPECT_TRUE(Shown()[1].startsWith(c.message)) << qPrintable(Shown()[1]);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(ReadBytes(page), QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2"));
        EXPECT_EQ(QFileInfo(path + QStringLiteral(".bak")).isFile(), c.bakExpected);
        // Wherever the copy exists, it matches the old file, which shows it was taken before the
        // failing step.
        if (c.bakExpected) EXPECT_EQ(ReadBytes(path + QStringLiteral(".bak")), before);
        EXPECT_EQ(CurProject->Num_Roots(), 0);
    }
}

TEST_F(ProjectImport, ANewFileThatCannotBeWrittenLeavesOldFileAndPages) {
    // The disk takes the small copies but not the whole new project file.
    const QString path =
        Write(OldText(QStringLiteral("866"), QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html")));
    const QString page = QFileInfo(path).absolutePath() + QStringLiteral("/p.htm");
    WriteBytes(page, "\x8f\xe0\xa8\xa2\xa5\xe2");
    const QByteArray before = ReadBytes(path);
    // The old file is smaller than the limit, so copying it still succeeds; only writing the full
    // converted file goes over.
    ASSERT_LT(before.size(), 1024);
    bool loaded = false;
    {
        // The size limit applies only inside this block, so the reads and checks that follow run
        // without it.
        FileSizeLimit limit(1024);
        loaded = Open().LoadFromFile(path);
    }
    EXPECT_FALSE(loaded);
    ASSERT_EQ(Shown().size(), 2);
    // The same message as the Template-folder case: a failed write of the new file is reported in
    // the same way.
    EXPECT_EQ(Shown()[1], QStringLiteral("Error on write file data"));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".bak")), before);
    EXPECT_EQ(ReadBytes(page), QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2"));
    EXPECT_EQ(CurProject->Num_Roots(), 0);
}

TEST_F(ProjectImport, UnreadableFrameCountAsks) {
    const QString files = QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html");
    // No: the conversion stops; the program goes on.
    QString path = Write(OldText(QStringLiteral("866"), files, QString(), QStringLiteral("two\r\ntop\r\nmain")));
    const QByteArray before = ReadBytes(path);
    // Answers are taken in order: Yes to converting, then No to going on after the frame error.
    prompt->PushAnswer(MsgResult::Yes);
    prompt->PushAnswer(MsgResult::No);
    EXPECT_FALSE(Open().LoadFromFile(path));
    // Three prompts in all: the conversion question, the frame question, and one more message
    // after the No.
    ASSERT_EQ(prompt->History().size(), 3);
    EXPECT_EQ(prompt->History()[1].text,
              QStringLiteral("Ошибка определения набора фреймов.\n\rПопытаться продолжить загрузку?"));
    EXPECT_EQ(prompt->History()[1].icon, MsgIcon::Error);
    EXPECT_EQ(prompt->History()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadBytes(path), before);
    // Yes: the conversion goes on without frames.
    prompt->Clear();
    path = Write(OldText(QStringLiteral("866"), files, QString(), QStringLiteral("two\r\ntop\r\nmain")));
    // Both answers are Yes this time, so the conversion goes on past the frame error.
    prompt->PushAnswer(MsgResult::Yes);
    prompt->PushAnswer(MsgResult::Yes);
    ASSERT_TRUE(Open().LoadFromFile(path));
    // Without a readable frame count, the frame list holds one empty name.
    EXPECT_EQ(CurProject->Frame_List, QStringList{QString()});
    EXPECT_EQ(CurProject->CountUnits(0), 1);
}

TEST_F(ProjectImport, ASiteFolderOfAnotherMachineBecomesTheFilesFolder) {
    QString text = OldText(QStringLiteral("866"), QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html"));
    // The V1 slot becomes a Windows site folder that does not exist on this machine, and the
    // virtual path is turned off.
    text.replace(QStringLiteral("V1=\r\n"), QStringLiteral("Site=D:\\Web\\Old\\\r\n"));
    text.replace(QStringLiteral("Virtual=TRUE"), QStringLiteral("Virtual=FALSE"));
    const QString path = Write(text);
    const QString dir = QFileInfo(path).absolutePath() + QLatin1Char('/');
    WriteBytes(dir + QStringLiteral("p.htm"), "\x8f\xe0\xa8\xa2\xa5\xe2");
    ASSERT_TRUE(Open().LoadFromFile(path)) << qPrintable(Shown().join('|'));
    EXPECT_FALSE(CurProject->Path_Virtual);
    // The project file's own folder is used as the root instead of the stored site folder.
    EXPECT_EQ(CurProject->GetRootDir(), dir);
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("p.htm")), EncodeCp1251(QStringLiteral("Привет")));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("Template/headins.txt")).isFile());
    // The stored drive path is not taken as a folder name relative to the site.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("D:")));
}

TEST_F(ProjectImport, PagesThatAreUtf8DocumentsAreNotRecoded) {
    // Three pages: an old code page 866 page, a valid UTF-8 page, and a "txt" page that starts
    // with a UTF-8 byte order mark.
    const QString files = QStringLiteral("[Files]=3\r\n") + FileEntry("old.htm", "html") + QStringLiteral("\r\n") +
                          FileEntry("utf8.htm", "html") + QStringLiteral("\r\n") + FileEntry("mark.htm", "txt");
    const QString path = Write(OldText(QStringLiteral("866"), files));
    const QString dir = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QByteArray utf8 = QStringLiteral("<p>Привет, мир</p>\r\n").toUtf8();
    const QByteArray marked = QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ёжик").toUtf8();
    WriteBytes(dir + QStringLiteral("old.htm"), "\x8f\xe0\xa8\xa2\xa5\xe2");   // "Привет" in code page 866
    WriteBytes(dir + QStringLiteral("utf8.htm"), utf8);
    WriteBytes(dir + QStringLiteral("mark.htm"), marked);
    ASSERT_TRUE(Open().LoadFromFile(path)) << qPrintable(Shown().join('|'));
    // Only the page that is not UTF-8 is recoded; the check applies to the txt type as well as to
    // html.
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("old.htm")), EncodeCp1251(QStringLiteral("Привет")));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("utf8.htm")), utf8);
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("mark.htm")), marked);
}

// Names of an old file that lead out of its site: the conversion is refused
// before anything is written, and no file outside the site is recoded,
// created or changed.
TEST_F(ProjectImport, CraftedNamesAreRefusedAndNothingOutsideChanges) {
    const QString base = NewTempDir();
    // site and other are sibling folders, so "..\\other" from the site reaches a real file.
    const QString site = base + QStringLiteral("site/"), other = base + QStringLiteral("other/");
    const QByteArray page866("\x8f\xe0\xa8\xa2\xa5\xe2");
    ASSERT_TRUE(WriteBytes(other + QStringLiteral("keep.html"), page866));
    ASSERT_TRUE(WriteBytes(site + QStringLiteral("p.htm"), page866));
    {
        QFile f(other + QStringLiteral("keep.html"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A fixed modification time: any rewrite of keep.html, even with the same bytes, would
        // change the time read back later.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    }
    // The time is read back from the file and not taken from the value set, so the file system's
    // rounding of times cannot make the comparison fail.
    const QDateTime keptTime = QFileInfo(other + QStringLiteral("keep.html")).lastModified();
    struct Case {
        const char *name;
        QString files;
        QString folder;   // one more folder of the folder list
    };
    // Like FileEntry, but the folder and sub-folder lines are filled in.
    auto entry = [](const QString &name, const QString &dir, const QString &sub) {
        return QStringLiteral("%1\r\n%2\r\n%3\r\nFALSE\r\n0\r\n01.01.2001\r\nhtml").arg(name, dir, sub);
    };
    const QList<Case> cases{
        {"a name leading up and out", entry("..\\other\\keep.html", "", ""), QString()},
        {"a name with a slash", entry("../other/keep.html", "", ""), QString()},
        {"an absolute name", entry(other + "keep.html", "", ""), QString()},
        {"a folder leading out", entry("keep.html", "..\\other", ""), QString()},
        {"a folder ..", entry("keep.html", "..", ""), QString()},
        {"a sub-folder ..", entry("keep.html", "x", ".."), QString()},
        {"an empty name", entry("", "", ""), QString()},
        {"a folder of the list leading out", entry("p.htm", "", ""), QStringLiteral("..\r\n0")},
        {"a sub-folder of the list leading out", entry("p.htm", "", ""), QStringLiteral("x\r\n1\r\n..\\..\\other")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        QString text = OldText(QStringLiteral("866"), QStringLiteral("[Files]=1\r\n") + c.files);
        // The extra folder goes right after the opening marker of the folder list.
        if (!c.folder.isEmpty())
            text.replace(QStringLiteral("[PROJECT FOLDERS/]\r\n"),
                         QStringLiteral("[PROJECT FOLDERS/]\r\n") + c.folder + QStringLiteral("\r\n"));
        // The same old.zrd is written again for every case, which works because a refused case
        // leaves that file as it was.
        const QString path = site + QStringLiteral("old.zrd");
        ASSERT_TRUE(WriteBytes(path, EncodeCp1251(text)));
        const QByteArray before = ReadBytes(path);
        EXPECT_FALSE(Open().LoadFromFile(path));
        ASSERT_EQ(Shown().size(), 2);   // the question, then the reason
        EXPECT_TRUE(Shown()[1].startsWith(QStringLiteral("Файл проекта повреждён"))) << qPrintable(Shown()[1]);
        EXPECT_TRUE(Shown()[1].contains(QStringLiteral("недопустимое имя"))) << qPrintable(Shown()[1]);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(ReadBytes(other + QStringLiteral("keep.html")), page866);
        EXPECT_EQ(QFileInfo(other + QStringLiteral("keep.html")).lastModified(), keptTime);
        // Hidden entries are listed too, so no copy or temporary file can appear in the other
        // folder unnoticed.
        EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"keep.html"});
        EXPECT_EQ(ReadBytes(site + QStringLiteral("p.htm")), page866);
        // No Template folder appears, which shows the names are checked before the template root
        // is made.
        EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("Template")));
        EXPECT_EQ(CurProject->Num_Roots(), 0);
    }
}

// The blocks of the extended part that may be missing or odd: dates,
// version and FTP settings take their defaults or the last readable value.
TEST_F(ProjectImport, OptionalBlocksAndTheirDefaults) {
    // Must match OldText's extra information lines exactly, or the replace below does nothing.
    const QString extra = QStringLiteral("[EXTRA INFORMATION/]\r\n01.01.2001\r\n02.01.2001\r\n3\r\n");
    const QString oneFile = QStringLiteral("[Files]=1\r\n") + FileEntry("p.htm", "html");
    struct Case {
        const char *name;
        QString extraBlock;   // replaces the extra information block
        QString ftpBlock;   // inserted before the end of the extended part
        TDateTime begin, finish, lastUpload;
        int version;
        QString server, dir, user;
        int port;
        QString head;   // the skip to a missing block passes the insert texts
    };
    // Where a field cannot be read, the expected value is the fixed clock's now.
    const TDateTime now = FixedNow();
    const QList<Case> cases{
        {"no extra information and no FTP block", QString(), QString(), now, now, now, 1, QString(), QString(),
         QString(), 21, QString()},
        {"unreadable dates and version", QStringLiteral("[EXTRA INFORMATION/]\r\nsoon\r\n02.01.2061\r\nthree\r\n"),
         QString(), now, EncodeDate(1961, 1, 2), now, 1, QString(), QString(), QString(), 21,
         QStringLiteral("\n<b>h</b>")},
        {"an FTP block that starts over, keeps fields on empty lines and has no readable port", extra,
         QStringLiteral("[FTP DATAINFO]\r\nLastUpload=\r\nServer=first\r\nDir=/first\r\n[again]\r\n"
                        "01.02.2003 04:05:06\r\nServer=second\r\n\r\nUnused=\r\nUser=u\r\nPass=\r\n\r\n"
                        "SavePass=FALSE\r\nPort=abc\r\n[/FTP DATAINFO]\r\n"),
         EncodeDate(2001, 1, 1), EncodeDate(2001, 1, 2), EncodeDate(2003, 2, 1) + EncodeTime(4, 5, 6), 3,
         QStringLiteral("second"), QStringLiteral("/first"), QStringLiteral("u"), 21, QStringLiteral("\n<b>h</b>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Clear();
        QString text = OldText(QStringLiteral("866"), oneFile);
        text.replace(extra, c.extraBlock);
        // Inserting an empty FTP block leaves the text as it was.
        text.replace(QStringLiteral("[/ZRD EXTENDED]\r\n"), c.ftpBlock + QStringLiteral("[/ZRD EXTENDED]\r\n"));
        TOldProject old;
        ASSERT_TRUE(old.LoadFromFile(Write(text))) << qPrintable(Shown().join('|'));
        EXPECT_DOUBLE_EQ(old.BeginDate, c.begin);
        EXPECT_DOUBLE_EQ(old.FinishDate, c.finish);
        EXPECT_DOUBLE_EQ(old.LastUpload, c.lastUpload);
        EXPECT_EQ(old.Version, c.version);
        EXPECT_EQ(old.FTPServer, c.server);
        EXPECT_EQ(old.FTPDir, c.dir);
        EXPECT_EQ(old.FTPUser, c.user);
        EXPECT_EQ(old.FTPPort, c.port);
        EXPECT_EQ(old.HeadText, c.head);
        ASSERT_EQ(old.Files.size(), 1u);
        EXPECT_EQ(old.Files[0].Name, QStringLiteral("p.htm"));
    }
}

TEST_F(ProjectImport, TypeMappings) {
    // The names are matched case-sensitively: "HTML" gives 4, as "zip" does, while "" gives 0, as
    // "html" does.
    const std::pair<const char *, int> names[] = {{"html", 0}, {"", 0},    {"cgi", 1}, {"css", 2},
                                                  {"txt", 3},  {"img", 5}, {"zip", 4}, {"HTML", 4}};
    for (const auto &[name, index] : names) EXPECT_EQ(OldTypeNameToIndex(QString::fromLatin1(name)), index) << name;
    // The old types 4 and 6, and the out-of-range -1, all map to unit type 17.
    const std::pair<int, int> kinds[] = {{0, 0}, {1, 5}, {2, 1}, {3, 10}, {4, 17}, {5, 11}, {6, 17}, {-1, 17}};
    for (const auto &[old, kind] : kinds) EXPECT_EQ(OldTypeToUnitType(old), kind) << old;
}

}   // namespace
