// The document tabs of the main window: opening, the tab services, saving,
// Save As, closing with its questions, backups, the status bar and the
// editing commands.
#include "mainwin_support.h"
#include "observer_support.h"
#include "language_support.h"
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/ProjectEvents.h"
#include "model/ProjectHost.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/ui/QtPrompt.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {
// Gives an empty string when the editor has no lexer, so a file type without a highlighter
// compares equal to an empty language name in the table below.
QString LexerName(const TMyEdit *ed) { return ed->lexer() ? QString::fromLatin1(ed->lexer()->language()) : QString(); }
// A file's backup sits beside it under the file's own name with ".~tmp" appended, so this only
// looks for that one sibling file.
bool BackupExists(const QString &file) { return QFileInfo::exists(file + ".~tmp"); }
// Which file a name leads to and when it was last written, to the nanosecond.
std::pair<quint64, qint64> InodeAndDate(const QString &path) {
    // Zero-filled so that no field holds garbage if the call fails part way.
    struct stat st {};
    // A name that cannot be examined gives {0, 0}, so two missing files compare equal; callers
    // make sure the file exists before relying on the pair.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
    // The inode tells whether a save replaced the file with a new one, and the date whether it was
    // written at all. Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
    return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
// Gives the file a date long past, so that a write of it shows.
bool DateInThePast(const QString &path) {
    // Opening for writing is needed to set the time; a file that cannot be opened so gives false,
    // and the callers assert on that.
    QFile file(path);
    // A fixed old date is far enough from now that any rewrite, even within the same second,
    // changes the pair from InodeAndDate.
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
}
}   // namespace

// ------------------------------------------------------------- opening

TEST_F(MainWinTest, OpenFileRefusesMissingAndAlreadyOpenFiles) {
    // Tab, status bar, backup and recent list are all checked after each open, since OpenFile is
    // expected to set up every one of them.
    TMainForm &f = MakeForm();
    // A missing file must give exactly one message and no tab, not an empty tab.
    f.OpenFile(Dir() + "none.html");
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Файл не найден")});
    EXPECT_EQ(f.EditorCount(), 0);

    // Two names that differ only in case; on a case-sensitive file system they are two files, and
    // each gets its own contents to tell them apart.
    const QString upper = WriteFile("Page.html", "<P>upper\r\n");
    const QString lower = WriteFile("page.html", "<P>lower\r\n");
    f.OpenFile(upper);
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.EditPages->tabText(0), QStringLiteral("Page.html"));
    // The fourth status panel holds the full path of the active tab's file, not the tab caption.
    EXPECT_EQ(f.StatusPanels[3]->text(), upper);
    // Opening a file writes its backup at once, before any edit.
    EXPECT_TRUE(BackupExists(upper));
    // File names are case-sensitive: page.html is another file in a tab of its own.
    f.OpenFile(lower);
    ASSERT_EQ(f.EditorCount(), 2);
    EXPECT_TRUE(f.GetEditor(1)->text().startsWith(QStringLiteral("<P>lower")));
    // The recent list puts the newest file first, so the second file opened leads.
    EXPECT_EQ(SysUser->RescentFiles.mid(0, 2), (QStringList{lower, upper}));
    // The same name, another spelling of the same path or a link to the file
    // is the same file: it is refused, its one tab stays where it is and the
    // recent list as it was.
    ASSERT_TRUE(QFile::link(upper, Dir() + "link.html"));
    ASSERT_TRUE(QFile::link(Dir(), Dir() + "folder-link"));
    // Snapshot of the list, to prove that a refused open does not move the file to the top.
    const QStringList recent = SysUser->RescentFiles;
    for (const QString &name : {upper, Dir() + "./Page.html", Dir() + "link.html", Dir() + "folder-link/Page.html"}) {
        Prompts().Clear();
        // Tab 1 is made active before each try so that the check below shows the refusal does not
        // switch to the file's own tab 0.
        f.EditPages->setCurrentIndex(1);
        f.OpenFile(name);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Файл с указанным именем уже загружен.")}) << name.toStdString();
        EXPECT_EQ(f.EditorCount(), 2) << name.toStdString();
        EXPECT_EQ(f.ActiveEditor(), f.GetEditor(1)) << name.toStdString();
        EXPECT_EQ(SysUser->RescentFiles, recent) << name.toStdString();
    }
    // Each name paired with the tab it should resolve to, or -1 when no open tab holds that file.
    const struct {
        QString name;
        int tab;
    } lookups[] = {{upper, 0},
                   {lower, 1},
                   {Dir() + "sub/../Page.html", 0},
                   {Dir() + "PAGE.HTML", -1},
                   {Dir() + "link.html", 0},
                   {Dir() + "folder-link/page.html", 1},
                   {Dir() + "other.html", -1},
                   {QString(), -1}};
    for (const auto &l : lookups) EXPECT_EQ(f.FindEditorByFileName(l.name), l.tab) << l.name.toStdString();
    // Each tab keeps the backup of its own file.
    EXPECT_TRUE(BackupExists(lower));
    // The tab is not modified, so this close asks nothing and closes it; only that tab's backup is
    // removed.
    ASSERT_TRUE(f.CloseEditor(f.GetEditor(1), true, false));
    EXPECT_FALSE(BackupExists(lower));
    EXPECT_TRUE(BackupExists(upper));
}

// Every route that opens a file through OpenFile refuses one already open:
// the command line, File/Open, the recent list and a drop.
TEST_F(MainWinTest, EveryOpenFileRouteRefusesAFileAlreadyOpen) {
    // Three command-line names with the first repeated: the repeat must be refused with one
    // message and no third tab.
    const QString page = WriteFile("page.html", "<P>page\r\n");
    const QString other = WriteFile("other.html", "<P>other\r\n");
    TMainForm &f = MakeForm({page, other, page});
    ASSERT_EQ(f.EditorCount(), 2);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Файл с указанным именем уже загружен.")});
    // The refused repeat leaves page second in the list; it was not moved back to the top.
    ASSERT_EQ(SysUser->RescentFiles.mid(0, 2), (QStringList{other, page}));
    // Each route is a name for the trace and an action that tries to open page a second time.
    const std::vector<std::pair<const char *, std::function<void()>>> routes = {
        {"File/Open",
         [&] {
             // Scripts the answer of the open dialog that Open1Click shows.
             Prompts().PushFiles({page});
             f.Open1Click();
         }},
        {"recent list", [&] { f.OpenRescent(11); }},
        {"drop", [&] { f.EditDropFiles({page}); }},
    };
    for (const auto &[route, open] : routes) {
        SCOPED_TRACE(route);
        Prompts().Clear();
        // Tab 1 is made active each round so the check of the active editor shows the refusal does
        // not jump to page's tab.
        f.EditPages->setCurrentIndex(1);
        open();
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Файл с указанным именем уже загружен.")});
        EXPECT_EQ(f.EditorCount(), 2);
        EXPECT_EQ(f.ActiveEditor(), f.GetEditor(1));
        // The file's one tab stays at position 0 whichever route was tried.
        EXPECT_EQ(f.FindEditorByFileName(page), 0);
    }
}

