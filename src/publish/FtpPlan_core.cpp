#include "publish/FtpPlan_core.h"

#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "publish/CodePageText_core.h"
#include "publish/NetTexts_core.h"
#include "utilities/RStrLib.h"

#include <QFileInfo>
#include <QRegularExpression>

QStringList PlanFolderWalk(const QString &curDir, const QString &curSubDir, const QString &dir, const QString &subDir) {
    QStringList cmds;
    auto enter = [&cmds](const QString &name) {
        if (name.isEmpty()) return;
        cmds << QStringLiteral("*MKD ") + name << QStringLiteral("CWD ") + name;
    };
    if (curDir != dir) {
        if (!curDir.isEmpty()) cmds << QStringLiteral("CDUP");
        if (!curSubDir.isEmpty()) cmds << QStringLiteral("CDUP");
        enter(dir);
        enter(subDir);
    } else if (curSubDir != subDir) {
        if (!curSubDir.isEmpty()) cmds << QStringLiteral("CDUP");
        enter(subDir);
    }
    return cmds;
}

bool HasControlChars(const QString &text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

bool IsSafeRemoteName(const QString &name) { return IsValidProjectName(name) && !HasControlChars(name); }

QString AddCharsetTag(const QString &text, const QString &charsetName) {
    static const QString plainTag = QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html\">");
    // Positions are 1-based below, 0 meaning "not found".
    auto pos = [&text](const QString &what, int from1) {
        return int(text.indexOf(what, from1 - 1, Qt::CaseInsensitive)) + 1;
    };
    int p = pos(QStringLiteral("<html>"), 1);
    if (p > 0) {
        const int h = pos(QStringLiteral("<head>"), p);
        if (h > 0) p = h;
        p += 6;
    }
    const int m = pos(plainTag, 1);
    QString out = text;
    if (m > 0 && p < m) {
        out.insert(m - 1 + 50, QStringLiteral("; Charset=") + charsetName);
    } else {
        const QString tag = QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; Charset=") +
                            charsetName + QStringLiteral("\">\r\n");
        out.insert(p > 0 ? p - 1 : 0, tag);
    }
    return out;
}

QByteArray ToLf(const QByteArray &bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// The text as a list of lines, each ended by CR LF.
QString JoinLinesCrLf(const QString &text) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString out;
    for (const QString &l : lines) out += l + QStringLiteral("\r\n");
    return out;
}

bool InsideRoot(const QString &path, const QString &rootFolder) {
    if (!PathLiesInside(path, rootFolder)) return false;
    // Links are followed too: a link inside the root may not lead outside it.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realRoot = QFileInfo(rootFolder).canonicalFilePath();
    return !real.isEmpty() && !realRoot.isEmpty() && PathLiesInside(real, realRoot);
}
}   // namespace

TPreparedUpload PrepareUpload(const TUnit &unit, const TDecoration &decoration, const QString &rootFolder,
                              bool binaryMode) {
    TPreparedUpload r;
    if (!IsSafeRemoteName(unit.Name) || (!unit.Dir.isEmpty() && !IsSafeRemoteName(unit.Dir)) ||
        (!unit.SubDir.isEmpty() && !IsSafeRemoteName(unit.SubDir)) || (unit.Dir.isEmpty() && !unit.SubDir.isEmpty())) {
        r.Error = QStringLiteral("Недопустимое имя файла или папки: ") + unit.Name;
        return r;
    }
    if (!InsideRoot(unit.FilePath, rootFolder)) {
        r.Error = QStringLiteral("Файл лежит вне папки своего корня: ") + unit.FilePath;
        return r;
    }
    const int kind = unit.UnitType.TypeIndex;
    const bool text = kind >= 0 && kind < FirstBinaryUnitType;
    const bool tag = kind == 0 && decoration.AddCharset == 2;
    const bool recode = text && decoration.ConvertOnFtp;
    r.Ascii = text && !binaryMode;
    if (!tag && !recode && !r.Ascii) {
        if (!QFileInfo(unit.FilePath).isFile()) {
            r.Error = CannotReadText(unit.FilePath);
            return r;
        }
        r.StreamPath = unit.FilePath;
        return r;
    }
    if (!ReadWholeFile(unit.FilePath, r.Bytes)) {
        r.Error = CannotReadText(unit.FilePath);
        return r;
    }
    if (tag || recode) {
        DocEncoding enc = DocEncoding::Cp1251;
        QString doc = DecodeDocument(r.Bytes, &enc);
        const bool unicode = enc != DocEncoding::Cp1251;
        if (tag) {
            // A UTF-8 page that stays UTF-8 must not claim another charset.
            const QString name = unicode && !recode ? QStringLiteral("utf-8") : decoration.CodePageName;
            doc = AddCharsetTag(JoinLinesCrLf(doc), name);
        }
        if (recode) {
            // From the page's characters (whatever the page is held in) to
            // the code page's bytes; HTML shows a missing character as a
            // reference, other text has no such way and is not sent.
            const TCodePageText coded = EncodeInCodePage(doc, decoration.CodePage, kind == 0);
            if (coded.Missing >= 0) {
                const QString ch = doc.mid(coded.Missing, doc[coded.Missing].isHighSurrogate() ? 2 : 1);
                r.Error =
                    QStringLiteral("символа \"%1\" (U+%2) в строке %3 нет в кодовой странице %4")
                        .arg(ch,
                             QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                        .arg(LineOfIndex(doc, coded.Missing))
                        .arg(CodePageOfRoot(decoration.CodePage));
                r.Bytes.clear();
                return r;
            }
            r.Bytes = coded.Bytes;
        } else {
            r.Bytes = EncodeDocument(doc, enc);
        }
        r.UsesCopy = true;
        if (!WriteNarrowCopyOf(unit.FilePath, unit.FilePath + QStringLiteral(".~ftp"), r.Bytes)) {
            r.Error = CannotWriteText(unit.FilePath + QStringLiteral(".~ftp"));
            return r;
        }
    }
    if (r.Ascii) r.Bytes = ToLf(r.Bytes);
    return r;
}

QString TNoticeWatch::Feed(const QString &line) {
    static const QString marker = QStringLiteral("-</H|W\\>-");
    if (Done || !line.startsWith(QStringLiteral("230"))) return {};
    const bool last = line.size() < 4 || line[3] == QLatin1Char(' ');
    const QString body = line.mid(4).trimmed();
    if (!Active) {
        if (line.contains(marker)) Active = true;
        if (!last) return {};
    } else {
        Lines << body;
    }
    if (!last) return {};
    Done = true;
    return Active ? Lines.join(QLatin1Char('\n')) : QString();
}
