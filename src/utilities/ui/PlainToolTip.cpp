#include "utilities/ui/PlainToolTip.h"
#include <QTextDocument>

QString PlainToolTip(const QString &text) {
    // A tool tip is rich text exactly when Qt::mightBeRichText says so; a
    // wrapped text is, and its pre-wrap keeps spaces, tabs and line breaks.
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<qt style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}
