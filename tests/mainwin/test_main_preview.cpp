// The preview and hand-over commands of the main window: previews save
// first and never show a stale file, browsers come from the settings or the
// desktop's default for HTML pages, open-with and send-file on project
// items, the text tools and the charset menu on a real editor with undo.
#include "FileSizeLimit.h"
#include "tree_fixture.h"
#include "mainwin/browser_start_core.h"
#include "mainwin/ie.h"
#include "mainwin/main_preview.h"
#include "model/SysUser.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "platform/Codec.h"
#include "utilities/GoToWeb.h"
#include "utilities/RStrLib.h"
#include "platform/Launch.h"
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as an empty array, so a missing file compares equal to "".
QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The programs started, but the desktop's own book-keeping of the start-up.
QStringList Programs(const QStringList &launched) {
    // Drops the update-mime-database runs, so only the programs the commands started are compared.
    QStringList out;
    for (const QString &l : launched)
        if (!l.startsWith("update-mime-database ")) out << l;
    return out;
}
// Opens the item of a tree node in a tab and returns its editor.
TMyEdit *OpenItemTab(TMainForm &form, QTreeWidgetItem *node) {
    TUnit *unit = TMainForm::NodeUnit(node);
    // nullptr when the node has no unit or when the tab fails to open.
    if (!unit || !form.OpenFileInTab(unit->FilePath, unit->UnitIndex, unit->RootIndex)) return nullptr;
    return form.ActiveEditor();
}
}   // namespace

TEST_F(MainWinTest, PreviewSavesAModifiedDocumentKeepingItModifiedAndStartsTheBrowser) {
    MakeForm();
    const QString page = WriteFile("page.html", "<p>old</p>");
    TMyEdit *ed = OpenTab(page);
    // The editor now differs from the file on disk.
    ed->SetDocumentText("<p>new</p>");
    SysUser->OB1Path = "/opt/browser one";
    // Set to 0 first, so the 1 read after the call must have come from the preview.
    Form().SetSkipFileCheck(0);
    Form().OverBr1MClick();
    EXPECT_EQ(ReadAll(page), "<p>new</p>");
    // The file on disk was written, yet the tab still counts as modified.
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(Form().SkipFileCheck(), 1);
    // The program path holds a space and the launch line shows it as it is, followed by the page
    // path.
    EXPECT_EQ(Programs(Launched()), QStringList{"/opt/browser one " + page});
}

TEST_F(MainWinTest, PreviewWhoseSaveFailsShowsNothingAndSaysWhy) {
    MakeForm();
    const QString page = WriteFile("page.html", "<p>old</p>");
    TMyEdit *ed = OpenTab(page);
    ed->SetDocumentText("<p>new</p>");
    // The file's folder is now a plain file: the save cannot write.
    const QString blocked = WriteFile("blocked", "x") + "/page.html";
    ed->SetFileName(blocked);
    SysUser->NCPath = "/usr/bin/browser";
    SysUser->IEint = true;
    // Each command is called through a member pointer; neither starts a program or creates the
    // preview window, and each raises only the save's error box.
    for (auto command : {&TMainForm::Netscape1Click, &TMainForm::MSIE1Click}) {
        Prompts().Clear();
        (Form().*command)();
        EXPECT_TRUE(Programs(Launched()).isEmpty());
        EXPECT_EQ(IEForm, nullptr);
        ASSERT_EQ(Shown().size(), 1);   // the save's own box
        EXPECT_TRUE(Shown()[0].startsWith("Ошибка при сохранении файла " + blocked + "\n")) << Shown()[0].toStdString();
    }
    // A blank tab has no file to show.
    Form().Newblank1Click();
    Prompts().Clear();
    Form().Netscape1Click();
    EXPECT_TRUE(Programs(Launched()).isEmpty());
    EXPECT_EQ(Shown().size(), 1);
}

