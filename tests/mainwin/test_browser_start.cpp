// Whether the preview's browser engine may start, judged before it is
// loaded: the engine ends the process as root unless its sandbox is turned
// off (its environment variable, or --no-sandbox in its flags variable or
// after --webEngineArgs), for any user when --no-zygote is among its
// switches with the sandbox on, and when a command put before its zygote
// does not run (with the sandbox off, at times); a page process started
// through a command with the sandbox on ends at once. Such a start is
// refused with the reason. The check must read the environment and the
// switches exactly as the engine does: the table below is the engine's own
// verdict, which runs as root and as a plain user confirm by starting the
// engine with every line of it, alone and after the check as the program
// does.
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

// What the engine does with a start, and what the check says to it.
enum Verdict {
    // The engine shows the page; the check lets it start.
    kStarts,
    // The engine ends the process; the check refuses.
    kEnds,
    // The engine starts, but its page's process ends at once and the preview
    // stays blank; the check refuses.
    kBlank,
    // The engine shows the page through a command that the check cannot try
    // beforehand (another might not run): it refuses.
    kStartsRefused,
    // The user turned the sandbox off, and the command asked for leaves the
    // preview blank; the check lets it start.
    kBlankAllowed,
    // The engine ends the process at times, and leaves the preview blank at
    // others, as its processes happen to meet; the check refuses.
    kEndsAtTimes,
};

bool Refused(Verdict v) { return v == kEnds || v == kBlank || v == kStartsRefused || v == kEndsAtTimes; }

// One way of starting the program: its environment ("NAME=value" entries in
// the process's order, a value may be empty, a name may come twice), its
// arguments after its name, and the verdict as root, and as a plain user
// (unless written, the engine starts).
struct EngineCase {
    QStringList env;
    QStringList args;
    Verdict asRoot;
    Verdict asUser = kStarts;
};

