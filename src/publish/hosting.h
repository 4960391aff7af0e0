#pragma once
// The hosting sign-up wizard: an intro page, the request page (address, form
// data, the reply and its headers) and the account page, whose Apply writes
// the account into the open project.
#include "publish/Hosting_core.h"

#include <QDialog>
#include <atomic>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QGroupBox;
class QThread;

class THostingForm : public QDialog {
    Q_OBJECT
public:
    explicit THostingForm(QWidget *parent = nullptr);
    ~THostingForm() override;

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
    // Sends the sign-up request on a worker thread and returns: the window
    // goes on with its events, and Cancel stops the request and then closes
    // the wizard. When the reply is in, RequestDone tells whether an account
    // came (false when the request failed, was cancelled or the sign-up was
    // refused).
    void RequestAccount();
    bool Requesting() const { return InRequest; }

    void reject() override;

private:
    bool RequestOver(const THostingReply &reply);
    QThread *Worker = nullptr;
    bool InRequest = false;
    std::atomic<bool> CancelRequest{false};
};
