#include "mainwin/DocumentText.h"

namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kSpace = u' ';

const char16_t *units(const QString &s) { return reinterpret_cast<const char16_t *>(s.constData()); }

// Code point at i (a surrogate pair counts as one); *len gets its length.
char32_t codePointAt(const char16_t *p, qsizetype i, qsizetype n, int *len) {
    char16_t c = p[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        *len = 2;
        return QChar::surrogateToUcs4(c, p[i + 1]);
    }
    *len = 1;
    return c;
}

} // namespace

namespace {

// The load rule over code units: every TAB becomes four spaces and every line
// end (CR LF, LF or a lone CR) one LF. write(d, unit) stores one unit at d and
// returns the position after it; the end of the output is returned. The
// caller drops the LF that closes the last line. TAB, CR and LF never occur
// inside a UTF-8 sequence, so the rule works on UTF-8 bytes as well as on text.
template <class Unit, class Out, class Write>
Out *applyLoadRule(const Unit *src, qsizetype n, Out *d, Write write) {
    for (qsizetype i = 0; i < n; ++i) {
        const Unit c = src[i];
        if (c == Unit('\t')) {
            for (int k = 0; k < 4; ++k) d = write(d, Unit(' '));
        } else if (c == Unit('\r')) {
            if (i + 1 < n && src[i + 1] == Unit('\n')) ++i;
            d = write(d, Unit('\n'));
        } else {
            d = write(d, c);
        }
    }
    return d;
}

// The UTF-8 form of every Windows-1251 byte.
struct Utf8Of1251 {
    struct Entry {
        char bytes[3];
        unsigned char len;
    };
    Entry e[256]{};
    Utf8Of1251() {
        for (int b = 0; b < 256; ++b) {
            const QByteArray u = QString(Cp1251Char(uchar(b))).toUtf8();
            Q_ASSERT(u.size() >= 1 && u.size() <= 3);   // 1 below 0x80, 2 or 3 above
            e[b].len = uchar(u.size());
            for (int k = 0; k < u.size(); ++k) e[b].bytes[k] = u[k];
        }
    }
};

const Utf8Of1251 &utf8Of1251() {
    static const Utf8Of1251 table;
    return table;
}

} // namespace

QString LoadTransform(const QString &fileText) {
    const qsizetype n = fileText.size();
    QString out(n + 3 * fileText.count(QChar(kTab)), Qt::Uninitialized);
    char16_t *const dst = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = applyLoadRule(units(fileText), n, dst, [](char16_t *p, char16_t c) {
        *p = c;
        return p + 1;
    });
    // The last line's own line end is not an empty line of its own.
    if (d > dst && d[-1] == kLf) --d;
    out.truncate(d - dst);
    return out;
}

QByteArray DecodeDocumentFileUtf8(const QByteArray &bytes, DocEncoding *encoding) {
    const DocEncoding enc = DetectDocumentEncoding(bytes);
    if (encoding) *encoding = enc;
    QByteArray content = enc == DocEncoding::Utf8Bom ? bytes.mid(3) : bytes;
    // Bytes after a mark are UTF-8 by the rule; malformed ones decode as the codec decodes them.
    if (enc == DocEncoding::Utf8Bom && !IsValidUtf8(content)) content = QString::fromUtf8(content).toUtf8();

    const auto *src = reinterpret_cast<const uchar *>(content.constData());
    const qsizetype n = content.size();
    const auto &table = utf8Of1251().e;
    const bool cp1251 = enc == DocEncoding::Cp1251;
    qsizetype size = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = src[i];
        size += c == '\t' ? 4 : (c < 0x80 || !cp1251 ? 1 : table[c].len);
    }

    QByteArray out(size, Qt::Uninitialized);
    char *const dst = out.data();
    char *d = dst;
    if (cp1251) {
        d = applyLoadRule(src, n, dst, [&table](char *p, uchar c) {
            if (c < 0x80) {
                *p = char(c);
                return p + 1;
            }
            const auto &e = table[c];
            p[0] = e.bytes[0];
            p[1] = e.bytes[1];
            if (e.len > 2) p[2] = e.bytes[2];
            return p + e.len;
        });
    } else {
        d = applyLoadRule(src, n, dst, [](char *p, uchar c) {
            *p = char(c);
            return p + 1;
        });
    }
    if (d > dst && d[-1] == '\n') --d;
    out.truncate(d - dst);
    return out;
}

