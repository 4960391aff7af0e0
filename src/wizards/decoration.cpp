/*
 * Turns the decoration values into page text. BuildStyleRules writes CSS for BODY and the link
 * states. BuildDecoration chooses between those rules, a style-sheet LINK and BODY attributes, and
 * BuildSampleText wraps the result in a small preview page. The preview is encoded by
 * EncodeGeneratedPage and written into one temporary folder, which SampleFolder creates on first
 * demand and keeps for the process, so SampleFilePath, WriteSampleFile and RemoveSampleFile all
 * address the same file.
 */
#include "wizards/decoration.h"

#include "mainwin/about.h"
#include "mainwin/DocumentText.h"
#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <memory>

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString SampleFolder(bool create) {
    static std::unique_ptr<QTemporaryDir> dir;   // 0700, removed at exit
    // Only callers passing create make the folder; RemoveSampleFile passes false, so it never
    // creates a folder just to delete from it.
    if (!dir && create) {
        dir = std::make_unique<QTemporaryDir>();
        // A folder that could not be made is dropped, so callers get an empty path and a later
        // call with create tries again.
        if (!dir->isValid()) dir.reset();
    }
    return dir ? dir->path() : QString();
}
} // namespace

QString MakerWebAddress() { return TAboutForm::MakerURL; }

QString MakerWebDomain() { return QUrl(TAboutForm::MakerURL).host(); }

QString LinkFileName(const QString &text) {
    // A leading slash, a backslash or a colon marks a local path; "images/bg.gif" has none and is
    // returned unchanged.
    const bool localPath = text.startsWith(u'/') || text.contains(u'\\') || text.contains(u':');
    if (!localPath) return text;
    qsizetype cut = -1;
    // The last of the three separators wins: for "C:\pics\bg.gif" the backslash at index 7 is the
    // last, so mid(8) gives "bg.gif".
    for (QChar sep : {u'/', u'\\', u':'}) cut = std::max(cut, text.lastIndexOf(sep));
    return text.mid(cut + 1);
}

