// The project tree: the tree a project file builds, the node finders, the
// pop-up menu, double-click, removing items, folders, sub-folders and roots
// (files on disk checked), and the project commands.
#include "tree_fixture.h"
#include "model/znclasses.h"
#include "platform/DateTime.h"
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <cerrno>
#include <cstring>

namespace {
// Message the tests expect whenever a command runs with no project loaded; several tests compare
// shown messages against it exactly.
const QString kNoProject = QStringLiteral("В настоящий момент вы работаете не с проектом!");
// Message the tests expect when New Project or Open Project is chosen while a project is already
// loaded.
const QString kProjectLoaded =
    QStringLiteral("В настоящий момент проект уже загружен.\nНевозможно загрузить более одного проекта\nодновременно.");
}   // namespace

// ------------------------------------------------------------- the tree

TEST_F(TreeTest, FixtureProjectBuildsTheTreeInProjectOrder) {
    // Each line is a node's text, indented two spaces per level, with a bracketed number that
    // matches the node's picture index: index.html shows [3] and its icon is ProjImage(3), and
    // closed folders show [2]. The order is the project file's order, not sorted.
    const QStringList expected = {
        "Main [2]",
        "  docs [2]",
        "    old [1]",
        "      archive.html [3]",
        "      notes.txt [13]",
        "    page.html [3]",
        "  img [2]",
        "    logo.png [14]",
        "    photo.jpg [14]",
        "    anim.gif [14]",
        "  css [2]",
        "    style.css [4]",
        "  index.html [3]",
        "Scripts [2]",
        "  lib [2]",
        "    util.pl [8]",
        "  run.pl [8]",
        "Template [2]",
        "  headins.txt [13]",
    };
    // The whole list is compared at once, so any added, missing, reordered or re-pictured node
    // fails this check.
    EXPECT_EQ(TreeLines(), expected);
    // Each node carries the object it stands for.
    EXPECT_EQ(TMainForm::NodeRoot(Node("Scripts")), CurProject->GetRoot(1));
    EXPECT_EQ(TMainForm::NodeDir(Node("Main/docs")), CurProject->FindDir(0, "docs"));
    EXPECT_TRUE(TMainForm::IsSubDirNode(Node("Main/docs/old")));
    // Item indexes follow the project file, not the tree. notes.txt is item 7 of root 0 even
    // though page.html, shown after it, is item 1.
    EXPECT_EQ(Unit("Main/docs/old/notes.txt"), CurProject->GetUnit(0, 7));
    // The item's path joins the root folder "www" with the folder and sub-folder chain "docs/old".
    EXPECT_EQ(Unit("Main/docs/old/notes.txt")->FilePath, Site("www/docs/old/notes.txt"));
}

TEST_F(TreeTest, FolderPicturesFollowExpansion) {
    QTreeWidgetItem *docs = Node("Main/docs");
    // Comparing cacheKey checks that the icon is the same pixmap, which a pixel comparison could
    // not show.
    const qint64 open = Form().ProjImage(1).cacheKey(), closed = Form().ProjImage(2).cacheKey();
    // A folder starts collapsed, so it shows the closed picture, index 2.
    EXPECT_EQ(docs->icon(0).cacheKey(), closed);
    docs->setExpanded(true);
    EXPECT_EQ(docs->icon(0).cacheKey(), open);
    docs->setExpanded(false);
    EXPECT_EQ(docs->icon(0).cacheKey(), closed);
    // Items keep their own picture.
    EXPECT_EQ(Node("Main/index.html")->icon(0).cacheKey(), Form().ProjImage(3).cacheKey());
}

// Each finder runs once while the array is built, before any check, on the unchanged fixture
// project.
TEST_F(TreeTest, FindersTable) {
    struct Case {
        const char *what;
        // Result of the finder call, taken when the array is built.
        QTreeWidgetItem *found;
        // An empty path means the finder must return nullptr.
        QString expected;   // node path; empty: nullptr
    };
    TMainForm &f = Form();
    // FindUnitNode takes the item index first and the root index second. The cases show that an
    // empty folder or sub-folder name falls back to the level above, that names keep their case,
    // and that a folder name never matches a sub-folder.
    const Case cases[] = {
        {"root 0", f.FindRootNode(0), "Main"},
        {"template root", f.FindRootNode(2), "Template"},
        {"root beyond the last", f.FindRootNode(3), ""},
        {"negative root", f.FindRootNode(-1), ""},
        {"empty folder name gives the root", f.FindDirNode(1, ""), "Scripts"},
        {"folder", f.FindDirNode(0, "docs"), "Main/docs"},
        {"folder of another root", f.FindDirNode(1, "lib"), "Scripts/lib"},
        {"folder names keep their case", f.FindDirNode(0, "Docs"), ""},
        {"folder only in another root", f.FindDirNode(1, "docs"), ""},
        {"folder of a missing root", f.FindDirNode(7, "docs"), ""},
        {"a sub-folder is not a folder", f.FindDirNode(0, "old"), ""},
        {"sub-folder", f.FindSubDirNode(0, "docs", "old"), "Main/docs/old"},
        {"empty sub-folder name gives the folder", f.FindSubDirNode(0, "docs", ""), "Main/docs"},
        {"empty folder name gives the root", f.FindSubDirNode(0, "", "old"), "Main"},
        {"sub-folder names keep their case", f.FindSubDirNode(0, "docs", "OLD"), ""},
        {"sub-folder under another folder", f.FindSubDirNode(0, "img", "old"), ""},
        {"sub-folder of a missing folder", f.FindSubDirNode(0, "nope", "old"), ""},
        {"an item is not a sub-folder", f.FindSubDirNode(0, "docs", "page.html"), ""},
        {"item", f.FindUnitNode(7, 0), "Main/docs/old/notes.txt"},
        {"first item of root 1", f.FindUnitNode(0, 1), "Scripts/run.pl"},
        {"item of the template root", f.FindUnitNode(0, 2), "Template/headins.txt"},
        {"item beyond the last", f.FindUnitNode(8, 0), ""},
    };
    for (const Case &c : cases) {
        // An empty expected path stands for nullptr; any other path is looked up in the tree.
        QTreeWidgetItem *want = c.expected.isEmpty() ? nullptr : Node(c.expected);
        if (!c.expected.isEmpty()) {
            // If a non-empty expected path did not resolve, a finder that wrongly returned nullptr
            // would still equal it. Stopping here prevents that false pass.
            ASSERT_NE(want, nullptr) << c.what;
        }
        EXPECT_EQ(c.found, want) << c.what;
    }
}

