#pragma once
// Parts of a test run in a child process of their own: forked, so the child
// shares what the test set up, and ended with _exit, so it runs no exit
// handlers (no leak check of the sanitizer build, no report of its own).
// The child may change what is its own alone (its mount namespace, its
// user, its clock, its umask) and it may be killed at a chosen moment of
// its work, as a user's kill would end the program.
#include <QByteArray>
#include <array>
#include <functional>

// Runs body in a child and gives back what it returned; the child's exit
// status says whether it got that far (exited 0).
struct ChildResult {
    bool exited = false;   // ended by its own _exit(0), not by a signal
    QByteArray out;
};
ChildResult RunInChild(const std::function<QByteArray()> &body);

// A system call of a traced child, at its entry or its exit: its number
// (SYS_...) and, at the entry, its arguments.
struct SyscallStop {
    bool entry = false;
    long number = -1;
    std::array<quint64, 6> args{};
};
// How a traced run ended.
enum class TracedEnd {
    Returned,   // body returned true
    Failed,   // body returned false, or the child ended otherwise
    Killed,   // atStop asked for it
    NoTracing,   // this system lets no process trace its child
};
// Runs body in a child under ptrace: the child stands still at every entry
// to and exit from a system call while atStop looks; it is killed (SIGKILL)
// where atStop returns true.
TracedEnd RunTraced(const std::function<bool()> &body, const std::function<bool(const SyscallStop &)> &atStop);
