#include "platform/IniFile.h"
#include "platform/FileIO.h"
#include "platform/Codec.h"
#include <QFile>
#include <QHash>
#include <vector>

namespace {

enum class Kind : quint8 { Other, Header, Key };

const QByteArray kBom("\xEF\xBB\xBF", 3);

// The white space the profile reader trims: blanks and control spacing, and
// ^Z (an old end-of-file mark). Not 0x7F and not the no-break space, which
// are data.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == '\r' || u == '\n' || u == 0x1A;
}

QString trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.sliced(b, e - b).toString();
}

QString fold(const QString &s) { return trimBlanks(s).toCaseFolded(); }

// A value read back: trimmed, then one pair of surrounding double quotes
// removed.
QString unquote(QString v) {
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') return v.mid(1, v.size() - 2);
    return v;
}

// A value written so that it reads back exactly: a value with white space at
// either end, or one that is itself wrapped in double quotes, gets a pair of
// quotes of its own (the reader removes one pair after trimming).
QString quoteForWrite(const QString &v) {
    if (v.isEmpty()) return v;
    const bool wrapped = v.size() >= 2 && v.front() == u'"' && v.back() == u'"';
    if (wrapped || isBlank(v.front()) || isBlank(v.back())) return u'"' + v + u'"';
    return v;
}

struct Line {
    QString text;   // the line as it stands in the file, without its line end
    QString key;   // Key lines: the name, trimmed, as spelled
    QString value;   // Key lines: the value as read back
    int prefixLen = 0;   // Key lines: characters up to and including "="
    Kind kind = Kind::Other;
    QString eol;   // the line end as it stands (empty for a last line without one)
};

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");
const QString kCr = QStringLiteral("\r");

// The line end as kept: the usual ones share one string.
QString eolText(QStringView eol) {
    if (eol == kCrLf) return kCrLf;
    if (eol == kLf) return kLf;
    if (eol == kCr) return kCr;
    return eol.toString();
}

Line parseLine(QString text, QString eol) {
    Line l;
    l.eol = std::move(eol);
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n && isBlank(text[p])) ++p;
    if (p < n && text[p] == u'[') {
        const qsizetype close = text.lastIndexOf(u']');
        if (close > p) {
            l.kind = Kind::Header;
            l.key = trimBlanks(QStringView(text).sliced(p + 1, close - p - 1));
        }
    } else if (p < n && text[p] != u';') {
        const qsizetype eq = text.indexOf(u'=', p);
        if (eq >= 0) {
            l.kind = Kind::Key;
            l.key = trimBlanks(QStringView(text).sliced(p, eq - p));
            l.value = unquote(trimBlanks(QStringView(text).sliced(eq + 1)));
            l.prefixLen = int(eq + 1);
        }
    }
    l.text = std::move(text);
    return l;
}

// Delphi's Val for 32-bit integers: optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x". Hexadecimal takes the full 32
// bits ("$FFFFFFFF" is -1); decimal must fit a signed 32-bit integer.
bool parseDelphiInt(QStringView s, int &out) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        neg = s[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;
    quint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * (hex ? 16 : 10) + d;
        if (v > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        quint32 u = quint32(v);
        if (neg) u = 0u - u;
        out = int(u);
        return true;
    }
    if (v > (neg ? 2147483648ull : 2147483647ull)) return false;
    out = neg ? int(-qint64(v)) : int(v);
    return true;
}

}   // namespace

bool DelphiStrToInt(QStringView text, int &value) { return parseDelphiInt(text, value); }

struct IniFile::Impl {
    struct Section {
        QString name;   // as spelled in the header; empty for the preamble
        bool hasHeader = false;
        std::vector<Line> lines;   // lines[0] is the header line when hasHeader
        QHash<QString, int> keys;   // folded name -> line of its first occurrence
        int lastKey = -1;

        void reindex() {
            keys.clear();
            lastKey = -1;
            for (int i = 0; i < int(lines.size()); ++i) {
                if (lines[i].kind != Kind::Key) continue;
                if (const QString f = lines[i].key.toCaseFolded(); !keys.contains(f)) keys.insert(f, i);
                lastKey = i;
            }
        }
    };

