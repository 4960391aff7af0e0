#pragma once
// The main window: document tabs, the project tree, the message pane, the
// menus and tool bars, and the start-up and shut-down of the program.
//
// The class is large, so its methods live in several files:
//   main.cpp          construction: widgets, menus, tool bars, status bar
//   main_startup.cpp  FormCreate, FormShow, the close query and close, activation check
//   main_tabs.cpp     document tabs and their services and commands
//   main_tree.cpp     the project tree, its pop-up menu and the project commands
//   main_messages.cpp the message pane
//   main_insert.cpp   InsertTag and the inserts for the selected tree item
//   main_host.cpp     TMainFormHost (the project model's view of the main window)
// The project tree's nodes belong to TProjectTreeView (ProjectTreeView.h),
// which follows the model; the window's node helpers forward to it.
//   main_launch.cpp   the table of dialog launchers (mainwin/Launchers.h)
//   main_dialoghost.cpp the dialogs' view of the window (mainwin/DialogHost.h)
//   main_palette.cpp  the command palette, the Commands menu and their shortcuts
//   main_console.cpp  the console, the macro runs and the "masters" dialogs
//   main_projdlg.cpp  the commands of the project dialogs (add file, new folder, properties)
#include "mainwin/DialogHost.h"
#include "mainwin/Launchers.h"
#include "mainwin/ProjectTreeView.h"
#include "model/ProjectHost.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <array>
#include <functional>
#include <memory>

enum class MsgResult;
class QAction;
class QColor;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QDropEvent;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPoint;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class TMyEdit;
class TProject;
class TProjectRoot;
class TDir;
class TUnit;
class TMainFormHost;
class TSrcViewForm;
class TWelcomeForm;
class TPassForm;
class TEditorOpt;
struct EditorLook;

// Where a message-pane line leads: the caret (1-based column and line; used
// only when above 0) and the project item (-1 = none).
struct TMessObj {
    int CaretX = 0;
    int CaretY = 0;
    int UnitIndex = -1;
    int RootIndex = -1;
    bool HasTarget() const { return CaretX != 0 || CaretY != 0 || UnitIndex != -1 || RootIndex != -1; }
    TUnitPlace Place() const { return {.Root = RootIndex, .Unit = UnitIndex}; }
};

