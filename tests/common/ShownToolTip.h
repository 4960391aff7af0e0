#pragma once
// What a tool tip shows, as Qt shows it: a text Qt takes for rich text
// (Qt::mightBeRichText, as the tool tip's label does) rendered to the
// characters it displays, any other text as it stands.
#include <QString>
#include <QTextDocument>

namespace testsupport {
inline QString ShownToolTip(const QString &tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}
}   // namespace testsupport
