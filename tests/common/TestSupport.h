#pragma once
// Helpers shared by the tests: every test program runs with its own temporary
// program folder (KESTOVA_HOME), configuration folder (KESTOVA_CONFIG) and XDG
// folders, set up by the shared main before any test runs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Checks of something the event loop brings about: the events are processed
// until the condition holds or the milliseconds are up, then it is checked as
// any other GoogleTest check. QtTest's own QTRY_ macros report to QtTest and
// quietly return from a GoogleTest body, so a condition that never came true
// would pass; here they stop the build.
#define EXPECT_EQ_WITHIN(ms, actual, expected)                                                                         \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, ms);                                             \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (0)
#define ASSERT_EQ_WITHIN(ms, actual, expected)                                                                         \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, ms);                                             \
        ASSERT_EQ(actual, expected);                                                                                   \
    } while (0)
#define EXPECT_TRUE_WITHIN(ms, condition)                                                                              \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return bool(condition); }, ms);                                                    \
        EXPECT_TRUE(condition);                                                                                        \
    } while (0)
#define ASSERT_TRUE_WITHIN(ms, condition)                                                                              \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return bool(condition); }, ms);                                                    \
        ASSERT_TRUE(condition);                                                                                        \
    } while (0)
#undef QTRY_COMPARE
#define QTRY_COMPARE(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")
#undef QTRY_VERIFY
#define QTRY_VERIFY(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")
#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(...) static_assert(false, "use ASSERT_EQ_WITHIN or ASSERT_TRUE_WITHIN")

// GoogleTest prints QString values as their text in failure messages.
void PrintTo(const QString &s, std::ostream *os);

namespace testsupport {
// The per-process scratch folder (ends with "/").
QString ScratchDir();
// A new empty folder under the scratch folder (ends with "/").
QString NewTempDir();
// Whole-file helpers; WriteBytes creates missing parent folders.
bool WriteBytes(const QString &path, const QByteArray &bytes);
QByteArray ReadBytes(const QString &path);
// The permission bits (07777) of the file a path leads to; 0xFFFF when there
// is none.
unsigned FileMode(const QString &path);
// The source tree's tests/data folder (ends with "/").
QString DataDir();
// The id of a process that has ended (what a killed run's file names carry).
QString EndedProcessId();

// Sets an environment variable (or removes it, for a null value) for the
// life of the object; the old state comes back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};
}   // namespace testsupport
