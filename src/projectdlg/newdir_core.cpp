#include "projectdlg/newdir_core.h"
#include "model/znPclasses.h"
#include "utilities/qorStr.h"
#include "utilities/zltprocs.h"

QString ChooseFirstText() { return QStringLiteral("Сначала выберите один из вариантов"); }

TNewFolderPlan PlanNewFolder(const TProject &project, int rootIndex, const QString &dirText,
                             const QString &subDirText) {
    TNewFolderPlan plan;
    const TProjectRoot *root = project.GetRoot(rootIndex);
    if (!root) {
        plan.Error = ChooseFirstText();
        return plan;
    }
    const QString badName = QStringLiteral("Имя директории неверно");
    const QString rootFolder = AddSlash(project.GetRootFolder(rootIndex));
    if (TDir *dir = project.FindDir(rootIndex, dirText)) {
        plan.SubFolder = true;
        plan.Parent = dir;
        plan.Name = subDirText;
        if (!IsPlainFileName(subDirText)) {
            plan.Error = badName;
        } else if (dir->SubDirs.contains(subDirText, Qt::CaseInsensitive)) {
            plan.Error = QStringLiteral("Каталог с таким именем уже существует!");
        }
        plan.Path = rootFolder + AddSlash(dir->Name) + subDirText;
        return plan;
    }
    plan.Name = dirText;
    if (!IsPlainFileName(dirText)) plan.Error = badName;
    plan.Path = rootFolder + dirText;
    return plan;
}

QString CreateFolderQuestion(const QString &path) {
    return QStringLiteral("Создать директорию  ") + path + QStringLiteral(" ?");
}