QString PictureReference(const QString &picture, bool finished) {
    if (finished) return LinkFileName(picture);
    // For the sample, the picture becomes an absolute, percent-encoded file URL, so the preview
    // can load it wherever the temporary sample file lies.
    return QUrl::fromLocalFile(QFileInfo(picture).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

QString BuildStyleRules(const TDecorationInput &d, bool finished) {
    static const char *const horiz[] = {"", " left", " center", " right"};
    static const char *const vert[] = {"", " top", " center", " bottom"};
    static const char *const repeat[] = {"", " repeat-x", " repeat-y", " no-repeat"};
    const auto word = [](const char *const *words, int index) {
        // Index 0 and anything outside 1..3 add nothing and leave the browser default. Each table
        // word starts with a space, so it joins straight onto the background value.
        return index >= 1 && index <= 3 ? QString::fromLatin1(words[index]) : QString();
    };
    // Background and color are always written. For example, left, default vertical, no-repeat and
    // fixed give " background: #FFFFFF left no-repeat fixed;" then CR LF and " color: #000000;".
    QString s = QStringLiteral("BODY {") + CRLF + QStringLiteral(" background: ") + d.BgColor;
    if (!d.BgPic.isEmpty()) s += QStringLiteral(" URL(\"") + PictureReference(d.BgPic, finished) + QStringLiteral("\")");
    s += word(horiz, d.BgHorizPos) + word(vert, d.BgVertPos) + word(repeat, d.BgRepeat);
    if (d.BgFix) s += QStringLiteral(" fixed");
    s += u';' + CRLF + QStringLiteral(" color: ") + d.TextColor + u';';
    if (!d.FontName.isEmpty()) s += QStringLiteral(" font-family: ") + d.FontName + u';';
    // A size of 0 or less leaves font-size out; otherwise the number and unit are placed straight
    // before the closing brace.
    if (d.FontSize > 0) s += QStringLiteral(" font-size: ") + QString::number(d.FontSize) + d.FontUnit;
    s += u'}' + CRLF;
    // With underlining off, one rule removes the underline from every link state.
    if (!d.UndLink) s += QStringLiteral("A {text-decoration: none}") + CRLF;
    const auto rule = [&](const char *selector, const QString &colour, const QString &extra = QString()) {
        // A link state with an empty colour gets no rule at all, so a prepared hover decoration is
        // dropped with it.
        if (!colour.isEmpty())
            s += QLatin1String(selector) + QStringLiteral(" {color: ") + colour + extra + u'}' + CRLF;
    };
    rule("A:link", d.LinkColor);
    rule("A:visited", d.VLinkColor);
    rule("A:active", d.ALinkColor);
    QString hover;
    // Hover flips the normal underline: underlined links lose it on hover and plain links gain it.
    // Without UndHLink the hover rule carries only its colour.
    if (d.UndHLink)
        hover = d.UndLink ? QStringLiteral("; text-decoration: none") : QStringLiteral("; text-decoration: underline");
    rule("A:hover", d.HLinkColor, hover);
    return s;
}

QString BuildDecoration(const TDecorationInput &d, bool finished, bool needsSheetName) {
    if (d.UseCSS) {
        // With needsSheetName set and no sheet name, the inline rules are returned rather than a
        // LINK with an empty HREF.
        if (d.ExportCSS && (!needsSheetName || !d.CSSfilename.isEmpty()))
            return QStringLiteral("<LINK REL=STYLESHEET HREF=\"") + d.CSSfilename + QStringLiteral("\">");
        return BuildStyleRules(d, finished);
    }
    // Without CSS the text is a run of BODY attributes, each led by a space, meant to follow
    // "<body" directly.
    QString s = QStringLiteral(" TEXT=\"") + d.TextColor + QStringLiteral("\" LINK=\"") + d.LinkColor +
                QStringLiteral("\" ALINK=\"") + d.ALinkColor + QStringLiteral("\" VLINK=\"") + d.VLinkColor +
                QStringLiteral("\" BGCOLOR=\"") + d.BgColor + u'"';
    if (!d.BgPic.isEmpty()) s += QStringLiteral(" BACKGROUND=\"") + PictureReference(d.BgPic, finished) + u'"';
    return s;
}

QString BuildSampleText(const TDecorationInput &d, const QString &sheetLink, const QString &sampleText) {
    QString s = QStringLiteral("<html>") + CRLF;
    // There are three shapes. Without CSS the attributes go into the BODY tag. With a sheetLink
    // the page links that sheet. Otherwise the decoration is placed in a style element inside an
    // HTML comment. The picture is always referenced for the sample, as finished is false.
    if (!d.UseCSS)
        s += QStringLiteral("<body") + BuildDecoration(d, false, true) + u'>';
    else if (!sheetLink.isEmpty())
        s += QStringLiteral(" <LINK REL=\"Stylesheet\" HREF=\"") + sheetLink +
             QStringLiteral("\" TYPE=\"text/css\">\n<body>");
    else
        s += QStringLiteral("<style type=\"text/css\"><!--\n") + BuildDecoration(d, false, true) +
             QStringLiteral("--></style>\n<body>");
    s += CRLF;
    s += QStringLiteral("<h1>Hello!</h1>This is a QOR Kestova sample output.") + CRLF;
    s += QStringLiteral("<p><a href=\"foo\">Unvisited link</a></p>") + CRLF;
    s += QStringLiteral("<a href=\"") + MakerWebAddress() + QStringLiteral("\">Click here for make tihs link visited!</a>") + CRLF;
    s += sampleText + CRLF;
    s += QStringLiteral("</body>") + CRLF + QStringLiteral("</html>") + CRLF;
    return s;
}

QByteArray EncodeGeneratedPage(const QString &text) {
    DocFormat format;
    // A forced final line end and tab indentation are switched off before the shared document
    // encoder runs; only the bytes of its result are kept.
    format.finalLineEnd = false;
    format.tabIndent = false;
    return EncodeDocumentFile(text, format, true).bytes;
}

QString SampleFilePath() {
    const QString folder = SampleFolder(true);
    // An empty path means no private folder could be made, and WriteSampleFile then returns false
    // without writing.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tmp_sample.html");
}

bool WriteSampleFile(const QString &text) {
    const QString path = SampleFilePath();
    return !path.isEmpty() && WriteWholeFile(path, EncodeGeneratedPage(text));
}

void RemoveSampleFile() {
    const QString folder = SampleFolder(false);
    // Asking without create means a process that never wrote a sample has no folder and nothing is
    // removed.
    if (!folder.isEmpty()) QFile::remove(folder + QStringLiteral("/tmp_sample.html"));
}