// A message-pane line with its target.
struct TMessLine {
    QString Text;
    TMessObj Target;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate. args are the command-line files.
    explicit TMainForm(const QStringList &args = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- project-tree nodes (forwarders to TProjectTreeView)
    static TProjNodeKind NodeKind(const QTreeWidgetItem *node) { return TProjectTreeView::NodeKind(node); }
    static void *NodeObject(const QTreeWidgetItem *node) { return TProjectTreeView::NodeObject(node); }
    static TProjectRoot *NodeRoot(const QTreeWidgetItem *node) { return TProjectTreeView::NodeRoot(node); }
    static TDir *NodeDir(const QTreeWidgetItem *node) { return TProjectTreeView::NodeDir(node); }
    static TUnit *NodeUnit(const QTreeWidgetItem *node) { return TProjectTreeView::NodeUnit(node); }
    static bool IsSubDirNode(const QTreeWidgetItem *node) { return TProjectTreeView::IsSubDirNode(node); }
    static int NodeImageIndex(const QTreeWidgetItem *node) { return TProjectTreeView::NodeImageIndex(node); }
    // The view that owns ProjTree's nodes.
    TProjectTreeView *TreeView() const { return treeView_; }
    // Selects the node of a TProjectRoot*, TDir* or TUnit*; false when it
    // has none.
    bool SelectProjectNode(const void *object);
    // The tree's pictures, by image index (0 .. 20).
    QIcon ProjImage(int imageIndex) const;

    // ---- start-up and shut-down (main_startup.cpp)
    void FormCreate();
    void FormShow();
    // The close query: true when the window may close.
    bool FormCloseQuery();
    void FormClose();
    void AppEventsActivate();
    void AppEventsDeactivate();
    // The start action for a code of 20 to 70 (other codes do nothing).
    void RunStartAction(int code);
    // The code the start-up takes from the user's DoOnStart (shows the
    // welcome screen for DoOnStart 1).
    int StartActionCode();
    void Exit1Click();
    // The About box, modally.
    void About1Click();
    QStringList CommandLineFiles() const { return args_; }
    // The activation check runs only while this is 0.
    int SkipFileCheck() const { return FSkipFileCheck; }
    void SetSkipFileCheck(int value) { FSkipFileCheck = value; }
    // Fills the model's settings (ProjectEnv) from SysUser and CurrentUser.
    void UpdateProjectEnv();
    // Applies the current user's editor options to every open tab and the
    // tool-bar layout to the window.
    void ApplyUserOptions();
    // The editor look the user's options give (the default look without a user).
    EditorLook UserEditorLook() const;
    // The help folder and the open and save dialogs' filter and folder.
    QString HelpFile;
    QString DialogFilter;
    QString DialogFolder;

    // ---- document tabs (main_tabs.cpp)
    TMyEdit *ActiveEditor() const;
    int EditorCount() const;
    TMyEdit *GetEditor(int index) const;
    // The tab of the file (compared as a file: a link or another spelling of
    // an open file finds its tab); -1 when none.
    int FindEditorByFileName(const QString &fileName) const;
    // Makes a tab that is no item's the tab of the project item whose file it
    // holds (the given one, or the one found by FindUnitOfFile): the item's
    // name and indices, the item Opened. False when nothing changed.
    bool BindToProjectItem(TMyEdit *editor, TUnit *unit = nullptr);
    void BindTabsToProjectItems();
    TMyEdit *FindEditorForUnit(const TUnit *unit) const;
    TMyEdit *FindEditorForUnit(TUnitPlace place) const;
    TMyEdit *NewEditorPage();   // throws std::runtime_error beyond 50 tabs
    void OpenFile(const QString &fileName);
    // Opens a project file as the project (the .zrd branch of OpenFile);
    // true when it loaded.
    bool OpenProjectFile(const QString &fileName);
    // A file already open in a tab brings that tab forward (true, or for an
    // item whether the tab is that item's) instead of a second tab.
    bool OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex);
    bool OpenFileInTab(const QString &fileName, TUnitPlace place) {
        return OpenFileInTab(fileName, place.Unit, place.Root);
    }
    // Writes the editor's text to its file; a failure shows the editor's one
    // box (TMyEdit::SaveToFile) and gives false.
    bool SaveEditor(TMyEdit *editor, bool keepState);
    bool CloseEditor(TMyEdit *editor, bool askSave, bool noSave);
    bool SaveAllFiles(bool projectOnly);
    void MoveCaretBy(int dx, int dy);
    QString GetSelectedText() const;
    QString GetActiveFileName() const;
    bool MakeBackup(const QString &fileName);
    bool DeleteBackup(const QString &fileName);
    bool RestoreBackup(const QString &fileName);
    void SetActiveEditor(TMyEdit *editor);
    // Type index of the highlighter for a file outside the project (-1: none).
    int TypeIndexForFile(const QString &fileName) const;
    // Saves the editor (the Save command on that editor, asking for a name
    // when it has none); false when it was not saved. A failed save shows
    // one box, the editor's own (TMyEdit::SaveToFile): the commands that
    // save add none.
    bool SaveEditorAsked(TMyEdit *editor);
    bool SaveEditorAs(TMyEdit *editor);
    // Saves the editor under a name: the tab takes the name, its backup
    // follows it, and under another name the tab belongs to the project item
    // whose file that is, or to none. False (everything as it was) when the
    // save failed; the save's own box has said why.
    bool SaveEditorUnder(TMyEdit *editor, const QString &newName);
    // True when a tab other than editor holds the file.
    bool HeldByAnotherTab(const TMyEdit *editor, const QString &fileName) const;

    void Newblank1Click();
    void Open1Click();
    bool Save1Click();
    bool SaveAs1Click();
    void SaveAll1Click();
    void Close1Click();
    void CloseAll1Click();
    void Print1Click();
    void Undo1Click();
    void Redo1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void SelectAll1Click();
    void OpenRescent(int tag);
    void RebuildRescentMenu();
    void PagesPopUpPopup();
    // Opens the tab pop-up menu at pos (EditPages' coordinates) for the tab
    // there, which becomes the active one.
    void ShowPagesPopUp(const QPoint &pos);
    void EditPagesChange();
    void mwCustomEdit1StatusChange();
    void EditOnChange(TMyEdit *editor);
    void EditDropFiles(const QStringList &files);
    // The print dialog; tests replace it (true: print to the printer as set).
    std::function<bool(QPrinter &)> PrintDialog;

