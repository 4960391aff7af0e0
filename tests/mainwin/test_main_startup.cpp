// Start-up and shut-down of the main window: the creation and first showing,
// the start actions, the close query and the settings saved on close, and
// the check for files changed by other programs.
#include "mainwin_support.h"
#include "FileSizeLimit.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/about.h"
#include "mainwin/pass.h"
#include "mainwin/welcome.h"
#include "model/ProjectEnv.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "utilities/IniLang.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <QTreeWidget>

namespace {
QString ReadRegString(RegHive hive, const QString &key, const QString &name = QString()) {
    TRegistry reg(hive);
    if (!reg.OpenKeyReadOnly(key)) return QStringLiteral("<no key>");
    return reg.ReadString(name);
}

// Sets a file's modification time.
void Touch(const QString &path, TDateTime when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(DateTimeToQt(when), QFileDevice::FileModificationTime));
}

constexpr double kSecond = 1.0 / 86400.0;

// Runs the action on the welcome screen once it is showing (it runs modally).
void WhenWelcomeShows(std::function<void()> action) {
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (!WelcomeForm || !WelcomeForm->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}
}   // namespace

// ------------------------------------------------------------- creation

TEST_F(MainWinTest, FirstRunWritesTheAssociationAndSeedsTheRecentLists) {
    {
        TRegistry reg(RegHive::LocalMachine);
        reg.OpenKey(QStringLiteral("\\SOFTWARE\\QOR\\ZLT\\User"), true);
        reg.WriteString(QStringLiteral("lof1"), QStringLiteral("/old/page.html"));
        reg.WriteString(QStringLiteral("lop1"), QStringLiteral("/old/site.zrd"));
    }
    TMainForm &f = MakeForm();
    EXPECT_TRUE(FirstRun);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("QOR Kestova 3.1 Standard"));
    for (RegHive hive : {RegHive::ClassesRoot, RegHive::LocalMachine}) {
        EXPECT_EQ(ReadRegString(hive, QStringLiteral("\\.zrd")), QStringLiteral("ZRDFile"));
        EXPECT_EQ(ReadRegString(hive, QStringLiteral("\\ZRDfile")), QStringLiteral("Проект QOR Kestova"));
        EXPECT_TRUE(ReadRegString(hive, QStringLiteral("\\ZRDfile\\DefaultIcon")).endsWith(QStringLiteral(", 1")));
        EXPECT_TRUE(ReadRegString(hive, QStringLiteral("\\ZRDfile\\Shell\\Open\\Command")).endsWith(" \"%1\""));
    }
    // The desktop's association, under XDG_DATA_HOME only: the desktop entry
    // names the project type, the MIME package gives it its pattern, and the
    // desktop's database is rebuilt.
    const QString entry = QString::fromUtf8(testsupport::ReadBytes(XdgData() + "applications/kestova.desktop"));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-kestova-project;\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() + "\" %f\n"));
    const QString mime = QString::fromUtf8(testsupport::ReadBytes(XdgData() + "mime/packages/kestova-filetypes.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-kestova-project\">")))
        << mime.toStdString();
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.zrd\"/>")));
    EXPECT_EQ(Launched(), QStringList{"update-mime-database " + XdgData() + "mime"});
    EXPECT_EQ(f.MessList->count(), 0);

    EXPECT_EQ(SysUser->RescentFiles, QStringList{QStringLiteral("/old/page.html")});
    EXPECT_EQ(SysUser->RescentProjects, QStringList{QStringLiteral("/old/site.zrd")});
    // The reopen sub-menu shows both, projects first.
    QStringList captions;
    for (QAction *a : f.Rescent1->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("/old/site.zrd"), QStringLiteral("/old/page.html")}));
}

