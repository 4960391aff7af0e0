#pragma once
// The widget-free pieces of the preview and text commands: the preview's
// address, the text tools and the Cyrillic code-page conversions of editor
// text.
#include <QByteArray>
#include <QString>

class TProject;
class TMyEdit;

// A text tool: the selection's new text.
using TextTool = QString (*)(const QString &);
// A byte conversion between Windows-1251 and another Cyrillic code page.
using ByteConversion = QByteArray (*)(const QByteArray &);

// The address a preview shows for the document: the item's site address
// when FastWeb is on and the project item is on the site (upload is then
// true: send the file first), otherwise the file name.
QString PreviewAddress(const TMyEdit &editor, const TProject *project, bool fastWeb, bool &upload);

// Converts the characters of text that Windows-1251 holds through the byte
// conversion and leaves every other character as it is. lost counts the
// characters the back conversion would not give back.
QString ConvertCyrillicText(const QString &text, ByteConversion forward, ByteConversion back, int &lost);

// The program that shows a page in the desktop's default browser when the
// configured path is empty or names a Windows program that does not exist
// here ("iexplore.exe"); otherwise the path itself.
bool IsMissingWindowsProgram(const QString &path);