TEST_F(MainWinTest, HighlighterFollowsTheFileTypeTable) {
    MakeForm();
    const struct {
        const char *name;
        const char *language;
    } cases[] = {{"page.HTM", "HTML"}, {"s.css", "CSS"},    {"a.js", "JavaScript"}, {"b.vbs", "VBScript"},
                 {"c.php", "PHP"},     {"d.pl", "Perl"},    {"e.java", "Java"},     {"f.sql", "SQL"},
                 {"g.cpp", "C++"},     {"h.pas", "Pascal"}, {"notes.xyz", ""},      {"noext", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens its own tab in the same window; the tab limit is far above the twelve
        // cases.
        TMyEdit *ed = OpenTab(WriteFile(QString::fromLatin1(c.name), "x\r\n"));
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(LexerName(ed), QString::fromLatin1(c.language));
    }
}

TEST_F(MainWinTest, FiftyTabsAtMost) {
    TMainForm &f = MakeForm();
    // MaxEditorTabs blank tabs, asserted to be 50, fill the window without any message.
    for (int i = 0; i < MaxEditorTabs; ++i) f.Newblank1Click();
    ASSERT_EQ(f.EditorCount(), 50);
    EXPECT_TRUE(Shown().isEmpty());
    // The fifty-first blank tab is refused with a message rather than an exception.
    f.Newblank1Click();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Невозможно создать более 50 страниц.")});
    // Asked directly past the limit, NewEditorPage throws instead of showing a message, so callers
    // that bypass the commands must handle it.
    EXPECT_THROW(f.NewEditorPage(), std::runtime_error);
    const QString page = WriteFile("a.html", "<P>\r\n");
    f.OpenFile(page);
    // The refusal is the only message of the open command.
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(Shown().last(), QStringLiteral("Невозможно создать более 50 страниц."));
    EXPECT_EQ(f.EditorCount(), 50);
    EXPECT_EQ(f.FindEditorByFileName(page), -1);
    // A refused open makes no backup of the file, since the backup belongs to a tab.
    EXPECT_FALSE(BackupExists(page));
}

TEST_F(MainWinTest, UnreadableFileLeavesNoTab) {
    TMainForm &f = MakeForm();
    // A folder whose name ends in .html passes the name checks but cannot be read as a file.
    QDir().mkpath(Dir() + "folder.html");
    // OpenFileInTab returns false on a failed load and leaves no empty tab behind.
    EXPECT_FALSE(f.OpenFileInTab(Dir() + "folder.html", -1, -1));
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_EQ(Shown().value(0), QStringLiteral("Ошибка при загрузке файла ") + Dir() + "folder.html");
}

TEST_F(MainWinTest, ProjectLoadOpensTheTreeAndReopensItsTabs) {
    // With the second argument true, loading the project yields one tab on its index page; the
    // other tests pass none and get no tab from the project alone.
    const SiteProject site = MakeSiteProject(Dir(), true);
    TMainForm &f = MakeForm();
    f.OpenFile(site.file);
    ASSERT_NE(CurProject, nullptr);
    ASSERT_EQ(f.EditorCount(), 1);
    TMyEdit *ed = f.GetEditor(0);
    EXPECT_EQ(ed->FileName(), site.index);
    // The reopened tab is bound to the project item at root 0, unit 0.
    EXPECT_EQ(ed->UnitIndex, 0);
    EXPECT_EQ(ed->RootIndex, 0);
    EXPECT_EQ(LexerName(ed), QStringLiteral("HTML"));
    // Unit 0,1 has no tab, so the lookup gives null for it.
    EXPECT_EQ(f.FindEditorForUnit(CurProject->GetUnit(0, 0)), ed);
    EXPECT_EQ(f.FindEditorForUnit(CurProject->GetUnit(0, 1)), nullptr);
    // A second project is refused.
    f.OpenFile(site.file);
    EXPECT_EQ(Shown().last(),
              QStringLiteral("В настоящий момент проект уже загружен.\nНевозможно загрузить более одного проекта\n"
                             "одновременно."));
    // Close All closes the tabs and the saved project.
    f.CloseAll1Click();
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_EQ(CurProject, nullptr);
    EXPECT_EQ(f.ProjTree->topLevelItemCount(), 0);
    EXPECT_FALSE(f.Project1->menuAction()->isVisible());
    EXPECT_FALSE(f.NavPages->isTabVisible(f.NavPages->indexOf(f.ProjSheet)));
}

namespace {
// An observer of the project that fails while the project's roots are being
// shown.
class ThrowingObserver : public QuietObserver {
public:
    // Throws the first time a root is reported, part way through showing the loaded project.
    void RootAdded(TProjectRoot &) override { throw std::runtime_error("tree failure"); }
};
}   // namespace

// A load interrupted by an exception must count as a failed load: no project, one error message
// and no project UI left visible.
TEST_F(MainWinTest, ProjectLoadThatThrowsIsAFailedLoad) {
    const SiteProject site = MakeSiteProject(Dir());
    TMainForm &f = MakeForm();
    ThrowingObserver failing;
    // The observer is added only for the first load and removed right after, so the second load
    // below runs without it.
    AddProjectObserver(&failing);
    f.OpenFile(site.file);
    RemoveProjectObserver(&failing);
    EXPECT_EQ(CurProject, nullptr);
    ASSERT_EQ(Shown().size(), 1);
    // The message starts with the load error and the file name; anything after the name is not
    // fixed by this check.
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Ошибка при загрузке файла ") + site.file));
    EXPECT_FALSE(f.NavPages->isTabVisible(f.NavPages->indexOf(f.ProjSheet)));
    EXPECT_FALSE(f.Project1->menuAction()->isVisible());
    // A failed load still lists the project as recent.
    EXPECT_EQ(SysUser->RescentProjects.value(0), site.file);
    // The program goes on: the project opens normally afterwards.
    f.OpenFile(site.file);
    EXPECT_NE(CurProject, nullptr);
    // A second project is refused and not listed.
    const QString other = WriteFile("other.zrd", "@ZRD2\r\n");
    f.OpenFile(other);
    EXPECT_EQ(Shown().last(), QStringLiteral("В настоящий момент проект уже загружен.\nНевозможно загрузить более "
                                             "одного проекта\nодновременно."));
    // The refused project is kept out of the recent-projects list, unlike a failed load of the
    // first one.
    EXPECT_FALSE(SysUser->RescentProjects.contains(other));
}

// ------------------------------------------------------------- saving

TEST_F(MainWinTest, SaveRoundTripsBytesByTheTabAndSpaceRules) {
    QByteArray high;
    // All 128 bytes from 0x80 to 0xFF, none of which is valid UTF-8 on its own, must come back
    // unchanged after a save.
    for (int b = 0x80; b <= 0xFF; ++b) high.append(char(b));
    // Leading TABs, an inner TAB, inner runs of spaces and a line of three leading spaces test
    // which whitespace the save rewrites.
    const QByteArray input = "\ta\tb\r\n\t\tx    y\r\n   z\r\n" + high + "\r\n";
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("bytes.txt", input));
    ASSERT_NE(ed, nullptr);
    // A leading TAB is shown as four spaces, while an inner TAB stays a TAB.
    EXPECT_EQ(ed->text(0), QStringLiteral("    a\tb\n"));
    // Two leading TABs become eight spaces; the four spaces between x and y are left alone.
    EXPECT_EQ(ed->text(1), QStringLiteral("        x    y\n"));
    // A save of the unchanged text turns every four leading spaces back into one TAB and writes
    // the input byte for byte.
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), input);
    // Spaces put at the start of a line are stored as TABs.
    ed->insertAt(QStringLiteral("        "), 2, 0);
    const QByteArray expected = "\ta\tb\r\n\t\tx    y\r\n\t\t   z\r\n" + high + "\r\n";
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), expected);
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), expected);
    // After a plain save the backup holds the same bytes as the file.
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName() + ".~tmp"), expected);

    const QByteArray cyr = QStringLiteral("<P>Привет, мир!</P>\r\n").toUtf8();
    TMyEdit *u = OpenTab(WriteFile("cyr.html", cyr));
    // The final line break of the file is not kept as an empty last line in the editor; the save
    // below adds CR LF back.
    EXPECT_EQ(u->text(), QStringLiteral("<P>Привет, мир!</P>"));
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(u->FileName()), cyr);
}

