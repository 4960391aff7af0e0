// The preferences dialog driven offscreen over a real program folder: edits
// applied at once on OK, what Cancel keeps, the "save on exit" boxes at
// shut-down, the chosen users file, packages and commands, file types, help
// and the tool bars.
#include "mainwin_support.h"
#include "FileSizeLimit.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/pref.h"
#include "mainwin/pref_colorbox.h"
#include "model/ProjectEnv.h"
#include "model/znclasses.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
// Fixture for the dialog tests. Start builds the main window and its dialog from the profile as it
// stands, so a test can edit the profile first. Each later call to Start builds a new window that
// reads what the previous one wrote at shut-down.
class PrefTest : public MainWinTest {
protected:
    // The main window with its preferences after the first showing, on a
    // registered setup whose profile starts nothing.
    TPrefForm &Start() {
        // Written before MakeForm, so the user loaded with the form already holds this start
        // action.
        SetProfileValue("DoOnStart", "0");
        TMainForm &f = MakeForm({}, false);
        PrefForm = f.CreatePrefForm();
        f.FormShow();
        return *PrefForm;
    }
    // The ini file that every test reads back from disk. Its bytes are compared before and after
    // OK to tell applying from saving.
    QString Profile() const { return TAppOnwer::DefaultIniFile(); }
    // Chooses entry i of a colour box as the user does.
    static void Choose(TColorComboBox *box, int i) {
        // setCurrentIndex alone never emits activated, which Qt sends only for a user's choice. It
        // is emitted by hand so the box's own handlers run, for example the colour dialog behind
        // the last entry.
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static QString ReadApps(const QString &name) {
        TRegistry reg(RegHive::CurrentUser);
        // The two marker strings let a test tell a missing Apps key apart from a missing value.
        if (!reg.OpenKeyReadOnly("\\Software\\QOR\\ZLT3\\Apps")) return "<no key>";
        return reg.ValueExists(name) ? reg.ReadString(name) : "<none>";
    }
};

// Every style set of the options but the one of a language.
QList<TFontOpts> OtherSets(const TEditorOpt &o, int except) {
    // Walks the ten language slots and skips the one at except. Comparing the result for the
    // options after OK and before them proves that only that one language changed.
    QList<TFontOpts> sets;
    for (int i = 0; i < 10; ++i)
        if (i != except) sets.append(*o.Language(i));
    return sets;
}
}   // namespace

