// The document tabs: one TMyEdit per page of EditPages, the services other
// parts of the program call, the file and edit commands, and the status bar.
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "platform/FileIO.h"
#include "mainwin/main_host.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include <Qsci/qsciprinter.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>

namespace {
const QString kLoadError = QStringLiteral("Ошибка при загрузке файла ");
const QString kAlreadyOpen = QStringLiteral("Файл с указанным именем уже загружен.");

// The refusal of a tab beyond the limit.
QString TabLimitMessage() {
    return QStringLiteral("Невозможно создать более ") + QString::number(MaxEditorTabs) + QStringLiteral(" ") +
           QStringLiteral("страниц") + QStringLiteral(".");
}

// A tab's caption: its file's name; a blank tab's caption, which its close
// question names too, is in the window's language.
QString tabCaption(const TMyEdit *editor) {
    if (!editor->FileName().isEmpty()) return QFileInfo(editor->FileName()).fileName();
    return LangText(QStringLiteral("Texts"), QStringLiteral("Untitled"), QStringLiteral("Untitled"));
}

// Restores the cursor when it goes out of scope.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}   // namespace

// ------------------------------------------------------------- look-ups

TMyEdit *TMainForm::ActiveEditor() const { return qobject_cast<TMyEdit *>(EditPages->currentWidget()); }

int TMainForm::EditorCount() const { return EditPages->count(); }

TMyEdit *TMainForm::GetEditor(int index) const { return qobject_cast<TMyEdit *>(EditPages->widget(index)); }

int TMainForm::FindEditorByFileName(const QString &fileName) const {
    // File names are case-sensitive: Page.html and page.html are two files.
    // One file is one tab however it is named (a link, another spelling).
    if (fileName.isEmpty()) return -1;
    for (int i = 0; i < EditorCount(); ++i) {
        const TMyEdit *ed = GetEditor(i);
        if (ed && SamePath(ed->FileName(), fileName)) return i;
    }
    if (!QFileInfo::exists(fileName)) return -1;
    const QString identity = FileIdentity(fileName);
    for (int i = 0; i < EditorCount(); ++i) {
        const TMyEdit *ed = GetEditor(i);
        if (ed && !ed->FileName().isEmpty() && FileIdentity(ed->FileName()) == identity) return i;
    }
    return -1;
}

bool TMainForm::BindToProjectItem(TMyEdit *editor, TUnit *unit) {
    if (!editor || editor->IsProjectDocument() || !CurProject) return false;
    if (!unit) unit = CurProject->FindUnitOfFile(editor->FileName());
    if (!unit || !CurProject->IsUnitPathInRoot(unit) || FindEditorForUnit(unit)) return false;
    // The tab becomes the item's: its name, its indices, its file type.
    editor->TakeFileName(unit->FilePath);
    editor->SetPlace(unit->Place());
    editor->SetFileType(unit->UnitType.TypeIndex);
    unit->Opened = true;
    const int index = EditPages->indexOf(editor);
    EditPages->setTabText(index, tabCaption(editor));
    EditPages->setTabToolTip(index, editor->FileName());
    if (editor == ActiveEditor()) mwCustomEdit1StatusChange();
    return true;
}

void TMainForm::BindTabsToProjectItems() {
    for (int i = 0; i < EditorCount(); ++i) BindToProjectItem(GetEditor(i));
}

TMyEdit *TMainForm::FindEditorForUnit(TUnitPlace place) const {
    for (int i = 0; i < EditorCount(); ++i) {
        TMyEdit *ed = GetEditor(i);
        if (ed && ed->Place() == place) return ed;
    }
    return nullptr;
}

TMyEdit *TMainForm::FindEditorForUnit(const TUnit *unit) const {
    return unit ? FindEditorForUnit(unit->Place()) : nullptr;
}

void TMainForm::SetActiveEditor(TMyEdit *editor) {
    const int i = EditPages->indexOf(editor);
    if (i >= 0) EditPages->setCurrentIndex(i);
    mwCustomEdit1StatusChange();
}

int TMainForm::TypeIndexForFile(const QString &fileName) const {
    const QString ext = ExtractFileExtNoDot(fileName).toLower();
    if (ext.isEmpty() || !AppOwner) return -1;
    return AppOwner->FilesOpt.GetExtId(ext);
}

QString TMainForm::GetSelectedText() const {
    const TMyEdit *ed = ActiveEditor();
    return ed ? ed->selectedText() : QString();
}

QString TMainForm::GetActiveFileName() const {
    const TMyEdit *ed = ActiveEditor();
    return ed ? ed->FileName() : QString();
}

void TMainForm::MoveCaretBy(int dx, int dy) {
    if (TMyEdit *ed = ActiveEditor()) ed->MoveCaretBy(dx, dy);
}

// ------------------------------------------------------------- tabs

TMyEdit *TMainForm::NewEditorPage() {
    if (EditorCount() >= MaxEditorTabs) throw std::runtime_error(TabLimitMessage().toStdString());
    auto *editor = new TMyEdit(nullptr, UserEditorLook());
    editor->setObjectName(QStringLiteral("EditPage%1").arg(EditorCount() + 1));
    const int index = EditPages->addTab(editor, tabCaption(editor));
    HookEditor(editor);
    EditPages->setCurrentIndex(index);
    // Typing goes to the new tab at once.
    editor->setFocus(Qt::OtherFocusReason);
    mwCustomEdit1StatusChange();
    editor->TimeStamp = Now();
    return editor;
}

void TMainForm::HookEditor(TMyEdit *editor) {
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint &p) { EditPopUp->popup(editor->viewport()->mapToGlobal(p)); });
    connect(editor, &TMyEdit::StatusChanged, this, [this, editor] {
        if (editor == ActiveEditor()) mwCustomEdit1StatusChange();
    });
    connect(editor, &QsciScintilla::textChanged, this, [this, editor] { EditOnChange(editor); });
    // Files and project-tree nodes dropped on the text.
    editor->viewport()->setAcceptDrops(true);
    editor->viewport()->installEventFilter(this);
    ApplyPaletteKeys(editor);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
        auto *editor = qobject_cast<TMyEdit *>(watched->parent());
        if (editor && editor->viewport() == watched) return EditorDrop(editor, static_cast<QDropEvent *>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// Dropped files open in tabs; a project-tree node dropped on an editor
// inserts a link to what it stands for. Other drops are the editor's own.
bool TMainForm::EditorDrop(TMyEdit *editor, QDropEvent *event) {
    const QMimeData *mime = event->mimeData();
    const bool fromTree = treeView_->IsTreeWidget(event->source());
    QStringList files;
    if (!fromTree && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
    if (!fromTree && files.isEmpty()) return false;
    event->setDropAction(fromTree ? Qt::LinkAction : Qt::CopyAction);
    event->accept();
    if (event->type() != QEvent::Drop) return true;
    if (fromTree) {
        // The tree drags its selected node.
        QTreeWidgetItem *node = treeView_->DraggedNode();
        if (node) {
            SetActiveEditor(editor);
            DropNodeOnEditor(node, editor);
        }
    } else {
        EditDropFiles(files);
    }
    return true;
}

void TMainForm::EditDropFiles(const QStringList &files) {
    for (const QString &f : files) OpenFile(f);
}

void TMainForm::EditOnChange(TMyEdit *editor) {
    if (editor) editor->TimeStamp = Now();
}

void TMainForm::EditPagesChange() { mwCustomEdit1StatusChange(); }

void TMainForm::mwCustomEdit1StatusChange() {
    const TMyEdit *ed = ActiveEditor();
    if (!ed) {
        for (QLabel *p : StatusPanels) p->clear();
        return;
    }
    StatusPanels[0]->setText(QStringLiteral("%1:%2").arg(ed->CaretY()).arg(ed->CaretX()));
    StatusPanels[1]->setText(ed->isModified() ? QStringLiteral("Изменен") : QString());
    StatusPanels[2]->setText(ed->InsertMode() ? QStringLiteral("Вставка") : QStringLiteral("Замена"));
    StatusPanels[3]->setText(ed->FileName());
}

// ------------------------------------------------------------- open

void TMainForm::OpenFile(const QString &fileName) {
    if (!QFileInfo(fileName).isFile()) {
        ShowError(QStringLiteral("Файл не найден"));
        return;
    }
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("zrd")) {
        // A second project is refused; a project that fails to load is
        // closed again but still goes into the recent list.
        const bool refused = CurProject != nullptr;
        OpenProjectFile(fileName);
        if (refused) return;
    } else {
        // One file, one tab: a file already open (under any of its names)
        // is refused; the tree and the message pane bring its tab forward.
        if (FindEditorByFileName(fileName) >= 0) {
            ShowError(kAlreadyOpen);
            return;
        }
        // Beyond the tab limit the refusal is the only message.
        if (EditorCount() >= MaxEditorTabs) {
            ShowError(TabLimitMessage());
            return;
        }
        if (!OpenFileInTab(fileName, -1, -1)) {
            ShowError(kLoadError + fileName);
            return;
        }
    }
    if (SysUser) SysUser->AddRescent(fileName);
}

bool TMainForm::OpenProjectFile(const QString &fileName) {
    if (CurProject) {
        ShowMessage(QStringLiteral("В настоящий момент проект уже загружен.\nНевозможно загрузить более одного "
                                   "проекта\nодновременно."));
        return false;
    }
    UpdateProjectEnv();
    CurProject = new TProject(QString(), QString(), QString(), QString(), false);
    bool loaded = false;
    QString failure;
    try {
        loaded = CurProject->LoadFromFile(fileName);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("?");
    }
    if (loaded) {
        // Files opened before the project are its items' tabs now.
        BindTabsToProjectItems();
        NavPages->setCurrentWidget(ProjSheet);
        return true;
    }
    // A failed load leaves no project behind, and no tab bound to it.
    for (int i = 0; i < EditorCount(); ++i)
        if (TMyEdit *ed = GetEditor(i)) ed->SetPlace({});
    CloseProject();
    if (!failure.isNull()) ShowError(kLoadError + fileName + QStringLiteral("\n") + failure);
    return false;
}

bool TMainForm::OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) {
    const TUnitPlace place{.Root = rootIndex, .Unit = unitIndex};
    // One file, one tab: a file already open brings its tab forward, which
    // becomes the item's tab when it was no item's yet.
    if (const int open = FindEditorByFileName(fileName); open >= 0) {
        TMyEdit *ed = GetEditor(open);
        const bool asItem = !place.IsNone();
        BindToProjectItem(ed, asItem && CurProject ? CurProject->GetUnit(place) : nullptr);
        SetActiveEditor(ed);
        ed->setFocus(Qt::OtherFocusReason);
        return !asItem || ed->Place() == place;
    }
    TMyEdit *editor = nullptr;
    try {
        editor = NewEditorPage();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (!editor) {
        ShowError(QStringLiteral("Ошибка при создании новой страницы!(2)"));
        return false;
    }
    if (!editor->LoadFromFile(fileName)) {
        EditPages->removeTab(EditPages->indexOf(editor));
        delete editor;
        mwCustomEdit1StatusChange();
        return false;
    }
    editor->MakeBackup();
    // Stale temporary files of an interrupted write beside it go.
    RemoveStaleTempFiles(QFileInfo(fileName).absolutePath());
    editor->SetPlace(place);
    // A project's file opened by any route is its item's tab.
    if (place.IsNone() && BindToProjectItem(editor)) {
        if (SysUser) SysUser->AddRescent(fileName);
        return true;
    }
    int type = -1;
    if (!place.IsNone()) {
        const TUnit *unit = CurProject ? CurProject->GetUnit(place) : nullptr;
        type = unit ? unit->UnitType.TypeIndex : TypeIndexForFile(fileName);
    } else {
        type = TypeIndexForFile(fileName);
    }
    editor->SetFileType(type);
    const int index = EditPages->indexOf(editor);
    EditPages->setTabText(index, tabCaption(editor));
    EditPages->setTabToolTip(index, fileName);
    mwCustomEdit1StatusChange();
    if (SysUser) SysUser->AddRescent(fileName);
    return true;
}

void TMainForm::Newblank1Click() {
    try {
        NewEditorPage();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TMainForm::Open1Click() {
    FileDialogOptions opts;
    opts.title = LangText(QStringLiteral("Texts"), QStringLiteral("OpenFile"), QStringLiteral("Open file"));
    opts.filter = DialogFilter;
    opts.folder = DialogFolder;
    const QStringList files = Prompt().OpenFiles(opts);
    if (files.isEmpty()) return;
    DialogFolder = QFileInfo(files.first()).absolutePath();
    OpenFile(files.first());
}

void TMainForm::OpenRescent(int tag) {
    if (!SysUser) return;
    const QStringList &list = tag < 10 ? SysUser->RescentProjects : SysUser->RescentFiles;
    const int i = tag < 10 ? tag : tag - 10;
    // A copy: opening the file moves it to the front of this very list.
    if (i >= 0 && i < list.size()) OpenFile(QString(list.at(i)));
}

void TMainForm::RebuildRescentMenu() {
    Rescent1->clear();
    if (!SysUser) return;
    for (const TRescentMenuItem &item : SysUser->RescentMenu()) {
        if (item.IsSeparator()) {
            Rescent1->addSeparator();
            continue;
        }
        QAction *a = Rescent1->addAction(item.Caption);
        const int tag = item.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { OpenRescent(tag); });
    }
}

// ------------------------------------------------------------- save

bool TMainForm::SaveEditor(TMyEdit *editor, bool keepState) {
    if (!editor) return false;
    // A tab on a project's file is its item's tab, whatever opened it.
    if (!keepState) BindToProjectItem(editor);
    const bool wasModified = editor->isModified();
    if (!editor->SaveToFile(keepState)) return false;
    if (!keepState && CurProject && editor->IsProjectDocument()) {
        TUnit *unit = CurProject->FindUnitByPath(editor->RootIndex, editor->FileName());
        if (wasModified && unit) CurProject->SetUnitModifiedTime(*unit, Now());
    }
    editor->TimeStamp = Now();
    if (editor == ActiveEditor()) mwCustomEdit1StatusChange();
    return true;
}

bool TMainForm::SaveEditorAsked(TMyEdit *editor) {
    if (!editor) return false;
    if (editor->FileName().isEmpty()) return SaveEditorAs(editor);
    return SaveEditor(editor, false);
}

namespace {
// The save dialog's title: the name of the Save As command as the menu shows
// it, without its mnemonic sign and its dots.
QString SaveDialogTitle(const QAction &command) {
    QString title = WithoutMnemonic(command.text());
    if (title.endsWith(QLatin1String("..."))) title.chop(3);
    return title.trimmed();
}
}   // namespace

bool TMainForm::SaveEditorAs(TMyEdit *editor) {
    if (!editor) return false;
    FileDialogOptions opts;
    opts.title = SaveDialogTitle(*SaveAs1);
    opts.filter = DialogFilter;
    opts.folder = editor->FileName().isEmpty() ? DialogFolder : QFileInfo(editor->FileName()).absolutePath();
    opts.fileName = editor->FileName();
    const QString newName = Prompt().SaveFile(opts);
    if (newName.isEmpty()) return false;
    if (HeldByAnotherTab(editor, newName)) {
        ShowError(kAlreadyOpen);
        return false;
    }
    return SaveEditorUnder(editor, newName);
}

bool TMainForm::HeldByAnotherTab(const TMyEdit *editor, const QString &fileName) const {
    const int i = FindEditorByFileName(fileName);
    return i >= 0 && GetEditor(i) != editor;
}

namespace {
// The project item whose file is fileName, or nullptr.
TUnit *ProjectItemOfFile(const QString &fileName) {
    return CurProject ? CurProject->FindUnitOfFile(fileName) : nullptr;
}
}   // namespace

bool TMainForm::SaveEditorUnder(TMyEdit *editor, const QString &newName) {
    const QString oldName = editor->FileName();
    const TUnitPlace oldPlace = editor->Place();
    const bool moved = FileIdentity(oldName) != FileIdentity(newName);
    // Under another name the tab is the document of the item of that name,
    // or of none; it no longer shows its old item.
    TUnit *target = moved ? ProjectItemOfFile(newName) : nullptr;
    // Another name of the same file (another spelling, a link) keeps the
    // name the tab has.
    editor->SetFileName(moved ? newName : oldName);
    if (moved) {
        editor->SetPlace(target ? target->Place() : TUnitPlace());
    }
    if (!SaveEditor(editor, false)) {
        // The document keeps its old name, item and backup.
        editor->SetFileName(oldName);
        editor->SetPlace(oldPlace);
        return false;
    }
    if (moved) {
        if (TUnit *old = CurProject ? CurProject->GetUnit(oldPlace) : nullptr) old->Opened = false;
        if (target) target->Opened = true;
        // The backup follows the document to its new name.
        editor->DeleteBackup();
        editor->MakeBackup();
    }
    const int index = EditPages->indexOf(editor);
    EditPages->setTabText(index, tabCaption(editor));
    EditPages->setTabToolTip(index, editor->FileName());
    if (editor == ActiveEditor()) mwCustomEdit1StatusChange();
    return true;
}

bool TMainForm::Save1Click() { return SaveEditorAsked(ActiveEditor()); }

bool TMainForm::SaveAs1Click() { return SaveEditorAs(ActiveEditor()); }

void TMainForm::SaveAll1Click() { SaveAllFiles(false); }

bool TMainForm::SaveAllFiles(bool projectOnly) {
    if (EditorCount() > 0) EditPages->setCurrentIndex(0);
    WaitCursor wait;
    for (int i = 0; i < EditorCount(); ++i) {
        TMyEdit *ed = GetEditor(i);
        if (!ed) continue;
        if (projectOnly && ed->isModified() && !ed->IsProjectDocument()) continue;
        if (ed->FileName().isEmpty()) {
            FileDialogOptions opts;
            opts.title = SaveDialogTitle(*SaveAs1);
            opts.filter = DialogFilter;
            opts.folder = DialogFolder;
            const QString name = Prompt().SaveFile(opts);
            if (name.isEmpty()) continue;
            if (HeldByAnotherTab(ed, name)) {
                ShowError(kAlreadyOpen);
                continue;
            }
            if (!SaveEditorUnder(ed, name)) return false;
            continue;
        }
        if (!SaveEditor(ed, false)) return false;
    }
    return !CurProject || SaveProjectFile(CurProject->FileName);
}

bool TMainForm::SaveProjectFile(const QString &fileName) {
    const QString oldName = CurProject->FileName;
    QString why;
    bool saved = false;
    {
        WaitCursor wait;
        saved = CurProject->SaveToFile(fileName, &why);
    }
    if (saved) return true;
    // The project keeps the file it came from.
    CurProject->FileName = oldName;
    ShowError(SaveErrorMessage(fileName, why));
    return false;
}

// ------------------------------------------------------------- close

bool TMainForm::CloseEditor(TMyEdit *editor, bool askSave, bool noSave) {
    return closeEditor(editor, askSave, noSave) == CloseOutcome::Closed;
}

TMainForm::CloseOutcome TMainForm::closeEditor(TMyEdit *editor, bool askSave, bool noSave) {
    if (!editor || EditPages->indexOf(editor) < 0) return CloseOutcome::Closed;
    if (editor->isModified()) {
        if (askSave) {
            const QString name = editor->FileName().isEmpty() ? tabCaption(editor) : editor->FileName();
            const MsgResult r =
                Prompt().Message(QStringLiteral("Сохранить изменения в файл ") + name + QStringLiteral("?"), QString(),
                                 MsgIcon::Question, MsgButtons::YesNoCancel);
            if (r == MsgResult::Cancel) return CloseOutcome::Cancelled;
            if (r == MsgResult::Yes) {
                // The tab being closed is saved; a save that fails or is
                // cancelled keeps the tab and its text.
                if (!SaveEditorAsked(editor)) return CloseOutcome::NotSaved;
            } else {
                editor->RestoreBackup();
            }
        } else if (!noSave) {
            if (!SaveEditorAsked(editor)) return CloseOutcome::NotSaved;
        }
    }
    if (CurProject && editor->IsProjectDocument())
        if (TUnit *unit = CurProject->FindUnitByPath(editor->RootIndex, editor->FileName())) unit->Opened = false;
    editor->DeleteBackup();
    EditPages->removeTab(EditPages->indexOf(editor));
    delete editor;
    mwCustomEdit1StatusChange();
    return CloseOutcome::Closed;
}

void TMainForm::Close1Click() {
    if (TMyEdit *ed = ActiveEditor()) CloseEditor(ed, true, false);
}

void TMainForm::CloseAll1Click() {
    if (EditorCount() > 0) EditPages->setCurrentIndex(0);
    while (EditorCount() > 0) {
        // A save that failed has said why; Cancel is said here.
        const CloseOutcome closed = closeEditor(GetEditor(0), true, false);
        if (closed == CloseOutcome::Cancelled) ShowError(QStringLiteral("Ошибка при закрытии файла "));
        if (closed != CloseOutcome::Closed) return;
    }
    if (!CurProject) return;
    if (!CurProject->IsSaved()) {
        if (Prompt().Message(QStringLiteral("Сохранить изменения?"), QString(), MsgIcon::Question, MsgButtons::YesNo) !=
            MsgResult::Yes)
            return;
        // A project that is not saved stays open with its changes.
        if (!SaveProjectFile(CurProject->FileName)) return;
    }
    CloseProject();
}

// ------------------------------------------------------------- backups

bool TMainForm::MakeBackup(const QString &fileName) {
    const int i = FindEditorByFileName(fileName);
    if (i >= 0) return GetEditor(i)->MakeBackup();
    return MakeNarrowCopyOf(fileName, DocumentBackupName(fileName));
}

bool TMainForm::DeleteBackup(const QString &fileName) {
    const int i = FindEditorByFileName(fileName);
    if (i >= 0 && GetEditor(i)->HasBackup()) return GetEditor(i)->DeleteBackup();
    return QFile::remove(DocumentBackupName(fileName));
}

bool TMainForm::RestoreBackup(const QString &fileName) {
    const int i = FindEditorByFileName(fileName);
    if (i >= 0 && GetEditor(i)->HasBackup()) return GetEditor(i)->RestoreBackup();
    // A file that already holds the backup's bytes is left as it is.
    QByteArray bytes;
    return ReadWholeFile(DocumentBackupName(fileName), bytes) && WriteDocumentFile(fileName, bytes);
}

// ------------------------------------------------------------- edit commands

void TMainForm::Undo1Click() {
    if (TMyEdit *ed = ActiveEditor(); ed && ed->CanUndo()) ed->undo();
}

void TMainForm::Redo1Click() {
    if (TMyEdit *ed = ActiveEditor(); ed && ed->CanRedo()) ed->redo();
}

void TMainForm::Copy1Click() {
    if (TMyEdit *ed = ActiveEditor()) ed->copy();
}

void TMainForm::Cut1Click() {
    if (TMyEdit *ed = ActiveEditor()) ed->cut();
}

void TMainForm::Paste1Click() {
    // The editor turns the TABs of pasted text into spaces.
    if (TMyEdit *ed = ActiveEditor()) ed->paste();
}

void TMainForm::SelectAll1Click() {
    if (TMyEdit *ed = ActiveEditor()) ed->selectAll(true);
}

void TMainForm::Print1Click() {
    TMyEdit *ed = ActiveEditor();
    if (!ed) return;
    QsciPrinter printer;
    const bool ok = PrintDialog ? PrintDialog(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (ok) ed->PrintDocument(printer);
}

void TMainForm::ShowPagesPopUp(const QPoint &pos) {
    // The menu acts on the tab it was opened on: that tab becomes the active
    // one, so every item of the menu works on it.
    QTabBar *bar = EditPages->tabBar();
    const int index = bar->tabAt(bar->mapFrom(EditPages, pos));
    if (index >= 0 && index != EditPages->currentIndex()) EditPages->setCurrentIndex(index);
    PagesPopUp->popup(EditPages->mapToGlobal(pos));
}

void TMainForm::PagesPopUpPopup() {
    Propertyes1->setVisible(CurProject && ActiveDocumentUnit() && HasLauncher(TDialogCommand::FileProperties));
}
