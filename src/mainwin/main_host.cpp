// The project tree's node data and pictures, and TMainFormHost: the project
// model's view of the main window.
#include "mainwin/main_host.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include <QCoreApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

// ------------------------------------------------------------ tree nodes

TProjNodeKind TMainForm::NodeKind(const QTreeWidgetItem *node) {
    if (!node) return TProjNodeKind::SubDir;
    return TProjNodeKind(node->data(0, NodeKindRole).toInt());
}

void *TMainForm::NodeObject(const QTreeWidgetItem *node) {
    if (!node) return nullptr;
    return reinterpret_cast<void *>(node->data(0, NodeObjectRole).value<quintptr>());
}

TProjectRoot *TMainForm::NodeRoot(const QTreeWidgetItem *node) {
    return node && NodeKind(node) == TProjNodeKind::Root ? static_cast<TProjectRoot *>(NodeObject(node)) : nullptr;
}

TDir *TMainForm::NodeDir(const QTreeWidgetItem *node) {
    return node && NodeKind(node) == TProjNodeKind::Dir ? static_cast<TDir *>(NodeObject(node)) : nullptr;
}

TUnit *TMainForm::NodeUnit(const QTreeWidgetItem *node) {
    return node && NodeKind(node) == TProjNodeKind::Unit ? static_cast<TUnit *>(NodeObject(node)) : nullptr;
}

bool TMainForm::IsSubDirNode(const QTreeWidgetItem *node) {
    return node && NodeKind(node) == TProjNodeKind::SubDir;
}

int TMainForm::NodeImageIndex(const QTreeWidgetItem *node) {
    return node ? node->data(0, NodeImageRole).toInt() : -1;
}

QTreeWidgetItem *TMainForm::NewProjectNode(QTreeWidgetItem *parent, TProjNodeKind kind, const QString &text,
                                           void *object, int imageIndex) {
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ProjTree);
    node->setText(0, text);
    node->setData(0, NodeKindRole, int(kind));
    node->setData(0, NodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    SetNodeImage(node, imageIndex);
    return node;
}

void TMainForm::SetNodeImage(QTreeWidgetItem *node, int imageIndex) {
    if (!node) return;
    node->setData(0, NodeImageRole, imageIndex);
    int shown = imageIndex;
    if (imageIndex < ProjImageUnitBase) shown = node->isExpanded() ? ProjImageSubDir : ProjImageFolder;
    node->setIcon(0, ProjImage(shown));
}

void TMainForm::DeleteProjectNode(QTreeWidgetItem *node) {
    if (!node) return;
    for (QTreeWidgetItem *p = FPopupNode; p; p = p->parent())
        if (p == node) {
            FPopupNode = nullptr;
            break;
        }
    delete node;
}

// ------------------------------------------------------------ the host

void TMainFormHost::ClearProjectTree() {
    form_.FPopupNode = nullptr;
    form_.ProjTree->clear();
}

TProjNode TMainFormHost::AddProjectNode(TProjNode parent, TProjNodeKind kind, const QString &text, void *object,
                                        int imageIndex) {
    return form_.NewProjectNode(static_cast<QTreeWidgetItem *>(parent), kind, text, object, imageIndex);
}

void TMainFormHost::ShowProjectSheet(bool visible) {
    form_.NavPages->setTabVisible(form_.NavPages->indexOf(form_.ProjSheet), visible);
    if (!visible) form_.NavPages->setCurrentWidget(form_.DiskSheet);
    form_.Project1->menuAction()->setVisible(visible);
}

int TMainFormHost::EditorCount() { return form_.EditorCount(); }

TProjEditor TMainFormHost::GetEditor(int index) { return form_.GetEditor(index); }

TProjEditor TMainFormHost::FindEditorByFileName(const QString &fileName) {
    const int i = form_.FindEditorByFileName(fileName);
    return i >= 0 ? form_.GetEditor(i) : nullptr;
}

TProjEditor TMainFormHost::FindEditorForUnit(int unitIndex, int rootIndex) {
    return form_.FindEditorForUnit(unitIndex, rootIndex);
}

void TMainFormHost::GetEditorUnit(TProjEditor editor, int &unitIndex, int &rootIndex) {
    const auto *ed = static_cast<const TMyEdit *>(editor);
    unitIndex = ed ? ed->UnitIndex : -1;
    rootIndex = ed ? ed->RootIndex : -1;
}

void TMainFormHost::SetEditorUnit(TProjEditor editor, int unitIndex, int rootIndex) {
    if (auto *ed = static_cast<TMyEdit *>(editor)) {
        ed->UnitIndex = unitIndex;
        ed->RootIndex = rootIndex;
    }
}

bool TMainFormHost::IsEditorModified(TProjEditor editor) {
    const auto *ed = static_cast<const TMyEdit *>(editor);
    return ed && ed->isModified();
}

bool TMainFormHost::OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) {
    return form_.OpenFileInTab(fileName, unitIndex, rootIndex);
}

void TMainFormHost::AddMessage(const QString &text, const QString &, int caretX, int caretY, int unitIndex,
                               int rootIndex) {
    form_.AddMessageLine(text, caretX, caretY, unitIndex, rootIndex);
}

void TMainFormHost::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