const EngineCase kEngineCases[] = {
    // Nothing turns the sandbox off.
    {{}, {}, kEnds},
    // The sandbox variable counts when it is set at all, whatever its value.
    {{"QTWEBENGINE_DISABLE_SANDBOX=1"}, {}, kStarts},
    {{"QTWEBENGINE_DISABLE_SANDBOX="}, {}, kStarts},
    {{"QTWEBENGINE_DISABLE_SANDBOX=0"}, {}, kStarts},
    // The flags variable is split at the space character only: a tab, a
    // line break or a no-break space stays inside the switch before it.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu    --no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\t--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\n--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\r\n--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu\u00a0--no-sandbox"}, {}, kEnds},
    // Each switch then loses ASCII white space at both ends, and nothing else.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=  --no-sandbox  "}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \t--no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \n--no-sandbox\r"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\t--no-sandbox\v\f"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\u00a0--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\u00a0"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\x1c"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\u3000"}, {}, kEnds},
    // Double quotes keep spaces inside a switch and are dropped; single
    // quotes are plain characters.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox\""}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-\"sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"\" --no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --x\""}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--x=\"a --no-sandbox\""}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--x=\"a\" --no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS='--no-sandbox'"}, {}, kEnds},
    // The switch itself: "--" or "-", the name exactly, any value after "=";
    // a lone "--" ends the switches.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=-no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox="}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox=false"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=x --no-sandbox --"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=---no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--NO-SANDBOX"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxx"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no_sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=-- --no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox\\ x"}, {}, kEnds},
    // The flags variable, set even empty, hides the program's arguments.
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {"--webEngineArgs", "--no-sandbox"}, kEnds},
    // Without it, the arguments after the first --webEngineArgs (exactly
    // so written) are the engine's, each one switch.
    {{}, {"--webEngineArgs", "--no-sandbox"}, kStarts},
    {{}, {"page.html", "--webEngineArgs", "--disable-gpu", "--no-sandbox"}, kStarts},
    {{}, {"--webEngineArgs", "--webEngineArgs", "--no-sandbox"}, kStarts},
    {{}, {"--webEngineArgs", "\t--no-sandbox "}, kStarts},
    {{}, {"--webEngineArgs", "--disable-gpu --no-sandbox"}, kEnds},
    {{}, {"--webEngineArgs", "\"--no-sandbox\""}, kEnds},
    {{}, {"--webEngineArgs", "--", "--no-sandbox"}, kEnds},
    {{}, {"--WEBENGINEARGS", "--no-sandbox"}, kEnds},
    {{}, {"--webengineargs", "--no-sandbox"}, kEnds},
    {{}, {"--webEngineArgsX", "--no-sandbox"}, kEnds},
    {{}, {"--no-sandbox", "--webEngineArgs"}, kEnds},
    {{}, {"--no-sandbox"}, kEnds},
    // A name twice in the environment, as a program that makes its child's
    // environment by hand may pass it: the engine reads the first entry
    // named exactly so, as getenv does; an entry without "=" names nothing.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu", "QTWEBENGINE_CHROMIUM_FLAGS="},
     {"--webEngineArgs", "--no-sandbox"},
     kEnds},
    {{"QTWEBENGINE_DISABLE_SANDBOX"}, {}, kEnds},
    {{"QTWEBENGINE_DISABLE_SANDBOX_=1"}, {}, kEnds},
    {{"qtwebengine_disable_sandbox=1"}, {}, kEnds},
    // --no-zygote ends the process for any user unless the sandbox is off;
    // it is read as every other switch.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu -no-zygote=0"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote --no-sandbox"}, {}, kStarts, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote", "QTWEBENGINE_DISABLE_SANDBOX="}, {}, kStarts, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox", "QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {}, kStarts, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote\t--no-sandbox"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=x -- --no-zygote"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--NO-ZYGOTE"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote-sandbox"}, {}, kEnds, kStarts},
    {{}, {"--webEngineArgs", "--no-zygote"}, kEnds, kEnds},
    {{}, {"--webEngineArgs", "--no-zygote", "--no-sandbox"}, kStarts, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {"--webEngineArgs", "--no-zygote"}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}, {"--webEngineArgs", "--no-zygote"}, kStarts, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote"}, {"--webEngineArgs", "--no-sandbox"}, kEnds, kEnds},
    // A command put before the zygote ends the process when it does not
    // run, with the sandbox on, and at times with it off: it is refused
    // always. One put before the page's process leaves the preview blank
    // with the sandbox on even when it runs: it is refused with the sandbox
    // on. Either is read as every other switch, whatever its value. With
    // the sandbox off, a page's command is the user's own affair.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/bin/false"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/nonexistent/x"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/usr/bin/env"}, {}, kEnds, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/bin/false", "QTWEBENGINE_DISABLE_SANDBOX=1"},
     {},
     kEndsAtTimes,
     kEndsAtTimes},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/nonexistent/x", "QTWEBENGINE_DISABLE_SANDBOX="},
     {},
     kEndsAtTimes,
     kEndsAtTimes},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/usr/bin/env", "QTWEBENGINE_DISABLE_SANDBOX=1"},
     {},
     kStartsRefused,
     kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/bin/false --no-sandbox"}, {}, kEndsAtTimes, kEndsAtTimes},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --zygote-cmd-prefix=/nonexistent/x"}, {}, kEndsAtTimes, kEndsAtTimes},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/usr/bin/env --no-sandbox"}, {}, kStartsRefused, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/bin/false"}, {}, kEnds, kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/nonexistent/x"}, {}, kEnds, kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/usr/bin/env"}, {}, kEnds, kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/bin/false", "QTWEBENGINE_DISABLE_SANDBOX=1"},
     {},
     kBlankAllowed,
     kBlankAllowed},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/nonexistent/x", "QTWEBENGINE_DISABLE_SANDBOX=1"},
     {},
     kBlankAllowed,
     kBlankAllowed},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/usr/bin/env", "QTWEBENGINE_DISABLE_SANDBOX="},
     {},
     kStarts,
     kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/bin/false --no-sandbox"}, {}, kBlankAllowed, kBlankAllowed},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/nonexistent/x --no-sandbox"},
     {},
     kBlankAllowed,
     kBlankAllowed},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --renderer-cmd-prefix=/usr/bin/env"}, {}, kStarts, kStarts},
    {{}, {"--webEngineArgs", "--zygote-cmd-prefix=/bin/false"}, kEnds, kEnds},
    {{}, {"--webEngineArgs", "--zygote-cmd-prefix=/nonexistent/x"}, kEnds, kEnds},
    {{}, {"--webEngineArgs", "--zygote-cmd-prefix=/usr/bin/env"}, kEnds, kStartsRefused},
    {{"QTWEBENGINE_DISABLE_SANDBOX=1"},
     {"--webEngineArgs", "--zygote-cmd-prefix=/bin/false"},
     kEndsAtTimes,
     kEndsAtTimes},
    {{}, {"--webEngineArgs", "--zygote-cmd-prefix=/nonexistent/x", "--no-sandbox"}, kEndsAtTimes, kEndsAtTimes},
    {{}, {"--webEngineArgs", "--no-sandbox", "--zygote-cmd-prefix=/usr/bin/env"}, kStartsRefused, kStartsRefused},
    {{}, {"--webEngineArgs", "--renderer-cmd-prefix=/bin/false"}, kEnds, kBlank},
    {{}, {"--webEngineArgs", "--renderer-cmd-prefix=/nonexistent/x"}, kEnds, kBlank},
    {{}, {"--webEngineArgs", "--renderer-cmd-prefix=/usr/bin/env"}, kEnds, kBlank},
    {{}, {"--webEngineArgs", "--renderer-cmd-prefix=/bin/false", "--no-sandbox"}, kBlankAllowed, kBlankAllowed},
    {{"QTWEBENGINE_DISABLE_SANDBOX="},
     {"--webEngineArgs", "--renderer-cmd-prefix=/nonexistent/x"},
     kBlankAllowed,
     kBlankAllowed},
    {{}, {"--webEngineArgs", "--renderer-cmd-prefix=/usr/bin/env", "--no-sandbox"}, kStarts, kStarts},
    // Without a command the engine starts, but the switch is refused as the
    // one with a command: it is read as every other switch, not by value.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix"}, {}, kEnds, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix= --no-sandbox"}, {}, kStartsRefused, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix="}, {}, kEnds, kStartsRefused},
    {{}, {"--webEngineArgs", "--zygote-cmd-prefix", "/bin/false"}, kEnds, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/bin/false --zygote-cmd-prefix="}, {}, kEnds, kStartsRefused},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix= --zygote-cmd-prefix=/bin/false"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=-renderer-cmd-prefix=/bin/false"}, {}, kEnds, kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=\"--renderer-cmd-prefix=/usr/bin/env -u X\""}, {}, kEnds, kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefix=/usr/bin/env\t--no-sandbox"}, {}, kEnds, kEnds},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--ZYGOTE-CMD-PREFIX=/bin/false"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=x -- --zygote-cmd-prefix=/bin/false"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--zygote-cmd-prefixx=/bin/false"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/usr/bin/env", "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"},
     {},
     kEnds,
     kBlank},
    {{"QTWEBENGINE_CHROMIUM_FLAGS="}, {"--webEngineArgs", "--zygote-cmd-prefix=/bin/false"}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--renderer-cmd-prefix=/usr/bin/env --no-zygote"}, {}, kEnds, kEnds},
    // The engine's other commands before its processes are not refused: its
    // graphics and plug-in work runs inside the program, and a helper process
    // (sound, for one) that does not start leaves the page shown and the
    // program up.
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--utility-cmd-prefix=/bin/false"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--utility-cmd-prefix=/nonexistent/x"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--gpu-launcher=/bin/false"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--ppapi-plugin-launcher=/nonexistent/x"}, {}, kEnds, kStarts},
    {{"QTWEBENGINE_CHROMIUM_FLAGS=--browser-subprocess-path=/bin/false"}, {}, kEnds, kStarts},
};

