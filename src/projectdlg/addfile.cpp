// The add-files dialog.
#include "projectdlg/addfile.h"
#include "projectdlg/formkit.h"
#include "platform/DocumentText.h"
#include "mainwin/PlacedWindow.h"
#include "mainwin/DialogHost.h"
#include "model/ProjectHost.h"
#include "model/SysUser.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "shelltree/ShellTree.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "utilities/zltprocs.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/addfile_parts.h"
#include "projectdlg/newdir_core.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kWindowName = QStringLiteral("AddFileForm");
const QString kCopyFailed = QStringLiteral("Access error: файл занят другой программой");
}   // namespace

// ------------------------------------------------------------- TFileListBox

TFileListBox::TFileListBox(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TFileListBox::SetDirectory(const QString &folder) {
    directory_ = folder;
    Update();
}

void TFileListBox::SetMasks(const QStringList &masks) {
    masks_ = masks;
    Update();
}

void TFileListBox::Update() {
    clear();
    addItems(ListFolderFiles(directory_, masks_));
}

QStringList TFileListBox::SelectedNames() const {
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) names << item(i)->text();
    return names;
}

QString TFileListBox::FileName() const {
    const QListWidgetItem *it = currentItem();
    return it ? AddSlash(directory_) + it->text() : QString();
}

// ------------------------------------------------------------- the form

TAddFileForm::TAddFileForm(IDialogHost *host, QWidget *parent) : QDialog(parent), host_(host) {
    setObjectName(kWindowName);
    setWindowTitle(kWindowName);
    setSizeGripEnabled(true);

    loc_ = new TLocationBoxes(this, this, *this);
    FNEd->setText(QStringLiteral("untitled"));
    NewRootBtn = Named(new QPushButton(QStringLiteral("New..."), this), "NewRootBtn");
    NewRootBtn->setVisible(false);
    OpenChk = new QCheckBox(QStringLiteral("Open for edit"), this);
    OpenChk->setObjectName(QStringLiteral("OpenChk"));

    ShellTree1 = new TShellTree(this);
    ShellTree1->setObjectName(QStringLiteral("ShellTree1"));
    SetUpDialogFolderTree(ShellTree1);
    FileListBox = new TFileListBox(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    FileListPopUp = new QMenu(this);
    FileListPopUp->setObjectName(QStringLiteral("FileListPopUp"));
    SelectAll = FileListPopUp->addAction(QStringLiteral("Select All"));
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    SelectInverse = FileListPopUp->addAction(QStringLiteral("Select Inverse"));
    SelectInverse->setObjectName(QStringLiteral("SelectInverse"));
    FilterBox = new QComboBox(this);
    FilterBox->setObjectName(QStringLiteral("FilterBox"));

    TypeGrp = new TTypeGroup(QStringLiteral("Type of file"), 3, this);
    TypeGrp->setObjectName(QStringLiteral("TypeGrp"));
    TypeGrp->SetItems({QStringLiteral("HTML"), QStringLiteral("Style Sheet"), QStringLiteral("JavaScript"),
                       QStringLiteral("VBScript"), QStringLiteral("PHP"), QStringLiteral("Perl"),
                       QStringLiteral("Java source"), QStringLiteral("SQL"), QStringLiteral("C++"),
                       QStringLiteral("Pascal"), QStringLiteral("Over text"), QStringLiteral("Image"),
                       QStringLiteral("Sound"), QStringLiteral("Java applet"), QStringLiteral("Over object"),
                       QStringLiteral("Archive"), QStringLiteral("Executable"), QStringLiteral("Over binary")});
    InfoBox = new QGroupBox(this);
    InfoBox->setObjectName(QStringLiteral("InfoBox"));
    SizeLbl = Named(new QLabel(QStringLiteral("Size: 0 kb"), InfoBox), "SizeLbl");
    SpeedButton1 = new QToolButton(InfoBox);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Source..."));
    NextBtn = Named(new QPushButton(QStringLiteral("&Ok"), this), "NextBtn");
    NextBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    HelpBtn = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");

    BuildLayout();

    // RootBox, DirBox and the "New..." buttons are handled by their TLocationBoxes.
    connect(ShellTree1, &TShellTree::Change, this, [this](TShellnode *) { ShellTree1Change(); });
    connect(FilterBox, &QComboBox::activated, this, [this] { FilterBoxChange(); });
    connect(TypeGrp, &TTypeGroup::Clicked, this, [this] { TypeGrpClick(); });
    connect(FileListBox, &QListWidget::itemClicked, this, [this] { FileListBoxClick(); });
    connect(FileListBox, &QListWidget::currentItemChanged, this, [this] { FileListBoxClick(); });
    connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] { FileListBoxDblClick(); });
    connect(FileListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FileListPopUp->popup(FileListBox->viewport()->mapToGlobal(pos)); });
    connect(SelectAll, &QAction::triggered, this, &TAddFileForm::SelectAllClick);
    connect(SelectInverse, &QAction::triggered, this, &TAddFileForm::SelectInverseClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAddFileForm::SpeedButton1Click);
    connect(NextBtn, &QPushButton::clicked, this, &TAddFileForm::NextBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAddFileForm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TAddFileForm::HelpBtnClick);
    FormCreate();
}

