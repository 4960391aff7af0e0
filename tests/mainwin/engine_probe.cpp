// A program that starts the browser engine itself, as the preview's plugin
// does, on a small page: it prints "started" and exits 0 once the page has
// loaded and its page process has answered with the page's text. A page
// process that ends (the preview would stay blank) prints "page process
// ended" and exits 4. The engine ends a start it does not accept (as root
// with its sandbox on) itself, with its own message or a signal. Given
// "--check" as its first argument, it first asks the program's start check,
// as the program does before it loads the engine, and on a refusal prints
// "refused" and the reason and exits 0 without loading the engine. The start
// check's test runs it with the engine's switches set in many ways to learn
// the engine's reading, and to see that the check keeps the program up.
#include "mainwin/browser_start_core.h"
#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        if (const QString why = BrowserStartRefusal(); !why.isEmpty()) {
            std::printf("refused: %s\n", why.toUtf8().constData());
            return 0;
        }
    }
    QWebEnginePage page;
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &app,
                     [&app](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         std::printf("page process ended (%d, %d)\n", int(status), code);
                         std::fflush(stdout);
                         app.exit(4);
                     });
    QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&app, &page](bool ok) {
        if (!ok) {
            // A page whose process ended fails to load too: that end, when
            // it is one, is what is told.
            QTimer::singleShot(3000, &app, [&app] { app.exit(2); });
            return;
        }
        page.runJavaScript(QStringLiteral("document.body.textContent"), [&app](const QVariant &text) {
            if (text.toString() != QLatin1String("probe")) {
                app.exit(5);
                return;
            }
            std::printf("started\n");
            app.exit(0);
        });
    });
    page.setHtml(QStringLiteral("<p>probe</p>"));
    QTimer::singleShot(60000, &app, [&app] { app.exit(3); });
    return app.exec();
}
