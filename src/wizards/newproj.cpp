/*
 * Builds a five-page project wizard on a stacked widget and checks each page's input when Next
 * leaves it. On the last page it gathers every control into a TNewProjectSpec, and BuildNewProject
 * turns that spec into a project, which the main form then opens. The page checks may rewrite
 * fields in place (unquoted paths, completed file names, placeholder texts), so Spec, which only
 * reads the controls, sees the corrected values. FrameRadioClick keeps the frame rows shown or
 * hidden, and Spec reads that visibility back as each frame's in-use flag. Done records that
 * building has begun, and Cancel then closes the project.
 */
#include "wizards/newproj.h"

#include "mainwin/Launchers.h"
#include "mainwin/main.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "wizards/decoration.h"
#include "utilities/ui/LangApply.h"
#include "wizards/DialogParts.h"
#include "wizards/filewiz.h"
#include "wizards/ftpsetup.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Number of pages added to Notebook: the caption shows it, and Next and Back compare the page
// index against PageCount - 1 to switch the Next button's caption.
constexpr int PageCount = 5;

// Trims the text and strips one pair of surrounding double quotes, so a quoted pasted path works:
// `  "/tmp/a b"  ` becomes `/tmp/a b`. A lone quote character, size 1, is left as it is.
QString Unquoted(const QString &text) {
    QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) t = t.mid(1, t.size() - 2);
    return t;
}

// Warning box with Yes/No buttons; the result is true only when the answer is Yes.
bool AskExisting() {
    return Prompt().Message(QStringLiteral("Файл с указанным именем уже существует.\nПерезаписать?"), QString(),
                            MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
}
} // namespace