TEST_F(MainWinTest, FirstRunGoesOnWhenTheClassesRootCannotBeWritten) {
    // A folder where the hive file should be: every write to it fails.
    QDir().mkpath(qEnvironmentVariable("KESTOVA_CONFIG") + "/HKEY_CLASSES_ROOT.ini");
    TRegistry::ResetCache();
    // Nor can the desktop entry be written: that is said in the message pane.
    const QString entry = XdgData() + "applications/kestova.desktop";
    QDir().mkpath(entry);
    TMainForm &f = MakeForm();
    EXPECT_EQ(ReadRegString(RegHive::LocalMachine, QStringLiteral("\\.zrd")), QStringLiteral("ZRDFile"));
    EXPECT_NE(f.ProjTree, nullptr);
    EXPECT_NE(CurrentUser, nullptr);
    ASSERT_EQ(f.MessList->count(), 1);
    EXPECT_EQ(f.MessList->item(0)->text(), QStringLiteral("Ошибка при сохранении файла ") + entry + "\n" +
                                               QStringLiteral("Это каталог, а не файл."));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char(0x7c)).toStdString();
}

// What runs killed mid-write left in the program's own folders: our stale
// temporary files go (nothing else does), and a kept copy of a file's old
// bytes is named in the message pane with the file it belongs to.
TEST_F(MainWinTest, StartUpRemovesStaleTemporariesAndNamesKeptCopies) {
    const QString dead = testsupport::EndedProcessId();
    const QString alive = QString::number(::getppid());
    const QString cache = testsupport::NewTempDir();
    const testsupport::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.toUtf8().constData());
    const QString config = qEnvironmentVariable("KESTOVA_CONFIG") + "/";
    const QStringList stale = {
        XdgData() + "applications/.kestova.desktop.kestova-" + dead + "-abc123",
        XdgData() + "mime/packages/.kestova-filetypes.xml.kestova-" + dead + "-000001",
        config + ".HKEY_CURRENT_USER.ini.kestova-" + dead + "-00000a",
        Home() + "init/.profiles.ini.kestova-" + dead + "-000002",
        Home() + "templates/HTML/.page.zlt.kestova-" + dead + "-000003",
        cache + "kestova/." + dead + "-000004.old.kestova-" + dead + "-000005",
    };
    const QStringList kept = {
        XdgData() + "applications/other.desktop",
        XdgData() + "applications/.kestova.desktop.kestova-" + alive + "-abc123",
        config + "notes.kestova-" + dead + "-abc123",
        Home() + "init/profiles.ini.bak",
    };
    for (const QString &file : stale + kept) ASSERT_TRUE(testsupport::WriteBytes(file, "x"));
    const QString page = Dir() + "page.html";
    ASSERT_TRUE(testsupport::WriteBytes(cache + "kestova/" + dead + "-000009.old", "old bytes"));
    ASSERT_TRUE(testsupport::WriteBytes(cache + "kestova/" + dead + "-000009.file", page.toUtf8()));

    TMainForm &f = MakeForm();
    for (const QString &file : stale) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    for (const QString &file : kept) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    QStringList lines;
    for (int i = 0; i < f.MessList->count(); ++i) lines << f.MessList->item(i)->text();
    EXPECT_EQ(lines, QStringList{"Запись файла " + page + " была прервана; его прежнее содержимое сохранено в " +
                                 cache + "kestova/" + dead + "-000009.old"});
    EXPECT_EQ(testsupport::ReadBytes(cache + "kestova/" + dead + "-000009.old"), "old bytes");
}

