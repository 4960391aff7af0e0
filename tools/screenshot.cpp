// Developer tool: opens a project and a page in the real main window, saves
// the project (so the message pane has its line), expands the project tree
// and writes a picture of the window.
//   kestova_screenshot OUT.png PROJECT.zrd [FILE...]
// Run it under xvfb-run (or with QT_QPA_PLATFORM=offscreen); the project's
// folder is used as it is, so pass a copy.
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "platform/ScriptedPrompt.h"
#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: kestova_screenshot OUT.png PROJECT.zrd [FILE...]\n");
        return 2;
    }
    const QString out = args[1];
    QStringList files;
    for (int i = 2; i < args.size(); ++i) files << QFileInfo(args[i]).absoluteFilePath();
    SetPrompt(std::make_shared<ScriptedPrompt>());
    AppDir();

    TMainForm form(files);
    form.resize(1100, 720);
    form.show();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    if (CurProject) CurProject->SaveToFile(CurProject->FileName);
    form.ProjTree->expandAll();
    if (QTreeWidgetItem *first = form.ProjTree->topLevelItem(0)) form.ProjTree->setCurrentItem(first);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const bool ok = form.grab().save(out);
    std::fprintf(stderr, ok ? "wrote %s\n" : "could not write %s\n", qPrintable(out));
    CloseProject();
    return ok ? 0 : 1;
}