    QString fileName;
    bool readOnly = false;
    bool secret = false;   // written as a private file
    bool dirty = false;
    bool bom = false;
    QString defaultEol = kCrLf;   // for new lines: LF or CR when the file uses them, else CR LF
    std::vector<std::unique_ptr<Section>> sections;   // [0]: the lines before the first header
    QHash<QString, Section *> index;   // folded name -> first section of that name
    // The section found last, by its name as the caller spelled it: loaders
    // read many keys of one section in a row.
    mutable const Section *lastSection = nullptr;
    mutable QString lastSectionName;

    void parse(const QString &text) {
        sections.clear();
        sections.push_back(std::make_unique<Section>());
        Section *cur = sections.back().get();
        bool eolSeen = false;
        ForEachTextLine(text, [&](QStringView line, QStringView eol) {
            if (!eolSeen && !eol.isEmpty()) {
                defaultEol = eol == kLf || eol == kCr ? eolText(eol) : kCrLf;
                eolSeen = true;
            }
            Line l = parseLine(line.toString(), eolText(eol));
            if (l.kind == Kind::Header) {
                sections.push_back(std::make_unique<Section>());
                cur = sections.back().get();
                cur->name = l.key;
                cur->hasHeader = true;
            }
            cur->lines.push_back(std::move(l));
        });
        for (auto &s : sections)
            if (s->hasHeader) s->reindex();
        rebuildIndex();
    }

    void rebuildIndex() {
        index.clear();
        for (auto &s : sections)
            if (s->hasHeader && !index.contains(s->name.toCaseFolded())) index.insert(s->name.toCaseFolded(), s.get());
        lastSection = nullptr;
        lastSectionName.clear();
    }

    const Section *find(const QString &name) const {
        if (lastSection && name == lastSectionName) return lastSection;
        const Section *s = index.value(fold(name), nullptr);
        if (s) {
            lastSection = s;
            lastSectionName = name;
        }
        return s;
    }
    Section *find(const QString &name) { return const_cast<Section *>(std::as_const(*this).find(name)); }

    const Line *findKey(const QString &section, const QString &key) const {
        const Section *s = find(section);
        if (!s) return nullptr;
        const int i = s->keys.value(fold(key), -1);
        return i < 0 ? nullptr : &s->lines[i];
    }

    // The last line of the file, when there is one.
    Line *lastLine() {
        for (auto it = sections.rbegin(); it != sections.rend(); ++it)
            if (!(*it)->lines.empty()) return &(*it)->lines.back();
        return nullptr;
    }

    Section *addSection(const QString &name) {
        if (Line *last = lastLine(); last && last->eol.isEmpty()) last->eol = defaultEol;
        auto s = std::make_unique<Section>();
        s->name = trimBlanks(name);
        s->hasHeader = true;
        s->lines.push_back(parseLine(u'[' + s->name + u']', defaultEol));
        Section *raw = s.get();
        sections.push_back(std::move(s));
        if (!index.contains(raw->name.toCaseFolded())) index.insert(raw->name.toCaseFolded(), raw);
        dirty = true;
        return raw;
    }

    void insertLine(Section *s, int pos, Line l) {
        if (pos > 0 && s->lines[pos - 1].eol.isEmpty()) s->lines[pos - 1].eol = defaultEol;
        l.eol = defaultEol;
        s->lines.insert(s->lines.begin() + pos, std::move(l));
    }

    void write(const QString &section, const QString &key, const QString &value) {
        Section *s = find(section);
        if (!s) s = addSection(section);
        const QString folded = fold(key);
        if (const int i = s->keys.value(folded, -1); i >= 0) {
            Line &l = s->lines[i];
            if (l.value == value) return;
            l.value = value;
            l.text = l.text.left(l.prefixLen) + quoteForWrite(value);
            dirty = true;
            return;
        }
        // A new key goes after the last key of its section; in a section
        // without keys, after its last line that is not blank.
        int pos = s->lastKey + 1;
        if (s->lastKey < 0) {
            pos = int(s->lines.size());
            while (pos > 1 && trimBlanks(s->lines[pos - 1].text).isEmpty()) --pos;
        }
        Line l;
        l.kind = Kind::Key;
        l.key = trimBlanks(key);
        l.value = value;
        l.prefixLen = int(l.key.size()) + 1;
        l.text = l.key + u'=' + quoteForWrite(value);
        insertLine(s, pos, std::move(l));
        // Only blank or foreign lines follow the new key, so no other key moved.
        s->keys.insert(folded, pos);
        s->lastKey = pos;
        dirty = true;
    }