// NodeLocation splits a node into its root object, its top-level folder object and its sub-folder
// name.
TEST_F(TreeTest, NodeLocations) {
    struct Case {
        QString node;
        int root;
        // An empty dir means Dir must be nullptr: the node is the root or lies directly under it.
        QString dir;   // empty: no folder
        QString subDir;
    };
    // A folder node reports itself as Dir. A sub-folder node reports its parent as Dir and its own
    // name as SubDir. A root or a root-level item has no Dir.
    const Case cases[] = {
        {"Main/docs/old/archive.html", 0, "docs", "old"},
        {"Main/img/logo.png", 0, "img", ""},
        {"Main/index.html", 0, "", ""},
        {"Main/img", 0, "img", ""},
        {"Main/docs/old", 0, "docs", "old"},
        {"Scripts", 1, "", ""},
        {"Scripts/lib/util.pl", 1, "lib", ""},
    };
    for (const Case &c : cases) {
        const TNodeLocation loc = Form().NodeLocation(Node(c.node));
        EXPECT_EQ(loc.Root, CurProject->GetRoot(c.root)) << c.node.toStdString();
        EXPECT_EQ(loc.Dir, c.dir.isEmpty() ? nullptr : CurProject->FindDir(c.root, c.dir)) << c.node.toStdString();
        EXPECT_EQ(loc.SubDir, c.subDir) << c.node.toStdString();
    }
    // With a null node there is no root, so Root is nullptr.
    EXPECT_EQ(Form().NodeLocation(nullptr).Root, nullptr);
}

// ------------------------------------------------------------- pop-up menu