TEST_F(MainWinTest, SavingAProjectDocumentStampsItsItem) {
    const SiteProject site = MakeSiteProject(Dir(), true);
    TMainForm &f = MakeForm({site.file});
    ASSERT_NE(CurProject, nullptr);
    TMyEdit *ed = f.GetEditor(0);
    TUnit *unit = CurProject->GetUnit(0, 0);
    unit->ModifiedTime = 0;
    // An unmodified document is written without stamping its project item or marking the project
    // modified.
    ASSERT_TRUE(f.SaveEditor(ed, false));   // not modified: the item keeps its time
    EXPECT_EQ(unit->ModifiedTime, 0);
    EXPECT_FALSE(CurProject->Modified);
    ed->insertAt(QStringLiteral("<!-- -->"), 0, 0);
    // A keep-state write puts the text on disk but leaves the tab modified and the project
    // untouched.
    ASSERT_TRUE(f.SaveEditor(ed, true));   // keep-state: modified, project untouched
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(unit->ModifiedTime, 0);
    // A plain save clears the modified flag, stamps the item with a time and marks the project as
    // modified.
    ASSERT_TRUE(f.SaveEditor(ed, false));
    EXPECT_FALSE(ed->isModified());
    EXPECT_GT(unit->ModifiedTime, 0);
    EXPECT_TRUE(CurProject->Modified);
}

// Whatever route opens a project's file, there is one tab, and it is the
// item's tab: its saves stamp the item. The command line opens the page
// before the project, as the Disk page may.
TEST_F(MainWinTest, OneFileIsOneTabByEveryRouteAndItsSavesStampItsItem) {
    const SiteProject site = MakeSiteProject(Dir());
    // alias is a link to the www folder, so alias/ names reach the same files as the project's own
    // paths.
    ASSERT_TRUE(QFile::link(Dir() + "www", Dir() + "alias"));
    // The page comes before the project on the command line, so the project has to adopt a tab
    // that is already open rather than open a second one.
    TMainForm &f = MakeForm({site.index, site.file});
    ASSERT_NE(CurProject, nullptr);
    ASSERT_EQ(f.EditorCount(), 1);
    TMyEdit *ed = f.GetEditor(0);
    TUnit *unit = CurProject->GetUnit(0, 0);
    ASSERT_EQ(unit->FilePath, site.index);
    EXPECT_EQ(ed->UnitIndex, 0);
    EXPECT_EQ(ed->RootIndex, 0);
    EXPECT_TRUE(unit->Opened);

    // The tree and a dialog bring the tab forward; the routes through
    // OpenFile refuse the file and leave the tabs as they are.
    const QString other = WriteFile("other.txt", "x\r\n");
    // refused tells whether the route must show the already-loaded message and keep tab 1 active,
    // or bring the item's tab forward in silence.
    struct Route {
        const char *name;
        bool refused;
        std::function<void()> open;
    };
    const std::vector<Route> routes = {
        {"tree", false,
         [&] {
             f.ProjTree->setCurrentItem(f.FindObjectNode(unit));
             f.ProjTreeDblClick();
         }},
        {"a dialog", false, [&] { f.OpenFileInTab(site.index, -1, -1); }},
        {"disk page", true, [&] { f.OpenFile(site.index); }},
        {"through a linked folder", true, [&] { f.OpenFile(Dir() + "alias/index.html"); }},
        {"file/open", true,
         [&] {
             // The path goes out of www and back into it, spelling the same file another way.
             Prompts().PushFiles({Dir() + "www/../www/index.html"});
             f.Open1Click();
         }},
        {"recent list", true,
         [&] {
             // Putting the aliased name first in the recent list makes it entry 10.
             SysUser->AddRescent(Dir() + "alias/index.html");
             f.OpenRescent(10);
         }},
    };
    for (const Route &r : routes) {
        SCOPED_TRACE(r.name);
        // A second tab is opened each round and made active, so bringing the item's tab forward
        // shows up as a change of active tab.
        f.OpenFile(other);
        ASSERT_EQ(f.EditorCount(), 2);
        Prompts().Clear();
        r.open();
        EXPECT_EQ(f.EditorCount(), 2);
        EXPECT_EQ(f.ActiveEditor(), r.refused ? f.GetEditor(1) : ed);
        EXPECT_EQ(Shown(),
                  r.refused ? QStringList{QStringLiteral("Файл с указанным именем уже загружен.")} : QStringList());
        // None of the routes may rebind the tab to another item.
        EXPECT_EQ(ed->UnitIndex, 0);
        // Closed without saving, so each round starts from the same two tabs.
        f.CloseEditor(f.GetEditor(1), false, true);
    }
    EXPECT_EQ(ed->FileName(), site.index);
    Prompts().Clear();

    // Both stamps are reset so that the save below is what sets them.
    unit->ModifiedTime = 0;
    CurProject->Modified = false;
    ed->insertAt(QStringLiteral("<!-- -->"), 0, 0);
    ASSERT_TRUE(f.Save1Click());
    EXPECT_GT(unit->ModifiedTime, 0);
    EXPECT_TRUE(CurProject->Modified);

    // A tab opened by the Disk page after the project is the item's too.
    ASSERT_TRUE(f.CloseEditor(ed, false, true));
    EXPECT_FALSE(unit->Opened);
    TUnit *css = CurProject->GetUnit(0, 1);
    // Opening through the folder link still binds the new tab to the css item, with the item's own
    // path as its file name.
    f.OpenFile(Dir() + "alias/style.css");
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0)->UnitIndex, css->UnitIndex);
    EXPECT_EQ(f.GetEditor(0)->FileName(), css->FilePath);
    EXPECT_TRUE(css->Opened);
    // Its backup went with the name: No at closing brings the file back.
    const QByteArray cssBytes = testsupport::ReadBytes(site.css);
    // A keep-state write changes the css file on disk, so No at closing has a backup to put back.
    f.GetEditor(0)->insertAt(QStringLiteral("/* x */"), 0, 0);
    ASSERT_TRUE(f.SaveEditor(f.GetEditor(0), true));
    EXPECT_NE(testsupport::ReadBytes(site.css), cssBytes);
    Prompts().PushAnswer(MsgResult::No);
    // No restores the file from the backup kept under the tab's name and then removes that backup.
    ASSERT_TRUE(f.CloseEditor(f.GetEditor(0), true, false));
    EXPECT_EQ(testsupport::ReadBytes(site.css), cssBytes);
    EXPECT_FALSE(BackupExists(site.css));
    EXPECT_EQ(Shown().size(), 1);   // the question alone
    // After the file is reopened by name, the tree's double-click must find that tab and not open
    // a second one.
    f.OpenFile(Dir() + "alias/style.css");
    f.ProjTree->setCurrentItem(f.FindObjectNode(css));
    f.ProjTreeDblClick();
    EXPECT_EQ(f.EditorCount(), 1);
}

