#include "model/SiteFence.h"
#include "model/znPclasses.h"
#include "platform/FileIO.h"
#include <QFileInfo>
#include <algorithm>

bool IsRootDirInsideProject(const QString &rootDir) {
    QString dir = rootDir;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (dir.startsWith(QLatin1Char('/'))) return false;
    int depth = 0;
    for (const QString &step : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".")) continue;
        if (step == QLatin1String("..")) {
            if (--depth < 0) return false;
            continue;
        }
        ++depth;
    }
    return true;
}

QStringList FoldersOutsideProjectFile(const QStringList &folders, const QString &projectFile) {
    QStringList allowed{RealPath(QFileInfo(projectFile).absolutePath())};
    QStringList outside;
    for (const QString &folder : folders) {
        const QString real = RealPath(folder.isEmpty() ? QStringLiteral(".") : folder);
        const bool inside = std::any_of(allowed.cbegin(), allowed.cend(),
                                        [&real](const QString &a) { return real == a || PathLiesInside(real, a); });
        outside << (inside ? QString() : real);
        if (!inside) allowed << real;
    }
    return outside;
}

TSiteFence::TSiteFence(const TProject &project) {
    for (const auto &root : project.Roots)
        if (!root->FullFolder.isEmpty()) realRoots_ << RealPath(root->FullFolder);
}

bool TSiteFence::Holds(const QString &path) const {
    const QString clean = AbsoluteCleanPath(path);
    if (clean.isEmpty()) return false;
    const QFileInfo fi(clean);
    const QString folder = fi.absolutePath();
    auto it = realFolders_.constFind(folder);
    if (it == realFolders_.constEnd()) it = realFolders_.insert(folder, RealPath(folder));
    QString real = *it + (it->endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + fi.fileName();
    if (QFileInfo(real).isSymLink()) real = RealPath(real);
    for (const QString &root : realRoots_)
        if (PathLiesInside(real, root)) return true;
    return false;
}

QString OutsideSiteNotDeleted(const QString &path) {
    return QStringLiteral("Файл лежит вне каталогов корней проекта, он не удален: ") + path;
}

QString OutsideSiteNotReplaced(const QString &path) {
    return QStringLiteral("Файл лежит вне каталогов корней проекта, замена в нем не выполнена: ") + path;
}
