#pragma once
// The publish wizard: the roots to send, the items changed within a date
// range (from the project's last upload to now by default), and the run.
#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TProject;

class TFTPWizForm : public QDialog {
    Q_OBJECT
public:
    explicit TFTPWizForm(TProject &project, QWidget *parent = nullptr);

    QListWidget *RootV;
    QDateTimeEdit *FromDate;
    QDateTimeEdit *ToDate;
    QPushButton *ApplyTime;
    QTreeWidget *ListV;
    QLabel *FilesQtyLbl;
    QLabel *FilesSzLbl;
    QPushButton *OkBtn;
    QPushButton *CancelBtn;
    QPushButton *Connect1;     // hands the current root to the external FTP client
    QPushButton *SellAllRBtn, *DeselAllRBtn;   // tick or untick every root
    QCheckBox *SelFilesChk;                    // the file list shows check boxes while ticked
    QPushButton *SelAllUBtn, *DeselAllUBtn;    // tick or untick every listed file

    void ApplyTimeClick();
    void OkBtnClick();
    bool IsRootChecked(int rootIndex) const;
    void Connect1Click();
    // A listed file's check box decides whether its item is sent.
    void ListVChange(QTreeWidgetItem *entry, int column);
    void SelFilesChkClick();
    bool Sending() const { return Busy; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    TProject &Project;
    QList<int> RootOfRow;     // RootV row -> root index
    bool Busy = false;
    bool StopRun = false;   // closed during a run: abort it, then close
};
