// Reading a project file. The whole file is read and checked into a staging
// project first; only a file that reads completely, and whose project and
// root folders the user accepts, is copied to its backup, replaces the project's
// contents, is announced root by root (the project tree follows) and
// reattaches or reopens the tabs of its open items. A damaged or refused file
// changes nothing (its backup included); a damaged one is reported as such.
#include "model/ProjectEnv.h"
#include "model/ProjectEvents.h"
#include "model/ProjectHost.h"
#include "model/ProjectIo.h"
#include "model/ProjectKeys.h"
#include "model/prj25emu.h"
#include "model/SiteFence.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <exception>

namespace {
const QString kMagic = QStringLiteral("@ZRD2");
const QString kOldMagic = QStringLiteral("@ZRD");

// Why a name longer than a file name may be is refused; what: whose name.
QString TooLongName(const QString &what) {
    return QStringLiteral("имя %1 длиннее %2 байт").arg(what, QString::number(MaxFileNameBytes));
}

// The file cannot be loaded as it stands; line is the line of the file (from 1)
// where that showed, 0 for the INI part.
struct EDamaged {
    QString reason;
    qsizetype line = 0;
};
struct ETooManyInFile {};

class LineReader {
public:
    LineReader(const QStringList &lines, qsizetype pos) : lines_(lines), pos_(pos) {}
    // The date lines that could not be read, as "line number, text".
    std::vector<std::pair<qsizetype, QString>> badDates;
    bool AtEnd() const { return pos_ >= lines_.size(); }
    // The number (from 1) of the line read last.
    qsizetype LineNo() const { return pos_; }
    // The next line of a block; the end of the file inside a block is damage.
    const QString &Next() {
        if (AtEnd()) throw EDamaged{QStringLiteral("неожиданный конец файла"), pos_ + 1};
        return lines_[pos_++];
    }
    // A line whose absence harms nothing (the empty line that ends an item).
    void SkipOptional() {
        if (!AtEnd()) ++pos_;
    }
    // Moves past the next line that is exactly text; false at the end.
    bool SkipTo(const QString &text) {
        while (!AtEnd())
            if (lines_[pos_++] == text) return true;
        return false;
    }
    // The name of an item, a folder or a sub-folder: one plain name, never a
    // path (optional: the empty folder of an item in its root's own folder).
    const QString &NextName(const QString &what, bool optional = false) {
        const QString &line = Next();
        if (!(optional && line.isEmpty()) && !IsValidProjectName(line))
            throw EDamaged{FitsFileName(line) ? QStringLiteral("недопустимое имя ") + what : TooLongName(what), pos_};
        return line;
    }
    int NextInt() {
        const QString &line = Next();
        // An integer, maybe followed by blanks and more text on its line.
        const QString token = line.trimmed().section(QLatin1Char(' '), 0, 0);
        bool ok = false;
        const int v = token.toInt(&ok, 10);
        if (!ok) throw EDamaged{QStringLiteral("ожидалось целое число"), pos_};
        return v;
    }
    // A date that cannot be read is 0 (an item never uploaded) and noted.
    TDateTime NextDateTime() {
        const QString &line = Next();
        TDateTime v = 0;
        if (!TextToDateTime(line, v)) {
            badDates.emplace_back(pos_, line);
            v = 0;
        }
        return v;
    }

private:
    const QStringList &lines_;
    qsizetype pos_;
};

void CheckRange(int value, int count, const QString &what) {
    if (value < 0 || value >= count)
        throw EDamaged{QStringLiteral("недопустимое значение ") + what + QStringLiteral(" = ") + QString::number(value),
                       0};
}

// A stored path or file name whose parts become names on disk: a part longer
// than a file name may be names nothing, and the file is damaged.
void CheckNameLengths(const QString &path, const QString &key) {
    for (const QStringView part : QStringView(path).split(QLatin1Char('/')))
        if (!FitsFileName(part)) throw EDamaged{TooLongName(QStringLiteral("в ") + key), 0};
}

void CheckDecorationNames(const TDecoration &d, const QString &section) {
    CheckNameLengths(d.StyleFile, section + QStringLiteral(".StyleFile"));
    CheckNameLengths(d.BGImage, section + QStringLiteral(".BGImage"));
    for (const auto &[name, key] : {std::pair{&d.HeadIns, "HeadIns"}, std::pair{&d.BodyIns, "BodyIns"}})
        CheckNameLengths(QString(*name).replace(QLatin1Char('\\'), QLatin1Char('/')),
                         section + QLatin1Char('.') + QLatin1String(key));
}

bool AskWarning(const QString &text) {
    return Prompt().Message(text, QString(), MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
}

// Reads one root's folders and items from the text part.
void ReadRootBlocks(LineReader &rd, TProjectRoot &root, int i, int numDirs, int numUnits, int &total) {
    if (!rd.SkipTo(ProjectDirBlock(i))) throw EDamaged{QStringLiteral("нет блока ") + ProjectDirBlock(i), rd.LineNo()};
    for (int d = 0; d < numDirs; ++d) {
        auto dir = std::make_unique<TDir>();
        dir->Name = rd.NextName(QStringLiteral("каталога"));
        const int subCount = rd.NextInt();
        for (int k = 0; k < subCount; ++k) dir->SubDirs << rd.NextName(QStringLiteral("подкаталога"));
        root.Dirs.push_back(std::move(dir));
    }
    if (!rd.SkipTo(ProjectUnitBlock(i)))
        throw EDamaged{QStringLiteral("нет блока ") + ProjectUnitBlock(i), rd.LineNo()};
    const QString yes = QStringLiteral("TRUE");
    for (int j = 0; j < numUnits; ++j) {
        auto u = std::make_unique<TUnit>(0);   // every time is read below
        u->Name = rd.NextName(QStringLiteral("файла"));
        u->Dir = rd.NextName(QStringLiteral("каталога файла"), true);
        u->SubDir = rd.NextName(QStringLiteral("подкаталога файла"), true);
        u->Opened = rd.Next() == yes;
        rd.NextInt();   // the stored indices are replaced by positions
        rd.NextInt();
        u->Created = rd.NextDateTime();
        u->ModifiedTime = rd.NextDateTime();
        u->UploadTime = rd.NextDateTime();
        u->Published = rd.Next() == yes && root.Uploaded;
        // A type line that is not a number gives the first kind (HTML); a
        // number outside the file-type table cannot be shown or opened.
        bool typeOk = false;
        u->UnitType.TypeIndex = rd.Next().trimmed().toInt(&typeOk, 10);
        if (!typeOk) u->UnitType.TypeIndex = 0;
        if (u->UnitType.TypeIndex < 0 || u->UnitType.TypeIndex >= MaxUnitTypes)
            throw EDamaged{QStringLiteral("недопустимый тип файла"), rd.LineNo()};
        rd.SkipOptional();
        u->UnitIndex = j;
        u->RootIndex = i;
        u->FilePath = AddSlash(root.FullFolder) + AddSlash(u->Dir) + AddSlash(u->SubDir) + u->Name;
        if (++total > MaxProjectUnits) throw ETooManyInFile{};
        root.Units.push_back(std::move(u));
    }
}

// Reads the whole file into p and roots. False when the user refused to load
// it; EDamaged or ETooManyInFile when it cannot be loaded. notes: what the
// message pane is to show once the project has loaded.
bool ReadProjectText(const QStringList &lines, const QString &fileName, TProject &p,
                     std::vector<std::unique_ptr<TProjectRoot>> &roots, QStringList &notes) {
    // The INI part ends where the text part begins.
    // Every project file has the line that ends its INI part; a file without
    // it was cut short.
    const qsizetype over = lines.indexOf(QStringLiteral("[OverPart]"));
    if (over < 0) throw EDamaged{QStringLiteral("нет строки [OverPart]"), 0};
    qsizetype textStart = lines.indexOf(ProjectDirBlock(0), over + 1);
    if (textStart < 0) textStart = lines.size();
    const std::unique_ptr<IniFile> ini = IniFile::FromText(lines.mid(0, textStart).join(QLatin1Char('\n')));

    const QString generator = StoredGeneratorName(*ini);
    if (!generator.contains(QStringLiteral("QOR")) && !generator.contains(QStringLiteral("Kestova")) &&
        !AskWarning(QStringLiteral("Файл создан неизвестным приложением.\nПопытаться его загрузить?")))
        return false;
    if (StoredGeneratorVersion(*ini) != 3 &&
        !AskWarning(QStringLiteral("Файл создан иной версией программы.\nПопытаться его загрузить?")))
        return false;

    const int numRoots = ReadProjectKeys(*ini, p);
    if (!p.Path_Virtual) CheckNameLengths(p.GetRootDir(), QStringLiteral("ProjMainInfo.RootDir"));
    CheckDecorationNames(p.Decoration, QStringLiteral("ProjMainDecor"));

    // A project whose folder is the folder of its file takes that folder
    // before the project's own paths are made absolute; a relative project
    // folder (a file edited by hand) is read against the file's folder, so
    // that the project opens the same folders wherever the program started.
    const QString fileFolder = QFileInfo(fileName).absolutePath();
    if (p.Path_Virtual) p.SetRootDir(fileFolder);
    else if (QDir::isRelativePath(p.GetRootDir())) p.SetRootDir(QDir::cleanPath(AddSlash(fileFolder) + p.GetRootDir()));
    if (!p.Decoration.StyleFile.isEmpty()) p.Decoration.StyleFile.prepend(AddSlash(p.GetRootDir()));
    if (!p.Decoration.BGImage.isEmpty()) p.Decoration.BGImage.prepend(AddSlash(p.GetRootDir()));

    if (numRoots < 0) throw EDamaged{QStringLiteral("недопустимое значение Num_Roots"), 0};
    if (numRoots == 0) {
        // Nothing to point at; a value of an emptied project is let pass.
        if (p.Def_Root != 0 && p.Def_Root != -1) CheckRange(p.Def_Root, 1, QStringLiteral("Def_Root"));
        if (p.TemplateRootId != 0 && p.TemplateRootId != -1)
            CheckRange(p.TemplateRootId, 1, QStringLiteral("TemplateRootId"));
        p.Def_Root = 0;
        p.TemplateRootId = 0;
    } else {
        CheckRange(p.Def_Root, numRoots, QStringLiteral("Def_Root"));
        CheckRange(p.TemplateRootId, numRoots, QStringLiteral("TemplateRootId"));
    }

    // One root at a time, INI keys and text blocks, so that a count of roots
    // that the file does not hold ends at the file's end.
    LineReader rd(lines, textStart);
    int total = 0;
    for (int i = 0; i < numRoots; ++i) {
        auto root = std::make_unique<TProjectRoot>();
        const QString s = ProjectRootSection(i);
        const TStoredRootCounts counts = ReadRootKeys(*ini, s, *root);
        root->RootID = i;
        CheckRange(root->RootType, MaxRootType + 1, s + QStringLiteral(".RootType"));
        if (counts.units < 0 || counts.dirs < 0)
            throw EDamaged{QStringLiteral("недопустимое число файлов или каталогов в ") + s, 0};
        CheckNameLengths(root->RootDir, s + QStringLiteral(".RootDir"));
        CheckDecorationNames(root->Decoration, s);
        // Every command acts inside the roots: a root outside the project
        // folder would take them anywhere.
        if (!IsRootDirInsideProject(root->RootDir))
            throw EDamaged{QStringLiteral("каталог корня вне каталога проекта: ") + s + QStringLiteral(".RootDir = ") +
                               root->RootDir,
                           0};
        root->FullFolder = AddSlash(p.GetRootDir()) + root->RootDir;
        if (!root->Decoration.StyleFile.isEmpty()) root->Decoration.StyleFile.prepend(AddSlash(root->FullFolder));
        if (!root->Decoration.BGImage.isEmpty()) root->Decoration.BGImage.prepend(AddSlash(root->FullFolder));
        ReadRootBlocks(rd, *root, i, counts.dirs, counts.units, total);
        roots.push_back(std::move(root));
    }
    for (const auto &[line, text] : rd.badDates)
        notes << QStringLiteral("Файл проекта %1, строка %2: дата \"%3\" не распознана и заменена нулём.")
                     .arg(fileName, QString::number(line), text);
    return true;
}

// A project folder, or a root's folder, outside the folder of the project
// file takes the project's commands over many files (replace in all files,
// delete from disk) there: such a folder (links followed: a root that is a
// link to /etc is /etc) is loaded only when the user agrees, asked once for
// each such folder that does not lie in one agreed to before. No is the
// default button, so that Enter leaves the project unloaded. A project whose
// folder is its file's folder (Path_Virtual) is asked about its roots only.
bool AcceptProjectFolders(const TProject &p, const std::vector<std::unique_ptr<TProjectRoot>> &roots,
                          const QString &fileName) {
    QStringList folders, whose;
    if (!p.Path_Virtual) {
        folders << p.GetRootDir();
        whose << QStringLiteral("Каталог проекта");
    }
    for (const auto &root : roots) {
        folders << root->FullFolder;
        whose << QStringLiteral("Каталог корня \"%1\"").arg(root->RootAlias);
    }
    const QStringList outside = FoldersOutsideProjectFile(folders, fileName);
    for (qsizetype i = 0; i < outside.size(); ++i) {
        if (outside[i].isEmpty()) continue;
        const QString text = whose[i] + QStringLiteral(" находится вне каталога, в котором лежит файл проекта:\n") +
                             outside[i] +
                             QStringLiteral("\nКоманды проекта будут читать и изменять файлы в этом каталоге.\n"
                                            "Загрузить проект?");
        if (Prompt().MessageWithDefault(text, QString(), MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No) !=
            MsgResult::Yes)
            return false;
    }
    return true;
}

// Reattaches or reopens the tabs of a loaded root's open items. tabsFull:
// the tab limit was reached; no more tabs open.
void ReopenTabs(TProjectRoot &root, int i, bool &tabsFull) {
    IProjectHost *host = ProjectHost();
    if (!host) return;
    for (const auto &up : root.Units) {
        TUnit &u = *up;
        if (!u.Opened) continue;
        if (!root.HoldsPath(u.FilePath)) {
            u.Opened = false;   // never a tab for a file outside the root
            continue;
        }
        if (TProjEditor ed = host->FindEditorByFileName(u.FilePath)) {
            host->SetEditorUnit(ed, {.Root = i, .Unit = u.UnitIndex});
            continue;
        }
        if (!tabsFull && host->EditorCount() >= MaxEditorTabs) tabsFull = true;
        if (tabsFull) {
            u.Opened = false;
            continue;
        }
        try {
            u.Opened = host->OpenFileInTab(u.FilePath, {.Root = i, .Unit = u.UnitIndex});
        } catch (const std::exception &) {
            // The main window refuses more tabs: stop reopening.
            tabsFull = true;
            u.Opened = false;
        }
    }
}
}   // namespace

bool TProject::LoadFromFile(const QString &fileName) {
    if (fileName.isEmpty()) return false;
    FileName = fileName;

    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        ShowError(QStringLiteral("Не удалось открыть файл \"%1\".").arg(fileName));
        return false;
    }
    QStringList lines = ProjectSplitLines(DecodeOwnFile(bytes));
    if (!lines.isEmpty() && lines.front() == kOldMagic) {
        if (!AskWarning(fileName + QStringLiteral(":") +
                        QStringLiteral(" файл устаревшей версии.\nКонвертировать в новый формат?")))
            return false;
        if (!ConvertOldProject(this, fileName)) return false;
        if (!ReadWholeFile(fileName, bytes)) {
            ShowError(QStringLiteral("Не удалось открыть файл \"%1\".").arg(fileName));
            return false;
        }
        lines = ProjectSplitLines(DecodeOwnFile(bytes));
    }