    // ---- project tree and project commands (main_tree.cpp)
    QTreeWidgetItem *FindUnitNode(int unitIndex, int rootIndex) const;
    QTreeWidgetItem *FindRootNode(int rootIndex) const;
    QTreeWidgetItem *FindDirNode(int rootIndex, const QString &dirName) const;
    QTreeWidgetItem *FindSubDirNode(int rootIndex, const QString &dirName, const QString &subDirName) const;
    // Node helpers: what a node stands for.
    TNodeLocation NodeLocation(QTreeWidgetItem *node) const;
    void ProjTreeClick();
    void ProjTreePopPopup();
    void ProjTreeDblClick();
    void RemoveUnit1Click();
    void Removefolder1Click();
    void RemoveRoot1Click();
    void NewProject1Click();
    void OpenProject1Click();
    void SaveProjectAs1Click();
    void Removefile1Click();
    void RemoveRootMClick();
    void Statistics1Click();
    void DropNodeOnEditor(QTreeWidgetItem *node, TMyEdit *editor);
    QTreeWidgetItem *PopupNode() const { return treeView_->PopupNode(); }
    void SetPopupNode(QTreeWidgetItem *node) { treeView_->SetPopupNode(node); }
    // (tree: further declarations of main_tree.cpp go here)
    // The main menu's way to a tree command: the node of the active
    // document's item, or the tree's selection when the tree has the focus,
    // becomes the node the command acts on. False (after saying why) when
    // neither gives one.
    bool MenuCommandNode();
    // Makes the remembered pop-up node the selected one again (when set) and
    // returns the selected node: the node a tree command acts on.
    QTreeWidgetItem *TreeCommandNode();
    // The node showing the object (a TProjectRoot*, TDir* or TUnit*), or nullptr.
    QTreeWidgetItem *FindObjectNode(const void *object) const;
    // The project item of the active document, or nullptr.
    TUnit *ActiveDocumentUnit() const;
    // Shows the pop-up items that fit the node (none of the node's commands
    // for nullptr).
    void SetTreePopupItems(QTreeWidgetItem *node);

    // ---- inserts (main_insert.cpp)
    void InsertTag(const QString &open, const QString &close, int mode, int caretBack, bool useSelection);
    void Createlink1Click();
    void InsertURL1Click();
    void Insertimage1Click();
    void InsertStyle1Click();
    // (inserts: further declarations of main_insert.cpp go here)
    // The inserts for a given node (the pop-up commands run them on the
    // selected node, a drop on an editor on the dropped node).
    void CreateLinkFor(QTreeWidgetItem *node);
    void InsertURLFor(QTreeWidgetItem *node);
    void InsertImageFor(QTreeWidgetItem *node);
    void InsertStyleFor(QTreeWidgetItem *node);
    // The address of the node's target as InsertURL1Click inserts it (empty
    // when the node gives none).
    QString NodeURLText(QTreeWidgetItem *node) const;

    // ---- dialog launchers (main_launch.cpp; how to register: mainwin/Launchers.h)
    // Sets (or, with an empty launcher, clears) a command's launcher; the
    // command's menu items, tool-bar buttons and welcome-screen choices show
    // exactly while it is set.
    void SetLauncher(TDialogCommand command, TLauncher launcher);
    bool HasLauncher(TDialogCommand command) const;
    // Runs the command's dialog; false, and nothing happens, without a launcher.
    bool Launch(TDialogCommand command, const QString &argument = QString());
    // Ties an action to a command: it shows exactly while the launcher is set.
    void BindLauncherAction(TDialogCommand command, QAction *action);
    // What the dialogs see of this window (main_dialoghost.cpp); launchers get it.
    IDialogHost &DialogHost();
    void New1Click();
    void Propertyes1Click();
    void Doctor1Click();

