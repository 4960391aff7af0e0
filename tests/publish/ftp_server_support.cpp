#include "ftp_server_support.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {
const char *PyFtpd = R"PY(
import logging, os, signal, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, portfile, log = sys.argv[1], sys.argv[2], sys.argv[3]
logging.basicConfig(filename=log, level=logging.DEBUG)
auth = DummyAuthorizer()
auth.add_user("u", "p", os.path.abspath(root), perm="elradfmwMT")
class H(FTPHandler):
    authorizer = auth
    permit_foreign_addresses = False
    auth_failed_timeout = 0.1
server = FTPServer(("127.0.0.1", 0), H)
open(portfile + ".tmp", "w").write(str(server.socket.getsockname()[1]))
os.replace(portfile + ".tmp", portfile)
t = threading.Timer(300, lambda: os.kill(os.getpid(), signal.SIGTERM)); t.daemon = True; t.start()
server.serve_forever()
)PY";

const char *Scripted = R"PY(
import os, socket, sys, threading, signal, struct
portfile, mode, root, log = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
ls = socket.socket(); ls.bind(("127.0.0.1", 0)); ls.listen(5)
open(portfile + ".tmp", "w").write(str(ls.getsockname()[1])); os.replace(portfile + ".tmp", portfile)
t = threading.Timer(300, lambda: os.kill(os.getpid(), signal.SIGTERM)); t.daemon = True; t.start()
logf = open(log, "a")
def rst(s):
    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0)); s.close()
faulted = [False]
def serve(c):
    f = c.makefile("rb"); send = lambda l: c.sendall((l + "\r\n").encode())
    send("220 scripted"); dl = None; cwd = ""
    for raw in f:
        line = raw.decode("utf-8", "replace").rstrip("\r\n"); cmd = line.split(" ")[0].upper(); arg = line[len(cmd)+1:]
        logf.write("<- " + line + "\n"); logf.flush()
        fault = mode if not faulted[0] else "ok"
        if cmd == "USER": send("331 pw")
        elif cmd == "PASS":
            if mode == "notice": c.sendall(b"230-Welcome\r\n230--</H|W\\>-\r\n230-Trial ends 2001-12-31\r\n230 Login ok\r\n")
            else: send("230 ok")
        elif cmd == "PWD": send('257 "/"')
        elif cmd == "CWD":
            cwd = arg if arg.startswith("/") else (cwd + "/" + arg); send("250 ok")
        elif cmd == "CDUP": cwd = cwd.rsplit("/", 1)[0]; send("250 ok")
        elif cmd == "MKD":
            os.makedirs(root + cwd + "/" + arg, exist_ok=True); send('257 "made"')
        elif cmd == "EPSV":
            dl = socket.socket(); dl.bind(("127.0.0.1", 0)); dl.listen(1); send("229 (|||%d|)" % dl.getsockname()[1])
        elif cmd == "STOR":
            send("150 go"); d, _ = dl.accept(); got = b""
            while True:
                b = d.recv(65536)
                if not b: break
                got += b
                if fault in ("rst_mid", "close_mid") and len(got) > 65536: break
            os.makedirs(root + cwd, exist_ok=True)
            open(root + cwd + "/" + os.path.basename(arg), "wb").write(got)
            faulted[0] = True
            if fault == "rst_mid": rst(d); rst(c); return
            if fault == "close_mid": d.close(); send("426 Connection closed; transfer aborted."); continue
            d.close()
            if fault == "no_final": c.close(); return
            send("451 local error" if fault == "r451" else "226 done")
            if fault == "close_after_226": c.close(); return
        elif cmd == "QUIT": send("221 bye"); c.close(); return
        else: send("200 ok")
