#pragma once
// Whether the preview's browser engine can start in this process, judged
// before the engine is loaded.
//
// The engine (Chromium inside Qt WebEngine) ends the whole process when it
// starts with its sandbox on as root, or with its sandbox on and its zygote
// (the process its pages' processes are forked from) turned off by the
// switch --no-zygote, for any user. A command put before its zygote by the
// switch --zygote-cmd-prefix ends the process too when it does not run: with
// the sandbox on always, with it off at times. With the sandbox on, a page's
// process started through the command of --renderer-cmd-prefix ends at once
// and the preview stays blank. Whether a command will run cannot be known
// beforehand: the first switch is refused always, the second with the
// sandbox on, whatever their values. The engine's documented ways to turn
// the sandbox off are the environment variable QTWEBENGINE_DISABLE_SANDBOX
// (set to any value, even empty) and the switch --no-sandbox. The engine
// takes its switches from QTWEBENGINE_CHROMIUM_FLAGS (when that variable is
// set, even empty) or else from the program's arguments after
// --webEngineArgs. The check reads them exactly as the engine does, the
// environment as the C library's getenv does; a start it cannot be sure of
// is refused.
#include <QString>
#include <QStringList>

// Why the engine cannot start for a process running as root or not, with
// that environment ("NAME=value" entries in the process's order, a name
// perhaps more than once) and those program arguments (the program's name
// first): a sentence naming the cause (as root with the sandbox on, that;
// otherwise the first switch refused) and how to allow the engine to run;
// empty when it can start.
QString BrowserStartRefusal(bool asRoot, const QStringList &environment, const QStringList &arguments);
// The same for this process, its environment as it holds it now. The engine
// takes a process for root also when its real, effective and saved user
// ids, or its group ids, differ.
QString BrowserStartRefusal();

// The program's own arguments (its name first): those before the first
// --webEngineArgs, which begins the engine's switches, without the name.
QStringList ProgramOwnArguments(const QStringList &arguments);
