#include "publish/PublishRun.h"

#include "model/ProjectHost.h"
#include "platform/Prompt.h"
#include "publish/ftpwork.h"

#include <QFileInfo>

bool IsListed(const TUnit &unit, TDateTime from, TDateTime to)
{
    return unit.Published && unit.UploadTime <= unit.ModifiedTime && from <= unit.ModifiedTime
           && unit.ModifiedTime <= to;
}

std::vector<TUnit *> ListChangedFiles(TProject &project, const std::function<bool(int)> &rootChosen,
                                      TDateTime from, TDateTime to)
{
    std::vector<TUnit *> out;
    for (int r = 0; r < project.Num_Roots(); ++r) {
        TProjectRoot *root = project.GetRoot(r);
        if (!root || !root->Uploaded || !rootChosen(r))
            continue;
        for (auto &u : root->Units) {
            u->Marked = IsListed(*u, from, to);
            if (u->Marked)
                out.push_back(u.get());
        }
    }
    return out;
}

void ReportUnsent(const TProject &project, const TUnit &unit, const QString &reason, QStringList *run)
{
    const QString line = unit.FilePath + QStringLiteral(": ") + reason;
    int index = -1;
    if (const TProjectRoot *root = project.GetRoot(unit.RootIndex))
        for (size_t i = 0; i < root->Units.size(); ++i)
            if (root->Units[i].get() == &unit)
                index = int(i);
    // A double click on the line opens the item.
    if (IProjectHost *host = ProjectHost())
        host->AddMessage(line, unit.FilePath, 0, 0, index, index >= 0 ? unit.RootIndex : -1);
    if (run)
        *run << line;
}

TPublishResult PublishRoots(TProject &project, const std::function<bool(int)> &rootChosen, QWidget *parent,
                            const bool *stop, QStringList *unsent)
{
    const TDateTime started = Now();
    bool failed = false;
    for (int r = 0; r < project.Num_Roots(); ++r) {
        TProjectRoot *root = project.GetRoot(r);
        if (!root || !root->Uploaded || !rootChosen(r))
            continue;
        if (stop && *stop)
            return TPublishResult::Stopped;
        TFTPWorkForm work(parent);
        work.FTPInfo = root->FTPInfo;
        work.RootName = root->RootAlias;
        if (!work.ConnectSite()) {
            work.Finish();
            if (!(stop && *stop))
                ShowError(work.LastError());
            return TPublishResult::Stopped;
        }
        qint64 total = 0;
        for (auto &u : root->Units)
            if (u->Marked)
                total += QFileInfo(u->FilePath).size();
        work.SetTotalMax(total);
        work.show();
        bool broken = false;
        for (auto &u : root->Units) {
            if (!u->Marked)
                continue;
            if (work.SendUnit(*u, root->Decoration, root->FullFolder))
                continue;
            failed = true;
            const TSendFailure why = work.LastFailure();
            const bool fileOnly = why == TSendFailure::Local || why == TSendFailure::Server;
            // A broken connection is asked about below; the files' own
            // failures are listed at the end of the run.
            ReportUnsent(project, *u, work.LastError(), fileOnly ? unsent : nullptr);
            if (fileOnly)
                continue;   // this file only: it stays due, the root goes on
            broken = true;
            break;
        }
        // The end of the root: goodbye to the server, on libcurl's thread.
        work.Finish();
        work.close();
        if (broken
            && ((stop && *stop)
                || AskYesNo(QStringLiteral("Соединение прервано!\nЗагружать следующий корень?")) != MsgResult::Yes))
            return TPublishResult::Stopped;
    }
    if (failed)
        return TPublishResult::Failed;
    project.Last_FTP = started;
    project.Modified = true;
    return TPublishResult::Done;
}
