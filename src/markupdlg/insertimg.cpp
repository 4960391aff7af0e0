// The insert-image dialog.
#include "markupdlg/insertimg.h"
#include "mainwin/PlacedWindow.h"
#include "mainwin/DialogHost.h"
#include "model/ProjectHost.h"
#include "model/SysUser.h"
#include "model/Users.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "shelltree/ShellTree.h"
#include "utilities/IniLang.h"
#include "utilities/ImgSize.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "utilities/zltprocs.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/addfile_core.h"
#include "markupdlg/copy_core.h"
#include "projectdlg/formkit.h"
#include "markupdlg/insertimg_core.h"
#include "projectdlg/offerfile.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int PictureType = 11;   // the file-type table's pictures
const QString kWindowName = QStringLiteral("InsertImgForm");
const QString kAllFiles = QStringLiteral("*.*");

QLabel *PreviewBox(QWidget *parent, const QString &name) {
    auto *box = Named(new QLabel(parent), name);
    box->setFixedSize(300, 162);
    box->setAlignment(Qt::AlignCenter);
    return box;
}
}   // namespace

TInsertImgForm::TInsertImgForm(IDialogHost *host) : QDialog(HostWindow(host)), host_(host) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Insert image"));
    setModal(true);

    ShellTree1 = Named(new TShellTree(this), QStringLiteral("ShellTree1"));
    SetUpDialogFolderTree(ShellTree1);
    ShellTree1->setMinimumWidth(240);
    FileListBox = Named(new QListWidget(this), QStringLiteral("FileListBox"));
    FileListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FilterBox = Named(new QComboBox(this), QStringLiteral("FilterBox"));
    // The pictures of the file-type table ("name|*.a;*.b;|"), then all files.
    const QStringList pictures = GetFileTypeFilter(PictureType).split(QLatin1Char('|'));
    const QStringList masks = pictures.value(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!masks.isEmpty()) FilterBox->addItem(pictures.value(0), masks.join(QLatin1Char(';')));
    else
        FilterBox->addItem(QStringLiteral("Web images (*.gif;*.jpg;*.jpeg;*.png)"),
                           QStringLiteral("*.gif;*.jpg;*.jpeg;*.png"));
    FilterBox->addItem(QStringLiteral("All (*.*)"), kAllFiles);

    PlaceGrp = Named(new QGroupBox(QStringLiteral("Select image name and location in the project"), this),
                     QStringLiteral("PlaceGrp"));
    loc_ = new TLocationBoxes(this, PlaceGrp, *this);
    PlaceGrp->setLayout(loc_->MakeLayout());

    PictureGrp = Named(new QGroupBox(QStringLiteral("Picture"), this), QStringLiteral("PictureGrp"));
    Image = PreviewBox(PictureGrp, QStringLiteral("Image"));
    GIFAnimator = PreviewBox(PictureGrp, QStringLiteral("GIFAnimator"));
    GIFAnimator->hide();
    auto *pictureLay = new QVBoxLayout(PictureGrp);
    pictureLay->addWidget(Image);
    pictureLay->addWidget(GIFAnimator);
    Image->installEventFilter(this);
    GIFAnimator->installEventFilter(this);

    auto *attrGrp = Named(new QGroupBox(QStringLiteral("Image attributes"), this), QStringLiteral("AttrGrp"));
    AlignBox = Named(new QComboBox(attrGrp), QStringLiteral("AlignBox"));
    AlignBox->addItems({QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Right"),
                        QStringLiteral("Middle"), QStringLiteral("Top"), QStringLiteral("Bottom")});
    BorderSpn = Named(new QSpinBox(attrGrp), QStringLiteral("BorderSpn"));
    BorderSpn->setRange(0, 99);
    auto *attrLay = new QGridLayout(attrGrp);
    attrLay->addWidget(BuddyLabel(attrGrp, "AlignLbl", QStringLiteral("Align"), AlignBox), 0, 0);
    attrLay->addWidget(AlignBox, 0, 1);
    attrLay->addWidget(BuddyLabel(attrGrp, "BorderLbl", QStringLiteral("Border"), BorderSpn), 1, 0);
    attrLay->addWidget(BorderSpn, 1, 1);
    CopyChk = Named(new QCheckBox(QStringLiteral("Copy image file"), this), QStringLiteral("CopyChk"));
    CopyChk->setChecked(true);

    OkBtn = FormButton(this, "OkBtn", QStringLiteral("&Ok"));
    OkBtn->setDefault(true);
    CancelBtn = FormButton(this, "CancelBtn", QStringLiteral("&Cancel"));
    HelpBtn = FormButton(this, "HelpBtn", QStringLiteral("&Help"));

    auto *grid = new QGridLayout;
    grid->addWidget(ShellTree1, 0, 0, 2, 1);
    grid->addWidget(FileListBox, 0, 1);
    grid->addWidget(FilterBox, 1, 1);
    grid->addWidget(PictureGrp, 0, 2);
    grid->addWidget(attrGrp, 1, 2);
    grid->addWidget(PlaceGrp, 2, 0, 1, 2);
    grid->addWidget(CopyChk, 2, 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({OkBtn, CancelBtn, HelpBtn}));
    grid->setColumnStretch(0, 1);
    resize(920, 540);

    connect(ShellTree1, &TShellTree::Change, this, [this] { ShowFolder(ShellTree1->GetPath()); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] { ShowFolder(folder_); });
    connect(FileListBox, &QListWidget::itemClicked, this, [this] {
        if (FileListBox->selectedItems().size() == 1) SelectFile(SelectedPath());
    });
    connect(FileListBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ShellOpenFile(QDir(folder_).filePath(item->text())); });
    connect(OkBtn, &QPushButton::clicked, this, &TInsertImgForm::OkClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(HelpBtn, [] { return 43; });

    // The folder the dialog was last closed on, else the home folder.
    ShellTree1->SetPath(QDir::homePath());
    TWindowOpt placement;
    if (placement.Load(kWindowName) && !placement.Path.isEmpty() && QFileInfo(placement.Path).isDir()) {
        ShellTree1->SetPath(placement.Path);
        ShellTree1->SetRootDir(placement.Path);
    }

    // The active document's place in the project, when it is an item.
    if (const TUnit *unit = host_ ? host_->DocumentItem() : nullptr) {
        InProject = true;
        Root = CurProject->Roots[unit->RootIndex].get();
        Dir = Root->FindDir(unit->Dir);
        SubDir = unit->SubDir;
    }
}

