/*
 * Runs a five-page wizard that builds a new project: project file and folder, roots and domains,
 * page decoration and CSS, page defaults (keywords, description, head and body inserts, language,
 * charset), and frames. Next checks the current page with its own Check method before moving on.
 * On the last page, Finish collects the controls into a TNewProjectSpec through Spec and passes it
 * to BuildNewProject with two callbacks: PageMaker runs the page wizard and the adder runs the
 * add-file dialog. The Done flag makes Cancel call CloseProject. The decoration page writes a
 * preview sample file, which closeEvent removes.
 */
#include "projectdlg/newproj.h"

#include "mainwin/Launchers.h"
#include "mainwin/DialogHost.h"
#include "model/Users.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "projectdlg/decoration_core.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/addfile.h"
#include "projectdlg/filewiz.h"
#include "projectdlg/ftpsetup.h"
#include "projectdlg/addfile_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Equals the number of pages added to Notebook; the caption, the Next button's last-page caption
// and BackBtnClick all count against it.
constexpr int PageCount = 5;

// Trims the text, then strips one pair of surrounding double quotes, e.g. `  "a b"  ` gives `a b`.
// A lone `"` (size 1) is left as it is.
QString Unquoted(const QString &text) {
    QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) t = t.mid(1, t.size() - 2);
    return t;
}

// The picture of a frame layout; a double click chooses it.
class TLayoutPicture : public QLabel {
public:
    // The layout number matches the FrameRadio item index. choose_ receives that number on a
    // double click, and the constructor wires it to ChooseLayout.
    TLayoutPicture(int layout, QWidget *parent, std::function<void(int)> choose)
        : QLabel(parent), layout_(layout), choose_(std::move(choose)) {
        setFixedSize(56, 42);
        SetChosen(false);
    }
    // Redraws the picture: a highlighted or window-coloured margin, a white framed rectangle, then
    // the dividing lines for the layout. Layout 0 and unknown numbers draw no lines.
    void SetChosen(bool chosen) {
        QPixmap picture(size());
        picture.fill(chosen ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window));
        QPainter p(&picture);
        const QRect r(4, 4, width() - 9, height() - 9);
        p.fillRect(r, Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        const int x1 = r.left() + r.width() / 3, x2 = r.left() + 2 * r.width() / 3;
        const int y1 = r.top() + r.height() / 3, y2 = r.top() + 2 * r.height() / 3;
        const auto vline = [&](int x, int top) { p.drawLine(x, top, x, r.bottom()); };
        const auto hline = [&](int y, int left) { p.drawLine(left, y, r.right(), y); };
        switch (layout_) {
        // Two rows: one horizontal line at a third of the height.
        case 1: hline(y1, r.left()); break;
        case 2: vline(x1, r.top()); break;
        case 3:
            hline(y1, r.left());
            hline(y2, r.left());
            break;
        case 4:
            vline(x1, r.top());
            vline(x2, r.top());
            break;
        // Row above two columns: the vertical divider starts at the row's lower edge y1, not at
        // the top.
        case 5:
            hline(y1, r.left());
            vline(r.center().x(), y1);
            break;
        // Column beside two rows: the horizontal divider starts at the column's edge x1.
        case 6:
            vline(x1, r.top());
            hline(r.center().y(), x1);
            break;
        case 7:
            hline(r.center().y(), r.left());
            vline(r.center().x(), r.top());
            break;
        default: break;
        }
        p.end();
        setPixmap(picture);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { choose_(layout_); }

private:
    int layout_;
    std::function<void(int)> choose_;
};

// Asks a yes/no warning question about overwriting an existing file. It is true only when the user
// answers Yes.
bool AskExisting() {
    return Prompt().Message(QStringLiteral("Файл с указанным именем уже существует.\nПерезаписать?"), QString(),
                            MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
}
}   // namespace

// Builds the five pages in the order the Notebook indexes them (0 to 4). It then adds the wizard
// buttons and sets PageMaker. The title is set from page 0.
TNewProjForm::TNewProjForm(IDialogHost *host, QWidget *parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("NewProjForm"));
    auto *top = new QVBoxLayout(this);
    Notebook = Named(new QStackedWidget(this), "Notebook");
    top->addWidget(Notebook);
    const auto label = [](const char *name, const char *text) {
        return Named(new QLabel(QString::fromUtf8(text)), name);
    };

    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    const QString home = QDir::homePath() + QStringLiteral("/MySite");
    f1->addRow(label("DirLbl", "Project folder:"), DirEd = Named(new QLineEdit(home, p1), "DirEd"));
    f1->addRow(label("FilenameLbl", "Project file:"), FilenameEd = Named(new TFileNameEdit(p1), "FilenameEd"));
    FilenameEd->setText(home + QStringLiteral("/project1.zrd"));
    FilenameEd->Filter = QStringLiteral("ZRD Files|*.zrd");
    FilenameEd->DefaultExt = QStringLiteral("zrd");
    FilenameEd->SaveDialog = true;
    FilenameEd->InitialDir = home;
    // Keeps the project-file browser opening in whatever folder is typed.
    connect(DirEd, &QLineEdit::textChanged, this, [this](const QString &folder) { FilenameEd->InitialDir = folder; });
    f1->addRow(StorePathChk =
                   Named(new QCheckBox(QStringLiteral("Do not store full path in project file"), p1), "StorePathChk"));
    StorePathChk->setChecked(true);
    f1->addRow(label("ProjNameLbl", "Project name:"), ProjNameEd = Named(new QLineEdit(p1), "ProjNameEd"));
    f1->addRow(label("WWWLbl", "Web address:"),
               WWWEd = Named(new QLineEdit(CurrentUser ? CurrentUser->URL : QString(), p1), "WWWEd"));
    f1->addRow(FTPBtn = Named(new QPushButton(QStringLiteral("FTP settings..."), p1), "FTPBtn"));
    Notebook->addWidget(p1);

