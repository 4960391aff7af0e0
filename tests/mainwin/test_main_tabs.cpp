// The document tabs of the main window: opening, the tab services, saving,
// Save As, closing with its questions, backups, the status bar and the
// editing commands.
#include "mainwin_support.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/ProjectHost.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {
QString LexerName(const TMyEdit *ed) {
    return ed->lexer() ? QString::fromLatin1(ed->lexer()->language()) : QString();
}
bool BackupExists(const QString &file) { return QFileInfo::exists(file + ".~tmp"); }
}

// ------------------------------------------------------------- opening

TEST_F(MainWinTest, OpenFileRefusesMissingAndAlreadyOpenFiles) {
    TMainForm &f = MakeForm();
    f.OpenFile(Dir() + "none.html");
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Файл не найден")});
    EXPECT_EQ(f.EditorCount(), 0);

    const QString upper = WriteFile("Page.html", "<P>\r\n");
    WriteFile("page.html", "<P>\r\n");
    f.OpenFile(upper);
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.EditPages->tabText(0), QStringLiteral("Page.html"));
    EXPECT_EQ(f.StatusPanels[3]->text(), upper);
    EXPECT_TRUE(BackupExists(upper));
    f.OpenFile(Dir() + "page.html");   // the names compare without case
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл с указанным именем уже загружен."));
    EXPECT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.FindEditorByFileName(Dir() + "PAGE.HTML"), 0);
    EXPECT_EQ(f.FindEditorByFileName(Dir() + "other.html"), -1);
    EXPECT_EQ(SysUser->RescentFiles.value(0), upper);
}

