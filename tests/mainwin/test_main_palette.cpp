// The command palette on a real main window: pages, buttons and Commands
// menu built from the shipped packages and from packages written by the
// tests, the commands running their macros, and the package shortcuts with
// the editor focused.
#include "mainwin_support.h"
#include "ShownToolTip.h"
#include "mainwin/MyBtn.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/Packages.h"
#include "model/znclasses.h"
#include <set>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {
// The buttons of a palette page, left to right.
QList<TMyBtn *> Buttons(QWidget *page) {
    // findChildren searches the whole page, children of children too, and returns them in creation
    // order, not in layout order; sorting by x makes index 0 the leftmost button, which is what
    // the position checks and buttons[0] rely on.
    QList<TMyBtn *> list = page->findChildren<TMyBtn *>();
    std::sort(list.begin(), list.end(), [](TMyBtn *a, TMyBtn *b) { return a->x() < b->x(); });
    return list;
}

// The sub-menus of the Commands menu, in order.
QList<QMenu *> SubMenus(QMenu *menu) {
    QList<QMenu *> list;
    // Only actions that carry a sub-menu count, so separators and plain items between the package
    // sub-menus are skipped and subs[i] lines up with page i.
    for (QAction *a : menu->actions())
        if (a->menu()) list.append(a->menu());
    return list;
}

