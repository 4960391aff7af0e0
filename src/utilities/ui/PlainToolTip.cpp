#include "utilities/ui/PlainToolTip.h"
#include <QTextDocument>

QString PlainToolTip(const QString &text) {
    // A tool tip is rich text exactly when Qt::mightBeRichText says so; a
    // wrapped text is. "pre" keeps spaces, tabs and line breaks and breaks
    // no line of its own, as a plain tool tip does (a rich one is laid out
    // narrow, a short hint in three lines).
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<qt style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}