// The menu as it opens on each kind of node: the item commands on items,
// insert image and the picture editors on pictures only, insert style sheet
// on style sheets only, remove folder on folders and sub-folders, the root
// commands on roots and the FTP client on roots that are published.
TEST_F(TreeTest, PopupShowsTheItemsThatFitTheNode) {
    TMainForm &f = Form();
    // Both launchers are replaced by lambdas that do nothing, so anything these commands launch
    // during the test has no effect.
    f.SetLauncher(TDialogCommand::FileProperties, [](IDialogHost &, const QString &) {});
    f.SetLauncher(TDialogCommand::RootDialog, [](IDialogHost &, const QString &) {});
    // Marking Template as not uploaded is why the Template case expects no FTPConnect, while Main
    // and Scripts keep it.
    CurProject->GetRoot(2)->Uploaded = false;   // Template
    QAction *openWith = f.OpenWith1->menuAction();
    // All thirteen candidate actions; each case checks every one, so an extra visible action fails
    // as well as a missing one.
    QAction *all[] = {f.RemoveUnit1,  f.UnitInfo1,   openWith,      f.Createlink1,  f.InsertURL1,
                      f.Insertimage1, f.GrafEditor1, f.GrafEditor2, f.InsertStyle1, f.Removefolder1,
                      f.RootPropM,    f.RemoveRoot1, f.FTPConnect};
    // Actions that every item shows; pictures and style sheets add their own on top.
    const QList<QAction *> item = {f.RemoveUnit1, f.UnitInfo1, openWith, f.Createlink1, f.InsertURL1};
    // Actions that every root shows; published roots add FTPConnect.
    const QList<QAction *> root = {f.InsertURL1, f.RootPropM, f.RemoveRoot1};
    struct Case {
        QString node;
        QList<QAction *> visible;
    };
    const Case cases[] = {
        {"Main/img/logo.png", item + QList<QAction *>{f.Insertimage1, f.GrafEditor1, f.GrafEditor2}},
        {"Main/img/photo.jpg", item + QList<QAction *>{f.Insertimage1, f.GrafEditor1, f.GrafEditor2}},
        {"Main/css/style.css", item + QList<QAction *>{f.InsertStyle1}},
        {"Main/docs/page.html", item},
        {"Main/docs/old/notes.txt", item},
        {"Scripts/run.pl", item},
        {"Main", root + QList<QAction *>{f.FTPConnect}},
        {"Scripts", root + QList<QAction *>{f.FTPConnect}},
        {"Template", root},
        {"Main/docs", {f.InsertURL1, f.Removefolder1}},
        {"Main/docs/old", {f.InsertURL1, f.Removefolder1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        Tree().setCurrentItem(Node(c.node));
        // The remembered node is cleared first, so the next check proves that opening the menu
        // records the current item.
        f.SetPopupNode(nullptr);
        // Opening the menu is what decides which actions are visible.
        f.ProjTreePop->popup(QPoint(0, 0));
        EXPECT_EQ(f.PopupNode(), Node(c.node));
        for (QAction *a : all) EXPECT_EQ(a->isVisible(), c.visible.contains(a)) << a->objectName().toStdString();
        // The menu is closed so the next case opens it fresh.
        f.ProjTreePop->close();
    }
}

TEST_F(TreeTest, RightClickOpensTheMenuForTheNodeUnderTheMouse) {
    // The form must be visible so that visualItemRect returns a real rectangle for the item.
    Form().show();
    // Expanding img makes logo.png visible, which gives it a rectangle to click in.
    Node("Main/img")->setExpanded(true);
    QTreeWidgetItem *logo = Node("Main/img/logo.png");
    // The current item is a folder, so the checks below prove the menu follows the node under the
    // mouse, not the selection.
    Tree().setCurrentItem(Node("Main/docs"));
    const QPoint at = Tree().visualItemRect(logo).center();
    // Emitting the signal directly stands in for a right-click at the centre of logo.png.
    emit Tree().customContextMenuRequested(at);
    EXPECT_TRUE(Form().ProjTreePop->isVisible());
    EXPECT_EQ(Form().PopupNode(), logo);
    // Picture actions show and the folder action stays hidden, because the menu was built for
    // logo.png.
    EXPECT_TRUE(Form().Insertimage1->isVisible());
    EXPECT_FALSE(Form().Removefolder1->isVisible());
    Form().ProjTreePop->close();
}

TEST_F(TreeTest, TreeCommandsActOnTheRememberedNode) {
    Pick("Main/docs/page.html");
    // The selection moves (keyboard) after the menu opened on page.html.
    Tree().setCurrentItem(Node("Main/index.html"));
    // The answer No stops the removal, so the test only checks which node the command used.
    Prompts().PushAnswer(MsgResult::No);
    // The command acts on page.html, the node the menu remembered, not on index.html, the current
    // item.
    Form().RemoveUnit1Click();
    // The command also moves the selection back to the remembered node.
    EXPECT_EQ(Tree().currentItem(), Node("Main/docs/page.html"));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().front(), "Удалить файл " + Site("www/docs/page.html") + "?");
}

// ------------------------------------------------------------- double-click

TEST_F(TreeTest, DoubleClickOpensTextItemsInTabsAndPicturesThroughTheDesktop) {
    // Opening page.html puts it in a tab that records its root (0) and item index (1), and marks
    // the item Opened.
    TMyEdit *page = OpenItem("Main/docs/page.html");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Unit("Main/docs/page.html")->Opened);
    EXPECT_EQ(page->FileName(), Site("www/docs/page.html"));
    EXPECT_EQ(page->UnitIndex, 1);
    EXPECT_EQ(page->RootIndex, 0);

    TMyEdit *run = OpenItem("Scripts/run.pl");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Form().ActiveEditor(), run);
    // An open item's tab comes to the front, without a word; no second tab.
    Prompts().Clear();
    EXPECT_EQ(OpenItem("Main/docs/page.html"), page);
    EXPECT_EQ(Form().ActiveEditor(), page);
    // Two tabs: page.html and run.pl; the second double-click on page.html only brought its tab
    // forward.
    EXPECT_EQ(Form().EditorCount(), 2);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    // File/Open on the same file refuses it and leaves the tabs as they are.
    Prompts().PushFiles({Site("www/docs/page.html")});
    Form().SetActiveEditor(run);
    Form().Open1Click();
    EXPECT_EQ(Shown(), QStringList{"Файл с указанным именем уже загружен."});
    // The refused open leaves run.pl active.
    EXPECT_EQ(Form().ActiveEditor(), run);
    EXPECT_EQ(Form().EditorCount(), 2);
    Prompts().Clear();

    // A picture goes to the desktop's program, not into a tab.
    OpenItem("Main/img/logo.png");
    EXPECT_EQ(Form().EditorCount(), 2);
    // Launched records the command line used; the picture's file path is passed to xdg-open.
    EXPECT_EQ(Launched(), QStringList{"xdg-open " + Site("www/img/logo.png")});
    // A picture opened outside the editor is not marked Opened.
    EXPECT_FALSE(Unit("Main/img/logo.png")->Opened);

    // A folder does nothing.
    Tree().setCurrentItem(Node("Main/docs"));
    // Double-clicking a folder neither opens a tab nor shows a message.
    Form().ProjTreeDblClick();
    EXPECT_EQ(Form().EditorCount(), 2);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
}

TEST_F(TreeTest, DoubleClickWithoutProjectSaysSo) {
    // Closing the project empties the tree, so the double-click has no node to act on.
    CloseProject();
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    Form().ProjTreeDblClick();
    EXPECT_EQ(Shown(), QStringList{kNoProject});
}

// ------------------------------------------------------------- removing items

TEST_F(TreeTest, RemovingAnOpenItemClosesItsTabAndDeletesTheFileOnRequest) {
    TMyEdit *page = OpenItem("Main/docs/page.html");
    // notes.txt is item 7; removing page.html (item 1) shifts it to 6.
    TMyEdit *later = OpenItem("Main/docs/old/notes.txt");   // item 7: renumbered to 6
    ASSERT_TRUE(page && later);
    // Opening a file creates a sibling ".~tmp" file; it is checked so its deletion can be seen
    // later.
    ASSERT_TRUE(Exists(Site("www/docs/page.html.~tmp")));
    // The tab is left modified, yet the prompt history below holds only the two removal questions,
    // so no save is offered.
    page->append("edited\n");
    const QString path = Site("www/docs/page.html");

    Pick("Main/docs/page.html");
    // The first Yes confirms removal from the project; the second confirms deletion from disk.
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveUnit1Click();

    ASSERT_EQ(Prompts().History().size(), 2);
    EXPECT_EQ(Prompts().History()[0].text, "Удалить файл " + path + "?");
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Question);
    EXPECT_EQ(Prompts().History()[1].text, "Удалить с диска файл " + path + "?");
    // The removed item's tab is closed, leaving only the notes.txt tab.
    EXPECT_EQ(Form().EditorCount(), 1);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path + ".~tmp"));
    EXPECT_EQ(Node("Main/docs/page.html"), nullptr);
    // Main goes from 8 items to 7, and the project is marked Modified.
    EXPECT_EQ(CurProject->CountUnits(0), 7);
    EXPECT_TRUE(CurProject->Modified);
    // The later items moved down one place, their tab with them.
    EXPECT_EQ(Form().FindUnitNode(6, 0), Node("Main/docs/old/notes.txt"));
    EXPECT_EQ(later->UnitIndex, 6);
    EXPECT_EQ(Form().FindEditorForUnit(Unit("Main/docs/old/notes.txt")), later);
    // The remembered node is cleared because its node no longer exists.
    EXPECT_EQ(Form().PopupNode(), nullptr);
}

