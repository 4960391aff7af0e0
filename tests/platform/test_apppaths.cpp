// Program folders: the order in which the program folder is chosen, the
// configuration folder, and first-run seeding that never overwrites.
#include <gtest/gtest.h>
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Saves and restores the variables the folders are read from.
class AppPaths : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *v : kVars) saved_.push_back({v, qEnvironmentVariableIsSet(v), qgetenv(v)});
        ResetAppDir();
    }
    void TearDown() override {
        for (const auto &s : saved_) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
        ResetAppDir();
    }
    static constexpr const char *kVars[] = {"KESTOVA_HOME", "KESTOVA_CONFIG", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                            "HOME"};
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

}   // namespace

TEST_F(AppPaths, KestovaHomeNamesTheProgramFolder) {
    const QString home = NewTempDir() + "my home";
    qputenv("KESTOVA_HOME", home.toUtf8());
    EXPECT_EQ(AppDir(), home + "/");
    EXPECT_TRUE(QFileInfo(home).isDir());
    // Resolved once: a change of the environment counts after ResetAppDir.
    const QString other = NewTempDir();
    qputenv("KESTOVA_HOME", other.toUtf8());
    EXPECT_EQ(AppDir(), home + "/");
    ResetAppDir();
    EXPECT_EQ(AppDir(), other);
}

TEST_F(AppPaths, WithoutKestovaHomeTheUserDataFolderIsUsed) {
    // The test program's folder holds no init/, so the program folder is the
    // user's data folder.
    ASSERT_FALSE(QFileInfo(ExeDir() + "init").isDir());
    qunsetenv("KESTOVA_HOME");
    const QString data = NewTempDir();
    qputenv("XDG_DATA_HOME", data.toUtf8());
    EXPECT_EQ(AppDir(), data + "kestova/");
    EXPECT_TRUE(QFileInfo(data + "kestova").isDir());

    ResetAppDir();
    qunsetenv("XDG_DATA_HOME");
    const QString home = NewTempDir();
    qputenv("HOME", home.toUtf8());
    EXPECT_EQ(AppDir(), home + ".local/share/kestova/");
}