// Matches the whole text exactly, the '&' mnemonic included, and returns the first match or
// nullptr when no item has that text.
QAction *ItemNamed(QMenu *menu, const QString &text) {
    for (QAction *a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The exact text of the box shown when a package fails to load: the test of loading expects two
// boxes that equal it, and an empty package list gives this text followed by "(all)".
const QString kLoadError = QStringLiteral("Ошибка при загрузке коллекции ");
}   // namespace

class PaletteTest : public MainWinTest {
protected:
    // Replaces the package list: file name and in-use flag per package.
    void WritePackList(const QList<QPair<QString, bool>> &packs) {
        // The list is INI text with CRLF breaks. For {{"good.tlx", true}} it is [PACKS] Count=1,
        // then [PACK1] filename=good.tlx packname=good inuse=1. packname is the base name, which
        // is why the page of good.tlx is titled "good".
        QString text = QStringLiteral("[PACKS]\r\nCount=%1\r\n").arg(packs.size());
        for (int i = 0; i < packs.size(); ++i)
            text += QStringLiteral("[PACK%1]\r\nfilename=%2\r\npackname=%3\r\ninuse=%4\r\n")
                        .arg(i + 1)
                        .arg(packs[i].first, QFileInfo(packs[i].first).baseName(), packs[i].second ? "1" : "0");
        // A failed ASSERT inside a void helper returns only from the helper; the calling test
        // carries on.
        ASSERT_TRUE(testsupport::WriteBytes(Home() + "packages/defpkg.ini", text.toUtf8()));
    }
    void WritePackage(const QString &file, const QString &text) {
        ASSERT_TRUE(testsupport::WriteBytes(Home() + "packages/" + file, text.toUtf8()));
    }
    // A package of commands given as (caption, hot key, macro); an empty
    // caption makes a separator.
    static QString Package(const QString &name, const QList<std::array<QString, 3>> &commands) {
        // Sections are numbered from 1 and CompCount counts separators too, so the loader reads
        // exactly one [CompN] section per entry.
        QString text = QStringLiteral("[MAINDATA]\r\nName=%1\r\nCompCount=%2\r\n").arg(name).arg(commands.size());
        for (int i = 0; i < commands.size(); ++i) {
            const auto &[caption, key, macro] = commands[i];
            text += QStringLiteral("[Comp%1]\r\n").arg(i + 1);
            // A separator section holds only TrueButton=0: no caption, key or macro.
            if (caption.isEmpty()) {
                text += QStringLiteral("TrueButton=0\r\n");
                continue;
            }
            // %1 fills three keys with the caption. {"&One", "", "print 1"} gives ShortName=&One,
            // LongName=&One hint, Caption=&One, PictureIndex=-1, an empty HotKey and Marco=print
            // 1; Marco is the key the macro is read from.
            text += QStringLiteral("ShortName=%1\r\nLongName=%1 hint\r\nCaption=%1\r\nPictureIndex=-1\r\nHotKey=%2\r\n"
                                   "Marco=%3\r\n")
                        .arg(caption, key, macro);
        }
        return text;
    }
    // The window shown and active, a tab with text, the editor focused.
    TMyEdit *FocusedTab(const QString &marked) {
        TMainForm &f = Form();
        // Key clicks sent by QTest reach the window's shortcuts only while the window is shown and
        // active, so this waits until it is before the tab is made.
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Opens a blank tab, which becomes the active editor; LoadMarked then fills it and sets
        // the selection and caret from the marks.
        f.Newblank1Click();
        TMyEdit *ed = f.ActiveEditor();
        LoadMarked(ed, marked);
        ed->setFocus();
        return ed;
    }
};

// ------------------------------------------------------------- building

TEST_F(PaletteTest, ShippedPackagesGiveAPageAndASubMenuEach) {
    // No package list is written here, so the form loads the packages it ships with.
    TMainForm &f = MakeForm();
    ASSERT_NE(AllCmd, nullptr);
    // Loading them must raise no box at all.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    ASSERT_EQ(f.MenuPages->count(), 2);
    EXPECT_EQ(f.MenuPages->tabText(0), "HTML");
    EXPECT_EQ(f.MenuPages->tabText(1), "Макросы");
    const QList<QMenu *> subs = SubMenus(f.CommandMPM);
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0]->title(), "HTML");
    EXPECT_EQ(subs[1]->title(), "Макросы");
    // The Commands menu shows only while packages are loaded; the test of an empty list checks
    // that it is then empty.
    EXPECT_TRUE(f.CommandMPM->menuAction()->isVisible());

    // Every command has a button, in order, one pixel apart: a picture button
    // 26 pixels wide, a captioned one as wide as its caption needs; every
    // separator is a menu separator and no button.
    int command = 0;
    for (int page = 0; page < 2; ++page) {
        const QList<TMyBtn *> buttons = Buttons(f.MenuPages->widget(page));
        const QList<QAction *> items = subs[page]->actions();
        const int end = command + TAllCmd::ReadPackInfo(AllCmd->GetPackFileName(page)).CompCount;
        // The first button stands at x = 1; b counts buttons, item counts menu entries, and the
        // two part ways at every separator.
        int b = 0, item = 0, x = 1;
        for (; command < end; ++command) {
            const TMyCmd &cmd = *AllCmd->Command(command);
            ASSERT_LT(item, items.size());
            // A separator takes a menu entry but no button, so only item moves on.
            if (cmd.IsSeparator()) {
                EXPECT_TRUE(items[item++]->isSeparator()) << command;
                continue;
            }
            EXPECT_EQ(items[item]->text(), cmd.ShortName);
            EXPECT_EQ(items[item]->shortcut(), cmd.HotKey) << cmd.ShortName.toStdString();
            // The item's data holds the command number, which RunCommand uses to find the macro.
            EXPECT_EQ(items[item++]->data().toInt(), cmd.CommandNumber);
            ASSERT_LT(b, buttons.size());
            const TMyBtn *btn = buttons[b];
            EXPECT_EQ(btn->pos(), QPoint(x, 0)) << cmd.ShortName.toStdString();
            EXPECT_EQ(btn->height(), 25);
            if (cmd.Glyph.isNull()) {
                EXPECT_GE(btn->width(), btn->sizeHint().width()) << cmd.ShortName.toStdString();
                EXPECT_GE(btn->width(), 26);
            } else {
                EXPECT_EQ(btn->width(), 26) << cmd.ShortName.toStdString();
            }
            // Each next button starts one pixel past the previous one's right edge: from x = 1,
            // three 26-pixel buttons end at 1, 28 and 55, and the fourth starts at 82.
            x += btn->width() + 1;
            EXPECT_EQ(btn->CommandNumber, cmd.CommandNumber);
            EXPECT_EQ(testsupport::ShownToolTip(btn->toolTip()), cmd.LongName);
            EXPECT_EQ(btn->text(), cmd.Caption);
            EXPECT_TRUE(btn->autoRaise());
            ++b;
        }
        EXPECT_EQ(b, buttons.size());
        // Captioned buttons never overlap and the page holds them all.
        EXPECT_GE(f.MenuPages->widget(page)->minimumWidth(), x);
        EXPECT_EQ(item, items.size());
    }
    // Both pages together account for every loaded command, separators included.
    EXPECT_EQ(command, AllCmd->Count());
    // The fourth button of a page stands at 82.
    EXPECT_EQ(Buttons(f.MenuPages->widget(0)).at(3)->x(), 82);
}