    auto *p2 = new QWidget;
    auto *g2 = new QGridLayout(p2);
    g2->addWidget(label("DefRootLbl", "Main root:"), 0, 0);
    g2->addWidget(DefRootNameEd = Named(new QLineEdit(QStringLiteral("MainRoot"), p2), "DefRootNameEd"), 0, 1);
    g2->addWidget(DefRootTypeBox = Named(new QComboBox(p2), "DefRootTypeBox"), 0, 2);
    DefRootTypeBox->addItems(RootKindNames());
    // Neither domain radio starts checked, so Spec reports Domains as -1 until one is clicked.
    g2->addWidget(SingleDomainR =
                      Named(new QRadioButton(QStringLiteral("This site host in single domain"), p2), "SingleDomainR"),
                  1, 0, 1, 3);
    g2->addWidget(MultiDomainR =
                      Named(new QRadioButton(QStringLiteral("This site host in multiple domains"), p2), "MultiDomainR"),
                  2, 0, 1, 3);
    // Adds one optional root row: a checkbox, a root name with a default, and a host. All three
    // start disabled. The checkbox's toggle then enables or disables the name and host.
    const auto extra = [&](int row, QCheckBox *&chk, QLineEdit *&name, QLineEdit *&host, const char *chkName,
                           const char *caption, const char *nameName, const char *def, const char *hostName) {
        g2->addWidget(chk = Named(new QCheckBox(QString::fromLatin1(caption), p2), chkName), row, 0);
        g2->addWidget(name = Named(new QLineEdit(QString::fromLatin1(def), p2), nameName), row, 1);
        g2->addWidget(host = Named(new QLineEdit(p2), hostName), row, 2);
        chk->setEnabled(false);
        name->setEnabled(false);
        host->setEnabled(false);
        connect(chk, &QCheckBox::toggled, name, &QWidget::setEnabled);
        connect(chk, &QCheckBox::toggled, host, &QWidget::setEnabled);
    };
    extra(3, CgiRootChk, CgiRootEd, CgiHostEd, "CgiRootChk", "CGI root", "CgiRootEd", "CgiRoot", "CgiHostEd");
    extra(4, FtpRootChk, FtpRootEd, FtpHostEd, "FtpRootChk", "FTP root", "FtpRootEd", "FtpRoot", "FtpHostEd");
    extra(5, ImgRootChk, ImgRootEd, ImgHostEd, "ImgRootChk", "Images root", "ImgRootEd", "ImgRoot", "ImgHostEd");
    g2->setRowStretch(6, 1);
    for (QRadioButton *r : {SingleDomainR, MultiDomainR})
        connect(r, &QRadioButton::clicked, this, [this] {
            for (QCheckBox *c : {CgiRootChk, FtpRootChk, ImgRootChk}) c->setEnabled(true);
            if (SingleDomainR->isChecked())
                for (QLineEdit *h : {CgiHostEd, FtpHostEd, ImgHostEd}) h->setText(WWWEd->text());
        });
    Notebook->addWidget(p2);