// A first run of an installed program copies the language file into the
// user's program folder; when that copy fails (here: a file-size limit
// smaller than the file), the window comes up with its layout's texts and
// the message pane says which file was not copied and why. The next start
// copies it and says nothing.
TEST_F(MainWinTest, AFirstStartThatCannotCopyTheLanguageFileSaysWhy) {
    if (qEnvironmentVariableIsSet("FIRST_START_OUT")) {   // the installed copy: start and report
        qunsetenv("KESTOVA_HOME");
        qputenv("XDG_DATA_HOME", qgetenv("FIRST_START_XDG"));
        ResetAppDir();
        {
            std::optional<FileSizeLimit> limit;
            if (const qlonglong bytes = qEnvironmentVariable("FIRST_START_LIMIT").toLongLong(); bytes > 0)
                limit.emplace(rlim_t(bytes));
            AppDir();
        }
        TMainForm &f = MakeForm();
        QStringList report{LangIni ? "language" : "no language"};
        for (int i = 0; i < f.MessList->count(); ++i) report << f.MessList->item(i)->text();
        ASSERT_TRUE(testsupport::WriteBytes(qEnvironmentVariable("FIRST_START_OUT"), report.join('\n').toUtf8()));
        return;
    }
    // The program installed in prefix: bin/ and share/kestova/ with the
    // shipped language file, file types and packages.
    const QString prefix = testsupport::NewTempDir();
    const QString exe = prefix + "bin/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QDir().mkpath(prefix + "bin");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), exe));
    const QString shared = prefix + "share/kestova/";
    const QString data = QStringLiteral(KESTOVA_SOURCE_DIR "/data/");
    ASSERT_TRUE(SeedFolder(data + "packages", shared + "packages"));
    QDir().mkpath(shared + "init");
    ASSERT_TRUE(QFile::copy(data + "init/ft.ini", shared + "init/ft.ini"));
    ASSERT_TRUE(QFile::copy(data + "Russian.loc", shared + "Russian.loc"));
    const qint64 language = QFileInfo(shared + "Russian.loc").size();
    for (const QString file : {"packages/html.tlx", "packages/macros.tlx", "init/ft.ini"})
        ASSERT_LT(QFileInfo(shared + file).size(), language / 2) << file.toStdString();
    const QString xdg = testsupport::NewTempDir();
    const auto start = [&](qint64 limit) {
        const QString out = testsupport::NewTempDir() + "report";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIRST_START_OUT", out);
        env.insert("FIRST_START_XDG", xdg);
        env.insert("FIRST_START_LIMIT", QString::number(limit));
        p.setProcessEnvironment(env);
        p.start(exe, {"--gtest_filter=MainWinTest.AFirstStartThatCannotCopyTheLanguageFileSaysWhy"});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QStringList{"child failed: " + QString::fromUtf8(p.readAllStandardOutput())};
        return QString::fromUtf8(testsupport::ReadBytes(out)).split('\n');
    };

    const QStringList first = start(language / 2);
    EXPECT_EQ(first, QStringList({"no language", "Не удалось скопировать файл языка " + xdg +
                                                     "kestova/Russian.loc, окна программы показаны без перевода. "
                                                     "Файл больше, чем разрешено записывать этой программе."}));
    EXPECT_FALSE(QFileInfo::exists(xdg + "kestova/Russian.loc"));
    EXPECT_TRUE(QFileInfo::exists(xdg + "kestova/packages/html.tlx"));

    EXPECT_EQ(start(0), QStringList{"language"});
    EXPECT_EQ(testsupport::ReadBytes(xdg + "kestova/Russian.loc"), testsupport::ReadBytes(shared + "Russian.loc"));
}

