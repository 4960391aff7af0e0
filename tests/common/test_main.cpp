// The main of every test program: a QApplication on the offscreen platform
// (unless a display is given), WebEngine allowed to run as root, and private
// folders for everything the program would write in the user's home.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QTemporaryDir *g_scratch = nullptr;
int g_counter = 0;
}   // namespace

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {
QString ScratchDir() { return g_scratch->path() + "/"; }
QString NewTempDir() {
    QString dir = ScratchDir() + QString("t%1/").arg(++g_counter);
    QDir().mkpath(dir);
    return dir;
}
bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}
QByteArray ReadBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
unsigned FileMode(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
}
QString DataDir() { return QStringLiteral(KESTOVA_TEST_DATA "/"); }
QString EndedProcessId() {
    // A child that ends at once and is reaped: its id is one no process has
    // now (QProcess forgets the id of a process once it has finished).
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return QStringLiteral("999999999");
    return QString::number(child);
}
}   // namespace testsupport

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir scratch;
    g_scratch = &scratch;
    const QString base = scratch.path();
    for (const char *sub : {"home", "config", "xdg-data", "xdg-config", "xdg-cache"}) QDir().mkpath(base + "/" + sub);
    qputenv("KESTOVA_HOME", (base + "/home").toUtf8());
    qputenv("KESTOVA_CONFIG", (base + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/xdg-data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/xdg-config").toUtf8());
    qputenv("XDG_CACHE_HOME", (base + "/xdg-cache").toUtf8());
    // No shared OpenGL context from the start, as in the program: the
    // browser plugin makes what it needs when the preview is first shown.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// The sanitizer build's leak check at exit: what the browser engine and the
// font library keep for the life of the process is theirs, not ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n";
}

// The browser engine frees some of its objects through a base type of another
// size, which the sanitizer reports inside the engine's own library.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
