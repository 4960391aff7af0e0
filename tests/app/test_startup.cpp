// The kestova executable starts on Qt's offscreen platform, shows its main
// window and stays up until it is asked to quit; a first start registers the
// project-file association in the registry store.
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

TEST(StartUp, ExecutableStartsAndQuitsOnTerminate) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString config = testsupport::NewTempDir();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A program folder with the shipped command packages (without them the
    // palette's error box would wait for a person).
    const QString home = testsupport::NewTempDir();
    ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data/packages"), home + "packages"));
    env.insert("KESTOVA_HOME", home);
    env.insert("KESTOVA_CONFIG", config);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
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
