// Finding and loading the browser plugin.
#include "mainwin/BrowserView.h"
#include "mainwin/browser_start_core.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <cstdio>
#include <dlfcn.h>

namespace {
QtMessageHandler previousHandler = nullptr;
// The engine's advice to share OpenGL contexts before the application is
// made, and its report of the context it uses: the program makes that
// context only when the browser is first shown (a context loads the OpenGL
// driver, tens of megabytes, into every start), which the engine works
// with.
void quietEngine(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
         message.contains(QLatin1String("AA_ShareOpenGLContexts"))))
        return;
    if (type == QtInfoMsg && context.category && qstrcmp(context.category, "qt.webenginecontext") == 0) return;
    if (previousHandler) previousHandler(type, context, message);
    else fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// A function of this library's own, whose address lies in it.
void libraryAnchor() {}

// Why there is no plugin when none of its places holds its file: the file
// and the folders it was looked for in.
QString missingPluginText(const QStringList &paths) {
    const QString missing =
        QStringLiteral("модуль просмотра ") + BrowserPluginFileName() + QStringLiteral(" не найден");
    QStringList folders;
    for (const QString &path : paths) folders << QFileInfo(path).path();
    if (folders.isEmpty())
        return missing + QStringLiteral(": не удалось узнать, из какого каталога загружена программа.");
    if (folders.size() == 1) return missing + QStringLiteral(" в ") + folders.first() + QLatin1Char('.');
    return missing + QStringLiteral(" ни в ") + folders.join(QStringLiteral(", ни в ")) + QLatin1Char('.');
}
}   // namespace

QString BrowserPluginFileName() { return QStringLiteral("libkestova_webview.so"); }

QString BrowserLibraryDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryAnchor), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QStringList BrowserPluginPaths(const QString &libraryDir) {
    if (libraryDir.isEmpty()) return {};
    const QString file = BrowserPluginFileName();
    return {QDir::cleanPath(libraryDir + QLatin1Char('/') + file),
            QDir::cleanPath(libraryDir + QStringLiteral("/plugins/") + file)};
}

TBrowserFactory *BrowserFactory(QString *error) {
    // A start the engine would answer by ending the process is not made.
    if (const QString refusal = BrowserStartRefusal(); !refusal.isEmpty()) {
        if (error) *error = refusal;
        return nullptr;
    }
    static TBrowserFactory *factory = nullptr;
    if (factory) return factory;
    QStringList reasons;
    static const bool quiet = [] {
        previousHandler = qInstallMessageHandler(quietEngine);
        return true;
    }();
    (void)quiet;
    const QStringList paths = BrowserPluginPaths(BrowserLibraryDir());
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile()) continue;
        // The loader stays for the whole run: the engine is never unloaded.
        auto *loader = new QPluginLoader(path, QCoreApplication::instance());
        if (auto *f = qobject_cast<TBrowserFactory *>(loader->instance())) {
            factory = f;
            return factory;
        }
        // Qt's own words say why the file did not load.
        reasons << QStringLiteral("модуль просмотра %1 не загружен: %2").arg(path, loader->errorString());
        delete loader;
    }
    if (error) *error = reasons.isEmpty() ? missingPluginText(paths) : reasons.join(QLatin1Char('\n'));
    return nullptr;
}
