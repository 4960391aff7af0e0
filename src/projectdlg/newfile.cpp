#include "projectdlg/newfile.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/addfile.h"
#include "projectdlg/filewiz.h"

#include "mainwin/Launchers.h"
#include "mainwin/DialogHost.h"
#include "mainwin/PlacedWindow.h"
#include "model/ProjectHost.h"
#include "model/Users.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "utilities/ui/LangApply.h"
#include "utilities/zltprocs.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString NextCaption = QStringLiteral("&Далее >");
const QString FinishCaption = QStringLiteral("&Готово");
const QString BadName = QStringLiteral("Прежде чем продолжить, укажите правильное имя файла!");
const QString AccessError = QStringLiteral("Access error: файл занят другой программой");
constexpr int TemplatePage = 0, ProjectPage = 1, FreePage = 2;
constexpr int PictureType = 11;

// Copies source over target; when that fails, says so in one box: text, and
// on a second line why the write failed.
bool CopyOrSay(const QString &source, const QString &target, const QString &text) {
    const WriteFailureLog log;
    if (CopyFileOver(source, target)) return true;
    ShowMessage(WithReason(text, WriteFailureText(log.Of(target))));
    return false;
}
}   // namespace

TNewFileForm::TNewFileForm(IDialogHost *host, QWidget *parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("NewFileForm"));
    setWindowTitle(QStringLiteral("New file"));
    auto *top = new QVBoxLayout(this);
    Notebook = Named(new QStackedWidget(this), "Notebook");
    top->addWidget(Notebook);

    auto *page1 = new QWidget;
    auto *l1 = new QVBoxLayout(page1);
    FileExtTab = Named(new QTabBar(page1), "FileExtTab");
    for (const char *t : {"HTML", "CSS", "JavaScript", "VBScript", "PHP", "Perl", "Java source", "SQL", "C++", "Pascal",
                          "Other text", "Images", "Audio", "Java Applet", "Other Objects"})
        FileExtTab->addTab(QString::fromLatin1(t));
    FileExtTab->setExpanding(false);
    // The dialog widens to show all the kinds' tabs as far as the screen
    // allows (ShowAllKinds); what a small screen leaves out scrolls.
    FileExtTab->setUsesScrollButtons(true);
    l1->addWidget(FileExtTab);
    auto *row = new QHBoxLayout;
    ListView = Named(new QTreeWidget(page1), "ListView");
    ListView->setHeaderLabels({QStringLiteral("Template"), QStringLiteral("Description"), QStringLiteral("Vendor")});
    ListView->setRootIsDecorated(false);
    // The icon and list styles show the same items, with the same choice.
    IconView = Named(new QListView(page1), "IconView");
    IconView->setModel(ListView->model());
    IconView->setSelectionModel(ListView->selectionModel());
    IconView->setResizeMode(QListView::Adjust);
    IconView->setWrapping(true);
    ViewStack = Named(new QStackedWidget(page1), "ViewStack");
    ViewStack->addWidget(ListView);
    ViewStack->addWidget(IconView);
    row->addWidget(ViewStack, 2);
    ViewPop = Named(new QMenu(this), "ViewPop");
    auto *styles = new QActionGroup(this);
    const auto style = [&](const char *name, const char *caption, void (TNewFileForm::*click)()) {
        QAction *a = Named(ViewPop->addAction(QString::fromLatin1(caption)), name);
        a->setCheckable(true);
        styles->addAction(a);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    LargeIcons1 = style("LargeIcons1", "Large icons", &TNewFileForm::LargeIcons1Click);
    SmallIcons1 = style("SmallIcons1", "Small icons", &TNewFileForm::SmallIcons1Click);
    List1 = style("List1", "List", &TNewFileForm::List1Click);
    Details1 = style("Details1", "Details", &TNewFileForm::Details1Click);
    Details1->setChecked(true);
    ViewPop->addSeparator();
    AddTemplate = Named(ViewPop->addAction(QStringLiteral("Add template")), "AddTemplate");
    EditTemplate = Named(ViewPop->addAction(QStringLiteral("Edit template")), "EditTemplate");
    DelTemplate = Named(ViewPop->addAction(QStringLiteral("Delete template")), "DelTemplate");
    connect(AddTemplate, &QAction::triggered, this, &TNewFileForm::AddTemplateClick);
    connect(EditTemplate, &QAction::triggered, this, &TNewFileForm::EditTemplateClick);
    connect(DelTemplate, &QAction::triggered, this, &TNewFileForm::DelTemplateClick);
    connect(ViewPop, &QMenu::aboutToShow, this, &TNewFileForm::ViewPopPopup);
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{ListView, IconView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { ViewPop->popup(view->viewport()->mapToGlobal(at)); });
    }
    auto *preview = Named(new QGroupBox(QStringLiteral("Additional information"), page1), "PreviewGrp");
    auto *pl = new QVBoxLayout(preview);
    PreviewImg = Named(new QLabel(preview), "PreviewImg");
    PreviewImg->setFixedSize(128, 96);
    NoImageLbl = Named(new QLabel(QStringLiteral("No image"), preview), "NoImageLbl");
    CommentsMemo = Named(new QPlainTextEdit(preview), "CommentsMemo");
    CommentsMemo->setReadOnly(true);
    pl->addWidget(PreviewImg);
    pl->addWidget(NoImageLbl);
    pl->addWidget(CommentsMemo);
    row->addWidget(preview, 1);
    l1->addLayout(row);
    auto *row2 = new QHBoxLayout;
    IncludeChk = Named(new QCheckBox(QStringLiteral("Include to project"), page1), "IncludeChk");
    DelTemplateBtn = Named(new QPushButton(QStringLiteral("Delete template"), page1), "DelTemplateBtn");
    row2->addWidget(IncludeChk);
    row2->addStretch();
    row2->addWidget(DelTemplateBtn);
    l1->addLayout(row2);
    Notebook->addWidget(page1);

    auto *page2 = new QWidget;
    auto *f2 = new QFormLayout(page2);
    RootBox = Named(new QComboBox(page2), "RootBox");
    DirBox = Named(new QComboBox(page2), "DirBox");
    SubDirBox = Named(new QComboBox(page2), "SubDirBox");
    SubDirBox->setEditable(true);
    ProjFileNameEd = Named(new QLineEdit(QStringLiteral("untitled"), page2), "ProjFileNameEd");
    ProjExtBox = Named(new QComboBox(page2), "ProjExtBox");
    ProjExtBox->setEditable(true);
    f2->addRow(Named(new QLabel(QStringLiteral("Root:")), "RootLbl"), RootBox);
    const auto withButton = [page2](QComboBox *box, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        button->setEnabled(false);
        return row;
    };
    NewDirBtn = Named(new QPushButton(QStringLiteral("New..."), page2), "NewDirBtn");
    NewSubDirBtn = Named(new QPushButton(QStringLiteral("New..."), page2), "NewSubDirBtn");
    f2->addRow(Named(new QLabel(QStringLiteral("Folder:")), "DirLbl"), withButton(DirBox, NewDirBtn));
    f2->addRow(Named(new QLabel(QStringLiteral("Sub-folder:")), "SubDirLbl"), withButton(SubDirBox, NewSubDirBtn));
    f2->addRow(Named(new QLabel(QStringLiteral("File name:")), "ProjNameLbl"), ProjFileNameEd);
    f2->addRow(Named(new QLabel(QStringLiteral("Extension:")), "ProjExtLbl"), ProjExtBox);
    Notebook->addWidget(page2);

    auto *page3 = new QWidget;
    auto *f3 = new QFormLayout(page3);
    auto *folderRow = new QHBoxLayout;
    FolderEd = Named(new QLineEdit(QDir::homePath(), page3), "FolderEd");
    BrowseBtn = Named(new QPushButton(QStringLiteral("..."), page3), "BrowseBtn");
    folderRow->addWidget(FolderEd);
    folderRow->addWidget(BrowseBtn);
    FreeFileNameEd = Named(new QLineEdit(QStringLiteral("untitled"), page3), "FreeFileNameEd");
    FreeExtBox = Named(new QComboBox(page3), "FreeExtBox");
    FreeExtBox->setEditable(true);
    f3->addRow(Named(new QLabel(QStringLiteral("Folder:")), "FolderLbl"), folderRow);
    f3->addRow(Named(new QLabel(QStringLiteral("File name:")), "FreeNameLbl"), FreeFileNameEd);
    f3->addRow(Named(new QLabel(QStringLiteral("Extension:")), "FreeExtLbl"), FreeExtBox);
    Notebook->addWidget(page3);

    const TWizardButtons wb = AddWizardButtons(this, top);
    HelpBtn = wb.Help;
    BackBtn = wb.Back;
    NextBtn = wb.Next;
    CancelBtn = wb.Cancel;

    // FormCreate
    // The template editor's commands only while one is registered.
    AddTemplate->setVisible(!SdkPathT.isEmpty());
    EditTemplate->setVisible(!SdkPathT.isEmpty());
    IncludeChk->setEnabled(CurProject != nullptr);
    IncludeChk->setChecked(CurProject != nullptr);
    connect(FileExtTab, &QTabBar::currentChanged, this, &TNewFileForm::FileExtTabChange);
    connect(ListView, &QTreeWidget::currentItemChanged, this, &TNewFileForm::ListViewSelectItem);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, &TNewFileForm::NextBtnClick);
    connect(IconView, &QListView::doubleClicked, this, &TNewFileForm::NextBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TNewFileForm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewFileForm::BackBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(AppDir() + QStringLiteral("help/"), 44); });
    connect(RootBox, &QComboBox::currentIndexChanged, this, &TNewFileForm::RootBoxChange);
    connect(DirBox, &QComboBox::currentIndexChanged, this, &TNewFileForm::DirBoxChange);
    connect(DelTemplateBtn, &QPushButton::clicked, this, &TNewFileForm::DelTemplateClick);
    connect(NewDirBtn, &QPushButton::clicked, this, &TNewFileForm::NewDirBtnClick);
    connect(NewSubDirBtn, &QPushButton::clicked, this, &TNewFileForm::NewSubDirBtnClick);
    connect(BrowseBtn, &QPushButton::clicked, this, [this] {
        const QString folder = Prompt().ChooseFolder(QString(), FolderEd->text());
        if (!folder.isEmpty()) FolderEd->setText(folder);
    });
    resize(720, 420);
}

void TNewFileForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TNewFileForm::FormShow() {
    shown_ = true;
    const int shownWidth = width();
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    ShowAllKinds(shownWidth);
    FileExtTabChange();
    if (!CurProject) return;
    const QSignalBlocker block(RootBox);
    RootBox->clear();
    RootBox->addItems(CurProject->GetRootAliases());
    RootBox->setCurrentIndex(Root ? CurProject->IndexOfRoot(Root) : 0);
    RootBoxChange();
    if (Dir) DirBox->setCurrentText(Dir->Name);
    DirBoxChange();
    if (!SubDir.isEmpty()) SubDirBox->setCurrentText(SubDir);
}

void TNewFileForm::ShowAllKinds(int shownWidth) {
    // The width the tabs want follows the captions of the language file.
    if (layout()) layout()->activate();
    const QScreen *screen = this->screen();
    if (!screen) return;
    const int border = frameGeometry().width() - geometry().width();
    const int wide = qMin(sizeHint().width(), screen->availableGeometry().width() - border);
    if (wide > width()) resize(wide, height());
    if (!isVisible()) return;
    // A shown dialog keeps the middle it stood in, within the screen (which
    // the language file's texts may have widened it past).
    if (width() != shownWidth) move(x() - (width() - shownWidth) / 2, y());
    KeepOnScreen(*this, false);
}