std::string Label(const EngineCase &c) {
    QString label = c.env.join(" & ") + " | " + c.args.join(' ');
    label.replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r").replace(QChar(0xa0), "<nbsp>");
    return label.toStdString();
}

// How the probe program ended: it showed the page; its page's process
// ended and left the page blank; the program's check refused the engine; or
// the engine ended the process (a signal, or an exit the probe never makes,
// as the engine's own checks do); anything else (the page did not load in
// time) is none of these.
enum class Outcome { Started, Blank, Refused, Ended, Other };

const char *Name(Outcome o) {
    switch (o) {
    case Outcome::Started: return "started";
    case Outcome::Blank: return "page process ended";
    case Outcome::Refused: return "refused";
    case Outcome::Ended: return "ended the process";
    case Outcome::Other: break;
    }
    return "none of these";
}

// What the engine alone does with a start of that verdict (at times, for
// kEndsAtTimes).
Outcome EngineOutcome(Verdict v) {
    switch (v) {
    case kStarts:
    case kStartsRefused: return Outcome::Started;
    case kBlank:
    case kBlankAllowed: return Outcome::Blank;
    case kEnds:
    case kEndsAtTimes: break;
    }
    return Outcome::Ended;
}

struct ProbeRun {
    Outcome outcome = Outcome::Other;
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
    const int code = finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 && run.output.startsWith("refused: ")) run.outcome = Outcome::Refused;
    else if (code == 0 && run.output.contains("started")) run.outcome = Outcome::Started;
    else if (code == 4 && run.output.contains("page process ended")) run.outcome = Outcome::Blank;
    else if (finished &&
             (WIFSIGNALED(status) || (code != 0 && code != 2 && code != 3 && code != 4 && code != 5 && code < 120)))
        run.outcome = Outcome::Ended;
    return run;
}

