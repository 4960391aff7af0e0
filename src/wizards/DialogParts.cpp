#include "wizards/DialogParts.h"
#include "platform/Prompt.h"
#include "model/SysUser.h"
#include "model/znclasses.h"
#include <QMenu>
#include "utilities/qorStr.h"
#include <QColor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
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
    const QStringList files = Prompt().OpenFiles(opts);
    const bool accepted = !files.isEmpty();
    if (accepted) setText(files.first());
    emit AfterDialog(accepted);
    return accepted;
}

bool AskOverwrite(const QString &path) {
    return AskYesNo(QStringLiteral("Перезаписать существующий файл ") + path + u'?') == MsgResult::Yes;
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