int TNewFileForm::FillTemplateList() {
    const int t = FileExtTab->currentIndex();
    const QString dir = TemplateTypeDir(t);
    entries_ = ListTemplates(dir, AppOwner ? AppOwner->FilesOpt.GetExtList(t) : QString());
    const QSignalBlocker block(ListView);
    ListView->clear();
    for (const TTemplateEntry &e : entries_) {
        auto *item = new QTreeWidgetItem(ListView, {e.Caption, e.Info, e.Author});
        item->setIcon(0, style()->standardIcon(e.IsPageWizard() ? QStyle::SP_FileDialogInfoView : QStyle::SP_FileIcon));
    }
    if (!entries_.isEmpty()) ListView->setCurrentItem(ListView->topLevelItem(0));
    // Names and descriptions are shown whole, in every view.
    for (int c = 0; c < ListView->columnCount(); ++c) ListView->resizeColumnToContents(c);
    if (LargeIcons1->isChecked()) LargeIcons1Click();
    else if (SmallIcons1->isChecked()) SmallIcons1Click();
    return int(entries_.size());
}

int TNewFileForm::WidestCaption() const {
    int widest = 0;
    for (const TTemplateEntry &e : entries_)
        widest = std::max(widest, IconView->fontMetrics().horizontalAdvance(e.Caption));
    return widest;
}

void TNewFileForm::FileExtTabChange() {
    FillTemplateList();
    ListViewSelectItem();
}

