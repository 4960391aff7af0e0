// A program that asks the main-window library for the browser plugin, as
// the program does when the preview is first shown, and prints the files
// of that library and of the plugin it loaded ("none" without one), one a
// line, then the reason given when none loaded (the rest of the output). The
// plugin test runs it on an installed library to see where the installed
// library looks.
#include "mainwin/BrowserView.h"
#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {
// The file of a library mapped into this process, or "none".
QByteArray Mapped(const QByteArray &fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return "none";
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.endsWith("/" + fileName)) return line.mid(at);
    }
    return "none";
}
}   // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QString error;
    BrowserFactory(&error);
    std::printf("library %s\nplugin %s\nerror %s\n", Mapped("libkestova_mainwin.so").constData(),
                Mapped(BrowserPluginFileName().toUtf8()).constData(), error.toUtf8().constData());
    return 0;
}
