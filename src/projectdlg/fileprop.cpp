// The file-properties dialog.
#include "projectdlg/fileprop.h"
#include "platform/DocumentText.h"
#include "mainwin/DialogHost.h"
#include "model/ProjectHost.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/addfile_parts.h"
#include "projectdlg/fileprop_core.h"
#include "projectdlg/newdir_core.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
qint64 FileSize(const QString &path) {
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}
}   // namespace

TFilePropForm::TFilePropForm(IDialogHost *host, QWidget *parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("FilePropForm"));
    setWindowTitle(QStringLiteral("File properties"));

    LocationGrp = Named(new QGroupBox(QStringLiteral("Location"), this), "LocationGrp");
    loc_ = new TLocationBoxes(this, LocationGrp, *this);

    TypeGrp = new TTypeGroup(QStringLiteral("Type of file"), 3, this);
    TypeGrp->setObjectName(QStringLiteral("TypeGrp"));

    FileDatesGrp = Named(new QGroupBox(QStringLiteral("Dates"), this), "FileDatesGrp");
    CreatedLbl = Named(new QLabel(QStringLiteral("Created: "), FileDatesGrp), "CreatedLbl");
    ModifiedLbl = Named(new QLabel(QStringLiteral("Modified: "), FileDatesGrp), "ModifiedLbl");
    SendedLbl = Named(new QLabel(QStringLiteral("Sended: "), FileDatesGrp), "SendedLbl");

    FileSizeGrp = Named(new QGroupBox(QStringLiteral("Size"), this), "FileSizeGrp");
    ItselfSizeLbl = Named(new QLabel(QStringLiteral("Size: "), FileSizeGrp), "ItselfSizeLbl");
    Time28Lbl = Named(new QLabel(QStringLiteral("Time of loading (28k): "), FileSizeGrp), "Time28Lbl");
    Time56Lbl = Named(new QLabel(QStringLiteral("Time of loading (56k): "), FileSizeGrp), "Time56Lbl");
    RecalcBtn = Named(new QPushButton(QStringLiteral("Recalc with images"), FileSizeGrp), "RecalcBtn");

    FTPPropGrp = Named(new QGroupBox(QStringLiteral("Publishing"), this), "FTPPropGrp");
    ToFTPChk = new QCheckBox(QStringLiteral("Send to server"), FTPPropGrp);
    ToFTPChk->setObjectName(QStringLiteral("ToFTPChk"));
    FullSizeLbl = Named(new QLabel(QStringLiteral("Full size: "), FTPPropGrp), "FullSizeLbl");

    FileSysGrp = Named(new QGroupBox(QStringLiteral("File system"), this), "FileSysGrp");
    LocationLbl = Named(new QLabel(QStringLiteral("Path: "), FileSysGrp), "LocationLbl");
    LocationLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ModifiedSysLbl = Named(new QLabel(QStringLiteral("Modified: "), FileSysGrp), "ModifiedSysLbl");
    FixDatesBtn = Named(new QPushButton(QStringLiteral("Fix dates"), FileSysGrp), "FixDatesBtn");

    OkBtn = Named(new QPushButton(QStringLiteral("&Ok"), this), "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    CloneBtn = Named(new QPushButton(QStringLiteral("C&lone"), this), "CloneBtn");
    HelpBtn = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");

    BuildLayout();

    connect(TypeGrp, &TTypeGroup::Clicked, this, [this] { TypeGrpClick(); });
    connect(RecalcBtn, &QPushButton::clicked, this, &TFilePropForm::RecalcBtnClick);
    connect(FixDatesBtn, &QPushButton::clicked, this, &TFilePropForm::FixDatesBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TFilePropForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFilePropForm::CancelBtnClick);
    connect(CloneBtn, &QPushButton::clicked, this, &TFilePropForm::CloneBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TFilePropForm::HelpBtnClick);
    FormCreate();
}

