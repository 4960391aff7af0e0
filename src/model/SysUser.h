#pragma once
// Machine-wide settings (TSysUser): external programs, the fast-web, backup
// and store-settings options, the recent projects and files with the model of
// the main menu's reopen sub-menu, and the window placements (TWindowOpt).
// Everything lives in the registry store under "Software\QOR\ZLT3" of the
// current user.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// What a placement record needs of a window; the main window and the dialogs
// implement it over their widgets, tests fake it.
class IPlacedWindow {
public:
    virtual ~IPlacedWindow() = default;
    // The window's component name ("MainForm", "IEForm", ...).
    virtual QString WindowName() const = 0;
    virtual bool IsMaximized() const = 0;
    // Left, top, width and height of the window when not maximised.
    virtual QRect Bounds() const = 0;
    virtual void SetBounds(const QRect &bounds) = 0;
    virtual void Maximize() = 0;
};

class TWindowOpt {
public:
    // Left 20, top 10, the screen's size less 40 each way, not maximised, no
    // folder, no file-type choice (-2).
    TWindowOpt();

    int Left = 20;
    int Top = 10;
    int Height = 0;
    int Width = 0;
    bool Max = false;
    QString Path;
    int ext = -2;

    // True when the window's key exists and every placement value was read.
    bool Load(const QString &windowName);
    bool Load(const IPlacedWindow &window) { return Load(window.WindowName()); }
    // Stores the window's placement with the folder and the file-type index
    // (-2: none).
    void Save(const IPlacedWindow &window, const QString &path, int ext);
    // Sets the window's bounds and maximises it when Max is set.
    void Apply(IPlacedWindow &window) const;

    static QString KeyOf(const QString &windowName);
    bool operator==(const TWindowOpt &) const = default;
};

// One entry of the reopen sub-menu: a project (tag 0-9), the separator
// (caption "-") or a file (tag 10 and up).
struct TRescentMenuItem {
    QString Caption;
    int Tag = -1;
    bool IsSeparator() const { return Caption == QLatin1String("-"); }
    bool operator==(const TRescentMenuItem &) const = default;
};

class TSysUser {
public:
    TSysUser();

    TWindowOpt WindowOpt;
    TWindowOpt IEWindowOpt;
    QString NCPath;
    QString IEPath;
    bool IEint = false;
    QString OB1Path, OB2Path;
    QString GE1Path, GE2Path;
    QString Util1Path, Util2Path;
    int MaxRescentProjects = 5;
    int MaxRescentFiles = 10;
    QStringList RescentProjects;   // most recent first
    QStringList RescentFiles;
    bool FastWeb = false;
    bool Backups = true;
    bool StoreSettings = true;

    void Load();
    void Save() const;
    // Writes only the store-settings flag, so that "do not save" holds at
    // the next start too.
    void SaveStoreFlag() const;
    // Puts a file at the head of its recent list (projects: extension ".zrd"
    // exactly) and rebuilds the reopen sub-menu. An entry of the same path
    // (letter case included) moves to the head.
    void AddRescent(const QString &fileName);
    // Rebuilds the reopen sub-menu and tells the listener.
    void UpdateRescentMenu();

    // The reopen sub-menu as last built.
    const QList<TRescentMenuItem> &RescentMenu() const { return rescentMenu_; }
    // Called with the new sub-menu each time it is rebuilt (the main window).
    std::function<void(const QList<TRescentMenuItem> &)> OnRescentMenuChanged;

private:
    QList<TRescentMenuItem> rescentMenu_;
};
