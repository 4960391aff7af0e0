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

struct TDecorationInput {
    bool UseCSS = true;          // UseCSSChk
    bool CSSinFile = false;      // CSSinFileChk
    bool ExportCSS = false;      // ExportCSSChk
    QString CSSfilename;         // CSSfilenameEd
    QString BgColor = QStringLiteral("#FFFFFF");
    QString BgPic;               // BgPicFnEd
    int BgHorizPos = 0;          // 0 default, 1 left, 2 center, 3 right
    int BgVertPos = 0;           // 0 default, 1 top, 2 center, 3 bottom
    int BgRepeat = 0;            // 0 default, 1 horizontal, 2 vertical, 3 none
    bool BgFix = false;
    QString TextColor = QStringLiteral("#000000");
    QString FontName;
    int FontSize = 0;            // 0 = default
    QString FontUnit = QStringLiteral("pt");
    QString LinkColor = QStringLiteral("#0000FF");
    QString VLinkColor = QStringLiteral("#7F007F");
    QString ALinkColor = QStringLiteral("#FF0000");
    QString HLinkColor = QStringLiteral("#00FF00");
    bool UndLink = true;
    bool UndHLink = false;
};

// The maker's web address and its domain (the sample page's link, the
// Generator META of written pages).
QString MakerWebAddress();
QString MakerWebDomain();

// The name a page links a file by: a relative link ("images/bg.gif",
// "../a.css") is kept whole; a local path (absolute, or holding "\" or ":")
// gives the part after its last separator.
QString LinkFileName(const QString &text);

// How the decoration refers to the background picture: while only the
// sample is built (finished false) the picture's file URL, afterwards the
// link the written page uses.
QString PictureReference(const QString &picture, bool finished);

// The style rules for BODY and links (only the CSS rules, whatever
// ExportCSS says): the text every written style sheet holds.
QString BuildStyleRules(const TDecorationInput &d, bool finished);

// The decoration text: with UseCSS the style rules, or the LINK of the chosen
// style sheet when ExportCSS is ticked (needsSheetName: only when a style
// sheet is named, as the page wizard does); without UseCSS the attributes of
// the BODY start tag.
QString BuildDecoration(const TDecorationInput &d, bool finished, bool needsSheetName);

// The sample page's text (lines end in CR LF). sheetLink: the page wizard's
// link to the chosen style sheet when ExportCSS is ticked (empty for the
// inline style); sampleText: the joined lines of "templates/forsample.txt".
QString BuildSampleText(const TDecorationInput &d, const QString &sheetLink, const QString &sampleText);

// The bytes of a generated page: Windows-1251 with CR LF line ends, a
// character the code page cannot hold written as "&#N;".
QByteArray EncodeGeneratedPage(const QString &text);

// The sample page of this process: a file in a private folder made on first
// use and removed when the program ends. Writing replaces an earlier sample;
// false when it cannot be written.
QString SampleFilePath();
bool WriteSampleFile(const QString &text);
// Deletes the sample file (no error when there is none).
void RemoveSampleFile();
