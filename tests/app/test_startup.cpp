// The kestova executable starts on Qt's offscreen platform, shows its main
// window and stays up until it is asked to quit.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

TEST(StartUp, ExecutableStartsAndQuitsOnTerminate) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KESTOVA_HOME", testsupport::NewTempDir());
    env.insert("KESTOVA_CONFIG", testsupport::NewTempDir());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KESTOVA_BINARY_DIR "/kestova"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Still running after a second: it reached the message loop.
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAll().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}
