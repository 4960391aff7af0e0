#include "model/prj25emu.h"
#include "model/ProjectEnv.h"
#include "model/ProjectIo.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/RStrLib.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
const QString kExtEnd = QStringLiteral("[/ZRD EXTENDED]");
const QString kInvalidOperation = QStringLiteral("Windows выполнила недопустимую операцию.");
const QString kTrue = QStringLiteral("TRUE");   // the only true value of an old flag

// The old file cannot be converted; shown to the user.
struct EOldDamaged {
    QString reason;
};

// The value of an old line: the text after its first "=", or the whole line.
QString Value(const QString &line) {
    const qsizetype p = line.indexOf(QLatin1Char('='));
    return p < 0 ? line : line.mid(p + 1);
}

// A folder name without trailing separators, "/" separated.
QString FolderName(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.endsWith(QLatin1Char('/'))) name.chop(1);
    return name;
}

// A folder or file name of the old file: one plain name, never a path
// (optional: an empty folder of a file).
QString CheckedName(const QString &name, const QString &what, bool optional = false) {
    if (!(optional && name.isEmpty()) && !IsValidProjectName(name))
        throw EOldDamaged{QStringLiteral("недопустимое имя ") + what + QStringLiteral(" \"") + name + QLatin1Char('"')};
    return name;
}

// A date of the old file; unreadable gives now; years after 2050 go back 100.
TDateTime OldDate(const QString &text) {
    TDateTime v = 0;
    if (!TextToDateTime(text.trimmed(), v)) v = Now();
    return FixCenturyDate(v);
}

class OldReader {
public:
    explicit OldReader(const QStringList &lines) : lines_(lines) {}
    bool AtEnd() const { return pos_ >= lines_.size(); }
    const QString &Peek() const { return lines_[pos_]; }
    void Skip() { ++pos_; }
    // The next line; the end of the file fails the conversion.
    const QString &Next() {
        if (AtEnd()) throw EOldDamaged{QStringLiteral("неожиданный конец файла")};
        return lines_[pos_++];
    }
    QString NextOrEmpty() { return AtEnd() ? QString() : lines_[pos_++]; }
    // Moves past the next line holding marker and returns it. Stops without
    // it at the end of the file and, when inExtended, in front of the line
    // that ends the extended part.
    bool Find(const QString &marker, bool inExtended, QString *found = nullptr) {
        while (!AtEnd()) {
            const QString &l = lines_[pos_];
            if (l.contains(marker)) {
                if (found) *found = l;
                ++pos_;
                return true;
            }
            if (inExtended && l.contains(kExtEnd)) return false;
            ++pos_;
        }
        return false;
    }
    // Ends a block of the extended part: true (and past it) at a line holding
    // endMarker; true in front of the end of the extended part or at the end
    // of the file; false inside the block.
    bool BlockEnds(const QString &endMarker) {
        if (AtEnd()) return true;
        if (Peek().contains(endMarker)) {
            ++pos_;
            return true;
        }
        return Peek().contains(kExtEnd);
    }

private:
    const QStringList &lines_;
    qsizetype pos_ = 0;
};

// The text lines of a block up to its end marker.
QString ReadInsertText(OldReader &rd, const QString &marker, const QString &endMarker) {
    QString text;
    if (!rd.Find(marker, true)) return text;
    while (!rd.BlockEnds(endMarker)) {
        const QString &l = rd.Next();
        if (!l.isEmpty() && !l.startsWith(QLatin1Char('['))) text += QLatin1Char('\n') + l;
    }
    return text;
}

// Reads the old file into old.Raw and keeps a copy of it as "<file>.bak".
// The copy comes first, so it exists whatever the parse finds; without it
// nothing is converted. False (with a message) when either fails.
bool ReadAndKeepBackup(TOldProject &old) {
    if (!ReadWholeFile(old.FileName, old.Raw)) {
        ShowError(QStringLiteral("Не удалось открыть файл \"%1\".").arg(old.FileName));
        return false;
    }
    const QString bak = old.FileName + QStringLiteral(".bak");
    if (!WriteNarrowCopyOf(old.FileName, bak, old.Raw)) {
        ShowError(QStringLiteral("Не удалось создать резервную копию \"%1\"; проект не преобразован.").arg(bak));
        return false;
    }
    return true;
}

