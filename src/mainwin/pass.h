#pragma once
// The login form: a login name and a password. It is created at start-up and
// not shown, so its empty login name makes the current user the one the
// system reports; OkBtn accepts, ExitBtn rejects.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPassForm : public QDialog {
    Q_OBJECT
public:
    explicit TPassForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;   // "Login:"
    QLabel *Label2 = nullptr;   // "Password:"
    QLineEdit *LoginEd = nullptr;
    QLineEdit *PassEd = nullptr;   // shows "*" for every character
    QPushButton *OkBtn = nullptr;
    QPushButton *ExitBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