    auto *p3 = new QWidget;
    BuildDecorationBoxes(p3);
    ExportCSSChk->setText(QStringLiteral("Do not define styles here"));
    UseCSSChk->setChecked((CurrentUser ? CurrentUser->SyntaxOpt : TSyntaxOpt()).MostCSS);
    const QString cssExt = AppOwner ? AppOwner->FilesOpt.GetDefExt(StyleSheetFileType) : QStringLiteral("css");
    CSSfilenameEd->setText(QStringLiteral("default.") + cssExt);
    CSSfilenameEd->DefaultExt = cssExt;
    BrowseBtn = Named(new QPushButton(QStringLiteral("Preview"), p3), "BrowseBtn");
    // Each browse-menu entry runs the chosen program on the sample file path.
    BrowseBtn->setMenu(
        MakeBrowseMenu(BrowseBtn, [](const QString &program) { RunProgram(program, SampleFilePath()); }));
    // The sample file is rewritten each time the menu opens, so the preview shows the current
    // settings.
    connect(BrowseBtn->menu(), &QMenu::aboutToShow, this, [this] { WriteSample(); });
    auto *g3 = new QGridLayout(p3);
    g3->addWidget(MainDecorBox, 0, 0, 1, 2);
    g3->addWidget(BgDecorBox, 1, 0, 1, 2);
    g3->addWidget(TextDecorBox, 2, 0);
    g3->addWidget(LinkDecorBox, 2, 1, 2, 1);
    g3->addWidget(BrowseBtn, 3, 0, Qt::AlignLeft | Qt::AlignBottom);
    g3->setRowStretch(3, 1);
    for (const auto &pair : {std::pair{BgColorBtn, BgColorEd},
                             {TextColorBtn, TextColorEd},
                             {LinkColorBtn, LinkColorEd},
                             {VLinkColorBtn, VLinkColorEd},
                             {ALinkColorBtn, ALinkColorEd},
                             {HLinkColorBtn, HLinkColorEd}}) {
        QLineEdit *edit = pair.second;
        // Each colour button writes its choice into its paired edit.
        connect(pair.first, &QPushButton::clicked, edit, [edit] { ChooseColorInto(edit); });
    }
    connect(UseCSSChk, &QCheckBox::toggled, this, &TNewProjForm::UseCSSChkClick);
    connect(ExportCSSChk, &QCheckBox::toggled, this, &TNewProjForm::ExportCSSChkClick);
    // Called once so the CSS-only controls match the box's initial state.
    UseCSSChkClick();
    Notebook->addWidget(p3);