TEST_F(MainWinTest, ShowStepLoadsTheProfileAppliesTheLanguageAndHidesLaterMenus) {
    RegisterSetup();
    SetProfileValue(QStringLiteral("DoOnStart"), QStringLiteral("0"));
    SetProfileValue(QStringLiteral("First_Name"), QStringLiteral("Anna"));
    IniFile lang(Home() + "Russian.loc");
    lang.WriteString(QStringLiteral("MainForm"), QStringLiteral("MainForm.Open1.Caption"),
                     QStringLiteral("Открыть..."));
    ASSERT_TRUE(lang.Flush());

    TMainForm &f = MakeForm();
    EXPECT_FALSE(FirstRun);
    ASSERT_NE(CurrentUser, nullptr);
    EXPECT_EQ(CurrentUser->Alias, GetLoginName());
    EXPECT_EQ(CurrentUser->First_Name, QStringLiteral("Anna"));
    EXPECT_EQ(ProjectEnv().UserFirstName, QStringLiteral("Anna"));
    ASSERT_NE(LangIni, nullptr);
    EXPECT_EQ(f.Open1->text(), QStringLiteral("Открыть..."));
    EXPECT_FALSE(f.Roots1->menuAction()->isVisible());
    EXPECT_FALSE(f.Doctor1->isVisible());
    // No project yet: the project page and menu are hidden.
    EXPECT_FALSE(f.NavPages->isTabVisible(f.NavPages->indexOf(f.ProjSheet)));
    EXPECT_FALSE(f.Project1->menuAction()->isVisible());
    EXPECT_EQ(f.EditorCount(), 0);
}

TEST_F(MainWinTest, StoredPlacementIsAppliedAndSavedOnClose) {
    RegisterSetup();
    {
        TRegistry reg(RegHive::CurrentUser);
        reg.OpenKey(TWindowOpt::KeyOf(QStringLiteral("MainForm")), true);
        reg.WriteBool(QStringLiteral("Max"), false);
        reg.WriteInteger(QStringLiteral("Left"), 30);
        reg.WriteInteger(QStringLiteral("Top"), 40);
        reg.WriteInteger(QStringLiteral("Width"), 640);
        reg.WriteInteger(QStringLiteral("Height"), 480);
        reg.WriteString(QStringLiteral("Path"), Dir());
    }
    TMainForm &f = MakeForm({}, false);
    EXPECT_EQ(f.geometry().size(), QSize(640, 480));
    EXPECT_EQ(f.DialogFolder, Dir());
    EXPECT_TRUE(f.DialogFilter.endsWith(QStringLiteral("All|*.*")));
    EXPECT_TRUE(f.DialogFilter.startsWith(GetOpenDialogFilter()));

    f.FormShow();
    f.resize(700, 500);
    CurrentUser->DoOnStart = 5;
    f.EditTB->setVisible(false);
    const QString page = WriteFile("a.html", "<P>\r\n");
    f.OpenFile(page);
    ASSERT_TRUE(f.FormCloseQuery());
    f.FormClose();

    TWindowOpt stored;
    ASSERT_TRUE(stored.Load(QStringLiteral("MainForm")));
    EXPECT_EQ(stored.Width, 700);
    EXPECT_EQ(stored.Height, 500);
    // The profile and the machine-wide settings were written.
    IniFile profile(TAppOnwer::DefaultIniFile(), true);
    EXPECT_EQ(profile.ReadInteger(GetLoginName(), QStringLiteral("DoOnStart"), -1), 5);
    TMainWindowOpt tb;
    tb.Load(profile, GetLoginName());
    EXPECT_FALSE(tb.EditTBVisible);
    EXPECT_TRUE(tb.FileTBVisible);
    TSysUser again;
    again.Load();
    EXPECT_EQ(again.RescentFiles.value(0), page);
}

TEST_F(MainWinTest, TheUsersEditorOptionsShapeNewTabs) {
    RegisterSetup();
    SetProfileValue(QStringLiteral("RightEdge"), QStringLiteral("72"));
    SetProfileValue(QStringLiteral("DefaultFGC"), QString::number(0x0000FF));   // red as a Windows colour
    MakeForm();
    ASSERT_EQ(CurrentUser->EditorOpt.RightEdge, 72);
    TMyEdit *ed = OpenTab(WriteFile("a.css", "P { }\r\n"));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Look().rightEdge, 72);
    EXPECT_EQ(ed->Look().defaultStyle.fore, QColor(255, 0, 0));
    // Styles the options leave unset keep the theme's colours.
    EXPECT_EQ(ed->Look().languages[0].Token(TokenKind::Keyword).fore,
              DefaultEditorLook().languages[0].Token(TokenKind::Keyword).fore);
}