TEST_F(MainWinTest, BrowserFromTheDesktopDefaultsWhenTheSettingNamesNoProgramHere) {
    MakeForm();
    const QString page = WriteFile("p q.html", "<p>x</p>");
    OpenTab(page);
    // The desktop's default HTML program, as its entry gives it.
    QDir().mkpath(XdgData() + "applications");
    QFile entry(XdgData() + "applications/webby.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nName=Webby\nExec=\"/opt/web by/webby\" --new-tab %u\n");
    entry.close();
    // Replaces the lookup of the desktop's default HTML entry for this test only; the empty
    // function at the end undoes it.
    SetBrowserEntryQuery([] { return QStringLiteral("webby.desktop"); });
    struct Case {
        QString path;
        QString launched;
    };
    // An empty setting and "iexplore.exe" both fall back to the entry's Exec line, with its quotes
    // removed and %u replaced by the page. An absolute path and a bare program name are used as
    // given, each followed by the page path.
    const Case cases[] = {
        {"", "/opt/web by/webby --new-tab " + page},
        {"iexplore.exe", "/opt/web by/webby --new-tab " + page},
        {"/usr/bin/firefox", "/usr/bin/firefox " + page},
        {"firefox", "firefox " + page},
    };
    for (const Case &c : cases) {
        SysUser->NCPath = c.path;
        Form().Netscape1Click();
        ASSERT_FALSE(Launched().isEmpty());
        EXPECT_EQ(Launched().last(), c.launched) << c.path.toStdString();
    }
    SetBrowserEntryQuery({});
}

TEST_F(MainWinTest, StartUpDoesNotCreateThePreviewWindow) {
    MakeForm();
    // The preview window is made only on demand, so nothing has created it yet.
    EXPECT_EQ(IEForm, nullptr);
    EXPECT_EQ(Form().findChild<TIEForm *>(), nullptr);
}

TEST_F(TreeTest, OpenWithSavesTheOpenItemAndStartsTheProgramWithItsPath) {
    SysUser->GE1Path = "/opt/painter";
    QTreeWidgetItem *node = Node("Main/index.html");
    ASSERT_NE(node, nullptr);
    TMyEdit *ed = OpenItemTab(Form(), node);
    ASSERT_NE(ed, nullptr);
    ed->SetDocumentText("<html>edited</html>");
    // The open tab is saved before the program starts, and the program gets the item's path.
    Form().OpenWithProgram(node, SysUser->GE1Path);
    // The saved text ends with a CRLF break, although the editor text has none.
    EXPECT_EQ(ReadAll(Site("www/index.html")), "<html>edited</html>\r\n");
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(Programs(Launched()), QStringList{"/opt/painter " + Site("www/index.html")});
}

TEST_F(TreeTest, SendFileRefusesAnItemMissingOnDiskOrOutsideItsRoot) {
    int sent = 0;
    QString argument;
    Form().SetLauncher(TDialogCommand::SendFile, [&](IDialogHost &, const QString &arg) {
        ++sent;
        argument = arg;
    });
    // Unlike FreeHosting1 in a later test, Sendfile1 is shown.
    EXPECT_TRUE(Form().Sendfile1->isVisible());
    ASSERT_NE(OpenItemTab(Form(), Node("Main/index.html")), nullptr);
    Form().Sendfile1Click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(argument, Site("www/index.html"));

    // Outside its root: the item's path leads out of the root's folder.
    TUnit *unit = Form().ActiveDocumentUnit();
    ASSERT_NE(unit, nullptr);
    const QString inside = unit->FilePath;
    const QString outside = Site("elsewhere.html");
    // The copy means the file exists outside the root, so only the root check can refuse it.
    QFile::copy(inside, outside);
    unit->FilePath = outside;
    Form().ActiveEditor()->SetFileName(outside);
    Prompts().Clear();
    Form().Sendfile1Click();
    // sent stays at 1: a refused item never reaches the launcher.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Shown(), QStringList{"Файл лежит вне каталога своего корня: " + outside});

    // Missing on disk.
    unit->FilePath = inside;
    Form().ActiveEditor()->SetFileName(inside);
    // Back inside the root but deleted, so the existence check is the one that refuses.
    ASSERT_TRUE(QFile::remove(inside));
    Prompts().Clear();
    Form().Sendfile1Click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Shown(), QStringList{"Файл не найден: " + inside});
}

