#pragma once
// The prompt service of the running program: Qt message boxes and dialogs.
#include "platform/Prompt.h"
#include <memory>
#include <optional>

class QWidget;
class QMessageBox;
class QFileDialog;

class QtPrompt : public IPrompt {
public:
    // Boxes belong to the application's active window.
    QtPrompt();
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

    // Converts a Windows filter "Name|*.a;*.b|..." to Qt's "Name (*.a *.b);;...".
    static QString QtFilter(const QString &windowsFilter);

    // The pieces Message and the file dialogs are made of (built, not shown):
    // a box with its icon, buttons (the default one the button answering
    // defaultButton, else the first), caption (the application's name when
    // empty) and place (when given), ...
    static std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, const QString &text, const QString &caption,
                                                       MsgIcon icon, MsgButtons buttons,
                                                       std::optional<QPoint> at = std::nullopt,
                                                       std::optional<MsgResult> defaultButton = std::nullopt);
    // ... the answer for the button pressed (nullptr: the box was closed,
    // which answers Cancel, No or the only button, as Escape does) ...
    static MsgResult ResultOf(const QMessageBox &box, MsgButtons buttons);
    // ... and a file dialog set up from the options (save: a save dialog).
    static void SetUpFileDialog(QFileDialog &dialog, const FileDialogOptions &opts, bool save);

private:
    // A message box shown until it is answered: the three message calls are
    // this one with or without a place and a default button.
    static MsgResult Ask(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                         std::optional<QPoint> at, std::optional<MsgResult> defaultButton);
};
