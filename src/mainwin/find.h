#pragma once
// The find dialog: searches and replaces in the active document, in every
// open document, or in the text files of the project. It is created at
// start-up, shown modeless by the main window's find command, hidden by
// Close, and keeps the histories of searched and replacement texts in
// "init/lastfind.dat" and "init/lastreplace.dat" of the program folder.
//
// The search itself is mainwin/find_core.h; this form reads the options,
// works on the editors and shows the results.
#include "mainwin/find_core.h"
#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TMyEdit;

class TFindForm : public QDialog {
    Q_OBJECT
public:
    // Builds the form and runs FormCreate.
    explicit TFindForm(QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TFindForm() override;

    // Loads each history into its combo box (a missing file: an empty list).
    void FormCreate();
    // "All files in project" can be chosen only while a project is open;
    // focus goes to the find text.
    void FormShow();
    void FindBtnClick();
    void ReplaceBtnClick();
    void CloseBtnClick();
    void HelpBtnClick();
    // Writes both histories.
    void FormDestroy();
    // Adds the current texts to the histories.
    void UpdateHistories();
    // One replace run in the editor with the dialog's texts and the given
    // options (FindFlag; match case, whole word and backwards are added from
    // the dialog), as one undoable edit. Returns the number of replacements.
    int ReplaceInEditor(TMyEdit *editor, int options);
    // The search over the project's files; replace: replace all. The run
    // goes on a worker; its hits and the total number of matches are shown
    // when it is over. Nothing happens while another run goes on.
    void FindInFiles(bool replace);
    // A run over files goes on (Find and Replace do nothing meanwhile).
    bool Searching() const { return run_ != nullptr; }

    // The pages, directions and places.
    enum { LocalPage = 0, InFilesPage = 1 };
    enum { Forward = 0, Backward = 1 };
    enum { AllOpenFiles = 0, AllProjectFiles = 1 };
    int DirectionIndex() const;
    void SetDirectionIndex(int index);
    int WhereIndex() const;
    void SetWhereIndex(int index);

    static QString FindHistoryFile();
    static QString ReplaceHistoryFile();
    // A run over files that lasts longer than this shows its progress.
    static int ProgressDelayMs;

    QLabel *Label1 = nullptr;
    QComboBox *FindTextBox = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ReplaceTextBox = nullptr;
    QCheckBox *CaseLChk = nullptr;
    QCheckBox *WholeWordLChk = nullptr;
    QTabWidget *Pages = nullptr;
    QWidget *DocFindTab = nullptr;
    QWidget *FileFindTab = nullptr;
    QGroupBox *DirectionGrp = nullptr;
    QGroupBox *GroupBox1 = nullptr;   // "Replace options"
    QCheckBox *PromptChk = nullptr;
    QCheckBox *ReplaceAllChk = nullptr;
    QGroupBox *WhereGrp = nullptr;
    QPushButton *FindBtn = nullptr;
    QPushButton *ReplaceBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    FindOptions Options() const;
    int SearchOptions() const;
    void UpdateWhereGrp();
    void FindInEditor(TMyEdit *editor);
    void FindInOpenFiles();
    // Runs job on a worker, then (on this thread) then. The texts of the
    // open documents were taken before: input waits until the progress
    // shows (and blocks the other windows), so nothing changes under it.
    void RunJob(std::shared_ptr<FindInFilesJob> job, std::function<void()> then);
    void EndJob();
    void ListHits(const FindInFilesJob &job);
    QList<FindFileItem> OpenTabItems() const;

    struct FileRun;
    std::unique_ptr<FileRun> run_;
    QButtonGroup *directions_ = nullptr;
    QButtonGroup *places_ = nullptr;
};

// The find dialog of the running program (nullptr when absent).
extern TFindForm *FindForm;
