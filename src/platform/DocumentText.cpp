#include "platform/DocumentText.h"
#include "platform/FileIO.h"
#include <QFileInfo>

#include <cstring>

namespace {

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

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The leading run of spaces and TABs of the line starting at i.
struct LeadingRun {
    qsizetype end = 0;   // the first byte after the run
    qsizetype tabs = 0;
    qsizetype spaces = 0;
    bool shownAsSpaces = false;   // TABs followed by fewer than four spaces
};

LeadingRun leadingRun(const char *p, qsizetype i, qsizetype n) {
    LeadingRun r;
    bool spaceBeforeTab = false;
    for (; i < n; ++i) {
        if (p[i] == '\t') {
            if (r.spaces > 0) spaceBeforeTab = true;
            ++r.tabs;
        } else if (p[i] == ' ') {
            ++r.spaces;
        } else {
            break;
        }
    }
    r.end = i;
    r.shownAsSpaces = !spaceBeforeTab && r.spaces < 4;
    return r;
}

// The end of the line starting at i (the first CR or LF, or n).
qsizetype lineEnd(const char *p, qsizetype i, qsizetype n) {
    while (i < n && !isLineEnd(p[i])) ++i;
    return i;
}

// Writes the editor text in pieces through a buffer.
class PieceWriter {
public:
    PieceWriter(const std::function<void(const char *, qsizetype)> &sink, qsizetype pieceSize)
        : sink_(sink), buf_(std::max<qsizetype>(pieceSize, 4), Qt::Uninitialized) {}
    ~PieceWriter() { flush(); }
    // Converts the bytes [from, to) of p, which hold no line end, in blocks
    // the buffer can take: convert(d, first, last) writes at most growth
    // bytes per byte from d on and returns the end of what it wrote.
    template <class Convert> void put(const char *p, qsizetype from, qsizetype to, int growth, Convert convert) {
        const qsizetype block = std::max<qsizetype>(1, buf_.size() / growth);
        while (from < to) {
            const qsizetype m = std::min(to - from, block);
            if (buf_.size() - used_ < m * growth) flush();
            char *d = buf_.data() + used_;
            used_ += convert(d, p + from, p + from + m) - d;
            from += m;
        }
    }
    void put(char c) {
        if (used_ == buf_.size()) flush();
        buf_[used_++] = c;
    }
    void flush() {
        if (used_ > 0) sink_(buf_.constData(), used_);
        used_ = 0;
    }

private:
    const std::function<void(const char *, qsizetype)> &sink_;
    QByteArray buf_;
    qsizetype used_ = 0;
};

// Every byte's length in the editor text (UTF-8) when the document is
// Windows-1251; 0 for CR and LF, which end a line.
struct Lengths {
    uchar cp1251[256];
    uchar utf8[256];
    Lengths() {
        const auto &table = utf8Of1251().e;
        for (int b = 0; b < 256; ++b) {
            cp1251[b] = table[b].len;
            utf8[b] = 1;
        }
        cp1251[uchar('\r')] = cp1251[uchar('\n')] = utf8[uchar('\r')] = utf8[uchar('\n')] = 0;
    }
};

const Lengths &lengths() {
    static const Lengths table;
    return table;
}

const QByteArray kBom("\xEF\xBB\xBF", 3);

}   // namespace

// ---------------------------------------------------------------------------
// Loading

