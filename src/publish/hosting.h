#pragma once
// The hosting sign-up wizard: an intro page, the request page (address, form
// data, the reply and its headers) and the account page, whose Apply writes
// the account into the open project.
#include "publish/HostingCore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QGroupBox;

class THostingForm : public QDialog {
    Q_OBJECT
public:
    explicit THostingForm(QWidget *parent = nullptr);

    QPushButton *BackBtn, *CancelBtn, *NextBtn, *HelpBtn;
    QStackedWidget *Notebook;
    QLineEdit *cbURL;
    QPlainTextEdit *mePostData, *memoHTML, *Memo1;
    QGroupBox *ProxyGroup;
    QLineEdit *edProxyServer, *edProxyPort;
    QLabel *URLLbl, *UserLbl, *PassLbl, *DateLbl;
    QPushButton *ApplyBtn;

    THostingAccount Account;
    bool RequestDone = false;

    void NextBtnClick();
    void BackBtnClick();
    void ApplyBtnClick();
    // False when the request failed or the sign-up was refused.
    bool RequestAccount();
};
