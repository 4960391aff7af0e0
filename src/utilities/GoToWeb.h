#pragma once
// Opening a web address in the browser registered for HTML pages.
//
// The browser's command is looked up, in this order:
// 1. the classes-root registry store: for ".htm", ".html", ".shtml", ".shtm"
//    the class's "shell\open\command", else the extension's own one (the
//    program's own association writer may put one there);
// 2. the desktop's default application for text/html (its desktop entry's
//    Exec line): the first installed entry that the XDG association lists
//    ("mimeapps.list", "<desktop>-mimeapps.list", the old "defaults.list")
//    name for it, read from the configuration and applications folders;
// 3. xdg-open.
// A command that would start this program itself (its own file associations
// may name it for HTML files) is passed over: web pages always go to a browser.
// The program is started with an argument vector, never through a shell.
#include <QObject>
#include <QString>
#include <functional>

// The parameter part of the last command split by SplitCommandLine.
extern QString ProgramParams;

// The open command of the default HTML browser with its %-codes removed, or
// empty when none is known.
QString GetDefaultBrowserCommand();
// The program of that command (the first word, quotes honoured); the rest,
// trimmed, is left in ProgramParams. Empty (ProgramParams unchanged) when no
// command is known.
QString SplitCommandLine();
// Deletes every "%" together with the character after it ("%1", "%u"); "%%"
// stands for one "%"; a "%" at the very end stays.
QString RemovePercentParams(const QString &command);
// Splits a command line into words by the desktop-entry quoting rules:
// words are separated by spaces or tabs; inside double quotes a backslash
// escapes '"', '`', '$' and '\'. Empty words are dropped.
QStringList SplitCommandArguments(const QString &line);

// The desktop-entry name of the desktop's default HTML application, or
// empty. Tests replace it.
using BrowserEntryQuery = std::function<QString()>;
void SetBrowserEntryQuery(BrowserEntryQuery query);   // empty: the association lists
// The value of a key in a group of a desktop key file (a desktop entry, an
// association list): the first one in the group, trimmed; empty for none.
// Lines are trimmed; a line "[name]" starts a group.
QString KeyFileValue(const QByteArray &text, const QString &group, const QString &key);
// The Exec line of a desktop entry found by its name under the applications
// folders of XDG_DATA_HOME and XDG_DATA_DIRS, or empty.
QString DesktopEntryExec(const QString &entryName);

class TGoToWeb : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Url READ Url WRITE SetUrl)
    Q_PROPERTY(QString EMail READ EMail WRITE SetEMail)
public:
    explicit TGoToWeb(QObject *parent = nullptr);

    QString Url() const { return url_; }
    QString EMail() const { return email_; }
    void SetUrl(const QString &url);
    void SetEMail(const QString &email);

    // Starts the browser with Url; true when it was started. Shows nothing.
    bool GoToURL();

private:
    QString url_;
    QString email_;   // kept only
};