TEST_F(TreeTest, RemovingAnItemCanKeepTheFileOrBeRefused) {
    const QString path = Site("www/index.html");
    Pick("Main/index.html");
    // No at the first question cancels everything: the node stays, Main keeps 8 items and the
    // project stays unmodified.
    Prompts().PushAnswer(MsgResult::No);
    Form().RemoveUnit1Click();
    EXPECT_NE(Node("Main/index.html"), nullptr);
    EXPECT_EQ(CurProject->CountUnits(0), 8);
    EXPECT_FALSE(CurProject->Modified);

    Pick("Main/index.html");
    Prompts().PushAnswer(MsgResult::Yes);
    // Yes then No removes the item from the project but leaves its file on disk.
    Prompts().PushAnswer(MsgResult::No);
    Form().RemoveUnit1Click();
    EXPECT_EQ(Node("Main/index.html"), nullptr);
    EXPECT_EQ(CurProject->CountUnits(0), 7);
    EXPECT_TRUE(Exists(path));
}

TEST_F(TreeTest, AFileThatCannotBeDeletedIsReported) {
    // The file is deleted beforehand, so the disk deletion fails after both questions are answered
    // Yes.
    QFile::remove(Site("www/css/style.css"));
    Pick("Main/css/style.css");
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveUnit1Click();
    EXPECT_EQ(Node("Main/css/style.css"), nullptr);
    // Third message: the failed deletion is reported with an error icon, and the item is still
    // removed from the tree.
    ASSERT_EQ(Prompts().History().size(), 3);
    EXPECT_EQ(Prompts().History()[2].text, "Ошибка при удалении файла ");
    EXPECT_EQ(Prompts().History()[2].icon, MsgIcon::Error);
}

TEST_F(TreeTest, RemoveCommandsOnTheWrongKindOfNodeDoNothing) {
    // RemoveUnit1Click on a root, a folder and a sub-folder.
    for (const char *path : {"Main", "Main/docs", "Main/docs/old"}) {
        Pick(path);
        Form().RemoveUnit1Click();
    }
    // Removefolder1Click on a root and an item.
    for (const char *path : {"Main", "Main/index.html"}) {
        Pick(path);
        Form().Removefolder1Click();
    }
    // RemoveRoot1Click on a folder and an item.
    for (const char *path : {"Main/docs", "Main/index.html"}) {
        Pick(path);
        Form().RemoveRoot1Click();
    }
    // Every wrong-kind call is silent, and the counts stay at 11 items (8 + 2 + 1 over the three
    // roots) and 3 roots.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(CurProject->CountAllUnits(), 11);
    EXPECT_EQ(CurProject->Num_Roots(), 3);
}

// ------------------------------------------------------------- removing folders

TEST_F(TreeTest, RemovingAFolderDeletesItsItemsAndTheEmptyFolder) {
    Pick("Main/img");
    Prompts().PushAnswer(MsgResult::Yes);
    // The folder has items, so a single warning asks about it and its files, with no separate
    // question per file.
    Form().Removefolder1Click();
    ASSERT_EQ(Prompts().History().size(), 1);
    EXPECT_EQ(Prompts().History()[0].text, "Удалить каталог img\n и все входящие файлы?");
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Warning);
    for (const char *f : {"logo.png", "photo.jpg", "anim.gif"}) EXPECT_FALSE(Exists(Site("www/img/") + f)) << f;
    // The img folder on disk is deleted once its three files are gone.
    EXPECT_FALSE(Exists(Site("www/img")));
    EXPECT_EQ(Node("Main/img"), nullptr);
    EXPECT_EQ(CurProject->FindDir(0, "img"), nullptr);
    // Main goes from 8 items to 5. notes.txt moves from 7 to 4, which shows all three pictures
    // stood before it in item order.
    EXPECT_EQ(CurProject->CountUnits(0), 5);
    // The other items are untouched and renumbered.
    EXPECT_EQ(Form().FindUnitNode(3, 0), Node("Main/css/style.css"));
    EXPECT_EQ(Form().FindUnitNode(4, 0), Node("Main/docs/old/notes.txt"));
    EXPECT_TRUE(Exists(Site("www/css/style.css")));
    EXPECT_TRUE(Exists(Site("www/index.html")));
}