TEST_F(MainWinTest, SaveAsMovesTheDocumentAndItsBackup) {
    TMainForm &f = MakeForm();
    const QString oldName = WriteFile("old.html", "<P>old</P>\r\n");
    TMyEdit *ed = OpenTab(oldName);
    ed->insertAt(QStringLiteral("new"), 0, 3);
    const QString newName = Dir() + "sub/new.html";
    QDir().mkpath(Dir() + "sub");
    Prompts().PushFiles({newName});
    ASSERT_TRUE(f.SaveAs1Click());
    EXPECT_EQ(ed->FileName(), newName);
    EXPECT_EQ(f.EditPages->tabText(0), QStringLiteral("new.html"));
    EXPECT_EQ(testsupport::ReadBytes(newName), QByteArray("<P>newold</P>\r\n"));
    // Save As leaves the old file as it was on disk, while its backup goes away.
    EXPECT_EQ(testsupport::ReadBytes(oldName), QByteArray("<P>old</P>\r\n"));
    EXPECT_FALSE(BackupExists(oldName));
    // The backup moves with the name: it now belongs to the new file and holds the saved bytes.
    EXPECT_EQ(testsupport::ReadBytes(newName + ".~tmp"), QByteArray("<P>newold</P>\r\n"));
    EXPECT_FALSE(ed->isModified());
}

// Save As onto another name of the same file (a hard link, a link) saves the
// file and leaves the tab on the name it has, with its backup: one file is
// one document, whatever the name it is reached by.
TEST_F(MainWinTest, SaveAsOntoAnotherNameOfTheFileKeepsTheTab) {
    for (const bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        TMainForm &f = MakeForm();
        const QString name = WriteFile(hard ? "one.html" : "two.html", "<P>old</P>\r\n");
        const QString other = Dir() + (hard ? "one-again.html" : "two-link.html");
        // A hard link or a symbolic link of the same file, made with the POSIX calls; both return
        // 0 on success.
        ASSERT_EQ(hard ? ::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData())
                       : ::symlink(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()),
                  0);
        TMyEdit *ed = OpenTab(name);
        ed->insertAt(QStringLiteral("new"), 0, 3);
        Prompts().PushFiles({other});
        ASSERT_TRUE(f.SaveAs1Click());
        // Save As onto another name of the same file keeps the tab on the name it was opened
        // under.
        EXPECT_EQ(ed->FileName(), name);
        EXPECT_EQ(f.EditPages->tabText(0), QFileInfo(name).fileName());
        EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("<P>newold</P>\r\n"));
        EXPECT_EQ(testsupport::ReadBytes(name + ".~tmp"), QByteArray("<P>newold</P>\r\n"));
        EXPECT_FALSE(BackupExists(other));
        EXPECT_FALSE(ed->isModified());
        // Each kind of link gets its own window, and the prompt script is cleared so nothing
        // carries over into the next round.
        DestroyForm();
        Prompts().Clear();
    }
}

TEST_F(MainWinTest, FailedSaveAsKeepsTheOldNameAndBackup) {
    TMainForm &f = MakeForm();
    const QString oldName = WriteFile("old.html", "<P>old</P>\r\n");
    TMyEdit *ed = OpenTab(oldName);
    ed->insertAt(QStringLiteral("new"), 0, 3);
    // The folder does not exist, so the write fails before anything is created.
    const QString bad = Dir() + "missing-folder/new.html";
    Prompts().PushFiles({bad});
    EXPECT_FALSE(f.SaveAs1Click());
    EXPECT_EQ(ed->FileName(), oldName);
    EXPECT_EQ(f.EditPages->tabText(0), QStringLiteral("old.html"));
    EXPECT_TRUE(BackupExists(oldName));
    EXPECT_TRUE(ed->isModified());
    // The second line of the error names the folder that is missing, not the file.
    EXPECT_TRUE(Shown().contains(QStringLiteral("Ошибка при сохранении файла ") + bad + "\n" +
                                 "Нет такого файла или каталога: " + Dir() + "missing-folder."))
        << Shown().join(" | ").toStdString();
    // Cancelling the dialog changes nothing and says nothing more.
    const int shown = int(Shown().size());
    // Nothing was scripted for the dialog this time, so it returns no name, which Save As treats
    // as a cancel.
    EXPECT_FALSE(f.SaveAs1Click());
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_EQ(ed->FileName(), oldName);
}

