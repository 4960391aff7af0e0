#include "platform/ui/QtPrompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <utility>
#include <vector>

namespace {

QWidget *owner() { return QApplication::activeWindow(); }

QString titleOr(const QString &caption) { return caption.isEmpty() ? QCoreApplication::applicationName() : caption; }

using ButtonList = std::vector<std::pair<QMessageBox::StandardButton, MsgResult>>;

ButtonList buttonsOf(MsgButtons b) {
    using SB = QMessageBox::StandardButton;
    switch (b) {
    case MsgButtons::Ok: return {{SB::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{SB::Ok, MsgResult::Ok}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}};
    case MsgButtons::YesCancel: return {{SB::Yes, MsgResult::Yes}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNoCancel:
        return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel: return {{SB::Retry, MsgResult::Retry}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{SB::Abort, MsgResult::Abort}, {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancelAll:
        return {{SB::Yes, MsgResult::Yes},
                {SB::No, MsgResult::No},
                {SB::Cancel, MsgResult::Cancel},
                {SB::YesToAll, MsgResult::All}};
    }
    return {{SB::Ok, MsgResult::Ok}};
}

// What closing the box without a button answers.
MsgResult escapeResult(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Cancel;
    }
}

}   // namespace

QtPrompt::QtPrompt() = default;

QString QtPrompt::QtFilter(const QString &windowsFilter) {
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // A name that shows its patterns ("All (*.*)") gets the converted
        // list in their place: one pattern list per filter.
        const qsizetype open = name.lastIndexOf(u'(');
        if (name.endsWith(u')') && open > 0 && name.indexOf(u'*', open) > open) name = name.left(open).trimmed();
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
                const QString t = p.trimmed();
                if (t.isEmpty()) continue;
                // "*.*" means every file on Windows, extension or not.
                patterns << (t == u"*.*" ? QStringLiteral("*") : t);
            }
        if (name.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        filters << (name.isEmpty() ? patterns.join(u' ') : name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QMessageBox> QtPrompt::MakeMessageBox(QWidget *parent, const QString &text, const QString &caption,
                                                      MsgIcon icon, MsgButtons buttons, std::optional<QPoint> at,
                                                      std::optional<MsgResult> defaultButton) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOr(caption));
    box->setTextFormat(Qt::PlainText);   // file names and markup are shown as they are
    box->setText(text);
    switch (icon) {
    case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box->setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    }
    const ButtonList list = buttonsOf(buttons);
    QMessageBox::StandardButtons set;
    for (const auto &b : list) set |= b.first;
    box->setStandardButtons(set);
    box->setDefaultButton(list.front().first);
    for (const auto &b : list)
        if (b.second == defaultButton) box->setDefaultButton(b.first);
    for (const auto &b : list)
        if (b.second == escapeResult(buttons)) box->setEscapeButton(b.first);
    if (QAbstractButton *all = box->button(QMessageBox::YesToAll)) all->setText(QObject::tr("&All"));
    // A box that was moved keeps its place when it shows.
    if (at) box->move(*at);
    return box;
}

MsgResult QtPrompt::ResultOf(const QMessageBox &box, MsgButtons buttons) {
    QAbstractButton *clicked = box.clickedButton();
    if (clicked) {
        const auto sb = box.standardButton(clicked);
        for (const auto &b : buttonsOf(buttons))
            if (b.first == sb) return b.second;
    }
    return escapeResult(buttons);
}

MsgResult QtPrompt::Ask(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                        std::optional<QPoint> at, std::optional<MsgResult> defaultButton) {
    auto box = MakeMessageBox(owner(), text, caption, icon, buttons, at, defaultButton);
    box->exec();
    return ResultOf(*box, buttons);
}

MsgResult QtPrompt::Message(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons) {
    return Ask(text, caption, icon, buttons, std::nullopt, std::nullopt);
}

MsgResult QtPrompt::MessageAt(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                              QPoint at) {
    return Ask(text, caption, icon, buttons, at, std::nullopt);
}

MsgResult QtPrompt::MessageWithDefault(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                                       MsgResult defaultButton) {
    return Ask(text, caption, icon, buttons, std::nullopt, defaultButton);
}

void QtPrompt::SetUpFileDialog(QFileDialog &dialog, const FileDialogOptions &opts, bool save) {
    dialog.setWindowTitle(opts.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save               ? QFileDialog::AnyFile
                       : opts.multiSelect ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !opts.overwritePrompt);
    if (!opts.defaultExt.isEmpty()) {
        QString ext = opts.defaultExt;
        if (ext.startsWith(u'.')) ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
    }
    const QString filter = QtFilter(opts.filter);
    if (!filter.isEmpty()) {
        const QStringList names = filter.split(QStringLiteral(";;"));
        dialog.setNameFilters(names);
        const int i = qBound(1, opts.filterIndex, int(names.size())) - 1;
        dialog.selectNameFilter(names[i]);
    }
    if (!opts.folder.isEmpty()) dialog.setDirectory(opts.folder);
    if (!opts.fileName.isEmpty()) {
        if (QFileInfo(opts.fileName).isAbsolute()) dialog.setDirectory(QFileInfo(opts.fileName).absolutePath());
        dialog.selectFile(QFileInfo(opts.fileName).isAbsolute() ? QFileInfo(opts.fileName).fileName() : opts.fileName);
    }
}

QStringList QtPrompt::OpenFiles(const FileDialogOptions &opts) {
    QFileDialog dialog(owner());
    SetUpFileDialog(dialog, opts, false);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QString QtPrompt::SaveFile(const FileDialogOptions &opts) {
    QFileDialog dialog(owner());
    SetUpFileDialog(dialog, opts, true);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString QtPrompt::ChooseFolder(const QString &title, const QString &folder) {
    return QFileDialog::getExistingDirectory(owner(), title, folder);
}

bool QtPrompt::ChooseColor(QColor &color) {
    const QColor c = QColorDialog::getColor(color, owner());
    if (!c.isValid()) return false;
    color = c;
    return true;
}

bool QtPrompt::InputText(const QString &caption, const QString &label, QString &value) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), titleOr(caption), label, QLineEdit::Normal, value, &ok);
    if (!ok) return false;
    value = text;
    return true;
}