void TFilePropForm::BuildLayout() {
    LocationGrp->setLayout(loc_->MakeLayout());

    auto *dates = new QVBoxLayout(FileDatesGrp);
    dates->addWidget(CreatedLbl);
    dates->addWidget(ModifiedLbl);
    dates->addWidget(SendedLbl);
    auto *size = new QVBoxLayout(FileSizeGrp);
    size->addWidget(ItselfSizeLbl);
    size->addWidget(Time28Lbl);
    size->addWidget(Time56Lbl);
    size->addWidget(RecalcBtn, 0, Qt::AlignLeft);
    auto *ftp = new QVBoxLayout(FTPPropGrp);
    ftp->addWidget(ToFTPChk);
    ftp->addWidget(FullSizeLbl);
    auto *sys = new QVBoxLayout(FileSysGrp);
    sys->addWidget(LocationLbl);
    sys->addWidget(ModifiedSysLbl);
    sys->addWidget(FixDatesBtn, 0, Qt::AlignLeft);

    auto *groups = new QGridLayout;
    groups->addWidget(FileDatesGrp, 0, 0);
    groups->addWidget(FileSizeGrp, 0, 1);
    groups->addWidget(FTPPropGrp, 1, 0);
    groups->addWidget(FileSysGrp, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {OkBtn, CancelBtn, CloneBtn, HelpBtn}) buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LocationGrp);
    layout->addWidget(TypeGrp);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

void TFilePropForm::FormCreate() {
    const QStringList names = TTypeGroup::FileTypeNames();
    if (!names.isEmpty()) TypeGrp->SetItems(names);
}