TEST_F(MainWinTest, HighlighterFollowsTheFileTypeTable) {
    MakeForm();
    const struct {
        const char *name;
        const char *language;
    } cases[] = {{"page.HTM", "HTML"}, {"s.css", "CSS"},      {"a.js", "JavaScript"}, {"b.vbs", "VBScript"},
                 {"c.php", "PHP"},     {"d.pl", "Perl"},     {"e.java", "Java"},     {"f.sql", "SQL"},
                 {"g.cpp", "C++"},     {"h.pas", "Pascal"}, {"notes.xyz", ""},      {"noext", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMyEdit *ed = OpenTab(WriteFile(QString::fromLatin1(c.name), "x\r\n"));
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(LexerName(ed), QString::fromLatin1(c.language));
    }
}

TEST_F(MainWinTest, FiftyTabsAtMost) {
    TMainForm &f = MakeForm();
    for (int i = 0; i < MaxEditorTabs; ++i) f.Newblank1Click();
    ASSERT_EQ(f.EditorCount(), 50);
    EXPECT_TRUE(Shown().isEmpty());
    f.Newblank1Click();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Невозможно создать более 50 страниц.")});
    EXPECT_THROW(f.NewEditorPage(), std::runtime_error);
    const QString page = WriteFile("a.html", "<P>\r\n");
    f.OpenFile(page);
    // The refusal is the only message of the open command.
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(Shown().last(), QStringLiteral("Невозможно создать более 50 страниц."));
    EXPECT_EQ(f.EditorCount(), 50);
    EXPECT_EQ(f.FindEditorByFileName(page), -1);
    EXPECT_FALSE(BackupExists(page));
}

TEST_F(MainWinTest, UnreadableFileLeavesNoTab) {
    TMainForm &f = MakeForm();
    QDir().mkpath(Dir() + "folder.html");
    EXPECT_FALSE(f.OpenFileInTab(Dir() + "folder.html", -1, -1));
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_EQ(Shown().value(0), QStringLiteral("Ошибка при загрузке файла ") + Dir() + "folder.html");
}

TEST_F(MainWinTest, ProjectLoadOpensTheTreeAndReopensItsTabs) {
    const SiteProject site = MakeSiteProject(Dir(), true);
    TMainForm &f = MakeForm();
    f.OpenFile(site.file);
    ASSERT_NE(CurProject, nullptr);
    ASSERT_EQ(f.EditorCount(), 1);
    TMyEdit *ed = f.GetEditor(0);
    EXPECT_EQ(ed->FileName(), site.index);
    EXPECT_EQ(ed->UnitIndex, 0);
    EXPECT_EQ(ed->RootIndex, 0);
    EXPECT_EQ(LexerName(ed), QStringLiteral("HTML"));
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
// A host that passes everything to the main window's but fails while the
// project's tree is being built.
class ThrowingHost : public IProjectHost {
public:
    explicit ThrowingHost(IProjectHost &inner) : inner_(inner) {}
    void ClearProjectTree() override { inner_.ClearProjectTree(); }
    TProjNode AddProjectNode(TProjNode, TProjNodeKind, const QString &, void *, int) override {
        throw std::runtime_error("tree failure");
    }
    void ShowProjectSheet(bool v) override { inner_.ShowProjectSheet(v); }
    int EditorCount() override { return inner_.EditorCount(); }
    TProjEditor GetEditor(int i) override { return inner_.GetEditor(i); }
    TProjEditor FindEditorByFileName(const QString &n) override { return inner_.FindEditorByFileName(n); }
    TProjEditor FindEditorForUnit(int u, int r) override { return inner_.FindEditorForUnit(u, r); }
    void GetEditorUnit(TProjEditor e, int &u, int &r) override { inner_.GetEditorUnit(e, u, r); }
    void SetEditorUnit(TProjEditor e, int u, int r) override { inner_.SetEditorUnit(e, u, r); }
    bool IsEditorModified(TProjEditor e) override { return inner_.IsEditorModified(e); }
    bool OpenFileInTab(const QString &n, int u, int r) override { return inner_.OpenFileInTab(n, u, r); }
    void AddMessage(const QString &t, const QString &n, int x, int y, int u, int r) override {
        inner_.AddMessage(t, n, x, y, u, r);
    }
    void ProcessEvents() override {}

private:
    IProjectHost &inner_;
};
}

TEST_F(MainWinTest, ProjectLoadThatThrowsIsAFailedLoad) {
    const SiteProject site = MakeSiteProject(Dir());
    TMainForm &f = MakeForm();
    IProjectHost *own = ProjectHost();
    ThrowingHost failing(*own);
    SetProjectHost(&failing);
    f.OpenFile(site.file);
    SetProjectHost(own);
    EXPECT_EQ(CurProject, nullptr);
    ASSERT_EQ(Shown().size(), 1);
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
    EXPECT_FALSE(SysUser->RescentProjects.contains(other));
}

// ------------------------------------------------------------- saving

TEST_F(MainWinTest, SaveRoundTripsBytesByTheTabAndSpaceRules) {
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b) high.append(char(b));
    const QByteArray input = "\ta\tb\r\n\t\tx    y\r\n   z\r\n" + high + "\r\n";
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("bytes.txt", input));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(0), QStringLiteral("    a\tb\n"));
    EXPECT_EQ(ed->text(1), QStringLiteral("        x    y\n"));
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), input);
    // Spaces put at the start of a line are stored as TABs.
    ed->insertAt(QStringLiteral("        "), 2, 0);
    const QByteArray expected = "\ta\tb\r\n\t\tx    y\r\n\t\t   z\r\n" + high + "\r\n";
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), expected);
    ASSERT_TRUE(f.Save1Click());
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName()), expected);
    EXPECT_EQ(testsupport::ReadBytes(ed->FileName() + ".~tmp"), expected);

    const QByteArray cyr = QStringLiteral("<P>Привет, мир!</P>\r\n").toUtf8();
    TMyEdit *u = OpenTab(WriteFile("cyr.html", cyr));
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
    ASSERT_TRUE(f.SaveEditor(ed, false));   // not modified: the item keeps its time
    EXPECT_EQ(unit->ModifiedTime, 0);
    EXPECT_FALSE(CurProject->Modified);
    ed->insertAt(QStringLiteral("<!-- -->"), 0, 0);
    ASSERT_TRUE(f.SaveEditor(ed, true));    // keep-state: modified, project untouched
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(unit->ModifiedTime, 0);
    ASSERT_TRUE(f.SaveEditor(ed, false));
    EXPECT_FALSE(ed->isModified());
    EXPECT_GT(unit->ModifiedTime, 0);
    EXPECT_TRUE(CurProject->Modified);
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
    EXPECT_EQ(testsupport::ReadBytes(oldName), QByteArray("<P>old</P>\r\n"));
    EXPECT_FALSE(BackupExists(oldName));
    EXPECT_EQ(testsupport::ReadBytes(newName + ".~tmp"), QByteArray("<P>newold</P>\r\n"));
    EXPECT_FALSE(ed->isModified());
}

TEST_F(MainWinTest, FailedSaveAsKeepsTheOldNameAndBackup) {
    TMainForm &f = MakeForm();
    const QString oldName = WriteFile("old.html", "<P>old</P>\r\n");
    TMyEdit *ed = OpenTab(oldName);
    ed->insertAt(QStringLiteral("new"), 0, 3);
    const QString bad = Dir() + "missing-folder/new.html";
    Prompts().PushFiles({bad});
    EXPECT_FALSE(f.SaveAs1Click());
    EXPECT_EQ(ed->FileName(), oldName);
    EXPECT_EQ(f.EditPages->tabText(0), QStringLiteral("old.html"));
    EXPECT_TRUE(BackupExists(oldName));
    EXPECT_TRUE(ed->isModified());
    EXPECT_TRUE(Shown().contains(QStringLiteral("Ошибка при сохранении файла ") + bad));
    // Cancelling the dialog changes nothing and says nothing more.
    const int shown = int(Shown().size());
    EXPECT_FALSE(f.SaveAs1Click());
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_EQ(ed->FileName(), oldName);
}