// The page code, the value of the "[Project Files Write As]" line; a file
// without that line is no old project file.
void ReadPageCode(TOldProject &old, OldReader &rd) {
    QString line;
    if (!rd.Find(QStringLiteral("[Project Files Write As]"), false, &line))
        throw EOldDamaged{QStringLiteral("нет строки [Project Files Write As]")};
    bool ok = false;
    old.PageCode = Value(line).trimmed().toInt(&ok);
    if (!ok) old.PageCode = 1251;
}

// The settings that follow the page code, taken by position, and the site
// folder they name.
void ReadPositionalSettings(TOldProject &old, OldReader &rd) {
    QStringList v;
    for (int i = 0; i < 23; ++i) v << Value(rd.Next());
    old.SiteFolder = v[0];
    old.ExtraFolder = v[1];
    old.BGColor = v[3];
    old.BGImage = v[4];
    old.TextColor = v[5];
    old.LinkColor = v[6];
    old.VLinkColor = v[7];
    old.ALinkColor = v[8];
    old.Frameset = v[12] == kTrue;
    old.VirtualPath = v[16] == kTrue;
    // The site folder: the old file's folder for a virtual path, and also
    // when the stored folder is not a folder of this machine (a relative
    // path, or a Windows drive path), so that nothing is ever written
    // relative to the working folder.
    old.SiteFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (old.VirtualPath || QDir::isRelativePath(old.SiteFolder) || !QFileInfo(old.SiteFolder).isDir())
        old.SiteFolder = QFileInfo(old.FileName).absolutePath();
    old.SiteFolder = AddSlash(old.SiteFolder);
}

// The "[Project" lines that follow the settings; nothing of them is kept.
void SkipProjectLines(OldReader &rd) {
    while (!rd.AtEnd() && rd.Peek().contains(QStringLiteral("[Project"))) rd.Skip();
}

// The folder list between "[PROJECT FOLDERS/]" and "[/PROJECT FOLDERS]",
// then the extra folder without sub-folders.
void ReadFolders(TOldProject &old, OldReader &rd) {
    if (!rd.Find(QStringLiteral("[PROJECT FOLDERS/]"), false))
        throw EOldDamaged{QStringLiteral("нет строки [PROJECT FOLDERS/]")};
    for (;;) {
        const QString &l = rd.Next();
        if (l.contains(QStringLiteral("[/PROJECT FOLDERS]"))) break;
        TOldProject::Folder f;
        f.Name = CheckedName(FolderName(Value(l)), QStringLiteral("каталога"));
        const int subCount = Value(rd.Next()).trimmed().toInt();
        for (int k = 0; k < subCount; ++k)
            f.SubDirs << CheckedName(FolderName(Value(rd.Next())), QStringLiteral("подкаталога"));
        old.Folders.push_back(f);
    }
    if (!old.ExtraFolder.isEmpty())
        old.Folders.push_back({CheckedName(FolderName(old.ExtraFolder), QStringLiteral("каталога")), {}});
}

// The begin and finish dates and the project version; without the block
// both dates are now.
void ReadExtraInformation(TOldProject &old, OldReader &rd) {
    if (!rd.Find(QStringLiteral("[EXTRA INFORMATION/]"), true)) {
        old.BeginDate = old.FinishDate = Now();
        return;
    }
    old.BeginDate = OldDate(Value(rd.NextOrEmpty()));
    old.FinishDate = OldDate(Value(rd.NextOrEmpty()));
    bool ok = false;
    old.Version = Value(rd.NextOrEmpty()).trimmed().toInt(&ok);
    if (!ok) old.Version = 1;
}

