#pragma once
// A flat button of the command palette: it runs the command with its number.
#include <QToolButton>

class TMyBtn : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
    // The command's number in AllCmd (from 1).
    int CommandNumber = 0;
};