TEST_F(PaletteTest, PackagesThatDoNotLoadAreSaidAndLeftOut) {
    // Four entries cover four cases: a listed file that does not exist, a good package, a package
    // with no commands and a package that is not in use.
    WritePackage("good.tlx", Package("Good", {{"&One", "", "print 1"}}));
    WritePackage("empty.tlx", Package("Empty", {}));
    WritePackage("off.tlx", Package("Off", {{"&Two", "", "print 2"}}));
    WritePackList({{"missing.tlx", true}, {"good.tlx", true}, {"empty.tlx", true}, {"off.tlx", false}});
    TMainForm &f = MakeForm();
    // The missing file and the empty package raise one box each; the package that is not in use is
    // passed over without a word.
    EXPECT_EQ(Shown(), QStringList({kLoadError, kLoadError}));
    ASSERT_EQ(f.MenuPages->count(), 1);
    EXPECT_EQ(f.MenuPages->tabText(0), "good");
    ASSERT_EQ(SubMenus(f.CommandMPM).size(), 1);
    // One command is loaded, the single command of good.tlx.
    EXPECT_EQ(AllCmd->CmdBase, 1);

    // An empty list: one box and nothing built.
    Prompts().Clear();
    WritePackList({});
    f.BuildCommandPalette();
    EXPECT_EQ(Shown(), QStringList{kLoadError + "(all)"});
    EXPECT_EQ(f.MenuPages->count(), 0);
    EXPECT_TRUE(f.CommandMPM->isEmpty());

    // Clearing frees everything.
    WritePackList({{"good.tlx", true}});
    f.BuildCommandPalette();
    EXPECT_EQ(f.MenuPages->count(), 1);
    // Clearing removes the pages and the menu entries and releases the command list, which leaves
    // AllCmd null.
    f.ClearCommandPalette();
    EXPECT_EQ(f.MenuPages->count(), 0);
    EXPECT_TRUE(f.CommandMPM->isEmpty());
    EXPECT_EQ(AllCmd, nullptr);
}

// A hint names its tag as written: Qt would take "Полужирный текст <B>" for
// markup and show "Полужирный текст ", break the DIV hint in two, show the
// H1 hint as a large empty heading and draw a line for the HR hint.
TEST_F(PaletteTest, HintsShowTheirTagsAsWritten) {
    TMainForm &f = MakeForm();
    ASSERT_NE(AllCmd, nullptr);
    QStringList shown;
    for (int page = 0; page < f.MenuPages->count(); ++page)
        for (const TMyBtn *btn : Buttons(f.MenuPages->widget(page))) {
            const TMyCmd *cmd = AllCmd->CommandByNumber(btn->CommandNumber);
            ASSERT_NE(cmd, nullptr);
            // ShownToolTip gives the text a user would see, so the hint must read exactly like
            // LongName, angle brackets and entities included.
            EXPECT_EQ(testsupport::ShownToolTip(btn->toolTip()), cmd->LongName);
            shown << testsupport::ShownToolTip(btn->toolTip());
        }
    for (const char *hint : {"Полужирный текст <B>", "Блок <DIV> с его свойствами", "Заголовок первого уровня <H1>",
                             "Горизонтальная линия <HR>", "Именованный якорь <A NAME>", "Неразрывный пробел &nbsp;"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(hint))) << hint;

    // A hint that opens with a tag shows it, and its spaces, as written.
    WritePackage("own.tlx", "[MAINDATA]\r\nName=Own\r\nCompCount=2\r\n"
                            "[Comp1]\r\nShortName=&Row\r\nLongName=<TR>  and <TD>\r\nCaption=TR\r\nMarco=print 1\r\n"
                            "[Comp2]\r\nShortName=&Plain\r\nLongName=Just text\r\nCaption=P\r\nMarco=print 2\r\n");
    WritePackList({{"own.tlx", true}});
    f.BuildCommandPalette();
    const QList<TMyBtn *> own = Buttons(f.MenuPages->widget(0));
    ASSERT_EQ(own.size(), 2);
    // Both spaces survive, so the tag is shown literally and the whitespace is not collapsed.
    EXPECT_EQ(testsupport::ShownToolTip(own[0]->toolTip()), "<TR>  and <TD>");
    // A hint with no markup is stored as the tool tip unchanged, with no escaping added.
    EXPECT_EQ(own[1]->toolTip(), "Just text");   // plain text stays as it is
}