// "Send file" on a tab with unsaved edits sends the edits: the tab is saved
// first; a save that fails sends nothing and says why.
TEST_F(TreeTest, SendFileSavesTheTabsEditsFirst) {
    QStringList sent;
    Form().SetLauncher(TDialogCommand::SendFile,
                       [&](IDialogHost &, const QString &arg) { sent << QString::fromUtf8(ReadAll(arg)); });
    TMyEdit *ed = OpenItemTab(Form(), Node("Main/index.html"));
    ASSERT_NE(ed, nullptr);
    ed->SetDocumentText("<html>edited</html>");
    Form().Sendfile1Click();
    EXPECT_EQ(sent, QStringList{"<html>edited</html>\r\n"});

    ed->SetDocumentText("<html>edited once more, and longer</html>");
    Prompts().Clear();
    {
        // The limit holds only inside this block.
        FileSizeLimit full(8);   // the disk is full
        Form().Sendfile1Click();
    }
    // The save failed, so the launcher was not called again.
    EXPECT_EQ(sent.size(), 1) << "nothing was sent";
    EXPECT_EQ(Shown(), QStringList{"Ошибка при сохранении файла " + ed->FileName() +
                                   "\nФайл больше, чем разрешено записывать этой программе."});
    // The file still holds the first save, and the tab keeps its unsaved edits.
    EXPECT_EQ(ReadAll(Site("www/index.html")), "<html>edited</html>\r\n");
    EXPECT_TRUE(ed->isModified());
}

TEST_F(BlankTabTest, TextToolsTransformTheSelectionOrTheWholeTextAsOneUndoableEdit) {
    struct Case {
        const char *action;
        QString marked, after;
    };
    // Each case turns the marked selection into the given text. HTMLtoLowercase1 lowers only tag
    // and attribute names and leaves the value X and the text as they are.
    const Case cases[] = {
        {"ToUppercase1", "a [привет b] c", "a ПРИВЕТ B c"},
        {"ToLowercase1", "[ПРИВЕТ <B>]", "привет <b>"},
        {"HTMLtoLowercase1", "[<P CLASS=X>Text</P>]", "<p class=X>Text</p>"},
        {"StripHTMLtags1", "x [<b>bold</b>] y", "x bold y"},
        {"SymbolstoHTML1", "[a<b>]", "a&lt;b&gt;"},
    };
    for (const Case &c : cases) {
        LoadMarked(ed, c.marked);
        const QString before = ed->text();
        QAction *a = Form().findChild<QAction *>(c.action);
        ASSERT_NE(a, nullptr) << c.action;
        a->trigger();
        EXPECT_EQ(ed->text(), c.after) << c.action;
        // One undo must restore the text in full, so each tool makes a single edit.
        ed->undo();
        EXPECT_EQ(ed->text(), before) << c.action;
    }
    // Nothing selected: the question (Yes, Cancel); Cancel leaves the text,
    // Yes takes it all.
    LoadMarked(ed, "abc <b>x</b>|");
    // The answer is queued before the action asks its question.
    Prompts().PushAnswer(MsgResult::Cancel);
    Form().findChild<QAction *>("ToUppercase1")->trigger();
    EXPECT_EQ(ed->text(), "abc <b>x</b>");
    EXPECT_EQ(Prompts().Messages(),
              QStringList{"В окне нет выделенного текста\nПрименить действие ко всему документу?"});
    // The question offers Yes and Cancel.
    EXPECT_EQ(Prompts().History().last().buttons, MsgButtons::YesCancel);
    Prompts().PushAnswer(MsgResult::Yes);
    Form().findChild<QAction *>("ToUppercase1")->trigger();
    EXPECT_EQ(ed->text(), "ABC <B>X</B>");
    // Applied to the whole text it is still one edit, undone in one step.
    ed->undo();
    EXPECT_EQ(ed->text(), "abc <b>x</b>");
}

TEST_F(BlankTabTest, CharsetConversionOfTheWholeDocumentIsOneUndoableEditThatKeepsOtherCharacters) {
    const QString original = QString::fromUtf8("Привет, мир! 漢字 😀 ё");
    ed->SetDocumentText(original);
    // Cleared, so the isModified check below shows the conversion made the change.
    ed->setModified(false);
    Prompts().Clear();
    // The answer to the question about converting the whole document, since nothing is selected.
    Prompts().PushAnswer(MsgResult::Yes);
    Form().findChild<QAction *>("Win1251toKoi8R1")->trigger();
    const QString converted = ed->text();
    // Each Windows-1251 letter went through the byte table; the rest stayed.
    const QByteArray koi = Win1251ToKoi8R(EncodeCp1251(QString::fromUtf8("Привет")));
    EXPECT_TRUE(converted.startsWith(DecodeCp1251(koi))) << converted.toStdString();
    EXPECT_TRUE(converted.contains(QString::fromUtf8("漢字 😀"))) << converted.toStdString();
    // No character was replaced by '?', and the CJK letters and the emoji stayed as they were.
    EXPECT_FALSE(converted.contains('?'));
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(Prompts().Messages().size(), 1);   // only the question: nothing lost
    EXPECT_EQ(Prompts().History().last().buttons, MsgButtons::YesCancel);
    ed->undo();
    EXPECT_EQ(ed->text(), original);
}

