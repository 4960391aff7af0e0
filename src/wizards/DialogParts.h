#pragma once
// Small parts the dialogs are built from.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// The widget (or action, menu, ...) with its component name set.
template <class T>
T *Named(T *component, const char *name) {
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

// The question "Перезаписать существующий файл <path>?"; true on Yes.
bool AskOverwrite(const QString &path);

class QBoxLayout;
class QLineEdit;
class QPushButton;
// Opens the colour dialog on the colour an edit holds ("#RRGGBB") and writes
// the chosen one back; nothing changes when it is cancelled.
void ChooseColorInto(QLineEdit *edit);

// The button row of the wizards: Help (and any extra widgets) on the left,
// "< Назад" (disabled), "Далее >" (default) and Cancel on the right; added
// to layout.
struct TWizardButtons {
    QPushButton *Help, *Back, *Next, *Cancel;
};
TWizardButtons AddWizardButtons(QWidget *dialog, QBoxLayout *layout, QWidget *extra = nullptr);

class QMenu;
// The browse menu of the page-defaults dialogs: Netscape1, MSIE1, OverPM1 and
// OverPM2 (the last two only while the machine-wide settings name the first
// or second browser of the user's choice); each calls show with its
// browser's path.
QMenu *MakeBrowseMenu(QWidget *owner, const std::function<void(const QString &program)> &show);

// A file-name edit with a browse button: the text is a path the user types
// or picks in the open dialog, which starts in InitialDir and offers Filter
// and DefaultExt. The dialogs use it for style sheets, pictures and insert
// files.
class QLineEdit;
class QToolButton;

class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFileNameEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    QString InitialDir;
    QString DefaultExt;
    QString Filter;        // "Name|*.a;*.b|..." as the prompt service takes it

    // Opens the open dialog; a chosen file becomes the text. True when one
    // was chosen.
    bool Browse();

    QLineEdit *Edit = nullptr;
    QToolButton *BrowseBtn = nullptr;

signals:
    // After the open dialog closed: accepted when a file was chosen.
    void AfterDialog(bool accepted);
};

// The page-default boxes the root dialog and the project-properties dialog
// share: keywords and description, the files inserted into the head and the
// body of new pages, and the language with the charset and its handling. A
// form that shows them derives from this, so they are its own members.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

struct TPageDefaultBoxes {
    QGroupBox *SearchBox = nullptr;
    QCheckBox *KeyChk = nullptr;
    QLineEdit *KeyEd = nullptr;
    QCheckBox *DescrChk = nullptr;
    QLineEdit *DescrEd = nullptr;
    QGroupBox *InsertBox = nullptr;
    QCheckBox *ToHeadChk = nullptr;
    TFileNameEdit *ToHeadFnEd = nullptr;
    QCheckBox *ToBodyChk = nullptr;
    TFileNameEdit *ToBodyFnEd = nullptr;
    QGroupBox *LocalBox = nullptr;
    QLabel *LangLbl = nullptr;
    QComboBox *LangBox = nullptr;        // editable: "English" ... "Spanish"
    QLabel *CharsetLbl = nullptr;
    QComboBox *CharsetNameBox = nullptr; // editable: the charsets given
    QCheckBox *AddCharsetChk = nullptr;  // ticked
    QRadioButton *CharsetOnCreateR = nullptr;   // chosen
    QRadioButton *CharsetOnFtpR = nullptr;
    QCheckBox *ConvertOnFtpChk = nullptr;

    // Makes the three boxes (with their layouts) as children of parent.
    void BuildPageDefaultBoxes(QWidget *parent, const QStringList &charsets);
};