QString SaveTransform(const QString &editorText) {
    const char16_t *src = units(editorText);
    const qsizetype n = editorText.size();
    if (n == 0) return QString();
    qsizetype lines = 1;
    for (qsizetype i = 0; i < n; ++i)
        if (src[i] == kLf || src[i] == kCr) ++lines;

    QString out(n + lines + 1, Qt::Uninitialized);   // runs of spaces only shrink
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = dst;
    int spaces = 0;   // pending spaces, fewer than four
    auto flush = [&] {
        while (spaces > 0) { *d++ = kSpace; --spaces; }
    };
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = src[i];
        if (c == kSpace) {
            if (++spaces == 4) { *d++ = kTab; spaces = 0; }
        } else if (c == kLf || c == kCr) {
            if (c == kCr && i + 1 < n && src[i + 1] == kLf) ++i;
            flush();
            *d++ = kCr;
            *d++ = kLf;
        } else {
            flush();
            *d++ = c;
        }
    }
    flush();
    *d++ = kCr;
    *d++ = kLf;
    out.truncate(d - dst);
    return out;
}

QString TabsToSpaces(const QString &text) {
    if (!text.contains(QChar(kTab))) return text;
    QString out = text;
    return out.replace(QChar(kTab), QStringLiteral("    "));
}

DecodedDocument DecodeDocumentFile(const QByteArray &bytes) {
    DecodedDocument doc;
    doc.text = QString::fromUtf8(DecodeDocumentFileUtf8(bytes, &doc.encoding));
    return doc;
}

namespace {

// The first character of the editor text that Windows-1251 cannot hold.
bool findUnencodable(const QString &text, UnencodableChar *bad) {
    const char16_t *p = units(text);
    const qsizetype n = text.size();
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (c == kLf || (c == kCr && !(i + 1 < n && p[i + 1] == kLf))) {
            ++line;
            lineStart = i + 1;
            continue;
        }
        if (Cp1251Byte(QChar(c)) >= 0) continue;
        int len = 1;
        bad->code = codePointAt(p, i, n, &len);
        bad->line = line;
        bad->column = int(i - lineStart) + 1;
        return true;
    }
    return false;
}

QByteArray encodeWithReferences(const QString &text) {
    const char16_t *p = units(text);
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        int b = Cp1251Byte(QChar(p[i]));
        if (b >= 0) {
            out.append(char(b));
            ++i;
            continue;
        }
        int len = 1;
        char32_t cp = codePointAt(p, i, n, &len);
        out.append("&#").append(QByteArray::number(uint(cp))).append(';');
        i += len;
    }
    return out;
}

} // namespace

EncodedDocument EncodeDocumentFile(const QString &editorText, DocEncoding encoding,
                                   bool charReferences) {
    EncodedDocument result;
    const QString saved = SaveTransform(editorText);
    bool lossless = true;
    result.bytes = EncodeDocument(saved, encoding, &lossless);
    if (lossless) return result;
    if (charReferences) {
        result.bytes = encodeWithReferences(saved);
        return result;
    }
    result.ok = false;
    result.bytes.clear();
    findUnencodable(editorText, &result.bad);
    return result;
}

QString UnencodableMessage(const QString &fileName, const UnencodableChar &bad) {
    const QString hex = QStringLiteral("%1").arg(uint(bad.code), 4, 16, QLatin1Char('0')).toUpper();
    const QString ch = QString::fromUcs4(&bad.code, 1);
    return QStringLiteral("Ошибка при сохранении файла ") + fileName +
           QStringLiteral("\nСимвол «%1» (U+%2) в строке %3, позиция %4, нельзя записать в "
                          "кодировке Windows-1251. Файл не сохранен.")
               .arg(ch, hex)
               .arg(bad.line)
               .arg(bad.column);
}