void TFilePropForm::showEvent(QShowEvent *event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFilePropForm::FormShow() {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    if (!Item || !CurProject) return;
    const qint64 size = FileSize(Item->FilePath);
    ItselfSizeLbl->setText(ItemSizeText(size));
    ShowSizeAndTimes(size);
    TypeGrp->SetItemIndex(Item->UnitType.TypeIndex);
    const TProjectRoot *root = CurProject->GetRoot(Item->RootIndex);
    loc_->Fill(root, CurProject->FindDir(Item->RootIndex, Item->Dir), Item->SubDir);
    LocationLbl->setText(QStringLiteral("Path: ") + AddSlash(QFileInfo(Item->FilePath).path()));
    CreatedLbl->setText(QStringLiteral("Created: ") + DateTimeToText(Item->Created));
    ModifiedLbl->setText(ModifiedText(&Item->ModifiedTime));
    SendedLbl->setText(QStringLiteral("Sended: ") + DateTimeToText(Item->UploadTime));
    const QString ext = ExtractFileExtNoDot(Item->Name);
    FNEd->setText(ext.isEmpty() ? Item->Name : RemoveFileExt(Item->Name));
    TypeGrpClick();
    FEBox->setEditText(ext);
    ToFTPChk->setChecked(Item->Published);
    ToFTPChk->setEnabled(root && root->Uploaded);
    RecalcBtn->setVisible(Item->UnitType.TypeIndex == 0);
    CloneMode = true;
}

void TFilePropForm::ShowSizeAndTimes(qint64 Size) {
    FullSizeLbl->setText(FullSizeText(Size));
    TDateTime disk = 0;
    const bool hasDate = Item && ItemFileDate(Item->FilePath, disk);
    ModifiedSysLbl->setText(ModifiedText(hasDate ? &disk : nullptr));
    FixDatesBtn->setVisible(Item && DateFixFor(hasDate, Item->ModifiedTime, disk) != TDateFix::None);
    Time28Lbl->setText(Time28Text(Size));
    Time56Lbl->setText(Time56Text(Size));
}

void TFilePropForm::RecalcBtnClick() {
    if (Item) ShowSizeAndTimes(GetPageWeight(*Item));
}

void TFilePropForm::TypeGrpClick() {
    const int type = TypeGrp->ItemIndex();
    RecalcBtn->setVisible(type == 0);
    loc_->ListExtensions(type);
}

void TFilePropForm::RootBoxChange() { loc_->RootBoxChange(); }

void TFilePropForm::DirBoxChange() { loc_->DirBoxChange(); }

void TFilePropForm::NewDirBtnClick() { loc_->NewDirBtnClick(); }

void TFilePropForm::NewSubDirBtnClick() { loc_->NewSubDirBtnClick(); }

void TFilePropForm::FixDatesBtnClick() {
    if (!Item || !CurProject) return;
    TDateTime disk = 0;
    const bool hasDate = ItemFileDate(Item->FilePath, disk);
    switch (DateFixFor(hasDate, Item->ModifiedTime, disk)) {
    case TDateFix::None: return;
    case TDateFix::StoreDiskDate: CurProject->SetUnitModifiedTime(*Item, disk); break;
    case TDateFix::SetFileDate:
        // Only a file of the item's own root is ever changed.
        if (!CurProject->IsUnitFileInRoot(Item) || !SetFileModifiedTime(Item->FilePath, Item->ModifiedTime)) {
            ShowError(QStringLiteral("Невозможно изменить дату файла ") + Item->FilePath);
            return;
        }
        break;
    }
    FixDatesBtn->setVisible(false);
    ModifiedSysLbl->setText(ModifiedText(&Item->ModifiedTime));
    ModifiedLbl->setText(ModifiedText(&Item->ModifiedTime));
}

void TFilePropForm::OkBtnClick() {
    CloneMode = false;
    MoveOrClone();
    accept();
}

void TFilePropForm::CloneBtnClick() {
    if (MoveOrClone() && CloneMode) accept();
}

void TFilePropForm::CancelBtnClick() { reject(); }

void TFilePropForm::HelpBtnClick() { ShowHelpContext(AppDir() + QStringLiteral("help/"), 32); }

bool TFilePropForm::MoveOrClone() {
    TUnit *item = Item;
    if (!item || !CurProject) return false;
    TProjectRoot *oldRoot = CurProject->GetRoot(item->RootIndex);
    TProjectRoot *newRoot = loc_->SelectedRoot();
    const QString source = item->FilePath;
    const QString newDir = loc_->DirName();
    const QString newSub = newDir.isEmpty() ? QString() : loc_->SubDirName();
    const QString newName = TypedItemName(FNEd->text(), FEBox->currentText());
    const bool changed = !newRoot || newRoot != oldRoot || newDir != item->Dir || newSub != item->SubDir ||
                         newName != item->Name || CloneMode;

    if (!CloneMode) {
        TUnitEdit edit;
        if (const int type = TypeGrp->ItemIndex(); type >= 0) edit.TypeIndex = type;
        edit.Published = ToFTPChk->isChecked();
        // A new kind or site flag counts as a change of the file: it is due.
        if (CurProject->EditUnit(*item, edit)) CurProject->SetUnitModifiedTime(*item, Now());
        if (!changed) return true;
    }
    if (!newRoot) {
        ShowMessage(ChooseFirstText());
        return false;
    }
    if (newName.isEmpty()) {
        ShowError(QStringLiteral("Имя файла неверно"));
        return false;
    }
    const int dirIndex = newRoot->IndexOfDir(loc_->SelectedDir());
    const QString target = newRoot->BuildUnitPath(dirIndex, newSub, newName);
    if (newRoot->UnitPathExists(target)) {
        ShowError(QStringLiteral("Файл с указанным именем уже существует."));
        return false;
    }
    if (CloneMode && CurProject->CountAllUnits() >= MaxProjectUnits) {
        ShowError(TooManyUnitsMessage());
        return false;
    }
    // The tab's unsaved text goes into the file before the file is copied.
    const bool inTab = host_ && host_->IsItemOpen(*item);
    const bool wasOpen = item->Opened || inTab;
    if (inTab && !host_->SaveItemTab(*item)) return false;
    const WriteFailureLog log;
    const TPlaceResult placed = PlaceItemFile(source, target);
    if (placed == TPlaceResult::Refused) return false;
    if (placed == TPlaceResult::Failed) {
        ShowError(WithReason(QStringLiteral("Ошибка при копировании файла "), WriteFailureText(log.Of(target))));
        return false;
    }

    auto unit = std::make_unique<TUnit>();
    unit->Assign(*item);
    if (!CloneMode) {
        const bool deleteOld = placed == TPlaceResult::Copied && CurProject->IsUnitFileInRoot(item);
        if (inTab) host_->CloseItemTab(*item);
        CurProject->RemoveUnit(item, oldRoot);
        Item = nullptr;
        if (deleteOld && QFile::remove(source)) QFile::remove(DocumentBackupName(source));
    }
    unit->FilePath = target;
    unit->Name = newName;
    unit->Dir = dirIndex >= 0 ? newDir : QString();
    unit->SubDir = dirIndex >= 0 ? newSub : QString();
    unit->Opened = false;
    unit->ModifiedTime = Now();
    TUnit *added = unit.get();
    try {
        if (!CurProject->AddUnit(unit, newRoot)) return false;
    } catch (const ETooManyUnits &) {
        return false;
    }
    if (!CloneMode) {
        Item = added;
        if (wasOpen && host_) added->Opened = host_->OpenFileInTab(added->FilePath, added->Place());
    }
    return true;
}

void LaunchFileProperties(IDialogHost &host, const QString &argument) {
    if (!CurProject) return;
    TUnit *unit = argument == FilePropOfNode ? host.CommandItem() : host.DocumentItem();
    if (!unit) return;
    TFilePropForm dialog(&host, host.Window());
    dialog.Item = unit;
    dialog.exec();
}
