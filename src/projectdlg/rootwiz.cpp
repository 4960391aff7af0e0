// The root dialog's form: its two pages, loading the project's or a root's
// values, the page buttons and the small handlers. What it does to the
// project is in rootwiz_apply.cpp.
#include "projectdlg/rootwiz.h"
#include "mainwin/DialogHost.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/ftpsetup.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kHelpContext = 34;
const QString kNextCaption = QStringLiteral("&Далее >");
const QString kDoneCaption = QStringLiteral("&Готово");
const QString kNoProject = QStringLiteral("В настоящий момент вы работаете не с проектом!");

// A function-local static, so every dialog built afterwards shares one hook, created on first use;
// it stays empty until a hook is set.
TAddFileHook &DefaultAddFileHook() {
    static TAddFileHook hook;
    return hook;
}

// The buddy lets the label's mnemonic move focus to its field; a null buddy gives a plain label.
QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
    auto *l = Named(new QLabel(text, parent), name);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// Colours in the page defaults are HTML texts; the colour dialog works on
// colours. HTMLToColor gives a Windows colour value (red in the low byte).
}   // namespace

// Replaces the shared default only; dialogs already constructed keep the copy taken in their
// constructor.
void SetRootDialogAddFileHook(TAddFileHook hook) { DefaultAddFileHook() = std::move(hook); }

