// The preferences dialog: its frame and tree, preparing the pages from the
// settings, Apply, and the main window's tool bars.
#include "mainwin/pref.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/pref_colorbox.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include "utilities/ui/LangApply.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TPrefForm *PrefForm = nullptr;

namespace {
// The sample of the editor page: letters of both alphabets, digits and
// the characters of markup.
const QString kEditorSample = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                             "The quick brown fox jumps over the lazy dog.\n"
                                             "0123456789 <>&;\"' (){}[] /* */ <!-- -->");

// The tree: five top nodes with their children; the page of a node is its
// position in the whole tree.
const struct {
    const char *text;
    int children;
} kTree[] = {{"Оформление", 2},  {"При запуске", 0},  {"При выходе", 0},   {"Редактор", 2}, {"Подсветка", 0},
             {"Синтаксис", 0},   {"Коллекции", 1},    {"Донастройка", 0},  {"Система", 2},  {"Приложения", 0},
             {"Типы файлов", 0}, {"Пользователи", 1}, {"Администратор", 0}};

QString HelpFolder() { return MainForm ? MainForm->HelpFile : AppDir() + QStringLiteral("help/"); }

// The tick boxes of the Syntax page (but "Use XHTML syntax", which rules
// two of them) and of the Appearance page, with the options they edit.
const struct {
    QCheckBox *TPrefForm::*box;
    bool TSyntaxOpt::*flag;
} kSyntaxBoxes[] = {
    {&TPrefForm::LowercaseChk, &TSyntaxOpt::Lowercase},     {&TPrefForm::MostCSSChk, &TSyntaxOpt::MostCSS},
    {&TPrefForm::CopyObjChk, &TSyntaxOpt::CopyObj},         {&TPrefForm::InsDocTypeChk, &TSyntaxOpt::InsDocType},
    {&TPrefForm::InsTitleChk, &TSyntaxOpt::InsTitle},       {&TPrefForm::InsKeyWordsChk, &TSyntaxOpt::InsKeyWords},
    {&TPrefForm::InsDescriptChk, &TSyntaxOpt::InsDescript}, {&TPrefForm::InsCharsetChk, &TSyntaxOpt::InsCharset}};
const struct {
    QCheckBox *TPrefForm::*box;
    bool TMainWindowOpt::*flag;
} kWindowBoxes[] = {{&TPrefForm::ConsoleChk, &TMainWindowOpt::ConPagesVisible},
                    {&TPrefForm::StatusChk, &TMainWindowOpt::StatusBarVisible},
                    {&TPrefForm::FileToolChk, &TMainWindowOpt::FileTBVisible},
                    {&TPrefForm::EditToolChk, &TMainWindowOpt::EditTBVisible},
                    {&TPrefForm::BrowsToolChk, &TMainWindowOpt::BrowseTBVisible},
                    {&TPrefForm::ProjToolChk, &TMainWindowOpt::ProjTBVisible}};
}   // namespace

