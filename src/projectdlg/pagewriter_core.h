#pragma once
// The text of a new HTML page as the page wizard writes it: XML declaration
// and DOCTYPE, the HEAD with title and META lines, the style sheet link or
// inline style, the insert files and the BODY. Widget-free: the wizard
// copies its controls and the user's options into a THtmlPageInput.
#include "projectdlg/decoration_core.h"

#include <QString>

struct THtmlPageInput {
    // The user's markup options.
    bool UseXHTML = false;
    bool Lowercase = false;
    QString LangName;
    // Page 1 of the wizard.
    bool TitleChk = true;
    QString Title;
    bool KeyChk = false;
    QString Keywords;
    bool DescrChk = false;
    QString Description;
    bool InsDocType = false;
    QString Doctype = QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//EN");
    bool InsCharset = false;
    QString Charset;
    bool RefreshChk = false;
    int Refresh = 0;
    // The text of the head and body insert files; a null string for none.
    QString HeadInsert;
    QString BodyInsert;
    // "First Last" or the login name; empty writes no Author META.
    QString Author;
    // The page belongs to a project (the style sheet link rules differ).
    bool InProject = false;
    // Page 2: the decoration; StyleFile and BgPicture hold the links the
    // page uses by the time the text is built.
    TDecorationInput Decor;
    bool CSSinFile = false;   // the rules go to a style-sheet file
};

// "QOR Kestova 3.1 (kestova.example)".
QString GeneratorText();

// The language of an XHTML page: the first two letters of the language name
// (A to Z lowered) when the name is longer than two characters, else "en".
QString XmlLang(const QString &langName);

// The whole page text; every line ends in CR LF, the last one too.
QString BuildHtmlPageText(const THtmlPageInput &in);

// The lines of an insert file, each followed by CR LF; a null string when
// the file is missing.
QString LoadInsertFile(const QString &fileName);