// The hook is copied from the shared default here, so a later SetRootDialogAddFileHook does not
// affect a dialog already built; a null project falls back to CurProject, which may itself be
// null, and every handler that needs the project checks project_ first.
TNewRootForm::TNewRootForm(QWidget *parent, TProject *project)
    : QDialog(parent), AddFileHook(DefaultAddFileHook()), project_(project ? project : CurProject) {
    setObjectName(QStringLiteral("NewRootForm"));
    setWindowTitle(QStringLiteral("Root Properties"));
    setModal(true);
    // Pages are added in build order, so First is index 0 and Decor is index 1; ShowPage and
    // NextBtnClick rely on those indices.
    RootPages = Named(new QStackedWidget(this), "RootPages");
    BuildFirstPage();
    BuildDecorPage();
    // The buttons must exist before FormCreate runs, because its ShowPage call enables BackBtn and
    // relabels NextBtn.
    BuildButtons();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RootPages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(BackBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Runs last, because it fills the controls built above and switches to page 0.
    FormCreate();
}

TNewRootForm::~TNewRootForm() = default;

void TNewRootForm::BuildFirstPage() {
    First = Named(new QWidget(RootPages), "First");
    RootPages->addWidget(First);

    DefRootNameEd = Named(new QLineEdit(QStringLiteral("Root"), First), "DefRootNameEd");
    DefRootTypeBox = Named(new QComboBox(First), "DefRootTypeBox");
    // The list position is the stored root type: ReadRootFields and CreateRoot take currentIndex
    // as RootType, so the order of RootKindNames must match the type values.
    DefRootTypeBox->addItems(RootKindNames());
    WWWEd = Named(new QLineEdit(First), "WWWEd");
    // "Root" is only the text shown without a project; FormCreate replaces it and the name with a
    // proposed free alias.
    RootDirNameEd = Named(new QLineEdit(QStringLiteral("Root"), First), "RootDirNameEd");
    UploadChk = Named(new QCheckBox(QStringLiteral("Upload to site"), First), "UploadChk");
    FTPBtn = Named(new QPushButton(QStringLiteral("FTP settings..."), First), "FTPBtn");
    RootNameLbl = label(First, "RootNameLbl", QStringLiteral("Root name:"), DefRootNameEd);
    RootTypeLbl = label(First, "RootTypeLbl", QStringLiteral("Type:"), DefRootTypeBox);
    WWWLbl = label(First, "WWWLbl", QStringLiteral("Web address:"), WWWEd);
    RootDirLbl = label(First, "RootDirLbl", QStringLiteral("Folder:"), RootDirNameEd);

    auto *grid = new QGridLayout;
    grid->addWidget(RootNameLbl, 0, 0);
    grid->addWidget(DefRootNameEd, 0, 1);
    grid->addWidget(RootTypeLbl, 0, 2);
    grid->addWidget(DefRootTypeBox, 0, 3);
    grid->addWidget(WWWLbl, 1, 0);
    grid->addWidget(WWWEd, 1, 1, 1, 3);
    grid->addWidget(RootDirLbl, 2, 0);
    grid->addWidget(RootDirNameEd, 2, 1, 1, 3);
    grid->addWidget(UploadChk, 3, 1);
    grid->addWidget(FTPBtn, 3, 3);
    grid->setColumnStretch(1, 1);

    // The search, insert and local boxes placed in the page layout below are members from
    // TPageDefaultBoxes, so this call comes before that layout.
    BuildPageDefaultBoxes(First,
                          {QStringLiteral("ISO-8859-1"), QStringLiteral("ISO-8859-2"), QStringLiteral("ISO-8859-4"),
                           QStringLiteral("ISO-8859-5"), QStringLiteral("Windows-1250"), QStringLiteral("Windows-1251"),
                           QStringLiteral("Windows-1252"), QStringLiteral("Windows-1257"), QStringLiteral("KOI8-R"),
                           QStringLiteral("KOI8-U")});

    auto *page = new QVBoxLayout(First);
    page->addLayout(grid);
    page->addWidget(SearchBox);
    page->addWidget(InsertBox);
    page->addWidget(LocalBox);
    page->addStretch(1);

    // The lambda drops toggled's bool, since UploadChkClick reads the check box itself.
    connect(UploadChk, &QCheckBox::toggled, this, [this] { UploadChkClick(); });
    connect(FTPBtn, &QPushButton::clicked, this, &TNewRootForm::FTPBtnClick);
}

void TNewRootForm::BuildDecorPage() {
    Decor = Named(new QWidget(RootPages), "Decor");
    RootPages->addWidget(Decor);

    ImportBox = Named(new QComboBox(Decor), "ImportBox");
    ImportLbl = label(Decor, "ImportLbl", QStringLiteral("Take page defaults from:"), ImportBox);
    NoDecorChk = Named(new QCheckBox(QStringLiteral("...and do not change here"), Decor), "NoDecorChk");

    // Creates the decoration groups and colour buttons that the layout and the connections below
    // use, so it must come first.
    BuildDecorationBoxes(Decor);

    auto *import = new QHBoxLayout;
    import->addWidget(ImportLbl);
    import->addWidget(ImportBox, 1);
    import->addWidget(NoDecorChk);
    auto *columns = new QGridLayout;
    columns->addWidget(MainDecorBox, 0, 0, 1, 2);
    columns->addWidget(BgDecorBox, 1, 0, 1, 2);
    columns->addWidget(TextDecorBox, 2, 0);
    columns->addWidget(LinkDecorBox, 2, 1, 2, 1);
    columns->setRowStretch(3, 1);
    auto *page = new QVBoxLayout(Decor);
    page->addLayout(import);
    page->addLayout(columns, 1);

    // activated fires only on the user's choice, so FormShow setting the index programmatically
    // does not reload the page defaults.
    connect(ImportBox, &QComboBox::activated, this, &TNewRootForm::ImportBoxChange);
    connect(NoDecorChk, &QCheckBox::toggled, this, [this] { NoDecorChkClick(); });
    // Pairs each colour button with its handler, so all six are connected by the loop.
    const std::pair<QPushButton *, void (TNewRootForm::*)()> colorButtons[] = {
        {BgColorBtn, &TNewRootForm::BgColorBtnClick},       {TextColorBtn, &TNewRootForm::TextColorBtnClick},
        {LinkColorBtn, &TNewRootForm::LinkColorBtnClick},   {VLinkColorBtn, &TNewRootForm::VLinkColorBtnClick},
        {ALinkColorBtn, &TNewRootForm::ALinkColorBtnClick}, {HLinkColorBtn, &TNewRootForm::HLinkColorBtnClick}};
    for (const auto &[button, click] : colorButtons) connect(button, &QPushButton::clicked, this, click);
}

void TNewRootForm::BuildButtons() {
    BackBtn = Named(new QPushButton(QStringLiteral("< &Назад"), this), "BackBtn");
    NextBtn = Named(new QPushButton(kNextCaption, this), "NextBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    HelpBtn = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");
    // Enter presses Next, which advances from the first page and finishes on the last.
    NextBtn->setDefault(true);
    connect(BackBtn, &QPushButton::clicked, this, &TNewRootForm::BackBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TNewRootForm::NextBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewRootForm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewRootForm::HelpBtnClick);
}

// ------------------------------------------------------------- creating and showing

void TNewRootForm::FormCreate() {
    // Nothing has been applied yet; NextBtnClick sets this just before applying.
    Done = false;
    ShowPage(0);
    // Without a project, the controls keep the texts given when they were built.
    if (!project_) return;
    // One proposed alias fills both the name and the folder, so a new root starts with a folder
    // named after it.
    const QString alias = ProposeRootAlias(*project_);
    DefRootNameEd->setText(alias);
    RootDirNameEd->setText(alias);
    DefRootTypeBox->setCurrentIndex(0);
    WWWEd->setText(project_->ProjUrl);
    // When the project has ProjUrlOne set, the address shows the project's URL and cannot be
    // edited.
    WWWEd->setEnabled(!project_->ProjUrlOne);
    // false: for the project's defaults only CodePage 1251 selects the Russian language, not 8.
    LoadPageTexts(project_->Decoration, false);
    ImportBox->clear();
    // Roots come first and "Project default" is appended last; FormShow selects that last entry
    // for a new root, and ImportBoxChange maps indices past the roots to the project.
    ImportBox->addItems(project_->GetRootAliases());
    ImportBox->addItem(QStringLiteral("Project default"));
}

void TNewRootForm::LoadPageTexts(const TDecoration &deco, bool russianForKoi8) {
    KeyChk->setChecked(!deco.Keywords.isEmpty());
    KeyEd->setText(deco.Keywords);
    DescrChk->setChecked(!deco.Description.isEmpty());
    DescrEd->setText(deco.Description);
    ToHeadChk->setChecked(!deco.HeadIns.isEmpty());
    ToBodyChk->setChecked(!deco.BodyIns.isEmpty());
    // Otherwise LangBox keeps its current choice. For example, CodePage 8 with russianForKoi8
    // false leaves it unchanged.
    if (deco.CodePage == 1251 || (russianForKoi8 && deco.CodePage == 8)) SetBoxValue(LangBox, RussianLanguageName);
    CharsetNameBox->setCurrentText(deco.CodePageName);
    AddCharsetChk->setChecked(deco.AddCharset > 0);
    // With AddCharset 0 only the tick is cleared, and the radio buttons keep their last state.
    if (deco.AddCharset == 1) CharsetOnCreateR->setChecked(true);
    if (deco.AddCharset == 2) CharsetOnFtpR->setChecked(true);
    ConvertOnFtpChk->setChecked(deco.ConvertOnFtp);
}

void TNewRootForm::showEvent(QShowEvent *event) {
    // Once: showing the dialog again (after a child dialog, say) keeps the
    // edits made so far.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TNewRootForm::FormShow() {
    // The language is applied before values are loaded, so the loaded texts are not overwritten by
    // it.
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    ShowPage(RootPages->currentIndex());
    if (!project_) return;
    // An existing root is loaded from its own values; a new root starts from the project's.
    if (Root) {
        LoadDecoration(Root->Decoration);
        NoDecorChk->setChecked(false);
        NoDecorChk->setEnabled(false);
        // The dialog works on a copy; the root receives it only when ReadRootFields passes it on
        // at apply.
        FTPInfo = Root->FTPInfo;
        // An existing root's folder is shown but cannot be changed.
        RootDirNameEd->setEnabled(false);
        RootDirNameEd->setText(Root->RootDir);
        DefRootNameEd->setText(Root->RootAlias);
        // The template root keeps its own kind, which the list does not offer.
        const bool isTemplate = Root->RootType == TemplateRootType;
        // Index -1 leaves no selection; ReadRootFields then leaves RootType unset, so the template
        // kind is kept.
        DefRootTypeBox->setCurrentIndex(isTemplate ? -1 : Root->RootType);
        DefRootTypeBox->setEnabled(!isTemplate);
        WWWEd->setText(Root->RootURL);
        WWWEd->setEnabled(!project_->ProjUrlOne);
        // true: for a root, CodePage 8 also shows the Russian language.
        LoadPageTexts(Root->Decoration, true);
        UploadChk->setChecked(Root->Uploaded);
        UploadChk->setEnabled(!isTemplate);
        // The snapshot is taken after every control is loaded, so it matches what is shown.
        // loaded_->Decoration starts as the stored decoration and is overwritten only in the
        // fields ReadPageDefaults reads. BuildRootDecoration later keeps the stored value for
        // anything still equal to this snapshot.
        loaded_ = TLoadedValues{ReadRootFields(), Root->Decoration, CSSinFileChk->isChecked()};
        ReadPageDefaults(loaded_->Decoration);
    } else {
        // The last entry is "Project default", matching the decoration loaded next.
        ImportBox->setCurrentIndex(ImportBox->count() - 1);
        LoadDecoration(project_->Decoration);
        // A new root starts with the decoration groups disabled, taking the imported defaults as
        // they are.
        NoDecorChk->setChecked(true);
        FTPInfo = project_->FTPInfo;
    }
    // Called directly because setChecked emits toggled only on a change, so the enabled states
    // would otherwise stay stale.
    NoDecorChkClick();
    UploadChkClick();
}

void TNewRootForm::LoadDecoration(const TDecoration &deco) {
    if (!project_) return;
    // Insert files are resolved against the template root's folder when there is one, else against
    // the project's root directory.
    const TProjectRoot *templ = project_->GetRoot(project_->TemplateRootId);
    const QString insertFolder = templ ? templ->FullFolder : project_->GetRootDir();
    ToHeadFnEd->InitialDir = insertFolder;
    ToBodyFnEd->InitialDir = insertFolder;
    BgPicFnEd->InitialDir = project_->GetRootDir();
    CSSfilenameEd->InitialDir = project_->GetRootDir();
    // A stored bare name is shown as a full path; an empty name gives an empty edit, which unticks
    // its box below.
    ToHeadFnEd->setText(deco.HeadIns.isEmpty() ? QString() : AddSlash(insertFolder) + deco.HeadIns);
    ToBodyFnEd->setText(deco.BodyIns.isEmpty() ? QString() : AddSlash(insertFolder) + deco.BodyIns);
    ToHeadChk->setChecked(!ToHeadFnEd->text().isEmpty());
    ToBodyChk->setChecked(!ToBodyFnEd->text().isEmpty());
    UseCSSChk->setChecked(deco.UseCSS);
    // Only IDs of zero or more, or -2 (an item of another root), show the stored name; any other
    // value shows an empty edit.
    const bool namesStyleSheet = deco.CSSFileID >= 0 || deco.CSSFileID == -2;
    CSSfilenameEd->setText(namesStyleSheet ? deco.StyleFile : QString());
    CSSfilenameEd->DefaultExt = AppOwner ? AppOwner->FilesOpt.GetDefExt(StyleSheetFileType) : QString();
    BgHorizPosBox->setCurrentIndex(deco.DefBGPosX);
    BgVertPosBox->setCurrentIndex(deco.DefBGPosY);
    BgRepeatBox->setCurrentIndex(deco.DefBGRepeat);
    // Always ticked on load, so AttachBackground does nothing unless the user clears this box.
    ExportCSSChk->setChecked(true);
    BgColorEd->setText(deco.BGColor);
    BgPicFnEd->setText(deco.BGImage);
    BgFixChk->setChecked(deco.DefBgNoScroll);
    TextColorEd->setText(deco.TextStyle);
    FontNameBox->setCurrentText(deco.DefFontName);
    FontSzSpn->setValue(deco.DefFontSize);
    // An empty size type leaves the box's current choice.
    if (!deco.DefFontSzType.isEmpty()) FontSzBox->setCurrentText(deco.DefFontSzType);
    LinkColorEd->setText(deco.LinkStyle);
    VLinkColorEd->setText(deco.VLinkStyle);
    ALinkColorEd->setText(deco.ALinkStyle);
    HLinkColorEd->setText(deco.HLinkStyle);
    UndLinkChk->setChecked(deco.DefLinkUnderline);
    UndHLinkChk->setChecked(deco.DefHLinkRev);
}

// ------------------------------------------------------------- pages and buttons

void TNewRootForm::ShowPage(int page) {
    RootPages->setCurrentIndex(page);
    // The dialog has two pages, so any page past 0 is the last one, and Next then shows the finish
    // caption.
    BackBtn->setEnabled(page > 0);
    NextBtn->setText(page > 0 ? kDoneCaption : kNextCaption);
}

void TNewRootForm::NextBtnClick() {
    if (!project_) return;
    if (RootPages->currentIndex() == 0) {
        // A new root's alias and folder; an edited root keeps its folder.
        const QString refusal =
            Root ? QString() : CheckNewRootPlace(*project_, DefRootNameEd->text(), RootDirNameEd->text());
        if (!refusal.isEmpty()) {
            if (refusal != QLatin1String("-")) ShowError(refusal);
            return;
        }
        ShowPage(1);
        return;
    }
    // Set before applying, so BuildDecoration called during apply sees the last page confirmed.
    Done = true;
    const bool applied = Root ? ApplyToRoot() : CreateRoot();
    // CreateRoot and ApplyToRoot set ResultRoot themselves; this only falls back to the edited
    // root.
    if (applied && !ResultRoot) ResultRoot = Root;
    // A failed or cancelled apply still closes the dialog, as Rejected, with ResultRoot left
    // nullptr for a new root.
    done(applied ? QDialog::Accepted : QDialog::Rejected);
}

void TNewRootForm::BackBtnClick() { ShowPage(0); }

void TNewRootForm::CancelBtnClick() { reject(); }

void TNewRootForm::HelpBtnClick() { ShowHelpContext(AppDir() + QStringLiteral("help/"), kHelpContext); }

void TNewRootForm::ImportBoxChange(int index) {
    // Index -1 comes from an empty box.
    if (!project_ || index < 0) return;
    if (index < project_->Num_Roots()) LoadDecoration(project_->GetRoot(index)->Decoration);
    else LoadDecoration(project_->Decoration);
}

// Ticked means the imported defaults are kept as they are, so all four decoration groups are
// disabled.
void TNewRootForm::NoDecorChkClick() {
    const bool enabled = !NoDecorChk->isChecked();
    for (QGroupBox *box : {MainDecorBox, BgDecorBox, TextDecorBox, LinkDecorBox}) box->setEnabled(enabled);
}

// The FTP settings can be edited only while uploading is ticked; the stored FTPInfo is kept either
// way.
void TNewRootForm::UploadChkClick() { FTPBtn->setEnabled(UploadChk->isChecked()); }

void TNewRootForm::FTPBtnClick() {
    // Always the settings as edited so far: a second opening goes on from
    // the first one's changes.
    EditFtpSettings(this, FTPInfo);
}

void TNewRootForm::ChooseColor(QLineEdit *edit) { ChooseColorInto(edit); }

void TNewRootForm::BgColorBtnClick() { ChooseColor(BgColorEd); }
void TNewRootForm::TextColorBtnClick() { ChooseColor(TextColorEd); }
void TNewRootForm::LinkColorBtnClick() { ChooseColor(LinkColorEd); }
void TNewRootForm::VLinkColorBtnClick() { ChooseColor(VLinkColorEd); }
void TNewRootForm::ALinkColorBtnClick() { ChooseColor(ALinkColorEd); }
void TNewRootForm::HLinkColorBtnClick() { ChooseColor(HLinkColorEd); }

QString TNewRootForm::BuildDecoration() const { return BuildDecorationText(DecorValues(), Done); }

// Without a project, no dialog is shown; the dialog itself takes CurProject, since no project is
// passed.
TProjectRoot *RunRootDialog(IDialogHost &host, TProjectRoot *root) {
    if (!CurProject) return nullptr;
    TNewRootForm dialog(host.Window());
    dialog.Root = root;
    // The exec result is not read; ResultRoot alone tells the caller whether something was
    // applied.
    dialog.exec();
    return dialog.ResultRoot;
}

void LaunchRootDialog(IDialogHost &host, const QString &argument) {
    if (!CurProject) {
        ShowMessage(kNoProject);
        return;
    }
    TProjectRoot *root = nullptr;
    // Any argument other than NewRootArgument edits the command's root, and a null root ends the
    // call silently.
    if (argument != NewRootArgument) {
        root = host.CommandRoot();
        if (!root) return;
    }
    RunRootDialog(host, root);
}