namespace {
// Runs a copy of this test program from another folder (only that can move
// the executable's folder) and returns what AppDir() said there.
QString appDirOfCopy(const QString &exe, const QString &xdgData, const QString &outFile) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("APPPATHS_CHILD_OUT", outFile);
    env.insert("APPPATHS_CHILD_XDG", xdgData);
    p.setProcessEnvironment(env);
    p.start(exe, {"--gtest_filter=AppPaths.TheExecutablesFolderOrTheInstalledDataAreUsed"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "child failed: " + p.readAllStandardError();
    return QString::fromUtf8(ReadBytes(outFile));
}
}   // namespace

TEST_F(AppPaths, TheExecutablesFolderOrTheInstalledDataAreUsed) {
    if (qEnvironmentVariableIsSet("APPPATHS_CHILD_OUT")) {   // the copy: report and stop
        qunsetenv("KESTOVA_HOME");
        qputenv("XDG_DATA_HOME", qgetenv("APPPATHS_CHILD_XDG"));
        ResetAppDir();
        const QString dir = AppDir();
        // What start-up does not read comes once the window shows.
        const bool early = QFileInfo::exists(dir + "templates/HTML/page.zlt");
        SeedProgramFolderRest();
        ASSERT_TRUE(WriteBytes(qEnvironmentVariable("APPPATHS_CHILD_OUT"),
                               (dir + (early ? " templates at once" : "")).toUtf8()));
        return;
    }
    const QString prefix = NewTempDir();
    const QString exe = prefix + "bin/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QDir().mkpath(prefix + "bin");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), exe));
    const QString xdg = NewTempDir();

    // A build tree or portable install: init/ beside the executable.
    QDir().mkpath(prefix + "bin/init");
    EXPECT_EQ(appDirOfCopy(exe, xdg, prefix + "out1"), prefix + "bin/");
    EXPECT_FALSE(QFileInfo::exists(xdg + "kestova"));

    // An installed program: the user's folder, seeded from share/kestova.
    QDir(prefix + "bin/init").removeRecursively();
    const QString shared = prefix + "share/kestova/";
    ASSERT_TRUE(WriteBytes(shared + "init/ft.ini", "shipped ft"));
    ASSERT_TRUE(WriteBytes(shared + "templates/HTML/page.zlt", "shipped template"));
    EXPECT_EQ(appDirOfCopy(exe, xdg, prefix + "out2"), xdg + "kestova/");
    EXPECT_EQ(ReadBytes(xdg + "kestova/init/ft.ini"), "shipped ft");
    EXPECT_EQ(ReadBytes(xdg + "kestova/templates/HTML/page.zlt"), "shipped template");

    // Later runs leave the user's folder alone.
    ASSERT_TRUE(WriteBytes(xdg + "kestova/init/ft.ini", "user's ft"));
    ASSERT_TRUE(QFile::remove(xdg + "kestova/templates/HTML/page.zlt"));
    EXPECT_EQ(appDirOfCopy(exe, xdg, prefix + "out3"), xdg + "kestova/");
    EXPECT_EQ(ReadBytes(xdg + "kestova/init/ft.ini"), "user's ft");
    EXPECT_FALSE(QFileInfo::exists(xdg + "kestova/templates/HTML/page.zlt"));
}

TEST_F(AppPaths, TheConfigurationFolder) {
    const QString cfg = NewTempDir() + "cfg/sub";
    qputenv("KESTOVA_CONFIG", cfg.toUtf8());
    EXPECT_EQ(ConfigDir(), cfg + "/");
    EXPECT_TRUE(QFileInfo(cfg).isDir());   // created

    qunsetenv("KESTOVA_CONFIG");
    const QString xdg = NewTempDir();
    qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
    EXPECT_EQ(ConfigDir(), xdg + "kestova/");

    qunsetenv("XDG_CONFIG_HOME");
    const QString home = NewTempDir();
    qputenv("HOME", home.toUtf8());
    EXPECT_EQ(ConfigDir(), home + ".config/kestova/");
    EXPECT_TRUE(QFileInfo(home + ".config/kestova").isDir());
}

TEST_F(AppPaths, ExecutableAndInstalledDataFolders) {
    const QString exe = ExeDir();
    EXPECT_TRUE(exe.endsWith('/'));
    EXPECT_TRUE(QFileInfo(exe + QFileInfo(QCoreApplication::applicationFilePath()).fileName()).isFile());
    // Without init/ beside the executable the data is installed under share/.
    EXPECT_EQ(InstalledDataDir(), QDir::cleanPath(exe + "../share/kestova") + "/");
}

TEST_F(AppPaths, SeedingCopiesOnlyWhatIsMissing) {
    const QString src = NewTempDir();
    const QString dst = NewTempDir() + "target";
    ASSERT_TRUE(WriteBytes(src + "init/ft.ini", "shipped ft"));
    ASSERT_TRUE(WriteBytes(src + "init/profiles.ini", "shipped profiles"));
    ASSERT_TRUE(WriteBytes(src + "templates/HTML/page.zlt", "shipped template"));
    ASSERT_TRUE(WriteBytes(src + "Russian.loc", "shipped language"));
    QDir().mkpath(src + "packages/empty");
    ASSERT_TRUE(WriteBytes(dst + "/init/ft.ini", "user's ft"));   // the user's own file

    EXPECT_TRUE(SeedFolder(src, dst));
    EXPECT_EQ(ReadBytes(dst + "/init/ft.ini"), "user's ft");
    EXPECT_EQ(ReadBytes(dst + "/init/profiles.ini"), "shipped profiles");
    EXPECT_EQ(ReadBytes(dst + "/templates/HTML/page.zlt"), "shipped template");
    EXPECT_EQ(ReadBytes(dst + "/Russian.loc"), "shipped language");
    EXPECT_TRUE(QFileInfo(dst + "/packages/empty").isDir());

    // A second seeding after the user changed files changes nothing.
    ASSERT_TRUE(WriteBytes(dst + "/Russian.loc", "user's language"));
    EXPECT_TRUE(SeedFolder(src, dst));
    EXPECT_EQ(ReadBytes(dst + "/Russian.loc"), "user's language");

    EXPECT_FALSE(SeedFolder(src + "missing", NewTempDir()));
    // Seeding a folder into itself is a no-op, not a self-overwrite.
    EXPECT_TRUE(SeedFolder(src, src));
    EXPECT_EQ(ReadBytes(src + "init/ft.ini"), "shipped ft");
}

// Seeding with a manifest on every start: a file a newer version ships
// arrives, a shipped file the user deleted stays deleted.
TEST_F(AppPaths, SeedingWithAManifestBringsNewFilesAndKeepsDeletions) {
    const QString src = NewTempDir();
    const QString dst = NewTempDir();
    const QString manifest = dst + "init/seeded.lst";
    ASSERT_TRUE(WriteBytes(src + "init/ft.ini", "shipped ft"));
    ASSERT_TRUE(WriteBytes(src + "templates/HTML/old.zlt", "old template"));
    EXPECT_TRUE(SeedFolder(src, dst, manifest));
    EXPECT_EQ(ReadBytes(manifest), "init/ft.ini\ntemplates/HTML/old.zlt\n");

    ASSERT_TRUE(QFile::remove(dst + "templates/HTML/old.zlt"));   // the user's choice
    ASSERT_TRUE(WriteBytes(src + "init/ftpres.dll", "new cursor"));   // a newer version's file
    EXPECT_TRUE(SeedFolder(src, dst, manifest));
    EXPECT_FALSE(QFileInfo::exists(dst + "templates/HTML/old.zlt"));
    EXPECT_EQ(ReadBytes(dst + "init/ftpres.dll"), "new cursor");
    EXPECT_EQ(ReadBytes(manifest), "init/ft.ini\ninit/ftpres.dll\ntemplates/HTML/old.zlt\n");
}

// Each file that could not be copied is named with why: a file where its
// folder should go, a file past the file-size limit.
TEST_F(AppPaths, ACopyThatFailsIsReported) {
    const QString src = NewTempDir();
    const QString dst = NewTempDir();
    ASSERT_TRUE(WriteBytes(src + "init/a.ini", "a"));
    ASSERT_TRUE(WriteBytes(src + "help/index.html", "h"));
    ASSERT_TRUE(WriteBytes(src + "Russian.loc", QByteArray(4096, 'x')));
    ASSERT_TRUE(WriteBytes(dst + "help", "a file where the folder should go"));
    QList<SeedFailure> failures;
    {
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(SeedFolder(src, dst, QString(), {}, &failures));
    }
    EXPECT_EQ(ReadBytes(dst + "init/a.ini"), "a");   // the rest is still copied
    EXPECT_EQ(ReadBytes(dst + "help"), "a file where the folder should go");
    EXPECT_FALSE(QFileInfo::exists(dst + "Russian.loc"));
    QStringList named;
    for (const SeedFailure &f : failures) {
        named << f.name;
        if (f.name == "help/index.html") {
            EXPECT_EQ(f.failure.error, ENOTDIR);
            EXPECT_EQ(f.failure.place, dst + "help");
        } else {
            EXPECT_EQ(f.failure.error, EFBIG);
            EXPECT_EQ(WriteFailureText(f.failure), "Файл больше, чем разрешено записывать этой программе.");
        }
    }
    named.sort();
    EXPECT_EQ(named, QStringList({"Russian.loc", "help/index.html"}));
}

// A program folder that cannot be made: each file names the folder above
// it that takes no new folder.
TEST_F(AppPaths, ATargetThatCannotBeMadeNamesItsFolder) {
    const QString src = NewTempDir();
    const QString locked = NewTempDir() + "locked";
    ASSERT_TRUE(WriteBytes(src + "Russian.loc", "x"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QList<SeedFailure> failures;
    bool bound = false;
    {
        const PermissionBitsBind binding;
        bound = !PermissionBitsBind::MayWrite(QFile::encodeName(locked).constData());
        if (bound) {
            EXPECT_FALSE(SeedFolder(src, locked + "/kestova/data", QString(), {}, &failures));
        }
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!bound) GTEST_SKIP() << "permission bits do not bind";
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].name, "Russian.loc");
    EXPECT_EQ(failures[0].failure.error, EACCES);
    EXPECT_EQ(WriteFailureText(failures[0].failure), "Нет прав на запись в каталог " + locked + ".");
}
