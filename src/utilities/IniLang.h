#pragma once
// The language file: an INI file in the program folder whose sections, one
// per form, hold the texts that replace the form layout's captions, hints,
// memo lines, items and column captions (applied by utilities/ui/LangApply.h).
#include "platform/IniFile.h"
#include <QString>
#include <memory>

// The open language file, or null; opened by the main window and kept for
// the rest of the run.
extern std::unique_ptr<IniFile> LangIni;

// Reads the file of that name in the program folder into a read-only
// in-memory INI object (CR LF, CR and LF all end a line); null when the file
// does not exist or cannot be read.
std::unique_ptr<IniFile> OpenLanguageFile(const QString &fileName);

// A text of the program's own that is no component's caption (a dialog
// title, a filter's name, a package's name): the value of "<section>.<key>"
// in the section <section> of the open language file; fallback, the text in
// the code, when there is no file or no such entry or its value is empty.
QString LangText(const QString &section, const QString &key, const QString &fallback);