    TProject staged(Project_Alias, Project_Author, FileName, ProjUrl, Path_Virtual);
    staged.CopyFieldsFrom(*this);
    std::vector<std::unique_ptr<TProjectRoot>> roots;
    QStringList notes;
    try {
        if (!ReadProjectText(lines, fileName, staged, roots, notes)) return false;
    } catch (const EDamaged &e) {
        QString text =
            QStringLiteral("Файл проекта повреждён и не может быть загружен:\n") + fileName + QLatin1Char('\n');
        if (e.line > 0) text += QStringLiteral("строка ") + QString::number(e.line) + QStringLiteral(": ");
        ShowError(text + e.reason);
        return false;
    } catch (const ETooManyInFile &) {
        ShowError(TooManyUnitsMessage());
        return false;
    }

    if (!AcceptProjectFolders(staged, roots, fileName)) return false;

    // Only a file that loads is kept as the backup copy, so that a damaged
    // file never replaces a good copy; a failed copy is ignored.
    if (ProjectEnv().Backups) {
        const QFileInfo fi(fileName);
        const QString backup = fi.absolutePath() + QStringLiteral("/Backup_of_") + fi.fileName();
        if (!IsSameFile(fileName, backup)) WriteNarrowCopyOf(fileName, backup, bytes);
    }

