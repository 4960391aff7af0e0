#pragma once
// The upload of a root's items over one session: the connection's place on
// the site is followed, each item is prepared, sent into its folder and
// stamped with the moment its preparation began, only after the server
// confirmed the transfer. No widgets.
#include "publish/FtpPlan.h"
#include "publish/FtpSession.h"

class TFtpUploader {
public:
    TFtpSession Session;
    QString CurDir;        // first-level folder the connection stands in
    QString CurSubDir;     // second-level folder; empty for none
    // The server's login notice (the lines after its marker), once per
    // connection; empty when the server sent none.
    QString Notice;

    bool ConnectSite(const TFTPInfo &info);
    // Sends one item of the root whose folder is rootFolder. False with
    // LastError when the item was refused or not confirmed; then CurDir,
    // CurSubDir and the item's UploadTime are unchanged.
    bool SendUnit(TUnit &unit, const TDecoration &decoration, const QString &rootFolder);
    const QString &LastError() const { return Error; }

private:
    bool BinaryMode = true;
    TNoticeWatch Watch;
    QString Error;
};
