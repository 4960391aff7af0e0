// The preferences dialog's decisions, without widgets.
#include "mainwin/pref_core.h"
#include "model/Packages.h"
#include "model/SysUser.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// ------------------------------------------------------------- pages

namespace {
// Appearance, start and close 35; editor, colours and syntax 36; packages
// and commands 37; system, programs and file types 38; users 39.
constexpr int kPageHelpContexts[PrefPageCount] = {35, 35, 35, 36, 36, 36, 37, 37, 38, 38, 38, 39, 39};
}   // namespace

int PrefPageHelpContext(int page) { return page >= 0 && page < PrefPageCount ? kPageHelpContexts[page] : 0; }

// ------------------------------------------------------------- colour boxes

const QList<TColorEntry> &ColorBoxEntries() {
    // Windows colour values: red in the low byte, blue in the high one.
    static const QList<TColorEntry> entries = {
        {QStringLiteral("Black"), 0x000000},    {QStringLiteral("Maroon"), 0x000080},
        {QStringLiteral("Green"), 0x008000},    {QStringLiteral("Olive"), 0x008080},
        {QStringLiteral("Navy"), 0x800000},     {QStringLiteral("Purple"), 0x800080},
        {QStringLiteral("Teal"), 0x808000},     {QStringLiteral("Gray"), 0x808080},
        {QStringLiteral("Silver"), 0xC0C0C0},   {QStringLiteral("Red"), 0x0000FF},
        {QStringLiteral("Lime"), 0x00FF00},     {QStringLiteral("Yellow"), 0x00FFFF},
        {QStringLiteral("Blue"), 0xFF0000},     {QStringLiteral("Fuchsia"), 0xFF00FF},
        {QStringLiteral("Aqua"), 0xFFFF00},     {QStringLiteral("White"), 0xFFFFFF},
        {QStringLiteral("Default"), clDefault}, {QStringLiteral("None"), clNoColor},
    };
    return entries;
}

int ColorBoxIndexOf(int color) {
    const QList<TColorEntry> &entries = ColorBoxEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).Color == color) return i;
    return -1;
}

int FontStyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

void FontStyleFromIndex(int index, bool &bold, bool &italic) {
    bold = index == 1 || index == 3;
    italic = index == 2 || index == 3;
}

// ------------------------------------------------------------- tool bars

