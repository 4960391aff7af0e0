#pragma once
// The FTP settings dialog: edits one set of FTP settings (server, port,
// remote folder, login, password, transfer mode and the SOCKS proxy in front
// of the server). It works on its own copy, FTPInfo, and never touches the
// project: an opener copies its settings in, shows the dialog and copies
// FTPInfo back (EditFtpSettings does all three).
//
//     TFTPInfo settings = root.FTPInfo;
//     if (EditFtpSettings(parent, settings)) root.FTPInfo = settings;
//
// Ports are whole numbers from 1 to 65535. A stored FTP port outside that
// range shows as 21; a stored SOCKS port outside it (0 when none was ever
// set) shows blank and stays 0 until the user picks one.
#include "model/znPclasses.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFtpSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TFtpSetupForm(QWidget *parent = nullptr);

    // The settings being edited: the opener fills it before showing the
    // dialog and reads it afterwards. OK writes the controls back into it;
    // Close (and Escape) leave it as it was put in.
    TFTPInfo FTPInfo;

    // Applies the language file and fills every control from FTPInfo; runs
    // each time the dialog is shown.
    void FormShow();
    void OkBtnClick();
    void CloseBtnClick();
    void HelpBtnClick();
    // The controls written back into FTPInfo (FTPaccount is not shown and
    // stays as it is; no SOCKS kind chosen stores -1).
    void ApplySettings();

    QGroupBox *FtpBox = nullptr;
    QLabel *HostLbl = nullptr;
    QLineEdit *HostEd = nullptr;
    QLabel *PortLbl = nullptr;
    QSpinBox *PortSpn = nullptr;
    QLabel *DirLbl = nullptr;
    QLineEdit *DirEd = nullptr;
    QLabel *LoginLbl = nullptr;
    QLineEdit *LoginEd = nullptr;
    QLabel *PassLbl = nullptr;
    QLineEdit *PassEd = nullptr;
    QCheckBox *SavePassChk = nullptr;
    QCheckBox *BinaryChk = nullptr;

    QGroupBox *ProxyBox = nullptr;
    QCheckBox *UseProxyChk = nullptr;
    QLabel *ProxyLbl = nullptr;
    QLineEdit *ProxyEd = nullptr;
    QLabel *SocksTypeLbl = nullptr;
    QComboBox *SocksTypeBox = nullptr;
    QLabel *SPortLbl = nullptr;
    QSpinBox *SPortSpn = nullptr;
    QLabel *PLoginLbl = nullptr;
    QLineEdit *PLoginEd = nullptr;
    QLabel *PPassLbl = nullptr;
    QLineEdit *PPassEd = nullptr;
    QCheckBox *PSavePassChk = nullptr;
    QCheckBox *PLoginChk = nullptr;

    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the FTP settings dialog modally on a copy of settings; true (and
// settings replaced by the edited copy) when it was closed with OK.
bool EditFtpSettings(QWidget *parent, TFTPInfo &settings);

// Ports the dialog accepts.
constexpr int MinFtpPort = 1;
constexpr int MaxFtpPort = 65535;