    auto *p4 = new QWidget;
    BuildPageDefaultBoxes(p4, {"ISO-8859-1", "ISO-8859-2", "ISO-8859-4", "ISO-8859-5", "Windows-1250", "Windows-1251",
                               "Windows-1252", "Windows-1257", "KOI8-R", "KOI8-U"});
    auto *v4 = new QVBoxLayout(p4);
    v4->addWidget(SearchBox);
    v4->addWidget(InsertBox);
    v4->addWidget(LocalBox);
    v4->addStretch(1);
    const TSyntaxOpt opt = CurrentUser ? CurrentUser->SyntaxOpt : TSyntaxOpt();
    KeyChk->setChecked(opt.InsKeyWords);
    DescrChk->setChecked(opt.InsDescript);
    SetBoxValue(LangBox, opt.LangName);
    CharsetNameBox->setCurrentText(opt.Charset);
    const QString templates = AppDir() + QStringLiteral("templates/");
    for (const auto &pair : {std::pair{ToHeadFnEd, ToHeadChk}, {ToBodyFnEd, ToBodyChk}}) {
        QCheckBox *box = pair.second;
        pair.first->InitialDir = templates;
        // Accepting the file dialog of a head or body insert ticks that insert's checkbox.
        connect(pair.first, &TFileNameEdit::AfterDialog, box, [box](bool accepted) {
            if (accepted) box->setChecked(true);
        });
    }
    connect(AddCharsetChk, &QCheckBox::toggled, CharsetOnCreateR, &QWidget::setEnabled);
    connect(AddCharsetChk, &QCheckBox::toggled, CharsetOnFtpR, &QWidget::setEnabled);
    Notebook->addWidget(p4);

