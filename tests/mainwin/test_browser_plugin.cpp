// The preview's browser plugin: the program does not link the engine; the
// plugin is found beside the main-window library, in the build tree's
// plugins/ folder there and beside the installed libraries once `cmake
// --install` has put them in a prefix. An installed program looks nowhere
// else, and no installed file names the build tree.
#include "TestSupport.h"
#include "mainwin/BrowserView.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>

using namespace testsupport;

namespace {
// The output of a program run to its end.
QString Output(const QString &program, const QStringList &args,
               QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
    // In the sanitizer build: what the engine keeps is the engine's.
    env.insert("ASAN_OPTIONS", "new_delete_type_mismatch=0:detect_leaks=0");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Every library a program loads at start, its own and theirs, each with the
// file it resolves to (or "not found").
QString NeededLibraries(const QString &program) { return Output(QStringLiteral("ldd"), {program}); }

// A fresh install of the build tree into a new prefix.
QString Install() {
    const QString prefix = NewTempDir() + "prefix";
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KESTOVA_BINARY_DIR),
                                            QStringLiteral("--prefix"), prefix});
    EXPECT_TRUE(install.waitForFinished(120000));
    EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    return prefix;
}

// The folder of an install that holds the program's libraries.
QString InstalledLibraryDir(const QString &prefix) {
    QDirIterator it(prefix, {QStringLiteral("libkestova_mainwin.so")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() : QString();
}
}   // namespace

TEST(BrowserPlugin, TheProgramStartsWithoutTheEngineAndTheBuildTreeHasThePlugin) {
    const QString program = QStringLiteral(KESTOVA_BINARY_DIR "/kestova");
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    const QString needed = NeededLibraries(program);
    ASSERT_TRUE(needed.contains("libQt6Widgets")) << needed.toStdString();
    EXPECT_FALSE(needed.contains("WebEngine")) << needed.toStdString();

    // The build tree's library looks in the build tree's plugins/ folder,
    // and the plugin loads from there.
    EXPECT_EQ(QDir(BrowserLibraryDir()).canonicalPath(), QDir(KESTOVA_BINARY_DIR).canonicalPath());
    QString error;
    TBrowserFactory *factory = BrowserFactory(&error);
    ASSERT_NE(factory, nullptr) << error.toStdString();
    const QString loaded = Output(QCoreApplication::applicationDirPath() + "/mainwin_plugin_probe", {});
    EXPECT_TRUE(
        loaded.contains("plugin " + QDir(KESTOVA_BINARY_DIR).canonicalPath() + "/plugins/" + BrowserPluginFileName()))
        << loaded.toStdString();
}

TEST(BrowserPlugin, AnInstalledProgramFindsThePluginBesideIt) {
    const QString prefix = Install();
    const QString bin = prefix + "/bin";
    ASSERT_TRUE(QFileInfo(bin + "/kestova").isExecutable());

    // The installed program loads the libraries installed beside it, not
    // those of the build tree.
    const QString needed = NeededLibraries(bin + "/kestova");
    EXPECT_FALSE(needed.contains("not found")) << needed.toStdString();
    int own = 0;
    for (const QString &line : needed.split('\n')) {
        if (!line.trimmed().startsWith("libkestova_")) continue;
        ++own;
        EXPECT_TRUE(line.contains("=> " + prefix + "/")) << line.toStdString();
    }
    EXPECT_GT(own, 0) << needed.toStdString();

    // Its library looks beside itself first, and the plugin is there.
    const QString libraryDir = InstalledLibraryDir(prefix);
    ASSERT_FALSE(libraryDir.isEmpty());
    const QStringList paths = BrowserPluginPaths(libraryDir);
    ASSERT_FALSE(paths.isEmpty());
    for (const QString &path : paths) EXPECT_TRUE(path.startsWith(prefix + "/")) << path.toStdString();
    ASSERT_TRUE(QFileInfo(paths.first()).isFile()) << paths.first().toStdString();
    QPluginLoader loader(paths.first());
    EXPECT_NE(qobject_cast<TBrowserFactory *>(loader.instance()), nullptr) << loader.errorString().toStdString();
}

TEST(BrowserPlugin, AnInstalledLibraryWithoutItsPluginLoadsNoneFromTheBuildTree) {
    const QString prefix = Install();
    const QString libraryDir = InstalledLibraryDir(prefix);
    ASSERT_FALSE(libraryDir.isEmpty());
    ASSERT_TRUE(QFile::remove(libraryDir + "/" + BrowserPluginFileName()));
    ASSERT_TRUE(QFileInfo::exists(KESTOVA_BINARY_DIR "/plugins/" + BrowserPluginFileName()));

    // The probe, given the installed libraries in place of the build tree's,
    // asks the installed library for the plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", libraryDir);
    const QString loaded = Output(QCoreApplication::applicationDirPath() + "/mainwin_plugin_probe", {}, env);
    ASSERT_TRUE(loaded.contains("library " + libraryDir + "/libkestova_mainwin.so")) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains("plugin none")) << loaded.toStdString();
    // Why, as the message pane shows it after "Встроенный просмотр не
    // запущен: ": the plugin's file and the folders it was looked for in.
    EXPECT_EQ(loaded.section("\nerror ", 1).trimmed(), "модуль просмотра " + BrowserPluginFileName() +
                                                           " не найден ни в " + libraryDir + ", ни в " + libraryDir +
                                                           "/plugins.")
        << loaded.toStdString();

    // A file there that is no plugin: named, with the loader's own words.
    const QString broken = libraryDir + "/" + BrowserPluginFileName();
    ASSERT_TRUE(testsupport::WriteBytes(broken, "not a library"));
    const QString refused = Output(QCoreApplication::applicationDirPath() + "/mainwin_plugin_probe", {}, env);
    EXPECT_TRUE(refused.contains("plugin none")) << refused.toStdString();
    EXPECT_TRUE(refused.section("\nerror ", 1).startsWith("модуль просмотра " + broken + " не загружен: "))
        << refused.toStdString();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

TEST(BrowserPlugin, NoInstalledFileNamesTheBuildTree) {
    const QString prefix = Install();
    const QByteArray buildTree = QDir(KESTOVA_BINARY_DIR).canonicalPath().toUtf8();
    const QByteArray sourceTree = QDir(KESTOVA_SOURCE_DIR).canonicalPath().toUtf8();
    int files = 0;
    QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        const QByteArray bytes = ReadBytes(path);
        const bool elf = bytes.startsWith("\x7f"
                                          "ELF");
        // The address sanitizer's records of a library's globals name each
        // source by its full path, which no prefix map changes; a sanitizer
        // build is a test build, never installed for use.
        if (!elf || !kSanitizerBuild) {
            EXPECT_FALSE(bytes.contains(buildTree)) << path.toStdString();
            EXPECT_FALSE(bytes.contains(sourceTree)) << path.toStdString();
        }
        // A program or library finds its libraries relative to itself.
        if (!elf) continue;
        const QString dynamic = Output(QStringLiteral("readelf"), {"-d", path});
        for (const QString &line : dynamic.split('\n')) {
            if (!line.contains("(RUNPATH)") && !line.contains("(RPATH)")) continue;
            const QString list = line.section('[', 1).section(']', 0, 0);
            for (const QString &entry : list.split(':'))
                EXPECT_TRUE(entry.startsWith("$ORIGIN")) << path.toStdString() << ": " << line.toStdString();
        }
    }
    EXPECT_GT(files, 2);
}
