#pragma once
// The page decoration shared by the page wizard, the project wizard and the
// root dialog: the values of their decoration controls, the text built from
// them (CSS rules for BODY and links, or the attributes of the BODY tag) and
// the throw-away sample page that previews it in a browser.
//
// Everything here is widget-free; the forms copy their controls into a
// TDecorationInput and call these functions.
#include <QByteArray>
#include <QString>
#include "projectdlg/rootwiz_core.h"

// The decoration controls' values: TDecorValues of the root dialog's core,
// shared by every dialog with page defaults.
using TDecorationInput = TDecorValues;

// The maker's web address and its domain (the sample page's link, the
// Generator META of written pages).
QString MakerWebAddress();
QString MakerWebDomain();

// The name a page links a file by: a relative link ("images/bg.gif",
// "../a.css") is kept whole; a local path gives its file name.
inline QString LinkFileName(const QString &text) { return DecorPictureRef(text, true); }

// The decoration text (BuildDecorationText); needsSheetName: the LINK of the
// chosen style sheet replaces the rules only when a sheet is named, as the
// page wizard does.
QString BuildDecoration(const TDecorationInput &d, bool finished, bool needsSheetName);

// The sample page's text (lines end in CR LF). sheetLink: the page wizard's
// link to the chosen style sheet when ExportCSS is ticked (empty for the
// inline style); sampleText: the joined lines of "templates/forsample.txt".
QString BuildSampleText(const TDecorationInput &d, const QString &sheetLink, const QString &sampleText);

// The bytes of a generated page with CR LF line ends: UTF-8 when the chosen
// charset or the page's own declaration names UTF-8, else Windows-1251 with
// a character the code page cannot hold written as "&#N;".
QByteArray EncodeGeneratedPage(const QString &text, const QString &charset = QString());

// The sample page of this process: a file in a private folder made on first
// use and removed when the program ends. Writing replaces an earlier sample;
// false when it cannot be written.
QString SampleFilePath();
bool WriteSampleFile(const QString &text);
// Deletes the sample file (no error when there is none).
void RemoveSampleFile();
