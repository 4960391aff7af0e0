#pragma once
// The publish wizard: the roots to send, the items changed within a date
// range (from the project's last upload to now by default), and the run.
#include "platform/DateTime.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TProject;
class TProjectRoot;
class TPublishRun;
enum class TPublishResult;

class TFTPWizForm : public QDialog {
    Q_OBJECT
public:
    explicit TFTPWizForm(TProject &project, QWidget *parent = nullptr);
    ~TFTPWizForm() override;

    QListWidget *RootV;
    // Each end of the range: the day from the date picker, the time of day
    // from the time picker.
    QDateEdit *FromDate;
    QTimeEdit *FromTime;
    QDateEdit *ToDate;
    QTimeEdit *ToTime;
    QPushButton *ApplyTime;
    QTreeWidget *ListV;
    QLabel *FilesQtyLbl;
    QLabel *FilesSzLbl;
    QPushButton *OkBtn;
    QPushButton *CancelBtn;
    QPushButton *HelpBtn;
    // Commands for the selected root: its FTP settings, or handing it to the
    // external FTP client. The first root comes selected; without a
    // selected root both commands are disabled.
    QPushButton *SelectedBtn;
    QMenu *FTPPopUp;
    QAction *Properties1;
    QAction *Connect1;
    QPushButton *SellAllRBtn, *DeselAllRBtn;   // tick or untick every root
    QCheckBox *SelFilesChk;   // the file list shows check boxes while ticked
    QPushButton *SelAllUBtn, *DeselAllUBtn;   // tick or untick every listed file

    void ApplyTimeClick();
    // Starts the run over the chosen roots; the wizard answers meanwhile.
    // When the run is over the files it could not send are listed and the
    // wizard asks whether to close.
    void OkBtnClick();
    bool IsRootChecked(int rootIndex) const;
    TDateTime RangeFrom() const;
    TDateTime RangeTo() const;
    // Both act on the selected root entry (the one shown selected); nothing
    // happens without one.
    void Properties1Click();
    void Connect1Click();
    void HelpBtnClick();
    // A listed file's check box decides whether its item is sent.
    void ListVChange(QTreeWidgetItem *entry, int column);
    void SelFilesChkClick();
    bool Sending() const { return Busy; }
    // The run under way, if any.
    TPublishRun *Running() const { return Run; }
    // Heads the box that lists the files a run could not send.
    static const char *const UnsentCaption;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void RunFinished(TPublishResult result);
    TProjectRoot *SelectedRoot() const;
    // The root commands are enabled while a root is selected.
    void RootVSelectionChange();
    TProject &Project;
    QList<int> RootOfRow;   // RootV row -> root index
    bool Busy = false;
    TPublishRun *Run = nullptr;
    bool StopRun = false;   // closed during a run: abort it, then close
};