TAddFileForm::~TAddFileForm() {
    // The tree clears its nodes as it goes, after the list it fills is gone.
    disconnect(ShellTree1, nullptr, this, nullptr);
}

void TAddFileForm::BuildLayout() {
    auto *browse = new QSplitter(Qt::Horizontal, this);
    browse->addWidget(ShellTree1);
    auto *listSide = new QWidget(browse);
    auto *listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(FileListBox, 1);
    listLayout->addWidget(FilterBox);
    browse->addWidget(listSide);
    browse->setSizes({320, 200});

    QGridLayout *place = loc_->MakeLayout();
    place->addWidget(NewRootBtn, 0, 2);
    place->addWidget(OpenChk, 4, 1, 1, 2);
    place->setRowStretch(5, 1);

    auto *info = new QHBoxLayout(InfoBox);
    info->addWidget(SizeLbl, 1);
    info->addWidget(SpeedButton1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(InfoBox, 1);
    buttons->addWidget(NextBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto *top = new QHBoxLayout;
    top->addWidget(browse, 3);
    top->addLayout(place, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(TypeGrp);
    layout->addLayout(buttons);
    resize(860, 600);
}

void TAddFileForm::FormCreate() {
    const QList<TFileFilter> filters = AddFileFilters(OwnerFileTypes());
    typeFilters_ = int(filters.size()) - 1;
    for (const TFileFilter &f : filters) {
        FilterBox->addItem(f.Caption);
        filterMasks_ << f.Masks;
    }
    FilterBox->setCurrentIndex(0);
    FileListBox->SetMasks(filterMasks_.value(0));
    ShellTree1->SetPath(QDir::homePath());
    const QStringList names = TTypeGroup::FileTypeNames();
    if (!names.isEmpty()) TypeGrp->SetItems(names);

    TWindowOpt opt;
    if (opt.Load(kWindowName)) {
        if (opt.ext > -2 && opt.ext < FilterBox->count()) {
            FilterBox->setCurrentIndex(opt.ext);
            FileListBox->SetMasks(filterMasks_.value(opt.ext));
        }
        if (!opt.Path.isEmpty()) {
            ShellTree1->SetPath(opt.Path);
            ShellTree1->SetRootDir(opt.Path);
        }
    }
}

void TAddFileForm::showEvent(QShowEvent *event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAddFileForm::FormShow() {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    loc_->Fill(Root, Dir, SubDir);
}

void TAddFileForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TAddFileForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    const TPlacedWindow placed(*this, kWindowName);
    TWindowOpt().Save(placed, ShellTree1->GetPath(), FilterBox->currentIndex());
}

void TAddFileForm::RootBoxChange() { loc_->RootBoxChange(); }

void TAddFileForm::DirBoxChange() { loc_->DirBoxChange(); }

void TAddFileForm::NewDirBtnClick() { loc_->NewDirBtnClick(); }

void TAddFileForm::NewSubDirBtnClick() { loc_->NewSubDirBtnClick(); }

void TAddFileForm::RelistFiles() {
    FileListBox->Update();
    QStringList names;
    for (int i = 0; i < FileListBox->count(); ++i) names << FileListBox->item(i)->text();
    const qsizetype before = names.size();
    RemoveDuplicateNames(names, FileListBox->Mask());
    if (names.size() != before) {
        FileListBox->clear();
        FileListBox->addItems(names);
    }
    // The first name becomes the current one without being selected.
    if (FileListBox->count() > 0) FileListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TAddFileForm::ShellTree1Change() {
    // The folder the list shows already (a caller's file selected in it)
    // stays as it is.
    const QString folder = ShellTree1->GetPath();
    if (!folder.isEmpty() && SamePath(folder, FileListBox->Directory())) return;
    FileListBox->SetDirectory(folder);
    RelistFiles();
}

void TAddFileForm::FilterBoxChange() {
    const int index = FilterBox->currentIndex();
    FileListBox->SetMasks(filterMasks_.value(index));
    RelistFiles();
    FEBox->clear();
    FEBox->setEditText(QString());
    if (index < 0 || index >= typeFilters_) return;
    if (const TFileType *type = OwnerFileTypes().Type(index))
        for (const TFileExt &e : type->Exts.Items) FEBox->addItem(e.Ext);
    FEBox->setEditText(OwnerFileTypes().GetDefExt(index));
}

void TAddFileForm::TypeGrpClick() { loc_->ListExtensions(TypeGrp->ItemIndex()); }

void TAddFileForm::FileListBoxClick() {
    const QString path = FileListBox->FileName();
    const QFileInfo fi(path);
    SizeLbl->setText(AddFileSizeText(fi.isFile() ? fi.size() : 0));
    const QListWidgetItem *it = FileListBox->currentItem();
    if (!it || !it->isSelected()) return;
    const QString name = it->text();
    TypeGrp->SetItemIndex(TypeOfFileName(name, OwnerFileTypes()));
    TypeGrpClick();
    FEBox->setEditText(ExtractFileExtNoDot(name));
    FNEd->setText(ExtractFileExtNoDot(name).isEmpty() ? name : RemoveFileExt(name));
}

bool TAddFileForm::SelectFile(const QString &path) {
    const QFileInfo fi(path);
    if (!fi.isFile()) return false;
    const QString folder = fi.absolutePath();
    // The tree is built now, so that showing the dialog later moves no
    // selection and the list keeps the file selected.
    ShellTree1->HandleNeeded();
    ShellTree1->SetPath(folder);
    if (FileListBox->Directory() != folder) FileListBox->SetDirectory(folder);
    RelistFiles();
    QList<QListWidgetItem *> found = FileListBox->findItems(fi.fileName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        // The file does not match the filter: show every file.
        FilterBox->setCurrentIndex(typeFilters_);
        FilterBoxChange();
        found = FileListBox->findItems(fi.fileName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (found.isEmpty()) return false;
    FileListBox->clearSelection();
    FileListBox->setCurrentItem(found.front());
    found.front()->setSelected(true);
    FileListBoxClick();
    return true;
}

void TAddFileForm::ShowSource(const QString &path) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return;
    ShowInSourceViewer(HostWindow(host_), QStringLiteral("Источник: ") + path, DecodeDocumentFile(bytes).text);
}

void TAddFileForm::FileListBoxDblClick() {
    const QString path = FileListBox->FileName();
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("txt")) ShowSource(path);
    ShellOpenFile(path);
}

void TAddFileForm::SpeedButton1Click() {
    const QString path = FileListBox->FileName();
    if (QFileInfo(path).isFile()) ShowSource(path);
}

void TAddFileForm::SelectAllClick() { FileListBox->selectAll(); }

void TAddFileForm::SelectInverseClick() {
    for (int i = 0; i < FileListBox->count(); ++i)
        FileListBox->item(i)->setSelected(!FileListBox->item(i)->isSelected());
}

void TAddFileForm::HelpBtnClick() { ShowHelpContext(AppDir() + QStringLiteral("help/"), 42); }

void TAddFileForm::CancelBtnClick() { reject(); }

void TAddFileForm::NextBtnClick() {
    const QStringList names = FileListBox->SelectedNames();
    if (names.isEmpty()) return;
    if (!CurProject || !loc_->SelectedRoot()) {
        ShowMessage(ChooseFirstText());
        return;
    }
    const QString folder = AddSlash(FileListBox->Directory());
    if (names.size() == 1) {
        const QString name = TypedItemName(FNEd->text(), FEBox->currentText());
        if (name.isEmpty()) {
            ShowError(QStringLiteral("Имя файла неверно"));
            return;
        }
        const QListWidgetItem *it = FileListBox->currentItem();
        const QString source = it && it->isSelected() ? FileListBox->FileName() : folder + names.front();
        AddOneFile(source, name);
    } else {
        for (const QString &name : names) {
            // Past the project's item limit nothing more is added.
            if (CurProject->CountAllUnits() >= MaxProjectUnits) {
                ShowError(TooManyUnitsMessage());
                break;
            }
            AddOneFile(folder + name, name);
        }
    }
    accept();
}

bool TAddFileForm::AddOneFile(const QString &Source, const QString &Name) {
    TProjectRoot *root = loc_->SelectedRoot();
    if (!CurProject || !root || !IsPlainFileName(Name)) return false;
    const int dirIndex = root->IndexOfDir(loc_->SelectedDir());
    const QString subDir = dirIndex >= 0 ? loc_->SubDirName() : QString();
    const QString target = root->BuildUnitPath(dirIndex, subDir, Name);
    const bool oneFile = FileListBox->SelectedNames().size() <= 1;
    const int type = AddedItemType(oneFile, TypeGrp->ItemIndex(), Name, OwnerFileTypes());
    // The file at its place: copied, or there already; false (after the
    // failure was said) when it is not.
    auto placeFile = [&] {
        const WriteFailureLog log;
        const TPlaceResult placed = PlaceItemFile(Source, target);
        if (placed == TPlaceResult::Failed) ShowError(WithReason(kCopyFailed, WriteFailureText(log.Of(target))));
        return IsPlaced(placed);
    };

    if (TUnit *existing = root->FindUnitByPath(target)) {
        const bool inTab = existing->Opened || (host_ && (host_->IsItemOpen(*existing) || host_->IsFileOpen(target)));
        if (inTab) {
            ShowError(QStringLiteral("Невозможно загрузить!"));
            return false;
        }
        if (!placeFile()) return false;
        CurProject->SetUnitModifiedTime(*existing, Now());
        CurProject->EditUnit(*existing, {.TypeIndex = type});
        AddedFile = existing->FilePath;
        return true;
    }

    // The item limit is checked before anything is copied.
    if (CurProject->CountAllUnits() >= MaxProjectUnits) {
        ShowError(TooManyUnitsMessage());
        return false;
    }
    if (!placeFile()) return false;
    auto unit = std::make_unique<TUnit>();
    unit->Name = Name;
    unit->Dir = dirIndex >= 0 ? root->GetDir(dirIndex)->Name : QString();
    unit->SubDir = subDir;
    unit->UnitType.TypeIndex = type;
    unit->FilePath = target;
    unit->ModifiedTime = Now();
    unit->Published = root->Uploaded;
    TUnit *added = unit.get();
    try {
        if (!CurProject->AddUnit(unit, root)) return false;
    } catch (const ETooManyUnits &) {
        return false;   // the model has shown its message
    }
    if (host_ && OpensInTab(OpenChk->isChecked(), type))
        added->Opened = host_->OpenFileInTab(added->FilePath, added->Place());
    AddedFile = added->FilePath;
    return true;
}

// ------------------------------------------------------------- callers

QString RunAddFileDialog(IDialogHost *host, QWidget *parent, const TAddFileOffer &offer) {
    TAddFileForm dialog(host, parent);
    dialog.Root = offer.Root;
    dialog.Dir = offer.Dir;
    dialog.SubDir = offer.SubDir;
    if (offer.TypeIndex >= 0 && offer.TypeIndex < dialog.FilterBox->count() - 1) {
        dialog.FilterBox->setCurrentIndex(offer.TypeIndex);
        dialog.FilterBoxChange();
    }
    if (!offer.File.isEmpty()) dialog.SelectFile(offer.File);
    if (offer.TypeIndex >= 0) dialog.TypeGrp->SetItemIndex(offer.TypeIndex);
    if (!offer.AllowOpen) {
        dialog.OpenChk->setChecked(false);
        dialog.OpenChk->setEnabled(false);
    }
    dialog.exec();
    return dialog.AddedFile;
}

void LaunchAddFiles(IDialogHost &host, const QString &argument) {
    if (!CurProject) {
        ShowMessage(QStringLiteral("В настоящий момент вы работаете не с проектом!"));
        return;
    }
    TAddFileOffer offer;
    const bool placed = CommandLocation(host, offer.Root, offer.Dir, offer.SubDir);
    // A caller's file is offered without a place too: the user picks the root.
    if (!placed && argument.isEmpty()) return;
    offer.File = argument;
    RunAddFileDialog(&host, host.Window(), offer);
}