// Pages are added in the order that NextBtnClick's switch and the help topic (25 + page index)
// rely on, so moving a page means changing both.
TNewProjForm::TNewProjForm(TMainForm *main, QWidget *parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("NewProjForm"));
    auto *top = new QVBoxLayout(this);
    Notebook = Named(new QStackedWidget(this), "Notebook");
    top->addWidget(Notebook);
    const auto label = [](const char *name, const char *text) { return Named(new QLabel(QString::fromUtf8(text)), name); };

    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    // The default folder is MySite under the home folder, and the default project file lies inside
    // it.
    const QString home = QDir::homePath() + QStringLiteral("/MySite");
    f1->addRow(label("DirLbl", "Project folder:"), DirEd = Named(new QLineEdit(home, p1), "DirEd"));
    f1->addRow(label("FilenameLbl", "Project file:"),
               FilenameEd = Named(new QLineEdit(home + QStringLiteral("/project1.zrd"), p1), "FilenameEd"));
    // Checked by default; CheckProjectFile then forces the project file into the project folder.
    f1->addRow(StorePathChk = Named(new QCheckBox(QStringLiteral("Do not store full path in project file"), p1), "StorePathChk"));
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
    // The item order fixes the index 0..3 that Spec passes on as DefRootType.
    DefRootTypeBox->addItems({"WWW (HTML)", "FTP", "CGI", "Images"});
    g2->addWidget(SingleDomainR = Named(new QRadioButton(QStringLiteral("This site host in single domain"), p2), "SingleDomainR"), 1, 0, 1, 3);
    g2->addWidget(MultiDomainR = Named(new QRadioButton(QStringLiteral("This site host in multiple domains"), p2), "MultiDomainR"), 2, 0, 1, 3);
    // Builds one optional root row. All three controls start disabled; the check box is enabled
    // only when a domain option is clicked, and toggling it enables or disables the name and host
    // fields together.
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
    // Clicking either domain option enables the three root check boxes. With the single-domain
    // option, every host field is overwritten with the web address as it is at that click; later
    // edits to WWWEd are not copied.
    for (QRadioButton *r : {SingleDomainR, MultiDomainR})
        connect(r, &QRadioButton::clicked, this, [this] {
            for (QCheckBox *c : {CgiRootChk, FtpRootChk, ImgRootChk}) c->setEnabled(true);
            if (SingleDomainR->isChecked())
                for (QLineEdit *h : {CgiHostEd, FtpHostEd, ImgHostEd}) h->setText(WWWEd->text());
        });
    Notebook->addWidget(p2);

    auto *p3 = new QWidget;
    auto *f3 = new QFormLayout(p3);
    f3->addRow(UseCSSChk = Named(new QCheckBox(QStringLiteral("Use CSS"), p3), "UseCSSChk"));
    // CSS is on by default when there is no current user; otherwise it follows the user's MostCSS
    // option.
    UseCSSChk->setChecked(!CurrentUser || CurrentUser->SyntaxOpt.MostCSS);
    auto *cssRow = new QHBoxLayout;
    cssRow->addWidget(CSSinFileChk = Named(new QCheckBox(QStringLiteral("In file:"), p3), "CSSinFileChk"));
    CSSinFileChk->setChecked(true);
    // The sheet's default extension is the application's default for style sheets, or "css" when
    // AppOwner is null.
    const QString cssExt = AppOwner ? AppOwner->FilesOpt.GetDefExt(StyleSheetFileType) : QStringLiteral("css");
    cssRow->addWidget(CSSfilenameEd = Named(new QLineEdit(QStringLiteral("default.") + cssExt, p3), "CSSfilenameEd"));
    f3->addRow(cssRow);
    f3->addRow(ExportCSSChk = Named(new QCheckBox(QStringLiteral("Do not define styles here"), p3), "ExportCSSChk"));
    const auto colour = [&](QLineEdit *&e, const char *name, const char *caption, const char *lbl, const char *value) {
        f3->addRow(label(lbl, caption), e = Named(new QLineEdit(QString::fromLatin1(value), p3), name));
    };
    colour(BgColorEd, "BgColorEd", "Background:", "BgColorLbl", "#FFFFFF");
    f3->addRow(label("BgPicLbl", "Picture:"), BgPicFnEd = Named(new QLineEdit(p3), "BgPicFnEd"));
    colour(TextColorEd, "TextColorEd", "Text:", "TextColorLbl", "#000000");
    colour(LinkColorEd, "LinkColorEd", "Links:", "LinkColorLbl", "#0000FF");
    colour(VLinkColorEd, "VLinkColorEd", "Visited links:", "VLinkColorLbl", "#7F007F");
    colour(ALinkColorEd, "ALinkColorEd", "Active links:", "ALinkColorLbl", "#FF0000");
    colour(HLinkColorEd, "HLinkColorEd", "Hovered links:", "HLinkColorLbl", "#00FF00");
    f3->addRow(BrowseBtn = Named(new QPushButton(QStringLiteral("Preview"), p3), "BrowseBtn"));
    // Each program in the menu is run on the sample file path. The aboutToShow hook rewrites the
    // sample first, so the preview shows the page defaults as they are when the menu opens.
    BrowseBtn->setMenu(MakeBrowseMenu(BrowseBtn, [](const QString &program) { RunProgram(program, SampleFilePath()); }));
    connect(BrowseBtn->menu(), &QMenu::aboutToShow, this, [this] { WriteSample(); });
    Notebook->addWidget(p3);

    auto *p4 = new QWidget;
    auto *g4 = new QGridLayout(p4);
    const auto line = [&](int row, QCheckBox *&chk, QLineEdit *&ed, const char *cn, const char *cap, const char *en) {
        g4->addWidget(chk = Named(new QCheckBox(QString::fromLatin1(cap), p4), cn), row, 0);
        g4->addWidget(ed = Named(new QLineEdit(p4), en), row, 1);
    };
    line(0, KeyChk, KeyEd, "KeyChk", "Keywords", "KeyEd");
    line(1, DescrChk, DescrEd, "DescrChk", "Description", "DescrEd");
    line(2, ToHeadChk, ToHeadFnEd, "ToHeadChk", "Insert into HEAD", "ToHeadFnEd");
    line(3, ToBodyChk, ToBodyFnEd, "ToBodyChk", "Insert into BODY", "ToBodyFnEd");
    // Defaults come from the current user's syntax options, or from a default-constructed
    // TSyntaxOpt when there is no user.
    const TSyntaxOpt opt = CurrentUser ? CurrentUser->SyntaxOpt : TSyntaxOpt();
    KeyChk->setChecked(opt.InsKeyWords);
    DescrChk->setChecked(opt.InsDescript);
    g4->addWidget(label("LangLbl", "Language:"), 4, 0);
    g4->addWidget(LangBox = Named(new QComboBox(p4), "LangBox"), 4, 1);
    LangBox->addItems({"English", "French", "German", "Italian", "Russian", "Spanish"});
    // LangBox is not editable, so setCurrentText selects only a name that matches one of the
    // items; any other name leaves the selection unchanged. CharsetNameBox is editable, so it
    // shows any charset text.
    LangBox->setCurrentText(opt.LangName);
    g4->addWidget(label("CharsetLbl", "Charset:"), 5, 0);
    g4->addWidget(CharsetNameBox = Named(new QComboBox(p4), "CharsetNameBox"), 5, 1);
    CharsetNameBox->addItems({"ISO-8859-1", "ISO-8859-2", "ISO-8859-4", "ISO-8859-5", "Windows-1250", "Windows-1251",
                              "Windows-1252", "Windows-1257", "KOI8-R", "KOI8-U"});
    CharsetNameBox->setEditable(true);
    CharsetNameBox->setCurrentText(opt.Charset);
    g4->addWidget(AddCharsetChk = Named(new QCheckBox(QStringLiteral("Add charset information to HEAD"), p4), "AddCharsetChk"), 6, 0, 1, 2);
    AddCharsetChk->setChecked(true);
    g4->addWidget(CharsetOnCreateR = Named(new QRadioButton(QStringLiteral("on file creating"), p4), "CharsetOnCreateR"), 7, 0);
    g4->addWidget(CharsetOnFtpR = Named(new QRadioButton(QStringLiteral("on FTP to server"), p4), "CharsetOnFtpR"), 7, 1);
    CharsetOnCreateR->setChecked(true);
    connect(AddCharsetChk, &QCheckBox::toggled, CharsetOnCreateR, &QWidget::setEnabled);
    connect(AddCharsetChk, &QCheckBox::toggled, CharsetOnFtpR, &QWidget::setEnabled);
    g4->addWidget(ConvertOnFtpChk = Named(new QCheckBox(QStringLiteral("Convert on FTP"), p4), "ConvertOnFtpChk"), 8, 0, 1, 2);
    g4->setRowStretch(9, 1);
    Notebook->addWidget(p4);

    auto *p5 = new QWidget;
    auto *g5 = new QGridLayout(p5);
    g5->addWidget(UseFramesChk = Named(new QCheckBox(QStringLiteral("Use frames"), p5), "UseFramesChk"), 0, 0);
    g5->addWidget(FrameRadio = Named(new QComboBox(p5), "FrameRadio"), 0, 1, 1, 3);
    // The layout index order is what FrameRadioClick maps to a row count: index 0 gives 1 row, 1–2
    // give 2, 3–6 give 3, and 7 gives 4.
    FrameRadio->addItems({"One frame", "Two rows", "Two columns", "Three rows", "Three columns",
                          "Top row, two columns below", "Left column, two rows beside", "Four frames"});
    g5->addWidget(HiddenChk = Named(new QCheckBox(QStringLiteral("Add hidden"), p5), "HiddenChk"), 0, 4);
    HiddenChk->setEnabled(false);
    // Four identical frame rows with numbered object names, from fn1Ed to ScrollBox4. The first
    // frame's size defaults to 150 and the others to "*".
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        fnEd[i] = Named(new QLineEdit(QStringLiteral("Frame") + QString::number(i + 1), p5), ("fn" + n + "Ed").constData());
        fsEd[i] = Named(new QLineEdit(i ? QStringLiteral("*") : QStringLiteral("150"), p5), ("fs" + n + "Ed").constData());
        ffEd[i] = Named(new QLineEdit(p5), ("ff" + n + "Ed").constData());
        fixChk[i] = Named(new QCheckBox(QStringLiteral("Fixed"), p5), ("fix" + n + "Chk").constData());
        ScrollBox[i] = Named(new QComboBox(p5), ("ScrollBox" + n).constData());
        ScrollBox[i]->addItems({"Auto", "Yes", "No"});
        g5->addWidget(fnEd[i], i + 1, 0);
        g5->addWidget(fsEd[i], i + 1, 1);
        g5->addWidget(ffEd[i], i + 1, 2);
        g5->addWidget(fixChk[i], i + 1, 3);
        g5->addWidget(ScrollBox[i], i + 1, 4);
    }
    g5->addWidget(fnHiddenEd = Named(new QLineEdit(QStringLiteral("HiddenFrame"), p5), "fnHiddenEd"), 5, 0);
    g5->addWidget(ffHiddenEd = Named(new QLineEdit(p5), "ffHiddenEd"), 5, 2);
    g5->setRowStretch(6, 1);
    Notebook->addWidget(p5);
    // Turning frames off resets the layout to one frame, and HiddenChk is enabled only while
    // frames are on. Both cases refresh the rows shown.
    connect(UseFramesChk, &QCheckBox::toggled, this, [this](bool on) {
        HiddenChk->setEnabled(on);
        if (!on) FrameRadio->setCurrentIndex(0);
        FrameRadioClick();
    });
    connect(HiddenChk, &QCheckBox::toggled, this, &TNewProjForm::FrameRadioClick);
    // activated fires only on a user's choice. Choosing a multi-frame layout turns frames on, and
    // choosing the one-frame layout checks the first frame's Fixed box.
    connect(FrameRadio, &QComboBox::activated, this, [this](int layout) {
        if (layout > 0) UseFramesChk->setChecked(true);
        if (layout == 0) fixChk[0]->setChecked(true);
        FrameRadioClick();
    });
    // Frames start unchecked, so this first call hides every frame row and both hidden-frame
    // fields.
    FrameRadioClick();

    const TWizardButtons wb = AddWizardButtons(this, top);
    HelpBtn = wb.Help;
    BackBtn = wb.Back;
    NextBtn = wb.Next;
    CancelBtn = wb.Cancel;
    connect(NextBtn, &QPushButton::clicked, this, &TNewProjForm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TNewProjForm::BackBtnClick);
    // Once Finish has set Done, cancelling also closes the current project before the dialog is
    // rejected.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (Done) CloseProject();
        reject();
    });
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { ShowHelpContext(AppDir() + QStringLiteral("help/"), 25 + Notebook->currentIndex()); });
    connect(FTPBtn, &QPushButton::clicked, this, [this] { EditFtpSettings(this, FTPInfo); });

    // Default page writer: it runs the file wizard modally for the given root in project mode with
    // NoOpen set. Success is judged only by whether fileName exists on disk afterwards, so a
    // cancelled wizard, which leaves no file, reports false.
    PageMaker = [this](TProjectRoot &root, const QString &fileName, const QString &title) {
        TFileWizForm wizard(main_, this);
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

// The language file is applied once, on the first show, and shown_ guards against later shows.
// UpdateCaption runs after it so that the page counter is written last.
void TNewProjForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    UpdateCaption();
}

