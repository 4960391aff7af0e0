// The kestova executable starts on Qt's offscreen platform, shows its main
// window and stays up until it is asked to quit; a first start registers the
// project-file association in the registry store.
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QDir>
#include <csignal>
#include <sys/resource.h>

namespace {
// The executable's environment for a first start: the offscreen platform, a
// program folder with the shipped command packages (without them the
// palette's error box would wait for a person) and its own registry store.
void PrepareFirstStart(QProcess &p, const QString &config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString home = testsupport::NewTempDir();
    ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data/packages"), home + "packages"));
    env.insert("KESTOVA_HOME", home);
    env.insert("KESTOVA_CONFIG", config);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
}
}   // namespace

TEST(StartUp, ExecutableStartsAndQuitsOnTerminate) {
    QProcess p;
    const QString config = testsupport::NewTempDir();
    PrepareFirstStart(p, config);
    const QString page = testsupport::NewTempDir() + "page.html";
    ASSERT_TRUE(testsupport::WriteBytes(page, "<P>page</P>\r\n"));
    p.start(QStringLiteral(KESTOVA_BINARY_DIR "/kestova"), {page});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Still running after a second: it reached the message loop.
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAll().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    const QByteArray classes = testsupport::ReadBytes(config + "HKEY_CLASSES_ROOT.ini");
    EXPECT_TRUE(classes.contains("ZRDFile")) << classes.toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}

// Under a file-size limit (as "ulimit -f" sets it, the signal at its default)
// the program starts and runs: the backup copy of a page it opens, larger
// than the limit, fails and leaves nothing beside the page.
TEST(StartUp, AFileSizeLimitEndsNothing) {
    QProcess p;
    PrepareFirstStart(p, testsupport::NewTempDir());
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2000;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    const QString dir = testsupport::NewTempDir();
    const QByteArray text = "<P>" + QByteArray(4000, 'x') + "</P>\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(dir + "page.html", text));
    p.start(QStringLiteral(KESTOVA_BINARY_DIR "/kestova"), {dir + "page.html"});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.waitForFinished(2500);
    ASSERT_EQ(p.state(), QProcess::Running)
        << (p.exitStatus() == QProcess::CrashExit ? "ended by a signal\n" : "") << p.readAll().toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
    EXPECT_EQ(testsupport::ReadBytes(dir + "page.html"), text);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}