// ------------------------------------------------------------- command line and start actions

TEST_F(MainWinTest, CommandLineOpensTheProjectAndFilesAndSkipsTheStartAction) {
    const SiteProject site = MakeSiteProject(Dir());
    const QString page = WriteFile("outside.html", "<P>outside</P>\r\n");
    RegisterSetup();
    SetProfileValue(QStringLiteral("DoOnStart"), QStringLiteral("7"));   // would ask for a file

    TMainForm &f = MakeForm({site.file, page});
    ASSERT_NE(CurProject, nullptr);
    EXPECT_EQ(CurProject->Project_Alias, QStringLiteral("Site"));
    EXPECT_TRUE(f.NavPages->isTabVisible(f.NavPages->indexOf(f.ProjSheet)));
    EXPECT_EQ(f.NavPages->currentWidget(), f.ProjSheet);
    EXPECT_TRUE(f.Project1->menuAction()->isVisible());
    EXPECT_EQ(f.ProjTree->topLevelItemCount(), 2);
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0)->FileName(), page);
    for (const auto &a : Prompts().History()) EXPECT_NE(a.kind, QStringLiteral("open"));
    EXPECT_EQ(SysUser->RescentProjects.value(0), site.file);
}

TEST_F(MainWinTest, StartActionsDoWhatTheirCodesSay) {
    const QString recentFile = WriteFile("recent.html", "<P>recent</P>\r\n");
    const QString picked = WriteFile("picked.html", "<P>picked</P>\r\n");
    const SiteProject site = MakeSiteProject(Dir() + "site/");
    struct Case {
        int doOnStart;
        bool withRecent;
        bool pickFile;
        QString expectTab;   // the file of the one tab expected (empty: no tab)
        bool expectProject;
        QString expectDialog;   // "open" when a file dialog was shown
    };
    const Case cases[] = {
        {0, true, false, QString(), false, QString()},
        {2, true, false, QString(), false, QString()},   // the project wizard is not there yet
        {3, true, false, QString(), false, QString()},   // nor the new-file dialog
        {4, true, false, QString(), true, QString()},
        {4, false, false, QString(), false, QString()},
        {5, true, false, recentFile, false, QString()},
        {5, false, false, QString(), false, QString()},
        {6, true, false, QString(), false, QStringLiteral("open")},
        {7, true, false, QString(), false, QStringLiteral("open")},
        {7, true, true, picked, false, QStringLiteral("open")},
    };
    RegisterSetup();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "DoOnStart " << c.doOnStart << " recent " << c.withRecent);
        SetProfileValue(QStringLiteral("DoOnStart"), QString::number(c.doOnStart));
        {
            TRegistry reg(RegHive::CurrentUser);
            reg.DeleteKey(QStringLiteral("\\Software\\QOR\\ZLT3\\Rescent"));
            if (c.withRecent) {
                reg.OpenKey(QStringLiteral("\\Software\\QOR\\ZLT3\\Rescent"), true);
                reg.WriteString(QStringLiteral("project0"), site.file);
                reg.WriteString(QStringLiteral("unit0"), recentFile);
            }
        }
        Prompts().Clear();
        if (c.pickFile) Prompts().PushFiles({picked});
        TMainForm &f = MakeForm();
        EXPECT_EQ(CurProject != nullptr, c.expectProject);
        if (c.expectTab.isEmpty()) {
            EXPECT_EQ(f.EditorCount(), 0);
        } else {
            ASSERT_EQ(f.EditorCount(), 1);
            EXPECT_EQ(f.GetEditor(0)->FileName(), c.expectTab);
        }
        bool dialog = false;
        for (const auto &a : Prompts().History()) dialog = dialog || a.kind == QStringLiteral("open");
        EXPECT_EQ(dialog, c.expectDialog == QStringLiteral("open"));
        EXPECT_TRUE(Shown().isEmpty()) << qPrintable(Shown().join('|'));
        DestroyForm();
    }
}