// The frame names of a frameset project. An unreadable frame count asks
// whether to go on without frames; false when the user refuses.
bool ReadFrameset(TOldProject &old, OldReader &rd) {
    if (!old.Frameset || !rd.Find(QStringLiteral("GLOBAL FRAMESET"), true)) return true;
    bool ok = false;
    const int count = Value(rd.NextOrEmpty()).trimmed().toInt(&ok);
    if (!ok) {
        if (Prompt().Message(QStringLiteral("Ошибка определения набора фреймов.\n\rПопытаться продолжить загрузку?"),
                             QString(), MsgIcon::Error, MsgButtons::YesNo) != MsgResult::Yes) {
            ShowError(kInvalidOperation);
            return false;
        }
        old.Frameset = false;
        return true;
    }
    for (int k = 0; k < count && !rd.AtEnd() && !rd.Peek().contains(kExtEnd); ++k) old.Frames << Value(rd.Next());
    return true;
}

// The head and body insert texts.
void ReadInsertTexts(TOldProject &old, OldReader &rd) {
    old.HeadText = ReadInsertText(rd, QStringLiteral("HEAD AUTOINSERT"), QStringLiteral("/HEAD AUTOINSERT"));
    old.BodyText = ReadInsertText(rd, QStringLiteral("BODY AUTOINSERT"), QStringLiteral("/BODY AUTOINSERT"));
}

// The last upload time and the FTP settings of the "FTP DATAINFO" block;
// without the block the last upload is now.
void ReadFtpData(TOldProject &old, OldReader &rd) {
    old.LastUpload = Now();
    if (!rd.Find(QStringLiteral("FTP DATAINFO"), true)) return;
    int k = 0;
    while (!rd.BlockEnds(QStringLiteral("/FTP DATAINFO")) && !rd.Peek().contains(QStringLiteral("FTP IMAGELIST")) &&
           !rd.Peek().contains(QStringLiteral("[Files]"))) {
        const QString &l = rd.Next();
        if (l.startsWith(QLatin1Char('['))) {
            k = 0;   // the block starts over
            continue;
        }
        const int field = k++;
        if (l.isEmpty()) continue;   // an empty line keeps the field
        const QString val = Value(l);
        bool ok = false;
        switch (field) {
        case 0: old.LastUpload = OldDate(val); break;
        case 1: old.FTPServer = val; break;
        case 2: old.FTPDir = val; break;
        case 4: old.FTPUser = val; break;
        case 5: old.FTPPass = val; break;
        case 6: old.FTPAccount = val; break;
        case 7: old.FTPSavePass = val == kTrue; break;
        case 8:
            old.FTPPort = val.trimmed().toInt(&ok);
            if (!ok) old.FTPPort = 21;
            break;
        default: break;
        }
    }
}

// The list of uploaded pictures; nothing of it is kept.
void SkipImageList(OldReader &rd) {
    if (rd.Find(QStringLiteral("FTP IMAGELIST"), true)) rd.Find(QStringLiteral("/FTP IMAGELIST"), true);
}

// The file list after "[Files]", seven lines a file. False (with a
// message) when the line is missing or its count unreadable.
bool ReadFileList(TOldProject &old, OldReader &rd) {
    QString line;
    if (!rd.Find(QStringLiteral("[Files]"), false, &line)) {
        ShowError(kInvalidOperation);
        return false;
    }
    bool ok = false;
    const int count = Value(line).trimmed().toInt(&ok);
    if (!ok || count < 0) {
        ShowError(kInvalidOperation);
        return false;
    }
    for (int j = 0; j < count; ++j) {
        TOldProject::File f;
        f.Name = CheckedName(Value(rd.Next()), QStringLiteral("файла"));
        f.Dir = CheckedName(FolderName(Value(rd.Next())), QStringLiteral("каталога файла"), true);
        f.SubDir = CheckedName(FolderName(Value(rd.Next())), QStringLiteral("подкаталога файла"), true);
        f.Opened = Value(rd.Next()) == kTrue;
        rd.Next();
        f.ModifiedTime = OldDate(Value(rd.Next()));
        f.OldType = OldTypeNameToIndex(Value(rd.Next()));
        old.Files.push_back(f);
        if (old.Files.size() > size_t(MaxProjectUnits)) break;   // refused by the caller anyway
    }
    return true;
}
}   // namespace