TEST_F(BlankTabTest, CharsetConversionThatLosesCharactersSaysSo) {
    // DOS 866 has no place for "Ђ" (0x80 in Windows-1251): the way back
    // gives another letter.
    LoadMarked(ed, QString::fromUtf8("[Ђ А]"));
    Form().findChild<QAction *>("Win1251toAlt8661")->trigger();
    // The single message is the notice that the conversion cannot be undone; "1 " is the count of
    // lost characters.
    ASSERT_EQ(Prompts().Messages().size(), 1);
    EXPECT_TRUE(Prompts().Messages().first().startsWith("Преобразование необратимо: 1 "))
        << Prompts().Messages().first().toStdString();
    ed->undo();
    EXPECT_EQ(ed->text(), QString::fromUtf8("Ђ А"));
}

TEST(PreviewPieces, CyrillicConversionTurnsBackForLettersAndCountsLosses) {
    // Starts at -1, so the 0 that follows shows the call set it.
    int lost = -1;
    const QString text = QString::fromUtf8("Съешь же ещё этих мягких булок ЁЖ 1+1 → ∞");
    // The second function is the way back; each character whose round trip fails adds one to lost.
    const QString koi = ConvertCyrillicText(text, Win1251ToKoi8R, Koi8RToWin1251, lost);
    EXPECT_EQ(lost, 0);
    EXPECT_NE(koi, text);
    EXPECT_TRUE(koi.endsWith(QString::fromUtf8(" 1+1 → ∞")));
    // Converting back gives the original text, arrows and the infinity sign included.
    EXPECT_EQ(ConvertCyrillicText(koi, Koi8RToWin1251, Win1251ToKoi8R, lost), text);
    EXPECT_EQ(lost, 0);
}

TEST_F(BlankTabTest, HelpOpensTheContentsOrLooksUpTheWordAtTheCaret) {
    const QString help = Dir() + "help/";
    QDir().mkpath(help);
    Form().HelpFile = help;
    // No contents page: nothing to open.
    Form().HelpContentsClick();
    EXPECT_EQ(Shown(), QStringList{"Справка не найдена"});
    EXPECT_TRUE(Programs(Launched()).isEmpty());
    WriteFile("help/index.html", "<html></html>");
    const QString index = QUrl::fromLocalFile(help + "index.html").toString();
    Form().HelpContentsClick();
    // The contents open as a plain path; context lookups use the file URL with a query.
    EXPECT_EQ(Programs(Launched()).value(0), "xdg-open " + help + "index.html");
    // The caret is inside "table", so the whole word under it is looked up.
    LoadMarked(ed, "<p>some tab|le here</p>");
    Form().HelpcontextClick();
    EXPECT_EQ(Programs(Launched()).value(1), "xdg-open " + index + "?q=table");
    LoadMarked(ed, "<p>[some text]</p>");
    Form().HelpcontextClick();
    // A selection is looked up as it stands, with its space percent-encoded.
    EXPECT_EQ(Programs(Launched()).value(2), "xdg-open " + index + "?q=some%20text");
}

TEST_F(MainWinTest, MakersPagesOpenInTheWebBrowser) {
    MakeForm();
    // The desktop reports no default entry, so each page goes to xdg-open.
    SetBrowserEntryQuery([] { return QString(); });
    struct Case {
        void (TMainForm::*command)();
        const char *url;
    };
    const Case cases[] = {
        {&TMainForm::MGoVendorURLClick, "https://kestova.example/"},
        {&TMainForm::Releasenotes1Click, "https://kestova.example/releases/"},
        {&TMainForm::Forum1Click, "https://kestova.example/forum/"},
        {&TMainForm::Testingarea1Click, "https://kestova.example/testing/"},
    };
    for (const Case &c : cases) {
        (Form().*c.command)();
        EXPECT_EQ(Programs(Launched()).last(), QString("xdg-open ") + c.url);
    }
    SetBrowserEntryQuery({});
}

