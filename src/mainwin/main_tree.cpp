// The project tree: finding nodes, the pop-up menu, opening items, removing
// items, folders, sub-folders and roots, and the project menu's commands.
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/SiteFence.h"
#include "model/znPclasses.h"
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <vector>

namespace {
constexpr int StyleSheetType = 1;
constexpr int PictureType = 11;
const QString kNoProject = QStringLiteral("В настоящий момент вы работаете не с проектом!");
const QString kProjectLoaded =
    QStringLiteral("В настоящий момент проект уже загружен.\nНевозможно загрузить более одного проекта\nодновременно.");
const QString kChooseFirst = QStringLiteral("Сначала выберите один из вариантов");
// The project dialogs' filter, its name as the language file gives it.
QString ProjectFilter() {
    return LangText(QStringLiteral("Texts"), QStringLiteral("ProjectFiles"), QStringLiteral("Kestova project")) +
           QStringLiteral("|*.zrd|All|*.*");
}

bool AskQuestion(const QString &text, MsgIcon icon) {
    return Prompt().Message(text, QString(), icon, MsgButtons::YesNo) == MsgResult::Yes;
}

// The path with its folder resolved through links (the file itself may be a
// link and need not exist).
QString ResolvedPath(const QString &path) {
    const QFileInfo fi(QDir::cleanPath(path));
    const QFileInfo dir(fi.absolutePath());
    const QString folder = dir.exists() ? dir.canonicalFilePath() : dir.absoluteFilePath();
    return AddSlash(folder) + fi.fileName();
}

// True when the file lies in the folder or below it.
bool LiesInside(const QString &file, const QString &folder) {
    const QFileInfo dir(QDir::cleanPath(folder));
    if (!dir.isDir()) return false;
    return ResolvedPath(file).startsWith(AddSlash(dir.canonicalFilePath()));
}

// Removes the folder from disk when it is empty; a folder that is a link
// goes as a link, and what it leads to stays whole. With a fence, a folder
// reached through a link that leads out of the site stays too.
void RemoveEmptyFolder(const QString &folder, const TSiteFence *fence = nullptr) {
    if (folder.isEmpty()) return;
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isSymLink()) QFile::remove(clean);
    else if (!fence || fence->Holds(clean)) QDir().rmdir(clean);
}

// Deletes an item's file and its backup when the file lies in the folder and
// inside the site; a file outside every root is named in the message pane
// and left alone.
void DeleteItemFile(const TUnit *unit, const QString &folder, const TSiteFence &fence) {
    const QString path = unit->FilePath;
    if (!LiesInside(path, folder) || !CurProject->IsUnitPathInRoot(unit)) return;
    if (!CurProject->IsUnitFileInRoot(unit, fence)) {
        if (QFileInfo::exists(path)) AddMessage(OutsideSiteNotDeleted(path), path, 0, 0, -1, -1);
        return;
    }
    QFile::remove(path);
    QFile::remove(DocumentBackupName(path));
}

// The editor widget that holds the widget, or nullptr.
TMyEdit *EditorOf(QWidget *w) {
    for (; w; w = w->parentWidget())
        if (auto *ed = qobject_cast<TMyEdit *>(w)) return ed;
    return nullptr;
}

// True when w is the widget or lies inside it.
bool IsWithin(const QWidget *w, const QWidget *widget) {
    for (; w; w = w->parentWidget())
        if (w == widget) return true;
    return false;
}
}   // namespace

// ------------------------------------------------------------- finding nodes

QTreeWidgetItem *TMainForm::FindRootNode(int rootIndex) const { return treeView_->FindRootNode(rootIndex); }

QTreeWidgetItem *TMainForm::FindDirNode(int rootIndex, const QString &dirName) const {
    return treeView_->FindDirNode(rootIndex, dirName);
}

QTreeWidgetItem *TMainForm::FindSubDirNode(int rootIndex, const QString &dirName, const QString &subDirName) const {
    return treeView_->FindSubDirNode(rootIndex, dirName, subDirName);
}

QTreeWidgetItem *TMainForm::FindUnitNode(int unitIndex, int rootIndex) const {
    return treeView_->FindUnitNode({.Root = rootIndex, .Unit = unitIndex});
}

QTreeWidgetItem *TMainForm::FindObjectNode(const void *object) const { return treeView_->FindObjectNode(object); }