    // ---- the project dialogs' commands (main_projdlg.cpp)
    void AddUnit1Click();
    void NewDirMClick();
    void NewUnit1Click();
    void UnitInfo1Click();
    void NewProjectUnit1Click();
    void Createnewfolder1Click();
    void CreateNewfile1Click();
    void Properties1Click();
    QAction *AddUnit1 = nullptr, *NewDirM = nullptr, *UnitInfo1 = nullptr, *NewProjectUnit1 = nullptr,
            *Createnewfolder1 = nullptr, *Properties1 = nullptr, *NewUnit1 = nullptr, *CreateNewfile1 = nullptr;

    // ---- root commands (main_roots.cpp)
    // A new root (the Roots menu) and the selected root's properties (the
    // tree's pop-up menu), both through the RootDialog launcher.
    void CreateRootMClick();
    void RootPropMClick();

    // ---- command palette (main_palette.cpp)
    // Loads the packages in use (AllCmd) and builds a page of MenuPages and a
    // sub-menu of CommandMPM for each; package shortcuts that a main-menu
    // command (or an earlier package command) already has are skipped, and
    // the editors' own key bindings for the others are released.
    void BuildCommandPalette();
    // Frees the pages, the Commands menu's items and AllCmd.
    void ClearCommandPalette();
    // Captions the pages and the Commands sub-menus with their packages'
    // names as the language file gives them (section "Packages", keyed by
    // the name); without the file or an entry, the names themselves.
    void ShowPackageNames();
    // A palette button's or Commands menu item's command runs in the console.
    void RunCommand(QObject *sender);

    // ---- console and the "masters" dialogs (main_console.cpp)
    // Runs the console's lines on the active document: 1, or 0 without one.
    int ExecuteConsole();
    void ExecBtnPanClick();
    void ExecBtnPanMouseDown();
    void ExecBtnPanMouseUp();
    // "masters <keyword>": the dialog the keyword names; nothing for an
    // unknown keyword or a dialog without a launcher.
    void OpenMaster(const QString &keyword);
    void ShowLinkWizard(const QString &text);
    void ShowObjectWizard(const QString &kind);
    void ShowBlockWizard(const QString &tag);
    void ShowTableWizard();
    void ShowFontWizard();
    void ShowJSWizard();
    void ShowCSSWizard();
    void ShowImageWizard();
    // "FONT": a chosen colour becomes <FONT COLOR="#RRGGBB"> around the
    // selection; "": the chosen colour replaces the selection (its "#" left
    // out when the text just before the selection or caret ends with "#").
    void InsertColorTag(const QString &tag);
    // Closes the main window once the current event is done.
    void CloseQueued();

    // ---- preferences (main_pref.cpp)
    void BuildPrefCommands();
    void Preferences1Click();
    // Creates the preferences dialog of the start-up, wired to this window.
    class TPrefForm *CreatePrefForm();
    // The preferences changed the package list or a command.
    void PrefPackagesChanged();
    QAction *Preferences1 = nullptr;