// A save that fails says why on a second line of its one box: a size limit
// (as on a full disk) and, for Save As, a folder that may not be written or
// that is a file. The tab stays modified and the
// file as it was.
TEST_F(MainWinTest, AFailedSaveSaysWhy) {
    TMainForm &f = MakeForm();
    // The page sits in a folder that is made read-only below; the page itself is only used to
    // create that folder.
    const QString locked = WriteFile("locked/page.html", "<P>old</P>\r\n");
    const QString big = WriteFile("big.html", "<P>old</P>\r\n");
    WriteFile("plain", "x");
    // Read and search for owner and group, with no write bit, so no file can be created in the
    // folder.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile(Dir() + "locked").setPermissions(readOnly));
    struct Case {
        QString what;
        QString file;
        QString saveAs;   // empty: Save
        // rlim_t is the type of a POSIX resource limit; the 100 here is smaller than the 200
        // characters inserted below.
        rlim_t limit;   // 0: none
        QString reason;
    };
    const std::vector<Case> cases = {
        {"Save As into a read-only folder", big, Dir() + "locked/new.html", 0,
         "Нет прав на запись в каталог " + Dir() + "locked."},
        {"size limit", big, "", 100, "Файл больше, чем разрешено записывать этой программе."},
        {"Save As into a folder that is a file", big, Dir() + "plain/new.html", 0,
         "Часть пути к файлу не является каталогом: " + Dir() + "plain."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        TMyEdit *ed = OpenTab(c.file);
        ASSERT_NE(ed, nullptr);
        // Two hundred characters put the text well over the 100-byte limit of the size case.
        ed->insertAt(QString(200, 'x'), 0, 0);
        Prompts().Clear();
        {
            // The permission checks are made while this object lives; if the folder can still be
            // written, as where permission bits are not enforced, the read-only case is skipped
            // and its tab closed.
            const PermissionBitsBind bind;
            if (c.saveAs.startsWith(Dir() + "locked/") &&
                PermissionBitsBind::MayWrite(QFile::encodeName(Dir() + "locked").constData())) {
                GTEST_LOG_(INFO) << "the permission bits do not bind here";
                ASSERT_TRUE(f.CloseEditor(ed, false, true));
                continue;
            }
            // The size limit is set only inside this block, so it is lifted again before the file
            // is read back below.
            std::optional<FileSizeLimit> limit;
            if (c.limit > 0) limit.emplace(c.limit);
            if (c.saveAs.isEmpty()) {
                EXPECT_FALSE(f.Save1Click());
            } else {
                Prompts().PushFiles({c.saveAs});
                EXPECT_FALSE(f.SaveAs1Click());
            }
        }
        // Save reports the tab's own file, while Save As reports the name chosen in the dialog.
        const QString target = c.saveAs.isEmpty() ? c.file : c.saveAs;
        const QString message = "Ошибка при сохранении файла " + target + "\n" + c.reason;
        EXPECT_EQ(Shown(), QStringList{message});
        EXPECT_TRUE(ed->isModified());
        // Every failure leaves the original file's bytes as they were.
        EXPECT_EQ(testsupport::ReadBytes(c.file), "<P>old</P>\r\n");
        ASSERT_TRUE(f.CloseEditor(ed, false, true));
    }
    // Write access is given back to the owner, since removing the folder's entries afterwards
    // needs it.
    ASSERT_TRUE(QFile(Dir() + "locked").setPermissions(readOnly | QFile::WriteOwner));
}

// A file the user may write in a folder the user may not: the tab's save
// writes the file itself, and nothing new appears in the folder.
TEST_F(MainWinTest, ATabWhoseFolderIsReadOnlyIsSaved) {
    TMainForm &f = MakeForm();
    const QString page = WriteFile("locked/page.html", "<P>old</P>\r\n");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile(Dir() + "locked").setPermissions(readOnly));
    // The folder's full listing, hidden entries included, so any temporary or backup file created
    // by the save would show.
    const QStringList listing = QDir(Dir() + "locked").entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    bool saved = false, modified = true;
    {
        const PermissionBitsBind bind;
        if (PermissionBitsBind::MayWrite(QFile::encodeName(Dir() + "locked").constData())) {
            // Write access is restored before skipping, because GTEST_SKIP returns from the test
            // at once.
            ASSERT_TRUE(QFile(Dir() + "locked").setPermissions(readOnly | QFile::WriteOwner));
            GTEST_SKIP() << "the permission bits do not bind here";
        }
        TMyEdit *ed = OpenTab(page);
        ASSERT_NE(ed, nullptr);
        ed->insertAt(QStringLiteral("<P>new</P>\r\n"), 0, 0);
        // The results are only recorded here and checked after the permissions are restored, so a
        // failed check cannot leave the folder locked.
        saved = f.Save1Click();
        modified = ed->isModified();
    }
    ASSERT_TRUE(QFile(Dir() + "locked").setPermissions(readOnly | QFile::WriteOwner));
    EXPECT_TRUE(saved) << Shown().join('|').toStdString();
    EXPECT_FALSE(modified);
    EXPECT_EQ(testsupport::ReadBytes(page), "<P>new</P>\r\n<P>old</P>\r\n");
    // Identical listings mean the save wrote the existing file in place and created nothing beside
    // it.
    EXPECT_EQ(QDir(Dir() + "locked").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
}

TEST_F(MainWinTest, SaveAllWithProjectOnlySkipsModifiedOutsideFiles) {
    TMainForm &f = MakeForm();
    TMyEdit *modified = OpenTab(WriteFile("m.txt", "m\r\n"));
    TMyEdit *plain = OpenTab(WriteFile("p.txt", "p\r\n"));
    modified->insertAt(QStringLiteral("X"), 0, 0);
    testsupport::WriteBytes(plain->FileName(), "changed on disk\r\n");
    // With true, the modified tab is skipped while the unmodified one is written, replacing what
    // another program put on disk.
    ASSERT_TRUE(f.SaveAllFiles(true));
    EXPECT_EQ(testsupport::ReadBytes(modified->FileName()), QByteArray("m\r\n"));
    EXPECT_EQ(testsupport::ReadBytes(plain->FileName()), QByteArray("p\r\n"));   // rewritten
    // The first tab is left active after this kind of save.
    EXPECT_EQ(f.ActiveEditor(), modified);   // the first tab
    // The menu command saves the modified tab too.
    f.SaveAll1Click();
    EXPECT_EQ(testsupport::ReadBytes(modified->FileName()), QByteArray("Xm\r\n"));
}

TEST_F(MainWinTest, SaveAllNamesBlankTabsOrSkipsThem) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
    TMyEdit *blank = f.ActiveEditor();
    blank->setText(QStringLiteral("fresh"));
    // An empty answer cancels the name dialog; the untitled tab is skipped and the save as a whole
    // still succeeds.
    Prompts().PushFiles({});   // cancelled: skipped
    EXPECT_TRUE(f.SaveAllFiles(false));
    EXPECT_TRUE(blank->FileName().isEmpty());
    const QString name = Dir() + "fresh.txt";
    Prompts().PushFiles({name});
    EXPECT_TRUE(f.SaveAllFiles(false));
    EXPECT_EQ(blank->FileName(), name);
    // The saved text gains a final CR LF, as every save does.
    EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("fresh\r\n"));
    EXPECT_TRUE(BackupExists(name));
}

// The save dialogs of Save As and of Save All on an untitled tab carry the
// command's name in the window's language.
TEST_F(MainWinTest, SaveDialogsAreTitledWithTheSaveAsCommand) {
    TMainForm &f = MakeForm();
    OpenTab(WriteFile("a.html", "<P>\r\n"));
    f.Newblank1Click();
    f.ActiveEditor()->setText(QStringLiteral("fresh"));
    // Collects the text of every save dialog asked since the last call, then clears the history so
    // that each round sees only its own dialogs.
    const auto titles = [this] {
        QStringList seen;
        for (const ScriptedPrompt::Asked &a : Prompts().History())
            if (a.kind == "save") seen << a.text;
        Prompts().Clear();
        return seen;
    };
    struct Case {
        const char *language;
        QString title;
    };
    for (const Case &c : {Case{"as built", "Save As"}, Case{"shipped", "Сохранить как"}}) {
        SCOPED_TRACE(c.language);
        if (c.title != "Save As") {
            // The second round loads the shipped language and applies it to the open window before
            // the dialogs are asked.
            LangIni = ShippedLanguage(Home());
            ASSERT_NE(LangIni, nullptr);
            ApplyLanguage({&f}, LangIni.get());
        }
        // The titled tab is made active so that Save As shows its dialog for a named file.
        f.EditPages->setCurrentIndex(0);
        EXPECT_FALSE(f.SaveAs1Click());   // cancelled
        EXPECT_TRUE(f.SaveAllFiles(false));   // the untitled tab's dialog cancelled
        // Two dialogs per round, one from Save As and one from Save All's untitled tab, both with
        // the same title.
        EXPECT_EQ(titles(), QStringList({c.title, c.title}));
    }
}

// ------------------------------------------------------------- closing

TEST_F(MainWinTest, NoOnCloseRestoresTheLastSave) {
    TMainForm &f = MakeForm();
    const QString file = WriteFile("doc.txt", "v1\r\n");
    TMyEdit *ed = OpenTab(file);
    ed->setText(QStringLiteral("v2"));
    ASSERT_TRUE(f.Save1Click());
    ed->setText(QStringLiteral("v3"));
    // A keep-state write (as a preview does) puts the unsaved text on disk.
    ASSERT_TRUE(f.SaveEditor(ed, true));
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("v3\r\n"));
    Prompts().PushAnswer(MsgResult::No);
    // No writes the backup back over the file and removes the backup.
    EXPECT_TRUE(f.CloseEditor(ed, true, false));
    EXPECT_EQ(Shown().last(), QStringLiteral("Сохранить изменения в файл ") + file + "?");
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("v2\r\n"));
    EXPECT_FALSE(BackupExists(file));
    EXPECT_EQ(f.EditorCount(), 0);
}