TEST_F(PaletteTest, AGlyphReplacesTheCaption) {
    // A 40 by 20 strip with one red pixel at x = 25, in its right half. The test checks only that
    // there is an icon, that the caption is gone and that the icon is 20 by 20.
    QImage strip(40, 20, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(25, 5, qRgb(255, 0, 0));
    // Saved in the packages folder, where the Res key of the package names it.
    ASSERT_TRUE(strip.save(Home() + "packages/pics.bmp", "BMP"));
    WritePackage("pics.tlx", "[MAINDATA]\r\nName=Pics\r\nRes=pics.bmp\r\nCompCount=1\r\n"
                             "[Comp1]\r\nShortName=&Red\r\nCaption=R\r\nPictureIndex=1\r\nMarco=print 1\r\n");
    WritePackList({{"pics.tlx", true}});
    TMainForm &f = MakeForm();
    const QList<TMyBtn *> buttons = Buttons(f.MenuPages->widget(0));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_FALSE(buttons[0]->icon().isNull());
    EXPECT_EQ(buttons[0]->text(), QString());
    EXPECT_EQ(buttons[0]->iconSize(), QSize(20, 20));
}

// ------------------------------------------------------------- running

TEST_F(PaletteTest, ButtonsAndMenuItemsRunTheirMacros) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
    TMyEdit *ed = f.ActiveEditor();
    ASSERT_NE(ed, nullptr);
    const QList<TMyBtn *> buttons = Buttons(f.MenuPages->widget(0));
    ASSERT_FALSE(buttons.isEmpty());
    LoadMarked(ed, "a [word] b");
    // Brackets mark the selection: the macro wraps the selected word in the tag and leaves the
    // caret after the closing tag.
    buttons[0]->click();   // "B"
    EXPECT_EQ(ShowMarked(ed), "a <B>word</B>| b");
    // The console shows the macro of the button that was run.
    EXPECT_EQ(f.ConsoleEd->toPlainText(), R"(editor maketag "<B>"{$2,0})");

    // The menu item of a command runs its macro just as the button does.
    QAction *italic = ItemNamed(SubMenus(f.CommandMPM)[0], "&Курсив");
    ASSERT_NE(italic, nullptr);
    LoadMarked(ed, "[word]");
    italic->trigger();
    EXPECT_EQ(ShowMarked(ed), "<I>word</I>|");

    // A macro of several lines.
    QAction *page = ItemNamed(SubMenus(f.CommandMPM)[1], "&Заготовка страницы");
    ASSERT_NE(page, nullptr);
    LoadMarked(ed, "[Title]");
    page->trigger();
    // The macro spans several lines; its output puts the selected text into the TITLE element.
    EXPECT_TRUE(ed->text().startsWith("<HTML>\n<HEAD>\n<TITLE>Title</TITLE>")) << ed->text().toStdString();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();

    // Numbers that name no command do nothing.
    LoadMarked(ed, "[x]");
    // The console is set beforehand, so any command that did run would overwrite it.
    f.ConsoleEd->setPlainText("print 1");
    // -1, 0 and one past CmdBase each name no command; the stray buttons sit on no page.
    for (int number : {-1, 0, AllCmd->CmdBase + 1}) {
        TMyBtn stray;
        stray.CommandNumber = number;
        f.RunCommand(&stray);
    }
    // A null sender, and a sender that is not a command button, must also do nothing.
    f.RunCommand(nullptr);
    f.RunCommand(f.ConsoleEd);
    EXPECT_EQ(ShowMarked(ed), "[x]");
    EXPECT_EQ(f.ConsoleEd->toPlainText(), "print 1");
}

// ------------------------------------------------------------- shortcuts