DocumentDecoder::DocumentDecoder(const QByteArray &bytes) {
    format_.encoding = DetectDocumentEncoding(bytes);
    src_ = bytes.constData();
    qsizetype n = bytes.size();
    if (format_.encoding == DocEncoding::Utf8Bom) {
        src_ += 3;
        n -= 3;
        // Bytes after a mark are UTF-8 by the rule; malformed ones are taken
        // as the codec decodes them.
        if (!IsValidUtf8(QByteArray::fromRawData(src_, n))) {
            repaired_ = DecodeUtf8(QByteArrayView(src_, n)).toUtf8();
            src_ = repaired_.constData();
            n = repaired_.size();
        }
    }
    const char *p = src_;
    const bool cp1251 = format_.encoding == DocEncoding::Cp1251;

    // One look at every line: its leading run, its characters, its line end.
    bool firstEndSeen = false;
    bool spacesIndented = false;
    qsizetype size = 0;   // UTF-8 bytes with every line end as one LF and no TAB shown as spaces
    qsizetype shownTabs = 0;   // TABs of leading runs shown as spaces (three more bytes each)
    const uchar *len = cp1251 ? lengths().cp1251 : lengths().utf8;
    for (qsizetype i = 0; i < n;) {
        const LeadingRun run = leadingRun(p, i, n);
        if (run.tabs == 0 && run.spaces >= 4) spacesIndented = true;
        if (run.shownAsSpaces) shownTabs += run.tabs;
        size += run.end - i;
        qsizetype end = run.end;
        for (uchar l; end < n && (l = len[uchar(p[end])]) != 0; ++end) size += l;
        if (end == n) break;
        if (!firstEndSeen) {
            firstEndSeen = true;
            format_.lineEnds = p[end] == '\n' ? LineEnds::Lf : LineEnds::CrLf;
        }
        ++size;   // one LF
        i = end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
    }
    format_.tabIndent = !spacesIndented;
    if (format_.tabIndent) size += 3 * shownTabs;

    // The line end that closes the last line is not part of the text, unless
    // it is all the file holds.
    contentSize_ = n;
    if (n > 0) {
        const qsizetype endLen = !isLineEnd(p[n - 1]) ? 0 : (p[n - 1] == '\n' && n >= 2 && p[n - 2] == '\r' ? 2 : 1);
        format_.finalLineEnd = endLen > 0 && n > endLen;
        if (format_.finalLineEnd) {
            contentSize_ = n - endLen;
            --size;
        }
    }
    utf8Size_ = size;
}

void DocumentDecoder::Decode(const std::function<void(const char *, qsizetype)> &sink, qsizetype pieceSize) const {
    PieceWriter out(sink, pieceSize);
    const char *p = src_;
    const qsizetype n = contentSize_;
    const bool cp1251 = format_.encoding == DocEncoding::Cp1251;
    const auto &table = utf8Of1251().e;
    const uchar *len = cp1251 ? lengths().cp1251 : lengths().utf8;
    auto copy = [](char *d, const char *first, const char *last) {
        std::memcpy(d, first, size_t(last - first));
        return d + (last - first);
    };
    auto spaces = [](char *d, const char *first, const char *last) {
        for (; first < last; ++first) {
            if (*first == '\t') {
                std::memcpy(d, "    ", 4);
                d += 4;
            } else {
                *d++ = ' ';
            }
        }
        return d;
    };
    auto from1251 = [&table](char *d, const char *first, const char *last) {
        for (; first < last; ++first) {
            const auto &e = table[uchar(*first)];
            d[0] = e.bytes[0];
            d[1] = e.bytes[1];
            d[2] = e.bytes[2];
            d += e.len;
        }
        return d;
    };
    for (qsizetype i = 0; i < n;) {
        const LeadingRun run = leadingRun(p, i, n);
        if (format_.tabIndent && run.shownAsSpaces) out.put(p, i, run.end, 4, spaces);
        else out.put(p, i, run.end, 1, copy);
        qsizetype end = run.end;
        while (end < n && len[uchar(p[end])] != 0) ++end;
        if (cp1251) out.put(p, run.end, end, 3, from1251);
        else out.put(p, run.end, end, 1, copy);
        if (end == n) break;
        out.put('\n');
        i = end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
    }
}

QByteArray DecodeDocumentFileUtf8(const QByteArray &bytes, DocFormat *format) {
    const DocumentDecoder decoder(bytes);
    if (format) *format = decoder.Format();
    QByteArray text;
    text.reserve(decoder.Utf8Size());
    decoder.Decode([&text](const char *p, qsizetype n) { text.append(p, n); });
    Q_ASSERT(text.size() == decoder.Utf8Size());
    return text;
}

DecodedDocument DecodeDocumentFile(const QByteArray &bytes) {
    DecodedDocument doc;
    doc.text = DecodeUtf8(DecodeDocumentFileUtf8(bytes, &doc.format));
    return doc;
}