bool TMainForm::SelectProjectNode(const void *object) {
    QTreeWidgetItem *node = treeView_->FindObjectNode(object);
    if (node) treeView_->SetCurrentNode(node);
    return node != nullptr;
}

TNodeLocation TMainForm::NodeLocation(QTreeWidgetItem *node) const { return treeView_->NodeLocation(node); }

TUnit *TMainForm::ActiveDocumentUnit() const {
    const TMyEdit *ed = ActiveEditor();
    if (!ed || !CurProject || !ed->IsProjectDocument()) return nullptr;
    return CurProject->GetUnit(ed->Place());
}

// ------------------------------------------------------------- tree events

QTreeWidgetItem *TMainForm::TreeCommandNode() {
    if (QTreeWidgetItem *node = PopupNode()) treeView_->SetCurrentNode(node);
    return treeView_->CurrentNode();
}

void TMainForm::ProjTreeClick() { SetPopupNode(treeView_->CurrentNode()); }

void TMainForm::ProjTreePopPopup() {
    if (!CurProject) {
        SetTreePopupItems(nullptr);
        return;
    }
    SetPopupNode(treeView_->CurrentNode());
    SetTreePopupItems(PopupNode());
}

void TMainForm::SetTreePopupItems(QTreeWidgetItem *node) {
    // What the node is decides every item of the menu: the item commands for
    // an item, its inserts and picture editors by its file type, the folder
    // command for a folder or sub-folder, the root commands for a root and
    // the FTP client for a root that is published. The commands of a dialog
    // that is not there stay hidden.
    const TUnit *unit = NodeUnit(node);
    const TProjectRoot *root = NodeRoot(node);
    const bool isUnit = unit != nullptr;
    const bool isRoot = root != nullptr;
    const int type = isUnit ? unit->UnitType.TypeIndex : -1;
    const bool isFolder = NodeDir(node) != nullptr || IsSubDirNode(node);
    RemoveUnit1->setVisible(isUnit);
    UnitInfo1->setVisible(isUnit && HasLauncher(TDialogCommand::FileProperties));
    OpenWith1->menuAction()->setVisible(isUnit);
    Createlink1->setVisible(isUnit);
    Insertimage1->setVisible(type == PictureType);
    GrafEditor1->setVisible(type == PictureType);
    GrafEditor2->setVisible(type == PictureType);
    InsertStyle1->setVisible(type == StyleSheetType);
    Removefolder1->setVisible(isFolder);
    RootPropM->setVisible(isRoot && HasLauncher(TDialogCommand::RootDialog));
    RemoveRoot1->setVisible(isRoot);
    FTPConnect->setVisible(isRoot && root->Uploaded);
    InsertURL1->setVisible(node != nullptr);
}

void TMainForm::ProjTreeDblClick() {
    if (!CurProject) {
        ShowMessage(kNoProject);
        return;
    }
    TUnit *unit = NodeUnit(treeView_->CurrentNode());
    if (!unit) return;
    if (TMyEdit *ed = unit->Opened ? FindEditorForUnit(unit) : nullptr) {
        SetActiveEditor(ed);
        return;
    }
    // A file the user reaches through a link of their own still opens.
    if (!CurProject->IsUnitPathInRoot(unit)) {
        ShowError(QStringLiteral("Файл лежит вне каталога своего корня: ") + unit->FilePath);
        return;
    }
    if (unit->UnitType.TypeIndex >= FirstBinaryUnitType) {
        ShellOpenFile(unit->FilePath);
        return;
    }
    unit->Opened = OpenFileInTab(unit->FilePath, unit->Place());
}

// ------------------------------------------------------------- removing

void TMainForm::RemoveUnit1Click() {
    TUnit *unit = NodeUnit(TreeCommandNode());
    if (!unit || !CurProject) return;
    TProjectRoot *root = CurProject->GetRoot(unit->RootIndex);
    if (!root) return;
    const QString path = unit->FilePath;
    const bool named = CurProject->IsUnitPathInRoot(unit);
    const bool inRoot = named && CurProject->IsUnitFileInRoot(unit);
    if (!AskQuestion(QStringLiteral("Удалить файл ") + path + QStringLiteral("?"), MsgIcon::Question)) return;
    // A tab whose save fails stays open, and so does the item it shows.
    if (TMyEdit *ed = FindEditorForUnit(unit); ed && !CloseEditor(ed, false, false)) return;
    if (!CurProject->RemoveUnit(unit, root)) return;
    if (!inRoot) {
        // A file outside its root, or reached through a link that leads out
        // of the site, is never deleted.
        if (named && QFileInfo::exists(path)) AddMessage(OutsideSiteNotDeleted(path), path, 0, 0, -1, -1);
        return;
    }
    if (!AskQuestion(QStringLiteral("Удалить с диска файл ") + path + QStringLiteral("?"), MsgIcon::Warning)) return;
    if (QFile::remove(path)) QFile::remove(DocumentBackupName(path));
    else ShowError(QStringLiteral("Ошибка при удалении файла "));
}

