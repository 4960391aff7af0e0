#pragma once
// The publishing commands of the main window: publish and send open the
// publish wizard on the open project; send-file sends the active document's
// item alone; the hosting command opens the hosting sign-up wizard.
#include "mainwin/Launchers.h"
#include <functional>
#include <utility>
#include <vector>

class TUnit;

// The launchers of those commands, for the window's launcher table.
std::vector<std::pair<TDialogCommand, TLauncher>> PublishLaunchers();
// Starts sending one item of the open project over its root's connection
// (see SendUnitAlone); done(ok) at the end, after a message when it was not
// sent. False when it could not start.
bool SendSingleUnit(TUnit &unit, std::function<void(bool)> done = {});