    // ---- preview, external programs, text tools, charset menu (main_preview.cpp)
    void BuildPreviewCommands();
    void Netscape1Click();
    void MSIE1Click();
    void OverBr1MClick();
    void OverBr2MClick();
    // Saves the active document (keeping its modified state) and gives the
    // address to show; false, nothing shown, without a document, file or save.
    bool PreviewPrepare(QString &address);
    // Shows the address in the preview window, made on first use and raised;
    // false (after the error box) when the window cannot be made.
    bool ShowInPreviewWindow(const QString &address);
    // Starts the browser of path with the address; when it cannot be started
    // the address is shown in the preview window and the message pane names
    // the program that was missing.
    void RunBrowser(const QString &path, const QString &address);
    void OpenWithProgram(QTreeWidgetItem *node, const QString &program);
    void Netscape2Click();
    void MSIE2Click();
    void GrafEditor1Click();
    void GrafEditor2Click();
    void Sendfile1Click();
    void Send1Click();
    void FTPConnectClick();
    void FreeHosting1Click();
    // True when the editor has a selection, or the user chose to act on the
    // whole text (then all selected).
    bool SelectionOrWhole(TMyEdit *ed);
    void ApplyTextTool(QString (*tool)(const QString &));
    void ConvertCharset(QByteArray (*forward)(const QByteArray &), QByteArray (*back)(const QByteArray &));
    void HelpContentsClick();
    void HelpcontextClick();
    bool OpenMakerPage(const QString &page);
    void MGoVendorURLClick();
    void Releasenotes1Click();
    void Forum1Click();
    void Testingarea1Click();
    // Reloads "Russian.loc" and applies it to the open forms; hides Test1.
    void N10Click();
    QMenu *Test1 = nullptr;
    QAction *N10 = nullptr;
    QMenu *View1 = nullptr, *OpenWith1 = nullptr, *TextTools1 = nullptr, *CarsetConversion = nullptr;
    QAction *Netscape1 = nullptr, *MSIE1 = nullptr, *OverBr1M = nullptr, *OverBr2M = nullptr, *Netscape2 = nullptr,
            *MSIE2 = nullptr, *GrafEditor1 = nullptr, *GrafEditor2 = nullptr, *Send1 = nullptr, *Sendfile1 = nullptr,
            *HelpContents = nullptr, *Helpcontext = nullptr, *MGoVendorURL = nullptr, *Releasenotes1 = nullptr,
            *Forum1 = nullptr, *Testingarea1 = nullptr, *FTPConnect = nullptr, *FreeHosting1 = nullptr;

    // ---- message pane (main_messages.cpp)
    void AddMessageLine(const QString &text, int caretX, int caretY, TUnitPlace place);
    // Appends many lines at once and scrolls once, to the last: a search
    // lists thousands of hits, and scrolling to each would lay the whole
    // pane out again every time.
    void AddMessageLines(const QList<TMessLine> &lines);
    // The target of a line; false for a line without one.
    static bool MessTarget(const QListWidgetItem *line, TMessObj &target);
    void MessListDblClick();
    void Panel1Click();

    // Puts the folder tree on the Disk page (the window takes it). The tree
    // lives in a library above this one, so the program hands it in; the
    // tree opens a file through OpenFile itself.
    void SetDiskTree(QWidget *tree);

    // ---- find and replace (main_find.cpp)
    // Shows the find dialog; a selection in the active document that is
    // shorter than the caret's line (and one line) becomes its find text.
    void Find1Click();
    // The editor's replace prompt for a found text: Yes, No, Cancel or All.
    MsgResult EditReplaceText(TMyEdit *editor, const QString &found);
    QAction *Find1 = nullptr;

    // ---- components (objectName = the member's name)
    QTabWidget *EditPages = nullptr;
    QTabWidget *NavPages = nullptr;
    QWidget *ProjSheet = nullptr;
    QWidget *DiskSheet = nullptr;
    QTreeWidget *ProjTree = nullptr;
    QWidget *DiskTree = nullptr;   // the folder tree on the Disk page (SetDiskTree)
    QTabWidget *ConPages = nullptr;
    QWidget *ConSheet = nullptr;
    QPlainTextEdit *ConsoleEd = nullptr;
    QLabel *ExecBtnPan = nullptr;
    QToolBar *MenuBand = nullptr;   // the tool-bar band that holds MenuPages
    QTabWidget *MenuPages = nullptr;
    QWidget *MessSheet = nullptr;
    QListWidget *MessList = nullptr;
    QPushButton *Panel1 = nullptr;
    QLabel *StatusPanels[4] = {};
    QToolBar *FileTB = nullptr;
    QToolBar *EditTB = nullptr;
    QToolBar *BrowseTB = nullptr;
    QToolBar *ProjTB = nullptr;

    QMenu *File1 = nullptr;
    QMenu *Edit1 = nullptr;
    QMenu *Project1 = nullptr;
    QMenu *Roots1 = nullptr;
    QMenu *Help1 = nullptr;
    QMenu *Insert1 = nullptr;   // the markup dialogs (main_markup.cpp)
    QMenu *CommandMPM = nullptr;
    QMenu *Rescent1 = nullptr;
    QMenu *ProjTreePop = nullptr;
    QMenu *PagesPopUp = nullptr;
    QMenu *EditPopUp = nullptr;

