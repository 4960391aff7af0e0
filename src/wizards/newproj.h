#pragma once
// The project wizard ("Project Wizard"): five pages (project file, roots,
// page defaults, description and language, frames) whose choices build a
// new project (newproj_core.h), which is then saved and opened.
#include "wizards/newproj_core.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TMainForm;

class TNewProjForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewProjForm(TMainForm *main, QWidget *parent = nullptr);

    // Writes a frame page or the start page; by default the page wizard.
    TPageMaker PageMaker;
    TFTPInfo FTPInfo;
    bool Done = false;

    bool CheckProjectFile();
    bool CheckRoots();
    bool CheckDecoration();
    bool CheckDescription();
    bool CheckFrames();
    void NextBtnClick();
    void BackBtnClick();
    // The wizard's choices as the builder takes them.
    TNewProjectSpec Spec() const;
    // The sample page of the page defaults, in this process's sample file.
    bool WriteSample();

    QStackedWidget *Notebook;
    QLineEdit *DirEd, *FilenameEd, *ProjNameEd, *WWWEd, *DefRootNameEd;
    QCheckBox *StorePathChk;
    QPushButton *FTPBtn;
    QComboBox *DefRootTypeBox;
    QRadioButton *SingleDomainR, *MultiDomainR;
    QCheckBox *CgiRootChk, *FtpRootChk, *ImgRootChk;
    QLineEdit *CgiRootEd, *CgiHostEd, *FtpRootEd, *FtpHostEd, *ImgRootEd, *ImgHostEd;
    QCheckBox *UseCSSChk, *CSSinFileChk, *ExportCSSChk;
    QLineEdit *CSSfilenameEd, *BgColorEd, *BgPicFnEd, *TextColorEd, *LinkColorEd, *VLinkColorEd, *ALinkColorEd,
        *HLinkColorEd;
    QCheckBox *KeyChk, *DescrChk, *ToHeadChk, *ToBodyChk, *AddCharsetChk, *ConvertOnFtpChk;
    QLineEdit *KeyEd, *DescrEd, *ToHeadFnEd, *ToBodyFnEd;
    QComboBox *LangBox, *CharsetNameBox;
    QRadioButton *CharsetOnCreateR, *CharsetOnFtpR;
    QCheckBox *UseFramesChk, *HiddenChk;
    QComboBox *FrameRadio;
    QLineEdit *fnEd[4], *fsEd[4], *ffEd[4], *fnHiddenEd, *ffHiddenEd;
    QCheckBox *fixChk[4];
    QComboBox *ScrollBox[4];
    QPushButton *BackBtn, *NextBtn, *CancelBtn, *HelpBtn, *BrowseBtn;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateCaption();
    void FrameRadioClick();
    bool Finish();
    TMainForm *main_;
    bool shown_ = false;
};

void LaunchNewProject(TMainForm &form, const QString &argument);
