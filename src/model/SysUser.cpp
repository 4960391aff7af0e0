#include "model/SysUser.h"

#include "platform/FileIO.h"
#include "platform/Registry.h"
#include "utilities/qorStr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
const char kRootKey[] = "\\Software\\QOR\\ZLT3";
const char kAppsKey[] = "\\Software\\QOR\\ZLT3\\Apps";
const char kRescentKey[] = "\\Software\\QOR\\ZLT3\\Rescent";

QSize ScreenSize() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return QSize(1024, 768);
}

// The folder part of a registered open command, without quotes, followed by
// the program's file name.
QString BrowserDefault(const QString &classKey, const QString &program) {
    TRegistry reg(RegHive::ClassesRoot);
    QString command;
    if (reg.OpenKeyReadOnly(classKey)) command = reg.ReadString(QString());
    int cut = -1;
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')}) cut = qMax(cut, int(command.lastIndexOf(sep)));
    const QString folder = ReplaceAll(command.left(cut + 1), "\"", "", true);
    return folder + program;
}

// The extension of a file name as the runtime gives it: from the last "."
// of the name part on, "" when there is none.
QString FileExt(const QString &fileName) {
    const int dot = int(fileName.lastIndexOf('.'));
    int sep = -1;
    for (QChar c : {QChar('\\'), QChar('/'), QChar(':')}) sep = qMax(sep, int(fileName.lastIndexOf(c)));
    return dot > sep ? fileName.mid(dot) : QString();
}
}

// --------------------------------------------------------------- TWindowOpt

TWindowOpt::TWindowOpt() {
    const QSize screen = ScreenSize();
    Height = screen.height() - 40;
    Width = screen.width() - 40;
}

QString TWindowOpt::KeyOf(const QString &windowName) { return QString(kRootKey) + "\\" + windowName; }

bool TWindowOpt::Load(const QString &windowName) {
    TRegistry reg(RegHive::CurrentUser);
    if (!reg.OpenKeyReadOnly(KeyOf(windowName))) return false;
    bool all = false;
    try {
        Max = reg.ReadBool("Max");
        Left = reg.ReadInteger("Left");
        Top = reg.ReadInteger("Top");
        Height = reg.ReadInteger("Height");
        Width = reg.ReadInteger("Width");
        Path = reg.ReadString("Path");
        all = true;
    } catch (const ERegistryException &) {
    }
    try {
        ext = reg.ReadInteger("ext");
    } catch (const ERegistryException &) {
    }
    return all;
}

void TWindowOpt::Save(const IPlacedWindow &window, const QString &path, int ext) {
    TRegistry reg(RegHive::CurrentUser);
    reg.OpenKey(KeyOf(window.WindowName()), true);
    Max = window.IsMaximized();
    reg.WriteBool("Max", Max);
    if (!Max) {
        const QRect r = window.Bounds();
        Left = r.left();
        Top = r.top();
        Height = r.height();
        Width = r.width();
        reg.WriteInteger("Left", Left);
        reg.WriteInteger("Top", Top);
        reg.WriteInteger("Height", Height);
        reg.WriteInteger("Width", Width);
    }
    // Folders on floppy drives are not remembered.
    bool floppy = false;
    for (const char *drive : {"A:", "B:", "a:", "b:"}) floppy = floppy || path.contains(drive);
    if (!path.isEmpty() && !floppy) {
        Path = path;
        reg.WriteString("Path", path);
    }
    if (ext > -2) {
        this->ext = ext;
        reg.WriteInteger("ext", ext);
    }
}

void TWindowOpt::Apply(IPlacedWindow &window) const {
    window.SetBounds(QRect(Left, Top, Width, Height));
    if (Max) window.Maximize();
}

// ----------------------------------------------------------------- TSysUser

TSysUser::TSysUser()
    : NCPath(BrowserDefault("\\NetscapeMarkup\\shell\\open\\command", "netscape.exe")),
      IEPath(BrowserDefault("\\htmlfile\\shell\\open\\command", "iexplore.exe")) {}

