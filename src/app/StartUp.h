#pragma once
// Start-up of the whole program: the application object, the program folder,
// the prompt service and the main window, then the message loop.
int RunKestova(int argc, char **argv);