TEST_F(MainWinTest, SaveAllWithProjectOnlySkipsModifiedOutsideFiles) {
    TMainForm &f = MakeForm();
    TMyEdit *modified = OpenTab(WriteFile("m.txt", "m\r\n"));
    TMyEdit *plain = OpenTab(WriteFile("p.txt", "p\r\n"));
    modified->insertAt(QStringLiteral("X"), 0, 0);
    testsupport::WriteBytes(plain->FileName(), "changed on disk\r\n");
    ASSERT_TRUE(f.SaveAllFiles(true));
    EXPECT_EQ(testsupport::ReadBytes(modified->FileName()), QByteArray("m\r\n"));
    EXPECT_EQ(testsupport::ReadBytes(plain->FileName()), QByteArray("p\r\n"));   // rewritten
    EXPECT_EQ(f.ActiveEditor(), modified);                                     // the first tab
    f.SaveAll1Click();
    EXPECT_EQ(testsupport::ReadBytes(modified->FileName()), QByteArray("Xm\r\n"));
}

TEST_F(MainWinTest, SaveAllNamesBlankTabsOrSkipsThem) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
    TMyEdit *blank = f.ActiveEditor();
    blank->setText(QStringLiteral("fresh"));
    Prompts().PushFiles({});   // cancelled: skipped
    EXPECT_TRUE(f.SaveAllFiles(false));
    EXPECT_TRUE(blank->FileName().isEmpty());
    const QString name = Dir() + "fresh.txt";
    Prompts().PushFiles({name});
    EXPECT_TRUE(f.SaveAllFiles(false));
    EXPECT_EQ(blank->FileName(), name);
    EXPECT_EQ(testsupport::ReadBytes(name), QByteArray("fresh\r\n"));
    EXPECT_TRUE(BackupExists(name));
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
    ASSERT_TRUE(f.SaveEditor(ed, true));
    testsupport::WriteBytes(file, "written by another program\r\n");
    // No to reloading it, then No to saving the tab's changes.
    f.SetSkipFileCheck(0);
    ed->TimeStamp = Now() - 60.0 / 86400.0;   // a minute ago
    Prompts().PushAnswer(MsgResult::No);
    f.AppEventsActivate();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().endsWith(QStringLiteral("Перегрузить этот файл?")));
    Prompts().PushAnswer(MsgResult::No);
    EXPECT_TRUE(f.CloseEditor(ed, true, false));
    EXPECT_EQ(Shown().last(), QStringLiteral("Файл ") + file +
                                  QStringLiteral(" изменен другой программой; резервная копия не восстановлена."));
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("written by another program\r\n"));
    EXPECT_FALSE(BackupExists(file));
    EXPECT_EQ(f.EditorCount(), 0);
}

TEST_F(MainWinTest, CloseSavesTheTabBeingClosedNotTheActiveOne) {
    TMainForm &f = MakeForm();
    TMyEdit *first = OpenTab(WriteFile("first.txt", "1\r\n"));
    TMyEdit *second = OpenTab(WriteFile("second.txt", "2\r\n"));
    first->setText(QStringLiteral("1 edited"));
    second->setText(QStringLiteral("2 edited"));
    ASSERT_EQ(f.ActiveEditor(), second);
    const QString secondName = second->FileName();
    Prompts().PushAnswer(MsgResult::Yes);
    EXPECT_TRUE(f.CloseEditor(first, true, false));
    EXPECT_EQ(testsupport::ReadBytes(Dir() + "first.txt"), QByteArray("1 edited\r\n"));
    EXPECT_EQ(testsupport::ReadBytes(secondName), QByteArray("2\r\n"));
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_TRUE(second->isModified());
}

TEST_F(MainWinTest, CloseKeepsTheTabWhenTheSaveFailsOrIsCancelled) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("sub/doc.txt", "1\r\n"));
    ed->setText(QStringLiteral("precious"));
    ASSERT_TRUE(QDir(Dir() + "sub").removeRecursively());
    Prompts().PushAnswer(MsgResult::Yes);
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
    EXPECT_FALSE(f.CloseEditor(blank, true, false));
    EXPECT_EQ(f.EditorCount(), 2);
    // Closing without saving always works.
    EXPECT_TRUE(f.CloseEditor(blank, false, true));
    EXPECT_TRUE(f.CloseEditor(ed, false, true));
    EXPECT_EQ(f.EditorCount(), 0);
}

