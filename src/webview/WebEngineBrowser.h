#pragma once
// The browser plugin: the preview's view on Qt WebEngine.
//
// The page keeps nothing on disk (an off-the-record profile, no disk cache),
// answers JavaScript alert, confirm and prompt itself (no box ever blocks),
// opens links meant for a new window in the same view, refuses downloads and
// permission requests, and reports when its render process dies.
#include "mainwin/BrowserView.h"
#include <QObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

class TIEPage : public QWebEnginePage {
    Q_OBJECT
public:
    TIEPage(QWebEngineProfile *profile, QObject *parent);
    QStringList ScriptDialogs;

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

class TWebEngineBrowser : public TBrowserView {
public:
    explicit TWebEngineBrowser(QWidget *parent);
    ~TWebEngineBrowser() override;
    QWidget *Widget() override;
    QObject *Page() override;
    void Load(const QUrl &url) override;
    QUrl Url() const override;
    QString Title() const override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void Back() override;
    void Forward() override;
    void Stop() override;
    void Reload() override;
    QStringList ScriptDialogs() const override;

private:
    QWebEngineProfile *profile_ = nullptr;
    QPointer<QWebEngineView> view_;
    TIEPage *page_ = nullptr;
};

class TWebEnginePlugin : public QObject, public TBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TBrowserFactory_iid)
    Q_INTERFACES(TBrowserFactory)
public:
    TBrowserView *CreateBrowser(QWidget *parent) override;
};