// Every edit is made on the dialog first. The options must stay untouched until OK, be live in the
// window right after it, and reach the profile and registry only when the window closes.
TEST_F(PrefTest, EditsAreAppliedAtOnceOnOkAndSavedAtShutDown) {
    RegisterSetup();
    TPrefForm &p = Start();
    TMainForm &f = Form();
    // An open editor tab lets the test check that applied options reach an existing editor, not
    // only new ones.
    TMyEdit *ed = OpenTab(WriteFile("page.html", "<P>x</P>\r\n"));
    ASSERT_NE(ed, nullptr);
    // Copied, not referenced, so the comparisons at OK measure against the options as loaded.
    const TEditorOpt before = CurrentUser->EditorOpt;

    p.DefFontSizeSpn->setValue(14);
    p.RightEdgeChk->setChecked(true);
    p.RightEdgeSzSpn->setValue(100);
    p.BeakLineChk->setChecked(true);
    Choose(p.DefBgColorBox, 15);   // white
    p.StatusChk->setChecked(false);
    p.FileToolChk->setChecked(false);
    // JavaScript's keywords in red: the other nine languages stay as they were.
    p.LangList->setCurrentRow(2);
    // Row 2 of the language list and row 2 of the attribute list select the JavaScript keyword
    // style, which the checks after OK read back as JS.Key.
    p.AttrList->setCurrentRow(2);
    // Colour entry 9 is stored as 0x0000FF and shows in the editor as QColor(255, 0, 0). Stored
    // colours keep red in the low byte.
    Choose(p.FgColorBox, 9);
    // Style entry 3 comes back as both bold and italic.
    p.FontStyleBox->setCurrentIndex(3);
    p.UseXHTMLChk->setChecked(true);
    // Ticking XHTML forces the lowercase box on and locks it.
    EXPECT_TRUE(p.LowercaseChk->isChecked());
    EXPECT_FALSE(p.LowercaseChk->isEnabled());
    EXPECT_TRUE(p.MostCSSChk->isChecked());
    p.CuFNEd->setText("Вера");
    // A 24-character entry; after OK the stored password is its first 20 characters.
    p.CuPassEd->setText("123456789012345678901234");
    // Start-box entry 4 is stored as DoOnStart 4.
    p.StartBox->setCurrentIndex(4);
    // This field feeds SysUser->OB1Path, which is saved under the current user's Apps registry
    // key.
    p.Custom1Ed->setText("/opt/browser");
    EXPECT_EQ(CurrentUser->EditorOpt, before);   // nothing before OK
    // Snapshot of the profile bytes, to prove that OK itself writes nothing.
    const QByteArray profileBefore = ReadBytes(Profile());

    p.OkBtn->click();
    const TEditorOpt &o = CurrentUser->EditorOpt;
    EXPECT_EQ(o.FontSize, 14);
    EXPECT_EQ(o.RightEdge, 100);
    EXPECT_TRUE(o.BreakLine);
    EXPECT_EQ(o.Default.BGC, 0xFFFFFF);
    EXPECT_EQ(o.JS.Key.FGC, 0x0000FF);
    EXPECT_TRUE(o.JS.Key.BOLD && o.JS.Key.ITALIC);
    EXPECT_EQ(OtherSets(o, 2), OtherSets(before, 2));
    EXPECT_TRUE(CurrentUser->SyntaxOpt.UseXHTML && CurrentUser->SyntaxOpt.Lowercase);
    EXPECT_EQ(CurrentUser->First_Name, "Вера");
    EXPECT_EQ(CurrentUser->Password.Password(), "12345678901234567890");
    EXPECT_EQ(CurrentUser->DoOnStart, 4);
    EXPECT_EQ(SysUser->OB1Path, "/opt/browser");
    // The project environment picks up the new first name in the same apply step.
    EXPECT_EQ(ProjectEnv().UserFirstName, "Вера");
    // The open tab and the window show it at once.
    EXPECT_EQ(ed->Look().fontSize, 14);
    EXPECT_EQ(ed->Look().rightEdge, 100);
    EXPECT_EQ(ed->Look().languages[2].Token(TokenKind::Keyword).fore, QColor(255, 0, 0));
    EXPECT_TRUE(f.statusBar()->isHidden());
    EXPECT_TRUE(f.FileTB->isHidden());
    // Only the file bar was unticked, so the edit bar must stay visible.
    EXPECT_FALSE(f.EditTB->isHidden());
    // Apply writes nothing; shut-down does.
    EXPECT_EQ(ReadBytes(Profile()), profileBefore);
    // The file-types file is not created by applying either.
    EXPECT_FALSE(QFile::exists(Home() + "init/ft.ini"));
    // close returns true, so shut-down went through with nothing holding it back. This is where
    // the profile and registry get written.
    EXPECT_TRUE(f.close());
    const IniFile profile(Profile(), true);
    // Each user's settings live in a section named after the login name.
    const QString me = GetLoginName();
    EXPECT_EQ(profile.ReadString(me, "First_Name", ""), "Вера");
    EXPECT_EQ(profile.ReadInteger(me, "fontsize", 0), 14);
    EXPECT_EQ(profile.ReadInteger(me, "RightEdge", 0), 100);
    EXPECT_EQ(profile.ReadInteger(me, "JSKeyFGC", 0), 0x0000FF);
    EXPECT_EQ(profile.ReadInteger(me, "DoOnStart", 0), 4);
    EXPECT_EQ(ReadApps("OB1Path"), "/opt/browser");
}

// With the three save boxes unticked, OK still applies the edits, but shut-down writes nothing of
// them. Those unticked boxes come back unticked on the next start.
TEST_F(PrefTest, UntickedSaveBoxesKeepTheSettingsUnsavedAndStayUnticked) {
    RegisterSetup();
    // A known user name and owner name are seeded so that the absence of a save shows as the old
    // value, not as an empty one.
    SetProfileValue("First_Name", "Old");
    {
        IniFile ini(Profile());
        ini.WriteString(OwnerSectionId, "First_Name", "Owner");
        // The ini object is flushed and dropped before the form is built, so the form reads the
        // seeded values.
        ASSERT_TRUE(ini.Flush());
    }
    TPrefForm &p = Start();
    // All three save boxes start ticked on a fresh profile.
    EXPECT_TRUE(p.CUserSaveChk->isChecked());
    EXPECT_TRUE(p.AppUserSaveChk->isChecked());
    EXPECT_TRUE(p.SysUserSaveChk->isChecked());
    for (QCheckBox *box : {p.CUserSaveChk, p.AppUserSaveChk, p.SysUserSaveChk}) box->setChecked(false);
    p.CuFNEd->setText("New");
    p.AdmFNEd->setText("New owner");
    p.Custom1Ed->setText("/opt/browser");
    p.OkBtn->click();
    // Each box maps to the StoreSettings flag of one settings holder: current user, application
    // owner, system user.
    EXPECT_FALSE(CurrentUser->StoreSettings);
    EXPECT_FALSE(AppOwner->StoreSettings);
    EXPECT_FALSE(SysUser->StoreSettings);
    EXPECT_TRUE(Form().close());
    {
        const IniFile profile(Profile(), true);
        // The names seeded above survive the close, the browser path never reaches the registry,
        // and no file-types file is created.
        EXPECT_EQ(profile.ReadString(GetLoginName(), "First_Name", ""), "Old");
        EXPECT_EQ(profile.ReadString(OwnerSectionId, "First_Name", ""), "Owner");
        EXPECT_EQ(ReadApps("OB1Path"), "<none>");
        EXPECT_FALSE(QFile::exists(Home() + "init/ft.ini"));
    }

    // The next start remembers the choice; ticked again, everything is saved.
    TPrefForm &again = Start();
    EXPECT_FALSE(again.CUserSaveChk->isChecked());
    EXPECT_FALSE(again.AppUserSaveChk->isChecked());
    EXPECT_FALSE(again.SysUserSaveChk->isChecked());
    // The unsaved new name is gone; the field shows the seeded one.
    EXPECT_EQ(again.CuFNEd->text(), "Old");
    for (QCheckBox *box : {again.CUserSaveChk, again.AppUserSaveChk, again.SysUserSaveChk}) box->setChecked(true);
    again.CuFNEd->setText("New");
    again.AdmFNEd->setText("New owner");
    again.Custom1Ed->setText("/opt/browser");
    again.OkBtn->click();
    EXPECT_TRUE(Form().close());
    const IniFile profile(Profile(), true);
    EXPECT_EQ(profile.ReadString(GetLoginName(), "First_Name", ""), "New");
    EXPECT_EQ(profile.ReadString(OwnerSectionId, "First_Name", ""), "New owner");
    EXPECT_EQ(ReadApps("OB1Path"), "/opt/browser");
    // With the boxes ticked, the file-types file is now written as well.
    EXPECT_TRUE(QFile::exists(Home() + "init/ft.ini"));
}

