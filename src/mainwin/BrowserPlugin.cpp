// Finding and loading the browser plugin.
#include "mainwin/BrowserView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#ifndef KESTOVA_PLUGIN_SUBDIR
#define KESTOVA_PLUGIN_SUBDIR "lib/kestova"
#endif
#ifndef KESTOVA_PLUGIN_BUILD_DIR
#define KESTOVA_PLUGIN_BUILD_DIR ""
#endif

QString BrowserPluginFileName() { return QStringLiteral("libkestova_webview.so"); }

QStringList BrowserPluginPaths(const QString &appDirPath) {
    const QString file = BrowserPluginFileName();
    QStringList paths;
    auto add = [&](const QString &folder) {
        if (folder.isEmpty()) return;
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + file);
        if (!paths.contains(path)) paths << path;
    };
    add(appDirPath + QStringLiteral("/../") + QStringLiteral(KESTOVA_PLUGIN_SUBDIR));
    add(appDirPath + QStringLiteral("/plugins"));
    add(QStringLiteral(KESTOVA_PLUGIN_BUILD_DIR));
    return paths;
}

TBrowserFactory *BrowserFactory(QString *error) {
    static TBrowserFactory *factory = nullptr;
    if (factory) return factory;
    QStringList reasons;
    for (const QString &path : BrowserPluginPaths(QCoreApplication::applicationDirPath())) {
        if (!QFileInfo(path).isFile()) continue;
        // The loader stays for the whole run: the engine is never unloaded.
        auto *loader = new QPluginLoader(path, QCoreApplication::instance());
        if (auto *f = qobject_cast<TBrowserFactory *>(loader->instance())) {
            factory = f;
            return factory;
        }
        reasons << path + QStringLiteral(": ") + loader->errorString();
        delete loader;
    }
    if (error)
        *error = reasons.isEmpty() ? QStringLiteral("no ") + BrowserPluginFileName() + QStringLiteral(" found")
                                   : reasons.join(QLatin1Char('\n'));
    return nullptr;
}
