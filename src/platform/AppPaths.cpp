#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>

namespace {

QString g_appDir;   // resolved program folder, empty until first asked
bool g_seedRest = false;   // the program folder was seeded without what start-up does not read

// What start-up reads from the program folder: everything but the help
// pages and the templates, which only commands open.
bool readAtStartUp(const QString &rel) {
    return !rel.startsWith(QLatin1String("help/")) && rel != QLatin1String("help") &&
           !rel.startsWith(QLatin1String("templates/")) && rel != QLatin1String("templates");
}

QString withSlash(const QString &path) {
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    if (!p.endsWith(u'/')) p += u'/';
    return p;
}

bool holdsInit(const QString &dir) { return QFileInfo(dir + QStringLiteral("init")).isDir(); }

// $XDG_<name>_HOME, or the given folder under the home folder.
QString xdgFolder(const char *var, const QString &fallback) {
    const QString v = qEnvironmentVariable(var);
    if (!v.isEmpty() && QDir::isAbsolutePath(v)) return v;
    return QDir::homePath() + u'/' + fallback;
}

QString resolveAppDir() {
    const QString home = qEnvironmentVariable("KESTOVA_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return withSlash(home);
    }
    const QString exe = ExeDir();
    if (holdsInit(exe)) return exe;
    const QString data =
        withSlash(xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/kestova"));
    QDir().mkpath(data);
    // Fill the user's program folder from the installed data: on the first
    // run, later only what a newer version ships. What start-up reads comes
    // now; the rest once the main window shows (SeedProgramFolderRest).
    SeedFolder(InstalledDataDir(), data, data + QStringLiteral("init/seeded.lst"), readAtStartUp);
    g_seedRest = true;
    return data;
}

}   // namespace

QString AppDir() {
    if (g_appDir.isEmpty()) g_appDir = resolveAppDir();
    return g_appDir;
}

QString ConfigDir() {
    QString dir = qEnvironmentVariable("KESTOVA_CONFIG");
    if (dir.isEmpty()) dir = xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/kestova");
    QDir().mkpath(dir);
    return withSlash(dir);
}

QString CacheDir(bool create) {
    const QString dir = xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/kestova");
    if (create && !QFileInfo(dir).isDir()) {
        // Copies of the user's files: no one else's to read.
        QDir().mkpath(QFileInfo(dir).absolutePath());
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
    }
    return withSlash(dir);
}

int RemoveStaleProgramTempFiles() {
    const QString app = AppDir();
    const QString data = withSlash(xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")));
    QStringList folders = {app,
                           app + QStringLiteral("init"),
                           app + QStringLiteral("packages"),
                           app + QStringLiteral("help"),
                           app + QStringLiteral("templates"),
                           ConfigDir(),
                           CacheDir(false),
                           data + QStringLiteral("applications"),
                           data + QStringLiteral("mime/packages")};
    for (const QString &type : QDir(app + QStringLiteral("templates")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << app + QStringLiteral("templates/") + type;
    int removed = 0;
    for (const QString &folder : folders) removed += RemoveStaleTempFiles(folder);
    return removed;
}

QString ExeDir() {
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return withSlash(QFileInfo(exe).absolutePath());
}

QString InstalledDataDir() {
    const QString exe = ExeDir();
    if (holdsInit(exe)) return exe;
    return withSlash(exe + QStringLiteral("../share/kestova"));
}

void SeedProgramFolderRest() {
    if (!g_seedRest) return;
    g_seedRest = false;
    SeedFolder(InstalledDataDir(), g_appDir, g_appDir + QStringLiteral("init/seeded.lst"));
}

bool SeedFolder(const QString &source, const QString &target, const QString &manifest, const SeedFilter &which) {
    const QFileInfo src(source);
    if (!src.isDir()) return false;
    const QString from = withSlash(source);
    const QString to = withSlash(target);
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return true;
    if (!QDir().mkpath(to)) return false;
    QSet<QString> seededBefore;
    QStringList names;
    if (!manifest.isEmpty()) {
        QFile list(manifest);
        if (list.open(QIODevice::ReadOnly))
            for (const QByteArray &line : list.readAll().split('\n'))
                if (!line.isEmpty()) seededBefore.insert(QString::fromUtf8(line));
    }
    bool ok = true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        const QString rel = fi.absoluteFilePath().mid(from.size());
        if (which && !which(rel)) continue;
        const QString dest = to + rel;
        if (fi.isDir()) {
            if (!QDir().mkpath(dest)) ok = false;
            continue;
        }
        names << rel;
        // An existing entry, file or not, is the user's: never replaced.
        if (QFileInfo::exists(dest) || QFileInfo(dest).isSymLink()) continue;
        if (seededBefore.contains(rel)) continue;   // shipped before, deleted since
        QDir().mkpath(QFileInfo(dest).absolutePath());
        // The copy goes through a temporary file, so a failed copy (a full
        // disk, a size limit) leaves no half file that a later seeding would
        // skip.
        if (!CopyFileOver(fi.absoluteFilePath(), dest)) {
            ok = false;
            names.removeLast();   // not seeded: tried again next time
        }
    }
    // Names left out by the filter stay as the manifest had them.
    if (which)
        for (const QString &name : seededBefore)
            if (!which(name)) names << name;
    if (!manifest.isEmpty() && QSet<QString>(names.begin(), names.end()) != seededBefore) {
        names.sort();
        if (!WriteWholeFile(manifest, names.join(u'\n').toUtf8() + '\n')) ok = false;
    }
    return ok;
}

void ResetAppDir() {
    g_appDir.clear();
    g_seedRest = false;
}