namespace {
// Takes the items out of the project: their tabs are closed without saving
// (the files are about to go) and their files deleted when they lie inside
// folder.
void RemoveUnitsWithFiles(TMainForm &form, TProjectRoot *root, const std::vector<TUnit *> &units, const QString &folder,
                          const TSiteFence &fence) {
    for (TUnit *unit : units) {
        if (TMyEdit *ed = form.FindEditorForUnit(unit)) form.CloseEditor(ed, false, true);
        DeleteItemFile(unit, folder, fence);
        CurProject->RemoveUnit(unit, root);
    }
}
}   // namespace

void TMainForm::Removefolder1Click() {
    QTreeWidgetItem *node = TreeCommandNode();
    if (!node || !CurProject) return;
    const TProjNodeKind kind = NodeKind(node);
    if (kind != TProjNodeKind::Dir && kind != TProjNodeKind::SubDir) return;
    const TNodeLocation place = NodeLocation(node);
    TDir *dir = place.Dir;
    TProjectRoot *root = place.Root;
    const QString subDir = place.SubDir;
    if (!dir || !root || CurProject->IndexOfRoot(root) < 0) return;

    const bool isSub = !subDir.isEmpty();
    const QString name = isSub ? subDir : dir->Name;
    std::vector<TUnit *> units;
    for (TUnit *u : CurProject->GetUnitsInDir(dir, root->RootID))
        if (!isSub || u->SubDir == subDir) units.push_back(u);
    const bool asked =
        units.empty() ? AskQuestion(QStringLiteral("Удалить каталог ") + name + QStringLiteral("?"), MsgIcon::Question)
                      : AskQuestion(QStringLiteral("Удалить каталог ") + name + QStringLiteral("\n") +
                                        QStringLiteral(" и все входящие файлы?"),
                                    MsgIcon::Warning);
    if (!asked) return;

    const QString folder = AddSlash(root->FullFolder) + dir->Name;
    const TSiteFence fence(*CurProject);
    if (isSub) {
        const QString subFolder = AddSlash(folder) + subDir;
        RemoveUnitsWithFiles(*this, root, units, subFolder, fence);
        RemoveEmptyFolder(subFolder, &fence);
        CurProject->RemoveSubDir(subDir, dir, root);
        return;
    }
    RemoveUnitsWithFiles(*this, root, units, folder, fence);
    for (const QString &sub : dir->SubDirs) RemoveEmptyFolder(AddSlash(folder) + sub, &fence);
    RemoveEmptyFolder(folder, &fence);
    CurProject->RemoveDir(dir, root);
}

void TMainForm::RemoveRoot1Click() {
    TProjectRoot *root = NodeRoot(TreeCommandNode());
    if (!root || !CurProject) return;
    if (CurProject->Num_Roots() < 3 || root->RootType == TemplateRootType) {
        ShowError(QStringLiteral("Невозможно удалить этот корень"));
        return;
    }
    const bool hasUnits = root->NumUnits() > 0;
    const bool asked = hasUnits ? AskQuestion(QStringLiteral("Удалить корень ") + root->RootAlias +
                                                  QStringLiteral("\n") + QStringLiteral(" и все входящие файлы?"),
                                              MsgIcon::Warning)
                                : AskQuestion(QStringLiteral("Удалить корень ") + root->RootAlias + QStringLiteral("?"),
                                              MsgIcon::Question);
    if (!asked) return;
    const QString folder = root->FullFolder;
    if (hasUnits) {
        const TSiteFence fence(*CurProject);
        for (const auto &u : root->Units) {
            if (TMyEdit *ed = FindEditorForUnit(u.get())) CloseEditor(ed, false, true);
            DeleteItemFile(u.get(), folder, fence);
        }
        for (const auto &d : root->Dirs) {
            for (const QString &sub : d->SubDirs) RemoveEmptyFolder(AddSlash(folder) + AddSlash(d->Name) + sub, &fence);
            RemoveEmptyFolder(AddSlash(folder) + d->Name, &fence);
        }
    }
    if (!CurProject->RemoveRoot(root)) return;
    RemoveEmptyFolder(folder);
}

