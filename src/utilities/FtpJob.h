#pragma once
// The job file of the external FTP client: a small INI file with one root's
// connection settings, written into the client's folder, and the client
// started with the file's path as its argument.
#include <QString>

// The values the job file carries (one root of a project and its FTP and
// proxy settings).
struct TFtpJobInfo {
    QString projectAlias;
    QString rootAlias;
    QString server;
    QString user;
    QString password;
    int port = 21;
    QString folder;
    bool binary = true;
    bool savePassword = false;
    bool useProxy = false;
    bool proxyLogin = false;   // the proxy asks for a user and password
    bool saveProxyPassword = false;
    int socksKind = 0;   // 0 none, 1 SOCKS 4, 2 SOCKS 4A, 3 SOCKS 5
    QString proxyHost;
    QString proxyUser;
    QString proxyPassword;
    int proxyPort = 1080;
};

// The job file's name, in the client's folder.
inline constexpr const char *kFtpJobFileName = "~zlt_ftp_tmp.ftp";

// The job file for a client program: its folder + "~zlt_ftp_tmp.ftp".
QString FtpJobFilePath(const QString &ftpClientPath);

// Writes the job file (an existing one is updated key by key). The file holds
// passwords: a new one is made readable and writable by its owner alone; an
// existing one keeps its permissions, as its owner or the client left them.
// On failure shows "System error" and returns false.
bool WriteFtpClientIni(const TFtpJobInfo &job, const QString &jobFileName);

// Writes the job file into the client's folder and starts the client with
// its path. False when the path is empty (the caller explains), when the file
// could not be written (the client is then not started: it would connect
// with whatever account the old file holds) or when the start failed.
bool RunFtpClient(const QString &ftpClientPath, const TFtpJobInfo &job);