// The engine's verdict on every line of the table, as root or as a plain
// user, against the line's own; and the program's way with every line: it
// asks the check first, and the engine it then starts never ends it.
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
        if (plain.outcome != Outcome::Started)
            GTEST_SKIP() << "the engine does not start as a plain user here:\n" << plain.output.toStdString();
    }
    for (const EngineCase &c : kEngineCases) {
        const Verdict verdict = asUser ? c.asUser : c.asRoot;
        const ProbeRun alone = RunProbe(probe, c.env + base.toStringList(), c.args, asUser);
        const bool asTheEngine =
            alone.outcome == EngineOutcome(verdict) || (verdict == kEndsAtTimes && alone.outcome == Outcome::Blank);
        EXPECT_TRUE(asTheEngine) << "the engine alone: " << Label(c) << ": " << Name(alone.outcome) << ", not "
                                 << Name(EngineOutcome(verdict)) << "\n"
                                 << alone.output.toStdString();
        const ProbeRun program = RunProbe(probe, c.env + base.toStringList(), QStringList{"--check"} + c.args, asUser);
        EXPECT_STREQ(Name(program.outcome), Name(Refused(verdict) ? Outcome::Refused : EngineOutcome(verdict)))
            << "the program: " << Label(c) << "\n"
            << program.output.toStdString();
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
    // The switches a start is refused for; only the first is refused with
    // the sandbox off, and turning the sandbox off allows the others.
    const QStringList refusedSwitches{"--zygote-cmd-prefix", "--no-zygote", "--renderer-cmd-prefix"};
    for (const EngineCase &c : kEngineCases) {
        const QString asUser = BrowserStartRefusal(false, c.env, program + c.args);
        EXPECT_EQ(!asUser.isEmpty(), Refused(c.asUser)) << "as a plain user: " << Label(c);
        if (!asUser.isEmpty()) {
            // It names one switch, one the line holds, twice: as the cause
            // and as what to remove; and the sandbox switch where that helps.
            QStringList named;
            for (const QString &name : refusedSwitches)
                if (asUser.count(name + ",") == 1 && asUser.count(name + " ") + asUser.count(name + ".") == 1)
                    named << name;
            ASSERT_EQ(named.size(), 1) << asUser.toStdString();
            EXPECT_TRUE((c.env + c.args).join(' ').contains(named[0].mid(1))) << asUser.toStdString();
            EXPECT_FALSE(asUser.contains("root")) << asUser.toStdString();
            EXPECT_EQ(asUser.contains("QTWEBENGINE_DISABLE_SANDBOX=1"), named[0] != refusedSwitches[0])
                << asUser.toStdString();
        }
        // As root the engine ends a start with its sandbox on before it looks
        // at anything else: that cause first. With the sandbox off root is
        // refused what any user is.
        const QString asRoot = BrowserStartRefusal(true, c.env, program + c.args);
        EXPECT_EQ(!asRoot.isEmpty(), Refused(c.asRoot)) << "as root: " << Label(c);
        if (c.asRoot == kEnds) {
            EXPECT_TRUE(asRoot.contains("root")) << asRoot.toStdString();
            EXPECT_TRUE(asRoot.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << asRoot.toStdString();
        } else if (!asRoot.isEmpty()) {
            EXPECT_EQ(asRoot, asUser) << Label(c);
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
