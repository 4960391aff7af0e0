#pragma once
// The page wizard ("HTML File Wizard"): two pages of choices (title, META
// lines, DOCTYPE, charset, refresh, insert files; then the decoration) and a
// new HTML page written from them, inside the open project as a new item or
// anywhere on disk. Its text comes from pagewriter_core.h; this form gathers the
// values, attaches the style sheet and background picture, writes the file
// and places it.
#include "projectdlg/pagewriter_core.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TDecoration;
class TDir;
class TFileNameEdit;
class IDialogHost;
class TProjectRoot;
class TUnit;

class TFileWizForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileWizForm(IDialogHost *host, QWidget *parent = nullptr);
    ~TFileWizForm() override;

    // Set by the opener before the form is shown.
    bool InProject = false;
    bool NoOpen = false;
    TProjectRoot *Root = nullptr;
    TDir *Dir = nullptr;
    QString SubDir;
    QString FileName;
    // Set by the final Next: pictures are then linked, not shown from disk.
    bool Finished = false;

    void FormShow();
    void LoadDecoration(const TDecoration &deco);
    void ImportBoxChange();
    void NextBtnClick();
    void BackBtnClick();
    // Writes the page; false (after saying so) when it could not be written.
    bool WriteHtmlFile();
    // The decoration of the current controls, and the sample page.
    QString BuildDecoration() const;
    bool WriteSample();

    QStackedWidget *Notebook;
    QCheckBox *TitleChk, *KeyChk, *DescrChk, *InsDocTypeChk, *InsCharsetChk, *RefreshChk, *ToHeadChk, *ToBodyChk;
    QLineEdit *TitleEd, *KeyEd, *DescrEd;
    QComboBox *DoctypeBox, *CharsetNameBox;
    QSpinBox *RefreshSpn;
    TFileNameEdit *ToHeadFnEd, *ToBodyFnEd;
    QGroupBox *ImportGrp;
    QComboBox *ImportBox;
    QCheckBox *NoDecorChk, *UseCSSChk, *CSSinFileChk, *ExportCSSChk, *BgFixChk, *UndLinkChk, *UndHLinkChk;
    TFileNameEdit *CSSfilenameEd, *BgPicFnEd;
    QLineEdit *BgColorEd, *LinkColorEd, *VLinkColorEd, *ALinkColorEd, *HLinkColorEd, *TextColorEd;
    QComboBox *BgHorizPosBox, *BgVertPosBox, *BgRepeatBox, *FontSzBox;
    QFontComboBox *FontNameBox;
    QSpinBox *FontSzSpn;
    QGroupBox *BgGroup, *TextGroup, *LinkGroup;
    QPushButton *BackBtn, *NextBtn, *CancelBtn, *HelpBtn, *BrowseBtn;
    QMenu *BrowsePM;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TDecorationInput DecorInput() const;
    QString PageFolder() const;
    // The link the page uses for a file a root holds; empty when none does.
    QString LinkToItem(const QString &path, const TUnit *page) const;
    QString OfferToProject(const QString &file, int fileType, const TUnit *page);
    void AttachCssFile(const TUnit *page);
    void AttachBackground(const TUnit *page);
    void UseCSSChkClick();
    void ExportCSSChkClick();
    void ShowSample(const QString &program);

    IDialogHost *host_;
    bool shown_ = false;
};

// The launcher of the page-wizard command; the argument is the full path
// of the page to write (a page inside a root of the open project becomes
// its item).
void LaunchPageWizard(IDialogHost &host, const QString &fileName);
