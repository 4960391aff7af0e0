#pragma once
// The file-properties dialog of one project item: its place (root, folder,
// sub-folder), name, type and upload flag, its stored dates, its size with
// download times, and its date on disk. OK applies a new type or upload flag
// in place and moves the file when its place or name changed; Clone copies
// the file to the new place as a new item and keeps the item. After a move
// Item is the new item (the old one is gone).
#include "projectdlg/addfile_parts.h"
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class IDialogHost;
class TUnit;

class TFilePropForm : public QDialog, public TPlaceComponents {
    Q_OBJECT
public:
    explicit TFilePropForm(IDialogHost *host, QWidget *parent = nullptr);

    TUnit *Item = nullptr;
    bool CloneMode = false;

    void FormCreate();
    void FormShow();
    void ShowSizeAndTimes(qint64 Size);
    void RecalcBtnClick();
    void TypeGrpClick();
    void RootBoxChange();
    void DirBoxChange();
    void NewDirBtnClick();
    void NewSubDirBtnClick();
    void FixDatesBtnClick();
    void OkBtnClick();
    void CancelBtnClick();
    void CloneBtnClick();
    void HelpBtnClick();

    QGroupBox *LocationGrp = nullptr;
    TTypeGroup *TypeGrp = nullptr;
    QGroupBox *FileDatesGrp = nullptr;
    QLabel *CreatedLbl = nullptr;
    QLabel *ModifiedLbl = nullptr;
    QLabel *SendedLbl = nullptr;
    QGroupBox *FileSizeGrp = nullptr;
    QLabel *ItselfSizeLbl = nullptr;
    QLabel *Time28Lbl = nullptr;
    QLabel *Time56Lbl = nullptr;
    QPushButton *RecalcBtn = nullptr;
    QGroupBox *FTPPropGrp = nullptr;
    QCheckBox *ToFTPChk = nullptr;
    QLabel *FullSizeLbl = nullptr;
    QGroupBox *FileSysGrp = nullptr;
    QLabel *LocationLbl = nullptr;
    QLabel *ModifiedSysLbl = nullptr;
    QPushButton *FixDatesBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *CloneBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    // OK applies the type and upload flag and moves the item to the chosen
    // place; Clone copies it there. True when that was done (or there was
    // nothing to move); false after the reason was shown.
    bool MoveOrClone();
    IDialogHost *host_;
    TLocationBoxes *loc_ = nullptr;
};

// The launcher's argument for the item of the node a tree command acts on;
// any other argument means the item of the active document (the tab menu).
inline const QString FilePropOfNode = QStringLiteral("node");
// The main window's file-properties commands (the launcher of the dialog).
void LaunchFileProperties(IDialogHost &host, const QString &argument);