// Built from Spec().Decor, so unconfirmed edits on the page-defaults page are included; the
// template text is reloaded on every call.
bool TNewProjForm::WriteSample() {
    // The sample always shows the rules inline.
    TDecorValues d = Spec().Decor;
    QString text;
    LoadTemplateText(text);
    return WriteSampleFile(BuildSampleText(d, QString(), text));
}

// Removes the preview sample file when the window is closed.
void TNewProjForm::closeEvent(QCloseEvent *event) {
    RemoveSampleFile();
    QDialog::closeEvent(event);
}

void TNewProjForm::UpdateCaption() {
    // %1 is the page index + 1 and %2 is PageCount, so page index 2 gives 3 and 5.
    setWindowTitle(QStringLiteral("Project Wizard - Этап %1 из %2").arg(Notebook->currentIndex() + 1).arg(PageCount));
}

// The number of frame rows shown follows the layout, or is 0 when frames are off. For example,
// layout 4 gives 3 rows and layout 7 gives 4. The hidden-frame fields appear only when HiddenChk
// is checked and at least one row is shown.
void TNewProjForm::FrameRadioClick() {
    const int layout = FrameRadio->currentIndex();
    const int shown = !UseFramesChk->isChecked() ? 0 : layout == 0 ? 1 : layout <= 2 ? 2 : layout <= 6 ? 3 : 4;
    for (int i = 0; i < 4; ++i)
        for (QWidget *w : std::initializer_list<QWidget *>{fnEd[i], fsEd[i], ffEd[i], fixChk[i], ScrollBox[i]})
            w->setVisible(i < shown);
    fnHiddenEd->setVisible(HiddenChk->isChecked() && shown > 0);
    ffHiddenEd->setVisible(HiddenChk->isChecked() && shown > 0);
}

