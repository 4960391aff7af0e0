#include "utilities/IniLang.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include <QFileInfo>

std::unique_ptr<IniFile> LangIni;

std::unique_ptr<IniFile> OpenLanguageFile(const QString &fileName) {
    const QString path = AppDir() + fileName;
    if (!QFileInfo(path).isFile()) return nullptr;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    // An INI file's lines end at CR LF, a lone CR or a lone LF, so no value
    // holds a CR or LF.
    return IniFile::FromText(DecodeOwnFile(bytes));
}

QString LangText(const QString &section, const QString &key, const QString &fallback) {
    if (!LangIni) return fallback;
    const QString text = LangIni->ReadString(section, section + u'.' + key, QString());
    return text.isEmpty() ? fallback : text;
}