// After a new users file is chosen, the profile moves there. It carries the existing settings
// along and is found again on the next start through the machine registry.
TEST_F(PrefTest, TheChosenUsersFileHoldsTheProfileFromThenOn) {
    RegisterSetup();
    SetProfileValue("First_Name", "Kept");
    TPrefForm &p = Start();
    const QString chosen = Dir() + "team/users.ini";   // a file that does not exist yet
    // The browse button has no member on the dialog, so it is looked up by object name.
    QToolButton *browse = p.findChild<QToolButton *>("ConfFileNameEdBtn");
    ASSERT_NE(browse, nullptr);

    // Cancel puts the owner's file back.
    Prompts().PushFiles({chosen});
    // Scripts the file dialog to return the new path, then answers Cancel to the question that
    // follows.
    Prompts().PushAnswer(MsgResult::Cancel);
    browse->click();
    // Cancelling the question leaves the field on the owner's current file.
    EXPECT_EQ(p.ConfFileNameEd->text(), AppOwner->IniFile);
    // Exactly this question was shown first.
    EXPECT_EQ(Shown().value(0), "Сохранить текущие настройки в выбранный файл?");

    Prompts().PushFiles({chosen});
    Prompts().PushAnswer(MsgResult::Yes);
    browse->click();
    // Answering Yes puts the chosen path into the field, but nothing moves before OK.
    EXPECT_EQ(p.ConfFileNameEd->text(), chosen);
    p.CuLNEd->setText("Moved");
    p.OkBtn->click();
    // OK points both the owner and the current user at the new file.
    EXPECT_EQ(AppOwner->IniFile, chosen);
    EXPECT_EQ(CurrentUser->IniFile, chosen);
    EXPECT_TRUE(Form().close());

    const IniFile team(chosen, true);
    // The first name never edited in this test is still there, copied from the old profile. The
    // last name edited before OK is there too.
    EXPECT_EQ(team.ReadString(GetLoginName(), "First_Name", ""), "Kept");
    EXPECT_EQ(team.ReadString(GetLoginName(), "Last_Name", ""), "Moved");
    TRegistry reg(RegHive::LocalMachine);
    // The chosen path is recorded under the machine's Userdata key. That record is what the next
    // start reads to find the profile.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\QOR\\ZLT3\\Userdata"));
    EXPECT_EQ(reg.ReadString("inifile"), chosen);
    reg.CloseKey();

    // A fresh start must load from the chosen file, as the restored last name shows.
    Start();
    EXPECT_EQ(CurrentUser->IniFile, chosen);
    EXPECT_EQ(CurrentUser->Last_Name, "Moved");
}