const TTemplateEntry *TNewFileForm::Selected() const {
    const int row = ListView->indexOfTopLevelItem(ListView->currentItem());
    return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr;
}

void TNewFileForm::ListViewSelectItem() {
    const TTemplateEntry *e = Selected();
    CommentsMemo->setPlainText(e && !e->Over.isEmpty() ? e->Over : QStringLiteral("No additional comments"));
    QPixmap picture;
    if (e && !e->Picture.isEmpty()) picture.load(e->Picture);
    if (!picture.isNull() && (picture.width() > PreviewImg->width() || picture.height() > PreviewImg->height()))
        picture = picture.scaled(PreviewImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    PreviewImg->setPixmap(picture);
    PreviewImg->setVisible(!picture.isNull());
    NoImageLbl->setVisible(picture.isNull());
}

void TNewFileForm::NextBtnClick() {
    if (Notebook->currentIndex() != TemplatePage) {
        if (CreateFile()) accept();
        return;
    }
    const TTemplateEntry *e = Selected();
    if (!e) {
        ShowMessage(QStringLiteral("Сначала выберите один из вариантов"));
        return;
    }
    const int t = FileExtTab->currentIndex();
    QStringList exts;
    if (AppOwner)
        for (const QString &mask : AppOwner->FilesOpt.GetExtList(t).split(u';', Qt::SkipEmptyParts))
            exts << mask.mid(2);
    // A template keeps its own extension when the type lists it (a PNG
    // template of the pictures is not named ".gif"); else the type's default.
    const QString own = QFileInfo(e->FilePath).suffix();
    QString def = AppOwner ? AppOwner->FilesOpt.GetDefExt(t) : QString();
    for (const QString &ext : exts)
        if (!e->IsPageWizard() && ext.compare(own, Qt::CaseInsensitive) == 0) def = ext;
    for (QComboBox *box : {ProjExtBox, FreeExtBox}) {
        box->clear();
        box->addItems(exts);
        box->setCurrentText(def);
    }
    Notebook->setCurrentIndex(IncludeChk->isChecked() && CurProject ? ProjectPage : FreePage);
    if (!e->IsPageWizard()) NextBtn->setText(FinishCaption);
    BackBtn->setEnabled(true);
}

void TNewFileForm::BackBtnClick() {
    Notebook->setCurrentIndex(TemplatePage);
    NextBtn->setText(NextCaption);
    BackBtn->setEnabled(false);
}

void TNewFileForm::RootBoxChange() {
    DirBox->clear();
    SubDirBox->clear();
    if (!CurProject || RootBox->currentIndex() < 0) return;
    const QSignalBlocker block(DirBox);
    DirBox->addItem(QString());   // the root's own folder
    DirBox->addItems(CurProject->GetDirNames(RootBox->currentIndex()));
}

void TNewFileForm::DirBoxChange() {
    SubDirBox->clear();
    const bool folders = host_ && host_->HasLauncher(TDialogCommand::NewFolder) && CurProject;
    NewDirBtn->setEnabled(folders && RootBox->currentIndex() >= 0);
    NewSubDirBtn->setEnabled(folders && !DirBox->currentText().isEmpty());
    if (!CurProject) return;
    SubDirBox->addItem(QString());
    if (const QStringList *subs = CurProject->GetSubDirs(RootBox->currentIndex(), DirBox->currentText()))
        SubDirBox->addItems(*subs);
}

void TNewFileForm::NewDirBtnClick() {
    if (!CurProject || !host_ || RootBox->currentIndex() < 0) return;
    const QString dir = DirBox->currentText();
    const QStringList before = CurProject->GetDirNames(RootBox->currentIndex());
    host_->SetCommandPlace(RootBox->currentIndex(), QString(), QString());
    host_->Launch(TDialogCommand::NewFolder);
    RootBoxChange();
    QString made = dir;
    for (const QString &name : CurProject->GetDirNames(RootBox->currentIndex()))
        if (!before.contains(name)) made = name;
    DirBox->setCurrentText(made);
    DirBoxChange();
}

void TNewFileForm::NewSubDirBtnClick() {
    if (!CurProject || !host_ || DirBox->currentText().isEmpty()) return;
    const int root = RootBox->currentIndex();
    const QString dir = DirBox->currentText();
    const QStringList *subs = CurProject->GetSubDirs(root, dir);
    const QStringList before = subs ? *subs : QStringList();
    host_->SetCommandPlace(root, dir, QString());
    host_->Launch(TDialogCommand::NewFolder);
    DirBoxChange();
    if (const QStringList *after = CurProject->GetSubDirs(root, dir))
        for (const QString &name : *after)
            if (!before.contains(name)) SubDirBox->setCurrentText(name);
}

void TNewFileForm::DelTemplateClick() {
    const TTemplateEntry *e = Selected();
    if (!e || AskYesNo(QStringLiteral("Удалить с диска файл ")) != MsgResult::Yes) return;
    QFile::remove(e->FilePath);
    if (!e->IniPath.isEmpty()) QFile::remove(e->IniPath);
    FileExtTabChange();
}

void TNewFileForm::LargeIcons1Click() {
    IconView->setViewMode(QListView::IconMode);
    IconView->setIconSize(QSize(32, 32));
    // Room for the widest name under its icon, up to two lines of it.
    const int lines = WidestCaption() > 180 ? 2 : 1;
    IconView->setGridSize(QSize(std::max(96, std::min(WidestCaption(), 180) + 16),
                                32 + 12 + lines * IconView->fontMetrics().lineSpacing()));
    IconView->setWordWrap(true);
    ViewStack->setCurrentWidget(IconView);
    LargeIcons1->setChecked(true);
}

// Small icons run in rows, the list in columns.
void TNewFileForm::SmallIcons1Click() {
    IconView->setViewMode(QListView::ListMode);
    IconView->setFlow(QListView::LeftToRight);
    IconView->setIconSize(QSize(16, 16));
    IconView->setGridSize(
        QSize(std::max(140, WidestCaption() + 16 + 24), std::max(22, IconView->fontMetrics().height() + 6)));
    ViewStack->setCurrentWidget(IconView);
    SmallIcons1->setChecked(true);
}

void TNewFileForm::List1Click() {
    IconView->setViewMode(QListView::ListMode);
    IconView->setFlow(QListView::TopToBottom);
    IconView->setIconSize(QSize(16, 16));
    IconView->setGridSize(QSize());
    IconView->setWrapping(true);
    ViewStack->setCurrentWidget(IconView);
    List1->setChecked(true);
}

void TNewFileForm::Details1Click() {
    ViewStack->setCurrentWidget(ListView);
    Details1->setChecked(true);
}

void TNewFileForm::ViewPopPopup() { EditTemplate->setEnabled(Selected() != nullptr); }

void TNewFileForm::AddTemplateClick() { RunProgram(SdkPathT, QString()); }

void TNewFileForm::EditTemplateClick() {
    if (const TTemplateEntry *e = Selected()) RunProgram(SdkPathT, e->FilePath);
}

QString TNewFileForm::TypedName() const {
    const bool project = Notebook->currentIndex() == ProjectPage;
    const QString name = (project ? ProjFileNameEd : FreeFileNameEd)->text().trimmed();
    return name.isEmpty() ? name : AddDefaultExt(name, (project ? ProjExtBox : FreeExtBox)->currentText());
}

// The place must be valid and the name one plain file name (a name with a
// path in it would write outside the chosen folder).
bool TNewFileForm::LocationOk(QString &name) {
    name = TypedName();
    bool ok = IsPlainFileName(name);
    if (Notebook->currentIndex() == ProjectPage) {
        ok = ok && CurProject && RootBox->currentIndex() >= 0 &&
             (SubDirBox->currentText().isEmpty() || IsPlainFileName(SubDirBox->currentText()));
        // The chosen place must not hold an item of that name yet.
        if (ok) {
            const TProjectRoot *root = CurProject->GetRoot(RootBox->currentIndex());
            const TDir *dir = root->FindDir(DirBox->currentText());
            const QString chosenSub =
                dir && SubDirBox->currentIndex() >= 0 ? SubDirBox->itemText(SubDirBox->currentIndex()) : QString();
            ok = !root->UnitExists(dir ? root->IndexOfDir(dir) : -1, chosenSub, name);
        }
    } else {
        ok = ok && QFileInfo(FolderEd->text()).isDir();
    }
    if (!ok) ShowMessage(BadName);
    return ok;
}

bool TNewFileForm::CopyAssociated(const QStringList &files, const QString &folder) {
    for (const QString &file : files) {
        const QString target = AddSlash(folder) + QFileInfo(file).fileName();
        if (IsSameFile(file, target)) continue;
        if (QFileInfo::exists(target) && !AskOverwrite(target)) continue;
        CopyOrSay(file, target, AccessError + QStringLiteral(": ") + target);
    }
    return true;
}

// The page wizard writes the page; it makes an item only when the file is
// to be included in the project, wherever the place lies.
bool TNewFileForm::OpenPageWizard(const QString &fileName, TProjectRoot *root, TDir *dir, const QString &subDir) {
    TFileWizForm wizard(host_, this);
    wizard.FileName = fileName;
    wizard.InProject = CurProject && root && IncludeChk->isChecked();
    if (wizard.InProject) {
        wizard.Root = root;
        wizard.Dir = dir;
        wizard.SubDir = subDir;
    }
    wizard.exec();
    accept();
    return false;
}

bool TNewFileForm::CreateFile() {
    QString name;
    if (!LocationOk(name)) return false;
    const TTemplateEntry *e = Selected();
    if (!e) return false;
    const int t = FileExtTab->currentIndex();
    const QString typeDir = TemplateTypeDir(t);

    if (Notebook->currentIndex() == FreePage) {
        const QString target = AddSlash(QFileInfo(FolderEd->text()).absoluteFilePath()) + name;
        if (host_ && host_->IsFileOpen(target)) {
            ShowMessage(QStringLiteral("Файл с указанным именем уже загружен."));
            return false;
        }
        if (QFileInfo::exists(target) && !AskOverwrite(target)) return false;
        if (e->IsPageWizard()) return OpenPageWizard(target, nullptr, nullptr, QString());
        // The template first: when it cannot be written nothing is made,
        // not even its associated files.
        if (!CopyOrSay(e->FilePath, target, AccessError)) return false;
        CopyAssociated(AssociatedFiles(*e, typeDir), QFileInfo(target).path());
        // Pictures, sounds and objects are not loaded into a text editor.
        if (host_ && t < PictureType) host_->OpenFileInTab(target, {});
        return true;
    }

    const int rootIndex = RootBox->currentIndex();
    TProjectRoot *root = CurProject->Roots[size_t(rootIndex)].get();
    TDir *dir = root->FindDir(DirBox->currentText());
    const int dirIndex = dir ? root->IndexOfDir(dir) : -1;
    const QString subDir = dir ? SubDirBox->currentText() : QString();
    if (root->UnitExists(dirIndex, subDir, name)) {
        ShowMessage(QStringLiteral("Файл с указанным именем уже существует."));
        return false;
    }
    const QString target = root->BuildUnitPath(dirIndex, subDir, name);
    // A file on disk that is not an item is not replaced without asking.
    if (QFileInfo::exists(target) && !AskOverwrite(target)) return false;
    if (e->IsPageWizard()) return OpenPageWizard(target, root, dir, subDir);

    // The template first, so that a failed copy adds nothing to the project.
    QDir().mkpath(QFileInfo(target).path());
    if (!CopyOrSay(e->FilePath, target, AccessError)) return false;
    const QStringList associated = AssociatedFiles(*e, typeDir);
    if (!associated.isEmpty() && AskYesNo(QStringLiteral("Add associated file(s) to project?")) == MsgResult::Yes) {
        // The user completes each adding there; its kind follows the extension.
        for (const QString &file : associated)
            RunAddFileDialog(host_, this, TAddFileOffer{root, dir, subDir, file, -1, true});
    }
    auto unit = std::make_unique<TUnit>();
    unit->Name = name;
    unit->Dir = dir ? dir->Name : QString();
    unit->SubDir = subDir;
    unit->RootIndex = rootIndex;
    unit->UnitType.TypeIndex = t;
    unit->Opened = t < PictureType;
    unit->FilePath = target;
    unit->UnitIndex = root->NumUnits();
    unit->Published = root->Uploaded;
    TUnit *added = unit.get();
    try {
        CurProject->AddUnit(unit, root);
    } catch (const ETooManyUnits &) {
        return false;
    }
    if (host_ && added->Opened) host_->OpenFileInTab(added->FilePath, added->Place());
    return true;
}

void LaunchNewFile(IDialogHost &host, const QString &argument) {
    TNewFileForm dialog(&host, host.Window());
    // The project tree's command: the dialog comes preset on the node's place.
    if (argument == QLatin1String("node")) {
        if (!CurProject) {
            ShowMessage(QStringLiteral("В настоящий момент вы работаете не с проектом!"));
            return;
        }
        if (!CommandLocation(host, dialog.Root, dialog.Dir, dialog.SubDir)) return;
    }
    dialog.exec();
}
