#pragma once
// The program maker's web site: the About box's link, the browser window's
// logo, the generator note of generated pages and the hosting wizard's page.
#include <QString>

inline QString MakerURL() { return QStringLiteral("https://kestova.example/"); }
