#pragma once
// What the project model needs of the main window: the project tree, the
// document tabs, the message pane and a chance to repaint. The main window
// implements IProjectHost and installs it with SetProjectHost; the tests
// install a fake. Without a host (no main window: tests, benchmarks, tools)
// the model works on its own: nothing is shown and no tab is touched.
#include <QString>

// Opaque handles owned by the host: a node of the project tree and a
// document tab's editor. nullptr means "none".
using TProjNode = void *;
using TProjEditor = void *;

// What a project-tree node stands for; the object passed with it is a
// TProjectRoot*, TDir*, nullptr (a sub-folder has no object) or TUnit*.
enum class TProjNodeKind { Root, Dir, SubDir, Unit };

// Image indices of the project tree.
constexpr int ProjImageSubDir = 1;
constexpr int ProjImageFolder = 2;          // roots and first-level folders
constexpr int ProjImageUnitBase = 3;        // an item shows type index + 3

// The main window keeps at most this many document tabs.
constexpr int MaxEditorTabs = 50;

class IProjectHost {
public:
    virtual ~IProjectHost() = default;

    // Project tree (ProjTree).
    virtual void ClearProjectTree() = 0;
    // Adds a node under parent (nullptr: a top-level node) and returns it.
    virtual TProjNode AddProjectNode(TProjNode parent, TProjNodeKind kind, const QString &text,
                                     void *object, int imageIndex) = 0;
    // Shows or hides the project page of the navigator; hiding it brings the
    // disk page to the front.
    virtual void ShowProjectSheet(bool visible) = 0;

    // Document tabs.
    virtual int EditorCount() = 0;
    virtual TProjEditor GetEditor(int index) = 0;
    virtual TProjEditor FindEditorByFileName(const QString &fileName) = 0;
    virtual TProjEditor FindEditorForUnit(int unitIndex, int rootIndex) = 0;
    // The project item a tab shows (-1, -1 outside the project).
    virtual void GetEditorUnit(TProjEditor editor, int &unitIndex, int &rootIndex) = 0;
    virtual void SetEditorUnit(TProjEditor editor, int unitIndex, int rootIndex) = 0;
    virtual bool IsEditorModified(TProjEditor editor) = 0;
    // Opens the file in a new tab bound to the item; false when it could not.
    virtual bool OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) = 0;

    // Message pane: a line, with a target unless caretX, caretY are 0 and
    // unitIndex, rootIndex are -1. fileName is informational.
    virtual void AddMessage(const QString &text, const QString &fileName, int caretX, int caretY,
                            int unitIndex, int rootIndex) = 0;

    // Lets the GUI handle pending events during long work.
    virtual void ProcessEvents() = 0;
};

// The installed host, or nullptr.
IProjectHost *ProjectHost();
// Installs a host (not owned; nullptr removes it) and returns the previous one.
IProjectHost *SetProjectHost(IProjectHost *host);
