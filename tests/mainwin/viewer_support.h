#pragma once
// The source viewer shown from a modal dialog, checked the way a user meets
// it: while the dialog runs, the viewer is the modal window on top, a double
// click selects a word, a right click opens its menu, and Escape closes the
// viewer while the dialog stays open. Its find box, opened from the menu,
// takes Escape for itself and goes when the viewer goes.
class QDialog;

// Run inside the dialog's event loop, just after the viewer was shown.
void ExpectViewerTakesInputOverDialog(QDialog &dialog);
// Run inside the dialog's event loop, just after the viewer was shown:
// opens the find box from the viewer's menu and checks that Escape closes it
// alone, a second Escape the viewer alone, and that a viewer closed under
// its box takes the box with it.
void ExpectFindBoxTakesEscapeOverViewer(QDialog &dialog);