TEST_F(TreeTest, RemovingAFolderClosesOpenTabsWithoutSavingAndKeepsForeignFiles) {
    // An open, modified item of the folder: its tab goes without a save, so
    // the deleted file is not written again.
    TMyEdit *archive = OpenItem("Main/docs/old/archive.html");
    ASSERT_NE(archive, nullptr);
    archive->append("unsaved\n");
    TMyEdit *index = OpenItem("Main/index.html");
    ASSERT_NE(index, nullptr);
    // An item of the folder whose file lies elsewhere, and a file of the
    // folder that is not an item.
    const QString outside = WriteFile("outside/elsewhere.html", "<P>keep</P>");
    // The added item belongs to folder docs, but its file lies outside the site.
    auto u = std::make_unique<TUnit>();
    u->Name = "elsewhere.html";
    u->Dir = "docs";
    u->FilePath = outside;
    TUnit *raw = u.get();
    // AddUnit takes the item in a unique_ptr; raw keeps a pointer to it for the node lookup.
    ASSERT_TRUE(CurProject->AddUnit(u, CurProject->GetRoot(0)));
    // Adding the item to the project adds its node to the tree without any further call.
    EXPECT_EQ(Form().FindObjectNode(raw), Node("Main/docs/elsewhere.html"));
    const QString stray = Site("www/docs/stray.txt");
    // A file in docs that is not an item of the project.
    ASSERT_TRUE(testsupport::WriteBytes(stray, "not an item"));

    Pick("Main/docs");
    Prompts().PushAnswer(MsgResult::Yes);
    // docs holds 4 items (page, archive, notes and elsewhere). Main goes from 9 items to 5.
    Form().Removefolder1Click();

    // The modified archive.html tab closed without a save prompt; only index.html remains and
    // stays active.
    EXPECT_EQ(Form().EditorCount(), 1);
    EXPECT_EQ(Form().ActiveEditor(), index);
    for (const char *f :
         {"docs/page.html", "docs/old/archive.html", "docs/old/notes.txt", "docs/old/archive.html.~tmp"})
        EXPECT_FALSE(Exists(Site("www/") + f)) << f;
    // The item whose file is outside the site is removed from the project, but its file is kept.
    EXPECT_TRUE(Exists(outside));
    EXPECT_TRUE(Exists(stray));
    EXPECT_FALSE(Exists(Site("www/docs/old")));   // empty: removed
    // docs still holds stray.txt, so only the empty sub-folder old is removed from disk.
    EXPECT_TRUE(Exists(Site("www/docs")));   // holds stray.txt: kept
    EXPECT_EQ(Node("Main/docs"), nullptr);
    EXPECT_EQ(CurProject->FindDir(0, "docs"), nullptr);
    EXPECT_EQ(CurProject->CountUnits(0), 5);
    EXPECT_EQ(CurProject->GetRoot(0)->FindUnitByPath(outside), nullptr);
    // The remaining tab still shows its item.
    EXPECT_EQ(CurProject->GetUnit(index->RootIndex, index->UnitIndex), Unit("Main/index.html"));
}

TEST_F(TreeTest, RemovingAnEmptyFolderAsksPlainly) {
    auto d = std::make_unique<TDir>();
    d->Name = "fresh";
    TDir *raw = d.get();
    // AddDir adds the folder to root 0 and puts its node in the tree.
    ASSERT_TRUE(CurProject->AddDir(d, CurProject->GetRoot(0)));
    EXPECT_EQ(Form().FindObjectNode(raw), Node("Main/fresh"));
    // The folder is also created on disk so its removal can be checked.
    QDir().mkpath(Site("www/fresh"));

    Pick("Main/fresh");
    Prompts().PushAnswer(MsgResult::No);
    Form().Removefolder1Click();
    // A folder without items gets a plain question with a Question icon, not the warning about
    // included files.
    EXPECT_EQ(Shown(), QStringList{"Удалить каталог fresh?"});
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Question);
    EXPECT_NE(Node("Main/fresh"), nullptr);
    EXPECT_TRUE(Exists(Site("www/fresh")));

    Pick("Main/fresh");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().Removefolder1Click();
    EXPECT_EQ(Node("Main/fresh"), nullptr);
    EXPECT_FALSE(Exists(Site("www/fresh")));
    EXPECT_EQ(CurProject->FindDir(0, "fresh"), nullptr);
    // Main still has 8 items; removing an empty folder moves no item.
    EXPECT_EQ(CurProject->CountUnits(0), 8);
}

TEST_F(TreeTest, RemovingASubFolder) {
    TMyEdit *notes = OpenItem("Main/docs/old/notes.txt");
    ASSERT_NE(notes, nullptr);
    // The notes.txt tab is left modified to show that removing the sub-folder closes it without
    // saving.
    notes->append("unsaved\n");

    Pick("Main/docs/old");
    Prompts().PushAnswer(MsgResult::No);
    Form().Removefolder1Click();
    // The sub-folder has items, so it gets the warning text; answering No keeps the files and the
    // tab.
    EXPECT_EQ(Shown(), QStringList{"Удалить каталог old\n и все входящие файлы?"});
    EXPECT_TRUE(Exists(Site("www/docs/old/archive.html")));
    EXPECT_EQ(Form().EditorCount(), 1);

    Pick("Main/docs/old");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().Removefolder1Click();
    // Yes closes the notes.txt tab with no save prompt and deletes the whole old folder.
    EXPECT_EQ(Form().EditorCount(), 0);
    EXPECT_FALSE(Exists(Site("www/docs/old")));
    EXPECT_TRUE(Exists(Site("www/docs/page.html")));
    EXPECT_EQ(Node("Main/docs/old"), nullptr);
    EXPECT_NE(Node("Main/docs/page.html"), nullptr);
    EXPECT_TRUE(CurProject->FindDir(0, "docs")->SubDirs.isEmpty());
    // Two items go, archive.html and notes.txt, so Main drops from 8 to 6.
    EXPECT_EQ(CurProject->CountUnits(0), 6);
    EXPECT_EQ(CurProject->GetRoot(0)->FindUnitByPath(Site("www/docs/old/notes.txt")), nullptr);
}

// ------------------------------------------------------------- removing roots

