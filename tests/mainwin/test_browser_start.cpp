// Whether the preview's browser engine may start, judged before it is
// loaded: as root the engine ends the process unless its sandbox is turned
// off (its environment variable, or --no-sandbox in its flags variable or
// after --webEngineArgs), so such a start is refused with the reason. The
// check must read the switches exactly as the engine does: the table below
// is the engine's own verdict, which a root run confirms by starting the
// engine with every line of it.
#include "TestSupport.h"
#include "mainwin/BrowserView.h"
#include "mainwin/browser_start_core.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ScopedEnv;

namespace {
const QString kFlags = QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
const QString kDisable = QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");

// One way of starting the program as root: its environment ("NAME=value",
// a value may be empty), its arguments after its name, and whether the
// engine then starts (true) or ends the process (false).
struct EngineCase {
    QStringList env;
    QStringList args;
    bool starts;
};

const EngineCase kEngineCases[] = {
    // Nothing turns the sandbox off.
    {{}, {}, false},
    // The sandbox variable counts when it is set at all, whatever its value.
    {{"QTWEBENGINE_DISABLE_SANDBOX=1"}, {}, true},
    {{"QTWEBENGINE_DISABLE_SANDBOX="}, {}, true},
    {{"QTWEBENGINE_DISABLE_SANDBOX=0"}, {}, true},
    // The flags variable is split at the space character only: a tab, a
    // line break or a no-break space stays inside the switch before it.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu    --no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\t--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\n--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\r\n--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\u00a0--no-sandbox"}, {}, false},
    // Each switch then loses ASCII white space at both ends, and nothing else.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=  --no-sandbox  "}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \t--no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \n--no-sandbox\r"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\t--no-sandbox\v\f"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\u00a0--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\u00a0"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\x1c"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\u3000"}, {}, false},
    // Double quotes keep spaces inside a switch and are dropped; single
    // quotes are plain characters.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox\""}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-\"sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"\" --no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --x\""}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--x=\"a --no-sandbox\""}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--x=\"a\" --no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS='--no-sandbox'"}, {}, false},
    // The switch itself: "--" or "-", the name exactly, any value after "=";
    // a lone "--" ends the switches.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=-no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox="}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox=false"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=x --no-sandbox --"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=---no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--NO-SANDBOX"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxx"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no_sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=-- --no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\\ x"}, {}, false},
    // The flags variable, set even empty, hides the program's arguments.
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {"--webEngineArgs", "--no-sandbox"}, false},
    // Without it, the arguments after the first --webEngineArgs (exactly
    // so written) are the engine's, each one switch.
    {{}, {"--webEngineArgs", "--no-sandbox"}, true},
    {{}, {"page.html", "--webEngineArgs", "--disable-gpu", "--no-sandbox"}, true},
    {{}, {"--webEngineArgs", "--webEngineArgs", "--no-sandbox"}, true},
    {{}, {"--webEngineArgs", "\t--no-sandbox "}, true},
    {{}, {"--webEngineArgs", "--disable-gpu --no-sandbox"}, false},
    {{}, {"--webEngineArgs", "\"--no-sandbox\""}, false},
    {{}, {"--webEngineArgs", "--", "--no-sandbox"}, false},
    {{}, {"--WEBENGINEARGS", "--no-sandbox"}, false},
    {{}, {"--webengineargs", "--no-sandbox"}, false},
    {{}, {"--webEngineArgsX", "--no-sandbox"}, false},
    {{}, {"--no-sandbox", "--webEngineArgs"}, false},
    {{}, {"--no-sandbox"}, false},
};

QProcessEnvironment Env(const QStringList &assignments) {
    QProcessEnvironment env;
    for (const QString &a : assignments) env.insert(a.section('=', 0, 0), a.section('=', 1));
    return env;
}

std::string Label(const EngineCase &c) {
    QString label = c.env.join(' ') + " | " + c.args.join(' ');
    label.replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r").replace(QChar(0xa0), "<nbsp>");
    return label.toStdString();
}

// Whether the browser plugin is mapped into this process.
bool PluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(BrowserPluginFileName().toUtf8());
}

}   // namespace