    auto *p5 = new QWidget;
    auto *g5 = new QGridLayout(p5);
    g5->addWidget(UseFramesChk = Named(new QCheckBox(QStringLiteral("Use frames"), p5), "UseFramesChk"), 0, 0);
    g5->addWidget(HiddenChk = Named(new QCheckBox(QStringLiteral("Add hidden"), p5), "HiddenChk"), 0, 1);
    HiddenChk->setEnabled(false);
    // Item indexes 0 to 7 match the layout numbers drawn by TLayoutPicture.
    FrameRadio = Named(new TTypeGroup(QStringLiteral("Layout"), 4, p5), "FrameRadio");
    FrameRadio->SetItems({"One frame", "Two rows", "Two columns", "Three rows", "Three columns",
                          "Row above two columns", "Column beside two rows", "Four frames"});
    FrameRadio->SetItemIndex(0);
    auto *pictures = new QGridLayout;
    const char *imageNames[8] = {"Image8", "Image2", "Image4", "Image5", "Image6", "Image7", "Image1", "Image9"};
    for (int i = 0; i < 8; ++i) {
        // Picture i stands for layout i and sits in a 2 x 4 grid: row i % 2, column i / 2.
        LayoutImage[i] = Named(new TLayoutPicture(i, p5, [this](int layout) { ChooseLayout(layout); }), imageNames[i]);
        pictures->addWidget(LayoutImage[i], i % 2, i / 2);
    }
    g5->addLayout(pictures, 1, 0, 1, 2);
    g5->addWidget(FrameRadio, 2, 0, 1, 2);
    FramePages = Named(new QTabWidget(p5), "FramePages");
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        Tab[i] = Named(new QWidget, ("Tab" + n).constData());
        auto *f = new QFormLayout(Tab[i]);
        fnEd[i] = Named(new QLineEdit(QStringLiteral("Frame") + QString::number(i + 1), Tab[i]),
                        ("fn" + n + "Ed").constData());
        // The first frame's size defaults to 150 and the others to "*".
        fsEd[i] = Named(new QLineEdit(i ? QStringLiteral("*") : QStringLiteral("150"), Tab[i]),
                        ("fs" + n + "Ed").constData());
        ffEd[i] = Named(new TFileNameEdit(Tab[i]), ("ff" + n + "Ed").constData());
        fixChk[i] = Named(new QCheckBox(QStringLiteral("Fixed"), Tab[i]), ("fix" + n + "Chk").constData());
        fixChk[i]->setChecked(i == 0);   // the first frame is fixed by default
        ScrollBox[i] = Named(new QComboBox(Tab[i]), ("ScrollBox" + n).constData());
        ScrollBox[i]->addItems({"Auto", "Yes", "No"});
        f->addRow(Named(new QLabel(QStringLiteral("Name:")), ("fn" + n + "Lbl").constData()), fnEd[i]);
        f->addRow(Named(new QLabel(QStringLiteral("Size:")), ("fs" + n + "Lbl").constData()), fsEd[i]);
        f->addRow(Named(new QLabel(QStringLiteral("File:")), ("ff" + n + "Lbl").constData()), ffEd[i]);
        f->addRow(Named(new QLabel(QStringLiteral("Scrolling:")), ("sc" + n + "Lbl").constData()), ScrollBox[i]);
        f->addRow(fixChk[i]);
        FramePages->addTab(Tab[i], QStringLiteral("Frame ") + QString::number(i + 1));
    }
    TabHidden = Named(new QWidget, "TabHidden");
    auto *fh = new QFormLayout(TabHidden);
    fh->addRow(Named(new QLabel(QStringLiteral("Name:")), "fnHiddenLbl"),
               fnHiddenEd = Named(new QLineEdit(QStringLiteral("HiddenFrame"), TabHidden), "fnHiddenEd"));
    fh->addRow(Named(new QLabel(QStringLiteral("File:")), "ffHiddenLbl"),
               ffHiddenEd = Named(new TFileNameEdit(TabHidden), "ffHiddenEd"));
    FramePages->addTab(TabHidden, QStringLiteral("Hidden"));
    TabNo = Named(new QWidget, "TabNo");
    auto *fno = new QFormLayout(TabNo);
    fno->addRow(Named(new QLabel(QStringLiteral("Text for browsers without frames:")), "NoFramesLbl"),
                NoFramesEd = Named(new TFileNameEdit(TabNo), "NoFramesEd"));
    NoFramesEd->InitialDir = templates;
    NoFramesEd->setText(QStringLiteral("noframes.txt"));
    FramePages->addTab(TabNo, QStringLiteral("No frames"));
    // FramePages holds six tabs: frames 1 to 4 at indexes 0 to 3, Hidden at 4 and No frames at 5.
    // FrameRadioClick later sets which of them show.
    for (int i = 0; i < 5; ++i) FramePages->setTabVisible(i, false);
    FramePages->setVisible(false);
    g5->addWidget(FramePages, 3, 0, 1, 2);
    g5->setRowStretch(4, 1);
    Notebook->addWidget(p5);
    // Frames without a chosen layout show no frame tab: the start page is
    // then a plain page. Unticking forgets the layout.
    connect(UseFramesChk, &QCheckBox::toggled, this, [this](bool on) {
        HiddenChk->setEnabled(on);
        if (!on) {
            FrameRadio->SetItemIndex(0);
            layoutChosen_ = false;
        }
        FrameRadioClick();
    });
    // Ticking Hidden only changes whether the Hidden tab is shown.
    connect(HiddenChk, &QCheckBox::toggled, this, &TNewProjForm::FrameRadioClick);
    connect(FrameRadio, &TTypeGroup::Clicked, this, &TNewProjForm::ChooseLayout);
    // Sets the starting tab state. Frames are off, so FramePages stays hidden.
    FrameRadioClick();

    const TWizardButtons wb = AddWizardButtons(this, top);
    HelpBtn = wb.Help;
    BackBtn = wb.Back;
    NextBtn = wb.Next;
    CancelBtn = wb.Cancel;
    connect(NextBtn, &QPushButton::clicked, this, &TNewProjForm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewProjForm::BackBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        // Done is set once Finish has begun building the project, so a Cancel after that closes
        // the project.
        if (Done) CloseProject();
        reject();
    });
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { ShowHelpContext(AppDir() + QStringLiteral("help/"), 25 + Notebook->currentIndex()); });
    connect(FTPBtn, &QPushButton::clicked, this, [this] { EditFtpSettings(this, FTPInfo); });

    // Runs the file wizard for a page inside the project without opening the result. Success means
    // the target file exists once the wizard closes.
    PageMaker = [this](TProjectRoot &root, const QString &fileName, const QString &title) {
        TFileWizForm wizard(host_, this);
        wizard.InProject = wizard.NoOpen = true;
        wizard.Root = &root;
        wizard.FileName = fileName;
        wizard.TitleEd->setText(title);
        wizard.exec();
        return QFileInfo::exists(fileName);
    };
    UpdateCaption();
    resize(600, 380);
}

// Runs once, on the first show only: the language file applies to the whole dialog, then the title
// is set again from the current page.
void TNewProjForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    UpdateCaption();
}

