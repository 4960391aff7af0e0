#pragma once
// The project doctor: checks every item of the open project against the
// disk and cures what it finds (items whose file is blank, items whose file
// is gone, items whose file was changed outside the program), asking first
// or only listing the findings in the message pane, as chosen. It never
// deletes anything but a file that is blank when it is deleted, and never
// touches a file outside its item's root.
#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class IDialogHost;
class TUnit;

class TDoctorForm : public QDialog {
    Q_OBJECT
public:
    explicit TDoctorForm(IDialogHost *host, QWidget *parent = nullptr);

    enum Mode { AutoCure = 0, AskForCure = 1, DetectOnly = 2 };

    void FormShow();
    void OkBtnClick();
    void CloseBtnClick();
    void HelpBtnClick();
    // Runs the checks; true when the dialog may close (the user does not
    // want another run).
    bool RunChecks(bool Blank, bool Missing, int Mode, bool Dates);

    QGroupBox *CureGrp = nullptr;
    QCheckBox *FooFilesChk = nullptr;
    QCheckBox *FooItemsChk = nullptr;
    QCheckBox *DatesChk = nullptr;
    QGroupBox *ActionGrp = nullptr;
    QButtonGroup *ActionButtons = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Takes the item out of the project and the tree (deleting its file
    // first when blankFile); false when it stays.
    bool RemoveItem(TUnit *unit, bool blankFile);
    void Report(const QString &text, const TUnit *unit);
    IDialogHost *host_;
};

// The main window's doctor command (the launcher of the dialog); nothing
// without a project.
void LaunchDoctor(IDialogHost &host, const QString &argument);
