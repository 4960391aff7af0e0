#pragma once
// Whether the texts of a window's controls fit the places they are drawn in:
// each label, check box, radio button, push and tool button (with the arrow
// of its menu) and each item of a drop-down list, as the style draws it.
#include <QStringList>

class QWidget;

// The texts of the window's shown controls that do not fit them, each as
// "name \"text\" needs N px, has M".
QStringList ClippedTexts(const QWidget &window);
