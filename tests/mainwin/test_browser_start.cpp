// Whether the preview's browser engine may start, judged before it is
// loaded: the engine ends the process as root unless its sandbox is turned
// off (its environment variable, or --no-sandbox in its flags variable or
// after --webEngineArgs), and for any user when --no-zygote is among its
// switches with the sandbox on, so such a start is refused with the reason.
// The check must read the environment and the switches exactly as the
// engine does: the table below is the engine's own verdict, which runs as
// root and as a plain user confirm by starting the engine with every line
// of it.
#include "TestSupport.h"
#include "mainwin/BrowserView.h"
#include "mainwin/browser_start_core.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ScopedEnv;

namespace {
const QString kFlags = QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
const QString kDisable = QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");

const uid_t kNobody = 65534;

// One way of starting the program: its environment ("NAME=value" entries in
// the process's order, a value may be empty, a name may come twice), its
// arguments after its name, and whether the engine then starts (true) or
// ends the process (false) as root, and as a plain user (unless written, it
// starts).
struct EngineCase {
    QStringList env;
    QStringList args;
    bool asRoot;
    bool asUser = true;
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
    // A name twice in the environment, as a program that makes its child's
    // environment by hand may pass it: the engine reads the first entry
    // named exactly so, as getenv does; an entry without "=" names nothing.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu", "QTWEBENGINE_CHROMIUM_FLAGS="},
     {"--webEngineArgs", "--no-sandbox"},
     false},
    {{"QTWEBENGINE_DISABLE_SANDBOX"}, {}, false},
    {{"QTWEBENGINE_DISABLE_SANDBOX_=1"}, {}, false},
    {{"qtwebengine_disable_sandbox=1"}, {}, false},
    // --no-zygote ends the process for any user unless the sandbox is off;
    // it is read as every other switch.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {}, false, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu -no-zygote=0"}, {}, false, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote --no-sandbox"}, {}, true, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote", "QTWEBENGINE_DISABLE_SANDBOX="}, {}, true, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, false, false},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox", "QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {}, true, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote\t--no-sandbox"}, {}, false, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=x -- --no-zygote"}, {}, false, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--NO-ZYGOTE"}, {}, false, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote-sandbox"}, {}, false, true},
    {{}, {"--webEngineArgs", "--no-zygote"}, false, false},
    {{}, {"--webEngineArgs", "--no-zygote", "--no-sandbox"}, true, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {"--webEngineArgs", "--no-zygote"}, false, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {"--webEngineArgs", "--no-zygote"}, true, true},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {"--webEngineArgs", "--no-sandbox"}, false, false},
};

std::string Label(const EngineCase &c) {
    QString label = c.env.join(" & ") + " | " + c.args.join(' ');
    label.replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r").replace(QChar(0xa0), "<nbsp>");
    return label.toStdString();
}

// How the probe program ended: whether it printed that the engine started
// and exited 0, and whether the engine ended it with its own message.
struct ProbeRun {
    bool started = false;
    bool ended = false;
    QByteArray output;
};

