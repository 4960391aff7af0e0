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
    // Read as an in-memory INI file reads its lines: CR LF, a lone CR and a
    // lone LF each end a line, so no value holds a line break.
    QString text = DecodeOwnFile(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return IniFile::FromText(text);
}