TEST_F(MainWinTest, WelcomeScreenChoosesTheStartActionAndIsReleased) {
    const QString recentFile = WriteFile("recent.html", "<P>recent</P>\r\n");
    RegisterSetup();
    SetProfileValue(QStringLiteral("DoOnStart"), QStringLiteral("1"));
    {
        TRegistry reg(RegHive::CurrentUser);
        reg.OpenKey(QStringLiteral("\\Software\\QOR\\ZLT3\\Rescent"), true);
        reg.WriteString(QStringLiteral("unit0"), recentFile);
    }
    TMainForm &f = MakeForm({}, false);
    CreateStartUpForms(f);
    bool clicked = false;
    // The welcome screen runs modally: press "Open Last File" once it shows.
    WhenWelcomeShows([&] {
        WelcomeForm->LastFileBtn->click();
        clicked = true;
    });
    f.FormShow();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(WelcomeForm, nullptr);
    ASSERT_EQ(f.EditorCount(), 1);
    EXPECT_EQ(f.GetEditor(0)->FileName(), recentFile);
}

TEST_F(MainWinTest, ClosedWelcomeScreenDoesNothing) {
    RegisterSetup();
    TMainForm &f = MakeForm({}, false);
    CreateStartUpForms(f);
    WhenWelcomeShows([] { WelcomeForm->reject(); });
    f.FormShow();
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_EQ(WelcomeForm, nullptr);
    EXPECT_EQ(PassForm->LoginEd->text(), QString());
}

TEST_F(MainWinTest, AboutCommandShowsTheAboutBoxModally) {
    TMainForm &f = MakeForm();
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<TAboutForm *>(QApplication::activeModalWidget())) {
            seen = box->AppLbl->text();
            box->reject();
        }
    });
    poll.start();
    f.About1->trigger();
    EXPECT_FALSE(seen.isEmpty());
}

// ------------------------------------------------------------- close query

TEST_F(MainWinTest, CloseWithSavedProjectAndUnmodifiedTabsAsksNothing) {
    const SiteProject site = MakeSiteProject(Dir());
    TMainForm &f = MakeForm({site.file});
    ASSERT_NE(CurProject, nullptr);
    OpenTab(WriteFile("a.html", "<P>\r\n"));
    OpenTab(WriteFile("b.html", "<P>\r\n"));
    Prompts().Clear();
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_TRUE(Shown().isEmpty()) << qPrintable(Shown().join('|'));
    EXPECT_EQ(f.EditorCount(), 0);
}