// Cancel hides the dialog without applying anything, yet the text fields keep their edits for the
// next showing. Apply then commits them.
TEST_F(PrefTest, CancelKeepsTheEditsForTheNextShowingAndApplyCommitsThem) {
    RegisterSetup();
    TPrefForm &p = Start();
    // Shown so that isVisible after Cancel actually checks the hide.
    p.show();
    p.CuFNEd->setText("Later");
    p.StartBox->setCurrentIndex(6);
    p.RightEdgeChk->setChecked(false);
    p.CancelBtn->click();
    EXPECT_FALSE(p.isVisible());
    EXPECT_NE(CurrentUser->First_Name, "Later");
    // The start action stays at the 0 written by Start, not the 6 picked before Cancel.
    EXPECT_EQ(CurrentUser->DoOnStart, 0);

    p.show();   // the start action is shown as it stands, the rest as left
    EXPECT_EQ(p.CuFNEd->text(), "Later");
    // The name field keeps the cancelled text, while the start box is reset from DoOnStart (0) on
    // showing.
    EXPECT_EQ(p.StartBox->currentIndex(), 0);
    p.ApplyBtn->click();
    EXPECT_EQ(CurrentUser->First_Name, "Later");
    // A right edge left unticked is no edge and no line breaking.
    EXPECT_EQ(CurrentUser->EditorOpt.RightEdge, 0);
    EXPECT_FALSE(CurrentUser->EditorOpt.BreakLine);
    // Hidden so no visible dialog outlives the test.
    p.hide();
}

// The hosting sign-up opens the dialog modally on the user page. It bolds the e-mail and alias
// labels and shows the hosting note, then undoes both once the dialog closes.
TEST_F(PrefTest, TheHostingSignUpShowsTheUserPageWithItsFieldsInBold) {
    RegisterSetup();
    TPrefForm &p = Start();
    bool checked = false;
    // A zero-delay timer runs these checks inside the modal loop that ShowForHosting starts. The
    // Cancel click ends that loop, and checked proves the lambda ran at all.
    QTimer::singleShot(0, &p, [&] {
        checked = true;
        EXPECT_EQ(p.CurrentPage(), pgUser);
        EXPECT_TRUE(p.CuEmailLbl->font().bold());
        EXPECT_TRUE(p.CuAliasLbl->font().bold());
        // The first-name label has no member and is not among the bolded fields.
        EXPECT_FALSE(p.findChild<QLabel *>("CuFNLbl")->font().bold());
        EXPECT_TRUE(p.HostNoteLbl->isVisible());
        p.CancelBtn->click();
    });
    EXPECT_EQ(p.ShowForHosting(), QDialog::Rejected);
    EXPECT_TRUE(checked);
    // After the dialog closes, the bold font and the note are reverted.
    EXPECT_FALSE(p.CuEmailLbl->font().bold());
    EXPECT_TRUE(p.HostNoteLbl->isHidden());
}

// Values loaded from the profile show correctly in the dialog. Applying without edits gives the
// same options back, and the colour box's dialog entry sets or keeps a value.
TEST_F(PrefTest, TheOptionsAsLoadedShowAndComeBackUnchanged) {
    RegisterSetup();
    // XHTML on with lowercase off in the profile still shows the lowercase box ticked and
    // disabled.
    SetProfileValue("UseXHTML", "1");
    SetProfileValue("Lowercase", "0");
    SetProfileValue("DefaultFGC", QString::number(0x20000000));   // the colour box's "Default"
    // A system colour shows by its system-entry name, not as a custom value.
    SetProfileValue("DefaultBGC", QString::number(clWindow));   // a system colour
    SetProfileValue("HTMLKeyFGC", QString::number(0x123456));   // a colour of its own
    TPrefForm &p = Start();
    EXPECT_TRUE(p.LowercaseChk->isChecked());
    EXPECT_FALSE(p.LowercaseChk->isEnabled());
    EXPECT_EQ(p.DefFgColorBox->currentText(), "Default");
    EXPECT_EQ(p.DefBgColorBox->currentText(), "Системный 5");
    p.LangList->setCurrentRow(0);
    p.AttrList->setCurrentRow(2);
    // Language row 0 with attribute row 2 selects HTML.Key, whose seeded custom colour must read
    // back exactly.
    EXPECT_EQ(p.FgColorBox->Value(), 0x123456);
    // A font that is not installed stays the choice.
    EXPECT_EQ(p.DefFontNameBox->currentText(), "Courier New");
    // Apply with no edits must return options equal to those loaded, including the default marker,
    // the system colour and the custom colour.
    const TEditorOpt before = CurrentUser->EditorOpt;
    p.ApplyBtn->click();
    EXPECT_EQ(CurrentUser->EditorOpt, before);
    TMyEdit *ed = OpenTab(WriteFile("a.txt", "text\r\n"));
    ASSERT_NE(ed, nullptr);
    // The default marker in the options gives a new tab the default look's foreground.
    EXPECT_EQ(ed->Look().defaultStyle.fore, DefaultEditorLook().defaultStyle.fore);

    // "Over..." takes the colour dialog's choice; cancelling it keeps the value.
    Prompts().PushColor(QColor(0x10, 0x20, 0x30));
    // The last entry opens the colour dialog, whose answer was scripted just before.
    Choose(p.FgColorBox, p.FgColorBox->count() - 1);
    // Red 0x10, green 0x20, blue 0x30 are stored as 0x302010: blue high, red low.
    EXPECT_EQ(p.FgColorBox->Value(), 0x302010);
    // An invalid colour stands for a cancelled dialog. The box then keeps its previous value.
    Prompts().PushColor(QColor());
    Choose(p.FgColorBox, p.FgColorBox->count() - 1);
    EXPECT_EQ(p.FgColorBox->Value(), 0x302010);
    EXPECT_EQ(CurrentUser->EditorOpt.HTML.Key.FGC, 0x123456);   // until Apply
    p.ApplyBtn->click();
    EXPECT_EQ(CurrentUser->EditorOpt.HTML.Key.FGC, 0x302010);
}