while True:
    c, _ = ls.accept()
    try: serve(c)
    except OSError: pass
)PY";
const char *SignUp = R"PY(
import json, os, signal, sys, threading
from http.server import BaseHTTPRequestHandler, HTTPServer
portfile, log = sys.argv[1], sys.argv[2]
ANSWERS = {
    "ok": [("x-hw-message", "2001-12-31"), ("x-hw-www-host", "http://ivan.example"), ("x-hw-user", "ivan"),
           ("x-hw-passwd", "s3cr3t"), ("x-hw-ftp-host", "ftp.partner.example"), ("x-hw-ftp-port", "2121")],
    "denied": [("x-hw-message", "Error: Access Denied")],
    "nomsg": [("x-hw-user", "x")],
    "badport": [("x-hw-message", "Success"), ("x-hw-ftp-port", "abc"), ("x-hw-user", "u")],
    "date6": [("x-hw-message", "2001-12-31-18-30-00"), ("x-hw-user", "u")],
    "colon": [("x-hw-message", "2001-12-31"), ("x-hw-user", "u"), ("x-hw-passwd", "ab: cd")],
}
class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
        with open(log, "a") as f:
            f.write(json.dumps({"line": self.requestline, "agent": self.headers.get("User-Agent"),
                                "type": self.headers.get("Content-Type"), "accept": self.headers.get("Accept"),
                                "body": body}) + "\n")
        page = b"<html>signed</html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(page)))
        for k, v in ANSWERS.get(self.path.rstrip("/").rsplit("/", 1)[-1], []):
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(page)
srv = HTTPServer(("127.0.0.1", 0), H)
open(portfile + ".tmp", "w").write(str(srv.server_address[1])); os.replace(portfile + ".tmp", portfile)
t = threading.Timer(300, lambda: os.kill(os.getpid(), signal.SIGTERM)); t.daemon = True; t.start()
srv.serve_forever()
)PY";

// Starts /usr/bin/python3 -c script args... and waits for its port file.
int StartScript(QProcess &proc, const char *script, const QString &portFile, const QStringList &args)
{
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    if (!proc.waitForStarted(10000))
        return 0;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && proc.state() == QProcess::Running) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            const int port = f.readAll().trimmed().toInt();
            if (port > 0)
                return port;
        }
        QThread::msleep(20);
    }
    return 0;
}

void Stop(QProcess *proc)
{
    if (proc && proc->state() != QProcess::NotRunning) {
        proc->terminate();     // this process only, by its id
        if (!proc->waitForFinished(5000)) {
            proc->kill();
            proc->waitForFinished(5000);
        }
    }
}
} // namespace

TestFtpServer::TestFtpServer(const QString &root, const QString &mode) : Root(root)
{
    const QString dir = testsupport::NewTempDir();
    const QString portFile = dir + QStringLiteral("port");
    LogFile = dir + QStringLiteral("server.log");
    Proc = std::make_unique<QProcess>();
    if (mode.isEmpty())
        Port = StartScript(*Proc, PyFtpd, portFile, {root, portFile, LogFile});
    else
        Port = StartScript(*Proc, Scripted, portFile, {portFile, mode, root, LogFile});
}

TestFtpServer::~TestFtpServer()
{
    Stop(Proc.get());
}

QString TestFtpServer::ReceivedCommands() const
{
    QFile f(LogFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // pyftpdlib: "... <- CMD args"; scripted: "<- CMD args"
        const int at = line.indexOf("<- ");
        if (at >= 0)
            out += QString::fromUtf8(line.mid(at + 3)) + QLatin1Char('\n');
    }
    return out;
}

TestHttpServer::TestHttpServer()
{
    const QString dir = testsupport::NewTempDir();
    LogFile = dir + QStringLiteral("requests.log");
    Proc = std::make_unique<QProcess>();
    Port = StartScript(*Proc, SignUp, dir + QStringLiteral("port"), {dir + QStringLiteral("port"), LogFile});
}

TestHttpServer::~TestHttpServer()
{
    Stop(Proc.get());
}

QStringList TestHttpServer::Requests() const
{
    QFile f(LogFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