TEST_F(MainWinTest, CloseQueryAnswers) {
    struct Case {
        const char *name;
        QList<MsgResult> answers;   // project question, then the outside tab's question
        bool canClose;
        QByteArray projectDocOnDisk;
        QByteArray outsideOnDisk;
        int tabsLeft;
    };
    const QByteArray index0 = "<HTML>\r\n<BODY>Hello</BODY>\r\n</HTML>\r\n";
    const Case cases[] = {
        // Cancel on the project question: nothing happens.
        {"cancel", {MsgResult::Cancel}, false, index0, "outside\r\n", 2},
        // Yes saves the project's documents and the project file, not the
        // modified file outside the project, which is asked about next.
        {"yes-no",
         {MsgResult::Yes, MsgResult::No},
         true,
         "EDITED<HTML>\r\n<BODY>Hello</BODY>\r\n</HTML>\r\n",
         "outside\r\n",
         0},
        // No on the project: its documents are closed unsaved; Yes on the
        // outside file saves it.
        {"no-yes", {MsgResult::No, MsgResult::Yes}, true, index0, "EDITEDoutside\r\n", 0},
        // Cancel on the outside file keeps the program open with that tab.
        {"no-cancel", {MsgResult::No, MsgResult::Cancel}, false, index0, "outside\r\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testsupport::NewTempDir();
        const SiteProject site = MakeSiteProject(dir, true);
        const QString outside = dir + "outside.txt";
        ASSERT_TRUE(testsupport::WriteBytes(outside, "outside\r\n"));
        TMainForm &f = MakeForm({site.file});
        ASSERT_EQ(f.EditorCount(), 1);
        TMyEdit *doc = f.GetEditor(0);
        ASSERT_TRUE(doc->IsProjectDocument());
        TMyEdit *out = OpenTab(outside);
        // The outside tab is active; the project document is modified too.
        doc->insertAt(QStringLiteral("EDITED"), 0, 0);
        out->insertAt(QStringLiteral("EDITED"), 0, 0);
        Prompts().Clear();
        for (MsgResult r : c.answers) Prompts().PushAnswer(r);
        EXPECT_EQ(f.FormCloseQuery(), c.canClose);
        ASSERT_GE(Shown().size(), 1);
        EXPECT_EQ(Shown().first(), QStringLiteral("Сохранить изменения?"));
        EXPECT_EQ(testsupport::ReadBytes(site.index), c.projectDocOnDisk);
        EXPECT_EQ(testsupport::ReadBytes(outside), c.outsideOnDisk);
        EXPECT_EQ(f.EditorCount(), c.tabsLeft);
        DestroyForm();
    }
}

TEST_F(MainWinTest, FailedSaveAtShutDownKeepsTheProgramOpen) {
    const SiteProject site = MakeSiteProject(Dir(), true);
    TMainForm &f = MakeForm({site.file});
    ASSERT_EQ(f.EditorCount(), 1);
    TMyEdit *doc = f.GetEditor(0);
    doc->insertAt(QStringLiteral("EDITED"), 0, 0);
    // The document's folder is gone: its save fails.
    ASSERT_TRUE(QDir(Dir() + "www").removeRecursively());
    Prompts().Clear();
    Prompts().PushAnswer(MsgResult::Yes);
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(f.EditorCount(), 1);
    EXPECT_TRUE(doc->text().startsWith(QStringLiteral("EDITED")));
    EXPECT_TRUE(doc->isModified());
    ASSERT_NE(CurProject, nullptr);
}

TEST_F(MainWinTest, ShutDownWritesTheFileTableAndSaysWhatCouldNotBeWritten) {
    RegisterSetup();
    TMainForm &f = MakeForm();
    EXPECT_TRUE(Launched().isEmpty());   // not a first run: nothing registered
    // The preferences changed an association and a type's name; the desktop
    // entry cannot be written.
    AppOwner->FilesOpt.Type(10)->Name = QStringLiteral("Plain text");
    AppOwner->FilesOpt.Type(0)->Exts.At(0)->Opt.DefApp = true;
    AssocChanged = true;
    const QString entry = XdgData() + "applications/kestova.desktop";
    ASSERT_TRUE(QDir().mkpath(entry));
    ASSERT_TRUE(f.FormCloseQuery());
    f.FormClose();
    TFilesOpt written;
    ASSERT_TRUE(written.Load(Home() + "init/ft.ini"));
    EXPECT_EQ(written.Type(10)->Name, QStringLiteral("Plain text"));
    EXPECT_TRUE(written.Type(0)->Exts.At(0)->Opt.DefApp);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Ошибка при сохранении файла ") + entry + "\n" +
                                   QStringLiteral("Это каталог, а не файл.")});
    // The rest of the shut-down went on.
    EXPECT_TRUE(TRegistry(RegHive::CurrentUser).KeyExists(TWindowOpt::KeyOf(QStringLiteral("MainForm"))));
}