// ------------------------------------------------------------- main menu

bool TMainForm::MenuCommandNode() {
    QWidget *active = focusWidget();
    if (TMyEdit *ed = EditorOf(active)) {
        if (!ed->IsProjectDocument()) {
            ShowMessage(QStringLiteral("Указанный файл не входит в проект!"));
            return false;
        }
        QTreeWidgetItem *node = treeView_->FindUnitNode(ed->Place());
        if (!node) {
            ShowError(QStringLiteral("Указанный файл не найден в проекте!"));
            return false;
        }
        // The command acts on the document's node, not on a node the pop-up
        // menu remembered earlier.
        treeView_->SetCurrentNode(node);
        SetPopupNode(node);
        return true;
    }
    if (IsWithin(active, ProjTree)) {
        SetPopupNode(treeView_->CurrentNode());
        return true;
    }
    ShowMessage(kChooseFirst);
    return false;
}

void TMainForm::Removefile1Click() {
    if (CurProject && MenuCommandNode()) RemoveUnit1Click();
}

void TMainForm::RemoveRootMClick() {
    if (!CurProject) {
        ShowMessage(kNoProject);
        return;
    }
    if (!IsWithin(focusWidget(), ProjTree)) {
        ShowMessage(kChooseFirst);
        return;
    }
    SetPopupNode(treeView_->CurrentNode());
    RemoveRoot1Click();
}

void TMainForm::DropNodeOnEditor(QTreeWidgetItem *node, TMyEdit *editor) {
    if (!node || !editor) return;
    if (ActiveEditor() != editor) SetActiveEditor(editor);
    if (NodeUnit(node)) CreateLinkFor(node);
    else InsertURLFor(node);
}

// ------------------------------------------------------------- project commands

void TMainForm::NewProject1Click() {
    if (CurProject) {
        ShowMessage(kProjectLoaded);
        return;
    }
    Launch(TDialogCommand::NewProject);
}

void TMainForm::OpenProject1Click() {
    if (CurProject) {
        ShowMessage(kProjectLoaded);
        return;
    }
    FileDialogOptions opts;
    opts.title = LangText(QStringLiteral("Texts"), QStringLiteral("OpenProject"), QStringLiteral("Open project"));
    opts.folder = DialogFolder;
    opts.filter = ProjectFilter();
    opts.filterIndex = 1;
    opts.defaultExt = QStringLiteral("zrd");
    const QStringList files = Prompt().OpenFiles(opts);
    if (!files.isEmpty()) OpenFile(files.front());
}

void TMainForm::SaveProjectAs1Click() {
    if (!CurProject) {
        ShowMessage(kNoProject);
        return;
    }
    FileDialogOptions opts;
    opts.title = LangText(QStringLiteral("Texts"), QStringLiteral("SaveProjectAs"), QStringLiteral("Save project as"));
    opts.folder = QFileInfo(CurProject->FileName).absolutePath();
    opts.fileName = CurProject->FileName;
    opts.filter = ProjectFilter();
    opts.defaultExt = QStringLiteral("zrd");
    const QString name = Prompt().SaveFile(opts);
    if (!name.isEmpty()) SaveProjectFile(name);
}

void TMainForm::Statistics1Click() {
    if (!CurProject) {
        ShowMessage(kNoProject);
        return;
    }
    auto dateText = [](TDateTime value) { return TimePart(value) == 0 ? DateToText(value) : DateTimeToText(value); };
    const TProject &p = *CurProject;
    ShowMessage(QStringLiteral("Project ") + p.Project_Alias + QStringLiteral("\n") + QStringLiteral("создан: ") +
                dateText(p.Date_Of_Begin) + QStringLiteral(";") + QStringLiteral("\n") + QStringLiteral("изменен: ") +
                QString::number(p.Project_Version) + QStringLiteral(" раз,") + QStringLiteral("\n") +
                QStringLiteral("последний раз ") + dateText(p.Date_Of_Finish) + QStringLiteral(".") +
                QStringLiteral("\n") + QStringLiteral("Количество корней: ") + QString::number(p.Num_Roots()) +
                QStringLiteral("\n") + QStringLiteral("Всего файлов: ") + QString::number(p.CountUnits(-2)));
}
