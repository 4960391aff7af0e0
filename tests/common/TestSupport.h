#pragma once
// Helpers shared by the tests: every test program runs with its own temporary
// program folder (KESTOVA_HOME), configuration folder (KESTOVA_CONFIG) and XDG
// folders, set up by the shared main before any test runs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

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
// The source tree's tests/data folder (ends with "/").
QString DataDir();
}