TPrefForm::TPrefForm(TMainForm *mainForm, QWidget *parent) : QDialog(parent), main_(mainForm) {
    setObjectName(QStringLiteral("PrefForm"));
    setWindowTitle(tr("Preferences"));
    PrefTree = new QTreeWidget;
    PrefTree->setObjectName(QStringLiteral("PrefTree"));
    PrefTree->setHeaderHidden(true);
    PrefTree->setFixedWidth(150);
    PropBook = new QStackedWidget;
    PropBook->setObjectName(QStringLiteral("PropBook"));
    BuildTree();
    BuildPages();

    OkBtn = new QPushButton(tr("&Ok"));
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("&Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    ApplyBtn = new QPushButton(tr("&Apply"));
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    HelpBtn = new QPushButton(tr("&Help"));
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {OkBtn, CancelBtn, ApplyBtn, HelpBtn}) buttons->addWidget(b);
    auto *top = new QHBoxLayout;
    top->addWidget(PrefTree);
    top->addWidget(PropBook, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addLayout(buttons);
    resize(640, 460);

    connect(PrefTree, &QTreeWidget::currentItemChanged, this, &TPrefForm::PrefTreeChange);
    connect(OkBtn, &QPushButton::clicked, this, &TPrefForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPrefForm::CancelBtnClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TPrefForm::ApplyBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TPrefForm::HelpBtnClick);
    ShowPage(pgAppearance);
}

TPrefForm::~TPrefForm() {
    if (PrefForm == this) PrefForm = nullptr;
}

void TPrefForm::BuildTree() {
    QTreeWidgetItem *parent = nullptr;
    int childrenLeft = 0;
    for (const auto &node : kTree) {
        QTreeWidgetItem *item = childrenLeft > 0 ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(PrefTree);
        item->setText(0, QString::fromUtf8(node.text));
        if (childrenLeft > 0) {
            --childrenLeft;
        } else {
            parent = item;
            childrenLeft = node.children;
        }
        pageNodes_.append(item);
    }
    PrefTree->expandAll();
}

int TPrefForm::CurrentPage() const { return PropBook->currentIndex(); }

void TPrefForm::ShowPage(int page) {
    if (page < 0 || page >= pageNodes_.size()) return;
    PrefTree->setCurrentItem(pageNodes_.at(page));
    PropBook->setCurrentIndex(page);
}

void TPrefForm::PrefTreeChange() {
    const int page = int(pageNodes_.indexOf(PrefTree->currentItem()));
    if (page >= 0) PropBook->setCurrentIndex(page);
}

void TPrefForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void TPrefForm::FormShow() {
    if (CurrentUser) StartBox->setCurrentIndex(qBound(0, CurrentUser->DoOnStart, StartBox->count() - 1));
    for (QWidget *w : {static_cast<QWidget *>(InetGrp), static_cast<QWidget *>(BackupGrp),
                       static_cast<QWidget *>(AdmSecureBox), static_cast<QWidget *>(AdvHlChk)})
        w->setVisible(false);
}

void TPrefForm::EnablePackageEditor(bool enabled) {
    EditPkBtn->setEnabled(enabled);
    NewPkBtn->setEnabled(enabled);
}

// ------------------------------------------------------------- preparing

void TPrefForm::InitOptions() {
    if (!AppOwner || !CurrentUser || !SysUser) return;
    filling_ = true;
    work_.Init(*AppOwner, *CurrentUser, *SysUser);
    FillEditorPage();
    EnumerateHl();
    FillSyntaxData();
    FillMainWindowOpt();
    CmdIndex.clear();
    EnumeratePK();
    PackagesChanged = false;
    FillAdminData();
    FillUserData();

    CUserSaveChk->setChecked(work_.UserStore);
    AppUserSaveChk->setChecked(work_.OwnerStore);
    SysUserSaveChk->setChecked(work_.SysStore);
    StartBox->setCurrentIndex(qBound(0, work_.WorkUser->DoOnStart, StartBox->count() - 1));

    FileTypesList->clear();
    for (const TFileType &t : work_.Files.Work.Types) FileTypesList->addItem(t.Name);

    const TSysValues &s = work_.System;
    BackupChk->setChecked(s.Backups);
    FastWebChk->setChecked(s.FastWeb);
    NetscapeEd->setText(s.NCPath);
    Custom1Ed->setText(s.OB1Path);
    Custom2Ed->setText(s.OB2Path);
    GrEd1Ed->setText(s.GE1Path);
    GrEd2Ed->setText(s.GE2Path);
    Over1Ed->setText(s.Util1Path);
    Over2Ed->setText(s.Util2Path);
    (s.IEint ? BuildIEChk : ExtIEChk)->setChecked(true);
    filling_ = false;

    FileTypesList->setCurrentRow(FileTypesList->count() > 0 ? 0 : -1);
    FileTypesListClick();
    ApplyToMainWindow();
    SetMainWindowOpt();
    LangList->setCurrentRow(0);
    LangListClick();
    RestyleSamples();
    AdminBox->setVisible(CurrentUser->IsOwner);
    AdmSecureBox->setVisible(CurrentUser->IsOwner);
    initialised_ = true;
}

void TPrefForm::SetFontName(const QString &family) {
    // A stored font that is not installed stays the choice until the user
    // picks another, so Apply does not change the profile behind his back.
    int i = DefFontNameBox->findText(family);
    if (i < 0 && !family.isEmpty()) {
        DefFontNameBox->insertItem(0, family);
        i = 0;
    }
    DefFontNameBox->setCurrentIndex(i);
}

void TPrefForm::FillEditorPage() {
    const TEditorOpt &o = work_.WorkUser->EditorOpt;
    if (DefFontNameBox->count() == 0) {
        for (const QString &family : QFontDatabase::families()) {
            if (!QFontDatabase::isFixedPitch(family)) continue;
            if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) continue;
            DefFontNameBox->addItem(family);
        }
    }
    SetFontName(o.FontName);
    DefFontStyleBox->setCurrentIndex(FontStyleIndex(o.Default.BOLD, o.Default.ITALIC));
    DefBgColorBox->SetValue(o.Default.BGC);
    DefFgColorBox->SetValue(o.Default.FGC);
    DefFontSizeSpn->setValue(o.FontSize);
    RightEdgeChk->setChecked(o.RightEdge > 0);
    if (o.RightEdge > 0) {
        RightEdgeSzSpn->setValue(o.RightEdge);
        BeakLineChk->setChecked(o.BreakLine);
    }
    BeakLineChk->setEnabled(RightEdgeChk->isChecked());
    AdvHlChk->setChecked(o.AdvHL);
    SampleEd->setReadOnly(false);
    SampleEd->setText(kEditorSample);
    SampleEd->setReadOnly(true);
}