int OldTypeNameToIndex(const QString &typeName) {
    if (typeName.isEmpty() || typeName == QLatin1String("html")) return 0;
    if (typeName == QLatin1String("cgi")) return 1;
    if (typeName == QLatin1String("css")) return 2;
    if (typeName == QLatin1String("txt")) return 3;
    if (typeName == QLatin1String("img")) return 5;
    return 4;
}

int OldTypeToUnitType(int oldType) {
    switch (oldType) {
    case 0: return 0;
    case 1: return 5;
    case 2: return 1;
    case 3: return 10;
    case 5: return 11;
    default: return 17;
    }
}

void ConvertFileCodePage(const QString &fileName, int code) {
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) return;
    // A UTF-8 document is already in its final form.
    if (DetectDocumentEncoding(bytes) != DocEncoding::Cp1251) return;
    const QByteArray converted = ConvertCodePage(bytes, code);
    if (converted != bytes) WriteWholeFile(fileName, converted);
}

int TOldProject::ItemCount() const {
    return int(Files.size()) + (HeadText.isEmpty() ? 0 : 1) + (BodyText.isEmpty() ? 0 : 1);
}

bool TOldProject::LoadFromFile(const QString &fileName) {
    *this = TOldProject();
    FileName = fileName;
    if (!ReadAndKeepBackup(*this)) return false;
    const QStringList lines = ProjectSplitLines(DecodeOwnFile(Raw));
    OldReader rd(lines);
    try {
        ReadPageCode(*this, rd);
        ReadPositionalSettings(*this, rd);
        SkipProjectLines(rd);
        ReadFolders(*this, rd);
        ReadExtraInformation(*this, rd);
        if (!ReadFrameset(*this, rd)) return false;
        ReadInsertTexts(*this, rd);
        ReadFtpData(*this, rd);
        SkipImageList(rd);
        if (!ReadFileList(*this, rd)) return false;
    } catch (const EOldDamaged &e) {
        ShowError(QStringLiteral("Файл проекта повреждён и не может быть загружен:\n") + fileName + QLatin1Char('\n') +
                  e.reason);
        return false;
    }
    return true;
}

