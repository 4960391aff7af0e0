#pragma once
// One FTP control connection over libcurl, kept for a whole run: log in, move
// to the site folder, then send prepared bytes under a name in the current
// remote folder after a list of folder commands. No widgets.
//
// The session refuses to work on a connection other than the one it opened:
// libcurl would silently reconnect after a dropped connection and put the
// next files into the login folder. Any failure or abort makes the session
// dead; a dead session sends nothing more.
//
// libcurl works on a thread of its own while a command runs; the callbacks
// are called on the caller's thread, so they may touch widgets.
#include "model/znPclasses.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TFtpSession {
public:
    TFtpSession();
    ~TFtpSession();
    TFtpSession(const TFtpSession &) = delete;
    TFtpSession &operator=(const TFtpSession &) = delete;

    // Called while bytes go out (done, total); return false to abort.
    std::function<bool(qint64, qint64)> OnProgress;
    // Every command line sent (">") and reply line received ("<").
    std::function<void(const QString &)> OnLog;
    // Called about every 20 ms while a command runs, so the caller's window
    // keeps answering (connecting, waiting for a reply, sending).
    std::function<void()> OnIdle;

    // Connects, logs in and enters info.FTPDir when not empty. False with
    // LastError on failure.
    bool Connect(const TFTPInfo &info);
    // Runs the folder commands, then stores bytes under name in the folder
    // reached; postQuote runs after a confirmed transfer (a leading "*" makes
    // a command's failure harmless). True only when the server confirmed the
    // whole transfer.
    bool Send(const QStringList &folderCommands, const QString &name, const QByteArray &bytes,
              bool ascii, const QStringList &postQuote = {});
    // Asks the running or next transfer to stop; the session becomes dead.
    void Abort();
    bool Aborted() const { return AbortFlag; }
    bool Dead() const { return IsDead; }
    const QString &LastError() const { return Error; }

private:
    bool Perform(const QStringList &quote, const QStringList &postQuote);
    int RunOnWorker(void *curl);
    void StopWorker();
    void ReleaseCurl();
    bool Fail(const QString &message);

    void *Curl = nullptr;
    void *Multi = nullptr;      // the worker's multi handle; holds the connection
    QString BaseUrl;
    QString Error;
    bool IsDead = true;
    std::atomic<bool> AbortFlag = false;
    long LocalPort = -1;        // the control connection this session opened
    QByteArray Data;
    qint64 ReadPos = 0;
    QString ReplyLine;          // last reply text, for messages

    // Handed from libcurl's thread to the caller's while a command runs.
    std::mutex Lock;
    std::condition_variable Changed;      // to the caller: finished, new figures
    std::condition_variable JobPosted;    // to the worker: a command to run, or quit
    std::thread Worker;
    void *Job = nullptr;
    bool Quit = false;
    int JobResult = 0;
    std::chrono::steady_clock::time_point LastWake;
    bool Finished = false;
    bool ProgressPending = false;   // new figures not yet reported
    qint64 PendingDone = 0, PendingTotal = 0;
    QStringList PendingLog;

    friend struct TFtpSessionCallbacks;
};
