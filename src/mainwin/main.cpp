// Construction of the main window: widgets, menus, tool bars, status bar.
#include "mainwin/main.h"
#include "platform/Launch.h"
#include "mainwin/main_host.h"
#include "model/znclasses.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Each global starts as nullptr. The constructor points MainForm at the window being built. The
// destructor clears it only while it still points at that window.
TMainForm *MainForm = nullptr;
TSrcViewForm *SrcViewForm = nullptr;
TWelcomeForm *WelcomeForm = nullptr;
TPassForm *PassForm = nullptr;

namespace {
// Makes an action owned by owner, so it is deleted with the window. Its object name matches the
// member it is stored in. An empty key sequence leaves it without a shortcut. SP_CustomBase is the
// default that means "no icon", so any real standard pixmap gives the action that style icon.
QAction *makeAction(QObject *owner, const char *name, const QString &text, const QKeySequence &key = {},
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto *a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    if (icon != QStyle::SP_CustomBase) a->setIcon(qApp->style()->standardIcon(icon));
    return a;
}

// Gives the menu its object name and hands the same pointer back, so it can wrap an addMenu call
// in one expression.
QMenu *namedMenu(QMenu *menu, const char *name) {
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}
}   // namespace

// The build steps run in a fixed order. Pictures come before panes because the tree view looks
// them up through ProjImage. Actions come before the menus, tool bars and pop-ups that add them.
// FormCreate runs last, once every widget, menu and command exists.
TMainForm::TMainForm(const QStringList &args, QWidget *parent) : QMainWindow(parent), args_(args) {
    setObjectName(QStringLiteral("MainForm"));
    MainForm = this;
    // The host exists before SetProjectHost so the model is handed a live object. The destructor
    // unregisters it only if it is still the registered host.
    host_ = std::make_unique<TMainFormHost>(*this);
    SetProjectHost(host_.get());
    BuildProjImages();
    BuildActions();
    BuildPanes();
    BuildMenus();
    BuildRootCommands();
    BuildMarkupCommands();
    BuildProjectDialogCommands();
    BuildToolBars();
    BuildFindCommands();
    BuildStatusBar();
    BuildPrefCommands();
    BuildPreviewCommands();
    // Help pages the desktop cannot open are shown in the preview window.
    SetHelpViewer([this](const QString &address) { return ShowInPreviewWindow(address); });
    resize(1000, 700);
    // Application state changes, such as the program becoming active or inactive, reach
    // OnApplicationStateChanged for the whole lifetime of the window.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMainForm::OnApplicationStateChanged);
    FormCreate();
}

TMainForm::~TMainForm() {
    // Another host may have been registered since, and that one is left in place.
    if (ProjectHost() == host_.get()) SetProjectHost(nullptr);
    // The view stops following the project before the tree goes.
    delete treeView_;
    // Nulled so that anything running later in the teardown finds no view rather than a deleted
    // one.
    treeView_ = nullptr;
    // The settings object keeps a callback into this window. It is cleared so the recent-files
    // menu is not rebuilt on a destroyed window.
    if (SysUser) SysUser->OnRescentMenuChanged = nullptr;
    // The help viewer's lambda captures this window. It is reset only together with MainForm, so a
    // newer main window keeps its own viewer.
    if (MainForm == this) {
        MainForm = nullptr;
        SetHelpViewer({});
    }
}

