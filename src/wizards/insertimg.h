#pragma once
// The insert-image dialog: a picture picked through a folder tree and a file
// list, previewed with its sizes, and an IMG element for it. Inside a
// project the picture is copied into a chosen root, folder and sub-folder
// and becomes an item, linked relatively; outside one it is copied beside
// the document or linked by its file URL.
#include <QDialog>
#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TMainForm;
class TProjectRoot;
class TDir;
class TShellTree;

class TInsertImgForm : public QDialog {
    Q_OBJECT
public:
    explicit TInsertImgForm(TMainForm *main);
    ~TInsertImgForm() override;

    TShellTree *ShellTree1 = nullptr;
    QListWidget *FileListBox = nullptr;
    QComboBox *FilterBox = nullptr;
    QGroupBox *PlaceGrp = nullptr;
    QComboBox *RootBox = nullptr, *DirBox = nullptr, *SubDirBox = nullptr;
    QLineEdit *FNEd = nullptr;
    QComboBox *FEBox = nullptr;
    QGroupBox *PictureGrp = nullptr;
    QLabel *Image = nullptr;
    QComboBox *AlignBox = nullptr;
    QSpinBox *BorderSpn = nullptr;
    QCheckBox *CopyChk = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    quint16 PicWidth = 0, PicHeight = 0;
    double FileSize = 0;
    QString ItemPath;
    TProjectRoot *Root = nullptr;
    TDir *Dir = nullptr;
    QString SubDir;
    bool InProject = false;

    // Shows the files of folder (the tree's folder) in the file list.
    void ShowFolder(const QString &folder);
    // Takes a picture: its sizes, names and preview.
    void SelectFile(const QString &path);
    // Inserts the element for source named name; false when nothing was inserted.
    bool BuildImgTag(const QString &source, const QString &name);
    void OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillDirs();
    void FillSubDirs();
    QString SelectedPath() const;
    TMainForm *main_;
    QString folder_;
};
