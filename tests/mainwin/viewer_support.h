#pragma once
// The source viewer shown from a modal dialog, checked the way a user meets
// it: while the dialog runs, the viewer is the modal window on top, a double
// click selects a word, a right click opens its menu, and Escape closes the
// viewer while the dialog stays open.
class QDialog;

// Run inside the dialog's event loop, just after the viewer was shown.
void ExpectViewerTakesInputOverDialog(QDialog &dialog);
