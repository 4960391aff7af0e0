#pragma once
// The object dialog's markup, widget-free: an OBJECT, EMBED or APPLET
// element with its address, type, plug-in page, flags and style.
#include <QString>

struct TObjectSettings {
    QString Tag = QStringLiteral("OBJECT");   // "OBJECT", "EMBED" or "APPLET"
    QString Scheme, Address;
    QString Mime, Plugin;
    bool AutoRun = false, Hidden = false;
    bool CSS = false;
    QString Style;
};

// The start tag; the end tag is "</" + tag + ">".
QString ObjectOpenText(const TObjectSettings &s);