void TSysUser::Load() {
    TRegistry reg(RegHive::CurrentUser);
    if (reg.OpenKey(kAppsKey, true)) {
        // The first value that cannot be read ends the reading; the rest keep
        // what they had.
        try {
            NCPath = reg.ReadString("NCPath");
            IEPath = reg.ReadString("IEPath");
            IEint = reg.ReadBool("IEint");
            OB1Path = reg.ReadString("OB1Path");
            OB2Path = reg.ReadString("OB2Path");
            GE1Path = reg.ReadString("GE1Path");
            GE2Path = reg.ReadString("GE2Path");
            Util1Path = reg.ReadString("Util1Path");
            Util2Path = reg.ReadString("Util2Path");
            FastWeb = reg.ReadBool("FastWeb");
            Backups = reg.ReadBool("Backups");
            StoreSettings = reg.ReadBool("StoreSettings");
        } catch (const ERegistryException &) {
            // The store-settings choice may stand alone (SaveStoreFlag).
            try {
                StoreSettings = reg.ReadBool("StoreSettings");
            } catch (const ERegistryException &) {
            }
        }
        reg.CloseKey();
    }
    RescentProjects.clear();
    RescentFiles.clear();
    if (reg.OpenKey(kRescentKey, true)) {
        for (int i = 0; i < MaxRescentProjects; ++i) {
            const QString s = reg.ReadString("project" + QString::number(i));
            if (!s.isEmpty()) RescentProjects.append(s);
        }
        for (int i = 0; i < MaxRescentFiles; ++i) {
            const QString s = reg.ReadString("unit" + QString::number(i));
            if (!s.isEmpty()) RescentFiles.append(s);
        }
        reg.CloseKey();
    }
    UpdateRescentMenu();
}

void TSysUser::Save() const {
    TRegistry reg(RegHive::CurrentUser);
    reg.OpenKey(kRootKey, true);
    reg.WriteString("Path", QCoreApplication::applicationFilePath());
    reg.CloseKey();

    reg.OpenKey(kAppsKey, true);
    reg.WriteString("NCPath", NCPath);
    reg.WriteString("IEPath", IEPath);
    reg.WriteBool("IEint", IEint);
    reg.WriteString("OB1Path", OB1Path);
    reg.WriteString("OB2Path", OB2Path);
    reg.WriteString("GE1Path", GE1Path);
    reg.WriteString("GE2Path", GE2Path);
    reg.WriteString("Util1Path", Util1Path);
    reg.WriteString("Util2Path", Util2Path);
    reg.WriteBool("FastWeb", FastWeb);
    reg.WriteBool("Backups", Backups);
    reg.WriteBool("StoreSettings", StoreSettings);
    reg.CloseKey();

    reg.OpenKey(kRescentKey, true);
    for (int i = 0; i < RescentProjects.size(); ++i)
        reg.WriteString("project" + QString::number(i), RescentProjects.at(i));
    for (int i = 0; i < RescentFiles.size(); ++i)
        reg.WriteString("unit" + QString::number(i), RescentFiles.at(i));
    reg.CloseKey();
}

void TSysUser::SaveStoreFlag() const {
    TRegistry reg(RegHive::CurrentUser);
    reg.OpenKey(kAppsKey, true);
    reg.WriteBool("StoreSettings", StoreSettings);
    reg.CloseKey();
}

void TSysUser::AddRescent(const QString &fileName) {
    const bool project = FileExt(fileName) == QLatin1String(".zrd");
    QStringList &list = project ? RescentProjects : RescentFiles;
    const int limit = project ? MaxRescentProjects : MaxRescentFiles;

    // The same file is the same path, letter case included.
    int found = -1;
    for (int j = 0; j < list.size() && found < 0; ++j)
        if (SamePath(list.at(j), fileName)) found = j;

    if (found >= 0) {
        list.removeAt(found);
    } else if (list.size() >= limit) {
        while (!list.isEmpty() && list.size() >= qMax(limit, 1)) list.removeLast();
    }
    list.insert(0, fileName);
    UpdateRescentMenu();
}

void TSysUser::UpdateRescentMenu() {
    rescentMenu_.clear();
    for (int j = 0; j < RescentProjects.size(); ++j) rescentMenu_.append({RescentProjects.at(j), j});
    rescentMenu_.append({QStringLiteral("-"), -1});
    for (int j = 0; j < RescentFiles.size(); ++j) rescentMenu_.append({RescentFiles.at(j), 10 + j});
    if (OnRescentMenuChanged) OnRescentMenuChanged(rescentMenu_);
}
