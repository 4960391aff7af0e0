/*
 * Builds the file-name edit: a line edit with a small browse button beside it. The button, or a
 * direct call to Browse, opens the prompt service's open dialog seeded from the current text,
 * writes the first chosen file back into the edit and emits AfterDialog whether or not a file was
 * picked.
 */
#include "wizards/DialogParts.h"
#include "platform/Prompt.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget *parent) : QWidget(parent) {
    Edit = new QLineEdit(this);
    BrowseBtn = new QToolButton(this);
    BrowseBtn->setText(QStringLiteral("..."));
    // The button stays out of the Tab order, so keyboard focus only ever lands in Edit, which the
    // widget forwards focus to through its focus proxy.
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
    // An absolute path opens the dialog in its own folder with its name preselected:
    // "/home/u/a.css" starts in "/home/u" with "a.css". A relative or empty text starts in
    // InitialDir.
    opts.folder = !text().isEmpty() && current.isAbsolute() ? current.absolutePath() : InitialDir;
    opts.fileName = text().isEmpty() ? QString() : current.fileName();
    opts.filter = Filter;
    opts.defaultExt = DefaultExt;
    const QStringList files = Prompt().OpenFiles(opts);
    const bool accepted = !files.isEmpty();
    // When the dialog returns several files, only the first becomes the text.
    if (accepted) setText(files.first());
    emit AfterDialog(accepted);
    return accepted;
}
