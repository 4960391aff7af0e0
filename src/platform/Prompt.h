#pragma once
// The one way the program talks to the user in boxes: message boxes,
// questions, and the open, save, folder and colour dialogs. The running
// program installs a Qt implementation (platform/ui/QtPrompt.h); tests install
// a ScriptedPrompt that answers from a script and records what was asked.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

enum class MsgIcon { None, Information, Warning, Error, Question };
// Buttons offered, and the one chosen. YesNoCancelAll adds "All" (answer
// All) to Yes, No and Cancel.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesNoCancelAll, YesCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore, All };

struct FileDialogOptions {
    QString title;
    QString folder;   // start folder
    QString fileName;   // preselected name
    QString filter;   // Windows form "Name|*.a;*.b|Name2|*.c"
    int filterIndex = 1;   // counted from 1, as the Windows dialogs do
    QString defaultExt;
    bool multiSelect = false;
    bool overwritePrompt = true;
};

class IPrompt {
public:
    virtual ~IPrompt() = default;
    virtual MsgResult Message(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons) = 0;
    // The same box with its top-left corner at a place on the screen (global
    // coordinates) instead of centred on its owner. A service that cannot
    // place boxes shows it as Message does.
    virtual MsgResult MessageAt(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                                QPoint at) {
        Q_UNUSED(at);
        return Message(text, caption, icon, buttons);
    }
    // The same box with defaultButton (the answer of one of its buttons) as
    // the button Enter presses, instead of the first: a question whose Yes
    // does harm is not answered by a hasty Enter. A service without a default
    // button shows it as Message does.
    virtual MsgResult MessageWithDefault(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                                         MsgResult defaultButton) {
        Q_UNUSED(defaultButton);
        return Message(text, caption, icon, buttons);
    }
    // Returns the chosen files (empty when cancelled).
    virtual QStringList OpenFiles(const FileDialogOptions &opts) = 0;
    virtual QString SaveFile(const FileDialogOptions &opts) = 0;
    virtual QString ChooseFolder(const QString &title, const QString &folder) = 0;
    // False when cancelled.
    virtual bool ChooseColor(QColor &color) = 0;
    // A line of text; false when cancelled.
    virtual bool InputText(const QString &caption, const QString &label, QString &value) = 0;
};

// The installed prompt service (never null: a ScriptedPrompt that answers
// the default button and records when nothing was installed).
IPrompt &Prompt();
// Installs a prompt service and returns the one it replaces.
std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt);

// Shorthands in the shape of the Windows calls the program uses.
void ShowMessage(const QString &text);   // information: plain box (no icon), OK
void ShowError(const QString &text);   // error icon, OK
MsgResult AskYesNo(const QString &text, const QString &caption = QString());
MsgResult AskYesNoCancel(const QString &text, const QString &caption = QString());
// The question "Перезаписать существующий файл <path>?"; true on Yes.
bool AskOverwrite(const QString &path);
MsgResult AskYesCancel(const QString &text, const QString &caption = QString());
// A box's text with why it came to be, when that is known, on a second line
// (a failed copy's box says what failed, then the reason the write gave).
QString WithReason(const QString &text, const QString &reason);
