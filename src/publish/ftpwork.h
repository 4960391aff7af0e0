#pragma once
// The upload window: one FTP connection (TFtpUploader) with two progress
// bars, the file in transfer and all chosen files of the root, and an Abort
// button that stops the transfer and ends the connection. Modeless; the
// caller drives it with ConnectSite and SendUnit.
#include "publish/FtpUploader.h"

#include <QCursor>
#include <QDialog>
#include <optional>

// A progress bar's figure for value bytes out of max: bytes, or KiB when max
// would not fit the bar's int (files and runs over 2 GiB).
int ProgressBarUnits(qint64 value, qint64 max);

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFTPWorkForm : public QDialog {
    Q_OBJECT
public:
    explicit TFTPWorkForm(QWidget *parent = nullptr);

    QLabel *TotalLbl;
    QProgressBar *ProgressMain;
    QLabel *CurrentLbl;
    QProgressBar *Progress;
    QPushButton *Button1;

    TFTPInfo FTPInfo;       // set before ConnectSite
    QString FileName;       // the item's file, set before SendUnit
    QString RootName;       // caption prefix of TotalLbl
    qint64 FileSize = 0;
    qint64 ProgressBase = 0;
    qint64 TotalMax = 0;    // bytes of all chosen files of the root

    // Raise nothing: false with LastError() on failure.
    bool ConnectSite();
    bool SendUnit(TUnit &unit, const TDecoration &decoration, const QString &rootFolder);
    QString LastError() const { return Uploader.LastError(); }
    TSendFailure LastFailure() const { return Uploader.LastFailure(); }
    // Ends the connection (QUIT, then closed on libcurl's thread) while the
    // window keeps answering; the bars show where the run stopped.
    void Finish();
    QString CurDir() const { return Uploader.CurDir; }
    QString CurSubDir() const { return Uploader.CurSubDir; }
    bool Aborted() const { return Uploader.Session.Aborted(); }
    // The command log of the connection (for tests and diagnostics).
    QStringList Log;

    void Button1Click();
    void SetTotalMax(qint64 bytes);
    // Progress of the file in transfer: done of total bytes; false asks the
    // transfer to stop (Abort was pressed).
    bool FTPWork(qint64 done, qint64 total);
    // Shows the newest figures on the bars and labels. The figures change
    // with every file and progress call; they are shown at most about 30
    // times a second (a repaint costs more than a small file's transfer).
    void ShowProgress();

    // The cursor shown while connecting and while a file is prepared, read
    // from the program's cursor file when the window is made; none (the
    // desktop's wait cursor instead) when the file could not be read.
    std::optional<QCursor> UploadCursor;
    void LoadUploadCursor();

    ~TFTPWorkForm() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TFtpUploader Uploader;
    QTimer *PaintTimer;
    qint64 Done = 0;        // bytes of the file in transfer
    bool Begun = false;
    bool Sending = false;
};
