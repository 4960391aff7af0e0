#include "utilities/IniLang.h"
#include "platform/AppPaths.h"
#include <QFileInfo>

std::unique_ptr<IniFile> LangIni;

std::unique_ptr<IniFile> OpenLanguageFile(const QString &fileName) {
    const QString path = AppDir() + fileName;
    if (!QFileInfo(path).isFile()) return nullptr;
    return std::make_unique<IniFile>(path, true);
}
