#pragma once
// The shipped language file (data/Russian.loc) and the check every form's
// section of it must pass.
#include <QSet>
#include <QString>
#include <memory>

class IniFile;
class QObject;
class QWidget;

// The text a component shows in the role of its caption (what "Caption"
// sets); empty when it has none.
QString CaptionOf(const QObject *c);
// The language file in the source tree.
QString ShippedLanguageFile();
// The shipped file as the program reads it from its folder home (the
// program folder, ending with "/").
std::unique_ptr<IniFile> ShippedLanguage(const QString &home);
// Checks the form against its section of the language file: every caption
// and hint the form shows, and every column caption of a visible header, has
// a non-empty entry (but the keys in `exempt`: names and addresses, which no
// language changes), every key of the section names the form or one of its
// components, and applying the file shows each entry's text.
void ExpectEveryTextHasAnEntry(QWidget &form, IniFile &lang, const QSet<QString> &exempt = {});