TEST_F(MainWinTest, NoOnCloseLeavesAFileAnotherProgramChanged) {
    TMainForm &f = MakeForm();
    const QString file = WriteFile("doc.txt", "v1\r\n");
    TMyEdit *ed = OpenTab(file);
    ed->setText(QStringLiteral("v2"));
    // The keep-state write puts the tab's text on disk while the backup still holds v1.
    ASSERT_TRUE(f.SaveEditor(ed, true));
    testsupport::WriteBytes(file, "written by another program\r\n");
    // No to reloading it, then No to saving the tab's changes.
    f.SetSkipFileCheck(0);
    ed->TimeStamp = Now() - 60.0 / 86400.0;   // a minute ago
    Prompts().PushAnswer(MsgResult::No);
    // Activating the program runs the check, which asks whether to reload; No keeps the tab's
    // text.
    f.AppEventsActivate();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().endsWith(QStringLiteral("Перегрузить этот файл?")));
    Prompts().PushAnswer(MsgResult::No);
    EXPECT_TRUE(f.CloseEditor(ed, true, false));
    // The file on disk no longer matches what the tab last wrote, so No does not bring back the
    // backup and says so; the other program's bytes stay.
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл ") + file +
                                  QStringLiteral(" изменен другой программой; резервная копия не восстановлена."));
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("written by another program\r\n"));
    EXPECT_FALSE(BackupExists(file));
    EXPECT_EQ(f.EditorCount(), 0);
}

// "No" to saving writes nothing: a file that still holds what was last
// loaded or saved keeps its inode and its date, whichever command closes the
// tab. Where a preview put the typed text on disk, "No" still brings back the
// last save.
TEST_F(MainWinTest, NoOnCloseLeavesAnUnchangedFileAsItIs) {
    struct Route {
        const char *what;
        void (*close)(TMainForm &);
    };
    const Route routes[] = {
        {"Ctrl+F4", [](TMainForm &f) { f.Close1->trigger(); }},
        {"Close All", [](TMainForm &f) { f.CloseAll1->trigger(); }},
        {"closing the program (Alt+X)", [](TMainForm &f) { f.Exit1->trigger(); }},
    };
    // Counts the rounds so each gets its own file name, as files of earlier rounds stay in the
    // same folder.
    int n = 0;
    for (const Route &route : routes) {
        for (const bool previewed : {false, true}) {
            SCOPED_TRACE(std::string(route.what) + (previewed ? ", after a preview" : ""));
            TMainForm &f = MakeForm();
            const QString file = WriteFile(QStringLiteral("doc%1.html").arg(++n), "<P>v1\r\n");
            // An old date is set first, so that any rewrite during the round changes the date that
            // is compared at the end.
            ASSERT_TRUE(DateInThePast(file));
            const auto before = InodeAndDate(file);
            TMyEdit *ed = OpenTab(file);
            ASSERT_NE(ed, nullptr);
            ASSERT_TRUE(BackupExists(file));
            // One typed key makes the tab modified without writing anything to disk.
            QTest::keyClick(ed, Qt::Key_X);
            ASSERT_TRUE(ed->isModified());
            if (previewed) {
                // A keep-state write, as a preview does, puts the typed key on disk, so No has
                // something to undo.
                ASSERT_TRUE(f.SaveEditor(ed, true));
                ASSERT_EQ(testsupport::ReadBytes(file), QByteArray("x<P>v1\r\n"));
            }
            Prompts().Clear();
            Prompts().PushAnswer(MsgResult::No);
            // Each route must ask exactly one question and close the tab.
            route.close(f);
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("Сохранить изменения в файл ") + file + "?"});
            EXPECT_EQ(f.EditorCount(), 0);
            EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("<P>v1\r\n"));
            EXPECT_FALSE(BackupExists(file));
            if (!previewed) {
                // Only without a preview is the file unchanged on disk, so only then must No leave
                // its inode and date untouched; after a preview the restore has to write it.
                EXPECT_EQ(InodeAndDate(file), before);
            }
        }
    }
}

TEST_F(MainWinTest, CloseSavesTheTabBeingClosedNotTheActiveOne) {
    TMainForm &f = MakeForm();
    TMyEdit *first = OpenTab(WriteFile("first.txt", "1\r\n"));
    TMyEdit *second = OpenTab(WriteFile("second.txt", "2\r\n"));
    first->setText(QStringLiteral("1 edited"));
    second->setText(QStringLiteral("2 edited"));
    ASSERT_EQ(f.ActiveEditor(), second);
    const QString secondName = second->FileName();
    // Yes is the answer to the question about the first tab, even though the second is active.
    Prompts().PushAnswer(MsgResult::Yes);
    EXPECT_TRUE(f.CloseEditor(first, true, false));
    EXPECT_EQ(testsupport::ReadBytes(Dir() + "first.txt"), QByteArray("1 edited\r\n"));
    EXPECT_EQ(testsupport::ReadBytes(secondName), QByteArray("2\r\n"));
    ASSERT_EQ(f.EditorCount(), 1);
    // The active tab is neither saved nor closed by closing another one.
    EXPECT_TRUE(second->isModified());
}

TEST_F(MainWinTest, CloseKeepsTheTabWhenTheSaveFailsOrIsCancelled) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("sub/doc.txt", "1\r\n"));
    ed->setText(QStringLiteral("precious"));
    // The folder holding the file is removed, so saving the file must fail.
    ASSERT_TRUE(QDir(Dir() + "sub").removeRecursively());
    Prompts().PushAnswer(MsgResult::Yes);
    // Yes with a failing save keeps the tab with its text and returns false.
    EXPECT_FALSE(f.CloseEditor(ed, true, false));
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(ed->text(), QStringLiteral("precious"));
    EXPECT_TRUE(ed->isModified());
    // Saving without a question (as the tree's removal asks) fails alike.
    EXPECT_FALSE(f.CloseEditor(ed, false, false));
    EXPECT_EQ(f.EditorCount(), 1);
    // Cancel closes nothing.
    Prompts().PushAnswer(MsgResult::Cancel);
    EXPECT_FALSE(f.CloseEditor(ed, true, false));
    EXPECT_EQ(f.EditorCount(), 1);
    // A modified blank tab whose name dialog is cancelled stays too.
    f.Newblank1Click();
    TMyEdit *blank = f.ActiveEditor();
    blank->setText(QStringLiteral("draft"));
    Prompts().PushAnswer(MsgResult::Yes);
    // Yes on an untitled tab opens a name dialog; with nothing scripted it is cancelled and the
    // tab stays.
    EXPECT_FALSE(f.CloseEditor(blank, true, false));
    EXPECT_EQ(f.EditorCount(), 2);
    // Closing without saving always works.
    EXPECT_TRUE(f.CloseEditor(blank, false, true));
    EXPECT_TRUE(f.CloseEditor(ed, false, true));
    EXPECT_EQ(f.EditorCount(), 0);
}

// A blank tab is named in the window's language, on its tab and in the
// question before it closes; a file's tab keeps the file's name. A tab saved
// under a name takes it.
TEST_F(MainWinTest, ABlankTabIsNamedInTheWindowsLanguage) {
    struct Case {
        const char *language;
        QString name;
    };
    for (const Case &c : {Case{"none", "Untitled"}, Case{"shipped", "Безымянный"}}) {
        SCOPED_TRACE(c.language);
        // A copy of the shipped language placed in the home folder makes the window start in it,
        // as the check on LangIni after MakeForm shows.
        if (c.name != "Untitled") ASSERT_TRUE(QFile::copy(ShippedLanguageFile(), Home() + "Russian.loc"));
        TMainForm &f = MakeForm();
        ASSERT_EQ(LangIni != nullptr, c.name != "Untitled");
        f.Newblank1Click();
        TMyEdit *blank = f.ActiveEditor();
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(f.EditPages->tabText(f.EditPages->indexOf(blank)), c.name);
        blank->setText(QStringLiteral("draft"));
        Prompts().PushAnswer(MsgResult::Cancel);
        f.Close1Click();
        // The question uses the blank tab's own name; only the name changes with the language, and
        // Cancel keeps the tab.
        EXPECT_EQ(Shown(), QStringList({"Сохранить изменения в файл " + c.name + "?"}));
        EXPECT_EQ(f.EditorCount(), 1);

        const QString saved = Dir() + c.language + ".txt";
        Prompts().PushFiles({saved});
        // After Save As the caption is the file name, whatever the language.
        ASSERT_TRUE(f.SaveAs1Click());
        EXPECT_EQ(f.EditPages->tabText(f.EditPages->indexOf(blank)), QFileInfo(saved).fileName());
        DestroyForm();
        Prompts().Clear();
    }
}