TEST_F(TreeTest, FtpClientOnARootWritesTheJobAndStartsTheClientOrOffersTheDownload) {
    SetBrowserEntryQuery([] { return QString(); });
    QTreeWidgetItem *root = Node("Main");
    ASSERT_NE(root, nullptr);
    Tree().setCurrentItem(root);
    // With no client path the command asks whether to fetch the client; Yes opens the maker's
    // site.
    FtpClientPath.clear();
    Prompts().PushAnswer(MsgResult::Yes);
    Form().FTPConnectClick();
    EXPECT_EQ(Prompts().Messages(), QStringList{"Внешний клиент FTP (QOR TQ FTP 1.1 или выше) не найден.\n"
                                                "Подключиться к сайту разрабтчика, чтобы скачать TQ FTP?"});
    EXPECT_EQ(Programs(Launched()).last(), "xdg-open https://kestova.example/");

    // The folder is made first, because the job file is written next to the client.
    FtpClientPath = Dir() + "client/ftpclient";
    QDir().mkpath(Dir() + "client");
    Form().FTPConnectClick();
    // The job file is written and the client is started with its path.
    const QString job = Dir() + "client/~zlt_ftp_tmp.ftp";
    EXPECT_EQ(Programs(Launched()).last(), FtpClientPath + " " + job);
    EXPECT_TRUE(QFileInfo(job).isFile());
    FtpClientPath.clear();
    SetBrowserEntryQuery({});
}

TEST_F(MainWinTest, FreeHostingNeedsTheUsersNameAndAddress) {
    MakeForm();
    int launched = 0;
    Form().SetLauncher(TDialogCommand::Hosting, [&](IDialogHost &, const QString &) { ++launched; });
    // The menu item is hidden, but its handler still runs when called.
    EXPECT_FALSE(Form().FreeHosting1->isVisible());
    CurrentUser->Email.clear();
    Prompts().PushAnswer(MsgResult::No);
    Form().FreeHosting1Click();
    EXPECT_EQ(launched, 0);
    // Without an email address the hosting dialog is not launched and a box explains why.
    EXPECT_EQ(Shown().last(), "Недостаточно данных для мастера хостинга.");
    CurrentUser->Alias = "ivan";
    CurrentUser->Email = "ivan@example.org";
    // With alias and email set the launcher is called once.
    Form().FreeHosting1Click();
    EXPECT_EQ(launched, 1);
}

TEST_F(TreeTest, FastWebSendsAnItemOnTheSiteFirstAndShowsItsSiteAddress) {
    QStringList order;
    Form().SetLauncher(TDialogCommand::SendFile, [&](IDialogHost &, const QString &arg) { order << "send " + arg; });
    SysUser->FastWeb = true;
    SysUser->OB1Path = "/opt/ob1";
    TMyEdit *ed = OpenItemTab(Form(), Node("Main/index.html"));
    ASSERT_NE(ed, nullptr);
    TUnit *unit = Form().ActiveDocumentUnit();
    // Marks the unit as published, which gives it a site address.
    unit->Published = true;
    const QString url = CurProject->GetUnitURL(unit->RootIndex, unit->UnitIndex);
    ASSERT_TRUE(url.startsWith("http://example.org/")) << url.toStdString();
    Form().OverBr1MClick();
    // FastWeb sends the file before the browser starts, and the browser then gets the site
    // address.
    EXPECT_EQ(order, QStringList{"send " + unit->FilePath});
    EXPECT_EQ(Programs(Launched()).last(), "/opt/ob1 " + url);
    // Not on the site: the file itself, nothing sent.
    unit->Published = false;
    Form().OverBr1MClick();
    EXPECT_EQ(order.size(), 1);
    // An unpublished unit is shown from its file and nothing is sent.
    EXPECT_EQ(Programs(Launched()).last(), "/opt/ob1 " + unit->FilePath);
}

TEST_F(MainWinTest, TheVendorLinkNamesTheMakerAndTheLanguageFileTranslatesIt) {
    MakeForm();
    EXPECT_EQ(Form().MGoVendorURL->text(), "QOR Software online...");
    QFile::copy(KESTOVA_SOURCE_DIR "/data/Russian.loc", Home() + "Russian.loc");
    // Reloads the language file just copied into the home folder.
    Form().N10Click();
    EXPECT_EQ(Form().MGoVendorURL->text(), "QOR Software в сети...");
    // The link's text and its status tip are both translated.
    EXPECT_EQ(Form().MGoVendorURL->statusTip(), "Открыть сайт QOR Software");
}

