#include "app/StartUp.h"
#include "mainwin/main.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"
#include <QApplication>
#include <QFileInfo>
#include <memory>

int RunKestova(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestova"));
    SetPrompt(std::make_shared<QtPrompt>());
    // The program folder: resolved (and on a first run seeded) before any
    // form reads from it.
    AppDir();

    QStringList files = QApplication::arguments();
    files.removeFirst();
    for (QString &f : files) f = QFileInfo(f).absoluteFilePath();

    // The forms of the whole run, in their order; the main window shows the
    // welcome screen from its first showing and releases it.
    auto *mainForm = new TMainForm(files);
    CreateStartUpForms(*mainForm);
    mainForm->show();
    const int rc = app.exec();
    FreeProgram(mainForm);
    return rc;
}