    // The file read completely: it becomes the project.
    CopyFieldsFrom(staged);
    Roots.clear();
    AnnounceProjectChange(this, [this](IProjectObserver &o) { o.ProjectOpened(*this); });
    bool tabsFull = false;
    for (auto &r : roots) {
        TProjectRoot *root = r.get();
        AddRoot(r, true);   // announces the root with its folders and items
        ReopenTabs(*root, root->RootID, tabsFull);
    }
    RewriteAll = true;
    Modified = false;
    ClearStaleTempFiles();
    if (IProjectHost *host = ProjectHost())
        for (const QString &note : notes) host->AddMessage(note, fileName, 0, 0, {});
    return true;
}

void TProject::ClearStaleTempFiles() const {
    QSet<QString> folders;
    if (!FileName.isEmpty()) folders.insert(QFileInfo(FileName).absolutePath());
    for (const auto &root : Roots) {
        folders.insert(AbsoluteCleanPath(root->FullFolder));
        for (const auto &dir : root->Dirs) {
            const QString folder = AddSlash(root->FullFolder) + dir->Name;
            folders.insert(AbsoluteCleanPath(folder));
            for (const QString &sub : dir->SubDirs) folders.insert(AbsoluteCleanPath(AddSlash(folder) + sub));
        }
        for (const auto &unit : root->Units) folders.insert(QFileInfo(unit->FilePath).absolutePath());
    }
    for (const QString &folder : folders) RemoveStaleTempFiles(folder);
}