TEST_F(MainWinTest, ClosingTheWindowRunsTheCloseQuery) {
    TMainForm &f = MakeForm();
    f.show();
    TMyEdit *ed = OpenTab(WriteFile("a.txt", "abc\r\n"));
    ed->insertAt(QStringLiteral("x"), 0, 0);
    Prompts().PushAnswer(MsgResult::Cancel);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.EditorCount(), 1);
    Prompts().PushAnswer(MsgResult::No);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(f.EditorCount(), 0);
    EXPECT_EQ(testsupport::ReadBytes(Dir() + "a.txt"), QByteArray("abc\r\n"));
}

// ------------------------------------------------------------- activation check

TEST_F(MainWinTest, FirstActivationChecksNothingAndDeactivationRearms) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("a.txt", "one\r\n"));
    const TDateTime stamp = ed->TimeStamp;
    Touch(ed->FileName(), stamp + 10 * kSecond);
    EXPECT_EQ(f.SkipFileCheck(), 1);
    f.AppEventsActivate();
    EXPECT_TRUE(Shown().isEmpty());
    f.AppEventsDeactivate();
    EXPECT_EQ(f.SkipFileCheck(), 0);
    EXPECT_GE(ed->TimeStamp, stamp);
}

TEST_F(MainWinTest, ActivationAsksOnlyForFilesChangedMoreThanTheMargin) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("a.txt", "one\r\n"));
    f.SetSkipFileCheck(0);
    const TDateTime stamp = Now() - 60 * kSecond;
    ed->TimeStamp = stamp;

    Touch(ed->FileName(), stamp + 1 * kSecond);
    f.AppEventsActivate();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(f.SkipFileCheck(), 0);

    testsupport::WriteBytes(ed->FileName(), "two\r\n");
    Touch(ed->FileName(), stamp + 2 * kSecond);
    Prompts().PushAnswer(MsgResult::No);
    f.AppEventsActivate();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().first(), ed->FileName() + " изменен внешней программой!\nПерегрузить этот файл?");
    EXPECT_EQ(Prompts().History().last().icon, MsgIcon::Warning);
    // No keeps the text and re-stamps: the same change is not asked again.
    EXPECT_EQ(ed->text(), QStringLiteral("one"));
    f.AppEventsActivate();
    EXPECT_EQ(Shown().size(), 1);

    ed->TimeStamp = stamp;
    Prompts().PushAnswer(MsgResult::Yes);
    f.AppEventsActivate();
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(ed->text(), QStringLiteral("two"));
}

TEST_F(MainWinTest, ActivationSkipsBlankTabsAndReportsDeletedFilesOnce) {
    TMainForm &f = MakeForm();
    f.Newblank1Click();
    TMyEdit *ed = OpenTab(WriteFile("gone.txt", "kept\r\n"));
    f.SetSkipFileCheck(0);
    ASSERT_TRUE(QFile::remove(ed->FileName()));
    f.AppEventsActivate();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().contains(QStringLiteral("удален")));
    EXPECT_FALSE(Shown().first().contains(QStringLiteral("Перегрузить")));
    EXPECT_EQ(ed->text(), QStringLiteral("kept"));
    f.AppEventsActivate();
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(f.EditorCount(), 2);
}

TEST_F(MainWinTest, FailedReloadKeepsTheText) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = OpenTab(WriteFile("a.txt", "kept\r\n"));
    f.SetSkipFileCheck(0);
    // The name now leads to a folder: it has a date but cannot be read.
    ASSERT_TRUE(QFile::remove(ed->FileName()));
    ASSERT_TRUE(QDir().mkpath(ed->FileName()));
    ed->TimeStamp = Now() - 60 * kSecond;
    Prompts().PushAnswer(MsgResult::Yes);
    f.AppEventsActivate();
    EXPECT_EQ(ed->text(), QStringLiteral("kept"));
    EXPECT_GT(ed->TimeStamp, Now() - 30 * kSecond);
}
