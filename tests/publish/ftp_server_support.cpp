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
} // namespace

TestFtpServer::TestFtpServer(const QString &root, const QString &mode) : Root(root)
{
    const QString dir = testsupport::NewTempDir();
    const QString portFile = dir + QStringLiteral("port");
    LogFile = dir + QStringLiteral("server.log");
    Proc = std::make_unique<QProcess>();
    Proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (mode.isEmpty())
        Proc->start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QString::fromUtf8(PyFtpd), root, portFile, LogFile});
    else
        Proc->start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QString::fromUtf8(Scripted), portFile, mode, root, LogFile});
    if (!Proc->waitForStarted(10000))
        return;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && Proc->state() == QProcess::Running) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            Port = f.readAll().trimmed().toInt();
            if (Port > 0)
                return;
        }
        QThread::msleep(20);
    }
}

TestFtpServer::~TestFtpServer()
{
    if (Proc && Proc->state() != QProcess::NotRunning) {
        Proc->terminate();     // this process only, by its id
        if (!Proc->waitForFinished(5000)) {
            Proc->kill();
            Proc->waitForFinished(5000);
        }
    }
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
