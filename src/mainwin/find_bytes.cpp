#include "mainwin/find_bytes.h"
#include "platform/Codec.h"
#include <QHash>
#include <algorithm>
#include <cstring>

namespace {
bool containsBytes(const char *haystack, qsizetype size, const QByteArray &needle) {
    return !needle.isEmpty() && memmem(haystack, size_t(size), needle.constData(), size_t(needle.size()));
}

// True when the first byte above 0x7F does not begin a well-formed UTF-8
// sequence (the bytes are then not UTF-8); false for a file without one.
bool startsInvalidUtf8(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) return false;
    const uchar lead = p[i];
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > n) return true;
    for (int k = 1; k < length; ++k)
        if ((p[i + k] & 0xC0) != 0x80) return true;
    return false;
}

// UTF-8 text folded character by character (Unicode simple case folding,
// as the search compares characters), each character written back as
// UTF-8, so that a folded pattern lies in the folded text exactly where the
// search finds it. A byte that does not belong to a well-formed sequence
// becomes 0xFF, which no character's UTF-8 holds. False when there was one.
class Utf8Folder {
public:
    Utf8Folder() {
        for (char32_t c = 0x80; c < 0x800; ++c) {
            Entry &e = two_[c - 0x80];
            uchar *end = encode(QChar::toCaseFolded(c), e.bytes);   // at most three bytes
            e.len = uchar(end - e.bytes);
            if (e.len == 2) {
                const uchar lead = uchar(0xC0 | c >> 6), trail = uchar(0x80 | (c & 0x3F));
                memcpy(&pairs_[size_t(lead - 0xC2) << 6 | (trail & 0x3F)], e.bytes, 2);
            }
        }
    }

    bool Fold(const QByteArray &in, qsizetype from, QByteArray &out) const {
        const auto *p = reinterpret_cast<const uchar *>(in.constData());
        const qsizetype n = in.size();
        out.resize((n - from) * 2);   // no character's folded form is more than twice as long
        auto *d = reinterpret_cast<uchar *>(out.data());
        bool wellFormed = true;
        for (qsizetype i = from; i < n;) {
            const uchar c = p[i];
            if (c < 0x80) {
                // A run of ASCII, eight bytes at a time where it can: only
                // the capitals change.
                quint64 word;
                while (i + 8 <= n && (memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0)) {
                    for (int k = 0; k < 8; ++k) {
                        const uchar a = p[i + k];
                        d[k] = uchar(a - 'A') < 26 ? uchar(a | 0x20) : a;
                    }
                    d += 8;
                    i += 8;
                }
                while (i < n && p[i] < 0x80) {
                    const uchar a = p[i++];
                    *d++ = uchar(a - 'A') < 26 ? uchar(a | 0x20) : a;
                }
                continue;
            }
            // The common two-byte sequence (Cyrillic, Latin-1) whose folded
            // form is two bytes too, straight from the table.
            if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
                if (const quint16 folded = pairs_[size_t(c - 0xC2) << 6 | (p[i + 1] & 0x3F)]) {
                    memcpy(d, &folded, 2);
                    d += 2;
                    i += 2;
                    continue;
                }
            }
            const int len = sequenceLength(p + i, n - i);
            if (len == 0) {
                *d++ = 0xFF;
                wellFormed = false;
                ++i;
            } else if (len == 2) {
                const Entry &e = two_[(char32_t(c & 0x1F) << 6 | (p[i + 1] & 0x3F)) - 0x80];
                for (int k = 0; k < e.len; ++k) *d++ = e.bytes[k];
                i += 2;
            } else {
                char32_t cp = len == 3 ? char32_t(c & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F)
                                       : char32_t(c & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12 |
                                             char32_t(p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
                cp = QChar::toCaseFolded(cp);
                d = encode(cp, d);
                i += len;
            }
        }
        out.truncate(d - reinterpret_cast<uchar *>(out.data()));
        return wellFormed;
    }

private:
    struct Entry {
        uchar bytes[4];
        uchar len;
    };
    // The length of the well-formed sequence at p, or 0.
    static int sequenceLength(const uchar *p, qsizetype left) {
        const uchar c = p[0];
        auto cont = [&](int k, uchar lo = 0x80, uchar hi = 0xBF) { return k < left && p[k] >= lo && p[k] <= hi; };
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            const uchar lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            return cont(1, lo, hi) && cont(2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const uchar lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
        }
        return 0;
    }
    static uchar *encode(char32_t cp, uchar *d) {
        if (cp < 0x80) {
            *d++ = uchar(cp);
        } else if (cp < 0x800) {
            *d++ = uchar(0xC0 | cp >> 6);
            *d++ = uchar(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *d++ = uchar(0xE0 | cp >> 12);
            *d++ = uchar(0x80 | (cp >> 6 & 0x3F));
            *d++ = uchar(0x80 | (cp & 0x3F));
        } else {
            *d++ = uchar(0xF0 | cp >> 18);
            *d++ = uchar(0x80 | (cp >> 12 & 0x3F));
            *d++ = uchar(0x80 | (cp >> 6 & 0x3F));
            *d++ = uchar(0x80 | (cp & 0x3F));
        }
        return d;
    }
    Entry two_[0x800 - 0x80];
    // The folded bytes of each well-formed two-byte sequence (lead 0xC2 to
    // 0xDF, then the trail's low six bits) whose folded form is two bytes,
    // as they lie in memory; 0 for the others.
    quint16 pairs_[30 << 6] = {};
};

const Utf8Folder &utf8Folder() {
    static const Utf8Folder folder;
    return folder;
}

// The UTF-8 forms of the characters other than ASCII that fold to an ASCII
// letter: LATIN SMALL LETTER LONG S and KELVIN SIGN.
const QByteArray kLongS("\xC5\xBF");
const QByteArray kKelvin("\xE2\x84\xAA");
} // namespace

bool FileByteTest::Needle::FoundIn(const QByteArray &haystack) const {
    if (identity) return containsBytes(haystack.constData(), haystack.size(), bytes);
    thread_local QByteArray folded;
    folded.resize(haystack.size());
    const auto *src = reinterpret_cast<const uchar *>(haystack.constData());
    auto *dst = reinterpret_cast<uchar *>(folded.data());
    const qsizetype n = haystack.size();
    if (!asciiOnly) {
        for (qsizetype i = 0; i < n; ++i) dst[i] = fold[src[i]];
        return containsBytes(folded.constData(), n, bytes);
    }
    // The same as the table, in a form the compiler turns into vector code,
    // noting the first bytes of the characters that fold to ASCII.
    uchar leads = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = src[i];
        dst[i] = uchar(c - 'A') < 26 ? uchar(c | 0x20) : c;
        leads |= uchar(c == 0xC5) | uchar(c == 0xE2);
    }
    if (containsBytes(folded.constData(), n, bytes)) return true;
    if (!leads) return false;
    return std::any_of(foldsToAscii.begin(), foldsToAscii.end(),
                       [&](const QByteArray &seq) { return containsBytes(haystack.constData(), n, seq); });
}

