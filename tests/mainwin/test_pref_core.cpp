// The preferences dialog's decisions without its widgets: the colour values
// of the colour boxes, the rows of the tool bars, the file-type edits with
// their association keys, adding packages, editing a command, and the commit
// of Apply.
#include "FreshSetup.h"
#include "mainwin/Lexers.h"
#include "mainwin/main.h"
#include "mainwin/pref_core.h"
#include "model/znclasses.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPrompt.h"
#include "utilities/qorStr.h"
#include <QDir>
#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
class PrefCore : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testsupport::PrepareFreshSetup().home;
        QDir().mkpath(home_ + "packages");
        prompt_ = std::make_shared<ScriptedPrompt>();
        previous_ = SetPrompt(prompt_);
    }
    void TearDown() override {
        SetPrompt(previous_);
        TRegistry::ResetCache();
    }
    const QString &Home() const { return home_; }
    ScriptedPrompt &Prompts() { return *prompt_; }

    // A package file with a name and one command per caption.
    static void WritePackage(const QString &file, const QString &name, const QStringList &commands) {
        QByteArray text =
            "[MAINDATA]\r\nName=" + name.toUtf8() + "\r\nCompCount=" + QByteArray::number(commands.size()) + "\r\n";
        for (int i = 0; i < commands.size(); ++i)
            text += "[Comp" + QByteArray::number(i + 1) + "]\r\nShortName=" + commands.at(i).toUtf8() + "\r\n";
        ASSERT_TRUE(WriteBytes(file, text));
    }

private:
    QString home_;
    std::shared_ptr<ScriptedPrompt> prompt_;
    std::shared_ptr<IPrompt> previous_;
};

bool KeyExists(const QString &key) {
    TRegistry reg(RegHive::ClassesRoot);
    return reg.KeyExists(key);
}

void CreateKey(const QString &key) {
    TRegistry reg(RegHive::ClassesRoot);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(QString(), QStringLiteral("x"));
}
}   // namespace

// "Default" and "None" of a colour box show the look's own colours, never
// black, in the default style and in a token style alike; every other value
// is a colour of its own.
TEST(PrefColours, DefaultAndNoneShowTheLooksOwnColours) {
    const EditorLook theme = DefaultEditorLook();
    ASSERT_NE(theme.defaultStyle.fore, QColor(Qt::black));
    for (int none : {clDefault, clNoColor}) {
        TEditorOpt o;
        o.Default.FGC = none;
        o.Default.BGC = none;
        o.HTML.Comment.FGC = none;
        o.HTML.Comment.BOLD = true;   // a style the user did touch
        const EditorLook look = EditorLookFromOptions(o);
        EXPECT_EQ(look.defaultStyle.fore, theme.defaultStyle.fore) << none;
        EXPECT_EQ(look.defaultStyle.back, theme.defaultStyle.back) << none;
        EXPECT_EQ(look.languages[0].Token(TokenKind::Comment).fore, theme.languages[0].Token(TokenKind::Comment).fore);
    }
    TEditorOpt red;
    red.Default.FGC = 0x0000FF;
    EXPECT_EQ(EditorLookFromOptions(red).defaultStyle.fore, QColor(255, 0, 0));

    // Every fixed entry is found by its value; anything else is not.
    const QList<TColorEntry> &entries = ColorBoxEntries();
    ASSERT_EQ(entries.size(), 18);
    for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(ColorBoxIndexOf(entries.at(i).Color), i);
    EXPECT_EQ(ColorBoxIndexOf(clDefault), 16);
    EXPECT_EQ(ColorBoxIndexOf(clNoColor), 17);
    EXPECT_EQ(ColorBoxIndexOf(0x123456), -1);
    EXPECT_EQ(ColorBoxIndexOf(clWindowText), -1);
}

