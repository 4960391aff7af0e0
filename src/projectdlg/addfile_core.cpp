#include "projectdlg/addfile_core.h"
#include "model/FilesOpt.h"
#include "model/znPclasses.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "shelltree/ShellPidl_core.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include "utilities/zltprocs.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>

QString OverwriteQuestion(const QString &target) {
    return QStringLiteral("Перезаписать существующий файл ") + target + QStringLiteral("?");
}

TPlaceResult PlaceItemFile(const QString &source, const QString &target, const QString &question) {
    // Refused before any write, and noted as a write's failure would be.
    if (!QFileInfo(source).isFile()) {
        WriteFailureLog::Note(target, {WriteStep::ReadSource, 0, source});
        return TPlaceResult::Failed;
    }
    if (QFileInfo(target).isDir()) {
        WriteFailureLog::Note(target, {WriteStep::Target, EISDIR, target});
        return TPlaceResult::Failed;
    }
    if (IsSameFile(source, target)) return TPlaceResult::SameFile;
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        const MsgResult r = Prompt().Message(question.isEmpty() ? OverwriteQuestion(target) : question, QString(),
                                             MsgIcon::Warning, MsgButtons::YesNo);
        if (r != MsgResult::Yes) return TPlaceResult::Refused;
    }
    return CopyFileOver(source, target) ? TPlaceResult::Copied : TPlaceResult::Failed;
}

int TypeOfFileName(const QString &name, const TFilesOpt &table) {
    const QString ext = ExtractFileExtNoDot(name);
    const int id = ext.isEmpty() ? -1 : table.GetExtId(ext);
    if (id >= 0) return id;
    return table.Count() > 0 ? table.Count() - 1 : MaxUnitTypes - 1;
}

int AddedItemType(bool oneFile, int chosenType, const QString &name, const TFilesOpt &table) {
    if (oneFile && chosenType >= 0) return chosenType;
    return TypeOfFileName(name, table);
}

bool OpensInTab(bool openChecked, int itemType) {
    return openChecked && itemType >= 0 && itemType < FirstBinaryUnitType;
}

QString TypedItemName(const QString &typed, const QString &ext) {
    if (typed.isEmpty()) return QString();
    // Without an extension to add the name stays as typed ("README", not "README.").
    const QString name = ext.isEmpty() ? typed : AddDefaultExt(typed, ext);
    return IsPlainFileName(name) ? name : QString();
}

QList<TFileFilter> AddFileFilters(const TFilesOpt &table) {
    QList<TFileFilter> filters;
    for (const TFileType &type : table.Types) {
        TFileFilter f{type.Name, {}};
        for (const TFileExt &ext : type.Exts.Items)
            if (!ext.Ext.isEmpty()) f.Masks << QStringLiteral("*.") + ext.Ext;
        filters << f;
    }
    filters << TFileFilter{QStringLiteral("All (*.*)"), {QStringLiteral("*")}};
    return filters;
}

QStringList ListFolderFiles(const QString &folder, const QStringList &masks) {
    if (folder.isEmpty() || masks.isEmpty() || !QFileInfo(folder).isDir()) return {};
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (MatchesMaskList(fi.fileName(), masks)) names << fi.fileName();
    return names;
}

void RemoveDuplicateNames(QStringList &names, const QString &mask) {
    if (names.size() < 2 || mask == QLatin1String("*.*")) return;
    for (qsizetype i = 0; i + 1 < names.size(); ++i)
        if (names[i + 1] == names[i]) names.removeAt(i + 1);
}

QString SizeBytesText(qint64 bytes) {
    return QString::number(bytes) + QStringLiteral(" bytes") + FormatSizeSuffix(double(bytes));
}

QString AddFileSizeText(qint64 bytes) { return QStringLiteral("Size ") + SizeBytesText(bytes); }
