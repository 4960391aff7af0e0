/*
 * Copies a file into the folder of the open document under its own name, and turns paths into file
 * URLs. CopyBesideDocument derives the target with CopyTargetBeside, skips a copy onto itself,
 * asks before overwriting, reports a failed copy, and returns the case that ended it.
 */
#include "wizards/copycore.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include <QFileInfo>
#include <QUrl>

QString CopyTargetBeside(const QString &source, const QString &docFileName) {
    // An unsaved document has no file name, so there is no folder to copy beside and the empty
    // target signals NoDocument.
    if (docFileName.isEmpty()) return QString();
    return QFileInfo(docFileName).absolutePath() + QLatin1Char('/') + QFileInfo(source).fileName();
}

TCopyResult CopyBesideDocument(const QString &source, const QString &docFileName, QString &target) {
    target = CopyTargetBeside(source, docFileName);
    if (target.isEmpty()) return TCopyResult::NoDocument;
    // A source that already is the target is never copied onto itself and never triggers the
    // overwrite question.
    if (IsSameFile(source, target)) return TCopyResult::SameFile;
    if (QFileInfo::exists(target) &&
        AskYesNo(QStringLiteral("Перезаписать существующий файл ") + target + QStringLiteral("?")) != MsgResult::Yes)
        return TCopyResult::Declined;
    if (!CopyFileOver(source, target)) {
        ShowError(QStringLiteral("Не удалось скопировать файл ") + source + QStringLiteral(" в ") + target);
        return TCopyResult::Failed;
    }
    return TCopyResult::Copied;
}

QString LocalFileURL(const QString &path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}