void TMainForm::BuildActions() {
    // New1 has no shortcut, while Newblank1 takes the platform's New key. The plain "New" command
    // therefore opens the dialog only from menus and launchers.
    New1 = makeAction(this, "New1", tr("&New..."));
    Newblank1 = makeAction(this, "Newblank1", tr("&New blank"), QKeySequence::New, QStyle::SP_FileIcon);
    Open1 = makeAction(this, "Open1", tr("&Open..."), QKeySequence::Open, QStyle::SP_DialogOpenButton);
    Save1 = makeAction(this, "Save1", tr("&Save"), QKeySequence::Save, QStyle::SP_DialogSaveButton);
    SaveAs1 = makeAction(this, "SaveAs1", tr("Save &As..."));
    // No standard key exists for "save all", so it takes Ctrl+Shift+S explicitly.
    SaveAll1 = makeAction(this, "SaveAll1", tr("Save A&ll"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    {
        // Two disks, one behind the other.
        const QPixmap disk = qApp->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(12, 12);
        // The icon is 16×16 on a transparent background. The 12×12 disk is drawn at (4,0) and
        // again at (0,4). The second drawing lies on top, so the front disk sits lower left and
        // the back disk shows at the upper right.
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.drawPixmap(4, 0, disk);
        p.drawPixmap(0, 4, disk);
        p.end();
        SaveAll1->setIcon(QIcon(pm));
    }
    Close1 =
        makeAction(this, "Close1", tr("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), QStyle::SP_DialogCloseButton);
    CloseAll1 = makeAction(this, "CloseAll1", tr("Close A&ll"));
    Print1 = makeAction(this, "Print1", tr("&Print..."), QKeySequence::Print);
    // Exit uses Alt+X rather than a platform Quit key.
    Exit1 = makeAction(this, "Exit1", tr("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
    Undo1 = makeAction(this, "Undo1", tr("&Undo"), QKeySequence::Undo, QStyle::SP_ArrowBack);
    Redo1 = makeAction(this, "Redo1", tr("&Redo"), QKeySequence::Redo, QStyle::SP_ArrowForward);
    Cut1 = makeAction(this, "Cut1", tr("Cu&t"), QKeySequence::Cut);
    Copy1 = makeAction(this, "Copy1", tr("&Copy"), QKeySequence::Copy);
    Paste1 = makeAction(this, "Paste1", tr("&Paste"), QKeySequence::Paste);
    SelectAll1 = makeAction(this, "SelectAll1", tr("Select &All"), QKeySequence::SelectAll);
    NewProject1 = makeAction(this, "NewProject1", tr("New pro&ject..."));
    OpenProject1 = makeAction(this, "OpenProject1", tr("Open p&roject..."), {}, QStyle::SP_DirOpenIcon);
    SaveProjectAs1 = makeAction(this, "SaveProjectAs1", tr("Save project &as..."));
    Removefile1 = makeAction(this, "Removefile1", tr("&Remove file"));
    RemoveRootM = makeAction(this, "RemoveRootM", tr("Remove root"));
    Statistics1 = makeAction(this, "Statistics1", tr("&Statistics"));
    Doctor1 = makeAction(this, "Doctor1", tr("Project &doctor"));
    About1 = makeAction(this, "About1", tr("&About..."));
    RemoveUnit1 = makeAction(this, "RemoveUnit1", tr("Remove file"));
    Createlink1 = makeAction(this, "Createlink1", tr("Create link"));
    InsertURL1 = makeAction(this, "InsertURL1", tr("Insert URL"));
    Insertimage1 = makeAction(this, "Insertimage1", tr("Insert image"));
    InsertStyle1 = makeAction(this, "InsertStyle1", tr("Insert style sheet"));
    Removefolder1 = makeAction(this, "Removefolder1", tr("Remove folder"));
    RemoveRoot1 = makeAction(this, "RemoveRoot1", tr("Remove root"));
    Propertyes1 = makeAction(this, "Propertyes1", tr("Properties..."));
    // Commands that open a dialog show while their launcher is set; the
    // tab menu shows the file properties for a project item only, and the
    // show step hides the doctor.
    BindLauncherAction(TDialogCommand::NewFile, New1);
    BindLauncherAction(TDialogCommand::NewProject, NewProject1);
    Propertyes1->setVisible(false);
    Doctor1->setVisible(false);

    // Each triggered signal reaches a handler of the same name plus "Click". The checked flag the
    // signal carries is not passed on.
    connect(New1, &QAction::triggered, this, &TMainForm::New1Click);
    connect(Newblank1, &QAction::triggered, this, &TMainForm::Newblank1Click);
    connect(Open1, &QAction::triggered, this, &TMainForm::Open1Click);
    connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
    connect(SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
    connect(SaveAll1, &QAction::triggered, this, &TMainForm::SaveAll1Click);
    connect(Close1, &QAction::triggered, this, &TMainForm::Close1Click);
    connect(CloseAll1, &QAction::triggered, this, &TMainForm::CloseAll1Click);
    connect(Print1, &QAction::triggered, this, &TMainForm::Print1Click);
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(Undo1, &QAction::triggered, this, &TMainForm::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &TMainForm::Redo1Click);
    connect(Cut1, &QAction::triggered, this, &TMainForm::Cut1Click);
    connect(Copy1, &QAction::triggered, this, &TMainForm::Copy1Click);
    connect(Paste1, &QAction::triggered, this, &TMainForm::Paste1Click);
    connect(SelectAll1, &QAction::triggered, this, &TMainForm::SelectAll1Click);
    connect(NewProject1, &QAction::triggered, this, &TMainForm::NewProject1Click);
    connect(OpenProject1, &QAction::triggered, this, &TMainForm::OpenProject1Click);
    connect(SaveProjectAs1, &QAction::triggered, this, &TMainForm::SaveProjectAs1Click);
    connect(Removefile1, &QAction::triggered, this, &TMainForm::Removefile1Click);
    connect(RemoveRootM, &QAction::triggered, this, &TMainForm::RemoveRootMClick);
    connect(Statistics1, &QAction::triggered, this, &TMainForm::Statistics1Click);
    connect(Doctor1, &QAction::triggered, this, &TMainForm::Doctor1Click);
    connect(Propertyes1, &QAction::triggered, this, &TMainForm::Propertyes1Click);
    connect(RemoveUnit1, &QAction::triggered, this, &TMainForm::RemoveUnit1Click);
    connect(Createlink1, &QAction::triggered, this, &TMainForm::Createlink1Click);
    connect(InsertURL1, &QAction::triggered, this, &TMainForm::InsertURL1Click);
    connect(Insertimage1, &QAction::triggered, this, &TMainForm::Insertimage1Click);
    connect(InsertStyle1, &QAction::triggered, this, &TMainForm::InsertStyle1Click);
    connect(Removefolder1, &QAction::triggered, this, &TMainForm::Removefolder1Click);
    connect(RemoveRoot1, &QAction::triggered, this, &TMainForm::RemoveRoot1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
}

void TMainForm::BuildMenus() {
    // The File menu holds the document commands in groups: new and open, projects, saving,
    // closing, printing and exit. The Reopen sub-menu starts empty.
    File1 = namedMenu(menuBar()->addMenu(tr("&File")), "File1");
    File1->addActions({New1, Newblank1, Open1});
    Rescent1 = namedMenu(File1->addMenu(tr("&Reopen")), "Rescent1");
    File1->addSeparator();
    File1->addActions({NewProject1, OpenProject1});
    File1->addSeparator();
    File1->addActions({Save1, SaveAs1, SaveAll1});
    File1->addSeparator();
    File1->addActions({Close1, CloseAll1});
    File1->addSeparator();
    File1->addAction(Print1);
    File1->addSeparator();
    File1->addAction(Exit1);

    Edit1 = namedMenu(menuBar()->addMenu(tr("&Edit")), "Edit1");
    Edit1->addActions({Undo1, Redo1});
    Edit1->addSeparator();
    Edit1->addActions({Cut1, Copy1, Paste1});
    Edit1->addSeparator();
    Edit1->addAction(SelectAll1);

    // One sub-menu per command package (BuildCommandPalette).
    CommandMPM = namedMenu(menuBar()->addMenu(tr("&Commands")), "CommandMPM");

    // The project menu shows while a project is open.
    Project1 = namedMenu(menuBar()->addMenu(tr("&Project")), "Project1");
    // Save project as, Remove file, the Roots sub-menu, Statistics and Doctor all sit behind this
    // hidden menu. None of them is reachable from the menu bar until ShowProjectSheet(true).
    Project1->addAction(SaveProjectAs1);
    Project1->addSeparator();
    Project1->addAction(Removefile1);
    Roots1 = namedMenu(Project1->addMenu(tr("Roots")), "Roots1");
    Roots1->addAction(RemoveRootM);
    Project1->addSeparator();
    Project1->addActions({Statistics1, Doctor1});
    Project1->menuAction()->setVisible(false);

    Help1 = namedMenu(menuBar()->addMenu(tr("&Help")), "Help1");
    Help1->addAction(About1);

    // The pop-ups are not on the menu bar; they are parented to the window so it deletes them.
    // ProjTreePop is opened by the tree view's PopupRequested. ProjTreePopPopup adjusts its items
    // on aboutToShow, before each showing.
    ProjTreePop = namedMenu(new QMenu(this), "ProjTreePop");
    ProjTreePop->addActions({Createlink1, InsertURL1, Insertimage1, InsertStyle1});
    ProjTreePop->addSeparator();
    ProjTreePop->addActions({RemoveUnit1, Removefolder1, RemoveRoot1});
    connect(ProjTreePop, &QMenu::aboutToShow, this, &TMainForm::ProjTreePopPopup);

    PagesPopUp = namedMenu(new QMenu(this), "PagesPopUp");
    // The tab pop-up reuses the same Save, Save As and Close actions as the File menu. Shortcuts,
    // enabled state and handlers are shared rather than duplicated.
    PagesPopUp->addActions({Save1, SaveAs1, Close1});
    PagesPopUp->addSeparator();
    PagesPopUp->addAction(Propertyes1);
    connect(PagesPopUp, &QMenu::aboutToShow, this, &TMainForm::PagesPopUpPopup);

    // The editor pop-up likewise shares the Edit menu's actions, and nothing here connects it to a
    // signal.
    EditPopUp = namedMenu(new QMenu(this), "EditPopUp");
    EditPopUp->addActions({Undo1, Redo1});
    EditPopUp->addSeparator();
    EditPopUp->addActions({Cut1, Copy1, Paste1, SelectAll1});
}

void TMainForm::BuildToolBars() {
    // A tool bar's object name is what QMainWindow::saveState and restoreState use to identify it.
    // Each bar is therefore named after its member, and all take 16×16 icons.
    auto makeBar = [this](const char *name, const QString &title) {
        QToolBar *tb = addToolBar(title);
        tb->setObjectName(QString::fromLatin1(name));
        tb->setIconSize(QSize(16, 16));
        return tb;
    };
    FileTB = makeBar("FileTB", tr("File"));
    // The order of addToolBar calls decides left-to-right placement on each row.
    FileTB->addActions({Newblank1, Open1, Save1, SaveAll1, Close1});
    ProjTB = makeBar("ProjTB", tr("Project"));
    ProjTB->addActions({OpenProject1});
    // The bars stand as a user's stored places put them by default, the
    // palette on the first row and the edit and browse bars on the second,
    // so the window shows at the width it keeps.
    BuildPalette();
    // Everything added after this break starts the second row of the top area.
    addToolBarBreak(Qt::TopToolBarArea);
    EditTB = makeBar("EditTB", tr("Edit"));
    EditTB->addActions({Undo1, Redo1});
    // The browser commands join this bar with the preview.
    BrowseTB = makeBar("BrowseTB", tr("Browse"));
}

void TMainForm::BuildPanes() {
    // The navigation tabs hold two pages. Project shows the project tree; Disk holds the folder
    // tree handed in through SetDiskTree.
    NavPages = new QTabWidget;
    NavPages->setObjectName(QStringLiteral("NavPages"));
    ProjSheet = new QWidget;
    ProjSheet->setObjectName(QStringLiteral("ProjSheet"));
    ProjTree = new QTreeWidget;
    ProjTree->setObjectName(QStringLiteral("ProjTree"));   // the view (below) sets it up
    auto *pl = new QVBoxLayout(ProjSheet);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(ProjTree);

    DiskSheet = new QWidget;
    DiskSheet->setObjectName(QStringLiteral("DiskSheet"));
    // The Disk page holds the folder tree that the program installs from
    // above (SetDiskTree); the main window itself knows no file tree.
    auto *dl = new QVBoxLayout(DiskSheet);
    dl->setContentsMargins(0, 0, 0, 0);

    NavPages->addTab(ProjSheet, tr("Project"));
    NavPages->addTab(DiskSheet, tr("Disk"));
    // Tab 0 is the Project page. It stays hidden, with Disk current, until a project opens and
    // ShowProjectSheet(true) reveals it.
    NavPages->setTabVisible(0, false);
    NavPages->setCurrentWidget(DiskSheet);

    EditPages = new QTabWidget;
    EditPages->setObjectName(QStringLiteral("EditPages"));
    EditPages->setDocumentMode(true);
    EditPages->setMovable(false);
    // With a custom policy, a right click emits customContextMenuRequested with the position in
    // EditPages' coordinates. ShowPagesPopUp expects exactly those coordinates.
    EditPages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditPages, &QTabWidget::currentChanged, this, &TMainForm::EditPagesChange);
    connect(EditPages, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { ShowPagesPopUp(p); });

    ConPages = new QTabWidget;
    ConPages->setObjectName(QStringLiteral("ConPages"));
    MessSheet = new QWidget;
    MessSheet->setObjectName(QStringLiteral("MessSheet"));
    MessList = new QListWidget;
    MessList->setObjectName(QStringLiteral("MessList"));
    // The Clear button sits under the message list, pushed to the right by the stretch, and clears
    // it through Panel1Click.
    Panel1 = new QPushButton(tr("Clear"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFlat(false);
    auto *ml = new QVBoxLayout(MessSheet);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->setSpacing(2);
    ml->addWidget(MessList);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(Panel1);
    ml->addLayout(bl);
    // BuildConsole runs before the Messages tab is added. Any page it puts on ConPages therefore
    // comes before Messages.
    BuildConsole();
    ConPages->addTab(MessSheet, tr("Messages"));
    // The double-clicked item is dropped; MessListDblClick works from the list's own state.
    connect(MessList, &QListWidget::itemDoubleClicked, this, [this] { MessListDblClick(); });
    connect(Panel1, &QPushButton::clicked, this, &TMainForm::Panel1Click);

    auto *right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("RightSplitter"));
    right->addWidget(EditPages);
    right->addWidget(ConPages);
    // Extra height is shared 4:1 between the document tabs and the lower pane. The start sizes 520
    // and 130 keep the same 4:1 ratio over 650 pixels.
    right->setStretchFactor(0, 4);
    right->setStretchFactor(1, 1);
    right->setSizes({520, 130});
    auto *split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("MainSplitter"));
    split->addWidget(NavPages);
    split->addWidget(right);
    // Extra width goes 1:4 to the navigation tabs and the right side. The start sizes 240 + 760 =
    // 1000 match the window width set by resize(1000, 700).
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setSizes({240, 760});
    setCentralWidget(split);

    // The tree follows the open project.
    treeView_ = new TProjectTreeView(
        ProjTree, [this](int imageIndex) { return ProjImage(imageIndex); },
        [this](bool visible) { ShowProjectSheet(visible); }, this);
    // The view reports a global position, so the pop-up opens with popup() there without mapping
    // coordinates.
    connect(treeView_, &TProjectTreeView::PopupRequested, this,
            [this](const QPoint &globalPos) { ProjTreePop->popup(globalPos); });
    connect(treeView_, &TProjectTreeView::NodeClicked, this, [this] { ProjTreeClick(); });
    connect(treeView_, &TProjectTreeView::NodeDoubleClicked, this, [this] { ProjTreeDblClick(); });
}

void TMainForm::ShowProjectSheet(bool visible) {
    // The page is found by indexOf rather than assumed at 0, so the call stays right if the tab
    // order changes.
    NavPages->setTabVisible(NavPages->indexOf(ProjSheet), visible);
    // A hidden tab that is still current would leave the page on screen, so the Disk page is
    // brought forward.
    if (!visible) NavPages->setCurrentWidget(DiskSheet);
    Project1->menuAction()->setVisible(visible);
}

void TMainForm::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The first three panels get minimum widths of 80, 70 and 70. A width of 0 marks the last
    // panel, which is added with stretch 1 and takes the rest of the bar.
    const int widths[4] = {80, 70, 70, 0};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel;
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (widths[i]) {
            StatusPanels[i]->setMinimumWidth(widths[i]);
            statusBar()->addWidget(StatusPanels[i]);
        } else {
            statusBar()->addWidget(StatusPanels[i], 1);
        }
    }
}

// The tree's pictures: 0 unused, 1 open folder, 2 closed folder, 3 and up one
// per file type (type index + 3).
void TMainForm::BuildProjImages() {
    QStyle *st = qApp->style();
    // Cleared first so that a second call rebuilds the list rather than appending after it.
    projImages_.clear();
    projImages_.append(QIcon());
    projImages_.append(st->standardIcon(QStyle::SP_DirOpenIcon));
    projImages_.append(st->standardIcon(QStyle::SP_DirClosedIcon));
    // A page with a coloured corner per file type; pictures and other binary
    // types share the look of a plain file.
    static const QColor kTypeColors[] = {QColor(0xE3, 0x4C, 0x26), QColor(0x26, 0x4D, 0xE4), QColor(0xD4, 0xA0, 0x17),
                                         QColor(0x6A, 0x3D, 0x9A), QColor(0x77, 0x7B, 0xB4), QColor(0x39, 0x45, 0x7E),
                                         QColor(0xB0, 0x72, 0x19), QColor(0x33, 0x99, 0x66), QColor(0x00, 0x59, 0x9C),
                                         QColor(0x8B, 0x1A, 0x1A), QColor(0x70, 0x70, 0x70), QColor(0x2E, 0x8B, 0x57)};
    const QIcon plain = st->standardIcon(QStyle::SP_FileIcon);
    // Types 0 to 17 give images 3 to 20, 21 pictures in all. Only the first 12 types have a
    // colour; types 12 to 17 all take the plain file icon. For example, type 4 becomes image 7
    // with its own colour, and type 15 becomes image 18 with the plain icon.
    for (int type = 0; type < 18; ++type) {
        if (type >= int(std::size(kTypeColors))) {
            projImages_.append(plain);
            continue;
        }
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.drawPixmap(0, 0, plain.pixmap(16, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(kTypeColors[type]);
        // A type-11 picture gets an 8×8 circle in the lower right. Every other coloured type gets
        // a 7×6 block at (8,9), covering the same corner of the page.
        if (type == 11) {
            p.drawEllipse(QRect(7, 7, 8, 8));   // a picture
        } else {
            p.drawRect(QRect(8, 9, 7, 6));
        }
        p.end();
        projImages_.append(QIcon(pm));
    }
}

QIcon TMainForm::ProjImage(int imageIndex) const {
    // Any index outside 0 .. size-1, such as -1 or 21, gives an empty icon instead of failing in
    // at().
    if (imageIndex < 0 || imageIndex >= projImages_.size()) return QIcon();
    return projImages_.at(imageIndex);
}

void TMainForm::SetDiskTree(QWidget *tree) {
    // The window owns the folder tree, so the previous one is deleted first, which also takes it
    // out of the layout. Passing nullptr just removes the current tree.
    delete DiskTree;
    DiskTree = tree;
    // addWidget reparents the tree to DiskSheet, so it is deleted with the window unless a later
    // call replaces it.
    if (tree) DiskSheet->layout()->addWidget(tree);
}
