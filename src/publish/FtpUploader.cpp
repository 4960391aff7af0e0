#include "publish/FtpUploader.h"

#include "publish/FtpPlan.h"

#include <QFileInfo>

// The kind of CGI scripts, which get their execute mode on the server.
static constexpr int CgiUnitType = 5;

bool TFtpUploader::ConnectSite(const TFTPInfo &info)
{
    CurDir.clear();
    CurSubDir.clear();
    BinaryMode = info.FTPbinary;
    Notice.clear();
    Watch = TNoticeWatch();
    auto log = Session.OnLog;
    Session.OnLog = [this, log](const QString &line) {
        if (line.startsWith(QStringLiteral("< ")) && Notice.isEmpty())
            Notice = Watch.Feed(line.mid(2));
        if (log)
            log(line);
    };
    const bool ok = Session.Connect(info);
    Session.OnLog = log;
    if (!ok)
        Error = Session.LastError();
    return ok;
}

bool TFtpUploader::SendUnit(TUnit &unit, const TDecoration &decoration, const QString &rootFolder)
{
    if (Session.Dead()) {
        Error = Session.Aborted() ? QStringLiteral("Aborted") : QStringLiteral("The connection is closed");
        return false;
    }
    // Taken before the file is read: a save during the upload still counts as a change.
    const TDateTime started = Now();
    const TPreparedUpload prepared = PrepareUpload(unit, decoration, rootFolder, BinaryMode);
    if (!prepared.Error.isEmpty()) {
        Error = prepared.Error;
        return false;
    }
    const QString name = QFileInfo(unit.FilePath).fileName();
    QStringList post;
    if (unit.UnitType.TypeIndex == CgiUnitType)
        post << QStringLiteral("*SITE chmod 755 ") + name;
    if (!Session.Send(PlanFolderWalk(CurDir, CurSubDir, unit.Dir, unit.SubDir), name,
                      prepared.Bytes, prepared.Ascii, post)) {
        Error = Session.LastError();
        return false;
    }
    unit.UploadTime = started;
    CurDir = unit.Dir;
    CurSubDir = unit.SubDir;
    if (CurProject)
        CurProject->Modified = true;
    return true;
}