TEST_F(MainWinTest, BlankUnmodifiedTabClosesWithoutAQuestion) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
    // An unmodified untitled tab closes at once without a question.
    f.Close1Click();
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_TRUE(Shown().isEmpty());
    f.Close1Click();   // no tab: nothing
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MainWinTest, CloseAllStopsAtCancelAndKeepsAnUnsavedProject) {
    const SiteProject site = MakeSiteProject(Dir());
    TMainForm &f = MakeForm({site.file});
    ASSERT_NE(CurProject, nullptr);
    TMyEdit *a = OpenTab(WriteFile("a.txt", "a\r\n"));
    OpenTab(WriteFile("b.txt", "b\r\n"));
    a->setText(QStringLiteral("A"));
    // Cancel on the modified tab stops Close All there, so both tabs and the project remain.
    Prompts().PushAnswer(MsgResult::Cancel);
    f.CloseAll1Click();
    EXPECT_EQ(f.EditorCount(), 2);
    EXPECT_EQ(Shown().last(), QStringLiteral("Ошибка при закрытии файла "));
    EXPECT_NE(CurProject, nullptr);

    // The two answers are used in order: first for the modified tab, then for the modified
    // project.
    Prompts().PushAnswer(MsgResult::No);   // the modified tab
    CurProject->Modified = true;
    Prompts().PushAnswer(MsgResult::No);   // the project: it stays open
    // Both tabs close, but No about the project keeps it open with its changes.
    f.CloseAll1Click();
    EXPECT_EQ(f.EditorCount(), 0);
    ASSERT_NE(CurProject, nullptr);
    // The project file cannot be written: the project stays open with its changes.
    QFile::remove(site.file);
    QDir().mkpath(site.file);
    // Yes to saving the project makes the write fail; Close All then keeps the project open and
    // reports that the path is a folder.
    Prompts().PushAnswer(MsgResult::Yes);
    f.CloseAll1Click();
    EXPECT_NE(CurProject, nullptr);
    EXPECT_EQ(Shown().last(), QStringLiteral("Ошибка при сохранении файла ") + site.file + "\n" +
                                  QStringLiteral("Это каталог, а не файл."));
}

// ------------------------------------------------------------- backups

TEST_F(MainWinTest, BackupServicesWorkOnFilesWithoutTabs) {
    TMainForm &f = MakeForm();
    // The file has no tab, so these services work by file name alone.
    const QString file = WriteFile("x.txt", "one");
    EXPECT_TRUE(f.MakeBackup(file));
    EXPECT_EQ(testsupport::ReadBytes(file + ".~tmp"), QByteArray("one"));
    testsupport::WriteBytes(file, "two");
    // The file's changed bytes are replaced by the backup's.
    EXPECT_TRUE(f.RestoreBackup(file));
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("one"));
    // A file that holds the backup's bytes already is not written again.
    ASSERT_TRUE(DateInThePast(file));
    const auto before = InodeAndDate(file);
    // The file already holds the backup's bytes, so the restore succeeds without writing it, as
    // its unchanged inode and date show.
    EXPECT_TRUE(f.RestoreBackup(file));
    EXPECT_EQ(InodeAndDate(file), before);
    EXPECT_TRUE(f.DeleteBackup(file));
    // A second delete finds no backup and returns false, as does a restore without one.
    EXPECT_FALSE(f.DeleteBackup(file));
    EXPECT_FALSE(f.RestoreBackup(file));
}

// ------------------------------------------------------------- status bar and commands

TEST_F(MainWinTest, StatusBarShowsCaretStateModeAndFile) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("s.txt", "abc\r\ndef\r\n"));
    // Panels in order: caret position, modified state, insert or overwrite mode, and the file
    // name.
    EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("1:1"));
    EXPECT_EQ(f.StatusPanels[1]->text(), QString());
    EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Вставка"));
    EXPECT_EQ(f.StatusPanels[3]->text(), ed->FileName());
    ed->SetCaretXY(3, 2);
    // From position (3,2), one step left gives 2:2.
    f.MoveCaretBy(-1, 0);
    EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("2:2"));
    ed->insert(QStringLiteral("x"));
    EXPECT_EQ(f.StatusPanels[1]->text(), QStringLiteral("Изменен"));
    ed->setOverwriteMode(true);
    // The mode change is made straight on the editor, so the status handler is called by hand to
    // refresh the panel.
    f.mwCustomEdit1StatusChange();
    EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Замена"));
    f.Newblank1Click();
    // An untitled tab has no file name in the panel or from GetActiveFileName.
    EXPECT_EQ(f.StatusPanels[3]->text(), QString());
    EXPECT_EQ(f.GetActiveFileName(), QString());
    f.EditPages->setCurrentIndex(0);
    // Switching back to the file's tab puts its name back in the panel.
    EXPECT_EQ(f.StatusPanels[3]->text(), ed->FileName());
}

TEST_F(MainWinTest, EditCommandsWorkOnTheActiveEditor) {
    TMainForm &f = MakeForm();
    // Without a tab nothing happens.
    f.Undo1Click();
    f.Paste1Click();
    f.SelectAll1Click();
    EXPECT_EQ(f.GetSelectedText(), QString());
    TMyEdit *ed = OpenTab(WriteFile("e.txt", "hello\r\n"));
    f.SelectAll1Click();
    EXPECT_EQ(f.GetSelectedText(), QStringLiteral("hello"));
    f.Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    QApplication::clipboard()->setText(QStringLiteral("\ta\tb"));
    // The pasted leading TAB becomes four spaces, like a TAB read from a file, and the inner TAB
    // stays.
    f.Paste1Click();
    EXPECT_EQ(ed->text(), QStringLiteral("    a\tb"));
    // One undo takes back the whole paste, including the removal of the selected text it replaced.
    f.Undo1Click();
    EXPECT_EQ(ed->text(), QStringLiteral("hello"));
    f.Redo1Click();
    EXPECT_EQ(ed->text(), QStringLiteral("    a\tb"));
    f.SelectAll1Click();
    f.Cut1Click();
    EXPECT_EQ(ed->text(), QString());
}

TEST_F(MainWinTest, RecentMenuReopensFiles) {
    TMainForm &f = MakeForm();
    const QString a = WriteFile("a.txt", "a\r\n");
    const QString b = WriteFile("b.txt", "b\r\n");
    f.OpenFile(a);
    f.OpenFile(b);
    // The second file opened leads the list.
    ASSERT_EQ(SysUser->RescentFiles.mid(0, 2), (QStringList{b, a}));
    f.CloseAll1Click();
    QAction *item = nullptr;
    // The recent menu's items are labelled with full paths, so the one for a is found by its text.
    for (QAction *act : f.Rescent1->actions())
        if (act->text() == a) item = act;
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0)->FileName(), a);
    // Reopening a moved it to the front, so b is now the second entry, 11.
    f.OpenRescent(11);   // the second file of the list (b, after a moved up)
    EXPECT_EQ(f.EditorCount(), 2);
    EXPECT_EQ(f.ActiveEditor()->FileName(), b);
}

