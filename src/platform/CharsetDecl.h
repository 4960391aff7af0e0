#pragma once
// The character encoding a page declares for itself, read the way a browser
// looks for it before it parses the page: an XML declaration at the very
// start ("<?xml version="1.0" encoding="utf-8"?>"), then the head's
// <meta charset="..."> or <meta http-equiv="Content-Type" content="...;
// charset=...">. Comments are skipped, quoted attribute values may hold
// anything, and the search ends at the first <body> or </head>, or after
// MaxCharsetScan bytes.
#include <QByteArray>
#include <QByteArrayView>

constexpr qsizetype MaxCharsetScan = 8192;

// The label the first declaration names (trimmed, lower case); empty when
// there is none.
QByteArray DeclaredCharset(QByteArrayView bytes);

// True for the names of UTF-8 ("utf-8", "utf8", "unicode-1-1-utf-8", ...),
// compared without regard to case or surrounding blanks.
bool IsUtf8Label(QByteArrayView label);

// True when the page declares UTF-8.
bool DeclaresUtf8(QByteArrayView bytes);