TEST_F(PaletteTest, PackageShortcutsWorkWithTheEditorFocused) {
    std::vector<TDialogCommand> launched;
    TMainForm &f = MakeForm();
    // The launchers are replaced, so the dialogs only record themselves; LinkMaster also receives
    // the selected text.
    f.SetLauncher(TDialogCommand::LinkMaster, [&](IDialogHost &, const QString &text) {
        launched.push_back(TDialogCommand::LinkMaster);
        EXPECT_EQ(text, "word");
    });
    f.SetLauncher(TDialogCommand::TableMaster,
                  [&](IDialogHost &, const QString &) { launched.push_back(TDialogCommand::TableMaster); });
    // The editor's own bindings of these keys: upper case, delete line, copy line.
    struct Case {
        Qt::Key key;
        QString after;
        std::vector<TDialogCommand> launched;
    };
    const Case cases[] = {
        {Qt::Key_U, "one\na <U>word</U>| b\nthree", {}},
        {Qt::Key_L, "one\na [word] b\nthree", {TDialogCommand::LinkMaster}},
        {Qt::Key_T, "one\na [word] b\nthree", {TDialogCommand::TableMaster}},
        {Qt::Key_B, "one\na <B>word</B>| b\nthree", {}},
    };
    // The editor must really hold the focus, since only then do the key clicks reach the
    // shortcuts.
    TMyEdit *ed = FocusedTab("one\na [word] b\nthree");
    ASSERT_TRUE(ed->hasFocus());
    for (const Case &c : cases) {
        launched.clear();
        LoadMarked(ed, "one\na [word] b\nthree");
        // Every case uses Ctrl+Shift, the modifiers of the package keys.
        QTest::keyClick(ed, c.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ShowMarked(ed), c.after) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(launched, c.launched) << QKeySequence(c.key).toString().toStdString();
    }

    // An editor that was open before the palette was built again.
    f.BuildCommandPalette();
    LoadMarked(ed, "one\na [word] b\nthree");
    QTest::keyClick(ed, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ShowMarked(ed), "one\na <U>word</U>| b\nthree");

    // Without the package the editor has its own bindings back.
    WritePackList({});
    f.BuildCommandPalette();
    // The empty list raised its load box during the build; this clears it.
    Prompts().Clear();
    LoadMarked(ed, "one\na [word] b\nthree");
    QTest::keyClick(ed, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+L now removes the whole line, which is the editor's own binding.
    EXPECT_EQ(ed->text(), "one\nthree");
}

TEST_F(PaletteTest, TheMainMenuKeepsItsShortcuts) {
    WritePackage("keys.tlx", Package("Keys", {{"&Save tag", "Ctrl+S", R"(editor maketag "<S>"{$2,0})"},
                                              {"&First", "Shift+Ctrl+K", R"(editor maketag "<K1>"{$2,0})"},
                                              {"&Second", "Shift+Ctrl+K", R"(editor maketag "<K2>"{$2,0})"}}));
    WritePackList({{"keys.tlx", true}});
    TMainForm &f = MakeForm();
    QMenu *sub = SubMenus(f.CommandMPM).value(0);
    ASSERT_NE(sub, nullptr);
    // Ctrl+S belongs to Save in the main menu, so the package command gets no shortcut.
    EXPECT_TRUE(ItemNamed(sub, "&Save tag")->shortcut().isEmpty());
    EXPECT_EQ(ItemNamed(sub, "&First")->shortcut(), QKeySequence("Ctrl+Shift+K"));
    // Two commands ask for the same key and only the first gets it.
    EXPECT_TRUE(ItemNamed(sub, "&Second")->shortcut().isEmpty());
    EXPECT_EQ(f.Save1->shortcut(), QKeySequence::Save);

    // Ctrl+S saves the file; Shift+Ctrl+K runs the first command.
    const QString file = WriteFile("page.html", "text\r\n");
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TMyEdit *ed = OpenTab(file);
    ASSERT_NE(ed, nullptr);
    ed->setFocus();
    LoadMarked(ed, "[new]");
    QTest::keyClick(ed, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S wrote the editor text to the file, so the save reached Save and not the package
    // command.
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("new\r\n"));
    // The selection stays as it was and the document is no longer modified.
    EXPECT_EQ(ShowMarked(ed), "[new]");
    EXPECT_FALSE(ed->isModified());
    LoadMarked(ed, "[text]");
    QTest::keyClick(ed, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ShowMarked(ed), "<K1>text</K1>|");
}

// The shipped packages' buttons reach every markup dialog.
TEST_F(PaletteTest, ShippedButtonsOpenEveryMarkupDialog) {
    TMainForm &f = MakeForm();
    std::set<TDialogCommand> launched;
    // Every dialog command gets a launcher that records it, so clicking a button opens no real
    // dialog.
    for (int c = 0; c < int(TDialogCommand::Count); ++c)
        f.SetLauncher(TDialogCommand(c),
                      [&launched, c](IDialogHost &, const QString &) { launched.insert(TDialogCommand(c)); });
    f.Newblank1Click();
    for (int page = 0; page < f.MenuPages->count(); ++page)
        for (TMyBtn *btn : Buttons(f.MenuPages->widget(page))) {
            const TMyCmd *cmd = AllCmd->CommandByNumber(btn->CommandNumber);
            ASSERT_NE(cmd, nullptr);
            // Only commands whose macro starts with "masters" open a dialog; "masters fontcolor"
            // is left out, so the set must come out as exactly the eight markup dialogs.
            if (cmd->Marco.startsWith("masters") && cmd->Marco != "masters fontcolor") btn->click();
        }
    const std::set<TDialogCommand> markup = {TDialogCommand::LinkMaster,   TDialogCommand::CSSMaster,
                                             TDialogCommand::ImageMaster,  TDialogCommand::JSMaster,
                                             TDialogCommand::BlockMaster,  TDialogCommand::FontMaster,
                                             TDialogCommand::ObjectMaster, TDialogCommand::TableMaster};
    EXPECT_EQ(launched, markup);
}
