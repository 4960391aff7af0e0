#include "app/StartUp.h"
#include "mainwin/main.h"
#include "mainwin/pass.h"
#include "mainwin/srcview.h"
#include "mainwin/welcome.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"
#include "utilities/IniLang.h"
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
    SrcViewForm = new TSrcViewForm;
    WelcomeForm = new TWelcomeForm(mainForm);
    PassForm = new TPassForm;
    mainForm->show();
    const int rc = app.exec();

    delete PassForm;
    PassForm = nullptr;
    delete WelcomeForm;
    WelcomeForm = nullptr;
    delete SrcViewForm;
    SrcViewForm = nullptr;
    delete mainForm;
    CloseProject();
    delete CurrentUser;
    CurrentUser = nullptr;
    delete SysUser;
    SysUser = nullptr;
    delete AppOwner;
    AppOwner = nullptr;
    LangIni.reset();
    return rc;
}
