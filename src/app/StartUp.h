#pragma once
// Start-up of the whole program: the application object, the program folder,
// the prompt service and the main window, then the message loop.
int RunKestova(int argc, char **argv);

class TMainForm;
// Fills the main window's table of dialog launchers (mainwin/Launchers.h)
// with the dialogs of the libraries above it.
void RegisterDialogs(TMainForm &form);
// Puts the shell folder tree on the main window's Disk page; a file
// activated there opens in a tab.
void InstallDiskTree(TMainForm &form);
