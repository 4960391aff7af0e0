#pragma once
// The browser inside the preview window, as the window sees it. The engine
// (Qt WebEngine, a library of over 150 MB with its helper process) lives in a
// plugin of our own that is loaded when the preview or a help page is first
// shown, so that a start that shows neither never maps it.
//
// Plain interfaces, all inline: the plugin and the program share no code but
// this header and Qt.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QObject;
class QWidget;

class TBrowserView {
public:
    virtual ~TBrowserView() = default;
    // The view widget (its parent owns it; it goes with this object).
    virtual QWidget *Widget() = 0;
    // The engine's page object, for tests that look inside it.
    virtual QObject *Page() = 0;
    virtual void Load(const QUrl &url) = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    // What the page's scripts asked, "alert: text", "confirm: text",
    // "prompt: text", in order (the page answers them itself).
    virtual QStringList ScriptDialogs() const = 0;

    // Reports of the page, set by the window.
    std::function<void()> OnLoadStarted;
    std::function<void(bool ok)> OnLoadFinished;
    std::function<void(const QString &title)> OnTitleChanged;
    std::function<void()> OnRenderProcessTerminated;
};

class TBrowserFactory {
public:
    virtual ~TBrowserFactory() = default;
    virtual TBrowserView *CreateBrowser(QWidget *parent) = 0;
};

#define TBrowserFactory_iid "org.kestova.BrowserFactory/1"
Q_DECLARE_INTERFACE(TBrowserFactory, TBrowserFactory_iid)

// The plugin's file name; the folder this library was loaded from (found at
// run time, so that a moved install or build tree still finds its own); the
// places the plugin is looked for beside the library in libraryDir, and
// nowhere else: beside it (an install's lib/.../kestova/), then in its
// plugins/ folder (a build tree).
QString BrowserPluginFileName();
QString BrowserLibraryDir();
QStringList BrowserPluginPaths(const QString &libraryDir);
// The browser factory of the first plugin that loads (kept loaded for the
// rest of the run); nullptr with the reason in error when the engine could
// not start in this process (browser_start_core.h: nothing is loaded then)
// or no plugin loads.
TBrowserFactory *BrowserFactory(QString *error = nullptr);