void TPrefForm::FillMainWindowOpt() {
    const TMainWindowOpt &o = work_.WorkUser->MainWindowOpt;
    for (const auto &b : kWindowBoxes) (this->*b.box)->setChecked(o.*b.flag);
}

void TPrefForm::FillSyntaxData() {
    const TSyntaxOpt &o = work_.WorkUser->SyntaxOpt;
    for (const auto &b : kSyntaxBoxes) (this->*b.box)->setChecked(o.*b.flag);
    CharsetNameBox->setCurrentText(o.Charset);
    DoctypeBox->setCurrentText(o.DoctypeStr);
    SetBoxValue(LangBox, o.LangName);
    // Last, so that its rule holds for the loaded options too.
    UseXHTMLChk->setChecked(o.UseXHTML);
    UseXHTMLChkClick();
}

void TPrefForm::UseXHTMLChkClick() {
    if (UseXHTMLChk->isChecked()) {
        LowercaseChk->setChecked(true);
        MostCSSChk->setChecked(true);
    }
    LowercaseChk->setEnabled(!UseXHTMLChk->isChecked());
}

namespace {
// The personal record's texts in the order of TPrefForm::PersonEdits; the
// password follows them.
QString TUser::*const kUserTexts[] = {&TUser::First_Name, &TUser::Last_Name, &TUser::Ctr, &TUser::Zip,
                                      &TUser::Addr,       &TUser::Org,       &TUser::Tel, &TUser::Fax,
                                      &TUser::Email,      &TUser::ICQ,       &TUser::URL, &TUser::Alias};
constexpr int kUserTextCount = int(std::size(kUserTexts));

void ShowUser(const TUser &u, const QList<QLineEdit *> &edits) {
    for (int i = 0; i < kUserTextCount; ++i) edits.at(i)->setText(u.*kUserTexts[i]);
    edits.at(kUserTextCount)->setText(u.Password.Password());
}

void ReadUser(TUser &u, const QList<QLineEdit *> &edits) {
    for (int i = 0; i < kUserTextCount; ++i) u.*kUserTexts[i] = edits.at(i)->text();
    u.Password.SetPassword(edits.at(kUserTextCount)->text());
}
}   // namespace

