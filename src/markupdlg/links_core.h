#pragma once
// The link dialog's markup and address history, widget-free. The history
// files ("lasturi.dat", and the object dialog's ones) hold one address a
// line, newest first.
#include <QString>
#include <QStringList>

// The schemes the address boxes offer, in order.
QStringList UriSchemes();

// "<A TARGET=... HREF=...>" + text (the target only when given).
QString LinkOpenText(const QString &scheme, const QString &address, const QString &target, const QString &text);

// The history kept in file name of the program folder's init/ folder.
QString HistoryFile(const QString &name);
// The lines of a history file; empty when it cannot be read.
QStringList ReadHistory(const QString &fileName);
bool WriteHistory(const QString &fileName, const QStringList &history);
// Puts address at the top of history unless it is there already (exact
// comparison); the oldest entries beyond limit are dropped.
void AddToHistory(QStringList &history, const QString &address, int limit = 20);