// A package that cannot be copied into the packages folder is not added,
// and one box says so: which file, and on its second line why the write
// failed (here: past the file-size limit).
TEST_F(PrefTest, APackageThatCannotBeCopiedInSaysWhy) {
    // The package's description is padded to 4096 bytes, so the copy exceeds the 1024-byte limit
    // set below.
    RegisterSetup();
    TPrefForm &p = Start();
    const int packs = p.PackChkBox->count();
    const QString outside = WriteFile("large.tlx", "[MAINDATA]\r\nName=Large\r\nDescription=" + QByteArray(4096, 'x') +
                                                       "\r\nCompCount=0\r\n");
    // The prompt history is cleared so only the prompts of this add are inspected.
    Prompts().Clear();
    Prompts().PushFiles({outside});
    Prompts().PushAnswer(MsgResult::Yes);   // copy it into the packages folder
    {
        // The limit object lives only for this block, around the one click, so later writes in the
        // test are not limited.
        FileSizeLimit limit(1024);
        p.AddPkBtn->click();
    }
    QStringList boxes;
    for (const ScriptedPrompt::Asked &a : Prompts().History())
        if (a.kind == QLatin1String("message") && a.buttons == MsgButtons::Ok) boxes << a.text;
    EXPECT_EQ(boxes, QStringList({"Ошибка при копировании файла " + outside +
                                  "\nФайл больше, чем разрешено записывать этой программе."}));
    // The package list keeps its size and no copy is left in the packages folder.
    EXPECT_EQ(p.PackChkBox->count(), packs);
    EXPECT_FALSE(QFileInfo::exists(Home() + "packages/large.tlx"));
}

