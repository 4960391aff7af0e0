// Publishing 1000 small files (1-20 KB in 20 folders) to a local pyftpdlib
// server: the upload engine against the floor, a plain libcurl loop sending
// the same files over one connection.
#include "model/znPclasses.h"
#include "publish/FtpPlan.h"
#include "publish/FtpUploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {
const char *Server = R"PY(
import os, sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
a = DummyAuthorizer(); a.add_user("u", "p", sys.argv[1], perm="elradfmwMT")
class H(FTPHandler): authorizer = a
s = FTPServer(("127.0.0.1", 0), H)
open(sys.argv[2] + ".tmp", "w").write(str(s.socket.getsockname()[1])); os.replace(sys.argv[2] + ".tmp", sys.argv[2])
s.serve_forever()
)PY";

struct Fixture {
    QTemporaryDir local, remote, misc;
    QProcess proc;
    int port = 0;
    std::vector<std::unique_ptr<TUnit>> units;

    Fixture()
    {
        for (int i = 0; i < 1000; ++i) {
            auto u = std::make_unique<TUnit>(0);
            u->Dir = QStringLiteral("d%1").arg(i % 20);
            u->Name = QStringLiteral("f%1.gif").arg(i);
            u->UnitType.TypeIndex = 12;
            u->FilePath = local.path() + "/" + u->Dir + "/" + u->Name;
            QDir().mkpath(local.path() + "/" + u->Dir);
            QFile f(u->FilePath);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(1024 + (i * 997) % (19 * 1024), char(i)));
            units.push_back(std::move(u));
        }
        // Sorted by folder, as a root's items are sent in project order.
        std::stable_sort(units.begin(), units.end(), [](auto &a, auto &b) { return a->Dir < b->Dir; });
        const QString portFile = misc.path() + "/port";
        proc.start("/usr/bin/python3", {"-c", Server, remote.path(), portFile});
        for (int i = 0; i < 300 && port == 0; ++i) {
            QThread::msleep(20);
            QFile f(portFile);
            if (f.open(QIODevice::ReadOnly))
                port = f.readAll().toInt();
        }
    }
    ~Fixture()
    {
        proc.terminate();
        proc.waitForFinished(5000);
    }
};
Fixture *F = nullptr;

struct Src { QByteArray data; qsizetype pos = 0; };
size_t Read(char *b, size_t s, size_t n, void *ud)
{
    auto *src = static_cast<Src *>(ud);
    const size_t k = std::min<size_t>(s * n, size_t(src->data.size() - src->pos));
    memcpy(b, src->data.constData() + src->pos, k);
    src->pos += qsizetype(k);
    return k;
}

void BM_PlainCurlLoop(benchmark::State &state)
{
    for (auto _ : state) {
        CURL *c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_USERNAME, "u");
        curl_easy_setopt(c, CURLOPT_PASSWORD, "p");
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Read);
        Src src;
        curl_easy_setopt(c, CURLOPT_READDATA, &src);
        for (auto &u : F->units) {
            QFile f(u->FilePath);
            f.open(QIODevice::ReadOnly);
            src = {f.readAll(), 0};
            const QByteArray url = QStringLiteral("ftp://127.0.0.1:%1/plain/%2/%3")
                                       .arg(F->port).arg(u->Dir, u->Name).toUtf8();
            curl_easy_setopt(c, CURLOPT_URL, url.constData());
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(src.data.size()));
            if (curl_easy_perform(c) != CURLE_OK)
                state.SkipWithError("upload failed");
        }
        curl_easy_cleanup(c);
    }
}

void BM_UploadEngine(benchmark::State &state)
{
    TDecoration deco;
    TFTPInfo info;
    info.FTPServer = "127.0.0.1";
    info.FTPport = F->port;
    info.FTPuser = "u";
    info.FTPpass = "p";
    QDir(F->remote.path()).mkpath("engine");
    info.FTPDir = "engine";
    for (auto _ : state) {
        TFtpUploader up;
        if (!up.ConnectSite(info))
            state.SkipWithError("connect failed");
        for (auto &u : F->units)
            if (!up.SendUnit(*u, deco, F->local.path()))
                state.SkipWithError("upload failed");
    }
}
BENCHMARK(BM_PlainCurlLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UploadEngine)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    F = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
