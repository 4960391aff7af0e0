#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString g_appDir;   // resolved program folder, empty until first asked
bool g_seedRest = false;   // the program folder was seeded without what start-up does not read
QList<SeedFailure> g_seedFailures;   // what this run's seeding could not copy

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

// Makes the folder with the folders above it; why it could not be made:
// the first folder on the way that takes no new folder, and the system's
// error there.
WriteFailure folderFailure(const QString &folder) {
    if (QFileInfo(folder).isDir()) return {};
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder) {
        const WriteFailure above = folderFailure(parent);
        if (above.Failed()) return above;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST) {
        if (QFileInfo(folder).isDir()) return {};
        return {WriteStep::Target, ENOTDIR, folder};
    }
    return {WriteStep::CreateTemp, errno, parent};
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
    g_seedFailures.clear();
    SeedFolder(InstalledDataDir(), data, data + QStringLiteral("init/seeded.lst"), readAtStartUp, &g_seedFailures);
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
    SeedFolder(InstalledDataDir(), g_appDir, g_appDir + QStringLiteral("init/seeded.lst"), {}, &g_seedFailures);
}

QList<SeedFailure> ProgramFolderSeedFailures() { return g_seedFailures; }

bool SeedFolder(const QString &source, const QString &target, const QString &manifest, const SeedFilter &which,
                QList<SeedFailure> *failures) {
    const QFileInfo src(source);
    if (!src.isDir()) return false;
    const QString from = withSlash(source);
    const QString to = withSlash(target);
    if (IsSameFile(from, to)) return true;
    // A target that cannot be made fails each copy, which says why.
    const bool madeTarget = QDir().mkpath(to);
    QSet<QString> seededBefore;
    QStringList names;
    if (!manifest.isEmpty()) {
        QFile list(manifest);
        if (list.open(QIODevice::ReadOnly))
            for (const QByteArray &line : list.readAll().split('\n'))
                if (!line.isEmpty()) seededBefore.insert(QString::fromUtf8(line));
    }
    bool ok = madeTarget;
    WriteFailureLog log;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        const QString rel = fi.absoluteFilePath().mid(from.size());
        if (which && !which(rel)) continue;
        const QString dest = to + rel;
        if (fi.isDir()) {
            if (madeTarget && !QDir().mkpath(dest)) ok = false;
            continue;
        }
        names << rel;
        // An existing entry, file or not, is the user's: never replaced.
        if (QFileInfo::exists(dest) || QFileInfo(dest).isSymLink()) continue;
        if (seededBefore.contains(rel)) continue;   // shipped before, deleted since
        const QString folder = QFileInfo(dest).absolutePath();
        // The copy goes through a temporary file, so a failed copy (a full
        // disk, a size limit) leaves no half file that a later seeding would
        // skip.
        WriteFailure failure = folderFailure(folder);
        if (!failure.Failed() && !CopyFileOver(fi.absoluteFilePath(), dest)) {
            failure = log.Of(dest);
            if (!failure.Failed()) failure = {WriteStep::Write, 0, dest};
        }
        if (failure.Failed()) {
            ok = false;
            names.removeLast();   // not seeded: tried again next time
            if (failures) failures->append({rel, failure});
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
    g_seedFailures.clear();
    g_seedRest = false;
}
