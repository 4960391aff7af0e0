#include "markupdlg/copy_core.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "projectdlg/addfile_core.h"
#include <QFileInfo>
#include <QUrl>

QString CopyTargetBeside(const QString &source, const QString &docFileName) {
    if (docFileName.isEmpty()) return QString();
    return QFileInfo(docFileName).absolutePath() + QLatin1Char('/') + QFileInfo(source).fileName();
}

TCopyResult CopyBesideDocument(const QString &source, const QString &docFileName, QString &target,
                               const QString &question) {
    target = CopyTargetBeside(source, docFileName);
    if (target.isEmpty()) return TCopyResult::NoDocument;
    const WriteFailureLog log;
    switch (PlaceItemFile(source, target, question)) {
    case TPlaceResult::Copied: return TCopyResult::Copied;
    case TPlaceResult::SameFile: return TCopyResult::SameFile;
    case TPlaceResult::Refused: return TCopyResult::Declined;
    case TPlaceResult::Failed: break;
    }
    ShowError(WithReason(QStringLiteral("Не удалось скопировать файл ") + source + QStringLiteral(" в ") + target,
                         WriteFailureText(log.Of(target))));
    return TCopyResult::Failed;
}

QString LocalFileURL(const QString &path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}
