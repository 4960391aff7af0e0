#pragma once
// The root dialog: creates a new root of a project or edits one of its roots
// (alias, kind, address, folder, on-site flag and FTP settings, search-engine
// texts, insert files, language and charset on the page "First"; the page
// defaults on the page "Decor"). It changes the project and its tree
// directly when the last page is confirmed.
//
//     TNewRootForm dialog(parent);          // a new root of CurProject
//     dialog.Root = root;                   // or: edit this root
//     if (dialog.exec() == QDialog::Accepted) use(dialog.ResultRoot);
//
// RunRootDialog does the same in one call. The dialog needs an open project.
#include "model/znPclasses.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/rootwiz_core.h"
#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TFileNameEdit;
class IDialogHost;
class TUnit;

// What the root dialog asks of the add-files dialog when the style sheet or
// background picture it is given is a file outside the project.
struct TAddFileRequest {
    TProjectRoot *Root = nullptr;   // the root preselected; nullptr: the user picks one
    QString File;   // the file, preselected in the list
    int TypeIndex = 1;   // its file type (filter and type of the new item)
    bool AllowOpen = true;   // "Open for edit" may be ticked
};
// Shows the add-files dialog for the request; the full path of the file it
// added, empty when none was added.
using TAddFileHook = std::function<QString(QWidget *parent, const TAddFileRequest &request)>;
// The add-files dialog new root dialogs use (set once at start-up; empty:
// such files are not added and the texts are stored as typed).
void SetRootDialogAddFileHook(TAddFileHook hook);

class TNewRootForm : public QDialog, public TPageDefaultBoxes, public TDecorationBoxes {
    Q_OBJECT
public:
    // Proposes a free alias and takes the defaults of project (the open
    // project unless given). host: the main window's view whose project
    // tree mirrors the changes (none: no tree).
    explicit TNewRootForm(QWidget *parent = nullptr, TProject *project = nullptr);
    ~TNewRootForm() override;

    // The root being edited; nullptr for a new root. Set before showing.
    TProjectRoot *Root = nullptr;
    // The FTP settings while the dialog is open (a copy of the root's, or
    // of the project's for a new root).
    TFTPInfo FTPInfo;
    // Set when the last page was confirmed.
    bool Done = false;
    // After the dialog: the root created or changed; nullptr when nothing
    // was applied.
    TProjectRoot *ResultRoot = nullptr;
    // The add-files dialog (the one set with SetRootDialogAddFileHook
    // unless replaced).
    TAddFileHook AddFileHook;

    // ---- handlers
    void FormShow();
    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void ImportBoxChange(int index);
    void NoDecorChkClick();
    void UploadChkClick();
    void FTPBtnClick();
    void BgColorBtnClick();
    void TextColorBtnClick();
    void LinkColorBtnClick();
    void VLinkColorBtnClick();
    void ALinkColorBtnClick();
    void HLinkColorBtnClick();

    // ---- operations
    // Adds the new root to the project, its folder to the disk and its node
    // to the tree; false (after the error box) when it could not.
    bool CreateRoot();
    // Applies the dialog to the edited root; false when the user cancelled
    // the question about the items' on-site flags (nothing changed then).
    bool ApplyToRoot();
    // Writes the dialog's page defaults into deco, the page defaults of the
    // root at index R (the edited root, or the new one already in the project).
    // For the edited root, what the user left as shown keeps its stored value.
    void BuildRootDecoration(TDecoration &deco, int R);
    void LoadDecoration(const TDecoration &deco);
    // Adds the background picture to the project when it is not an item yet
    // and turns the picture edit into a link from root R's folder.
    void AttachBackground(int R);
    void SetAllPublished();
    // The decoration text of the page-defaults controls.
    QString BuildDecoration() const;

    // ---- components (objectName = the member's name)
    QStackedWidget *RootPages = nullptr;
    QWidget *First = nullptr;
    QWidget *Decor = nullptr;

    QLabel *RootNameLbl = nullptr;
    QLineEdit *DefRootNameEd = nullptr;
    QLabel *RootTypeLbl = nullptr;
    QComboBox *DefRootTypeBox = nullptr;
    QLabel *WWWLbl = nullptr;
    QLineEdit *WWWEd = nullptr;
    QLabel *RootDirLbl = nullptr;
    QLineEdit *RootDirNameEd = nullptr;
    QCheckBox *UploadChk = nullptr;
    QPushButton *FTPBtn = nullptr;

    QLabel *ImportLbl = nullptr;
    QComboBox *ImportBox = nullptr;
    QCheckBox *NoDecorChk = nullptr;
    // The page-default groups: TDecorationBoxes.

    QPushButton *BackBtn = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void BuildFirstPage();
    void BuildDecorPage();
    void BuildButtons();
    void ShowPage(int page);
    // The root's own fields as the first page's controls give them.
    TRootEdit ReadRootFields() const;
    // The page defaults as the controls give them, into deco (the style
    // sheet's name as typed; its item and the picture are not looked at).
    void ReadPageDefaults(TDecoration &deco) const;
    // The localisation and search-engine controls from page defaults.
    void LoadPageTexts(const TDecoration &deco, bool russianForKoi8);
    // Style-sheet work of BuildRootDecoration for root R.
    void AttachStyleSheet(TDecoration &deco, TProjectRoot &root);
    // Writes the rules into a new file of root R and adds it as an item; the
    // item, or nullptr when nothing was added.
    TUnit *WriteStyleSheet(TProjectRoot &root, const QString &target);
    // Adds an item of root to the project and its node to the tree; false
    // (after the item-limit box) when the project is full.
    bool AddItem(std::unique_ptr<TUnit> &unit, TProjectRoot &root);
    void ChooseColor(QLineEdit *edit);
    QString AddFile(const TAddFileRequest &request);

    TProject *project_ = nullptr;
    bool shown_ = false;
    // What the controls gave when they had just been loaded from the edited
    // root: on OK, what still reads the same keeps the root's stored value.
    struct TLoadedValues {
        TRootEdit Root;
        TDecoration Decoration;
        bool CSSinFile = true;
    };
    std::optional<TLoadedValues> loaded_;
};

// Opens the root dialog modally on the open project: a new root when root is
// nullptr, else that root, parented on the host's window. The root created
// or changed; nullptr when nothing was applied (no project, cancelled).
TProjectRoot *RunRootDialog(IDialogHost &host, TProjectRoot *root);

// The launcher of the main window's root commands: the argument
// NewRootArgument (Launchers.h) opens the dialog for a new root, anything else
// on the root of the node a tree command acts on (nothing when that is not a
// root). Without a project it says so.
void LaunchRootDialog(IDialogHost &host, const QString &argument);
