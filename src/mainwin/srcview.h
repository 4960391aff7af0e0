#pragma once
// The source viewer: a read-only text box with both scroll bars that other
// forms fill and show (the caption and the text are theirs). Its pop-up
// menu copies the selection, shows a small find box and closes the viewer.
#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class TSrcViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TSrcViewForm(QWidget *parent = nullptr);

    // Shows the text under the caption. Opened from a modal dialog, the
    // viewer is modal over it: it takes clicks and keys, and Escape closes
    // the viewer alone.
    void ShowText(const QString &caption, const QString &text);

    // Enables copy1 only while Memo1 has selected text (run as the menu opens).
    void PopupMenu1Popup();
    void copy1Click();
    // Shows the find box at the viewer's top-left screen position, modal to
    // the viewer (its keys go to the box); it closes with the viewer.
    void Find1Click();
    // The find box's find: the viewer does not search.
    void FindDialog1Find();
    void Close1Click();

    QPlainTextEdit *Memo1 = nullptr;
    QDialog *FindDialog1 = nullptr;
    QLineEdit *FindEd = nullptr;   // the find box's text
    QMenu *PopupMenu1 = nullptr;
    QAction *copy1 = nullptr;
    QAction *Find1 = nullptr;
    QAction *Close1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void BuildFindDialog();
};

// The program's source viewer (nullptr before it is made); the start-up makes
// it, and the dialogs that show a text make it on first use.
extern TSrcViewForm *SrcViewForm;