// Runs the engine probe with exactly that environment (in its order, a name
// perhaps twice, which no QProcess can pass) and those arguments, as root
// or as a plain user.
ProbeRun RunProbe(const QString &probe, const QStringList &env, const QStringList &args, bool asUser) {
    QTemporaryFile out, err;
    if (!out.open() || !err.open()) return {};
    // Everything the child needs is made before it is forked.
    std::vector<QByteArray> bytes;
    for (const QString &s : QStringList{probe} + args + env) bytes.push_back(s.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (qsizetype i = 0; i < 1 + args.size(); ++i) argv.push_back(bytes[i].data());
    argv.push_back(nullptr);
    for (size_t i = 1 + args.size(); i < bytes.size(); ++i) envp.push_back(bytes[i].data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (dup2(out.handle(), 1) < 0 || dup2(err.handle(), 2) < 0) _exit(120);
        if (asUser && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                       setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(121);
        execve(argv[0], argv.data(), envp.data());
        _exit(122);
    }
    int status = 0;
    bool finished = false;
    for (int waited = 0; waited < 90000 && !finished; waited += 20) {
        finished = waitpid(pid, &status, WNOHANG) == pid;
        if (!finished) QThread::msleep(20);
    }
    if (!finished) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ProbeRun run;
    // The child moved the files' shared offsets: they are read anew.
    run.output = testsupport::ReadBytes(out.fileName()) + testsupport::ReadBytes(err.fileName());
    run.started = finished && WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.output.contains("started");
    run.ended = run.output.contains("Running as root without --no-sandbox is not supported") ||
                run.output.contains("Zygote cannot be disabled if sandbox is enabled");
    return run;
}

// The engine's verdict on every line of the table, as root or as a plain
// user, against the line's own.
void ExpectTheEnginesVerdict(bool asUser) {
    const QString probe = QCoreApplication::applicationDirPath() + "/mainwin_engine_probe";
    ASSERT_TRUE(QFile::exists(probe)) << probe.toStdString();
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove(kFlags);
    base.remove(kDisable);
    base.insert("QT_QPA_PLATFORM", "offscreen");
    // In the sanitizer build: what the engine keeps, and frees through a base
    // type of another size, is the engine's (as in every test program).
    base.insert("ASAN_OPTIONS", "new_delete_type_mismatch=0:detect_leaks=0");
    if (asUser) {
        // The plain user's engine runs with its sandbox on, which needs the
        // system to let a plain user make namespaces, and the probe to be
        // within that user's reach.
        const ProbeRun plain = RunProbe(probe, base.toStringList(), {}, true);
        if (!plain.started)
            GTEST_SKIP() << "the engine does not start as a plain user here:\n" << plain.output.toStdString();
    }
    for (const EngineCase &c : kEngineCases) {
        const ProbeRun run = RunProbe(probe, c.env + base.toStringList(), c.args, asUser);
        ASSERT_NE(run.started, run.ended) << Label(c) << "\n" << run.output.toStdString();
        EXPECT_EQ(run.started, asUser ? c.asUser : c.asRoot) << Label(c);
    }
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
        const QString asRoot = BrowserStartRefusal(true, c.env, program + c.args);
        EXPECT_EQ(asRoot.isEmpty(), c.asRoot) << "as root: " << Label(c);
        // The reason names the cause and the variable that allows the engine.
        if (!asRoot.isEmpty()) {
            EXPECT_TRUE(asRoot.contains("root")) << asRoot.toStdString();
            EXPECT_TRUE(asRoot.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << asRoot.toStdString();
        }
        const QString asUser = BrowserStartRefusal(false, c.env, program + c.args);
        EXPECT_EQ(asUser.isEmpty(), c.asUser) << "as a plain user: " << Label(c);
        if (!asUser.isEmpty()) {
            EXPECT_TRUE(asUser.contains("--no-zygote")) << asUser.toStdString();
            EXPECT_TRUE(asUser.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << asUser.toStdString();
        }
    }
}

// The check for this process reads the environment as the process holds it,
// a name twice included, and takes the first entry as getenv does.
TEST(BrowserStart, ThisProcessIsJudgedOnTheFirstOfTwoEntries) {
    const struct {
        std::vector<const char *> entries;
        const char *engineReads;   // what getenv gives, and so the engine
        bool refused;
    } cases[] = {
        {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, "--no-zygote", true},
        {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox", "QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, "--no-sandbox", false},
        {{"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --no-zygote"},
         "--no-sandbox --no-zygote",
         false},
    };
    for (const auto &c : cases) {
        std::vector<char *> entries;
        for (const char *e : c.entries) entries.push_back(const_cast<char *>(e));
        entries.push_back(nullptr);
        char **const own = environ;
        environ = entries.data();
        const char *seen = getenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const QString why = BrowserStartRefusal();
        environ = own;
        ASSERT_STREQ(seen, c.engineReads);
        EXPECT_EQ(!why.isEmpty(), c.refused) << c.entries[0] << " & " << c.entries[1];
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
    if (geteuid() != 0) GTEST_SKIP() << "the engine's start as root needs root";
    ExpectTheEnginesVerdict(false);
}

TEST(BrowserStart, TheTableIsTheEnginesOwnVerdictForAPlainUser) {
    if (geteuid() != 0) GTEST_SKIP() << "starting the engine as another user needs root";
    ExpectTheEnginesVerdict(true);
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
    const uid_t nobody = kNobody;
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