// Fails silently when the file or folder field is empty. The fields are rewritten in normalised
// form so that later pages and Spec read them. Example: with StorePath checked, file "site" and
// folder "/home/u/x", the file gains ".zrd" and is rebuilt as AddSlash("/home/u/x") followed by
// "site.zrd".
bool TNewProjForm::CheckProjectFile() {
    QString file = Unquoted(FilenameEd->text()), folder = Unquoted(DirEd->text());
    if (file.isEmpty() || folder.isEmpty()) return false;
    if (ProjNameEd->text().isEmpty()) ProjNameEd->setText(QStringLiteral("Untitled"));
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".zrd");
    if (StorePathChk->isChecked()) file = AddSlash(folder) + QFileInfo(file).fileName();
    FilenameEd->setText(file);
    DirEd->setText(folder);
    if (!QFileInfo(folder).isDir()) {
        // A missing folder is created only after a Yes. A refusal, or a mkpath failure, keeps the
        // wizard on this page without a message.
        if (AskYesNo(QStringLiteral("Создать директорию ") + folder + u'?') != MsgResult::Yes) return false;
        if (!QDir().mkpath(folder)) return false;
    }
    // The overwrite question is asked only when the project file already exists.
    return !QFileInfo::exists(file) || AskExisting();
}

// CheckRootNames returns an empty text when the names are acceptable. "-" fails without a message,
// and any other text is shown as an error.
bool TNewProjForm::CheckRoots() {
    const QString error = CheckRootNames(Spec());
    if (error.isEmpty()) return true;
    if (error != QLatin1String("-")) ShowError(error);
    return false;
}

