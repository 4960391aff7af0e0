#include "projectdlg/newproj_core.h"

#include "model/Users.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include "utilities/zltprocs.h"
#include "projectdlg/decoration_core.h"
#include "projectdlg/pagewriter_core.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
const QString CRLF = QStringLiteral("\r\n");

std::unique_ptr<TUnit> NewItem(TProjectRoot &root, const QString &path, int type, bool opened) {
    auto unit = std::make_unique<TUnit>();
    unit->Name = QFileInfo(path).fileName();
    unit->RootIndex = root.RootID;
    unit->UnitType.TypeIndex = type;
    unit->Opened = opened;
    unit->FilePath = path;
    unit->UnitIndex = root.NumUnits();
    unit->Published = root.Uploaded;
    return unit;
}

bool AddItem(TProjectRoot &root, const QString &path, int type, bool opened) {
    if (root.UnitPathExists(path)) return true;
    auto unit = NewItem(root, path, type, opened);
    try {
        return CurProject->AddUnit(unit, &root);
    } catch (const ETooManyUnits &) {
        return false;
    }
}

QString FileNamePart(const QString &text) { return QFileInfo(QString(text).replace(u'\\', u'/')).fileName(); }

QString Fail(const QString &text) {
    ShowError(text);
    return text;
}
}   // namespace

QString CheckRootNames(const TNewProjectSpec &s) {
    QSet<QString> seen;
    const auto add = [&](const QString &name) -> QString {
        if (name.isEmpty()) return QStringLiteral("-");
        if (!IsPlainFileName(name)) return BadRootFolder;
        if (seen.contains(name.toLower())) return RootNameTaken;
        seen.insert(name.toLower());
        return QString();
    };
    if (s.DefRootType < 0) return QStringLiteral("-");
    if (QString e = add(s.DefRootName); !e.isEmpty()) return e;
    for (const TExtraRootSpec *r : {&s.Cgi, &s.Ftp, &s.Img}) {
        if (!r->Ticked) continue;
        if (r->Name.isEmpty() || (s.Domains == 1 && r->Host.isEmpty())) return QStringLiteral("-");
        if (QString e = add(r->Name); !e.isEmpty()) return e;
    }
    return QString();
}

QString CheckFrameNames(const TNewProjectSpec &s) {
    if (!s.UseFrames) return QString();
    const TFrameSpec *f = s.Frames.Frames;
    if (f[0].Name.isEmpty() || f[0].Size.isEmpty()) return QStringLiteral("-");
    for (int i = 1; i < 4; ++i)
        if (f[i].Shown && (f[i].Name.isEmpty() || f[i].Size.isEmpty())) return QStringLiteral("-");
    if (s.Frames.Hidden && s.Frames.HiddenName.isEmpty()) return QStringLiteral("-");
    QStringList names{f[0].Name};
    for (int i = 1; i < 4; ++i)
        if (f[i].Shown) names << f[i].Name;
    if (s.Frames.Hidden) names << s.Frames.HiddenName;
    if (QSet<QString>(names.begin(), names.end()).size() != names.size())
        return QStringLiteral("Имена фреймов должны быть уникальны!");
    return QString();
}

QString MissingFrameFilesQuestion(const TNewProjectSpec &s) {
    if (!s.UseFrames) return QString();
    QString text = QStringLiteral("Для");
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (s.Frames.Frames[i].Shown && s.Frames.Frames[i].File.isEmpty()) {
            text += u' ' + s.Frames.Frames[i].Name + u',';
            any = true;
        }
    if (s.Frames.Hidden && s.Frames.HiddenFile.isEmpty()) {
        text += u' ' + s.Frames.HiddenName + u' ';
        any = true;
    }
    if (!any) return QString();
    if (text.endsWith(u',')) text[text.size() - 1] = u' ';
    return text + QStringLiteral(" имя файла не указано.\n\rПродолжить?");
}

