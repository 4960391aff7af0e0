// A program that starts the browser engine itself, as the preview's plugin
// does, on a blank page: it prints "started" and exits 0 once the page has
// loaded. The engine ends a start it does not accept (as root with its
// sandbox on) itself, with its own message. The start check's test runs it
// with the engine's switches set in many ways to learn the engine's reading.
#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWebEnginePage page;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&app](bool ok) {
        if (ok) std::printf("started\n");
        app.exit(ok ? 0 : 2);
    });
    page.setHtml(QStringLiteral("<p>probe</p>"));
    QTimer::singleShot(60000, &app, [&app] { app.exit(3); });
    return app.exec();
}