// The background picture field is unquoted in place. Overwriting the style sheet is asked about
// only for an absolute path that exists; relative names are not checked here.
bool TNewProjForm::CheckDecoration() {
    BgPicFnEd->setText(Unquoted(BgPicFnEd->text()));
    const QString sheet = Unquoted(CSSfilenameEd->text());
    if (CSSinFileChk->isChecked() && QFileInfo(sheet).isAbsolute() && QFileInfo::exists(sheet) && !AskExisting())
        return false;
    // Fails without a message when styles are not defined here and a named background picture does
    // not exist.
    return !(ExportCSSChk->isChecked() && !BgPicFnEd->text().isEmpty() && !QFileInfo::exists(BgPicFnEd->text()));
}

// A checked but empty keyword or description field gets a single space, so the checked option
// carries a non-empty text into Spec.
bool TNewProjForm::CheckDescription() {
    if (KeyChk->isChecked() && KeyEd->text().isEmpty()) KeyEd->setText(QStringLiteral(" "));
    if (DescrChk->isChecked() && DescrEd->text().isEmpty()) DescrEd->setText(QStringLiteral(" "));
    // Each insert-file field is unquoted in place, and a checked one must name an existing regular
    // file. HEAD is checked before BODY; a HEAD failure returns before the BODY field is unquoted,
    // and neither failure shows a message.
    for (auto [chk, ed] : {std::pair{ToHeadChk, ToHeadFnEd}, std::pair{ToBodyChk, ToBodyFnEd}}) {
        ed->setText(Unquoted(ed->text()));
        if (chk->isChecked() && !QFileInfo(ed->text()).isFile()) return false;
    }
    return true;
}

// Uses the same "-" convention as CheckRoots, but the text is shown through ShowMessage. Then any
// question about missing frame files must be answered Yes.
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

