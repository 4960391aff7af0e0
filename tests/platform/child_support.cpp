#include "child_support.h"
#include <cerrno>
#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The exit status of a child that may not be traced.
constexpr int kNoTracing = 77;

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

void writeAll(int fd, const QByteArray &bytes) {
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}
}   // namespace

ChildResult RunInChild(const std::function<QByteArray()> &body) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return {};
    }
    if (pid == 0) {
        ::close(pipe[0]);
        writeAll(pipe[1], body());
        ::_exit(0);
    }
    ::close(pipe[1]);
    ChildResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.out.append(buffer, n);
    }
    ::close(pipe[0]);
    const int status = waitFor(pid);
    result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

TracedEnd RunTraced(const std::function<bool()> &body, const std::function<bool(const SyscallStop &)> &atStop) {
    const pid_t pid = ::fork();
    if (pid < 0) return TracedEnd::Failed;
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNoTracing);
        ::raise(SIGSTOP);   // the tracer takes over here
        ::_exit(body() ? 0 : 1);
    }
    int status = waitFor(pid);
    if (WIFEXITED(status)) return WEXITSTATUS(status) == kNoTracing ? TracedEnd::NoTracing : TracedEnd::Failed;
    if (!WIFSTOPPED(status)) return TracedEnd::Failed;
    // The child dies with its tracer, so a test that fails leaves none behind.
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int signal = 0;
    long number = -1;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) {
            ::kill(pid, SIGKILL);
            waitFor(pid);
            return TracedEnd::Failed;
        }
        signal = 0;
        status = waitFor(pid);
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? TracedEnd::Returned : TracedEnd::Failed;
        if (WIFSIGNALED(status)) return TracedEnd::Failed;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);   // the child's own signal goes on to it
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {
            ::kill(pid, SIGKILL);
            waitFor(pid);
            return TracedEnd::NoTracing;
        }
        SyscallStop stop;
        stop.entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
        if (stop.entry) {
            number = long(info.entry.nr);
            for (int i = 0; i < 6; ++i) stop.args[size_t(i)] = info.entry.args[i];
        }
        stop.number = number;
        if (atStop(stop)) {
            ::kill(pid, SIGKILL);
            waitFor(pid);
            return TracedEnd::Killed;
        }
    }
}
