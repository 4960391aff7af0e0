#pragma once
// Small pieces the markup dialogs build their layouts from: named
// components, labels with their buddy, the button row and the help button.
#include <QPushButton>
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLabel;

template <class T>
T *Named(T *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

QLabel *BuddyLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy);
// A button; "..." buttons are narrow.
QPushButton *FormButton(QWidget *parent, const char *name, const QString &caption);
// The dialog's buttons on the right of one row.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);
void ShowWizardHelp(int context);
// The help button opens the program's help at context() (a function: the
// context may depend on the dialog's state).
template <class F>
void ConnectHelp(QPushButton *button, F context) {
    QObject::connect(button, &QPushButton::clicked, button, [context] { ShowWizardHelp(context()); });
}
