// The pages of the preferences dialog: their controls and how each reacts
// to the user at once (previews, locked boxes). The captions are the
// layout's; the language file gives them in Russian.
#include "mainwin/MyEdit.h"
#include "mainwin/pref.h"
#include "mainwin/pref_colorbox.h"
#include "model/EditorOpts.h"
#include "platform/Prompt.h"
#include "utilities/ui/LangApply.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression; the name is converted as Latin-1, so names passed here are plain ASCII
// literals.
template <typename W> W *named(W *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Thin creators for the common widget kinds; each takes the object name first and returns a new
// widget with no parent, which gets its parent once a layout installed on a widget places it.
QCheckBox *check(const char *name, const QString &text) { return named(new QCheckBox(text), name); }
QLabel *label(const char *name, const QString &text) { return named(new QLabel(text), name); }
QLineEdit *edit(const char *name) { return named(new QLineEdit, name); }
QPushButton *button(const char *name, const QString &text) { return named(new QPushButton(text), name); }
QGroupBox *group(const char *name, const QString &title) { return named(new QGroupBox(title), name); }

QWidget *page(const char *name) { return named(new QWidget, name); }

// A file-name field with its browse button "<name>Btn", which opens the
// open dialog with the filter and, when a file was chosen, calls done.
QWidget *fileEdit(QLineEdit *&field, const char *name, const QString &filter,
                  std::function<void(const QString &)> done = {}) {
    // field is a reference to the caller's pointer, so the new line edit lands straight in the
    // form member passed in; the browse button's name is that name plus "Btn", e.g. "NetscapeEd"
    // gives "NetscapeEdBtn".
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    field = edit(name);
    auto *browse = named(new QToolButton, (QByteArray(name) + "Btn").constData());
    browse->setText(QStringLiteral("..."));
    row->addWidget(field, 1);
    row->addWidget(browse);
    // The lambda keeps a copy of the pointer, not the reference to the member, and uses box as its
    // context, so the connection ends when the row widget is destroyed.
    QLineEdit *target = field;
    QObject::connect(browse, &QToolButton::clicked, box, [target, filter, done] {
        // The dialog starts from the field's current text. A cancelled dialog yields an empty list
        // and changes nothing, and of several chosen files only the first is used. With done
        // given, the field is not written here and the callback alone decides what happens to the
        // file.
        FileDialogOptions o;
        o.filter = filter;
        o.fileName = target->text();
        const QStringList files = Prompt().OpenFiles(o);
        if (files.isEmpty()) return;
        if (done) done(files.first());
        else target->setText(files.first());
    });
    return box;
}

// Filter entries are written as caption|pattern pairs joined by '|', so this can be appended after
// another pair that ends in '|', as the Advanced page does.
const QString kAllFiles = QStringLiteral("All files (*.*)|*.*");

// Two lists side by side under their captions.
QGridLayout *twoLists(QLabel *leftCaption, QListWidget *left, QLabel *rightCaption, QListWidget *right) {
    // Row 0 holds the captions and row 1 the lists in columns 0 and 1; callers may add more cells,
    // such as the Colors page putting its form at row 1, column 2.
    auto *grid = new QGridLayout;
    grid->addWidget(leftCaption, 0, 0);
    grid->addWidget(rightCaption, 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(right, 1, 1);
    return grid;
}
}   // namespace

void TPrefForm::BuildPages() {
    // Braced initialisation runs the builders left to right, and each page's index in PropBook is
    // its place in this list, so reordering these calls changes which index shows which page.
    QWidget *pages[PrefPageCount] = {
        BuildAppearancePage(), BuildOnStartPage(), BuildOnClosePage(), BuildEditorPage(), BuildColorsPage(),
        BuildSyntaxPage(),     BuildPanelsPage(),  BuildButtonsPage(), BuildSystemPage(), BuildApplicationsPage(),
        BuildFilesPage(),      BuildUserPage(),    BuildAdvancedPage()};
    for (QWidget *p : pages) PropBook->addWidget(p);
}

QWidget *TPrefForm::BuildAppearancePage() {
    QWidget *p = page("Appearance");
    auto *g = group("AppearGrp", tr("Show"));
    auto *l = new QVBoxLayout(g);
    ConsoleChk = check("ConsoleChk", tr("Console and messages"));
    StatusChk = check("StatusChk", tr("Status bar"));
    FileToolChk = check("FileToolChk", tr("File tool bar"));
    EditToolChk = check("EditToolChk", tr("Edit tool bar"));
    BrowsToolChk = check("BrowsToolChk", tr("Browse tool bar"));
    ProjToolChk = check("ProjToolChk", tr("Project tool bar"));
    for (QWidget *w : {ConsoleChk, StatusChk, FileToolChk, EditToolChk, BrowsToolChk, ProjToolChk}) l->addWidget(w);
    auto *v = new QVBoxLayout(p);
    v->addWidget(g);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildOnStartPage() {
    QWidget *p = page("OnStart");
    // Item positions are the indices currentIndex reports, from 0 for "Do nothing" to 7 for the
    // open-file dialog, so inserting an item shifts every later index.
    StartBox = named(new QComboBox, "StartBox");
    StartBox->addItems({tr("Do nothing"), tr("Show welcome screen"), tr("Begin to create new project"),
                        tr("Begin to create new file"), tr("Load last edited project"), tr("Load last edited file"),
                        tr("Show \"Open project\" dialog"), tr("Show \"Open file\" dialog")});
    auto *v = new QVBoxLayout(p);
    v->addWidget(label("StartLbl", tr("When the program starts:")));
    v->addWidget(StartBox);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildOnClosePage() {
    QWidget *p = page("OnClose");
    auto *g = group("SaveGrp", tr("Save on exit"));
    auto *l = new QVBoxLayout(g);
    CUserSaveChk = check("CUserSaveChk", tr("My settings"));
    AppUserSaveChk = check("AppUserSaveChk", tr("Owner's settings and file types"));
    SysUserSaveChk = check("SysUserSaveChk", tr("Programs, recent files and window places"));
    for (QWidget *w : {CUserSaveChk, AppUserSaveChk, SysUserSaveChk}) l->addWidget(w);
    auto *v = new QVBoxLayout(p);
    v->addWidget(g);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildEditorPage() {
    QWidget *p = page("Editor");
    DefFgColorBox = new TColorComboBox("DefFgColorBox");
    DefBgColorBox = new TColorComboBox("DefBgColorBox");
    DefFontNameBox = named(new QComboBox, "DefFontNameBox");
    DefFontSizeSpn = named(new QSpinBox, "DefFontSizeSpn");
    // Ranges and defaults are set before any signal is connected below, so filling the controls
    // here never calls ChangeDefAttr while the page is half built; the same holds for addItems,
    // which moves a combo box from index -1 to 0.
    DefFontSizeSpn->setRange(6, 24);
    DefFontSizeSpn->setValue(10);
    DefFontStyleBox = named(new QComboBox, "DefFontStyleBox");
    DefFontStyleBox->addItems({tr("Plain"), tr("Bold"), tr("Italics"), tr("Bold Italics")});
    RightEdgeChk = check("RightEdgeChk", tr("Right edge at column"));
    RightEdgeSzSpn = named(new QSpinBox, "RightEdgeSzSpn");
    RightEdgeSzSpn->setRange(0, 199);
    RightEdgeSzSpn->setValue(80);
    // Line breaking only applies with a right edge, so the box starts disabled and only the
    // RightEdgeChk handler below turns it on or off; toggled fires only on a change, so it stays
    // disabled until that box is actually ticked.
    BeakLineChk = check("BeakLineChk", tr("Break lines at the edge"));
    BeakLineChk->setEnabled(false);
    AdvHlChk = check("AdvHlChk", tr("Enhanced HTML highlighting"));
    // SampleEd is a read-only preview; every editor control connected below ends in ChangeDefAttr,
    // so any change of font, size, style, colours or edge runs it.
    SampleEd = new TMyEdit;
    SampleEd->setObjectName(QStringLiteral("SampleEd"));
    SampleEd->setReadOnly(true);

    auto *grid = new QGridLayout;
    grid->addWidget(label("DefFontNameLbl", tr("Font:")), 0, 0);
    // The font name spans columns 1 to 3, while size and style, and text and background colours,
    // share rows as label-control pairs.
    grid->addWidget(DefFontNameBox, 0, 1, 1, 3);
    grid->addWidget(label("DefFontSizeLbl", tr("Size:")), 1, 0);
    grid->addWidget(DefFontSizeSpn, 1, 1);
    grid->addWidget(label("DefFontStyleLbl", tr("Style:")), 1, 2);
    grid->addWidget(DefFontStyleBox, 1, 3);
    grid->addWidget(label("DefFgColorLbl", tr("Text:")), 2, 0);
    grid->addWidget(DefFgColorBox, 2, 1);
    grid->addWidget(label("DefBgColorLbl", tr("Background:")), 2, 2);
    grid->addWidget(DefBgColorBox, 2, 3);
    auto *edge = new QHBoxLayout;
    edge->addWidget(RightEdgeChk);
    edge->addWidget(RightEdgeSzSpn);
    edge->addStretch();
    auto *v = new QVBoxLayout(p);
    v->addLayout(grid);
    v->addLayout(edge);
    v->addWidget(BeakLineChk);
    v->addWidget(AdvHlChk);
    v->addWidget(SampleEd, 1);

    for (TColorComboBox *b : {DefFgColorBox, DefBgColorBox})
        connect(b, &TColorComboBox::valueChanged, this, &TPrefForm::ChangeDefAttr);
    connect(DefFontNameBox, &QComboBox::currentIndexChanged, this, &TPrefForm::ChangeDefAttr);
    connect(DefFontStyleBox, &QComboBox::currentIndexChanged, this, &TPrefForm::ChangeDefAttr);
    connect(DefFontSizeSpn, &QSpinBox::valueChanged, this, &TPrefForm::ChangeDefAttr);
    connect(RightEdgeSzSpn, &QSpinBox::valueChanged, this, &TPrefForm::ChangeDefAttr);
    // The break box is enabled or disabled before ChangeDefAttr runs, so the slot sees the new
    // enabled state.
    connect(RightEdgeChk, &QCheckBox::toggled, this, [this](bool on) {
        BeakLineChk->setEnabled(on);
        ChangeDefAttr();
    });
    connect(BeakLineChk, &QCheckBox::toggled, this, &TPrefForm::ChangeDefAttr);
    return p;
}

QWidget *TPrefForm::BuildColorsPage() {
    QWidget *p = page("Colors");
    LangList = named(new QListWidget, "LangList");
    // The language list is capped at 110 pixels so the element list and the colour form get the
    // rest of the width.
    LangList->setMaximumWidth(110);
    AttrList = named(new QListWidget, "AttrList");
    FgColorBox = new TColorComboBox("FgColorBox");
    BgColorBox = new TColorComboBox("BgColorBox");
    FontStyleBox = named(new QComboBox, "FontStyleBox");
    FontStyleBox->addItems({tr("Plain"), tr("Bold"), tr("Italics"), tr("Bold Italics")});
    CustSampleEd = new TMyEdit;
    CustSampleEd->setObjectName(QStringLiteral("CustSampleEd"));
    CustSampleEd->setReadOnly(true);

    QGridLayout *lists =
        twoLists(label("LangLbl", tr("Language:")), LangList, label("AttrLbl", tr("Element:")), AttrList);
    auto *form = new QFormLayout;
    form->addRow(label("FgColorLbl", tr("Text:")), FgColorBox);
    form->addRow(label("BgColorLbl", tr("Background:")), BgColorBox);
    form->addRow(label("FontStyleLbl", tr("Style:")), FontStyleBox);
    // The form goes beside the lists, in the lists' row, aligned to the top; the lists get twice
    // the stretch of the custom sample below them.
    lists->addLayout(form, 1, 2, Qt::AlignTop);
    auto *v = new QVBoxLayout(p);
    v->addLayout(lists, 2);
    v->addWidget(CustSampleEd, 1);

    // currentRowChanged also fires for changes made from code, with -1 when a list is cleared, so
    // these slots run during refills as well as on clicks.
    connect(LangList, &QListWidget::currentRowChanged, this, &TPrefForm::LangListClick);
    connect(AttrList, &QListWidget::currentRowChanged, this, &TPrefForm::AttrListClick);
    for (TColorComboBox *b : {FgColorBox, BgColorBox})
        connect(b, &TColorComboBox::valueChanged, this, &TPrefForm::ChangeAttr);
    connect(FontStyleBox, &QComboBox::currentIndexChanged, this, &TPrefForm::ChangeAttr);
    return p;
}

QWidget *TPrefForm::BuildSyntaxPage() {
    QWidget *p = page("Syntax");
    UseXHTMLChk = check("UseXHTMLChk", tr("Use XHTML syntax"));
    LowercaseChk = check("LowercaseChk", tr("Tags in Lowercase"));
    MostCSSChk = check("MostCSSChk", tr("Use CSS, as possible"));
    CopyObjChk = check("CopyObjChk", tr("Copy objects to file location"));
    InsDocTypeChk = check("InsDocTypeChk", tr("Insert DOCTYPE"));
    InsTitleChk = check("InsTitleChk", tr("Insert document Title"));
    InsKeyWordsChk = check("InsKeyWordsChk", tr("Insert META-Keywords"));
    InsDescriptChk = check("InsDescriptChk", tr("Insert META-Description"));
    InsCharsetChk = check("InsCharsetChk", tr("Insert Charset name"));
    CharsetNameBox = named(new QComboBox, "CharsetNameBox");
    // Editable combo boxes let the user type a value, so the current text can be something none of
    // the items holds.
    CharsetNameBox->setEditable(true);
    CharsetNameBox->addItems({"ISO-8859-1", "ISO-8859-2", "ISO-8859-4", "ISO-8859-5", "Windows-1250", "Windows-1251",
                              "Windows-1252", "Windows-1257", "KOI8-R", "KOI8-U"});
    DoctypeBox = named(new QComboBox, "DoctypeBox");
    DoctypeBox->setEditable(true);
    DoctypeBox->addItems({"-//W3C//DTD HTML 4.01 Transitional//EN", "-//W3C//DTD HTML 4.01 Strict//EN",
                          "-//W3C//DTD HTML 4.0 Transitional//EN", "-//W3C//DTD HTML 4.0 Strict//EN",
                          "-//W3C//DTD HTML 3.2 Final//EN", "-//W3C//DTD HTML 3.2 //EN",
                          "-//W3C//DTD XHTML 1.0 Strict//EN", "-//W3C//DTD XHTML 1.1 //EN"});
    LangBox = named(new QComboBox, "LangBox");
    LangBox->setEditable(true);
    AddValueItems(LangBox, LanguageNames());

    auto *grid = new QGridLayout;
    const QList<QCheckBox *> boxes = {UseXHTMLChk, LowercaseChk,   MostCSSChk,     CopyObjChk,   InsDocTypeChk,
                                      InsTitleChk, InsKeyWordsChk, InsDescriptChk, InsCharsetChk};
    // Boxes fill column by column, five per column: index i goes to row i % 5, column i / 5, so
    // the first five take column 0 and the last four column 1; InsDescriptChk, i = 7, lands at row
    // 2, column 1.
    for (int i = 0; i < boxes.size(); ++i) grid->addWidget(boxes.at(i), i % 5, i / 5);
    auto *form = new QFormLayout;
    form->addRow(label("CharsetNameLbl", tr("Charset:")), CharsetNameBox);
    form->addRow(label("DoctypeLbl", tr("DOCTYPE:")), DoctypeBox);
    form->addRow(label("LangBoxLbl", tr("Language:")), LangBox);
    auto *v = new QVBoxLayout(p);
    v->addLayout(grid);
    v->addLayout(form);
    v->addStretch();
    // Of the syntax controls, only the XHTML box has a handler connected here.
    connect(UseXHTMLChk, &QCheckBox::toggled, this, &TPrefForm::UseXHTMLChkClick);
    return p;
}

QWidget *TPrefForm::BuildPanelsPage() {
    QWidget *p = page("Panels");
    PackChkBox = named(new QListWidget, "PackChkBox");
    PackDescrMemo = named(new QPlainTextEdit, "PackDescrMemo");
    PackDescrMemo->setReadOnly(true);
    PackFileNameEd = edit("PackFileNameEd");
    PackFileNameEd->setReadOnly(true);
    AddPkBtn = button("AddPkBtn", tr("&Add..."));
    RemovePkBtn = button("RemovePkBtn", tr("&Remove"));
    EditPkBtn = button("EditPkBtn", tr("&Edit..."));
    NewPkBtn = button("NewPkBtn", tr("&New..."));
    // Edit and New start disabled, and nothing on this page enables them.
    EditPkBtn->setEnabled(false);
    NewPkBtn->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    for (QWidget *w : {AddPkBtn, RemovePkBtn, EditPkBtn, NewPkBtn}) buttons->addWidget(w);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(PackChkBox, 1);
    top->addLayout(buttons);
    auto *v = new QVBoxLayout(p);
    v->addWidget(label("PackListLbl", tr("Packages (ticked: in use):")));
    v->addLayout(top, 2);
    v->addWidget(label("PackDescrLbl", tr("Description:")));
    v->addWidget(PackDescrMemo, 1);
    v->addWidget(PackFileNameEd);

    connect(PackChkBox, &QListWidget::currentRowChanged, this, &TPrefForm::PackChkBoxClick);
    // itemChanged fires whenever an item's data changes, ticks included, and also while code fills
    // the list; filling_ makes the handler skip those. Otherwise the changed row becomes current
    // and PackChkBoxClick runs. If it was not current, setCurrentItem already runs PackChkBoxClick
    // through currentRowChanged, so the slot runs twice; if it was, only the direct call runs.
    connect(PackChkBox, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (filling_) return;
        PackChkBox->setCurrentItem(item);
        PackChkBoxClick();
    });
    connect(AddPkBtn, &QPushButton::clicked, this, &TPrefForm::AddPkBtnClick);
    connect(RemovePkBtn, &QPushButton::clicked, this, &TPrefForm::RemovePkBtnClick);
    connect(EditPkBtn, &QPushButton::clicked, this, &TPrefForm::EditPkBtnClick);
    connect(NewPkBtn, &QPushButton::clicked, this, &TPrefForm::NewPkBtnClick);
    return p;
}

QWidget *TPrefForm::BuildButtonsPage() {
    QWidget *p = page("Buttons");
    PackListBox = named(new QListWidget, "PackListBox");
    CompsList = named(new QListWidget, "CompsList");
    HotKeyEd = named(new QKeySequenceEdit, "HotKeyEd");
    ShortNameEd = edit("ShortNameEd");
    LongNameEd = edit("LongNameEd");
    MacroMemo = named(new QPlainTextEdit, "MacroMemo");
    CompModBtn = button("CompModBtn", tr("&Modify"));

    QGridLayout *lists = twoLists(label("PackListBoxLbl", tr("Package:")), PackListBox,
                                  label("CompsListLbl", tr("Command:")), CompsList);
    auto *form = new QFormLayout;
    form->addRow(label("ShortNameLbl", tr("Menu name:")), ShortNameEd);
    form->addRow(label("LongNameLbl", tr("Hint:")), LongNameEd);
    form->addRow(label("HotKeyLbl", tr("Shortcut:")), HotKeyEd);
    auto *v = new QVBoxLayout(p);
    v->addLayout(lists, 1);
    v->addLayout(form);
    v->addWidget(label("MacroLbl", tr("Macro:")));
    v->addWidget(MacroMemo, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(CompModBtn);
    v->addLayout(row);

    connect(PackListBox, &QListWidget::currentRowChanged, this, &TPrefForm::PackListBoxClick);
    connect(CompsList, &QListWidget::currentRowChanged, this, &TPrefForm::CompsListClick);
    connect(CompModBtn, &QPushButton::clicked, this, &TPrefForm::CompModBtnClick);
    return p;
}

QWidget *TPrefForm::BuildSystemPage() {
    QWidget *p = page("System");
    InetGrp = group("InetGrp", tr("Internet"));
    FastWebChk = check("FastWebChk", tr("Preview and send items on the site by their address"));
    (new QVBoxLayout(InetGrp))->addWidget(FastWebChk);
    BackupGrp = group("BackupGrp", tr("Backup"));
    BackupChk = check("BackupChk", tr("Back up the project file before loading it"));
    (new QVBoxLayout(BackupGrp))->addWidget(BackupChk);
    auto *v = new QVBoxLayout(p);
    v->addWidget(InetGrp);
    v->addWidget(BackupGrp);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildApplicationsPage() {
    QWidget *p = page("Applications");
    // Filters use the caption|pattern form; this one matches every name with the * pattern.
    const QString programs = tr("Programs (*)|*");
    auto *browsers = group("BrowsersGrp", tr("Browsers"));
    auto *bf = new QFormLayout(browsers);
    // Each browse row is built by fileEdit without a callback, so a chosen file is written
    // straight into its field.
    bf->addRow(label("NetscapeLbl", tr("Netscape:")), fileEdit(NetscapeEd, "NetscapeEd", programs));
    bf->addRow(label("Custom1Lbl", tr("Browser 1:")), fileEdit(Custom1Ed, "Custom1Ed", programs));
    bf->addRow(label("Custom2Lbl", tr("Browser 2:")), fileEdit(Custom2Ed, "Custom2Ed", programs));
    // The two radio buttons end up children of the Browsers group, so Qt's auto-exclusivity lets
    // only one of them be checked; neither is checked when built.
    BuildIEChk = named(new QRadioButton(tr("Use as build-in")), "BuildIEChk");
    ExtIEChk = named(new QRadioButton(tr("Use external")), "ExtIEChk");
    auto *ie = new QHBoxLayout;
    ie->addWidget(BuildIEChk);
    ie->addWidget(ExtIEChk);
    bf->addRow(label("IELbl", tr("Preview:")), ie);

    auto *editors = group("GrEdGrp", tr("Picture editors"));
    auto *ef = new QFormLayout(editors);
    ef->addRow(label("GrEd1Lbl", tr("Editor 1:")), fileEdit(GrEd1Ed, "GrEd1Ed", programs));
    ef->addRow(label("GrEd2Lbl", tr("Editor 2:")), fileEdit(GrEd2Ed, "GrEd2Ed", programs));

    OverGrp = group("OverGrp", tr("Over"));
    auto *of = new QFormLayout(OverGrp);
    of->addRow(label("Over1Lbl", tr("Utility 1:")), fileEdit(Over1Ed, "Over1Ed", programs));
    of->addRow(label("Over2Lbl", tr("Utility 2:")), fileEdit(Over2Ed, "Over2Ed", programs));
    // An explicitly hidden widget stays hidden when its page is shown, so this group and its two
    // utility fields exist but are not seen until code shows the group.
    OverGrp->setVisible(false);

    auto *v = new QVBoxLayout(p);
    v->addWidget(browsers);
    v->addWidget(editors);
    v->addWidget(OverGrp);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildFilesPage() {
    QWidget *p = page("Files");
    FileTypesList = named(new QListWidget, "FileTypesList");
    FileExtList = named(new QListWidget, "FileExtList");
    ExtEd = edit("ExtEd");
    ExtContentEd = edit("ExtContentEd");
    DefExtChk = check("DefExtChk", tr("Default for this file type"));
    DefAppChk = check("DefAppChk", tr("Set this software default to open from explorer"));
    AddMenuChk = check("AddMenuChk", tr("Add \"Open with\" to the file's menu"));
    ExtModBtn = button("ExtModBtn", tr("&Modify"));
    AddExtBtn = button("AddExtBtn", tr("A&dd"));
    DelExtBtn = button("DelExtBtn", tr("De&lete"));

    QGridLayout *lists = twoLists(label("FileTypesLbl", tr("File type:")), FileTypesList,
                                  label("FileExtLbl", tr("Extensions:")), FileExtList);
    auto *form = new QFormLayout;
    form->addRow(label("ExtLbl", tr("Extension:")), ExtEd);
    form->addRow(label("ExtContentLbl", tr("Content type:")), ExtContentEd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QWidget *w : {AddExtBtn, ExtModBtn, DelExtBtn}) buttons->addWidget(w);
    auto *v = new QVBoxLayout(p);
    v->addLayout(lists, 1);
    v->addLayout(form);
    for (QWidget *w : {DefExtChk, DefAppChk, AddMenuChk}) v->addWidget(w);
    v->addLayout(buttons);

    connect(FileTypesList, &QListWidget::currentRowChanged, this, &TPrefForm::FileTypesListClick);
    connect(FileExtList, &QListWidget::currentRowChanged, this, &TPrefForm::FileExtListClick);
    connect(AddExtBtn, &QPushButton::clicked, this, &TPrefForm::AddExtBtnClick);
    connect(ExtModBtn, &QPushButton::clicked, this, &TPrefForm::ExtModBtnClick);
    connect(DelExtBtn, &QPushButton::clicked, this, &TPrefForm::DelExtBtnClick);
    return p;
}

namespace {
// The personal record's fields of the User and Advanced pages.
const struct {
    // Pointer to the TPrefForm member that receives the user's edit; owner below is the same for
    // the owner's copy, and AddPersonFields writes through both while PersonEdits reads through
    // them.
    QLineEdit *TPrefForm::*user;
    const char *userName;
    QLineEdit *TPrefForm::*owner;
    const char *ownerName;
    // Untranslated text, passed through TPrefForm::tr when the labels are built, so the user and
    // owner rows show the same translation.
    const char *caption;
} kPersonFields[] = {
    {&TPrefForm::CuFNEd, "CuFNEd", &TPrefForm::AdmFNEd, "AdmFNEd", "First name:"},
    {&TPrefForm::CuLNEd, "CuLNEd", &TPrefForm::AdmLNEd, "AdmLNEd", "Last name:"},
    {&TPrefForm::CuCtrEd, "CuCtrEd", &TPrefForm::AdmCtrEd, "AdmCtrEd", "Country:"},
    {&TPrefForm::CuZipEd, "CuZipEd", &TPrefForm::AdmZipEd, "AdmZipEd", "Zip:"},
    {&TPrefForm::CuAddrEd, "CuAddrEd", &TPrefForm::AdmAddrEd, "AdmAddrEd", "Address:"},
    {&TPrefForm::CuOrgEd, "CuOrgEd", &TPrefForm::AdmOrgEd, "AdmOrgEd", "Organization:"},
    {&TPrefForm::CuTelEd, "CuTelEd", &TPrefForm::AdmTelEd, "AdmTelEd", "Phone:"},
    {&TPrefForm::CuFaxEd, "CuFaxEd", &TPrefForm::AdmFaxEd, "AdmFaxEd", "Fax:"},
    {&TPrefForm::CuEmailEd, "CuEmailEd", &TPrefForm::AdmEmailEd, "AdmEmailEd", "E-mail:"},
    {&TPrefForm::CuIcqEd, "CuIcqEd", &TPrefForm::AdmIcqEd, "AdmIcqEd", "ICQ:"},
    {&TPrefForm::CuUrlEd, "CuUrlEd", &TPrefForm::AdmURLEd, "AdmURLEd", "URL:"},
    {&TPrefForm::CuAliasEd, "CuAliasEd", &TPrefForm::AdmAliasEd, "AdmAliasEd", "Login:"},
    {&TPrefForm::CuPassEd, "CuPassEd", &TPrefForm::AdmPassEd, "AdmPassEd", "Password:"},
};

// Builds the fields of the user (or the owner) in two columns; the labels
// are named after their fields ("CuFNEd" -> "CuFNLbl").
QList<QLabel *> AddPersonFields(TPrefForm *form, QGridLayout *grid, bool owner) {
    QList<QLabel *> labels;
    // Table order fixes the layout and the label positions: index i goes to row i / 2, column pair
    // (i % 2) * 2, so the 13 entries fill six full rows and a seventh with only Password on the
    // left; E-mail, i = 8, lands at row 4 on the left and Login, i = 11, at row 5 on the right.
    for (int i = 0; i < int(std::size(kPersonFields)); ++i) {
        const auto &f = kPersonFields[i];
        const QByteArray name = owner ? f.ownerName : f.userName;
        QLineEdit *e = edit(name.constData());
        // Writes the new edit into the TPrefForm member that the row and owner select, e.g. CuFNEd
        // or AdmFNEd.
        form->*(owner ? f.owner : f.user) = e;
        // chopped(2) drops the trailing "Ed", so "AdmEmailEd" gives "AdmEmailLbl"; the buddy
        // binding lets the label hand focus to its edit.
        QLabel *l = label((name.chopped(2) + "Lbl").constData(), TPrefForm::tr(f.caption));
        l->setBuddy(e);
        labels.append(l);
        grid->addWidget(l, i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    return labels;
}
}   // namespace

// Returns the 13 edits in table order, the user's or the owner's; it reads the members, so it
// gives the built edits only after the matching page has been built.
QList<QLineEdit *> TPrefForm::PersonEdits(bool owner) const {
    QList<QLineEdit *> edits;
    for (const auto &f : kPersonFields) edits.append(this->*(owner ? f.owner : f.user));
    return edits;
}

QWidget *TPrefForm::BuildUserPage() {
    QWidget *p = page("User");
    auto *grid = new QGridLayout;
    const QList<QLabel *> labels = AddPersonFields(this, grid, false);
    // The indices follow the table order, 8 being E-mail and 11 Login, so reordering kPersonFields
    // would make these members point at other labels.
    CuEmailLbl = labels.at(8);
    CuAliasLbl = labels.at(11);
    CuPassEd->setEchoMode(QLineEdit::Password);
    // The note is not passed through tr and starts hidden.
    HostNoteLbl = label("HostNoteLbl", QStringLiteral("Поля, необходимые для Hosting Wizard, выделены жирным."));
    HostNoteLbl->setVisible(false);
    auto *v = new QVBoxLayout(p);
    v->addLayout(grid);
    v->addWidget(HostNoteLbl);
    v->addStretch();
    return p;
}

QWidget *TPrefForm::BuildAdvancedPage() {
    QWidget *p = page("Advanced");
    AdminBox = group("AdminBox", tr("Owner"));
    auto *grid = new QGridLayout;
    // The owner's labels are not kept; only the edits reach the form, through the member pointers.
    AddPersonFields(this, grid, true);
    AdmPassEd->setEchoMode(QLineEdit::Password);
    AdmHostChk = check("AdmHostChk", tr("Host Mashine"));
    AdmAllProfChk = check("AdmAllProfChk", tr("Indivisible setup"));
    auto *ini = new QHBoxLayout;
    ini->addWidget(label("ConfFileNameLbl", tr("Users file:")));
    // The filter offers settings files and then all files; with a callback given, fileEdit does
    // not write the chosen name itself, and ConfFileNameEdAfterDialog receives it instead.
    ini->addWidget(fileEdit(ConfFileNameEd, "ConfFileNameEd", tr("Settings (*.ini)|*.ini|") + kAllFiles,
                            [this](const QString &file) { ConfFileNameEdAfterDialog(file); }),
                   1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(AdmHostChk);
    flags->addWidget(AdmAllProfChk);
    flags->addStretch();
    // The person grid, the users-file row and the flags stack inside the Owner box; Security is a
    // separate group below it.
    auto *a = new QVBoxLayout(AdminBox);
    a->addLayout(grid);
    a->addLayout(ini);
    a->addLayout(flags);

    AdmSecureBox = group("AdmSecureBox", tr("Security"));
    AdmSecureChk = check("AdmSecureChk", tr("Use passwords"));
    (new QVBoxLayout(AdmSecureBox))->addWidget(AdmSecureChk);
    auto *v = new QVBoxLayout(p);
    v->addWidget(AdminBox);
    v->addWidget(AdmSecureBox);
    v->addStretch();
    return p;
}
