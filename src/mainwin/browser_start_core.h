#pragma once
// Whether the preview's browser engine can start in this process, judged
// before the engine is loaded.
//
// The engine (Chromium inside Qt WebEngine) does not run as root with its
// sandbox on: it ends the whole process when it starts. Its documented ways
// to turn the sandbox off are the environment variable
// QTWEBENGINE_DISABLE_SANDBOX (set to any value, even empty) and the switch
// --no-sandbox, which the engine takes from QTWEBENGINE_CHROMIUM_FLAGS (when
// that variable is set, even empty) or else from the program's arguments
// after --webEngineArgs. The check reads them exactly as the engine does;
// a start it cannot be sure of is refused.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Why the engine cannot start for a process running as root or not, with
// that environment and those program arguments (the program's name first):
// a sentence naming the cause and how to allow the engine to run; empty when
// it can start.
QString BrowserStartRefusal(bool asRoot, const QProcessEnvironment &environment, const QStringList &arguments);
// The same for this process. The engine takes a process for root also when
// its real, effective and saved user ids, or its group ids, differ.
QString BrowserStartRefusal();

// The program's own arguments (its name first): those before the first
// --webEngineArgs, which begins the engine's switches, without the name.
QStringList ProgramOwnArguments(const QStringList &arguments);