// Builds the sample from the current spec's decoration and the loaded template text. The result is
// whether WriteSampleFile succeeded.
bool TNewProjForm::WriteSample() {
    // The sample always shows the rules inline.
    TDecorValues d = Spec().Decor;
    QString text;
    LoadTemplateText(text);
    return WriteSampleFile(BuildSampleText(d, QString(), text));
}

void TNewProjForm::closeEvent(QCloseEvent *event) {
    RemoveSampleFile();
    QDialog::closeEvent(event);
}

void TNewProjForm::UpdateCaption() {
    // The title's two numbers are the one-based page index and PageCount, e.g. 2 and 5 on the
    // second page.
    setWindowTitle(QStringLiteral("Project Wizard - Этап %1 из %2").arg(Notebook->currentIndex() + 1).arg(PageCount));
}

// Counts the frame tabs to show from the layout: none while frames are off or no layout is chosen;
// 1 for layout 0; 2 for layouts 1 and 2; 3 for layouts 3 to 6; 4 for layout 7. For example, layout
// 5 shows frames 1 to 3.
void TNewProjForm::FrameRadioClick() {
    const bool frames = UseFramesChk->isChecked();
    const int layout = FrameRadio->ItemIndex();
    const int shown = !frames || !layoutChosen_ ? 0 : layout <= 0 ? 1 : layout <= 2 ? 2 : layout <= 6 ? 3 : 4;
    for (int i = 0; i < 4; ++i) FramePages->setTabVisible(i, i < shown);
    FramePages->setTabVisible(4, frames && HiddenChk->isChecked());
    FramePages->setTabVisible(5, frames);
    FramePages->setVisible(frames);
    // Highlights only the picture matching the radio index. Each LayoutImage is built as a
    // TLayoutPicture in the constructor.
    for (int i = 0; i < 8; ++i) static_cast<TLayoutPicture *>(LayoutImage[i])->SetChosen(i == layout);
}

// Reached from a picture's double click or the radio group. It marks a layout as chosen, ticks Use
// frames for any multi-frame layout, and makes the single frame of layout 0 fixed.
void TNewProjForm::ChooseLayout(int layout) {
    FrameRadio->SetItemIndex(layout);
    layoutChosen_ = true;
    if (layout > 0) UseFramesChk->setChecked(true);
    if (layout == 0) fixChk[0]->setChecked(true);
    FrameRadioClick();
}

// The controls of the CSS rules work only with CSS.
void TNewProjForm::UseCSSChkClick() {
    const bool on = UseCSSChk->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{CSSinFileChk, CSSfilenameEd, BgHorizPosBox, BgVertPosBox, BgRepeatBox,
                                          HLinkColorEd, HLinkColorBtn, UndLinkChk, UndHLinkChk, FontNameBox, FontSzSpn})
        w->setEnabled(on);
}

// A style sheet of the user's own defines the page look itself.
void TNewProjForm::ExportCSSChkClick() {
    for (QWidget *w : {BgDecorBox, TextDecorBox, LinkDecorBox}) w->setEnabled(!ExportCSSChk->isChecked());
}

// Validates page 0. The file and folder lose their quotes and neither may be empty. A blank
// project name becomes a default name, and a file with no suffix gets ".zrd". When StorePathChk is
// ticked, the file is moved into the folder keeping only its name: file "a/project1" with folder
// "/x" becomes "/x/project1.zrd" after AddSlash. A missing folder is created only if the user
// agrees. An existing file needs the overwrite answer.
bool TNewProjForm::CheckProjectFile() {
    QString file = Unquoted(FilenameEd->text()), folder = Unquoted(DirEd->text());
    if (file.isEmpty() || folder.isEmpty()) return false;
    if (ProjNameEd->text().isEmpty()) ProjNameEd->setText(QStringLiteral("Untitled"));
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".zrd");
    if (StorePathChk->isChecked()) file = AddSlash(folder) + QFileInfo(file).fileName();
    FilenameEd->setText(file);
    DirEd->setText(folder);
    if (!QFileInfo(folder).isDir()) {
        if (AskYesNo(QStringLiteral("Создать директорию ") + folder + u'?') != MsgResult::Yes) return false;
        if (!QDir().mkpath(folder)) return false;
    }
    return !QFileInfo::exists(file) || AskExisting();
}