TEST_F(MainWinTest, TheHiddenTestMenuReloadsTheLanguageFile) {
    MakeForm();
    QFile::copy(KESTOVA_SOURCE_DIR "/data/Russian.loc", Home() + "Russian.loc");
    // The test menu stays hidden, yet its reload command works.
    EXPECT_FALSE(Form().Test1->menuAction()->isVisible());
    Form().N10Click();
    EXPECT_EQ(Form().MSIE1->text(), "&Просмотр");
    EXPECT_EQ(Form().View1->title(), "&Вид");
}

// Preview and help always answer: with no browser and no desktop opener the
// pages come up in the preview window, and the message pane says why.
class PreviewFallbackTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        // The launch hook is dropped, so programs are looked up and started for real.
        SetLaunchHook({});   // programs are really looked for
        path_ = qgetenv("PATH");
        // PATH names only the test folder, which holds no opener and no browser; TearDown restores
        // it.
        qputenv("PATH", Dir().toUtf8());   // no xdg-open, no browser
        MakeForm();
    }
    void TearDown() override {
        // Deletes the preview window any test created; when there is none, IEForm is null and the
        // delete does nothing.
        delete IEForm;
        qputenv("PATH", path_);
        MainWinTest::TearDown();
    }
    QString LastMessage() {
        // An empty string when the pane has no lines.
        return Form().MessList->count() ? Form().MessList->item(Form().MessList->count() - 1)->text() : QString();
    }
    QByteArray path_;
};

TEST_F(PreviewFallbackTest, F9WithNoExternalBrowserShowsThePageAndNamesTheProgram) {
    const QString page = WriteFile("doc.html", "<html><head><title>Doc</title></head></html>");
    OpenTab(page);
    struct Case {
        QString path;
        QString named;
    };
    // A browser path that does not exist, and an empty path that falls back to xdg-open: both end
    // in the preview window, and the message names the program that failed.
    for (const Case &c : {Case{"/opt/no such/browser", "/opt/no such/browser"}, Case{"", "xdg-open"}}) {
        SysUser->IEint = false;
        SysUser->IEPath = c.path;
        Form().MSIE1->trigger();
        ASSERT_NE(IEForm, nullptr) << c.path.toStdString();
        EXPECT_TRUE(IEForm->isVisible());
        ASSERT_EQ_WITHIN(15000, IEForm->windowTitle(), QString("Просмотр: Doc"));
        EXPECT_TRUE(LastMessage().contains("«" + c.named + "»")) << LastMessage().toStdString();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
        IEForm->close();
        // Resetting the title means the next case's title check cannot pass on the page shown
        // before.
        IEForm->setWindowTitle("Browsing...");
    }
}

TEST_F(PreviewFallbackTest, HelpWithoutADesktopOpenerShowsItsPage) {
    ASSERT_TRUE(
        testsupport::WriteBytes(Form().HelpFile + "index.html", "<html><head><title>Contents</title></head></html>"));
    ASSERT_TRUE(
        testsupport::WriteBytes(Form().HelpFile + "24.html", "<html><head><title>New folder</title></head></html>"));
    Form().HelpContentsClick();
    ASSERT_NE(IEForm, nullptr);
    ASSERT_EQ_WITHIN(15000, IEForm->windowTitle(), QString("Просмотр: Contents"));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    // A dialog's help button: its context page.
    EXPECT_TRUE(ShowHelpContext(Form().HelpFile, 24));
    ASSERT_EQ_WITHIN(15000, IEForm->windowTitle(), QString("Просмотр: New folder"));
    EXPECT_TRUE(IEForm->isVisible());
}

