// The wizards' dialogs are driven on the main window's own test fixture.
#include "../mainwin/mainwin_support.cpp"