// The command list shows a menu name as its menu shows it.
TEST(PrefCommands, ListedNamesLoseTheirMnemonicSign) {
    const struct {
        const char *caption, *shown;
    } cases[] = {
        {"&Bold", "Bold"},
        {"Save &as...", "Save as..."},
        {"&Links && lists", "Links & lists"},
        {"R&&D", "R&D"},
        {"&&&Tag", "&Tag"},
        {"Plain", "Plain"},
        {"trailing&", "trailing"},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(WithoutMnemonic(c.caption), c.shown) << c.caption;
}

TEST(PrefToolBars, BarsOfOneTopShareARowOrderedByLeft) {
    const struct {
        QList<TBandPos> bands;
        QList<QList<int>> rows;
    } cases[] = {
        // The stored defaults: file and project bar above, edit and browse below.
        {{{0, 11, 2}, {1, 11, 29}, {2, 142, 29}, {3, 142, 2}}, {{0, 3}, {1, 2}}},
        {{{0, 300, 0}, {1, 0, 0}, {2, 150, 0}}, {{1, 2, 0}}},
        {{{0, 0, 60}, {1, 0, 30}, {2, 0, 0}}, {{2}, {1}, {0}}},
        {{}, {}},
    };
    for (const auto &c : cases) EXPECT_EQ(BandRows(c.bands), c.rows);
}

TEST_F(PrefCore, ExtensionsThatWouldBreakTheTableAreRefused) {
    TFileTypesEdit edit;
    ASSERT_TRUE(LoadShippedFileTypes(edit.Work));
    edit.SelectType(0);
    const TFilesOpt before = edit.Work;
    const QString refused[] = {"a;b", "a+b", "a=b", "a b", "a\nb", "a\rb", "a\tb", "", " . ", "."};
    for (const QString &ext : refused) {
        QString error;
        EXPECT_FALSE(edit.Modify(0, ext, {}, &error)) << ext.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    for (const QString mime : {"text/html; charset=x", "a\r\nb", "a\tb"}) {
        QString error;
        EXPECT_FALSE(edit.Modify(0, "htm", {false, false, false, mime}, &error)) << mime.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(edit.Work, before);
    EXPECT_FALSE(AssocChanged);
    EXPECT_FALSE(edit.Modify(99, "htm", {}));   // nothing chosen: nothing happens

    // A leading dot and blanks around the text are not part of it; a "+"
    // in the content type (the field's last part) reads back whole.
    ASSERT_TRUE(edit.Modify(0, " .xhtml ", {false, false, false, " application/xhtml+xml "}));
    EXPECT_EQ(edit.Work.Type(0)->Exts.Items.at(0).Ext, "xhtml");
    EXPECT_EQ(edit.Work.Type(0)->Exts.Items.at(0).Opt.Mime, "application/xhtml+xml");
    EXPECT_TRUE(AssocChanged);
    TFilesOpt reread;
    ASSERT_TRUE(reread.LoadFromText(edit.Work.ToText()));
    EXPECT_EQ(reread, edit.Work);
}

TEST_F(PrefCore, AnExtensionMadeTheDefaultIsTheTypesOnlyDefault) {
    TFileTypesEdit edit;
    edit.Work.Types = {TFileType{"HTML", {}}, TFileType{"Text", {}}};
    edit.Work.Types[0].Exts.Add("htm", {true, false, false, "text/html"});
    edit.Work.Types[0].Exts.Add("html", {false, true, false, "text/html"});
    edit.Work.Types[1].Exts.Add("txt", {true, false, false, "text/plain"});
    edit.SelectType(0);
    const int added = edit.AddPlaceholder();
    EXPECT_EQ(edit.Work.Type(0)->Exts.Count(), 2);   // not in the table before Modify
    ASSERT_TRUE(edit.Modify(added, "shtml", {true, false, true, "text/html"}));
    const QList<TFileExt> want = {{"htm", {false, false, false, "text/html"}},
                                  {"html", {false, true, false, "text/html"}},
                                  {"shtml", {true, false, true, "text/html"}}};
    EXPECT_EQ(edit.Work.Type(0)->Exts.Items, want);
    EXPECT_EQ(edit.Work.GetDefExt(1), "txt");   // another type keeps its default
    EXPECT_EQ(edit.Shown, want);
}

TEST_F(PrefCore, DeletingAnExtensionRemovesOnlyItsOwnAssociation) {
    CreateKey("\\.htm");
    CreateKey("\\htmfile\\shell\\open\\command");
    CreateKey("\\htmfile\\shell\\ZLT3\\command");
    CreateKey("\\NetscapeMarkup\\shell\\open\\command");
    // Keys of no extension of the table: an empty name makes the class "file".
    CreateKey("\\.");
    CreateKey("\\file\\shell\\open\\command");
    CreateKey("\\file\\shell\\ZLT3");

    TFileTypesEdit edit;
    edit.Work.Types = {TFileType{"HTML", {}}};
    edit.Work.Types[0].Exts.Add("htm", {true, true, true, "text/html"});
    edit.Work.Types[0].Exts.Add("html", {false, false, false, "text/html"});
    edit.SelectType(0);

    // The empty placeholder goes from the list and touches no key.
    const int placeholder = edit.AddPlaceholder();
    ASSERT_TRUE(edit.Delete(placeholder));
    EXPECT_FALSE(AssocChanged);
    for (const char *key : {"\\.", "\\file\\shell\\open\\command", "\\file\\shell\\ZLT3"})
        EXPECT_TRUE(KeyExists(key)) << key;
    EXPECT_EQ(edit.Work.Type(0)->Exts.Count(), 2);

    ASSERT_TRUE(edit.Delete(0));
    EXPECT_FALSE(KeyExists("\\htmfile\\shell\\open"));
    EXPECT_FALSE(KeyExists("\\htmfile\\shell\\ZLT3"));
    EXPECT_TRUE(KeyExists("\\.htm"));
    EXPECT_TRUE(KeyExists("\\NetscapeMarkup\\shell\\open\\command"));
    EXPECT_TRUE(AssocChanged);
    EXPECT_EQ(edit.Work.Type(0)->Exts.Items, (QList<TFileExt>{{"html", {false, false, false, "text/html"}}}));
    EXPECT_FALSE(edit.Delete(5));
    EXPECT_FALSE(edit.Delete(-1));
}

TEST_F(PrefCore, AddingAPackageCopiesAsTheUserAnswers) {
    const QString outside = testsupport::NewTempDir();
    WritePackage(outside + "tools.tlx", "Tools", {"A"});
    const QString target = Home() + "packages/tools.tlx";

    struct Case {
        const char *what;
        QList<MsgResult> answers;
        QByteArray existing;   // the packages folder's file before (empty: none)
        bool added;
        QString recorded;   // file name in the list
        bool targetIsNew;   // the packages folder holds the chosen file's bytes
    };
    const QByteArray old = "[MAINDATA]\r\nName=Old\r\n";
    const Case cases[] = {
        {"copied", {MsgResult::Yes}, {}, true, "tools.tlx", true},
        {"kept where it is", {MsgResult::No}, {}, true, outside + "tools.tlx", false},
        {"replaced", {MsgResult::Yes, MsgResult::Yes}, old, true, "tools.tlx", true},
        {"not replaced", {MsgResult::Yes, MsgResult::No}, old, false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        QFile::remove(Home() + "packages/defpkg.ini");
        if (!c.existing.isEmpty()) {
            ASSERT_TRUE(WriteBytes(target, c.existing));
        }
        Prompts().Clear();
        for (MsgResult r : c.answers) Prompts().PushAnswer(r);
        TAllCmd cmds;
        const int i = AddPackageFile(cmds, outside + "tools.tlx");
        EXPECT_EQ(Prompts().Messages().value(0), "Копировать этот файл в директорию по умолчанию?");
        if (!c.existing.isEmpty()) {
            EXPECT_EQ(Prompts().Messages().value(1), "Перезаписать существующий файл " + target + "?");
        }
        EXPECT_EQ(i >= 0, c.added);
        EXPECT_EQ(cmds.PackCount, c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(cmds.GetPackFileName(i), c.recorded);
            EXPECT_EQ(cmds.GetPackName(i), "Tools");
            EXPECT_FALSE(cmds.IsPackInUse(i));
            TAllCmd reread;
            ASSERT_EQ(reread.LoadPackList(), 1);
            EXPECT_EQ(PackageFilePath(reread, 0), c.recorded.contains('/') ? c.recorded : target);
        }
        if (c.targetIsNew) {
            EXPECT_EQ(ReadBytes(target), ReadBytes(outside + "tools.tlx"));
        } else if (!c.existing.isEmpty()) {
            EXPECT_EQ(ReadBytes(target), c.existing);
        }
    }
}

TEST_F(PrefCore, AFailedCopyAddsNothingAndSaysSo) {
    const QString outside = testsupport::NewTempDir();
    WritePackage(outside + "tools.tlx", "Tools", {"A"});
    // A folder where the copy should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(Home() + "packages/tools.tlx"));
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::Yes);
    TAllCmd cmds;
    EXPECT_EQ(AddPackageFile(cmds, outside + "tools.tlx"), -1);
    EXPECT_EQ(cmds.PackCount, 0);
    EXPECT_FALSE(QFile::exists(Home() + "packages/defpkg.ini"));
    ASSERT_EQ(Prompts().History().size(), 3);
    // The second line says why: a folder stands where the file would go.
    EXPECT_EQ(Prompts().History().at(2).text,
              "Ошибка при копировании файла " + outside + "tools.tlx\n" +
                  WriteFailureText({WriteStep::Target, EISDIR, Home() + "packages/tools.tlx"}));
    EXPECT_EQ(Prompts().History().at(2).icon, MsgIcon::Error);
}

TEST_F(PrefCore, APackageFileIsNeverCopiedOntoItself) {
    const QString inside = Home() + "packages/tools.tlx";
    WritePackage(inside, "Tools", {"A", "B"});
    const QByteArray bytes = ReadBytes(inside);

    // The packages folder under another spelling: no question, the bare name.
    const QString other = testsupport::NewTempDir() + "pk";
    ASSERT_TRUE(QFile::link(Home() + "packages", other));
    TAllCmd cmds;
    ASSERT_EQ(AddPackageFile(cmds, other + "/tools.tlx"), 0);
    EXPECT_TRUE(Prompts().Messages().isEmpty());
    EXPECT_EQ(cmds.GetPackFileName(0), "tools.tlx");

    // A link elsewhere to the file itself: "copy" means use it where it is.
    const QString link = testsupport::NewTempDir() + "tools.tlx";
    ASSERT_TRUE(QFile::link(inside, link));
    Prompts().PushAnswer(MsgResult::Yes);
    ASSERT_EQ(AddPackageFile(cmds, link), 1);
    EXPECT_EQ(Prompts().Messages(), QStringList{"Копировать этот файл в директорию по умолчанию?"});
    EXPECT_EQ(cmds.GetPackFileName(1), "tools.tlx");
    EXPECT_EQ(ReadBytes(inside), bytes);
}

TEST_F(PrefCore, ACommandEditGoesIntoItsOwnPackageWhenNamesAreShared) {
    const QString first = Home() + "packages/one.tlx";
    const QString second = Home() + "packages/two.tlx";
    // Two packages without a name: both load as "Uncnown".
    ASSERT_TRUE(WriteBytes(first, "[MAINDATA]\r\nCompCount=1\r\n[Comp1]\r\nShortName=One\r\n"));
    ASSERT_TRUE(WriteBytes(second, "[MAINDATA]\r\nCompCount=2\r\n[Comp1]\r\nShortName=Two\r\n"
                                   "[Comp2]\r\nShortName=Three\r\n"));
    const QByteArray firstBytes = ReadBytes(first);
    TAllCmd cmds;
    ASSERT_EQ(cmds.LoadPackage(first), 1);
    ASSERT_EQ(cmds.LoadPackage(second), 2);
    EXPECT_EQ(CommandsOfPackage(cmds, "Uncnown"), (QList<int>{0, 1, 2}));

    ASSERT_TRUE(SaveCommandEdit(cmds, 1, "Edited", "Hint", QKeySequence(Qt::CTRL | Qt::Key_F7), "a\nb"));
    EXPECT_EQ(ReadBytes(first), firstBytes);
    const IniFile ini(second, true);
    EXPECT_EQ(ini.ReadString("Comp1", "ShortName", ""), "Edited");
    EXPECT_EQ(ini.ReadString("Comp1", "HotKey", ""), "Ctrl+F7");
    EXPECT_EQ(ini.ReadString("Comp2", "ShortName", ""), "Three");
    EXPECT_EQ(cmds.Command(1)->Marco, "a\r\nb");
    EXPECT_FALSE(SaveCommandEdit(cmds, 3, "x", "", {}, ""));   // no such command
}

TEST_F(PrefCore, ApplyCommitsTheWorkingCopiesAndWritesNothing) {
    TAppOnwer owner;
    owner.FilesOpt.Types = {TFileType{"T", {}}};
    TCurrentUser user(owner.IniFile, "ann");
    TSysUser sys;
    TPrefWork work;
    work.Init(owner, user, sys);
    work.WorkUser->First_Name = "Ann";
    work.WorkUser->EditorOpt.JS.Key.FGC = 0x00FF00;
    work.WorkOwner.Secure = true;
    work.WorkOwner.IniFile = Home() + "other/users.ini";
    work.Files.Work.Types[0].Name = "Text";
    work.System.GE1Path = "/usr/bin/gimp";
    work.OwnerStore = work.UserStore = work.SysStore = false;
    work.ProfileFollowsUsersIni = true;
    const QStringList before = QDir(Home() + "init").entryList(QDir::Files);

    work.Commit(owner, user, sys);
    EXPECT_EQ(user.First_Name, "Ann");
    EXPECT_EQ(user.EditorOpt.JS.Key.FGC, 0x00FF00);
    EXPECT_TRUE(owner.Secure);
    EXPECT_EQ(owner.FilesOpt.Type(0)->Name, "Text");
    EXPECT_EQ(sys.GE1Path, "/usr/bin/gimp");
    EXPECT_FALSE(owner.StoreSettings);
    EXPECT_FALSE(user.StoreSettings);
    EXPECT_FALSE(sys.StoreSettings);
    // The profile goes where the users file was chosen, also a new one.
    EXPECT_EQ(owner.IniFile, Home() + "other/users.ini");
    EXPECT_EQ(user.IniFile, Home() + "other/users.ini");
    EXPECT_EQ(QDir(Home() + "init").entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(Home() + "other"));

    EXPECT_EQ(UsersIniFromField(" \"C:\\site\\users.ini\" "), "C:/site/users.ini");
    EXPECT_EQ(UsersIniFromField("\"\""), "");
}