FileByteTest::FileByteTest(const FindOptions &options) {
    const QString &t = options.text;
    const bool whiteSpace = std::any_of(t.begin(), t.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               c == QChar::ReplacementCharacter || c.isSurrogate();
    });
    if (t.isEmpty() || whiteSpace) return;
    const bool ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });

    Needle identity;
    for (int b = 0; b < 256; ++b) identity.fold[size_t(b)] = uchar(b);
    if (options.matchCase) {
        kind_ = Kind::AnyNeedle;
        identity.bytes = t.toUtf8();
        needles_.push_back(identity);
        if (!ascii && IsCp1251Encodable(t)) {
            identity.bytes = EncodeCp1251(t);
            needles_.push_back(identity);
        }
        return;
    }
    if (ascii) {
        // ASCII letters in either encoding; no other Windows-1251 character
        // folds to one.
        kind_ = Kind::AnyNeedle;
        Needle n = identity;
        n.identity = false;
        n.asciiOnly = true;
        for (int b = 'A'; b <= 'Z'; ++b) n.fold[size_t(b)] = uchar(b + 32);
        n.bytes = t.toLower().toLatin1();
        // Files with a character that folds to a letter of the text are decoded.
        if (n.bytes.contains('s')) n.foldsToAscii << kLongS;
        if (n.bytes.contains('k')) n.foldsToAscii << kKelvin;
        needles_.push_back(n);
        return;
    }
    // Every byte stands for the first byte whose character folds alike.
    kind_ = Kind::CaseFolded;
    utf8Folder().Fold(t.toUtf8(), 0, utf8Needle_);
    Needle n;
    n.identity = false;
    QHash<char16_t, uchar> byFold;
    for (int b = 0; b < 256; ++b) {
        const char16_t folded = Cp1251Char(uchar(b)).toCaseFolded().unicode();
        const uchar first = byFold.value(folded, uchar(b));
        byFold.insert(folded, first);
        n.fold[size_t(b)] = first;
    }
    for (QChar c : t) {
        const auto it = byFold.constFind(c.toCaseFolded().unicode());
        if (it == byFold.cend()) return;   // no Windows-1251 file can hold the text
        n.bytes.append(char(*it));
    }
    needles_.push_back(n);
}

bool FileByteTest::MayMatch(const QByteArray &bytes) const {
    switch (kind_) {
    case Kind::None: return true;
    case Kind::AnyNeedle:
        return std::any_of(needles_.begin(), needles_.end(), [&](const Needle &n) { return n.FoundIn(bytes); });
    case Kind::CaseFolded: {
        // The file is read in one encoding, so it is folded in one: a file
        // with a mark, or whose bytes are all UTF-8, as UTF-8 (after a mark,
        // bytes that are not UTF-8 are characters that cannot be part of a
        // match); every other file as Windows-1251 (exact for such a file).
        // The first byte above 0x7F tells most Windows-1251 files; one that
        // turns out not to be UTF-8 further on is then folded as such. A file
        // of ASCII alone reads the same either way.
        const auto asCp1251 = [&] { return !needles_.empty() && needles_.front().FoundIn(bytes); };
        const bool mark = bytes.startsWith("\xEF\xBB\xBF");
        if (!mark && startsInvalidUtf8(bytes)) return asCp1251();
        thread_local QByteArray folded;
        if (!utf8Folder().Fold(bytes, mark ? 3 : 0, folded) && !mark) return asCp1251();
        return containsBytes(folded.constData(), folded.size(), utf8Needle_);
    }
    }
    return true;
}
