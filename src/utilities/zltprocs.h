#pragma once
// The second unit of system helpers: the weight of a page with its pictures,
// tag case for generated markup, download times, default extensions and the
// check of a plain file name.
#include <QString>

// The size in bytes of the page file plus the sizes of the distinct picture
// files that its "<img" tags refer to (relative to the page's folder; missing
// pictures weigh 0). Shows "Error on try to recalc size" and returns 0 when
// the page cannot be read.
qint64 GetPageWeight(const QString &itemFileName);

// The text with its tag and attribute names in lower case (lowercase set) or
// upper case.
QString ApplyTagCase(const QString &text, bool lowercase);

// How long size bytes take at rate bytes per second plus a delay in
// milliseconds, as hours, minutes and seconds ("1 ч. 2 м. ", "0.8 c.").
QString FormatDownloadTime(double size, double rate, double delay);

// The name unchanged when it has an extension, else name + "." + ext.
QString AddDefaultExt(const QString &name, const QString &ext);

// True when name can be used as one file or folder name: not empty, not
// "." or "..", and free of "/", "\" and of control characters (0x00-0x1F,
// 0x7F).
bool IsPlainFileName(const QString &name);