bool WriteDefaultPage(TProjectRoot &root, const QString &fileName, const QString &title, const TNewProjectSpec &s) {
    THtmlPageInput in;
    in.Lowercase = s.Lowercase;
    in.Title = title;
    in.InsDocType = true;
    in.Doctype = s.Doctype;
    in.InsCharset = s.AddCharset;
    in.Charset = s.Charset;
    in.KeyChk = s.KeyChk;
    in.Keywords = s.Keywords;
    in.DescrChk = s.DescrChk;
    in.Description = s.Description;
    in.Author = s.Author;
    in.InProject = true;
    in.Decor = s.Decor;
    in.Decor.BgPicture = root.Decoration.BGImage;
    in.Decor.StyleFile = root.Decoration.StyleFile;
    in.Decor.ExportCSS = false;
    in.CSSinFile = s.CSSinFile && !root.Decoration.StyleFile.isEmpty();
    if (in.CSSinFile) in.Decor.ExportCSS = true;
    if (!WriteWholeFile(fileName, EncodeGeneratedPage(BuildHtmlPageText(in), in.Charset))) return false;
    return AddItem(root, fileName, 0, true);
}

namespace {
// What one build of a new project shares between its steps. Each step
// returns the error text, empty when it succeeded.
struct TNewProjectRun {
    const TNewProjectSpec &Spec;
    const TPageMaker &MakePage;
    const TFileAdder &AddFile;
    const WriteFailureLog &Writes;   // why a file a step wrote could not be written
    TProjectRoot *First = nullptr;   // the default root
    TProjectRoot *Template = nullptr;   // the template root
    QString StartPage{};   // the start page's full path
    bool KeepStartPage = false;   // the user keeps the start page the folder holds
};

// Makes the project object as CurProject, with its name, author, file,
// address, folder and FTP settings.
QString CreateProject(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    try {
        CurProject = new TProject(s.Alias.isEmpty() ? QStringLiteral("Untitled") : s.Alias, s.Author, s.FileName, s.WWW,
                                  s.StorePath);
        CurProject->SetRootDir(s.Folder);
        CurProject->FTPInfo.Assign(s.FTPInfo);
    } catch (const std::exception &) {
        CloseProject();
        return Fail(QStringLiteral("Внутренняя ошибка при попытке создания проекта"));
    }
    return QString();
}

// Copies the wizard's page defaults, keywords, insert files and charset into
// the project's page defaults.
QString StoreDecoration(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    const TDecorValues &v = s.Decor;
    TDecoration &d = CurProject->Decoration;
    d.BGColor = v.BgColor;
    d.BGImage = v.BgPicture;
    d.DefBGPosX = v.BgHorizPos;
    d.DefBGPosY = v.BgVertPos;
    d.DefBGRepeat = v.BgRepeat;
    d.DefBgNoScroll = v.BgFixed;
    d.LinkStyle = v.LinkColor;
    d.ALinkStyle = v.ALinkColor;
    d.VLinkStyle = v.VLinkColor;
    d.HLinkStyle = v.HLinkColor;
    d.DefLinkUnderline = v.UnderlineLinks;
    d.DefHLinkRev = v.HoverReverse;
    d.DefFontName = v.FontName;
    d.DefFontSize = int(std::lround(v.FontSize));
    d.DefFontSzType = v.FontUnit;   // kept, so that later pages write a unit
    d.TextStyle = v.TextColor;
    d.Description = s.Description;
    d.Keywords = s.Keywords;
    d.UseCSS = v.UseCSS;
    d.HeadIns = s.ToHead ? FileNamePart(s.HeadFile) : QString();
    d.BodyIns = s.ToBody ? FileNamePart(s.BodyFile) : QString();
    d.CodePageName = s.Charset;
    d.CodePage = CharsetNameToCode(s.Charset);
    d.AddCharset = !s.AddCharset ? 0 : s.CharsetOnFtp ? 2 : 1;
    d.ConvertOnFtp = s.ConvertOnFtp;
    if (s.CSSinFile) d.StyleFile = FileNamePart(s.Decor.StyleFile);
    return QString();
}

// One root to make.
struct TNewRoot {
    QString Alias;
    int Kind = RootKindWWW;
    bool Uploaded = true;
    QString URL{};
    bool FullPath = false;
    bool CopyFtp = false;   // the root takes the project's FTP settings
    bool KeepFileIds = false;   // the root keeps the project's style-sheet and picture ids
};

// Appends a root with the project's page defaults and makes its folder;
// null (after the error) when it cannot be made.
TProjectRoot *MakeRoot(TProject &p, const TNewRoot &r) {
    auto root = std::make_unique<TProjectRoot>();
    root->RootAlias = r.Alias;
    root->RootType = r.Kind;
    root->Uploaded = r.Uploaded;
    root->RootURL = r.URL;
    root->FullPath = r.FullPath;
    root->RootDir = r.Alias;
    root->Decoration.Assign(p.Decoration);
    root->Decoration.CSSFileID = r.KeepFileIds && !p.Decoration.StyleFile.isEmpty() ? 1 : -1;
    if (!r.KeepFileIds) root->Decoration.IMGFileID = -1;
    if (r.CopyFtp) root->FTPInfo.Assign(p.FTPInfo);
    TProjectRoot *raw = root.get();
    if (!IsPlainFileName(r.Alias) || !p.AddRoot(root, true) || !QDir().mkpath(raw->FullFolder)) {
        ShowError(QStringLiteral("Внутренняя ошибка при попытке создания корня \"") + r.Alias + u'"');
        return nullptr;
    }
    return raw;
}

// The default root, the ticked extra roots and the template root, each with
// its folder.
QString CreateRoots(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TProject &p = *CurProject;
    const bool extras = s.Cgi.Ticked || s.Ftp.Ticked || s.Img.Ticked;
    if (extras && s.Domains < 0) return Fail(QStringLiteral("Сначала определите информацию о домене!"));
    run.First = MakeRoot(
        p, {.Alias = s.DefRootName, .Kind = s.DefRootType, .URL = s.WWW, .CopyFtp = true, .KeepFileIds = true});
    if (!run.First) return QStringLiteral("root");
    const std::pair<const TExtraRootSpec *, int> extra[] = {
        {&s.Cgi, RootKindCgi}, {&s.Ftp, RootKindFtp}, {&s.Img, RootKindImages}};
    for (const auto &[r, kind] : extra)
        if (r->Ticked && !MakeRoot(p, {.Alias = r->Name,
                                       .Kind = kind,
                                       .URL = r->Host,
                                       .FullPath = s.Domains == 0,
                                       .CopyFtp = s.Domains == 1}))
            return QStringLiteral("root");
    run.Template =
        MakeRoot(p, {.Alias = QStringLiteral("Шаблон"), .Kind = RootKindTemplate, .Uploaded = false, .FullPath = true});
    if (!run.Template) return QStringLiteral("root");
    p.TemplateRootId = run.Template->RootID;
    return QString();
}

// A background picture named outside a style sheet joins the project: a
// picture no root holds yet is added where the user puts it, and the link
// to it is made from the first root's folder.
void AttachBackground(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TProject &p = *CurProject;
    if (s.Decor.BgPicture.isEmpty() || s.Decor.ExportCSS || !QFileInfo(s.Decor.BgPicture).isFile()) return;
    int holder = p.IndexOfRootByPath(s.Decor.BgPicture);
    QString path = s.Decor.BgPicture;
    if (holder < 0) {
        path = run.AddFile ? run.AddFile(*run.First, s.Decor.BgPicture, PictureFileType) : QString();
        holder = path.isEmpty() ? -1 : p.IndexOfRootByPath(path);
    }
    if (TUnit *pic = holder >= 0 ? p.FindUnitByPath(holder, path) : nullptr) {
        p.Decoration.IMGFileID = p.GetRoot(holder)->IndexOfUnit(pic);
        p.Decoration.BGImage =
            AddURLSlash(QDir(run.First->FullFolder).relativeFilePath(QFileInfo(path).path())) + pic->Name;
        if (p.Decoration.BGImage.startsWith(QLatin1String("./"))) p.Decoration.BGImage.remove(0, 2);
    }
}

// The style sheet in the first root: the user's file copied there, or the
// page defaults' rules written there; it becomes the project's sheet.
QString WriteStyleSheet(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TProject &p = *CurProject;
    const QString sheetName = FileNamePart(s.Decor.StyleFile);
    if (!s.CSSinFile || sheetName.isEmpty()) return QString();
    const QString sheet = AddSlash(run.First->FullFolder) + sheetName;
    const QString named = QDir::isAbsolutePath(s.Decor.StyleFile) ? s.Decor.StyleFile : QString();
    if (s.Decor.ExportCSS) {
        if (!named.isEmpty() && QFileInfo(named).isFile() && !IsSameFile(named, sheet)) {
            if (QFileInfo::exists(sheet) && !AskOverwrite(sheet)) return QStringLiteral("sheet");
            if (!CopyFileOver(named, sheet)) return Fail(SaveErrorMessage(sheet, run.Writes.Of(sheet)));
        }
    } else {
        if (QFileInfo::exists(sheet) && !AskOverwrite(sheet)) return QStringLiteral("sheet");
        TDecorValues rules = s.Decor;
        rules.BgPicture = p.Decoration.BGImage;
        if (!WriteWholeFile(sheet, EncodeGeneratedPage(BuildStyleRules(rules, true) + CRLF)))
            return Fail(SaveErrorMessage(sheet, run.Writes.Of(sheet)));
    }
    if (QFileInfo::exists(sheet)) {
        AddItem(*run.First, sheet, StyleSheetFileType, false);
        p.Decoration.CSSFileID = run.First->IndexOfUnitPath(sheet);
    }
    return QString();
}

// The background picture first, since the sheet's rules link to it; then
// the style sheet.
QString CreateStyleFiles(TNewProjectRun &run) {
    AttachBackground(run);
    return WriteStyleSheet(run);
}

// Keywords, description, the insert files (copied into the template root as
// its items) and the charset; then every root takes the project's page
// defaults, keeping its own file ids.
QString StoreLocalization(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TProject &p = *CurProject;
    p.Decoration.Keywords = s.KeyChk ? (s.Keywords.isEmpty() ? QStringLiteral(" ") : s.Keywords) : QString();
    p.Decoration.Description = s.DescrChk ? (s.Description.isEmpty() ? QStringLiteral(" ") : s.Description) : QString();
    for (const auto &[ticked, file] : {std::pair{s.ToHead, s.HeadFile}, std::pair{s.ToBody, s.BodyFile}}) {
        if (!ticked || file.isEmpty()) continue;
        const QString target = AddSlash(run.Template->FullFolder) + FileNamePart(file);
        if (!IsSameFile(file, target) && !CopyFileOver(file, target))
            return Fail(SaveErrorMessage(target, run.Writes.Of(target)));
        AddItem(*run.Template, target, 0, false);
    }
    // The charset's own code page: the roots agree and recoding on upload works.
    p.Decoration.CodePage = CharsetNameToCode(s.Charset);
    for (const auto &root : p.Roots) {
        const int css = root->Decoration.CSSFileID, img = root->Decoration.IMGFileID;
        root->Decoration.Assign(p.Decoration);
        root->Decoration.CSSFileID = root.get() == run.First ? p.Decoration.CSSFileID : css;
        root->Decoration.IMGFileID = root.get() == run.First ? p.Decoration.IMGFileID : img;
    }
    return QString();
}

// A page that is there when its step ends is an item of the first root; a
// page the user chose not to write (a cancelled page wizard) is left out.
void AdoptPage(TProjectRoot &first, const QString &page) {
    if (QFileInfo(page).isFile()) AddItem(first, page, 0, true);
}

// Where the start page goes, and whether the user keeps the one the folder
// holds. Asked before any frame page is written.
QString AskToKeepStartPage(TNewProjectRun &run) {
    const QString htmlExt = AppOwner ? AppOwner->FilesOpt.GetDefExt(0) : QStringLiteral("html");
    run.StartPage = AddSlash(run.First->FullFolder) + QStringLiteral("index.") +
                    (htmlExt.isEmpty() ? QStringLiteral("html") : htmlExt);
    run.KeepStartPage = QFileInfo::exists(run.StartPage) && !AskOverwrite(run.StartPage);
    return QString();
}

// The shown frames (and the hidden one) join the project's frame list, each
// with its page. A frame page named by a full path of an existing file joins
// the project through the add-files dialog; any other name is a page of the
// first root, written there unless it is there already (a bare name is never
// looked up in the working folder). The start page's SRC values stay as the
// user typed them.
QString CreateFramePages(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TProject &p = *CurProject;
    if (!s.UseFrames) return QString();
    TFrameSpec all[5];
    for (int i = 0; i < 4; ++i) all[i] = s.Frames.Frames[i];
    all[4].Name = s.Frames.HiddenName;
    all[4].File = s.Frames.HiddenFile;
    all[4].Shown = s.Frames.Hidden;
    for (const TFrameSpec &f : all) {
        if (!f.Shown) continue;
        p.Frame_List << f.Name;
        if (f.File.isEmpty()) continue;   // a frame without a file gets no page
        if (QFileInfo(f.File).isAbsolute() && QFileInfo(f.File).isFile()) {
            if (run.AddFile) run.AddFile(*run.First, f.File, 0);
            continue;
        }
        const QString page = AddSlash(run.First->FullFolder) + FileNamePart(f.File);
        if (!QFileInfo::exists(page)) run.MakePage(*run.First, page, p.Project_Alias);
        AdoptPage(*run.First, page);
    }
    return QString();
}

// The frameset page with the text for browsers without frames: the file the
// user chose, else the shipped one.
QString WriteFramesetPage(TNewProjectRun &run) {
    const TNewProjectSpec &s = run.Spec;
    TFramesetInput in = s.Frames;
    in.Doctype = s.Doctype;
    in.Lowercase = s.Lowercase;
    QString noframesFile = AppDir() + QStringLiteral("templates/noframes.txt");
    if (!s.NoFramesFile.isEmpty() && QFileInfo(s.NoFramesFile).isFile()) noframesFile = s.NoFramesFile;
    QByteArray noframes;
    if (!ReadWholeFile(noframesFile, noframes)) return Fail(QStringLiteral("Ошибка при чтении файла ") + noframesFile);
    in.NoFramesText = DecodeDocument(noframes);
    while (in.NoFramesText.endsWith(u'\n') || in.NoFramesText.endsWith(u'\r')) in.NoFramesText.chop(1);
    if (!WriteWholeFile(run.StartPage, EncodeGeneratedPage(BuildFramesetText(in))))
        return Fail(SaveErrorMessage(run.StartPage, run.Writes.Of(run.StartPage)));
    return QString();
}

// The start page, an item of the first root: the one the user keeps, the
// frameset when there are frames, else a page of the page wizard.
QString WriteStartPage(TNewProjectRun &run) {
    if (run.KeepStartPage) {
        AdoptPage(*run.First, run.StartPage);
    } else if (!CurProject->Frame_List.isEmpty()) {
        if (QString error = WriteFramesetPage(run); !error.isEmpty()) return error;
        AdoptPage(*run.First, run.StartPage);
    } else {
        run.MakePage(*run.First, run.StartPage, CurProject->Project_Alias);
        AdoptPage(*run.First, run.StartPage);
    }
    return QString();
}

// The project file is written once, whole: a file of that name is replaced
// only by the complete new one.
QString WriteProjectFile(TNewProjectRun &run) {
    const QString &fileName = run.Spec.FileName;
    CurProject->RewriteAll = true;
    QString why;
    if (!CurProject->SaveToFile(fileName, &why)) return Fail(SaveErrorMessage(fileName, why));
    return QString();
}
}   // namespace

QString BuildNewProject(const TNewProjectSpec &s, const TPageMaker &makePage, const TFileAdder &addFile) {
    // A project a failed earlier run made is closed before a new one is made.
    if (CurProject) CloseProject();
    const WriteFailureLog writes;   // why a file written by any step could not be written
    TNewProjectRun run{s, makePage, addFile, writes};
    using Step = QString (*)(TNewProjectRun &);
    const Step steps[] = {CreateProject,      StoreDecoration,  CreateRoots,    CreateStyleFiles, StoreLocalization,
                          AskToKeepStartPage, CreateFramePages, WriteStartPage, WriteProjectFile};
    for (const Step step : steps)
        if (QString error = step(run); !error.isEmpty()) return error;
    return QString();
}
