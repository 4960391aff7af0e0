#include "projectdlg/DialogParts.h"
#include "mainwin/DialogHost.h"
#include "model/znPclasses.h"
#include "model/SysUser.h"
#include "model/znclasses.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include "utilities/ui/LangApply.h"
#include "model/EditorOpts.h"
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget *parent) : QWidget(parent) {
    Edit = new QLineEdit(this);
    BrowseBtn = new QToolButton(this);
    BrowseBtn->setText(QStringLiteral("..."));
    BrowseBtn->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Edit, 1);
    layout->addWidget(BrowseBtn);
    setFocusProxy(Edit);
    connect(BrowseBtn, &QToolButton::clicked, this, [this] { Browse(); });
}

QString TFileNameEdit::text() const { return Edit->text(); }

void TFileNameEdit::setText(const QString &text) { Edit->setText(text); }

bool TFileNameEdit::Browse() {
    FileDialogOptions opts;
    const QFileInfo current(text());
    opts.folder = !text().isEmpty() && current.isAbsolute() ? current.absolutePath() : InitialDir;
    opts.fileName = text().isEmpty() ? QString() : current.fileName();
    opts.filter = Filter;
    opts.defaultExt = DefaultExt;
    opts.overwritePrompt = false;
    const QStringList files = SaveDialog ? QStringList{Prompt().SaveFile(opts)} : Prompt().OpenFiles(opts);
    const bool accepted = !files.isEmpty() && !files.first().isEmpty();
    if (accepted) setText(files.first());
    emit AfterDialog(accepted);
    return accepted;
}

void TPageDefaultBoxes::BuildPageDefaultBoxes(QWidget *parent, const QStringList &charsets) {
    SearchBox = Named(new QGroupBox(QStringLiteral("Search engines"), parent), "SearchBox");
    KeyChk = Named(new QCheckBox(QStringLiteral("Keywords"), SearchBox), "KeyChk");
    KeyEd = Named(new QLineEdit(SearchBox), "KeyEd");
    DescrChk = Named(new QCheckBox(QStringLiteral("Description"), SearchBox), "DescrChk");
    DescrEd = Named(new QLineEdit(SearchBox), "DescrEd");
    auto *search = new QGridLayout(SearchBox);
    search->addWidget(KeyChk, 0, 0);
    search->addWidget(KeyEd, 0, 1);
    search->addWidget(DescrChk, 1, 0);
    search->addWidget(DescrEd, 1, 1);
    search->setColumnStretch(1, 1);

    InsertBox = Named(new QGroupBox(QStringLiteral("Insert files"), parent), "InsertBox");
    ToHeadChk = Named(new QCheckBox(QStringLiteral("Insert into HEAD"), InsertBox), "ToHeadChk");
    ToHeadFnEd = Named(new TFileNameEdit(InsertBox), "ToHeadFnEd");
    ToBodyChk = Named(new QCheckBox(QStringLiteral("Insert into BODY"), InsertBox), "ToBodyChk");
    ToBodyFnEd = Named(new TFileNameEdit(InsertBox), "ToBodyFnEd");
    auto *inserts = new QGridLayout(InsertBox);
    inserts->addWidget(ToHeadChk, 0, 0);
    inserts->addWidget(ToHeadFnEd, 0, 1);
    inserts->addWidget(ToBodyChk, 1, 0);
    inserts->addWidget(ToBodyFnEd, 1, 1);
    inserts->setColumnStretch(1, 1);

    LocalBox = Named(new QGroupBox(QStringLiteral("Localization"), parent), "LocalBox");
    LangBox = Named(new QComboBox(LocalBox), "LangBox");
    LangBox->setEditable(true);
    AddValueItems(LangBox, LanguageNames());
    CharsetNameBox = Named(new QComboBox(LocalBox), "CharsetNameBox");
    CharsetNameBox->setEditable(true);
    CharsetNameBox->addItems(charsets);
    LangLbl = Named(new QLabel(QStringLiteral("Language:"), LocalBox), "LangLbl");
    LangLbl->setBuddy(LangBox);
    CharsetLbl = Named(new QLabel(QStringLiteral("Charset:"), LocalBox), "CharsetLbl");
    CharsetLbl->setBuddy(CharsetNameBox);
    AddCharsetChk = Named(new QCheckBox(QStringLiteral("Add charset information to HEAD"), LocalBox), "AddCharsetChk");
    AddCharsetChk->setChecked(true);
    CharsetOnCreateR = Named(new QRadioButton(QStringLiteral("on file creating"), LocalBox), "CharsetOnCreateR");
    CharsetOnCreateR->setChecked(true);
    CharsetOnFtpR = Named(new QRadioButton(QStringLiteral("on FTP to server"), LocalBox), "CharsetOnFtpR");
    ConvertOnFtpChk =
        Named(new QCheckBox(QStringLiteral("Convert text to the charset on FTP"), LocalBox), "ConvertOnFtpChk");
    auto *local = new QGridLayout(LocalBox);
    local->addWidget(LangLbl, 0, 0);
    local->addWidget(LangBox, 0, 1);
    local->addWidget(CharsetLbl, 0, 2);
    local->addWidget(CharsetNameBox, 0, 3);
    local->addWidget(AddCharsetChk, 1, 0, 1, 4);
    local->addWidget(CharsetOnCreateR, 2, 1);
    local->addWidget(CharsetOnFtpR, 2, 3);
    local->addWidget(ConvertOnFtpChk, 3, 0, 1, 4);
}