TEST_F(TreeTest, RemovingARootWithItems) {
    TMyEdit *run = OpenItem("Scripts/run.pl");
    TMyEdit *head = OpenItem("Template/headins.txt");
    ASSERT_TRUE(run && head);
    // The run.pl tab is left modified; the single history entry below shows it closes without a
    // save prompt.
    run->append("unsaved\n");

    Pick("Scripts");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveRoot1Click();
    ASSERT_EQ(Prompts().History().size(), 1);
    EXPECT_EQ(Prompts().History()[0].text, "Удалить корень Scripts\n и все входящие файлы?");
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Warning);
    // The root's files are deleted from disk, and then its folder cgi-bin.
    EXPECT_FALSE(Exists(Site("cgi-bin/run.pl")));
    EXPECT_FALSE(Exists(Site("cgi-bin")));
    EXPECT_EQ(Node("Scripts"), nullptr);
    EXPECT_EQ(CurProject->Num_Roots(), 2);
    // Only the Template tab remains open.
    EXPECT_EQ(Form().EditorCount(), 1);
    // The template root moved to index 1, with its node and its tab.
    EXPECT_EQ(Form().FindRootNode(1), Node("Template"));
    EXPECT_EQ(Form().FindUnitNode(0, 1), Node("Template/headins.txt"));
    EXPECT_EQ(head->RootIndex, 1);
    // Root indexes shift, so the project is marked RewriteAll.
    EXPECT_TRUE(CurProject->RewriteAll);

    // Two roots left, one of them the template: nothing more can go.
    Prompts().Clear();
    // With two roots left, Main and Template are both refused with the same message.
    for (const char *root : {"Main", "Template"}) {
        Pick(root);
        Form().RemoveRoot1Click();
    }
    EXPECT_EQ(Shown(), QStringList({"Невозможно удалить этот корень", "Невозможно удалить этот корень"}));
    EXPECT_EQ(CurProject->Num_Roots(), 2);
}

TEST_F(TreeTest, TheTemplateRootAndARootWithoutItems) {
    Pick("Template");
    // The template root is refused at once, with an error icon and no question.
    Form().RemoveRoot1Click();
    EXPECT_EQ(Shown(), QStringList{"Невозможно удалить этот корень"});
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Error);

    auto r = std::make_unique<TProjectRoot>();
    r->RootAlias = "Extra";
    r->RootDir = "extra";
    TProjectRoot *raw = r.get();
    // AddRoot takes the root in a unique_ptr; raw is kept for the node lookup.
    ASSERT_TRUE(CurProject->AddRoot(r, false));
    QDir().mkpath(Site("extra"));
    // The new root's node goes before the template root's.
    EXPECT_EQ(Form().FindObjectNode(raw), Tree().topLevelItem(2));
    EXPECT_EQ(Node("Template"), Tree().topLevelItem(3));

    Prompts().Clear();
    Pick("Extra");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveRoot1Click();
    // A root without items gets a plain question with a Question icon.
    EXPECT_EQ(Shown(), QStringList{"Удалить корень Extra?"});
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::Question);
    EXPECT_EQ(Node("Extra"), nullptr);
    EXPECT_FALSE(Exists(Site("extra")));
    // Removing Extra brings the project back to 3 roots, with Template again at index 2.
    EXPECT_EQ(CurProject->Num_Roots(), 3);
    EXPECT_EQ(CurProject->GetRoot(2)->RootAlias, "Template");
}

// ------------------------------------------------------------- main-menu variants

TEST_F(TreeTest, RemoveFileFromTheMainMenuFollowsTheActiveControl) {
    // The form must be visible for setFocus to move focus, and Removefile1Click depends on focus.
    Form().show();
    // The editor of a project document: its item goes, whatever node the
    // pop-up menu remembered.
    TMyEdit *page = OpenItem("Main/docs/page.html");
    ASSERT_NE(page, nullptr);
    // The menu now remembers index.html, yet the focused editor decides which item goes.
    Pick("Main/index.html");
    page->setFocus();
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::No);
    Form().Removefile1Click();
    EXPECT_EQ(Shown().value(0), "Удалить файл " + Site("www/docs/page.html") + "?");
    EXPECT_EQ(Node("Main/docs/page.html"), nullptr);
    EXPECT_NE(Node("Main/index.html"), nullptr);

    // A document outside the project.
    Prompts().Clear();
    TMyEdit *foreign = OpenTab(WriteFile("loose.html", "<P>x</P>"));
    ASSERT_NE(foreign, nullptr);
    foreign->setFocus();
    // A focused tab whose file is not an item of the project gets a message, and nothing is
    // removed.
    Form().Removefile1Click();
    EXPECT_EQ(Shown(), QStringList{"Указанный файл не входит в проект!"});

    // The tree: its selection.
    Prompts().Clear();
    Tree().setFocus();
    // With the tree focused, its current item is the target.
    Tree().setCurrentItem(Node("Main/css/style.css"));
    Prompts().PushAnswer(MsgResult::No);
    Form().Removefile1Click();
    EXPECT_EQ(Shown(), QStringList{"Удалить файл " + Site("www/css/style.css") + "?"});

    // Anything else.
    Prompts().Clear();
    Form().MessList->setFocus();
    // Focus on any other control gives a message asking the user to choose first.
    Form().Removefile1Click();
    EXPECT_EQ(Shown(), QStringList{"Сначала выберите один из вариантов"});
}

TEST_F(TreeTest, RemoveFileOfADocumentWithoutNode) {
    Form().show();
    TMyEdit *page = OpenItem("Main/docs/page.html");
    ASSERT_NE(page, nullptr);
    // The item keeps its open tab but loses its tree node.
    Unshow("Main/docs/page.html");
    page->setFocus();
    // The document is an item, but with no node its removal is refused with a message, and Main
    // keeps 8 items.
    Form().Removefile1Click();
    EXPECT_EQ(Shown(), QStringList{"Указанный файл не найден в проекте!"});
    EXPECT_EQ(CurProject->CountUnits(0), 8);
}