TEST_F(MainWinTest, PrintWritesTheDocument) {
    TMainForm &f = MakeForm();
    OpenTab(WriteFile("p.html", "<P>printed</P>\r\n"));
    const QString pdf = Dir() + "out.pdf";
    bool asked = false;
    // The print dialog is replaced by one that sends the output to a PDF file and accepts, so
    // nothing is shown and the output can be checked.
    f.PrintDialog = [&](QPrinter &printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    f.Print1Click();
    EXPECT_TRUE(asked);
    // A PDF of nonzero size shows the document was printed.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(MainWinTest, DroppedFilesOpenInTabs) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("target.txt", "t\r\n"));
    const QString a = WriteFile("drop1.html", "<P>\r\n");
    const QString b = WriteFile("drop2.css", "P {}\r\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // A drag of two local files over the editor must be accepted, or the drop event would not be
    // delivered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drop opens each file in a new tab in the dragged order, after the target tab.
    QApplication::sendEvent(ed->viewport(), &drop);
    ASSERT_EQ(f.EditorCount(), 3);
    EXPECT_EQ(f.GetEditor(1)->FileName(), a);
    EXPECT_EQ(f.GetEditor(2)->FileName(), b);
    // The dropped names are not inserted into the text of the tab they were dropped on.
    EXPECT_EQ(ed->text(), QStringLiteral("t"));
}

// ------------------------------------------------------------- keyboard focus

TEST_F(MainWinTest, NewAndOpenedTabsTakeTheKeyboard) {
    const SiteProject site = MakeSiteProject(Dir());
    const QString page = WriteFile("page.txt", "page\r\n");
    const QString other = WriteFile("other.txt", "other\r\n");
    const QString recent = WriteFile("recent.txt", "recent\r\n");
    RegisterSetup();
    // Started with a project and a file: the file's tab has the keyboard once
    // the window shows.
    TMainForm &f = MakeForm({site.file, page});
    ASSERT_NE(CurProject, nullptr);
    // The window is shown and activated because key presses only reach the focused widget of an
    // active window.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Typing goes where a person's keys would go.
    auto typed = [&](TMyEdit *ed) {
        // Keys sent to no widget in particular go to whichever widget has the focus, so the text
        // shows where the keyboard is.
        QTest::keyClicks(nullptr, QStringLiteral("xy"));
        // Typing at the start of the tab puts xy before any text the file already holds.
        return ed && ed->text().startsWith(QStringLiteral("xy"));
    };
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_TRUE(typed(f.ActiveEditor()));

    SysUser->AddRescent(recent);
    const struct {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"Ctrl+N", [&] { QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier); }},
        {"Ctrl+O",
         [&] {
             Prompts().PushFiles({other});
             QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
         }},
        {"recent list", [&] { f.OpenRescent(10 + int(SysUser->RescentFiles.indexOf(recent))); }},
        {"project tree",
         [&] {
             f.ProjTree->setCurrentItem(f.FindUnitNode(1, 0));   // style.css
             f.ProjTreeDblClick();
         }},
    };
    // Each way must add exactly one tab, so the count rises by one a round.
    int tabs = f.EditorCount();
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        // The keyboard is elsewhere first.
        f.ProjTree->setFocus();
        ASSERT_TRUE(f.ProjTree->hasFocus());
        w.open();
        ASSERT_EQ(f.EditorCount(), ++tabs);
        EXPECT_TRUE(typed(f.ActiveEditor()));
    }
    // None of the ways may show a message; the join puts any that appeared into the failure
    // output.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('|').toStdString();
}

// ------------------------------------------------------------- tab pop-up menu

TEST_F(MainWinTest, TheTabMenuActsOnTheTabItOpenedOn) {
    TMainForm &f = MakeForm();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TMyEdit *first = OpenTab(WriteFile("first.txt", "1\r\n"));
    TMyEdit *second = OpenTab(WriteFile("second.txt", "2\r\n"));
    ASSERT_EQ(f.ActiveEditor(), second);
    QTabBar *bar = f.EditPages->tabBar();
    // A right click at the centre of tab 0, while tab 1 is active.
    const QPoint at = bar->tabRect(0).center();
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &right);
    ASSERT_TRUE(f.PagesPopUp->isVisible());
    // Opening the menu makes its tab the active one, which is how its commands find the tab.
    EXPECT_EQ(f.ActiveEditor(), first);
    // Its Close item closes the tab the menu was opened on.
    QTest::mouseClick(f.PagesPopUp, Qt::LeftButton, {}, f.PagesPopUp->actionGeometry(f.Close1).center());
    // The menu is hidden by hand in case the click left it showing.
    f.PagesPopUp->hide();
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0), second);
}

// ------------------------------------------------------------- dialog filters

namespace {
// Records the filter of every file dialog and answers from the script.
class FilterRecorder : public ScriptedPrompt {
public:
    QStringList filters;
    // Records the filter, then answers from the script; nothing is scripted here, so each dialog
    // is cancelled.
    QStringList OpenFiles(const FileDialogOptions &o) override {
        filters << o.filter;
        return ScriptedPrompt::OpenFiles(o);
    }
    QString SaveFile(const FileDialogOptions &o) override {
        filters << o.filter;
        return ScriptedPrompt::SaveFile(o);
    }
};
}   // namespace

TEST_F(MainWinTest, FileDialogsShowOnePatternListPerFilterUnderTheTypesNames) {
    TMainForm &f = MakeForm();
    OpenTab(WriteFile("a.html", "<P>\r\n"));
    auto recorder = std::make_shared<FilterRecorder>();
    // The recorder replaces the prompt, so the three commands below show their dialogs to it.
    SetPrompt(recorder);
    f.Open1Click();
    f.SaveAs1Click();
    f.OpenProject1Click();
    // One filter each from File/Open, Save As and Open Project, in that order.
    ASSERT_EQ(recorder->filters.size(), 3);
    // Open and Save As offer the same list of file types.
    EXPECT_EQ(recorder->filters[1], recorder->filters[0]);
    // Each shown entry must be a name followed by exactly one parenthesised list of patterns, with
    // no parentheses inside either part.
    const QRegularExpression onePatternList(QStringLiteral("^[^()]+ \\([^()]+\\)$"));
    for (const QString &filter : recorder->filters)
        for (const QString &shown : QtPrompt::QtFilter(filter).split(QStringLiteral(";;")))
            EXPECT_TRUE(onePatternList.match(shown).hasMatch()) << shown.toStdString();
    const QStringList files = QtPrompt::QtFilter(recorder->filters[0]).split(QStringLiteral(";;"));
    // Nineteen file types, HTML first and All last.
    ASSERT_EQ(files.size(), 19);
    EXPECT_EQ(files[0], QStringLiteral("HTML (*.html *.htm *.shtml *.shtm *.xhtml)"));
    EXPECT_EQ(files[1], QStringLiteral("Style Sheet (*.css)"));
    // Only the first two words of this entry's name are checked.
    EXPECT_EQ(files[10].section(' ', 0, 1), QStringLiteral("Over text"));
    EXPECT_EQ(files[18], QStringLiteral("All (*)"));
    // The project dialog offers project files and then all files.
    EXPECT_EQ(QtPrompt::QtFilter(recorder->filters[2]), QStringLiteral("Kestova project (*.zrd);;All (*)"));
}