// Reads the controls as they stand, without validation. Domains is -1 while neither domain option
// is checked, which is how the dialog starts.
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
    s.Decor.UseCSS = UseCSSChk->isChecked();
    s.Decor.ExportCSS = ExportCSSChk->isChecked();
    s.Decor.StyleFile = Unquoted(CSSfilenameEd->text());
    s.Decor.BgColor = BgColorEd->text();
    s.Decor.BgPicture = BgPicFnEd->text();
    s.Decor.TextColor = TextColorEd->text();
    s.Decor.LinkColor = LinkColorEd->text();
    s.Decor.VLinkColor = VLinkColorEd->text();
    s.Decor.ALinkColor = ALinkColorEd->text();
    s.Decor.HLinkColor = HLinkColorEd->text();
    s.CSSinFile = CSSinFileChk->isChecked();
    s.KeyChk = KeyChk->isChecked();
    s.Keywords = KeyEd->text();
    s.DescrChk = DescrChk->isChecked();
    s.Description = DescrEd->text();
    s.ToHead = ToHeadChk->isChecked();
    s.HeadFile = ToHeadFnEd->text();
    s.ToBody = ToBodyChk->isChecked();
    s.BodyFile = ToBodyFnEd->text();
    s.LangName = LangBox->currentText();
    s.Charset = CharsetNameBox->currentText();
    s.AddCharset = AddCharsetChk->isChecked();
    s.CharsetOnFtp = CharsetOnFtpR->isChecked();
    s.ConvertOnFtp = ConvertOnFtpChk->isChecked();
    s.UseFrames = UseFramesChk->isChecked();
    s.Frames.Layout = FrameRadio->currentIndex();
    // The last field is the row's in-use flag. isHidden reflects the explicit hide made by
    // FrameRadioClick, so it stays correct while the frames page itself is not on screen.
    for (int i = 0; i < 4; ++i)
        s.Frames.Frames[i] = {fnEd[i]->text(), fsEd[i]->text(), Unquoted(ffEd[i]->text()), fixChk[i]->isChecked(),
                              ScrollBox[i]->currentText(), !fnEd[i]->isHidden()};
    // A hidden frame counts only when frames are used, even if HiddenChk was left checked.
    s.Frames.Hidden = s.UseFrames && HiddenChk->isChecked();
    s.Frames.HiddenName = fnHiddenEd->text();
    s.Frames.HiddenFile = Unquoted(ffHiddenEd->text());
    // The author's name joins the first and last names with no separator. Without a user, Author,
    // Lowercase and Doctype keep TNewProjectSpec's defaults.
    if (CurrentUser) {
        s.Author = CurrentUser->First_Name + CurrentUser->Last_Name;
        s.Lowercase = CurrentUser->SyntaxOpt.Lowercase;
        s.Doctype = CurrentUser->SyntaxOpt.DoctypeStr;
    }
    return s;
}

// The frames page has no case in NextBtnClick's switch, so its check runs here. Done is set before
// building, so a failed build followed by Cancel still closes the project.
bool TNewProjForm::Finish() {
    if (!CheckFrames()) return false;
    const TNewProjectSpec s = Spec();
    // Each file the builder reports is added through the main form's AddFiles command, after the
    // popup node is cleared; the root and the integer argument are ignored.
    const TFileAdder adder = [this](TProjectRoot &root, const QString &file, int) {
        if (!main_) return;
        main_->SetPopupNode(nullptr);
        Q_UNUSED(root);
        main_->Launch(TDialogCommand::AddFiles, file);
    };
    Done = true;
    // A non-empty result is the builder's error text; the dialog stays on the last page. On
    // success the project is closed and then reopened from its file in the main form.
    if (!BuildNewProject(s, PageMaker, adder).isEmpty()) return false;
    CloseProject();
    accept();
    if (main_) main_->OpenFile(s.FileName);
    return true;
}

// The check chosen belongs to the page being left. On the last page, index 4, Next runs Finish
// instead of moving on.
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
    // Moving from page 3 to page 4, which equals PageCount - 1, changes the Next button's caption
    // to the finishing one.
    if (page + 1 == PageCount - 1) NextBtn->setText(QStringLiteral("&Готово"));
    UpdateCaption();
}

// Does nothing on the first page. Leaving the last page restores the Next caption, and Back is
// disabled on arriving at page 0.
void TNewProjForm::BackBtnClick() {
    const int page = Notebook->currentIndex();
    if (page == 0) return;
    if (page == PageCount - 1) NextBtn->setText(QStringLiteral("&Далее >"));
    Notebook->setCurrentIndex(page - 1);
    BackBtn->setEnabled(page - 1 > 0);
    UpdateCaption();
}

// Does nothing while a project is open; the argument is ignored and the wizard runs modally.
void LaunchNewProject(TMainForm &form, const QString &) {
    if (CurProject) return;
    TNewProjForm dialog(&form, &form);
    dialog.exec();
}
