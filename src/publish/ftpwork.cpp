#include "publish/ftpwork.h"

#include "platform/AppPaths.h"
#include "platform/Prompt.h"
#include "publish/CursorFile.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

int ProgressBarUnits(qint64 value, qint64 max)
{
    return int(max > INT_MAX ? value / 1024 : value);
}

namespace {
// The upload cursor (or the wait cursor) for the length of a step.
struct StepCursor {
    explicit StepCursor(const std::optional<QCursor> &cursor)
    {
        if (cursor)
            QApplication::setOverrideCursor(*cursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~StepCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TFTPWorkForm::TFTPWorkForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTPWorkForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    resize(360, 122);
    auto *lay = new QVBoxLayout(this);
    TotalLbl = new QLabel(this);
    TotalLbl->setObjectName(QStringLiteral("TotalLbl"));
    TotalLbl->setAlignment(Qt::AlignCenter);
    ProgressMain = new QProgressBar(this);
    ProgressMain->setObjectName(QStringLiteral("ProgressMain"));
    ProgressMain->setTextVisible(false);
    CurrentLbl = new QLabel(this);
    CurrentLbl->setObjectName(QStringLiteral("CurrentLbl"));
    CurrentLbl->setAlignment(Qt::AlignCenter);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("Abort"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QWidget *w : {static_cast<QWidget *>(TotalLbl), static_cast<QWidget *>(ProgressMain),
                       static_cast<QWidget *>(CurrentLbl), static_cast<QWidget *>(Progress)})
        lay->addWidget(w);
    lay->addWidget(Button1, 0, Qt::AlignCenter);
    connect(Button1, &QPushButton::clicked, this, &TFTPWorkForm::Button1Click);
    PaintTimer = new QTimer(this);
    PaintTimer->setSingleShot(true);
    PaintTimer->setInterval(33);
    connect(PaintTimer, &QTimer::timeout, this, &TFTPWorkForm::ShowProgress);
    Uploader.Session.OnProgress = [this](qint64 done, qint64 total) { return FTPWork(done, total); };
    Uploader.Session.OnLog = [this](const QString &line) { Log << line; };
    // The window keeps answering while the session waits (e.g. for the
    // server to confirm a large file).
    Uploader.Session.OnIdle = [] { QCoreApplication::processEvents(); };
    setWindowTitle(QStringLiteral("Идет загрузка по FTP, ждите..."));
    if (LangIni)
        ApplyLanguage({this}, LangIni.get());
    LoadUploadCursor();
}

void TFTPWorkForm::LoadUploadCursor()
{
    UploadCursor.reset();
    QFile file(AppDir() + QStringLiteral("init/ftpres.dll"));
    std::optional<TCursorPicture> picture;
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxCursorFileSize)
        picture = ReadCursorFile(file.readAll());
    if (!picture) {
        ShowMessage(QStringLiteral("DLL not loaded"));
        return;
    }
    UploadCursor = QCursor(QPixmap::fromImage(picture->Image), picture->HotSpot.x(), picture->HotSpot.y());
}

void TFTPWorkForm::showEvent(QShowEvent *event)
{
    FileSize = 0;
    ProgressBase = 0;
    QDialog::showEvent(event);
}

void TFTPWorkForm::closeEvent(QCloseEvent *event)
{
    // Closed during a transfer: stop it (the connection goes with it).
    if (Sending)
        Uploader.Session.Abort();
    QDialog::closeEvent(event);
}

TFTPWorkForm::~TFTPWorkForm()
{
    // Normally Finish ran already; otherwise end the session without
    // handling events inside the window's destruction.
    Uploader.Session.OnIdle = nullptr;
    Uploader.Session.OnProgress = nullptr;
    Uploader.Finish();
}

void TFTPWorkForm::Finish()
{
    Uploader.Finish();
    ShowProgress();
}

void TFTPWorkForm::SetTotalMax(qint64 bytes)
{
    TotalMax = bytes;
    ProgressMain->setMaximum(ProgressBarUnits(bytes, bytes));
}

bool TFTPWorkForm::ConnectSite()
{
    StepCursor cursor(UploadCursor);
    const bool ok = Uploader.ConnectSite(FTPInfo);
    if (ok && !Uploader.Notice.isEmpty())
        ShowMessage(Uploader.Notice);
    QCoreApplication::processEvents();
    return ok;
}

bool TFTPWorkForm::SendUnit(TUnit &unit, const TDecoration &decoration, const QString &rootFolder)
{
    QCoreApplication::processEvents();
    FileName = unit.FilePath;
    Begun = false;
    FileSize = 0;   // an empty file never announces a size
    bool ok;
    {
        StepCursor cursor(UploadCursor);
        Sending = true;
        ok = Uploader.SendUnit(unit, decoration, rootFolder);
        Sending = false;
    }
    // The end of a transfer: the total moves on, the file's bar empties.
    ProgressBase += FileSize;
    Done = 0;
    if (!PaintTimer->isActive())
        PaintTimer->start();
    if (!ok)
        Log << QStringLiteral("! ") + unit.FilePath + QStringLiteral(": ") + LastError();
    return ok;
}

void TFTPWorkForm::ShowProgress()
{
    PaintTimer->stop();
    Progress->setMaximum(ProgressBarUnits(FileSize, FileSize));
    Progress->setValue(ProgressBarUnits(std::min(Done, FileSize), FileSize));
    if (!FileName.isEmpty())
        CurrentLbl->setText(FileName + QStringLiteral(": ") + QString::number(Done) + QLatin1Char('/')
                            + QString::number(FileSize));
    const qint64 pos = std::min(ProgressBase + Done, TotalMax);
    ProgressMain->setValue(ProgressBarUnits(pos, TotalMax));
    TotalLbl->setText(RootName + QStringLiteral(": ") + QString::number(pos) + QLatin1Char('/')
                      + QString::number(TotalMax));
}

bool TFTPWorkForm::FTPWork(qint64 done, qint64 total)
{
    if (!Begun && total > 0) {
        Begun = true;
        // Small files show their size on disk (the announced count may include line-end changes).
        FileSize = total < 1000 ? QFileInfo(FileName).size() : total;
        // The file is ready and going out: the hourglass until it is sent.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    Done = done;
    if (!PaintTimer->isActive())
        PaintTimer->start();
    return !Uploader.Session.Aborted();
}

void TFTPWorkForm::Button1Click()
{
    Uploader.Session.Abort();
    close();
}
