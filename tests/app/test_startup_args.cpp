// The program's command line: the files named before --webEngineArgs open in
// tabs; what follows it is the browser engine's, not files to open.
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include "platform/DocumentText.h"
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

TEST(StartUpArguments, ThoseAfterWebEngineArgsAreNotOpened) {
    const QString home = testsupport::NewTempDir();
    ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data/packages"), home + "packages"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KESTOVA_HOME", home);
    env.insert("KESTOVA_CONFIG", testsupport::NewTempDir());
    const QString dir = testsupport::NewTempDir();
    const QString mine = dir + "mine.html", engines = dir + "engines.html";
    ASSERT_TRUE(testsupport::WriteBytes(mine, "<P>mine</P>\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(engines, "<P>engine's</P>\r\n"));
    // Even a file of that name in the working folder is not opened: a box
    // about a missing file would wait for a person and hide what follows.
    const QString marker = dir + "--webEngineArgs";
    ASSERT_TRUE(testsupport::WriteBytes(marker, "<P>not a page to open</P>\r\n"));

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(KESTOVA_BINARY_DIR "/kestova"), {"mine.html", "--webEngineArgs", "engines.html"});
    ASSERT_TRUE(p.waitForStarted(10000));
    // A page opened in a tab has its backup copy beside it; the tabs open
    // in the order of the command line.
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(DocumentBackupName(mine)) && !deadline.hasExpired()) QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(DocumentBackupName(mine))) << p.readAll().toStdString();
    // A while later, neither the switch nor the engine's file was opened.
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAll().toStdString();
    EXPECT_FALSE(QFileInfo::exists(DocumentBackupName(marker)));
    EXPECT_FALSE(QFileInfo::exists(DocumentBackupName(engines)));
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}
