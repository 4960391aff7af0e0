// The current test run again in a child test program on a screen of a given
// size (the offscreen platform's configuration file names the screen).
#include "ScreenSize.h"
#include "TestSupport.h"
#include <QCoreApplication>
#include <QProcess>

namespace testsupport {
namespace {
const char kScreenVar[] = "KESTOVA_TEST_SCREEN";

QByteArray SizeText(QSize size) { return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()); }
}   // namespace

bool OnScreenOf(QSize size) {
    if (qEnvironmentVariableIsSet(kScreenVar)) return qgetenv(kScreenVar) == SizeText(size);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        ADD_FAILURE() << "OnScreenOf runs inside a test";
        return false;
    }
    const QString config = NewTempDir() + "screen.json";
    const QByteArray json = QStringLiteral(R"({"screens": [{"name": "Screen%1x%2", "x": 0, "y": 0, "width": %1,)"
                                           R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8();
    if (!WriteBytes(config, json)) {
        ADD_FAILURE() << "cannot write " << config.toStdString();
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kScreenVar), QString::fromLatin1(SizeText(size)));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    const bool ended = child.waitForFinished(240000);
    const QByteArray out = child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "on a " << SizeText(size).constData() << " screen:\n"
        << out.toStdString();
    // A child that ran nothing (a test name it does not know) fails too.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return false;
}
}   // namespace testsupport