bool TOldProject::SaveAsProject(const QString &fileName) {
    const QString writeError = QStringLiteral("Error on write file data");
    const TDateTime now = Now();
    const TProjectEnv &env = ProjectEnv();
    QString author = env.UserFirstName + env.UserLastName;
    if (author.isEmpty()) author = env.LoginName;

    TProject p(RemoveFileExt(QFileInfo(fileName).fileName()), author, fileName, QString(), VirtualPath);
    p.Project_Version = Version;
    p.Date_Of_Begin = BeginDate;
    p.Date_Of_Finish = FinishDate;
    p.SetRootDir(SiteFolder);
    p.Def_Root = 0;
    p.Last_FTP = LastUpload;
    p.Frame_List = Frames;

    TFTPInfo ftp;
    ftp.FTPServer = FTPServer;
    ftp.FTPDir = FTPDir;
    ftp.FTPuser = FTPUser;
    ftp.FTPpass = FTPPass;
    ftp.FTPaccount = FTPAccount;
    ftp.FTPport = FTPPort;
    ftp.FTPsavepass = FTPSavePass;
    TDecoration deco;
    deco.BGColor = BGColor;
    deco.BGImage = BGImage;
    deco.TextStyle = TextColor;
    deco.LinkStyle = LinkColor;
    deco.VLinkStyle = VLinkColor;
    deco.ALinkStyle = ALinkColor;
    deco.CSSFileID = -1;
    deco.IMGFileID = -1;
    if (!HeadText.isEmpty()) deco.HeadIns = QStringLiteral("headins.txt");
    if (!BodyText.isEmpty()) deco.BodyIns = QStringLiteral("bodyins.txt");
    p.FTPInfo = ftp;
    p.Decoration = deco;

    auto imported = std::make_unique<TProjectRoot>();
    imported->RootAlias = QStringLiteral("Imported");
    imported->RootID = 0;
    imported->RootType = 0;
    imported->Uploaded = true;
    imported->FTPInfo = ftp;
    imported->Decoration = deco;
    for (const Folder &f : Folders) {
        auto d = std::make_unique<TDir>();
        d->Name = f.Name;
        d->SubDirs = f.SubDirs;
        imported->Dirs.push_back(std::move(d));
    }
    for (const File &f : Files) {
        auto u = std::make_unique<TUnit>(now);
        u->Name = f.Name;
        u->Dir = f.Dir;
        u->SubDir = f.SubDir;
        u->Opened = f.Opened;
        u->UnitIndex = imported->NumUnits();
        u->RootIndex = 0;
        u->Created = now - 100;
        u->ModifiedTime = f.ModifiedTime;
        u->UploadTime = LastUpload;
        u->Published = true;
        u->UnitType.TypeIndex = OldTypeToUnitType(f.OldType);
        imported->Units.push_back(std::move(u));
    }

    auto tmpl = std::make_unique<TProjectRoot>();
    tmpl->RootAlias = QStringLiteral("Template");
    tmpl->RootID = 1;
    tmpl->RootType = TemplateRootType;
    tmpl->RootDir = QStringLiteral("Template");
    tmpl->Uploaded = false;
    tmpl->FTPInfo = ftp;
    tmpl->Decoration = deco;

    // The head and body texts become files of the template folder, in the
    // encoding the old file had.
    const QString templateDir = SiteFolder + QStringLiteral("Template/");
    const bool utf8 = IsValidUtf8(Raw);
    auto addInsert = [&](const QString &name, const QString &text) {
        if (text.isEmpty()) return true;
        const QByteArray bytes = utf8 ? text.toUtf8() : EncodeCp1251(text);
        if (!QDir().mkpath(templateDir) || !WriteWholeFile(templateDir + name, bytes)) return false;
        auto u = std::make_unique<TUnit>(now);
        u->Name = name;
        u->Opened = false;
        u->UnitIndex = tmpl->NumUnits();
        u->RootIndex = 1;
        u->Created = now;
        u->ModifiedTime = now;
        u->UploadTime = LastUpload;
        u->Published = false;
        u->UnitType.TypeIndex = 0;
        tmpl->Units.push_back(std::move(u));
        return true;
    };
    if (!addInsert(QStringLiteral("headins.txt"), HeadText) || !addInsert(QStringLiteral("bodyins.txt"), BodyText)) {
        ShowError(writeError);
        return false;
    }
    QDir().mkpath(templateDir);

    p.Roots.push_back(std::move(imported));
    p.Roots.push_back(std::move(tmpl));
    p.TemplateRootId = 1;
    if (!p.WriteFileText(fileName, QString())) {
        ShowError(writeError);
        return false;
    }

    // The project file is written; now the text pages of an old code page are
    // recoded, each file once.
    if (PageCode == 8 || PageCode == 88 || PageCode == 866) {
        // Two names of one file (a link, a hard link) are one file, told
        // before any is recoded: a recoded file is a new one.
        QSet<QString> seen;
        QStringList once;
        for (const File &f : Files) {
            if (OldTypeToUnitType(f.OldType) >= FirstBinaryUnitType) continue;
            const QString path = SiteFolder + AddSlash(f.Dir) + AddSlash(f.SubDir) + f.Name;
            if (!PathLiesInside(path, SiteFolder) || !QFileInfo::exists(path)) continue;
            const QString identity = FileIdentity(path);
            if (seen.contains(identity)) continue;
            seen.insert(identity);
            once << path;
        }
        for (const QString &path : once) ConvertFileCodePage(path, PageCode);
    }
    return true;
}

bool ConvertOldProject(TProject *project, const QString &fileName) {
    TOldProject old;
    if (!old.LoadFromFile(fileName)) return false;
    if (old.ItemCount() > MaxProjectUnits) {
        ShowError(TooManyUnitsMessage());
        return false;
    }
    const QString bak = fileName + QStringLiteral(".bak");
    if (!old.SaveAsProject(fileName)) return false;
    if (project) {
        project->FileName = fileName;
        if (old.VirtualPath) project->SetRootDir(old.SiteFolder);
    }
    ShowMessage(QStringLiteral("Old project saved as ") + QLatin1Char('"') + bak + QLatin1Char('"'));
    return true;
}