    QString text() const {
        QString out;
        qsizetype size = 0;
        for (const auto &s : sections)
            for (const Line &l : s->lines) size += l.text.size() + l.eol.size();
        out.reserve(size);
        for (const auto &s : sections)
            for (const Line &l : s->lines) {
                out += l.text;
                out += l.eol;
            }
        return out;
    }
};

IniFile::IniFile() : d(std::make_unique<Impl>()) {}

IniFile::IniFile(const QString &fileName, bool readOnly) : d(std::make_unique<Impl>()) {
    d->fileName = fileName;
    d->readOnly = readOnly;
    QByteArray bytes;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    d->bom = bytes.startsWith(kBom);
    d->parse(DecodeOwnFile(bytes));
}

std::unique_ptr<IniFile> IniFile::FromText(const QString &text) {
    std::unique_ptr<IniFile> ini(new IniFile());
    ini->d->readOnly = true;
    ini->d->parse(text);
    return ini;
}

IniFile::~IniFile() {
    if (d->dirty && !d->readOnly) Flush();
}

QString IniFile::FileName() const { return d->fileName; }
bool IniFile::IsReadOnly() const { return d->readOnly; }

void IniFile::KeepPrivate() { d->secret = true; }

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
    const Line *l = d->findKey(section, key);
    return l ? l->value : def;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    d->write(section, key, value);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const {
    const Line *l = d->findKey(section, key);
    int v;
    return l && parseDelphiInt(l->value, v) ? v : def;
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value) {
    d->write(section, key, QString::number(value));
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value) {
    d->write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniFile::ReadFloat(const QString &section, const QString &key, double def) const {
    const Line *l = d->findKey(section, key);
    if (!l) return def;
    QString v = l->value;
    v.replace(u',', u'.');
    bool ok = false;
    const double r = v.toDouble(&ok);
    return ok ? r : def;
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value) {
    d->write(section, key, QString::number(value, 'g', 15));
}

bool IniFile::SectionExists(const QString &section) const { return d->find(section) != nullptr; }

bool IniFile::ValueExists(const QString &section, const QString &key) const {
    return d->findKey(section, key) != nullptr;
}

void IniFile::AddSection(const QString &section) {
    if (!d->find(section)) d->addSection(section);
}

QStringList IniFile::ReadSection(const QString &section) const {
    QStringList out;
    const Impl::Section *s = d->find(section);
    if (!s) return out;
    for (int i = 0; i < int(s->lines.size()); ++i) {
        const Line &l = s->lines[i];
        if (l.kind == Kind::Key && s->keys.value(l.key.toCaseFolded(), -1) == i) out << l.key;
    }
    return out;
}

QStringList IniFile::ReadSections() const {
    QStringList out;
    for (const auto &s : d->sections)
        if (s->hasHeader && d->index.value(s->name.toCaseFolded()) == s.get()) out << s->name;
    return out;
}

QStringList IniFile::ReadSectionValues(const QString &section) const {
    QStringList out;
    const Impl::Section *s = d->find(section);
    if (!s) return out;
    for (int i = 0; i < int(s->lines.size()); ++i) {
        const Line &l = s->lines[i];
        if (l.kind == Kind::Key && s->keys.value(l.key.toCaseFolded(), -1) == i) out << l.key + u'=' + l.value;
    }
    return out;
}

void IniFile::EraseSection(const QString &section) {
    const Impl::Section *s = d->find(section);
    if (!s) return;
    for (auto it = d->sections.begin(); it != d->sections.end(); ++it) {
        if (it->get() != s) continue;
        d->sections.erase(it);
        break;
    }
    d->rebuildIndex();
    d->dirty = true;
}

void IniFile::DeleteKey(const QString &section, const QString &key) {
    Impl::Section *s = d->find(section);
    if (!s) return;
    const int i = s->keys.value(fold(key), -1);
    if (i < 0) return;
    s->lines.erase(s->lines.begin() + i);
    s->reindex();   // a later line of the same name now answers
    d->dirty = true;
}

QString IniFile::Text() const { return d->text(); }

bool IniFile::IsDirty() const { return d->dirty; }

bool IniFile::Flush() {
    if (d->readOnly || !d->dirty) return true;
    QByteArray bytes = EncodeOwnFile(d->text());
    if (d->bom) bytes.prepend(kBom);
    if (!(d->secret ? WritePrivateFile(d->fileName, bytes) : WriteWholeFile(d->fileName, bytes))) return false;
    d->dirty = false;
    return true;
}