TWizardButtons AddWizardButtons(QWidget *dialog, QBoxLayout *layout, QWidget *extra) {
    TWizardButtons b;
    b.Help = Named(new QPushButton(QStringLiteral("&Help"), dialog), "HelpBtn");
    b.Back = Named(new QPushButton(QStringLiteral("< &Назад"), dialog), "BackBtn");
    b.Next = Named(new QPushButton(QStringLiteral("&Далее >"), dialog), "NextBtn");
    b.Cancel = Named(new QPushButton(QStringLiteral("Cancel"), dialog), "CancelBtn");
    b.Back->setEnabled(false);
    b.Next->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(b.Help);
    if (extra) row->addWidget(extra);
    row->addStretch();
    row->addWidget(b.Back);
    row->addWidget(b.Next);
    row->addWidget(b.Cancel);
    layout->addLayout(row);
    return b;
}

void ChooseColorInto(QLineEdit *edit) {
    const int c = HTMLToColor(edit->text());
    QColor color(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    if (Prompt().ChooseColor(color))
        edit->setText(ColorToHTML(color.red() | (color.green() << 8) | (color.blue() << 16)));
}

QMenu *MakeBrowseMenu(QWidget *owner, const std::function<void(const QString &program)> &show) {
    auto *menu = Named(new QMenu(owner), "BrowsePM");
    const auto item = [&](const char *name, const char *caption, const QString &program, bool visible) {
        QAction *a = Named(menu->addAction(QString::fromLatin1(caption)), name);
        a->setVisible(visible);
        QObject::connect(a, &QAction::triggered, owner, [show, program] { show(program); });
    };
    item("Netscape1", "Netscape", SysUser ? SysUser->NCPath : QString(), true);
    item("MSIE1", "Internet Explorer", SysUser ? SysUser->IEPath : QString(), true);
    item("OverPM1", "Browser 1", SysUser ? SysUser->OB1Path : QString(), SysUser && !SysUser->OB1Path.isEmpty());
    item("OverPM2", "Browser 2", SysUser ? SysUser->OB2Path : QString(), SysUser && !SysUser->OB2Path.isEmpty());
    return menu;
}

bool CommandLocation(IDialogHost &host, TProjectRoot *&root, TDir *&dir, QString &subDir) {
    root = nullptr;
    dir = nullptr;
    subDir.clear();
    if (!CurProject) return false;
    if (TNodeLocation place; host.CommandPlace(place)) {
        root = place.Root;
        dir = place.Dir;
        subDir = place.SubDir;
    } else if (const TUnit *unit = host.DocumentItem()) {
        root = CurProject->GetRoot(unit->RootIndex);
        dir = CurProject->FindDir(unit->RootIndex, unit->Dir);
        subDir = unit->SubDir;
    }
    return root != nullptr;
}