// Package edits act immediately on files: command edits go to the package file the command came
// from, and ticking or removing rewrites the list file. The rebuild callback fires only on Apply.
TEST_F(PrefTest, PackagesAreAddedRemovedAndSwitchedAtOnce) {
    RegisterSetup();
    const QString packs = Home() + "packages/";
    // Both packages are named Tools. a.tlx holds one command and b.tlx holds two, so the second
    // entry can show commands from both.
    ASSERT_TRUE(WriteBytes(packs + "a.tlx", "[MAINDATA]\r\nName=Tools\r\nDescription=First\r\nCompCount=1\r\n"
                                            "[Comp1]\r\nShortName=Alpha\r\n"));
    ASSERT_TRUE(WriteBytes(packs + "b.tlx", "[MAINDATA]\r\nName=Tools\r\nCompCount=2\r\n"
                                            "[Comp1]\r\nShortName=Beta\r\n[Comp2]\r\nShortName=Gamma\r\n"));
    ASSERT_TRUE(WriteBytes(packs + "defpkg.ini", "[PACKS]\r\nCount=2\r\n"
                                                 "[PACK1]\r\nfilename=a.tlx\r\npackname=Tools\r\n"
                                                 "packinfo=First\r\ninuse=1\r\n"
                                                 "[PACK2]\r\nfilename=b.tlx\r\npackname=Tools\r\ninuse=1\r\n"));
    const QByteArray aBytes = ReadBytes(packs + "a.tlx");
    TPrefForm &p = Start();
    int rebuilt = 0;
    // Counts how many times the dialog asks for the packages to be rebuilt.
    p.OnPackagesChanged = [&rebuilt] { ++rebuilt; };
    ASSERT_EQ(p.PackChkBox->count(), 2);
    EXPECT_EQ(p.PackChkBox->item(0)->checkState(), Qt::Checked);

    // Nothing chosen: no question, nothing removed, nothing written.
    p.PackChkBox->setCurrentRow(-1);
    // With no row selected, removing asks nothing and removes nothing.
    p.RemovePkBtn->click();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(p.PackChkBox->count(), 2);
    p.CompsList->setCurrentRow(-1);
    p.CompModBtn->click();
    // Modifying with no command selected writes nothing to the package file.
    EXPECT_EQ(ReadBytes(packs + "a.tlx"), aBytes);

    // The second "Tools" lists the commands of both; Alpha's edit goes into
    // a.tlx, where Alpha came from, and b.tlx keeps its first command.
    const QByteArray bBytes = ReadBytes(packs + "b.tlx");
    // Row 1 is the second Tools entry, whose command list merges a.tlx's Alpha with b.tlx's Beta
    // and Gamma.
    p.PackListBox->setCurrentRow(1);
    QStringList commands;
    for (int i = 0; i < p.CompsList->count(); ++i) commands << p.CompsList->item(i)->text();
    EXPECT_EQ(commands, (QStringList{"Alpha", "Beta", "Gamma"}));
    p.CompsList->setCurrentRow(0);
    EXPECT_EQ(p.ShortNameEd->text(), "Alpha");
    p.ShortNameEd->setText("Delta");
    p.HotKeyEd->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F9));
    p.MacroMemo->setPlainText("print 1\nprint 2");
    p.CompModBtn->click();
    // b.tlx is byte-identical, so the edit of Alpha touched only a.tlx.
    EXPECT_EQ(ReadBytes(packs + "b.tlx"), bBytes);
    const IniFile a(packs + "a.tlx", true);
    EXPECT_EQ(a.ReadString("Comp1", "ShortName", ""), "Delta");
    EXPECT_EQ(a.ReadString("Comp1", "HotKey", ""), "Ctrl+F9");
    // The macro's line break is stored as the 0x7f byte, under the key "Marco".
    EXPECT_EQ(a.ReadString("Comp1", "Marco", ""), "print 1\x7fprint 2");
    EXPECT_EQ(p.CompsList->item(0)->text(), "Delta");
    const QByteArray aBytes2 = ReadBytes(packs + "a.tlx");

    // Unticking writes the list at once.
    p.PackChkBox->item(0)->setCheckState(Qt::Unchecked);
    // Unticking rewrites only the list file, setting this package's inuse to 0.
    EXPECT_EQ(ReadBytes(packs + "a.tlx"), aBytes2);
    EXPECT_EQ(IniFile(packs + "defpkg.ini", true).ReadString("PACK1", "inuse", ""), "0");
    // The selected package's description and full path are shown.
    EXPECT_EQ(p.PackDescrMemo->toPlainText(), "First");
    EXPECT_EQ(p.PackFileNameEd->text(), packs + "a.tlx");

    // Added from elsewhere and copied in.
    const QString outside = WriteFile("extra.tlx", "[MAINDATA]\r\nName=Extra\r\nCompCount=0\r\n");
    Prompts().PushFiles({outside});
    // Yes copies the outside file into the packages folder before it is listed.
    Prompts().PushAnswer(MsgResult::Yes);
    p.AddPkBtn->click();
    // The new package is appended to both the tick list and the command-page list.
    ASSERT_EQ(p.PackChkBox->count(), 3);
    EXPECT_EQ(p.PackChkBox->item(2)->text(), "Extra");
    EXPECT_EQ(p.PackListBox->count(), 3);
    EXPECT_TRUE(QFile::exists(packs + "extra.tlx"));

    // Removed after the question; the file stays.
    Prompts().Clear();
    // Removal acts on the selected row, here the first Tools package.
    p.PackChkBox->setCurrentRow(0);
    p.RemovePkBtn->click();
    EXPECT_EQ(Shown(), QStringList{"Удалить коллекцию \"Tools\"\nиз данного списка?"});
    EXPECT_EQ(p.PackChkBox->count(), 2);
    const IniFile list(packs + "defpkg.ini", true);
    EXPECT_EQ(list.ReadInteger("PACKS", "Count", 0), 2);
    // After removal the list file holds two entries. The remaining first one is expected with its
    // full path and the added one with its bare file name.
    EXPECT_EQ(list.ReadString("PACK1", "filename", ""), packs + "b.tlx");
    EXPECT_EQ(list.ReadString("PACK2", "filename", ""), "extra.tlx");
    // Only the list entry goes; the package file itself stays on disk.
    EXPECT_TRUE(QFile::exists(packs + "a.tlx"));

    EXPECT_EQ(rebuilt, 0);
    p.ApplyBtn->click();
    // Changes since the dialog opened trigger one rebuild on Apply. A second Apply with nothing
    // new triggers none.
    EXPECT_EQ(rebuilt, 1);
    p.ApplyBtn->click();
    EXPECT_EQ(rebuilt, 1);   // once per change
}

// Unticking a package changes nothing in the window until OK. OK rebuilds the command palette with
// one page per package in use, and the command page then lists the reloaded commands.
TEST_F(PrefTest, ApplyRebuildsTheCommandPaletteFromTheChangedPackages) {
    RegisterSetup();
    const QString packs = Home() + "packages/";
    ASSERT_TRUE(WriteBytes(packs + "a.tlx", "[MAINDATA]\r\nName=First\r\nCompCount=1\r\n[Comp1]\r\nShortName=One\r\n"));
    ASSERT_TRUE(
        WriteBytes(packs + "b.tlx", "[MAINDATA]\r\nName=Second\r\nCompCount=1\r\n[Comp1]\r\nShortName=Two\r\n"));
    ASSERT_TRUE(WriteBytes(packs + "defpkg.ini", "[PACKS]\r\nCount=2\r\n"
                                                 "[PACK1]\r\nfilename=a.tlx\r\npackname=First\r\ninuse=1\r\n"
                                                 "[PACK2]\r\nfilename=b.tlx\r\npackname=Second\r\ninuse=1\r\n"));
    TPrefForm &p = Start();
    TMainForm &f = Form();
    // One palette page per package in use.
    ASSERT_EQ(f.MenuPages->count(), 2);
    p.PackChkBox->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.MenuPages->count(), 2);   // until Apply
    p.OkBtn->click();
    ASSERT_EQ(f.MenuPages->count(), 1);
    EXPECT_EQ(f.MenuPages->tabText(0), "Second");
    // The command page shows the commands as loaded now.
    p.PackListBox->setCurrentRow(1);
    // Row 1 of the command-page list is the second package, which now lists its single command.
    ASSERT_EQ(p.CompsList->count(), 1);
    EXPECT_EQ(p.CompsList->item(0)->text(), "Two");
    // CmdIndex maps a command-list row to its index in AllCmd, where the same command must be
    // found.
    EXPECT_EQ(AllCmd->Command(p.CmdIndex.at(0).toInt())->ShortName, "Two");
}

