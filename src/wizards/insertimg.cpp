// The insert-image dialog.
#include "wizards/insertimg.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/ProjectHost.h"
#include "model/Users.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "shelltree/ShellTree.h"
#include "utilities/IniLang.h"
#include "utilities/ImgSize.h"
#include "utilities/qorStr.h"
#include "utilities/zltprocs.h"
#include "utilities/ui/LangApply.h"
#include "wizards/copycore.h"
#include "wizards/formkit.h"
#include "wizards/insertimgcore.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// This is the type index that picture units added by this dialog get; their project-tree node uses
// PictureType + 3.
constexpr int PictureType = 11;   // the file-type table's pictures
}  // namespace

TInsertImgForm::TInsertImgForm(TMainForm *main) : QDialog(main), main_(main) {
    setObjectName(QStringLiteral("InsertImgForm"));
    setWindowTitle(QStringLiteral("Insert image"));
    setModal(true);

    ShellTree1 = Named(new TShellTree(this), QStringLiteral("ShellTree1"));
    // The tree shows folders only; the files of the chosen folder are listed in FileListBox,
    // filtered by FilterBox.
    ShellTree1->SetOptions(TF_FOLDERS);
    FileListBox = Named(new QListWidget(this), QStringLiteral("FileListBox"));
    // Several files can be selected, but preview and insertion act only when exactly one is, as
    // SelectedPath checks.
    FileListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FilterBox = Named(new QComboBox(this), QStringLiteral("FilterBox"));
    // Each filter keeps its masks as item data, which ShowFolder splits on ';'. The mask "*" lists
    // every file.
    FilterBox->addItem(QStringLiteral("Web images (*.gif;*.jpg;*.jpeg;*.png)"), QStringLiteral("*.gif;*.jpg;*.jpeg;*.png"));
    FilterBox->addItem(QStringLiteral("All (*.*)"), QStringLiteral("*"));

    PlaceGrp = Named(new QGroupBox(QStringLiteral("Select image name and location in the project"), this), QStringLiteral("PlaceGrp"));
    RootBox = Named(new QComboBox(PlaceGrp), QStringLiteral("RootBox"));
    DirBox = Named(new QComboBox(PlaceGrp), QStringLiteral("DirBox"));
    SubDirBox = Named(new QComboBox(PlaceGrp), QStringLiteral("SubDirBox"));
    FNEd = Named(new QLineEdit(PlaceGrp), QStringLiteral("FNEd"));
    FEBox = Named(new QComboBox(PlaceGrp), QStringLiteral("FEBox"));
    // The box is editable, so an extension outside the list can be typed; SelectFile overwrites it
    // with the picked file's suffix.
    FEBox->setEditable(true);
    FEBox->addItems({QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")});
    auto *placeLay = new QGridLayout(PlaceGrp);
    placeLay->addWidget(BuddyLabel(PlaceGrp, "RootLbl", QStringLiteral("Root"), RootBox), 0, 0);
    placeLay->addWidget(RootBox, 0, 1);
    placeLay->addWidget(BuddyLabel(PlaceGrp, "DirLbl", QStringLiteral("Folder"), DirBox), 1, 0);
    placeLay->addWidget(DirBox, 1, 1);
    placeLay->addWidget(BuddyLabel(PlaceGrp, "SubDirLbl", QStringLiteral("Sub-folder"), SubDirBox), 2, 0);
    placeLay->addWidget(SubDirBox, 2, 1);
    placeLay->addWidget(BuddyLabel(PlaceGrp, "FNLbl", QStringLiteral("File name"), FNEd), 3, 0);
    placeLay->addWidget(FNEd, 3, 1);
    placeLay->addWidget(FEBox, 3, 2);

    PictureGrp = Named(new QGroupBox(QStringLiteral("Picture"), this), QStringLiteral("PictureGrp"));
    Image = Named(new QLabel(PictureGrp), QStringLiteral("Image"));
    // The preview area has a fixed size; SelectFile scales each picture to the size PreviewSize
    // returns for it.
    Image->setFixedSize(300, 162);
    Image->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(PictureGrp))->addWidget(Image);

    auto *attrGrp = Named(new QGroupBox(QStringLiteral("Image attributes"), this), QStringLiteral("AttrGrp"));
    AlignBox = Named(new QComboBox(attrGrp), QStringLiteral("AlignBox"));
    AlignBox->addItems({QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle"),
                        QStringLiteral("Top"), QStringLiteral("Bottom")});
    BorderSpn = Named(new QSpinBox(attrGrp), QStringLiteral("BorderSpn"));
    BorderSpn->setRange(0, 99);
    auto *attrLay = new QGridLayout(attrGrp);
    attrLay->addWidget(BuddyLabel(attrGrp, "AlignLbl", QStringLiteral("Align"), AlignBox), 0, 0);
    attrLay->addWidget(AlignBox, 0, 1);
    attrLay->addWidget(BuddyLabel(attrGrp, "BorderLbl", QStringLiteral("Border"), BorderSpn), 1, 0);
    attrLay->addWidget(BorderSpn, 1, 1);
    CopyChk = Named(new QCheckBox(QStringLiteral("Copy image file"), this), QStringLiteral("CopyChk"));
    // Ticked until showEvent applies the current user's copy preference, when there is a user.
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

    // Choosing a folder lists its files, changing the filter relists the remembered folder_, and a
    // single clicked file fills the name, extension, size and preview.
    connect(ShellTree1, &TShellTree::Change, this, [this] { ShowFolder(ShellTree1->GetPath()); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] { ShowFolder(folder_); });
    connect(FileListBox, &QListWidget::itemClicked, this, [this] {
        if (FileListBox->selectedItems().size() == 1) SelectFile(SelectedPath());
    });
    // FillDirs refills DirBox with its signals blocked, so FillSubDirs is not triggered and the
    // sub-folders are cleared here instead.
    connect(RootBox, &QComboBox::currentIndexChanged, this, [this] {
        FillDirs();
        SubDirBox->clear();
    });
    connect(DirBox, &QComboBox::currentIndexChanged, this, &TInsertImgForm::FillSubDirs);
    connect(OkBtn, &QPushButton::clicked, this, &TInsertImgForm::OkClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The help context is the same whatever the dialog's state.
    ConnectHelp(HelpBtn, [] { return 43; });

    // The active document's place in the project, when it is an item.
    const TMyEdit *ed = main_ ? main_->ActiveEditor() : nullptr;
    // Only a document that is a project item switches the dialog to project mode, with its root,
    // folder and sub-folder preselected. Dir is set only when a folder of that root has the unit's
    // folder name; if several match, the last one wins.
    if (const TUnit *unit = (CurProject && ed && ed->IsProjectDocument()) ? main_->ActiveDocumentUnit() : nullptr) {
        InProject = true;
        Root = CurProject->Roots[unit->RootIndex].get();
        for (const auto &d : Root->Dirs)
            if (d->Name == unit->Dir) Dir = d.get();
        SubDir = unit->SubDir;
    }
}

// The tree reports its last change while the dialog's children go: by then
// the file list may be gone.
TInsertImgForm::~TInsertImgForm() { ShellTree1->disconnect(this); }

void TInsertImgForm::showEvent(QShowEvent *event) {
    // Language texts are applied on every show, before the place boxes are refilled.
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    PlaceGrp->setVisible(InProject);
    if (InProject && CurProject) {
        // Blocking stops each added root from running FillDirs and clearing SubDirBox. Folders and
        // sub-folders are then filled explicitly, in that order.
        const QSignalBlocker block(RootBox);
        RootBox->clear();
        for (const auto &r : CurProject->Roots) RootBox->addItem(r->RootAlias);
        // The root's RootID is used as its combo index; with no Root the first root is chosen.
        RootBox->setCurrentIndex(Root ? Root->RootID : 0);
        FillDirs();
        // The folder is chosen by name once FillDirs has listed it. A name not in the list leaves
        // the current choice, and the sub-folders are then filled for whichever folder is current.
        if (Dir) DirBox->setCurrentText(Dir->Name);
        FillSubDirs();
        if (!SubDir.isEmpty()) SubDirBox->setCurrentText(SubDir);
    }
    // Without a current user the box keeps the state it had.
    if (CurrentUser) CopyChk->setChecked(CurrentUser->SyntaxOpt.CopyObj);
    QDialog::showEvent(event);
}

void TInsertImgForm::FillDirs() {
    const QSignalBlocker block(DirBox);
    DirBox->clear();
    const int r = RootBox->currentIndex();
    // Without a project or a valid root, DirBox stays empty.
    if (!CurProject || r < 0 || r >= CurProject->Num_Roots()) return;
    DirBox->addItem(QString());   // the root's own folder
    for (const auto &d : CurProject->Roots[r]->Dirs) DirBox->addItem(d->Name);
}

void TInsertImgForm::FillSubDirs() {
    SubDirBox->clear();
    const int r = RootBox->currentIndex();
    if (!CurProject || r < 0 || r >= CurProject->Num_Roots()) return;
    // The empty first entry lets the picture go straight into the chosen folder. When GetSubDirs
    // returns null, that entry is the only one.
    SubDirBox->addItem(QString());
    if (const QStringList *subs = CurProject->Roots[r]->GetSubDirs(DirBox->currentText())) SubDirBox->addItems(*subs);
}

void TInsertImgForm::ShowFolder(const QString &folder) {
    folder_ = folder;
    FileListBox->clear();
    // The stored masks are split into name filters, for example "*.gif;*.jpg;*.jpeg;*.png" into
    // four. Only files are listed, sorted by name.
    const QStringList masks = FilterBox->currentData().toString().split(QLatin1Char(';'));
    for (const QString &name : QDir(folder).entryList(masks, QDir::Files, QDir::Name)) FileListBox->addItem(name);
}

QString TInsertImgForm::SelectedPath() const {
    const QList<QListWidgetItem *> items = FileListBox->selectedItems();
    // This is empty unless exactly one file is selected, which is how OkClick ignores a multiple
    // selection.
    return items.size() == 1 ? QDir(folder_).filePath(items.first()->text()) : QString();
}

void TInsertImgForm::SelectFile(const QString &path) {
    const QFileInfo fi(path);
    // The size is kept as a double and shown as whole bytes in the group title.
    FileSize = double(fi.size());
    FEBox->setEditText(fi.suffix());
    // completeBaseName keeps inner dots: "a.b.gif" gives the name "a.b" and the extension "gif".
    FNEd->setText(fi.completeBaseName());
    // A picture whose size cannot be read has none (never the last one's).
    ReadPictureSize(path, PicWidth, PicHeight);
    PictureGrp->setTitle(QStringLiteral("Picture: %1x%2, %3 bytes").arg(PicWidth).arg(PicHeight).arg(qint64(FileSize)));
    // A file QPixmap cannot load leaves the preview blank. Otherwise the picture is stretched to
    // PreviewSize's result without keeping its own aspect ratio, so PreviewSize alone decides the
    // shown proportions.
    const QPixmap picture(path);
    const QSize shown = PreviewSize(picture.width(), picture.height());
    Image->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TInsertImgForm::OkClick() {
    const QString source = SelectedPath();
    if (source.isEmpty()) return;
    // The typed name gets the chosen extension through AddDefaultExt. The dialog closes only when
    // the tag was built, so a declined overwrite or a failure keeps it open.
    if (BuildImgTag(source, AddDefaultExt(FNEd->text(), FEBox->currentText()))) accept();
}

bool TInsertImgForm::BuildImgTag(const QString &source, const QString &name) {
    TMyEdit *ed = main_ ? main_->ActiveEditor() : nullptr;
    if (!ed) return false;
    TImgTagInput tag;
    // Width and height are read again from the file being inserted, not taken over from the
    // preview.
    ReadPictureSize(source, PicWidth, PicHeight);
    tag.Width = PicWidth;
    tag.Height = PicHeight;
    tag.Border = BorderSpn->value();
    tag.Align = AlignBox->currentIndex();
    // Cleared so the alt text below stays empty unless the picture ends up as a project item.
    ItemPath.clear();
    const int r = RootBox->currentIndex();
    if (InProject && CurProject && r >= 0 && r < CurProject->Num_Roots()) {
        TProjectRoot *root = CurProject->Roots[r].get();
        const QString dir = DirBox->currentText(), sub = SubDirBox->currentText();
        // With copying on, the target is built from the root folder, folder, sub-folder and name;
        // without it, the source path itself is looked up as an item.
        const QString target = CopyChk->isChecked() ? ProjectPicturePath(root->FullFolder, dir, sub, name) : source;
        TUnit *item = CurProject->FindUnitByPath(r, target);
        // A target the project already knows is only linked. Only an unknown target with copying
        // on is copied and registered as a new unit.
        if (!item && CopyChk->isChecked()) {
            // A source already at the target is registered without copying. An existing different
            // file is overwritten only after an explicit Yes.
            if (!IsSameFile(source, target)) {
                if (QFileInfo::exists(target) &&
                    AskYesNo(QStringLiteral("Перезаписать существующий файл ") + target + QStringLiteral("?")) != MsgResult::Yes)
                    return false;
                if (!CopyFileOver(source, target)) {
                    ShowError(QStringLiteral("Access error: файл занят другой программой"));
                    return false;
                }
            }
            auto unit = std::make_unique<TUnit>();
            unit->Name = QFileInfo(target).fileName();
            unit->Dir = dir;
            unit->SubDir = sub;
            unit->UnitType.TypeIndex = PictureType;
            unit->FilePath = target;
            // The new unit takes the next index of its root and inherits the root's uploaded state
            // as its published flag.
            unit->UnitIndex = root->NumUnits();
            unit->RootIndex = root->RootID;
            unit->Published = root->Uploaded;
            // The raw pointer is taken before AddUnit receives the owning pointer, so the unit can
            // still be reached after a successful add.
            TUnit *added = unit.get();
            try {
                // A refused add, or the ETooManyUnits exception, ends the insertion without a tag.
                if (!CurProject->AddUnit(unit, root)) return false;
            } catch (const ETooManyUnits &) {
                return false;
            }
            item = added;
            // A tree node is added only when the node of the target folder and sub-folder is
            // found; the unit is registered either way.
            if (QTreeWidgetItem *parent = main_->FindSubDirNode(root->RootID, dir, sub))
                main_->NewProjectNode(parent, TProjNodeKind::Unit, item->Name, item, PictureType + 3);
        }
        const TUnit *doc = main_->ActiveDocumentUnit();
        if (item) {
            ItemPath = item->FilePath;
            // In a project document the source is the relative link from the document's unit to
            // the item, passed through AddURLSlash, with the item's name appended. When the active
            // document has no unit, the item's file URL is used.
            tag.Src = doc ? AddURLSlash(CurProject->MakeRelativeLink(item, doc)) + item->Name : LocalFileURL(item->FilePath);
        } else {
            // A picture that is no project item is linked by its absolute file URL.
            tag.Src = LocalFileURL(source);
        }
    } else if (CopyChk->isChecked()) {
        // Copying beside the document needs its folder, so an unsaved document stops here with a
        // message.
        if (ed->FileName().isEmpty()) {
            ShowMessage(QStringLiteral("Сохраните документ: рисунок копируется в его папку."));
            return false;
        }
        QString target;
        const TCopyResult copied = CopyBesideDocument(source, ed->FileName(), target);
        // Only a failed copy aborts. A declined overwrite or a source already beside the document
        // still inserts the bare file name, which resolves relative to the document's folder.
        if (copied == TCopyResult::Failed) return false;
        tag.Src = QFileInfo(source).fileName();
    } else {
        tag.Src = LocalFileURL(source);
    }
    // Only project items get an alt text, their file name; elsewhere ItemPath is empty, and so is
    // the alt text.
    tag.Alt = QFileInfo(ItemPath).fileName();
    main_->InsertTag(ImgTag(tag), QString(), 0, 0, false);
    return true;
}