TEST_F(TreeTest, RemoveRootFromTheMainMenuNeedsTheTree) {
    Form().show();
    Form().MessList->setFocus();
    // RemoveRootMClick also goes by focus: with the message list focused, it asks for a choice
    // first.
    Form().RemoveRootMClick();
    EXPECT_EQ(Shown(), QStringList{"Сначала выберите один из вариантов"});

    Prompts().Clear();
    Tree().setFocus();
    Tree().setCurrentItem(Node("Scripts"));
    Prompts().PushAnswer(MsgResult::No);
    // With the tree focused, the current root is used; answering No keeps it.
    Form().RemoveRootMClick();
    EXPECT_EQ(Shown(), QStringList{"Удалить корень Scripts\n и все входящие файлы?"});

    Prompts().Clear();
    CloseProject();
    Form().RemoveRootMClick();
    // With no project, RemoveRootMClick shows the no-project message and Removefile1Click shows
    // nothing, so one message in all.
    Form().Removefile1Click();   // says nothing
    EXPECT_EQ(Shown(), QStringList{kNoProject});
}

// ------------------------------------------------------------- removing, then using the tree

TEST_F(TreeTest, RemovingAndThenUsingTheTreeIsSafe) {
    TMyEdit *index = OpenItem("Main/index.html");
    ASSERT_NE(index, nullptr);
    // The remembered node goes with its item ...
    Pick("Main/docs/page.html");
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::No);
    // Removing the remembered item clears the remembered node.
    Form().RemoveUnit1Click();
    EXPECT_EQ(Form().PopupNode(), nullptr);
    // ... with a folder above it ...
    Pick("Main/img/logo.png");
    // The folder is removed through the project directly, not a form command; the tree still drops
    // its node and clears the remembered logo.png below it.
    CurProject->RemoveDir(CurProject->FindDir(0, "img"), CurProject->GetRoot(0));
    EXPECT_EQ(Node("Main/img"), nullptr);
    EXPECT_EQ(Form().PopupNode(), nullptr);
    // ... and with the whole tree.
    Pick("Main/docs/old");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().Removefolder1Click();
    EXPECT_EQ(Form().PopupNode(), nullptr);
    Pick("Main/css/style.css");
    // Closing the project clears the remembered node as well.
    CloseProject();
    EXPECT_EQ(Form().PopupNode(), nullptr);

    // Every tree command still runs.
    Prompts().Clear();
    // Every command runs with no project and no remembered node; of them all, only the
    // double-click shows a message.
    Form().ProjTreePopPopup();
    Form().ProjTreeClick();
    Form().Createlink1Click();
    Form().InsertURL1Click();
    Form().Insertimage1Click();
    Form().InsertStyle1Click();
    Form().RemoveUnit1Click();
    Form().Removefolder1Click();
    Form().RemoveRoot1Click();
    Form().ProjTreeDblClick();
    EXPECT_EQ(Shown(), QStringList{kNoProject});
    EXPECT_FALSE(Form().RemoveUnit1->isVisible());
    EXPECT_FALSE(Form().Removefolder1->isVisible());
    // None of the insert commands wrote into the still-open index.html tab.
    EXPECT_FALSE(index->isModified());
}

// ------------------------------------------------------------- project commands

