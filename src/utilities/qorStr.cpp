#include "utilities/qorStr.h"
#include "platform/Codec.h"
#include <QFileInfo>
#include <QStringView>
#include <cstring>

QString AddSlash(const QString &path) {
    if (path.isEmpty() || path.endsWith(u'/')) return path;
    return path + u'/';
}

QString RemoveSlash(const QString &path) { return path.endsWith(u'/') ? path.left(path.size() - 1) : path; }

QString AddURLSlash(const QString &url) {
    if (url.isEmpty() || url.endsWith(u'/')) return url;
    return url + u'/';
}

QString ExtractURLScheme(const QString &url) {
    const qsizetype p = url.indexOf(u"//");
    if (p < 0) return {};
    // Up to two characters after the "//" (a third "/" of "file:///"), cut
    // back to the last "/".
    QString scheme = url.left(p + 4);
    while (!scheme.isEmpty() && !scheme.endsWith(u'/')) scheme.chop(1);
    return scheme;
}

QString StripURLScheme(const QString &url) {
    QStringView rest(url);
    const qsizetype p = rest.indexOf(u"//");
    if (p >= 0) rest = rest.mid(p + 2);
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == u'/') ++i;
    return rest.mid(i).toString();
}

QString StripHTMLTags(const QString &text) {
    QStringView s(text);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) {
            out += s.mid(i);
            break;
        }
        out += s.mid(i, lt - i);
        const qsizetype gt = s.indexOf(u'>', lt + 1);
        if (gt < 0) break;   // an unclosed tag drops the rest
        i = gt + 1;
    }
    return out;
}

namespace {

// One pass over the text writing into a buffer of the same length: plain text
// and comments are block-copied, tags are walked character by character.
template <bool Upper> QString ChangeTagCase(const QString &text) {
    const qsizetype n = text.size();
    if (n == 0) return text;
    QString result(n, Qt::Uninitialized);
    const QStringView view(text);
    const char16_t *s = view.utf16();
    char16_t *d = reinterpret_cast<char16_t *>(result.data());
    auto copy = [&](qsizetype from, qsizetype to) {
        std::memcpy(d + from, s + from, size_t(to - from) * sizeof(char16_t));
    };
    auto convert = [](char16_t c) -> char16_t {
        if constexpr (Upper) return char16_t(c - u'a') < 26 ? char16_t(c - 32) : c;
        else return char16_t(c - u'A') < 26 ? char16_t(c + 32) : c;
    };

    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = view.indexOf(u'<', i);
        if (lt < 0) {
            copy(i, n);
            break;
        }
        copy(i, lt);
        i = lt;
        if (i + 3 < n && s[i + 1] == u'!' && s[i + 2] == u'-' && s[i + 3] == u'-') {
            // A comment is copied as it stands; the walk goes on after "-->".
            // An unclosed comment runs to the end of the text.
            const qsizetype end = view.indexOf(u"-->", i + 2);
            const qsizetype stop = end < 0 ? n : end + 3;
            copy(i, stop);
            i = stop;
            continue;
        }
        // A tag, from "<" to ">" (or to the end of the text when unclosed).
        // Names change case; a value after "=" keeps its case up to the next
        // space, quoted text keeps it, and "<!" declarations stay whole.
        bool inQuote = false, caseOn = true, bang = false;
        d[i] = s[i];
        ++i;
        while (i < n) {
            const char16_t c = s[i];
            if (c == u'>') {
                d[i++] = c;
                break;
            }
            switch (c) {
            case u'!':
                if (s[i - 1] == u'<') bang = true;
                break;
            case u'"': inQuote = !inQuote; break;
            case u'=': caseOn = false; break;
            case u' ':
                if (s[i - 1] != u'=') caseOn = true;
                break;
            default: break;
            }
            d[i] = (caseOn && !inQuote && !bang) ? convert(c) : c;
            ++i;
        }
    }
    return result;
}

bool IsSeparator(QChar c) { return c == u' ' || c == u'>' || c == u'\t' || c == u'\r'; }

QChar AsciiLower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsHexDigits(QStringView s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) return false;
    }
    return true;
}

constexpr TDateTime kNoFileDate = 2147483647.0;

}   // namespace

QString HTMLTagsToUpper(const QString &text) { return ChangeTagCase<true>(text); }
QString HTMLTagsToLower(const QString &text) { return ChangeTagCase<false>(text); }

QString Capitalize(const QString &text, bool strict) {
    QString s = strict ? text.toLower() : text;
    const qsizetype last = s.size() - 1;   // the final character never starts a scan
    qsizetype i = 0;
    while (i < last) {
        if (IsSeparator(s[i])) {
            // Skip the separator and whatever below "0" (or ">") follows it;
            // the character reached starts a word.
            while (i < last && (s[i].unicode() < u'0' || s[i] == u'>')) ++i;
            s[i] = s[i].toUpper();
        }
        ++i;
    }
    return s;
}

