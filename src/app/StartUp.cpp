#include "app/StartUp.h"
#include <QApplication>
#include <QMainWindow>

int RunKestova(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestova"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("MainForm"));
    w.setWindowTitle(QStringLiteral("QOR Kestova 3.1 Standard"));
    w.resize(900, 600);
    w.show();
    return app.exec();
}