void TPrefForm::FillUserData() { ShowUser(*work_.WorkUser, PersonEdits(false)); }

void TPrefForm::FillAdminData() {
    const TAppOnwer &o = work_.WorkOwner;
    ShowUser(o, PersonEdits(true));
    ConfFileNameEd->setText(o.IniFile);
    AdmSecureChk->setChecked(o.Secure);
    AdmHostChk->setChecked(o.Host);
    AdmAllProfChk->setChecked(o.AllProfiles);
}

// ------------------------------------------------------------- the editor page

void TPrefForm::ChangeDefAttr() {
    if (filling_ || !work_.WorkUser) return;
    TEditorOpt &o = work_.WorkUser->EditorOpt;
    o.Default.BGC = DefBgColorBox->Value();
    o.Default.FGC = DefFgColorBox->Value();
    FontStyleFromIndex(DefFontStyleBox->currentIndex(), o.Default.BOLD, o.Default.ITALIC);
    if (!DefFontNameBox->currentText().isEmpty()) o.FontName = DefFontNameBox->currentText();
    o.FontSize = DefFontSizeSpn->value();
    o.AdvHL = AdvHlChk->isChecked();
    o.RightEdge = RightEdgeChk->isChecked() ? RightEdgeSzSpn->value() : 0;
    o.BreakLine = RightEdgeChk->isChecked() && BeakLineChk->isChecked();
    RestyleSamples();
}

void TPrefForm::RestyleSamples() {
    if (!work_.WorkUser) return;
    const EditorLook look = EditorLookFromOptions(work_.WorkUser->EditorOpt);
    SampleEd->SetLook(look);
    CustSampleEd->SetLook(look);
}

// ------------------------------------------------------------- Apply

void TPrefForm::ReadPagesIntoWork() {
    TCurrentUser &user = *work_.WorkUser;
    ChangeDefAttr();
    TAppOnwer &owner = work_.WorkOwner;
    ReadUser(owner, PersonEdits(true));
    // The file as chosen, also one that does not exist yet: the owner's
    // settings create it when they are saved.
    const QString ini = UsersIniFromField(ConfFileNameEd->text());
    owner.IniFile = ini.isEmpty() ? TAppOnwer::DefaultIniFile() : ini;
    owner.SetSecure(AdmSecureChk->isChecked());
    owner.SetHost(AdmHostChk->isChecked());
    owner.SetAllProfiles(AdmAllProfChk->isChecked());
    ReadUser(user, PersonEdits(false));

    TSyntaxOpt &s = user.SyntaxOpt;
    s.UseXHTML = UseXHTMLChk->isChecked();
    for (const auto &b : kSyntaxBoxes) s.*b.flag = (this->*b.box)->isChecked();
    s.Charset = CharsetNameBox->currentText();
    s.DoctypeStr = DoctypeBox->currentText();
    s.LangName = BoxValue(LangBox);

    for (const auto &b : kWindowBoxes) user.MainWindowOpt.*b.flag = (this->*b.box)->isChecked();

    work_.UserStore = CUserSaveChk->isChecked();
    work_.OwnerStore = AppUserSaveChk->isChecked();
    work_.SysStore = SysUserSaveChk->isChecked();
    user.DoOnStart = StartBox->currentIndex();

    TSysValues &v = work_.System;
    v.Backups = BackupChk->isChecked();
    v.FastWeb = FastWebChk->isChecked();
    v.NCPath = NetscapeEd->text();
    v.IEint = BuildIEChk->isChecked();
    v.OB1Path = Custom1Ed->text();
    v.OB2Path = Custom2Ed->text();
    v.GE1Path = GrEd1Ed->text();
    v.GE2Path = GrEd2Ed->text();
    v.Util1Path = Over1Ed->text();
    v.Util2Path = Over2Ed->text();
}

