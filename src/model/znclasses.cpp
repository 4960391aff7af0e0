/*
 * Holds the global settings objects and builds open-dialog filters from the owner's file-type
 * table; each filter helper returns empty text while AppOwner is null.
 */
#include "model/znclasses.h"

#include "utilities/zltprocs.h"

TAppOnwer *AppOwner = nullptr;
TSysUser *SysUser = nullptr;
TCurrentUser *CurrentUser = nullptr;
TAllCmd *AllCmd = nullptr;

QString GetFileTypeFilter(int typeIndex) {
    if (!AppOwner) return QString();
    const TFileType *type = AppOwner->FilesOpt.Type(typeIndex);
    if (!type) return QString();
    return type->Name + "|" + AppOwner->FilesOpt.GetExtList(typeIndex) + "|";
}

QString GetOpenDialogFilter() {
    if (!AppOwner) return QString();
    QString filter;
    // Each type's filter already ends with "|", so they join without separators.
    for (int i = 0; i < AppOwner->FilesOpt.Count(); ++i) filter += GetFileTypeFilter(i);
    return filter;
}

QString ApplyTagCase(const QString &text) {
    // Without a current user, the Lowercase option counts as off.
    const bool lowercase = CurrentUser && CurrentUser->SyntaxOpt.Lowercase;
    return ApplyTagCase(text, lowercase);
}