QByteArray IndentTabsToSpaces(const QByteArray &utf8) {
    if (!utf8.contains('\t')) return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 3 * utf8.count('\t'));
    const char *p = utf8.constData();
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n;) {
        const LeadingRun run = leadingRun(p, i, n);
        for (qsizetype k = i; k < run.end; ++k) {
            if (p[k] == '\t' && run.shownAsSpaces) out.append("    ", 4);
            else out.append(p[k]);
        }
        qsizetype end = lineEnd(p, run.end, n);
        if (end < n) end += p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1;
        out.append(p + run.end, end - run.end);
        i = end;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// The code point of the UTF-8 sequence at i; *len gets its length. A
// malformed sequence is one byte read as U+FFFD.
char32_t codePointAt(const uchar *p, qsizetype i, qsizetype n, int *len) {
    const uchar c = p[i];
    int more = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        *len = 1;
        return c;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        cp = c & 0x07;
    }
    *len = 1;
    if (more == 0 || n - i <= more) return 0xFFFD;
    for (int k = 1; k <= more; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    *len = 1 + more;
    return cp;
}

// The 1-based column, in UTF-16 units, of byte i of a line starting at start.
int utf16Column(const uchar *p, qsizetype start, qsizetype i, qsizetype n) {
    int column = 1;
    for (qsizetype k = start; k < i;) {
        int len = 1;
        column += codePointAt(p, k, n, &len) > 0xFFFF ? 2 : 1;
        k += len;
    }
    return column;
}

}   // namespace

EncodedDocument EncodeDocumentUtf8(QByteArrayView editorText, const DocFormat &format, bool charReferences) {
    EncodedDocument result;
    const auto *p = reinterpret_cast<const uchar *>(editorText.data());
    const char *cp = editorText.data();
    const qsizetype n = editorText.size();
    const bool utf8 = format.encoding != DocEncoding::Cp1251;
    const bool crlf = format.lineEnds == LineEnds::CrLf;
    QByteArray &out = result.bytes;
    if (format.encoding == DocEncoding::Utf8Bom) out = kBom;
    if (n == 0) return result;   // an empty text saves as an empty file (but for a mark)

    qsizetype lines = 1;
    for (const char *q = cp; (q = static_cast<const char *>(std::memchr(q, '\n', size_t(cp + n - q)))); ++q) ++lines;
    out.reserve(out.size() + n + (crlf ? lines + 1 : 1));
    auto putLineEnd = [&] {
        if (crlf) out.append('\r');
        out.append('\n');
    };

    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const qsizetype lineStart = i;
        const LeadingRun run = leadingRun(cp, i, n);
        if (format.tabIndent && run.tabs == 0) {
            out.append(run.spaces / 4, '\t');
            out.append(run.spaces % 4, ' ');
        } else {
            out.append(cp + i, run.end - i);
        }
        const qsizetype end = lineEnd(cp, run.end, n);
        if (utf8) {
            out.append(cp + run.end, end - run.end);
        } else {
            for (qsizetype k = run.end; k < end;) {
                if (p[k] < 0x80) {
                    out.append(char(p[k]));
                    ++k;
                    continue;
                }
                int len = 1;
                const char32_t c = codePointAt(p, k, n, &len);
                const int b = c <= 0xFFFF ? Cp1251Byte(QChar(char16_t(c))) : -1;
                if (b >= 0) {
                    out.append(char(b));
                } else if (charReferences) {
                    out.append("&#").append(QByteArray::number(uint(c))).append(';');
                } else {
                    result.ok = false;
                    result.bytes.clear();
                    result.bad = {c, line, utf16Column(p, lineStart, k, n)};
                    return result;
                }
                k += len;
            }
        }
        if (end == n) break;
        putLineEnd();
        ++line;
        i = end + (cp[end] == '\r' && end + 1 < n && cp[end + 1] == '\n' ? 2 : 1);
    }
    if (format.finalLineEnd) putLineEnd();
    return result;
}

EncodedDocument EncodeDocumentFile(const QString &editorText, const DocFormat &format, bool charReferences) {
    return EncodeDocumentUtf8(editorText.toUtf8(), format, charReferences);
}

QString UnencodableMessage(const QString &fileName, const UnencodableChar &bad) {
    const QString hex = QStringLiteral("%1").arg(uint(bad.code), 4, 16, QLatin1Char('0')).toUpper();
    const QString ch = QString::fromUcs4(&bad.code, 1);
    return SaveErrorMessage(fileName, QStringLiteral("Символ «%1» (U+%2) в строке %3, позиция %4, нельзя записать в "
                                                     "кодировке Windows-1251. Файл не сохранен.")
                                          .arg(ch, hex)
                                          .arg(bad.line)
                                          .arg(bad.column));
}

bool WriteDocumentFile(const QString &fileName, const QByteArray &bytes) {
    if (const QFileInfo info(fileName); info.isFile() && info.size() == bytes.size()) {
        QByteArray onDisk;
        if (ReadWholeFile(fileName, onDisk) && onDisk == bytes) return true;
    }
    return WriteWholeFile(fileName, bytes);
}
