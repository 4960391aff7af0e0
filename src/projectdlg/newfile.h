#pragma once
// The new-file dialog: a file made from a template, either as a new item of
// the open project (root, folder, sub-folder) or anywhere on disk. Page-wizard
// templates (".zlt") hand over to the page wizard instead of being copied.
#include "projectdlg/templates_core.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QAction;
class QLabel;
class QListView;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class TDir;
class IDialogHost;
class TProjectRoot;

class TNewFileForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewFileForm(IDialogHost *host, QWidget *parent = nullptr);

    // Optional preselection, set before the dialog is shown.
    TProjectRoot *Root = nullptr;
    TDir *Dir = nullptr;
    QString SubDir;

    // The number of templates listed for the current tab.
    int FillTemplateList();
    // True when a plain template was created.
    bool CreateFile();

    void FormShow();
    void FileExtTabChange();
    void ListViewSelectItem();
    void NextBtnClick();
    void BackBtnClick();
    void RootBoxChange();
    void DirBoxChange();
    void DelTemplateClick();
    // The template list's view styles (its pop-up menu).
    void LargeIcons1Click();
    void SmallIcons1Click();
    void List1Click();
    void Details1Click();
    // Before the pop-up menu shows: "Edit template" needs a template chosen.
    void ViewPopPopup();
    // The template editor, on a new template or on the chosen one.
    void AddTemplateClick();
    void EditTemplateClick();
    // A new folder (or sub-folder of the chosen folder) through the new-folder
    // dialog; the lists are filled again, keeping the choice.
    void NewDirBtnClick();
    void NewSubDirBtnClick();

    QStackedWidget *Notebook;
    QTabBar *FileExtTab;
    QTreeWidget *ListView;   // the details view; the list of record
    QListView *IconView;   // the same list as icons or a plain list
    QStackedWidget *ViewStack;
    QMenu *ViewPop;
    QAction *LargeIcons1, *SmallIcons1, *List1, *Details1, *AddTemplate, *EditTemplate, *DelTemplate;
    QCheckBox *IncludeChk;
    QLabel *PreviewImg, *NoImageLbl;
    QPlainTextEdit *CommentsMemo;
    QComboBox *RootBox, *DirBox, *SubDirBox, *ProjExtBox, *FreeExtBox;
    QLineEdit *ProjFileNameEd, *FolderEd, *FreeFileNameEd;
    QPushButton *BrowseBtn, *BackBtn, *NextBtn, *CancelBtn, *HelpBtn, *DelTemplateBtn, *NewDirBtn, *NewSubDirBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Widens the dialog until every kind's tab shows, no wider than the free
    // area of its screen (a smaller screen scrolls the rest); shown, it stays
    // centred where it stood at shownWidth.
    void ShowAllKinds(int shownWidth);
    const TTemplateEntry *Selected() const;
    // The width of the longest template name in the views' font.
    int WidestCaption() const;
    QString TypedName() const;
    bool LocationOk(QString &name);
    bool CopyAssociated(const QStringList &files, const QString &folder);
    bool OpenPageWizard(const QString &fileName, TProjectRoot *root, TDir *dir, const QString &subDir);

    IDialogHost *host_;
    QList<TTemplateEntry> entries_;
    bool shown_ = false;
};

// The launcher of the main window's new-file command; with the argument
// "node" (the project tree's and the project menu's command) the dialog comes
// preset on the place of the tree's node or of the active document's item.
void LaunchNewFile(IDialogHost &host, const QString &argument);