TEST_F(TreeTest, NewAndOpenProjectRefuseASecondProject) {
    Form().NewProject1Click();
    Form().OpenProject1Click();
    // With the fixture project loaded, both commands refuse with the same message.
    EXPECT_EQ(Shown(), QStringList({kProjectLoaded, kProjectLoaded}));
    EXPECT_FALSE(Form().NewProject1->isVisible());

    CloseProject();
    Prompts().Clear();
    Form().NewProject1Click();
    // An empty file list makes the next open dialog act as cancelled, so no project is loaded.
    Prompts().PushFiles({});   // cancelled
    Form().OpenProject1Click();
    EXPECT_EQ(CurProject, nullptr);
    Prompts().PushFiles({Site("site.zrd")});
    Form().OpenProject1Click();
    ASSERT_NE(CurProject, nullptr);
    // Reopening the fixture file rebuilds the same 19-line tree.
    EXPECT_EQ(TreeLines().size(), 19);
    ASSERT_EQ(Prompts().History().size(), 2);
    // Two prompt entries over the three calls; the second is the open-file request, and no message
    // is shown.
    EXPECT_EQ(Prompts().History()[1].kind, "open");
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(TreeTest, SaveProjectAs) {
    const QString copy = Dir() + "copy/site2.zrd";
    QDir().mkpath(Dir() + "copy");
    Prompts().PushFiles({copy});
    Form().SaveProjectAs1Click();
    EXPECT_EQ(CurProject->FileName, copy);
    // The saved file begins with the "@ZRD2" header and a CRLF line ending.
    EXPECT_TRUE(testsupport::ReadBytes(copy).startsWith("@ZRD2\r\n"));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();

    // A failed save keeps the project on the file it was on.
    const QString bad = Dir() + "missing/folder/site3.zrd";
    Prompts().PushFiles({bad});
    Form().SaveProjectAs1Click();
    EXPECT_EQ(CurProject->FileName, copy);
    // The error message names the target file, then on a second line the system's reason and the
    // missing folder.
    EXPECT_EQ(Shown().value(Shown().size() - 1), "Ошибка при сохранении файла " + bad + "\n" +
                                                     "Нет такого файла или каталога: " + Dir() + "missing/folder.");
    EXPECT_FALSE(Exists(bad));

    // Cancelled: nothing happens.
    Prompts().Clear();
    Form().SaveProjectAs1Click();
    EXPECT_EQ(CurProject->FileName, copy);
    EXPECT_TRUE(Shown().isEmpty());

    CloseProject();
    Form().SaveProjectAs1Click();
    EXPECT_EQ(Shown(), QStringList{kNoProject});
}

TEST_F(TreeTest, SaveAsGivesTheTabToTheItemOfItsNewNameOrToNone) {
    Form().show();
    const struct {
        // Each target is a path inside the site folder.
        const char *target;   // saved as, in the site's folder
        // nullptr means the tab ends up belonging to no item.
        const char *item;   // the item the tab then belongs to (none: nullptr)
    } cases[] = {
        {"www/copy.html", nullptr},
        {"www/Index.html", nullptr},   // another file: names are case-sensitive
        {"www/docs/page.html", "Main/docs/page.html"},
        {"cgi-bin/run.pl", "Scripts/run.pl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        // Each case starts from a fresh index.html tab; the loop closes all tabs at its end.
        TMyEdit *ed = OpenItem("Main/index.html");
        ASSERT_NE(ed, nullptr);
        // The inserted text makes the tab modified, so Save As has changes to write.
        ed->insertAt(QStringLiteral("EDITED"), 0, 0);
        Prompts().PushFiles({Site(c.target)});
        // Save As writes to the queued path and returns true on success.
        ASSERT_TRUE(Form().SaveAs1Click());
        EXPECT_EQ(ed->FileName(), Site(c.target));
        // After Save As the tab no longer shows index.html, so that item is no longer Opened.
        EXPECT_FALSE(Unit("Main/index.html")->Opened);
        TUnit *item = c.item ? Unit(c.item) : nullptr;
        // A tab that belongs to no item holds -1 for both indices. Otherwise it takes the indices
        // of the item whose file it now shows.
        EXPECT_EQ(ed->UnitIndex, item ? item->UnitIndex : -1);
        EXPECT_EQ(ed->RootIndex, item ? item->RootIndex : -1);
        if (item) {
            EXPECT_TRUE(item->Opened);
            EXPECT_EQ(Form().FindEditorForUnit(item), ed);
            // Saving over an item's file marks that item Opened and sets its ModifiedTime.
            EXPECT_GT(item->ModifiedTime, 0);
        }
        // The tree's index.html opens its own file in a tab of its own.
        TMyEdit *index = OpenItem("Main/index.html");
        ASSERT_NE(index, nullptr);
        EXPECT_NE(index, ed);
        EXPECT_EQ(index->FileName(), Site("www/index.html"));
        // "Remove file" on the saved tab acts on its own item, or on none.
        Prompts().Clear();
        Form().SetActiveEditor(ed);
        ed->setFocus();
        Prompts().PushAnswer(MsgResult::No);
        Form().Removefile1Click();
        // The saved tab's "Remove file" asks about its new file when the tab belongs to an item,
        // and reports a file outside the project otherwise.
        EXPECT_EQ(Shown(), QStringList{item ? "Удалить файл " + Site(c.target) + "?"
                                            : QStringLiteral("Указанный файл не входит в проект!")});
        while (Form().EditorCount() > 0) ASSERT_TRUE(Form().CloseEditor(Form().GetEditor(0), false, true));
        Prompts().Clear();
    }

    // A name another tab holds is refused: one file, one tab.
    TMyEdit *index = OpenItem("Main/index.html");
    TMyEdit *page = OpenItem("Main/docs/page.html");
    ASSERT_NE(index, nullptr);
    ASSERT_NE(page, nullptr);
    Form().SetActiveEditor(index);
    // page.html is open in another tab here, unlike the loop's third case, so saving over it is
    // refused.
    Prompts().PushFiles({Site("www/docs/page.html")});
    EXPECT_FALSE(Form().SaveAs1Click());
    EXPECT_EQ(Shown(), QStringList{"Файл с указанным именем уже загружен."});
    // After the refusal, index.html keeps its file, its item index, its Opened mark and its tab,
    // and page.html keeps its own tab.
    EXPECT_EQ(index->FileName(), Site("www/index.html"));
    EXPECT_EQ(index->UnitIndex, Unit("Main/index.html")->UnitIndex);
    EXPECT_TRUE(Unit("Main/index.html")->Opened);
    EXPECT_EQ(Form().FindEditorForUnit(Unit("Main/docs/page.html")), page);
}

TEST_F(TreeTest, Statistics) {
    Form().Statistics1Click();
    // Statistics shows the project name, its creation date, its change count and last change date,
    // and its root count (3) and item count (11), with no icon.
    EXPECT_EQ(Shown(), QStringList{"Project Fixture site\nсоздан: 01.03.2024;\nизменен: 1 раз,\n"
                                   "последний раз 20.03.2024.\nКоличество корней: 3\nВсего файлов: 11"});
    EXPECT_EQ(Prompts().History()[0].icon, MsgIcon::None);

    // A time of day is shown when there is one.
    CurProject->Date_Of_Finish = EncodeDate(2024, 3, 21) + EncodeTime(9, 5, 7);
    Prompts().Clear();
    Form().Statistics1Click();
    // The hour has no leading zero, while minutes and seconds keep two digits.
    EXPECT_TRUE(Shown().value(0).contains("последний раз 21.03.2024 9:05:07.")) << Shown().value(0).toStdString();

    CloseProject();
    Prompts().Clear();
    Form().Statistics1Click();
    // With no project, Statistics shows the no-project message.
    EXPECT_EQ(Shown(), QStringList{kNoProject});
}