QList<QList<int>> BandRows(QList<TBandPos> bands) {
    std::stable_sort(bands.begin(), bands.end(), [](const TBandPos &a, const TBandPos &b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    QList<QList<int>> rows;
    for (int i = 0; i < bands.size(); ++i) {
        if (i == 0 || bands.at(i).Top != bands.at(i - 1).Top) rows.append(QList<int>());
        rows.last().append(bands.at(i).Id);
    }
    return rows;
}

// ------------------------------------------------------------- working copies

namespace {
// The fields the System and Applications pages edit, in both records.
const struct {
    QString TSysValues::*value;
    QString TSysUser::*sys;
} kSysTexts[] = {{&TSysValues::NCPath, &TSysUser::NCPath},      {&TSysValues::OB1Path, &TSysUser::OB1Path},
                 {&TSysValues::OB2Path, &TSysUser::OB2Path},    {&TSysValues::GE1Path, &TSysUser::GE1Path},
                 {&TSysValues::GE2Path, &TSysUser::GE2Path},    {&TSysValues::Util1Path, &TSysUser::Util1Path},
                 {&TSysValues::Util2Path, &TSysUser::Util2Path}};
const struct {
    bool TSysValues::*value;
    bool TSysUser::*sys;
} kSysFlags[] = {{&TSysValues::Backups, &TSysUser::Backups},
                 {&TSysValues::FastWeb, &TSysUser::FastWeb},
                 {&TSysValues::IEint, &TSysUser::IEint}};
}   // namespace

TSysValues TSysValues::Of(const TSysUser &sys) {
    TSysValues v;
    for (const auto &f : kSysTexts) v.*f.value = sys.*f.sys;
    for (const auto &f : kSysFlags) v.*f.value = sys.*f.sys;
    return v;
}

void TSysValues::ApplyTo(TSysUser &sys) const {
    for (const auto &f : kSysTexts) sys.*f.sys = this->*f.value;
    for (const auto &f : kSysFlags) sys.*f.sys = this->*f.value;
}

void TPrefWork::Init(const TAppOnwer &owner, const TCurrentUser &user, const TSysUser &sys) {
    WorkUser = std::make_unique<TCurrentUser>(owner.IniFile, user.Alias);
    WorkUser->Assign(user);
    WorkOwner.Assign(owner);
    Files.Work = owner.FilesOpt;
    Files.SelectType(Files.Work.Count() > 0 ? 0 : -1);
    System = TSysValues::Of(sys);
    OwnerStore = owner.StoreSettings;
    UserStore = user.StoreSettings;
    SysStore = sys.StoreSettings;
    ProfileFollowsUsersIni = false;
}

void TPrefWork::Commit(TAppOnwer &owner, TCurrentUser &user, TSysUser &sys) const {
    owner.Assign(WorkOwner);
    owner.FilesOpt = Files.Work;
    owner.StoreSettings = OwnerStore;
    if (WorkUser) user.Assign(*WorkUser);
    user.StoreSettings = UserStore;
    if (ProfileFollowsUsersIni) user.IniFile = owner.IniFile;
    System.ApplyTo(sys);
    sys.StoreSettings = SysStore;
}

QString UsersIniFromField(const QString &text) {
    QString path = text.trimmed();
    while (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
        path = path.mid(1, path.size() - 2).trimmed();
    path.remove('"');
    return path.replace('\\', '/');
}

// ------------------------------------------------------------- file types

QString CleanExtension(const QString &text) {
    QString ext = text.trimmed();
    if (ext.startsWith('.')) ext.remove(0, 1);
    return ext;
}

namespace {
// A character that would split the extension's field (or its line) in the
// table, or make it no name: the field's parts are split at "+".
bool BreaksExtension(QChar c) {
    return c == ';' || c == '+' || c == '=' || c.isSpace() || c.category() == QChar::Other_Control;
}
// The content type is the field's last part: only ";" and line breaks
// would split it.
bool BreaksContentType(QChar c) { return c == ';' || c.category() == QChar::Other_Control; }
}   // namespace

QString FileTypeTextError(const QString &ext, const QString &mime) {
    if (ext.isEmpty() || std::any_of(ext.begin(), ext.end(), BreaksExtension))
        return QStringLiteral("Расширение не может быть пустым и не может содержать пробелы, переводы строк "
                              "и символы ; + =");
    if (std::any_of(mime.begin(), mime.end(), BreaksContentType))
        return QStringLiteral("Тип содержимого не может содержать переводы строк и символ ;");
    return QString();
}

void RemoveAssociation(const QString &ext, bool defApp) {
    if (ext.isEmpty()) return;
    const QString cls = FileTypeClassName(ext);
    TRegistry reg(RegHive::ClassesRoot);
    if (defApp) reg.DeleteKey("\\" + cls + "\\shell\\open");
    reg.DeleteKey("\\" + cls + "\\shell\\ZLT3");
}

void TFileTypesEdit::SelectType(int i) {
    const TFileType *type = Work.Type(i);
    TypeIndex = type ? i : -1;
    Shown = type ? type->Exts.Items : QList<TFileExt>();
}

int TFileTypesEdit::AddPlaceholder() {
    Shown.append(TFileExt{});
    return int(Shown.size()) - 1;
}

bool TFileTypesEdit::Modify(int j, const QString &extText, const TFileExtOpt &opt, QString *error) {
    if (error) error->clear();
    if (j < 0 || j >= Shown.size() || !Work.Type(TypeIndex)) return false;
    const QString ext = CleanExtension(extText);
    TFileExtOpt record = opt;
    record.Mime = opt.Mime.trimmed();
    const QString why = FileTypeTextError(ext, record.Mime);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    Shown[j] = TFileExt{ext, record};
    if (record.DefExt)
        for (int k = 0; k < Shown.size(); ++k)
            if (k != j) Shown[k].Opt.DefExt = false;
    Store();
    AssocChanged = true;
    return true;
}

bool TFileTypesEdit::Delete(int j) {
    if (j < 0 || j >= Shown.size()) return false;
    const TFileExt gone = Shown.takeAt(j);
    if (!gone.Ext.isEmpty()) {
        try {
            RemoveAssociation(gone.Ext, gone.Opt.DefApp);
        } catch (const ERegistryException &) {
            // The store could not be written: the extension goes all the same.
        }
        AssocChanged = true;
    }
    Store();
    return true;
}

void TFileTypesEdit::Store() {
    TFileType *type = Work.Type(TypeIndex);
    if (!type) return;
    // Extensions added but never given a name stay out of the table.
    type->Exts.Items.clear();
    for (const TFileExt &e : Shown)
        if (!e.Ext.isEmpty()) type->Exts.Items.append(e);
}

// ------------------------------------------------------------- packages

QString PackagesFolder() { return AppDir() + QStringLiteral("packages/"); }

bool InPackagesFolder(const QString &file) {
    const QString dir = QFileInfo(file).absolutePath();
    const QString packages = QFileInfo(PackagesFolder()).absolutePath();
    if (SamePath(dir, packages)) return true;
    const QString a = QFileInfo(dir).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(packages).canonicalFilePath();
}

QString PackageFilePath(const TAllCmd &cmds, int i) {
    const QString name = cmds.GetPackFileName(i);
    if (name.isEmpty()) return QString();
    if (name.contains('/') || name.contains('\\')) return QString(name).replace('\\', '/');
    return PackagesFolder() + name;
}

int AddPackageFile(TAllCmd &cmds, const QString &chosen) {
    QString file = QFileInfo(chosen).absoluteFilePath();
    if (!InPackagesFolder(file)) {
        const MsgResult copy = Prompt().Message(QStringLiteral("Копировать этот файл в директорию по умолчанию?"),
                                                QString(), MsgIcon::Question, MsgButtons::YesNo);
        if (copy == MsgResult::Yes) {
            const QString target = PackagesFolder() + QFileInfo(file).fileName();
            // The same file under another name is already where it belongs.
            if (!IsSameFile(file, target)) {
                if (QFileInfo::exists(target) &&
                    Prompt().Message(QStringLiteral("Перезаписать существующий файл ") + target + QStringLiteral("?"),
                                     QString(), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
                    return -1;
                QDir().mkpath(PackagesFolder());
                const WriteFailureLog log;
                if (!CopyFileOver(file, target)) {
                    ShowError(WithReason(QStringLiteral("Ошибка при копировании файла ") + file,
                                         WriteFailureText(log.Of(target))));
                    return -1;
                }
            }
            file = target;
        }
    }
    TPackInfo info = TAllCmd::ReadPackInfo(file);
    if (InPackagesFolder(file)) info.FileName = QFileInfo(file).fileName();
    cmds.AddPack(info);
    return cmds.PackCount - 1;
}

bool SaveCommandEdit(TAllCmd &cmds, int index, const QString &shortName, const QString &longName,
                     const QKeySequence &hotKey, const QString &macro) {
    TMyCmd *cmd = cmds.Command(index);
    if (!cmd || cmd->IsSeparator()) return false;
    cmd->ShortName = shortName;
    cmd->LongName = longName;
    cmd->HotKey = hotKey;
    QString text = macro;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\n', QStringLiteral("\r\n"));
    cmd->Marco = text;
    return TMyCmd::SaveToPackage(*cmd, cmd->PackFile);
}

QList<int> CommandsOfPackage(const TAllCmd &cmds, const QString &packName) {
    QList<int> found;
    for (int i = 0; i < cmds.Count(); ++i)
        if (cmds.Command(i)->PackName == packName) found.append(i);
    return found;
}