// The tree reports its last change while the dialog's children go: by then
// the file list may be gone.
TInsertImgForm::~TInsertImgForm() {
    StopAnimation();
    ShellTree1->disconnect(this);
}

void TInsertImgForm::showEvent(QShowEvent *event) {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    PlaceGrp->setVisible(InProject);
    loc_->ListExtensions(PictureType);
    if (InProject) loc_->Fill(Root, Dir, SubDir);
    if (CurrentUser) CopyChk->setChecked(CurrentUser->SyntaxOpt.CopyObj);
    QDialog::showEvent(event);
}

void TInsertImgForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TInsertImgForm::FormClose() {
    StopAnimation();
    if (closed_) return;
    closed_ = true;
    const TPlacedWindow placed(*this, kWindowName);
    TWindowOpt().Save(placed, ShellTree1->GetPath(), -2);
}

bool TInsertImgForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image) ImageClick();
        else if (watched == GIFAnimator) GIFAnimatorClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TInsertImgForm::ShowFolder(const QString &folder) {
    folder_ = folder;
    const QString mask = FilterBox->currentData().toString();
    // "All" lists names without a dot too.
    const QStringList masks = mask == kAllFiles ? QStringList{QStringLiteral("*")} : mask.split(QLatin1Char(';'));
    FileListBox->clear();
    FileListBox->addItems(ListFolderFiles(folder, masks));
    RemoveDuplicateFiles();
}