// CheckRootNames returns an empty string when the roots are valid. The string "-" means fail
// without showing a message; any other text is shown as an error.
bool TNewProjForm::CheckRoots() {
    const QString error = CheckRootNames(Spec());
    if (error.isEmpty()) return true;
    if (error != QLatin1String("-")) ShowError(error);
    return false;
}

// Fails if the user declines to overwrite an existing absolute style-sheet path when the rules go
// to a file. It also fails silently when the user's own style sheet is chosen while the background
// picture names a missing file.
bool TNewProjForm::CheckDecoration() {
    BgPicFnEd->setText(Unquoted(BgPicFnEd->text()));
    const QString sheet = Unquoted(CSSfilenameEd->text());
    if (CSSinFileChk->isChecked() && QFileInfo(sheet).isAbsolute() && QFileInfo::exists(sheet) && !AskExisting())
        return false;
    return !(ExportCSSChk->isChecked() && !BgPicFnEd->text().isEmpty() && !QFileInfo::exists(BgPicFnEd->text()));
}

// A ticked keyword or description box with an empty field gets a single space, so the field is not
// empty. A ticked head or body insert must name an existing file, or the page does not advance and
// no message is shown.
bool TNewProjForm::CheckDescription() {
    if (KeyChk->isChecked() && KeyEd->text().isEmpty()) KeyEd->setText(QStringLiteral(" "));
    if (DescrChk->isChecked() && DescrEd->text().isEmpty()) DescrEd->setText(QStringLiteral(" "));
    for (auto [chk, ed] : {std::pair{ToHeadChk, ToHeadFnEd}, std::pair{ToBodyChk, ToBodyFnEd}}) {
        ed->setText(Unquoted(ed->text()));
        if (chk->isChecked() && !QFileInfo(ed->text()).isFile()) return false;
    }
    return true;
}