TEST(BrowserStart, TheCheckReadsTheSwitchesAsTheEngineDoes) {
    const QStringList program{"/usr/bin/kestova"};
    for (const EngineCase &c : kEngineCases) {
        const QString why = BrowserStartRefusal(true, Env(c.env), program + c.args);
        EXPECT_EQ(why.isEmpty(), c.starts) << Label(c);
        if (!why.isEmpty()) {
            // The reason names the cause and the variable that allows the engine.
            EXPECT_TRUE(why.contains("root")) << why.toStdString();
            EXPECT_TRUE(why.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << why.toStdString();
        }
        // A process not running as root is never refused.
        EXPECT_TRUE(BrowserStartRefusal(false, Env(c.env), program + c.args).isEmpty()) << Label(c);
    }
}

TEST(BrowserStart, TheProgramsOwnArgumentsEndWhereTheEnginesBegin) {
    const struct {
        QStringList arguments;   // the program's name first
        QStringList own;
    } cases[] = {
        {{"kestova"}, {}},
        {{"kestova", "a.html", "b.zrd"}, {"a.html", "b.zrd"}},
        {{"kestova", "a.html", "--webEngineArgs", "--no-sandbox", "b.html"}, {"a.html"}},
        {{"kestova", "--webEngineArgs"}, {}},
        {{"kestova", "a.html", "--webEngineArgs", "b.html", "--webEngineArgs"}, {"a.html"}},
        // Only the exact spelling is the engine's, as the engine reads it.
        {{"kestova", "--WEBENGINEARGS", "a.html"}, {"--WEBENGINEARGS", "a.html"}},
        // A program named so hands every argument to the engine.
        {{"--webEngineArgs", "a.html"}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramOwnArguments(c.arguments), c.own) << c.arguments.join(' ').toStdString();
}

TEST(BrowserStart, TheTableIsTheEnginesOwnVerdict) {
    if (geteuid() != 0) GTEST_SKIP() << "the engine refuses only a start as root";
    const QString probe = QCoreApplication::applicationDirPath() + "/mainwin_engine_probe";
    ASSERT_TRUE(QFile::exists(probe)) << probe.toStdString();
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove(kFlags);
    base.remove(kDisable);
    base.insert("QT_QPA_PLATFORM", "offscreen");
    // In the sanitizer build: what the engine keeps, and frees through a base
    // type of another size, is the engine's (as in every test program).
    base.insert("ASAN_OPTIONS", "new_delete_type_mismatch=0:detect_leaks=0");
    for (const EngineCase &c : kEngineCases) {
        QProcessEnvironment env = base;
        const QProcessEnvironment own = Env(c.env);
        for (const QString &name : own.keys()) env.insert(name, own.value(name));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(probe, c.args);
        ASSERT_TRUE(p.waitForFinished(90000)) << Label(c);
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        const bool started = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && out.contains("started");
        const bool ended = err.contains("Running as root without --no-sandbox is not supported");
        ASSERT_NE(started, ended) << Label(c) << "\n" << out.toStdString() << err.toStdString();
        EXPECT_EQ(started, c.starts) << Label(c);
    }
}

TEST(BrowserStart, TheEngineTakesMixedUserOrGroupIdsForRoot) {
    if (geteuid() != 0) GTEST_SKIP() << "changing the process's ids needs root";
    // The real, effective and saved ids of a child process, and whether the
    // check refuses the engine there (it ends the process unless all three
    // user ids are one user other than root and all three group ids one group).
    struct Ids {
        uid_t ruid, euid, suid;
        gid_t rgid, egid, sgid;
        bool refused;
    };
    const uid_t nobody = 65534;
    const Ids cases[] = {
        {nobody, nobody, nobody, nobody, nobody, nobody, false},
        {nobody, nobody, nobody, 0, 0, 0, false},
        {nobody, nobody, nobody, 100, nobody, nobody, true},
        {nobody, nobody, nobody, nobody, nobody, 0, true},
        {nobody, nobody, 0, nobody, nobody, nobody, true},
        {0, nobody, nobody, nobody, nobody, nobody, true},
        {nobody, 0, 0, nobody, nobody, nobody, true},
    };
    ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
    for (const Ids &c : cases) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(c.rgid, c.egid, c.sgid) != 0 ||
                setresuid(c.ruid, c.euid, c.suid) != 0)
                _exit(2);
            _exit(BrowserStartRefusal().isEmpty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.refused ? 1 : 0)
            << c.ruid << ' ' << c.euid << ' ' << c.suid << " / " << c.rgid << ' ' << c.egid << ' ' << c.sgid;
    }
}

TEST(BrowserStart, ARefusedStartLoadsNoEngineAndAnAllowedOneDoes) {
    if (geteuid() != 0) GTEST_SKIP() << "the engine refuses only a start as root";
    const bool loadedBefore = PluginLoaded();
    {
        ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
        ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
        const QString why = BrowserStartRefusal();
        ASSERT_FALSE(why.isEmpty());
        QString error;
        EXPECT_EQ(BrowserFactory(&error), nullptr);
        EXPECT_EQ(error, why);
        if (!loadedBefore) {
            EXPECT_FALSE(PluginLoaded());
        }
    }
    // The tests' own setting turns the sandbox off: the engine loads.
    ASSERT_TRUE(BrowserStartRefusal().isEmpty());
    QString error;
    EXPECT_NE(BrowserFactory(&error), nullptr) << error.toStdString();
    EXPECT_TRUE(PluginLoaded());
}
