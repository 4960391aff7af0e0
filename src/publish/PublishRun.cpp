#include "publish/PublishRun.h"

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

TPublishResult PublishRoots(TProject &project, const std::function<bool(int)> &rootChosen, QWidget *parent,
                            const bool *stop)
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
        for (auto &u : root->Units) {
            if (!u->Marked)
                continue;
            if (!work.SendUnit(*u, root->Decoration, root->FullFolder)) {
                failed = true;
                work.close();
                if ((stop && *stop)
                    || AskYesNo(QStringLiteral("Соединение прервано!\nЗагружать следующий корень?"))
                    != MsgResult::Yes)
                    return TPublishResult::Stopped;
                break;
            }
        }
        work.close();
    }
    if (failed)
        return TPublishResult::Failed;
    project.Last_FTP = started;
    project.Modified = true;
    return TPublishResult::Done;
}
