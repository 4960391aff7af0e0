#pragma once
// What a dialog sees of the main window: the active document and its
// selection, the document tabs, the place a project command acts on, the
// message pane and the other dialogs. A launcher (Launchers.h) gets one and
// hands it to its dialog; the main window gives its own
// (TMainForm::DialogHost), tests give a fake. Questions and messages go
// through the one prompt service (platform/Prompt.h), not through here.
//
// The open project is not reached through here: it is the model's one global,
// `CurProject` (model/znPclasses.h), which the dialogs, the window and the
// model all read; a test that needs a project opens one into it.
#include "mainwin/Launchers.h"
#include "model/UnitPlace.h"
#include <QString>

class QWidget;
class TProject;
class TProjectRoot;
class TDir;
class TUnit;

// A place in the project: a root, a first-level folder of it (nullptr: the
// root itself) and a sub-folder of that folder (empty: the folder itself).
struct TNodeLocation {
    TProjectRoot *Root = nullptr;
    TDir *Dir = nullptr;
    QString SubDir;
};

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // The window dialogs are parented on (nullptr: none).
    virtual QWidget *Window() = 0;

    // ---- the active document (each does nothing, or gives nothing, without one)
    virtual bool HasDocument() = 0;
    // Its file (empty for a new, unsaved document).
    virtual QString DocumentFileName() = 0;
    // The project item it shows, or nullptr outside the project.
    virtual TUnit *DocumentItem() = 0;
    virtual QString SelectedText() = 0;
    virtual void ReplaceSelection(const QString &text) = 0;
    // Puts markup at the caret as the editor's insert commands do: mode 0
    // the opening text (and the selection when useSelection), 1 the pair
    // around the selection or the opening text alone without one, 2 the pair
    // always. With nothing selected the caret then goes back inside the
    // pair: caretBack characters (0: the closing text's length). The user's
    // XHTML and lower-case settings apply.
    virtual void InsertTag(const QString &open, const QString &close, int mode, int caretBack, bool useSelection) = 0;
    // Moves the caret by dx characters and dy lines.
    virtual void MoveCaretBy(int dx, int dy) = 0;

    // ---- document tabs
    // Whether a tab holds the file (compared as a file: another spelling of
    // an open file counts).
    virtual bool IsFileOpen(const QString &fileName) = 0;
    // Whether a tab shows the item.
    virtual bool IsItemOpen(const TUnit &item) = 0;
    // Saves the item's tab when it has unsaved changes; false when that save
    // failed, whose box has said why (true without a tab or changes).
    virtual bool SaveItemTab(const TUnit &item) = 0;
    // Closes the item's tab (when there is one) without saving it.
    virtual void CloseItemTab(const TUnit &item) = 0;
    // Opens a file as the window's Open command does (a project file becomes
    // the project).
    virtual void OpenFile(const QString &fileName) = 0;
    // Opens a file in a tab bound to the item (none: no item); a file already
    // open brings its tab forward. False when it could not be opened.
    virtual bool OpenFileInTab(const QString &fileName, TUnitPlace place) = 0;

    // ---- the place a project command acts on (the project tree's chosen node)
    // False, place left empty, when no node is chosen.
    virtual bool CommandPlace(TNodeLocation &place) = 0;
    // The chosen item, or nullptr when the chosen node is not an item.
    virtual TUnit *CommandItem() = 0;
    // The chosen root, or nullptr when the chosen node is not a root.
    virtual TProjectRoot *CommandRoot() = 0;
    // Chooses a place (a root's index, a folder's and a sub-folder's name,
    // empty for none) for the next command, a dialog launched from a dialog.
    virtual void SetCommandPlace(int rootIndex, const QString &dir, const QString &subDir) = 0;
    // Makes the item the chosen place (its node in the project tree the
    // selected one); false when the tree does not show it.
    virtual bool ChooseItem(const TUnit &item) = 0;

    // ---- the message pane: a line that leads to the caret position (1-based,
    // used when above 0) and the item (none: no item) on a double click.
    virtual void AddMessage(const QString &text, int caretX, int caretY, TUnitPlace place) = 0;

    // ---- other dialogs
    virtual bool HasLauncher(TDialogCommand command) = 0;
    // Runs the command's dialog; false, nothing done, without a launcher.
    virtual bool Launch(TDialogCommand command, const QString &argument = QString()) = 0;
};