TEST_F(PrefTest, RefusedExtensionsLeaveTheFileTypesFileUnchanged) {
    RegisterSetup();
    // The shipped file-types file is copied in so its bytes can be compared after shut-down.
    ASSERT_TRUE(QFile::copy(KESTOVA_SOURCE_DIR "/data/init/ft.ini", Home() + "init/ft.ini"));
    const QByteArray before = ReadBytes(Home() + "init/ft.ini");
    TPrefForm &p = Start();
    p.ShowPage(pgFiles);
    p.FileTypesList->setCurrentRow(0);
    ASSERT_GT(p.FileExtList->count(), 1);
    // Each candidate contains one character the extension field rejects: semicolon, plus, equals,
    // space or newline. Each must raise exactly one message.
    for (const QString bad : {"ht;ml", "ht+ml", "ht=ml", "ht ml", "ht\nml"}) {
        Prompts().Clear();
        p.FileExtList->setCurrentRow(0);
        p.ExtEd->setText(bad);
        p.ExtModBtn->click();
        // The failing candidate is printed with the failure.
        EXPECT_EQ(Shown().size(), 1) << bad.toStdString();
    }
    p.FileExtList->setCurrentRow(0);
    // A content-type edit on the first extension still leaves AssocChanged false and the file's
    // bytes unchanged by the end of the test.
    p.ExtContentEd->setText("text/html;charset=utf-8");
    p.ExtModBtn->click();
    // An extension added and deleted again was never in the table.
    p.AddExtBtn->click();
    // A new extension becomes the current, last row, so the delete below removes that one.
    EXPECT_EQ(p.FileExtList->currentRow(), p.FileExtList->count() - 1);
    p.DelExtBtn->click();
    // Nothing chosen: nothing happens.
    p.FileExtList->setCurrentRow(-1);
    // With no row selected, modifying and deleting do nothing.
    p.ExtModBtn->click();
    p.DelExtBtn->click();
    p.OkBtn->click();
    EXPECT_FALSE(AssocChanged);
    EXPECT_TRUE(Form().close());
    // Nothing refused, added-then-deleted or edited here changes the file on shut-down.
    EXPECT_EQ(ReadBytes(Home() + "init/ft.ini"), before);
}

TEST_F(PrefTest, ADefaultExtensionClearsTheTypesOtherDefaults) {
    RegisterSetup();
    TPrefForm &p = Start();
    p.FileTypesList->setCurrentRow(0);
    // The last extension of the first type is made default. The assertion guarantees an earlier
    // extension exists that could hold a default too.
    const int last = p.FileExtList->count() - 1;
    ASSERT_GT(last, 0);
    p.FileExtList->setCurrentRow(last);
    p.DefExtChk->setChecked(true);
    p.ExtModBtn->click();
    p.OkBtn->click();
    // After OK the type's default is the chosen extension, exactly one extension carries the
    // default flag, and the associations are marked changed.
    EXPECT_EQ(AppOwner->FilesOpt.GetDefExt(0), p.FileExtList->item(last)->text());
    int defaults = 0;
    for (const TFileExt &e : AppOwner->FilesOpt.Type(0)->Exts.Items) defaults += e.Opt.DefExt ? 1 : 0;
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(AssocChanged);
}

// Each dialog page opens its help page, named by a per-page context number.
TEST_F(PrefTest, HelpOpensThePageOfTheShownPage) {
    RegisterSetup();
    const QString help = Home() + "help/";
    // The help folder is created and filled from the source tree so the launched paths point at
    // real files.
    QDir().mkpath(help);
    for (const QString &page : QDir(KESTOVA_SOURCE_DIR "/data/help").entryList({"*.html"}))
        ASSERT_TRUE(QFile::copy(KESTOVA_SOURCE_DIR "/data/help/" + page, help + page));
    TPrefForm &p = Start();
    // Expected context for each page index: pages 0 to 2 share 35, pages 3 to 5 share 36, pages 6
    // and 7 share 37, pages 8 to 10 share 38, and pages 11 and 12 share 39.
    const int contexts[PrefPageCount] = {35, 35, 35, 36, 36, 36, 37, 37, 38, 38, 38, 39, 39};
    for (int page = 0; page < PrefPageCount; ++page) {
        p.ShowPage(page);
        EXPECT_EQ(p.PropBook->currentIndex(), page);
        p.HelpBtn->click();
        // Launched records one command line per click, so entry page belongs to this page's click.
        EXPECT_EQ(Launched().value(page), "xdg-open " + help + QString::number(contexts[page]) + ".html");
    }
}