void TInsertImgForm::RemoveDuplicateFiles() {
    QStringList names;
    for (int i = 0; i < FileListBox->count(); ++i) names << FileListBox->item(i)->text();
    const qsizetype before = names.size();
    RemoveDuplicateNames(names, FilterBox->currentData().toString());
    if (names.size() == before) return;
    FileListBox->clear();
    FileListBox->addItems(names);
    FileListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QString TInsertImgForm::SelectedPath() const {
    const QList<QListWidgetItem *> items = FileListBox->selectedItems();
    return items.size() == 1 ? QDir(folder_).filePath(items.first()->text()) : QString();
}

void TInsertImgForm::ShowCaption() {
    PictureGrp->setTitle(QStringLiteral("Picture: %1x%2, ").arg(PicWidth).arg(PicHeight) +
                         SizeBytesText(qint64(FileSize)));
}

void TInsertImgForm::SelectFile(const QString &path) {
    StopAnimation();
    picture_ = path;
    const QFileInfo fi(path);
    FileSize = double(fi.size());
    FEBox->setEditText(fi.suffix());
    FNEd->setText(fi.completeBaseName());
    // A picture whose size cannot be read has none (never the last one's).
    ReadPictureSize(path, PicWidth, PicHeight);
    ShowCaption();
    const QPixmap picture(path);
    const QSize shown = PreviewSize(picture.width(), picture.height());
    Image->setPixmap(picture.isNull() ? QPixmap()
                                      : picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TInsertImgForm::ImageClick() {
    if (movie_ || QFileInfo(picture_).suffix().toLower() != QLatin1String("gif")) return;
    auto *movie = new QMovie(picture_, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    movie_ = movie;
    GIFAnimator->setMovie(movie_);
    movie_->start();
    const QSize size = movie_->frameRect().size();
    PicWidth = quint16(size.width());
    PicHeight = quint16(size.height());
    Image->hide();
    GIFAnimator->show();
    ShowCaption();
}

void TInsertImgForm::GIFAnimatorClick() {
    if (!movie_ || movie_->state() != QMovie::Running) return;
    if (PicWidth > Image->width() || PicHeight > Image->height())
        movie_->setScaledSize(PreviewSize(PicWidth, PicHeight, Image->width(), Image->height()));
}

// A stopped animation is gone with its timer: a closed dialog, or one that
// shows another picture, leaves nothing running.
void TInsertImgForm::StopAnimation() {
    if (!movie_) return;
    movie_->stop();
    GIFAnimator->setMovie(nullptr);
    GIFAnimator->clear();
    delete movie_;
    movie_ = nullptr;
    GIFAnimator->hide();
    Image->show();
}

void TInsertImgForm::OkClick() {
    const QString source = SelectedPath();
    if (source.isEmpty()) return;
    if (BuildImgTag(source, AddDefaultExt(FNEd->text(), FEBox->currentText()))) accept();
}

bool TInsertImgForm::BuildImgTag(const QString &source, const QString &name) {
    if (!host_ || !host_->HasDocument()) return false;
    TImgTagInput tag;
    ReadPictureSize(source, PicWidth, PicHeight);
    tag.Width = PicWidth;
    tag.Height = PicHeight;
    tag.Border = BorderSpn->value();
    tag.Align = AlignBox->currentIndex();
    ItemPath.clear();
    TProjectRoot *root = loc_->SelectedRoot();
    if (InProject && CurProject && root) {
        const int r = loc_->RootIndex();
        const QString dir = loc_->DirName();
        const QString sub = dir.isEmpty() ? QString() : loc_->SubDirName();
        const QString target = CopyChk->isChecked() ? ProjectPicturePath(root->FullFolder, dir, sub, name) : source;
        TUnit *item = CurProject->FindUnitByPath(r, target);
        if (!item && CopyChk->isChecked()) {
            const WriteFailureLog log;
            const TPlaceResult placed = PlaceItemFile(source, target);
            if (placed == TPlaceResult::Refused) return false;
            if (placed == TPlaceResult::Failed) {
                ShowError(WithReason(QStringLiteral("Access error: файл занят другой программой"),
                                     WriteFailureText(log.Of(target))));
                return false;
            }
            auto unit = std::make_unique<TUnit>();
            unit->Name = QFileInfo(target).fileName();
            unit->Dir = dir;
            unit->SubDir = sub;
            unit->UnitType.TypeIndex = PictureType;
            unit->FilePath = target;
            unit->UnitIndex = root->NumUnits();
            unit->RootIndex = root->RootID;
            unit->Published = root->Uploaded;
            unit->UploadTime = CurProject->Last_FTP;   // the picture is due at the next upload
            TUnit *added = unit.get();
            try {
                if (!CurProject->AddUnit(unit, root)) return false;
            } catch (const ETooManyUnits &) {
                return false;
            }
            item = added;
        }
        const TUnit *doc = host_->DocumentItem();
        if (item) {
            ItemPath = item->FilePath;
            tag.Src = doc ? ItemAddress(*item, *doc) : LocalFileURL(item->FilePath);
        } else {
            tag.Src = LocalFileURL(source);
        }
    } else if (CopyChk->isChecked()) {
        if (host_->DocumentFileName().isEmpty()) {
            ShowMessage(QStringLiteral("Сохраните документ: рисунок копируется в его папку."));
            return false;
        }
        // A file of that name beside the page stays as it is, unasked, and
        // the element refers to it; a copy that failed (and was said)
        // leaves the page as it was.
        QString target = CopyTargetBeside(source, host_->DocumentFileName());
        const QFileInfo there(target);
        const bool taken = (there.exists() && !there.isDir()) || there.isSymLink();
        if (!taken && !CopyUsable(CopyBesideDocument(source, host_->DocumentFileName(), target))) return false;
        tag.Src = QFileInfo(source).fileName();
    } else {
        tag.Src = LocalFileURL(source);
    }
    tag.Alt = QFileInfo(ItemPath).fileName();
    host_->InsertTag(ImgTag(tag), QString(), 0, 0, false);
    return true;
}
