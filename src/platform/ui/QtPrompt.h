#pragma once
// The prompt service of the running program: Qt message boxes and dialogs.
#include "platform/Prompt.h"

class QWidget;

class QtPrompt : public IPrompt {
public:
    // Boxes belong to the application's active window.
    QtPrompt();
    MsgResult Message(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons) override;
    QStringList OpenFiles(const FileDialogOptions &opts) override;
    QString SaveFile(const FileDialogOptions &opts) override;
    QString ChooseFolder(const QString &title, const QString &folder) override;
    bool ChooseColor(QColor &color) override;
    bool InputText(const QString &caption, const QString &label, QString &value) override;

    // Converts a Windows filter "Name|*.a;*.b|..." to Qt's "Name (*.a *.b);;...".
    static QString QtFilter(const QString &windowsFilter);
};