    QAction *New1 = nullptr, *Newblank1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *SaveAs1 = nullptr,
            *SaveAll1 = nullptr, *Close1 = nullptr, *CloseAll1 = nullptr, *Print1 = nullptr, *Exit1 = nullptr;
    QAction *Undo1 = nullptr, *Redo1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr,
            *SelectAll1 = nullptr;
    QAction *NewProject1 = nullptr, *OpenProject1 = nullptr, *SaveProjectAs1 = nullptr, *Removefile1 = nullptr,
            *RemoveRootM = nullptr, *Statistics1 = nullptr, *Doctor1 = nullptr;
    QAction *About1 = nullptr;
    // Tree pop-up items.
    QAction *RemoveUnit1 = nullptr, *Createlink1 = nullptr, *InsertURL1 = nullptr, *Insertimage1 = nullptr,
            *InsertStyle1 = nullptr, *Removefolder1 = nullptr, *RemoveRoot1 = nullptr;
    QAction *Propertyes1 = nullptr;
    QAction *CreateRootM = nullptr, *RootPropM = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildPanes();
    void BuildStatusBar();
    void BuildFindCommands();
    void BuildProjImages();
    void BuildConsole();
    void BuildProjectDialogCommands();
    void BuildPalette();
    void BuildRootCommands();
    void BuildMarkupCommands();
    void UpdateLaunchedCommands();
    // Releases the editor's own key bindings that palette commands use and
    // gives back the ones they no longer use.
    void ApplyPaletteKeys(TMyEdit *editor) const;
    void HookEditor(TMyEdit *editor);
    void WriteProjectAssociation();
    void ReadToolBarLayout();
    void ApplyToolBarLayout();
    void OnApplicationStateChanged(Qt::ApplicationState state);
    bool EditorDrop(TMyEdit *editor, QDropEvent *event);
    // How closing a tab ended: closed, kept by Cancel on its question, or
    // kept because its save failed (which has shown its box) or was not
    // given a name.
    enum class CloseOutcome { Closed, Cancelled, NotSaved };
    CloseOutcome closeEditor(TMyEdit *editor, bool askSave, bool noSave);
    // Saves the open project to fileName. A save that fails shows one box,
    // "Ошибка при сохранении файла " + fileName with why on its second
    // line, and the project keeps its file name; false then.
    bool SaveProjectFile(const QString &fileName);

    QStringList args_;
    bool formShown_ = false;
    // The project-file association of a first run, written at the first showing.
    bool associationPending_ = false;
    bool closing_ = false;
    int FSkipFileCheck = 1;
    TProjectTreeView *treeView_ = nullptr;
    // Shows or hides the project page (the view calls it on open and close).
    void ShowProjectSheet(bool visible);
    QList<QIcon> projImages_;
    std::unique_ptr<TMainFormHost> host_;
    std::unique_ptr<IDialogHost> dialogHost_;
    std::array<TLauncher, size_t(TDialogCommand::Count)> launchers_;
    std::array<QList<QAction *>, size_t(TDialogCommand::Count)> launcherActions_;
    // The keys (Qt key combinations) of the palette's menu items.
    QList<int> paletteKeys_;

    friend class TMainFormHost;
};

// The main window of the running program (nullptr before it exists).
extern TMainForm *MainForm;
// The forms created at start-up with the main window (nullptr when absent;
// the welcome screen is released at the end of the show step).
extern TWelcomeForm *WelcomeForm;
extern TPassForm *PassForm;
// Creates the start-up forms that follow the main window, in their order
// (the source viewer, the find dialog, the welcome screen, the login form),
// freeing any left.
void CreateStartUpForms(TMainForm &form);
void FreeStartUpForms();
// The end of the run: frees the start-up forms and the main window, closes
// the project and frees the settings objects and the language file.
void FreeProgram(TMainForm *form);

// The editor look of a user's editor options (main_look.cpp). A style left
// without colours takes the look of the program's default theme.
EditorLook EditorLookFromOptions(const TEditorOpt &options);
// A Windows colour value (TColor) as a colour; invalid for "no colour" and
// for system colours other than the window's text and background.
QColor WindowsColorToQColor(int color);

// Appends a line to the main window's message pane (see TMessObj).
void AddMessage(const QString &text, const QString &fileName, int caretX, int caretY, int unitIndex, int rootIndex);
