#pragma once
// FTP servers for the publishing tests, each a /usr/bin/python3 process on
// 127.0.0.1 on a port the kernel chose, stopped by its own process id when
// the object goes.
//  - a pyftpdlib server over a temporary root, logging every command it gets;
//  - a scripted one-client server that injects one fault into the first
//    upload (see Mode).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Failure messages print texts.
inline std::ostream &operator<<(std::ostream &os, const QString &s) { return os << s.toStdString(); }

// The cursor file shipped with the program, and where the upload window
// looks for it (the test program's folder home, which every publishing test
// program fills with the shipped file before its first test).
QString ShippedUploadCursor();
QString InstalledUploadCursor();

class TestFtpServer {
public:
    // Starts pyftpdlib serving root for user "u" with password "p".
    // mode empty; or a fault mode for the scripted server: "rst_mid" (data
    // and control reset after 64 KiB), "close_mid" (data closed after 64 KiB,
    // then 426), "no_final" (all data, control closed without a reply),
    // "r451", "close_after_226" (control closed after the first upload),
    // "notice" (multi-line login reply with a notice); or "slow": no fault,
    // every upload read 64 KiB at a time with a pause of 10 ms after each
    // read (at most 6 MB/s), so a run lasts long enough to be watched; or
    // "silent": takes the connection and never answers; "quit_silent": no
    // fault, but QUIT is never answered; "owe_final": the first upload's data
    // is taken, its confirmation never sent; "refuse": STOR of a name
    // beginning with "deny" gets 553 and CWD into "forbidden" gets 550.
    explicit TestFtpServer(const QString &root, const QString &mode = QString());
    ~TestFtpServer();

    bool Running() const { return Port > 0; }
    int Port = 0;
    QString Root;
    // The commands the server received, one a line.
    QString ReceivedCommands() const;

private:
    std::unique_ptr<QProcess> Proc;
    QString LogFile;
};

// A sign-up HTTP server: the last segment of the requested path picks the
// answer ("ok", "denied", "nomsg", "badport", "date6", "colon", "slow": an
// account after three seconds, "huge": an account with a 3 MB page); every
// request (its request line, User-Agent, Content-Type and body) is logged.
// Answers absolute-form requests too, so it also stands in for a proxy.
class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    bool Running() const { return Port > 0; }
    int Port = 0;
    // One JSON object a line, one line per request.
    QStringList Requests() const;

private:
    std::unique_ptr<QProcess> Proc;
    QString LogFile;
};

// A SOCKS proxy on 127.0.0.1 that logs one line per connection it makes
// ("<kind> <auth> <host>:<port> ok|refused"). Own: SOCKS 4, 4a and 5 with
// the given user (SOCKS 4/4a: the user id) and password, or none when user
// is empty. Dante: danted, SOCKS 4 and 5 without authentication.
class TestSocksServer {
public:
    enum Kind { Own, Dante };
    explicit TestSocksServer(Kind kind, const QString &user = QString(), const QString &password = QString());
    ~TestSocksServer();
    bool Running() const { return Port > 0; }
    int Port = 0;
    // Lines of the proxy's log that record a connection made for a client.
    int ConnectionCount() const;
    QString LogText() const;

private:
    Kind Which;
    std::unique_ptr<QProcess> Proc;
    QString LogFile;
};
