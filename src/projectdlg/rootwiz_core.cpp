#include "projectdlg/rootwiz_core.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "utilities/qorStr.h"
#include "utilities/zltprocs.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// The offsets tried, in order, while the proposed alias is taken.
constexpr int kAliasOffsets[] = {-1, -2, -3, -4, -5, -6, -7, -8, 1, 2, 3, 4, 5, 6, 7, 8, 9};

QString AliasFor(int number) { return QStringLiteral("Root_") + QString::number(number); }
}   // namespace

QString CheckNewRootPlace(const TProject &project, const QString &alias, const QString &folder) {
    if (alias.isEmpty()) return QStringLiteral("-");
    if (!project.IsRootAliasFree(alias)) return RootNameTaken;
    if (!IsPlainFileName(folder)) return BadRootFolder;
    const QString wanted = QDir::cleanPath(AddSlash(project.GetRootDir()) + folder);
    for (const auto &root : project.Roots)
        if (root->RootDir.compare(folder, Qt::CaseInsensitive) == 0 ||
            QDir::cleanPath(root->FullFolder).compare(wanted, Qt::CaseInsensitive) == 0)
            return RootNameTaken;
    return QString();
}

namespace {
// The part of a path after its last "/", "\" or ":".
QString LastPart(const QString &path) {
    const qsizetype cut = std::max(
        {path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

QString SizeText(double size) { return QString::number(std::lround(size)); }
}   // namespace

namespace {
// Each field of now that reads as shown takes its stored value back.
template <auto... Field> void KeepAsShown(TDecoration &now, const TDecoration &shown, const TDecoration &stored) {
    ((now.*Field == shown.*Field ? void(now.*Field = stored.*Field) : void()), ...);
}

// Each field of the edit that reads as shown is left out.
template <auto... Field> void DropAsShown(TRootEdit &edit, const TRootEdit &shown) {
    ((edit.*Field == shown.*Field ? (edit.*Field).reset() : void()), ...);
}
}   // namespace

void KeepUntouchedPageDefaults(TDecoration &now, const TDecoration &shown, const TDecoration &stored) {
    using D = TDecoration;
    // Every field the dialog's controls give, except the code page (it follows the
    // charset name) and the style sheet (the form decides on it).
    KeepAsShown<&D::BGColor, &D::BGImage, &D::DefBGPosX, &D::DefBGPosY, &D::DefBGRepeat, &D::DefBgNoScroll,
                &D::DefFontName, &D::DefFontSize, &D::DefFontSzType, &D::TextStyle, &D::LinkStyle, &D::VLinkStyle,
                &D::ALinkStyle, &D::HLinkStyle, &D::DefLinkUnderline, &D::DefHLinkRev, &D::UseCSS, &D::HeadIns,
                &D::BodyIns, &D::Keywords, &D::Description, &D::AddCharset, &D::ConvertOnFtp>(now, shown, stored);
    if (now.CodePageName == shown.CodePageName) {
        now.CodePageName = stored.CodePageName;
        now.CodePage = stored.CodePage;
    }
}

void DropUntouchedRootFields(TRootEdit &edit, const TRootEdit &shown) {
    DropAsShown<&TRootEdit::RootAlias, &TRootEdit::RootType, &TRootEdit::Uploaded, &TRootEdit::FTPInfo>(edit, shown);
    if (edit.RootURL == shown.RootURL) {
        edit.RootURL.reset();
        edit.FullPath.reset();
    }
}

QString ProposeRootAlias(const TProject &project) {
    const int n = project.Num_Roots();
    QString alias = AliasFor(n);
    for (int offset : kAliasOffsets)
        if (!project.IsRootAliasFree(alias)) alias = AliasFor(n + offset);
    return alias;
}

QString DecorPictureRef(const QString &picture, bool finished) {
    // Encoded, so that a space or "#" in the path stays part of the address.
    if (!finished) return QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
    // A local path (a Windows one too) leaves its file name; a relative link
    // ("img/bg.gif", "../bg.gif") stays whole.
    const bool localPath =
        QDir::isAbsolutePath(picture) || picture.contains(QLatin1Char('\\')) || picture.contains(QLatin1Char(':'));
    return localPath ? LastPart(picture) : picture;
}

QString BuildStyleRules(const TDecorValues &v, bool finished) {
    QString s = QStringLiteral("BODY {") + kCRLF + QStringLiteral(" background: ") + v.BgColor;
    if (!v.BgPicture.isEmpty()) s += QStringLiteral(" URL(\"") + DecorPictureRef(v.BgPicture, finished) + "\")";
    static const char *const horiz[] = {"", " left", " center", " right"};
    static const char *const vert[] = {"", " top", " center", " bottom"};
    static const char *const repeat[] = {"", " repeat-x", " repeat-y", " no-repeat"};
    auto pick = [](const char *const *names, int index) {
        return index > 0 && index < 4 ? QString::fromLatin1(names[index]) : QString();
    };
    s += pick(horiz, v.BgHorizPos) + pick(vert, v.BgVertPos) + pick(repeat, v.BgRepeat);
    if (v.BgFixed) s += QStringLiteral(" fixed");
    s += QStringLiteral(";") + kCRLF;
    s += QStringLiteral(" color: ") + v.TextColor + QStringLiteral(";");
    if (!v.FontName.isEmpty()) s += QStringLiteral(" font-family: ") + v.FontName + QStringLiteral(";");
    if (v.FontSize > 0) s += QStringLiteral(" font-size: ") + SizeText(v.FontSize) + v.FontUnit;
    s += QStringLiteral("}") + kCRLF;
    if (!v.UnderlineLinks) s += QStringLiteral("A {text-decoration: none}") + kCRLF;
    const struct {
        const char *selector;
        const QString &color;
    } links[] = {{"A:link", v.LinkColor}, {"A:visited", v.VLinkColor}, {"A:active", v.ALinkColor}};
    for (const auto &link : links)
        if (!link.color.isEmpty())
            s += QString::fromLatin1(link.selector) + QStringLiteral(" {color: ") + link.color + QStringLiteral("}") +
                 kCRLF;
    if (!v.HLinkColor.isEmpty()) {
        QString hover;
        if (v.HoverReverse)
            hover = v.UnderlineLinks ? QStringLiteral("; text-decoration: none")
                                     : QStringLiteral("; text-decoration: underline");
        s += QStringLiteral("A:hover {color: ") + v.HLinkColor + hover + QStringLiteral("}") + kCRLF;
    }
    return s;
}

QString BuildDecorationText(const TDecorValues &v, bool finished) {
    if (v.UseCSS) {
        if (v.ExportCSS) return QStringLiteral("<LINK REL=STYLESHEET HREF=\"") + v.StyleFile + QStringLiteral("\">");
        return BuildStyleRules(v, finished);
    }
    QString s = QStringLiteral(" TEXT=\"%1\" LINK=\"%2\" ALINK=\"%3\" VLINK=\"%4\" BGCOLOR=\"%5\"")
                    .arg(v.TextColor, v.LinkColor, v.ALinkColor, v.VLinkColor, v.BgColor);
    if (!v.BgPicture.isEmpty())
        s += QStringLiteral(" BACKGROUND=\"") + DecorPictureRef(v.BgPicture, finished) + QStringLiteral("\"");
    return s;
}

QString InsertFileName(bool ticked, const QString &editText) {
    if (!ticked || editText.isEmpty()) return QString();
    return LastPart(editText);
}

QString StyleSheetPath(const QString &editText, const QString &rootFolder) {
    if (editText.isEmpty()) return QString();
    // A name, or a path relative to the root's folder (never to whatever the
    // program's current folder happens to be).
    if (QDir::isAbsolutePath(editText)) return QDir::cleanPath(editText);
    return QDir::cleanPath(AddSlash(rootFolder) + editText);
}

TStyleSheetPlan PlanStyleSheet(const TProject &project, const TProjectRoot &root, bool editing, const QString &text,
                               bool writeRules) {
    TStyleSheetPlan plan;
    if (text.isEmpty()) return plan;
    plan.path = StyleSheetPath(text, root.FullFolder);
    if (editing) {
        const int holder = project.IndexOfRootByPath(plan.path);
        if (holder >= 0) {
            plan.unit = project.FindUnitByPath(holder, plan.path);
            plan.kind = holder == root.RootID ? TStyleSheetPlan::OwnItem : TStyleSheetPlan::ForeignItem;
            return plan;
        }
    }
    if (QFileInfo(plan.path).isFile()) {
        plan.kind = TStyleSheetPlan::AddExisting;
        return plan;
    }
    const QString name = LastPart(text);
    if (!writeRules || !IsValidProjectName(name)) return plan;
    plan.target = AddSlash(root.FullFolder) + name;
    if (TUnit *own = root.FindUnitByPath(plan.target)) {
        plan.kind = TStyleSheetPlan::OwnItem;
        plan.unit = own;
        plan.path = plan.target;
        return plan;
    }
    plan.kind = TStyleSheetPlan::WriteNew;
    return plan;
}

QByteArray StyleSheetFileBytes(const QString &rules) {
    const QString text = rules + QLatin1Char('\n');
    if (IsCp1251Encodable(text)) return EncodeCp1251(text);
    return text.toUtf8();
}