// The administrator boxes appear only when the owner section's alias equals the login name.
TEST_F(PrefTest, TheOwnersBoxesShowOnlyToTheOwner) {
    RegisterSetup();
    {
        IniFile ini(Profile());
        // An alias other than the login name makes the current user not the owner.
        ini.WriteString(OwnerSectionId, "Alias", "somebody-else");
        ASSERT_TRUE(ini.Flush());
    }
    TPrefForm &p = Start();
    EXPECT_FALSE(CurrentUser->IsOwner);
    EXPECT_TRUE(p.AdminBox->isHidden());
    EXPECT_TRUE(p.AdmSecureBox->isHidden());

    {
        IniFile ini(Profile());
        ini.WriteString(OwnerSectionId, "Alias", GetLoginName());
        ASSERT_TRUE(ini.Flush());
    }
    // A second start after setting the alias to the login name makes the user the owner.
    TPrefForm &owner = Start();
    EXPECT_TRUE(CurrentUser->IsOwner);
    EXPECT_FALSE(owner.AdminBox->isHidden());
    EXPECT_FALSE(owner.EditPkBtn->isEnabled());   // no package editor registered
}

TEST_F(PrefTest, ToolBarsTakeTheirStoredRowsAndGiveThemBack) {
    RegisterSetup();
    TPrefForm &p = Start();
    TMainForm &f = Form();
    // Shown, and events processed, so the tool bars get real positions to compare.
    f.show();
    QCoreApplication::processEvents();
    // The stored defaults: file and project bars above, edit and browse below.
    EXPECT_EQ(f.FileTB->y(), f.ProjTB->y());
    EXPECT_LT(f.FileTB->x(), f.ProjTB->x());
    EXPECT_EQ(f.EditTB->y(), f.BrowseTB->y());
    EXPECT_LT(f.ProjTB->y(), f.EditTB->y());
    // The command palette's band follows the project bar.
    EXPECT_EQ(f.MenuBand->y(), f.FileTB->y());
    EXPECT_GT(f.MenuBand->x(), f.ProjTB->x());

    // Reads the bars' current positions into the user's main window options.
    p.GetMainWindowOpt();
    TMainWindowOpt &o = CurrentUser->MainWindowOpt;
    EXPECT_EQ(o.FileTBTop, o.ProjTBTop);
    EXPECT_LT(o.FileTBLeft, o.ProjTBLeft);
    EXPECT_LT(o.ProjTBTop, o.EditTBTop);
    // All four on one row, the browse bar first.
    o.BrowseTBLeft = o.FileTBLeft - 1;
    // Moving the browse bar one unit left of the file bar and putting all four tops at 2 asks for
    // a single row, with the browse bar first.
    o.FileTBTop = o.EditTBTop = o.BrowseTBTop = o.ProjTBTop = 2;
    // Applies the edited positions to the bars of the shown window.
    p.SetMainWindowOpt();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.BrowseTB->y(), f.FileTB->y());
    EXPECT_EQ(f.EditTB->y(), f.ProjTB->y());
    EXPECT_LT(f.BrowseTB->x(), f.FileTB->x());
    // Repositioning leaves the file bar visible.
    EXPECT_FALSE(f.FileTB->isHidden());
    f.hide();
}

// Writes the picture of the dialog when KESTOVA_SCREENSHOT names a file.
TEST_F(PrefTest, Screenshot) {
    // The localisation file is copied into the home folder before Start, and the title check below
    // expects the dialog shown with it.
    RegisterSetup();
    ASSERT_TRUE(QFile::copy(KESTOVA_SOURCE_DIR "/data/Russian.loc", Home() + "Russian.loc"));
    TPrefForm &p = Start();
    EXPECT_EQ(p.windowTitle(), "Настройки");
    p.ShowPage(pgColors);
    p.LangList->setCurrentRow(0);
    p.show();
    QCoreApplication::processEvents();
    // grab renders the shown dialog into a pixmap, which must not be empty.
    const QPixmap picture = p.grab();
    EXPECT_FALSE(picture.isNull());
    const QString out = qEnvironmentVariable("KESTOVA_SCREENSHOT");
    // Without the variable the picture is checked but never written.
    if (!out.isEmpty()) {
        EXPECT_TRUE(picture.save(out));
    }
    p.hide();
}
