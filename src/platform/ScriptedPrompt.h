#pragma once
// A prompt service that answers from a script and records every request; the
// tests install it so that no test ever waits for a person.
#include "Prompt.h"
#include <QList>
#include <deque>
#include <optional>

class ScriptedPrompt : public IPrompt {
public:
    struct Asked {
        QString kind;   // "message", "open", "save", "folder", "colour", "input"
        QString text;   // message text, dialog title, or input label
        QString caption;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        std::optional<QPoint> at;   // where a message box was asked to stand (MessageAt)
        std::optional<MsgResult> defaultButton;   // the button Enter presses (MessageWithDefault); none: the first
        QString filter;   // open and save dialogs: their filter ("Name|*.x|...")
    };

    // Answers to messages, taken in order; when none is left the first
    // button's answer is given (Ok or Yes or Retry or Abort), whichever
    // button was asked to be the default.
    void PushAnswer(MsgResult r) { answers_.push_back(r); }
    // Dialogs with nothing queued are cancelled (no file, no folder, false).
    void PushFiles(const QStringList &files) { files_.push_back(files); }   // open and save dialogs; empty: cancel
    void PushFolder(const QString &folder) { folders_.push_back(folder); }
    void PushColor(const QColor &c) { colors_.push_back(c); }   // invalid colour: cancel
    void PushInput(const QString &text, bool ok = true) { inputs_.push_back({text, ok}); }   // ok false: cancel

    const QList<Asked> &History() const { return history_; }
    // The texts of every message shown, in order.
    QStringList Messages() const;
    void Clear();

    MsgResult Message(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons) override;
    MsgResult MessageAt(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                        QPoint at) override;
    MsgResult MessageWithDefault(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                                 MsgResult defaultButton) override;
    QStringList OpenFiles(const FileDialogOptions &opts) override;
    QString SaveFile(const FileDialogOptions &opts) override;
    QString ChooseFolder(const QString &title, const QString &folder) override;
    bool ChooseColor(QColor &color) override;
    bool InputText(const QString &caption, const QString &label, QString &value) override;

private:
    std::deque<MsgResult> answers_;
    std::deque<QStringList> files_;
    std::deque<QString> folders_;
    std::deque<QColor> colors_;
    std::deque<std::pair<QString, bool>> inputs_;
    QList<Asked> history_;
};
