#pragma once
// The block and font dialogs' tag pairs, widget-free.
#include <QString>

struct TTagPair {
    QString Open;
    QString Close;
};

// A block element: tag ("DIV", "P", "H1".."H6", or "H" for a heading of
// the given level), alignment index (0 default, 1 Left, 2 Right, 3 Center,
// 4 Justify) as ALIGN, or with css the style text as STYLE.
TTagPair BlockTags(const QString &tag, int level, int align, bool css, const QString &styleText);

// A FONT element with face, colour and relative size (-2..6), or with css a
// SPAN whose STYLE holds the size in points and the style text.
TTagPair FontTags(const QString &face, const QString &color, int size, bool css, const QString &styleText);