// Frame-name errors follow the same "-" rule as CheckRoots. Missing frame files only ask a
// question, and answering Yes lets the wizard go on.
bool TNewProjForm::CheckFrames() {
    const TNewProjectSpec s = Spec();
    const QString error = CheckFrameNames(s);
    if (!error.isEmpty()) {
        if (error != QLatin1String("-")) ShowMessage(error);
        return false;
    }
    const QString question = MissingFrameFilesQuestion(s);
    return question.isEmpty() ||
           Prompt().Message(question, QString(), MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
}

// Reads the wizard's controls into a spec; nothing is validated here. Domains is 0 for single, 1
// for multiple, and -1 when neither is chosen.
TNewProjectSpec TNewProjForm::Spec() const {
    TNewProjectSpec s;
    s.Folder = AddSlash(Unquoted(DirEd->text()));
    s.FileName = Unquoted(FilenameEd->text());
    s.StorePath = StorePathChk->isChecked();
    s.Alias = ProjNameEd->text();
    s.WWW = WWWEd->text();
    s.FTPInfo = FTPInfo;
    s.DefRootName = DefRootNameEd->text();
    s.DefRootType = DefRootTypeBox->currentIndex();
    s.Domains = SingleDomainR->isChecked() ? 0 : MultiDomainR->isChecked() ? 1 : -1;
    s.Cgi = {CgiRootChk->isChecked(), CgiRootEd->text(), CgiHostEd->text()};
    s.Ftp = {FtpRootChk->isChecked(), FtpRootEd->text(), FtpHostEd->text()};
    s.Img = {ImgRootChk->isChecked(), ImgRootEd->text(), ImgHostEd->text()};
    s.Decor = DecorValues();
    s.Decor.StyleFile = Unquoted(CSSfilenameEd->text());
    s.CSSinFile = CSSinFileChk->isChecked();
    s.KeyChk = KeyChk->isChecked();
    s.Keywords = KeyEd->text();
    s.DescrChk = DescrChk->isChecked();
    s.Description = DescrEd->text();
    s.ToHead = ToHeadChk->isChecked();
    s.HeadFile = ToHeadFnEd->text();
    s.ToBody = ToBodyChk->isChecked();
    s.BodyFile = ToBodyFnEd->text();
    s.LangName = BoxValue(LangBox);
    s.Charset = CharsetNameBox->currentText();
    s.AddCharset = AddCharsetChk->isChecked();
    s.CharsetOnFtp = CharsetOnFtpR->isChecked();
    s.ConvertOnFtp = ConvertOnFtpChk->isChecked();
    s.UseFrames = UseFramesChk->isChecked();
    // An unset radio index of -1 is stored as layout 0.
    s.Frames.Layout = std::max(FrameRadio->ItemIndex(), 0);
    for (int i = 0; i < 4; ++i)
        s.Frames.Frames[i] = {fnEd[i]->text(),
                              fsEd[i]->text(),
                              Unquoted(ffEd[i]->text()),
                              fixChk[i]->isChecked(),
                              ScrollBox[i]->currentText(),
                              FramePages->isTabVisible(i)};
    // The hidden frame is used only with frames on.
    s.Frames.Hidden = s.UseFrames && HiddenChk->isChecked();
    s.Frames.HiddenName = fnHiddenEd->text();
    s.Frames.HiddenFile = Unquoted(ffHiddenEd->text());
    // A bare name lies in the templates folder.
    const QString noFrames = Unquoted(NoFramesEd->text());
    if (!noFrames.isEmpty())
        s.NoFramesFile =
            QFileInfo(noFrames).isAbsolute() ? noFrames : AppDir() + QStringLiteral("templates/") + noFrames;
    if (CurrentUser) {
        s.Author = CurrentUser->First_Name + CurrentUser->Last_Name;
        s.Lowercase = CurrentUser->SyntaxOpt.Lowercase;
        s.Doctype = CurrentUser->SyntaxOpt.DoctypeStr;
    }
    return s;
}

// Frame checks come first, since Finish runs on the last page without a Check call from
// NextBtnClick. The file adder opens the add-file dialog preset on the given root and file.
bool TNewProjForm::Finish() {
    if (!CheckFrames()) return false;
    const TNewProjectSpec s = Spec();
    // The file comes preset in the first root; the wizard opens nothing itself.
    const TFileAdder adder = [this](TProjectRoot &root, const QString &file, int fileType) {
        return RunAddFileDialog(host_, this, TAddFileOffer{&root, nullptr, QString(), file, fileType, false});
    };
    Done = true;
    // BuildNewProject returns an empty string on success. On failure the dialog stays open with
    // Done still set.
    if (!BuildNewProject(s, PageMaker, adder).isEmpty()) return false;
    CloseProject();
    accept();
    // The new project file is opened through the host after the dialog has been accepted.
    if (host_) host_->OpenFile(s.FileName);
    return true;
}

// Pages 0 to 3 each advance only if their check passes. Page 4 runs Finish instead of advancing.
void TNewProjForm::NextBtnClick() {
    const int page = Notebook->currentIndex();
    bool ok = true;
    switch (page) {
    case 0: ok = CheckProjectFile(); break;
    case 1: ok = CheckRoots(); break;
    case 2: ok = CheckDecoration(); break;
    case 3: ok = CheckDescription(); break;
    default: Finish(); return;
    }
    if (!ok) return;
    Notebook->setCurrentIndex(page + 1);
    BackBtn->setEnabled(true);
    // On reaching the last page (index 4), Next takes its finishing caption.
    if (page + 1 == PageCount - 1) NextBtn->setText(QStringLiteral("&Готово"));
    UpdateCaption();
}

void TNewProjForm::BackBtnClick() {
    const int page = Notebook->currentIndex();
    if (page == 0) return;
    // Leaving the last page restores Next's normal caption, and Back is disabled again on page 0.
    if (page == PageCount - 1) NextBtn->setText(QStringLiteral("&Далее >"));
    Notebook->setCurrentIndex(page - 1);
    BackBtn->setEnabled(page - 1 > 0);
    UpdateCaption();
}

void LaunchNewProject(IDialogHost &host, const QString &) {
    // Does nothing while a project is open.
    if (CurProject) return;
    TNewProjForm dialog(&host, host.Window());
    dialog.exec();
}