QString RemoveExtraSpaces(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') continue;
        out += text[i];
    }
    return out;
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replacement, bool caseSensitive) {
    if (find.isEmpty()) return text;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(find, from, cs);
        if (p < 0) break;
        out += QStringView(text).mid(from, p - from);
        out += replacement;
        from = p + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString ColorToHTML(int color) {
    // At least six upper-case hex digits of the 32-bit value, then the pairs
    // 5-6, 3-4, 1-2: red, green, blue for an ordinary colour value.
    const QString hex = QString::number(quint32(color), 16).toUpper().rightJustified(6, u'0');
    return u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

int HTMLToColor(const QString &text) {
    if (text.isEmpty()) return 0;
    QStringView s(text);
    if (s.startsWith(u'#')) s = s.mid(1);
    // Red, green, blue in the text; blue, green, red in the value.
    QString digits;
    digits.append(s.mid(4, 2)).append(s.mid(2, 2)).append(s.mid(0, 2));
    if (digits.isEmpty() || !IsHexDigits(digits)) return 0;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok ? int(value) : 0;
}

QStringList SplitString(const QString &text, const QString &delimiter) {
    if (delimiter.isEmpty()) return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString JoinStrings(const QStringList &list, const QString &delimiter) { return list.join(delimiter); }

QString ExtractFileExtNoDot(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0) return {};
    return fileName.mid(dot + 1);
}

QString RemoveFileExt(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return fileName;
    return fileName.left(dot == 0 ? 1 : dot);
}

TDateTime GetFileDateTime(const QString &fileName) {
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) return kNoFileDate;
    TDateTime value = 0;
    return FileDateTime(fileName, value) ? value : kNoFileDate;
}

QString HTMLToSymbols(const QString &text) {
    QString s = ReplaceAll(text, QStringLiteral("&lt;"), QStringLiteral("<"), false);
    s = ReplaceAll(s, QStringLiteral("&gt;"), QStringLiteral(">"), false);
    s = ReplaceAll(s, QStringLiteral("&nbsp;"), QStringLiteral(" "), false);
    s = ReplaceAll(s, QStringLiteral("&copy;"), QString(Cp1251Char(0xA9)), false);
    s = ReplaceAll(s, QStringLiteral("&quot;"), QStringLiteral("\""), false);
    s = ReplaceAll(s, QStringLiteral("&reg;"), QString(Cp1251Char(0xAE)), false);
    s = ReplaceAll(s, QStringLiteral("&trade;"), QString(Cp1251Char(0x99)), false);
    return s;
}

QString SymbolsToHTML(const QString &text) {
    QString s = ReplaceAll(text, QStringLiteral("<"), QStringLiteral("&lt;"), true);
    s = ReplaceAll(s, QStringLiteral(">"), QStringLiteral("&gt;"), true);
    s = ReplaceAll(s, QStringLiteral(" "), QStringLiteral("&nbsp;"), true);
    s = ReplaceAll(s, QString(Cp1251Char(0xA9)), QStringLiteral("&copy;"), true);
    s = ReplaceAll(s, QStringLiteral("\""), QStringLiteral("&quot;"), true);
    s = ReplaceAll(s, QString(Cp1251Char(0xAE)), QStringLiteral("&reg;"), true);
    s = ReplaceAll(s, QString(Cp1251Char(0x99)), QStringLiteral("&trade;"), true);
    return s;
}

QString Dequote(const QString &text) {
    QString s = text;
    if (s.startsWith(u'"')) s.remove(0, 1);
    if (s.endsWith(u'"')) s.chop(1);
    return s;
}

int CharsetNameToCode(const QString &name) {
    struct Row {
        const char16_t *name;
        int code;
    };
    static const Row rows[] = {
        {u"iso-8859-1", 591},    {u"iso-8859-2", 592},    {u"iso-8859-3", 593},    {u"iso-8859-4", 594},
        {u"iso-8859-5", 595},    {u"iso-8859-6", 596},    {u"iso-8859-7", 597},    {u"Windows-1250", 1250},
        {u"Windows-1251", 1251}, {u"Windows-1252", 1252}, {u"Windows-1257", 1257}, {u"koi8-r", 8},
        {u"koi8-u", 88},
    };
    int code = 1251;
    for (const Row &row : rows)
        if (EqualsIgnoringAsciiCase(name, QStringView(row.name))) {
            code = row.code;
            break;
        }
    QString lower = name;
    for (QChar &c : lower) c = AsciiLower(c);
    if ((lower.contains(u"dos") || lower.contains(u"alt")) && lower.contains(u"866")) code = 866;
    return code;
}

QString WithoutMnemonic(const QString &caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 >= caption.size()) break;
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}