void TPrefForm::ApplyBtnClick() {
    if (!initialised_ || !AppOwner || !CurrentUser || !SysUser) return;
    ReadPagesIntoWork();
    work_.Commit(*AppOwner, *CurrentUser, *SysUser);
    ApplyToMainWindow();
    if (PackagesChanged) {
        if (OnPackagesChanged) OnPackagesChanged();
        if (!AllCmd) LoadOwnPackages();
        PackagesChanged = false;
        // The commands were loaded again: the command page shows them anew.
        RefreshPackList();
    }
    if (main_) main_->UpdateProjectEnv();
}

void TPrefForm::OkBtnClick() {
    ApplyBtnClick();
    accept();
}

void TPrefForm::CancelBtnClick() { reject(); }

void TPrefForm::HelpBtnClick() { ShowHelpContext(HelpFolder(), PrefPageHelpContext(CurrentPage())); }

void TPrefForm::ApplyToEditors() {
    if (main_) main_->ApplyUserOptions();
}

void TPrefForm::ApplyToMainWindow() {
    // One source of the look: the options themselves. The editors and the
    // tool bars follow the current user's options.
    ApplyToEditors();
}

int TPrefForm::ShowForHosting() {
    auto bold = [this](bool on) {
        for (QLabel *l : {CuEmailLbl, CuAliasLbl}) {
            QFont f = l->font();
            f.setBold(on);
            l->setFont(f);
        }
        HostNoteLbl->setVisible(on);
    };
    ShowPage(pgUser);
    bold(true);
    const int result = exec();
    bold(false);
    return result;
}

// ------------------------------------------------------------- tool bars

namespace {
enum Band { bFile, bEdit, bBrowse, bProj, bMenu };
}

void TPrefForm::GetMainWindowOpt() {
    if (!main_ || !CurrentUser) return;
    TMainWindowOpt &o = CurrentUser->MainWindowOpt;
    auto store = [](const QToolBar *bar, int &left, int &top) {
        // A hidden bar keeps its place for when it shows again.
        if (!bar || !bar->isVisible()) return;
        left = bar->x();
        top = bar->y();
    };
    store(main_->FileTB, o.FileTBLeft, o.FileTBTop);
    store(main_->EditTB, o.EditTBLeft, o.EditTBTop);
    store(main_->BrowseTB, o.BrowseTBLeft, o.BrowseTBTop);
    store(main_->ProjTB, o.ProjTBLeft, o.ProjTBTop);
    store(main_->MenuBand, o.MenuPagesLeft, o.MenuPagesTop);
}

void TPrefForm::SetMainWindowOpt() {
    if (!main_ || !CurrentUser) return;
    const TMainWindowOpt &o = CurrentUser->MainWindowOpt;
    QToolBar *const bars[] = {main_->FileTB, main_->EditTB, main_->BrowseTB, main_->ProjTB, main_->MenuBand};
    const TBandPos stored[] = {{bFile, o.FileTBLeft, o.FileTBTop},
                               {bEdit, o.EditTBLeft, o.EditTBTop},
                               {bBrowse, o.BrowseTBLeft, o.BrowseTBTop},
                               {bProj, o.ProjTBLeft, o.ProjTBTop},
                               {bMenu, o.MenuPagesLeft, o.MenuPagesTop}};
    QList<TBandPos> bands;
    for (const TBandPos &b : stored)
        if (bars[b.Id]) bands.append(b);
    const QList<QList<int>> rows = BandRows(bands);
    for (const TBandPos &b : bands)
        if (main_->toolBarBreak(bars[b.Id])) main_->removeToolBarBreak(bars[b.Id]);
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0) main_->addToolBarBreak(Qt::TopToolBarArea);
        for (int id : rows.at(r)) main_->addToolBar(Qt::TopToolBarArea, bars[id]);
    }
}