TEST_F(MainWinTest, BlankUnmodifiedTabClosesWithoutAQuestion) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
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
    Prompts().PushAnswer(MsgResult::Cancel);
    f.CloseAll1Click();
    EXPECT_EQ(f.EditorCount(), 2);
    EXPECT_EQ(Shown().last(), QStringLiteral("Ошибка при закрытии файла "));
    EXPECT_NE(CurProject, nullptr);

    Prompts().PushAnswer(MsgResult::No);   // the modified tab
    CurProject->Modified = true;
    Prompts().PushAnswer(MsgResult::No);   // the project: it stays open
    f.CloseAll1Click();
    EXPECT_EQ(f.EditorCount(), 0);
    ASSERT_NE(CurProject, nullptr);
    // The project file cannot be written: the project stays open with its changes.
    QFile::remove(site.file);
    QDir().mkpath(site.file);
    Prompts().PushAnswer(MsgResult::Yes);
    f.CloseAll1Click();
    EXPECT_NE(CurProject, nullptr);
    EXPECT_EQ(Shown().last(), QStringLiteral("Ошибка при сохранении файла ") + site.file);
}

// ------------------------------------------------------------- backups

TEST_F(MainWinTest, BackupServicesWorkOnFilesWithoutTabs) {
    TMainForm &f = MakeForm();
    const QString file = WriteFile("x.txt", "one");
    EXPECT_TRUE(f.MakeBackup(file));
    EXPECT_EQ(testsupport::ReadBytes(file + ".~tmp"), QByteArray("one"));
    testsupport::WriteBytes(file, "two");
    EXPECT_TRUE(f.RestoreBackup(file));
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("one"));
    EXPECT_TRUE(f.DeleteBackup(file));
    EXPECT_FALSE(f.DeleteBackup(file));
    EXPECT_FALSE(f.RestoreBackup(file));
}

// ------------------------------------------------------------- status bar and commands

TEST_F(MainWinTest, StatusBarShowsCaretStateModeAndFile) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("s.txt", "abc\r\ndef\r\n"));
    EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("1:1"));
    EXPECT_EQ(f.StatusPanels[1]->text(), QString());
    EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Вставка"));
    EXPECT_EQ(f.StatusPanels[3]->text(), ed->FileName());
    ed->SetCaretXY(3, 2);
    f.MoveCaretBy(-1, 0);
    EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("2:2"));
    ed->insert(QStringLiteral("x"));
    EXPECT_EQ(f.StatusPanels[1]->text(), QStringLiteral("Изменен"));
    ed->setOverwriteMode(true);
    f.mwCustomEdit1StatusChange();
    EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Замена"));
    f.Newblank1Click();
    EXPECT_EQ(f.StatusPanels[3]->text(), QString());
    EXPECT_EQ(f.GetActiveFileName(), QString());
    f.EditPages->setCurrentIndex(0);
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
    f.Paste1Click();
    EXPECT_EQ(ed->text(), QStringLiteral("    a\tb"));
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
    ASSERT_EQ(SysUser->RescentFiles.mid(0, 2), (QStringList{b, a}));
    f.CloseAll1Click();
    QAction *item = nullptr;
    for (QAction *act : f.Rescent1->actions())
        if (act->text() == a) item = act;
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0)->FileName(), a);
    f.OpenRescent(11);   // the second file of the list (b, after a moved up)
    EXPECT_EQ(f.EditorCount(), 2);
    EXPECT_EQ(f.ActiveEditor()->FileName(), b);
}

TEST_F(MainWinTest, PrintWritesTheDocument) {
    TMainForm &f = MakeForm();
    OpenTab(WriteFile("p.html", "<P>printed</P>\r\n"));
    const QString pdf = Dir() + "out.pdf";
    bool asked = false;
    f.PrintDialog = [&](QPrinter &printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    f.Print1Click();
    EXPECT_TRUE(asked);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(MainWinTest, DroppedFilesOpenInTabs) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("target.txt", "t\r\n"));
    const QString a = WriteFile("drop1.html", "<P>\r\n");
    const QString b = WriteFile("drop2.css", "P {}\r\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &drop);
    ASSERT_EQ(f.EditorCount(), 3);
    EXPECT_EQ(f.GetEditor(1)->FileName(), a);
    EXPECT_EQ(f.GetEditor(2)->FileName(), b);
    EXPECT_EQ(ed->text(), QStringLiteral("t"));
}
