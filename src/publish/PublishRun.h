#pragma once
// The publish run: which items are due (changed within a date range and not
// sent since), and the sending of the chosen roots one after another, each
// over its own upload window.
#include "model/znPclasses.h"

#include <functional>
#include <vector>

class QWidget;

// An item is due when it is on the site, has changed since its last upload
// and its last change lies within [from, to].
bool IsListed(const TUnit &unit, TDateTime from, TDateTime to);

// Marks the due items of every chosen root (and clears the other marks of
// those roots); returns the marked items in project order.
std::vector<TUnit *> ListChangedFiles(TProject &project, const std::function<bool(int)> &rootChosen,
                                      TDateTime from, TDateTime to);

enum class TPublishResult { Done, Failed, Stopped };

// One item that was not sent, and why: "<file>: <reason>" in the message
// pane (a double click opens the item) and appended to *run when given.
void ReportUnsent(const TProject &project, const TUnit &unit, const QString &reason, QStringList *run);

// Sends the marked items of each chosen root with FTP enabled. A failed
// connection ends the run with an error box. An item refused on this machine
// or by the server is that item's failure: it is reported (upload window
// log, message pane, *unsent) and stays due while the root goes on. A
// connection that broke (or Abort) asks whether to go on with the next root.
// The project's last upload time becomes the run's start time only when
// every root was sent without a failure. When *stop turns true (the wizard is
// closed during the run), the run ends after the aborted transfer without
// asking.
TPublishResult PublishRoots(TProject &project, const std::function<bool(int)> &rootChosen,
                            QWidget *parent = nullptr, const bool *stop = nullptr,
                            QStringList *unsent = nullptr);