// As root the browser engine ends the whole process unless its sandbox is
// turned off. Without that switch the preview and a help page give the
// preview's error box and a message line naming the cause and the switch;
// the program goes on with its tabs as they were, and once the switch is
// set the preview works.
TEST_F(PreviewFallbackTest, AsRootWithoutTheSandboxSwitchThePreviewRefusesAndTheProgramGoesOn) {
    // Only a process running as root meets this refusal, so other users skip the test.
    if (geteuid() != 0) GTEST_SKIP() << "the engine refuses only a start as root";
    const QString box = "Error on OLE connect to Microsoft Internet Explorer\n"
                        "Internet Explorer version 4.0 or higer requried!";
    const QString page = WriteFile("doc.html", "<html><head><title>Doc</title></head></html>");
    TMyEdit *saved = OpenTab(page);
    TMyEdit *draft = OpenTab(WriteFile("draft.html", "<p>draft</p>"));
    draft->SetDocumentText("<p>unsaved edits</p>");
    Form().SetActiveEditor(saved);
    ASSERT_TRUE(
        testsupport::WriteBytes(Form().HelpFile + "index.html", "<html><head><title>Contents</title></head></html>"));
    {
        // Both variables are unset inside this block, so the engine would refuse to start.
        testsupport::ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
        testsupport::ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
        ASSERT_FALSE(BrowserStartRefusal().isEmpty());
        // The built-in preview, a help page without a desktop opener, and a
        // browser that cannot be started (whose page would go to the preview).
        struct Case {
            bool builtIn;
            std::function<void()> command;
            QString browserLine;
        };
        // The third case fails to start the browser, falls back to the preview, and adds a second
        // message line naming the browser.
        const Case cases[] = {
            {true, [this] { Form().MSIE1->trigger(); }, {}},
            {true, [this] { Form().HelpContentsClick(); }, {}},
            {false, [this] { Form().MSIE1->trigger(); }, "Не удалось запустить браузер «/opt/no such/browser»."},
        };
        SysUser->IEPath = "/opt/no such/browser";
        for (const Case &c : cases) {
            SysUser->IEint = c.builtIn;
            Prompts().Clear();
            // The line count before the command, so the lines added can be found.
            const int lines = Form().MessList->count();
            c.command();
            EXPECT_EQ(Shown(), QStringList{box});
            EXPECT_EQ(IEForm, nullptr);
            const int added = c.browserLine.isEmpty() ? 1 : 2;
            ASSERT_EQ(Form().MessList->count(), lines + added);
            // The first added line gives the reason: running as root, and the variable that turns
            // the sandbox off.
            const QString reason = Form().MessList->item(lines)->text();
            EXPECT_TRUE(reason.contains("root")) << reason.toStdString();
            EXPECT_TRUE(reason.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << reason.toStdString();
            if (!c.browserLine.isEmpty()) {
                EXPECT_EQ(LastMessage(), c.browserLine);
            }
        }
        SysUser->IEint = true;
        // The tabs are as they were, the unsaved edits still unsaved.
        EXPECT_EQ(Form().EditorCount(), 2);
        EXPECT_EQ(Form().ActiveEditor(), saved);
        EXPECT_TRUE(draft->isModified());
        EXPECT_EQ(draft->DocumentText(), "<p>unsaved edits</p>");
        // The refusal saved nothing: the draft file still holds its original text.
        EXPECT_EQ(ReadAll(draft->FileName()), "<p>draft</p>");
    }
    // Allowed: the same command shows the page.
    Prompts().Clear();
    // Once the variables are back, the same command shows the page.
    Form().MSIE1->trigger();
    ASSERT_NE(IEForm, nullptr);
    ASSERT_EQ_WITHIN(15000, IEForm->windowTitle(), QString("Просмотр: Doc"));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
}

// Qt's own texts follow the language file.
TEST_F(MainWinTest, StandardButtonsSpeakTheLanguageOfTheLanguageFile) {
    auto buttons = [] {
        // A fresh box each time, so the texts come from the translation loaded when it is built.
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                           box.button(QMessageBox::Cancel)->text()};
    };
    MakeForm();
    EXPECT_EQ(buttons(), (QStringList{"&Yes", "&No", "Cancel"}));
    // The form is destroyed and made again, so the next form reads the copied language file at
    // start-up.
    DestroyForm();
    ASSERT_TRUE(QFile::copy(KESTOVA_SOURCE_DIR "/data/Russian.loc", Home() + "Russian.loc"));
    MakeForm();
    EXPECT_EQ(buttons(), (QStringList{"&Да", "&Нет", "Отмена"}));
    DestroyForm();
    // With the file removed, the next form is back to the English texts.
    QFile::remove(Home() + "Russian.loc");
    MakeForm();
    EXPECT_EQ(buttons(), (QStringList{"&Yes", "&No", "Cancel"}));
}
