// The main window's preview and hand-over commands: previews of the active
// document in the built-in window or a browser, open-with on tree items,
// sending, the text tools, the charset menu, help and the maker's pages.
#include "utilities/MakerSite.h"
#include "mainwin/main_preview.h"

#include "mainwin/MyEdit.h"
#include "mainwin/ie.h"
#include "mainwin/main.h"
#include "mainwin/pref.h"
#include "mainwin/PlacedWindow.h"
#include "mainwin/srcview.h"
#include "model/SysUser.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/FtpJob.h"
#include "utilities/GoToWeb.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "utilities/RStrLib.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QToolBar>
#include <exception>

namespace {
const QString kNoSelection = QStringLiteral("В окне нет выделенного текста\nПрименить действие ко всему документу?");

struct TextToolEntry {
    const char *name;
    const char *caption;
    TextTool tool;
};

QString upper(const QString &s) { return s.toUpper(); }
QString lower(const QString &s) { return s.toLower(); }
QString capitalize(const QString &s) { return Capitalize(s, false); }
QString strictCapitalize(const QString &s) { return Capitalize(s, true); }

const TextToolEntry kTextTools[] = {
    {"ToUppercase1", "To &uppercase", upper},
    {"ToLowercase1", "To &lowercase", lower},
    {"Capitalize1", "&Capitalize", capitalize},
    {"StrictCapitalize1", "&Strict capitalize", strictCapitalize},
    {"HTMLtoLowercase1", "HTML tags to lo&wercase", HTMLTagsToLower},
    {"HTMLtoUppercase1", "HTML tags to upp&ercase", HTMLTagsToUpper},
    {"SymbolstoHTML1", "S&ymbols to HTML", SymbolsToHTML},
    {"HTMLtoSymbols1", "&HTML to symbols", HTMLToSymbols},
    {"StripHTMLtags1", "Strip HTML &tags", StripHTMLTags},
    {"RemoveExtraSpaces1", "&Remove extra spaces", RemoveExtraSpaces},
};

struct CharsetEntry {
    const char *name;
    const char *caption;
    ByteConversion forward, back;
};

const CharsetEntry kCharsets[] = {
    {"Win1251toKoi8R1", "Win-1251 → KOI8-R", Win1251ToKoi8R, Koi8RToWin1251},
    {"Koi8RtoWin12511", "KOI8-R → Win-1251", Koi8RToWin1251, Win1251ToKoi8R},
    {"Win1251toAlt8661", "Win-1251 → DOS 866", Win1251ToCp866, Cp866ToWin1251},
    {"Alt866toWin12511", "DOS 866 → Win-1251", Cp866ToWin1251, Win1251ToCp866},
    {"Win1251toIso885951", "Win-1251 → ISO-8859-5", Win1251ToIso88595, Iso88595ToWin1251},
    {"Iso88595toWin12511", "ISO-8859-5 → Win-1251", Iso88595ToWin1251, Win1251ToIso88595},
    {"Win1251toMacCyr1", "Win-1251 → Mac Cyrillic", Win1251ToMacCyr, MacCyrToWin1251},
    {"MacCyrtoWin12511", "Mac Cyrillic → Win-1251", MacCyrToWin1251, Win1251ToMacCyr},
    {"Win1251toKoi8U1", "Win-1251 → KOI8-U", Win1251ToKoi8U, Koi8UToWin1251},
    {"Koi8UtoWin12511", "KOI8-U → Win-1251", Koi8UToWin1251, Win1251ToKoi8U},
};

QAction *namedAction(QObject *owner, const char *name, const QString &text) {
    auto *a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The browser for a path: the configured program, or the desktop's default
// program for HTML pages when there is none here (with its own arguments).
// Empty when there is no default either.
QString browserCommand(const QString &path, QStringList &args) {
    if (!IsMissingWindowsProgram(path)) return path;
    const QString program = SplitCommandLine();
    args = SplitCommandArguments(ProgramParams);
    return program;
}

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}   // namespace

// ------------------------------------------------------------ pure pieces

QString PreviewAddress(const TMyEdit &editor, const TProject *project, bool fastWeb, bool &upload) {
    upload = false;
    if (fastWeb && project && editor.IsProjectDocument()) {
        const TUnitPlace place = editor.Place();
        const TUnit *unit = project->GetUnit(place);
        if (unit && unit->Published) {
            upload = true;
            return project->GetUnitURL(place.Root, place.Unit);
        }
    }
    return editor.FileName();
}

QString ConvertCyrillicText(const QString &text, ByteConversion forward, ByteConversion back, int &lost) {
    lost = 0;
    QString out = text;
    for (QChar &c : out) {
        const int byte = Cp1251Byte(c);
        if (byte < 0) continue;
        const QByteArray one(1, char(byte));
        const QByteArray converted = forward(one);
        if (converted.size() != 1) continue;
        if (back(converted) != one) ++lost;
        c = Cp1251Char(uchar(converted[0]));
    }
    return out;
}

bool IsMissingWindowsProgram(const QString &path) {
    if (path.trimmed().isEmpty()) return true;
    if (path.contains(QLatin1Char('/')) || !path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return false;
    return QStandardPaths::findExecutable(path).isEmpty();
}

// -------------------------------------------------------------- commands

void TMainForm::BuildPreviewCommands() {
    Netscape1 = namedAction(this, "Netscape1", tr("Preview in &browser 1"));
    MSIE1 = namedAction(this, "MSIE1", tr("&Preview"));
    MSIE1->setShortcut(Qt::Key_F9);
    OverBr1M = namedAction(this, "OverBr1M", tr("Preview in other browser &1"));
    OverBr2M = namedAction(this, "OverBr2M", tr("Preview in other browser &2"));
    connect(Netscape1, &QAction::triggered, this, &TMainForm::Netscape1Click);
    connect(MSIE1, &QAction::triggered, this, &TMainForm::MSIE1Click);
    connect(OverBr1M, &QAction::triggered, this, &TMainForm::OverBr1MClick);
    connect(OverBr2M, &QAction::triggered, this, &TMainForm::OverBr2MClick);
    View1 = menuBar()->insertMenu(Help1->menuAction(), new QMenu(tr("&View"), this))->menu();
    View1->setObjectName(QStringLiteral("View1"));
    View1->addActions({MSIE1, Netscape1, OverBr1M, OverBr2M});
    // The tool buttons of the browser bar.
    const struct {
        QAction *action;
        const char *name;
        QStyle::StandardPixmap icon;
    } buttons[] = {{MSIE1, "IEBrowseBtn", QStyle::SP_ComputerIcon},
                   {Netscape1, "NNBrowseBtn", QStyle::SP_DriveNetIcon},
                   {OverBr1M, "Over1BrowseBtn", QStyle::SP_DirLinkIcon},
                   {OverBr2M, "Over2BrowseBtn", QStyle::SP_FileLinkIcon}};
    for (const auto &b : buttons) {
        b.action->setIcon(style()->standardIcon(b.icon));
        BrowseTB->addAction(b.action);
        if (QWidget *w = BrowseTB->widgetForAction(b.action)) w->setObjectName(QString::fromLatin1(b.name));
    }

    // Open-with on the selected tree item.
    OpenWith1 = new QMenu(tr("Open with"), this);
    OpenWith1->setObjectName(QStringLiteral("OpenWith1"));
    Netscape2 = namedAction(this, "Netscape2", tr("Browser &1"));
    MSIE2 = namedAction(this, "MSIE2", tr("Browser &2"));
    GrafEditor1 = namedAction(this, "GrafEditor1", tr("Picture editor &1"));
    GrafEditor2 = namedAction(this, "GrafEditor2", tr("Picture editor &2"));
    OpenWith1->addActions({Netscape2, MSIE2, GrafEditor1, GrafEditor2});
    ProjTreePop->addSeparator();
    ProjTreePop->addMenu(OpenWith1);
    connect(Netscape2, &QAction::triggered, this, &TMainForm::Netscape2Click);
    connect(MSIE2, &QAction::triggered, this, &TMainForm::MSIE2Click);
    connect(GrafEditor1, &QAction::triggered, this, &TMainForm::GrafEditor1Click);
    connect(GrafEditor2, &QAction::triggered, this, &TMainForm::GrafEditor2Click);

    // Sending through the publishing engine.
    Send1 = namedAction(this, "Send1", tr("&Send project..."));
    Sendfile1 = namedAction(this, "Sendfile1", tr("Send &file"));
    BindLauncherAction(TDialogCommand::Send, Send1);
    BindLauncherAction(TDialogCommand::SendFile, Sendfile1);
    Project1->addSeparator();
    Project1->addActions({Sendfile1, Send1});
    connect(Send1, &QAction::triggered, this, &TMainForm::Send1Click);
    connect(Sendfile1, &QAction::triggered, this, &TMainForm::Sendfile1Click);
    // The external FTP client on a root node; the hosting sign-up (hidden).
    FTPConnect = namedAction(this, "FTPConnect", tr("Connect with FTP client"));
    ProjTreePop->addAction(FTPConnect);
    connect(FTPConnect, &QAction::triggered, this, &TMainForm::FTPConnectClick);
    FreeHosting1 = namedAction(this, "FreeHosting1", tr("Free &hosting..."));
    FreeHosting1->setVisible(false);
    Project1->addAction(FreeHosting1);
    connect(FreeHosting1, &QAction::triggered, this, &TMainForm::FreeHosting1Click);

    // Text tools and the charset menu.
    TextTools1 = Edit1->addMenu(tr("&Text tools"));
    TextTools1->setObjectName(QStringLiteral("TextTools1"));
    for (const TextToolEntry &t : kTextTools) {
        QAction *a = namedAction(this, t.name, tr(t.caption));
        TextTools1->addAction(a);
        const TextTool tool = t.tool;
        connect(a, &QAction::triggered, this, [this, tool] { ApplyTextTool(tool); });
    }
    CarsetConversion = Edit1->addMenu(tr("C&harset conversion"));
    CarsetConversion->setObjectName(QStringLiteral("CarsetConversion"));
    for (const CharsetEntry &c : kCharsets) {
        QAction *a = namedAction(this, c.name, QString::fromUtf8(c.caption));
        CarsetConversion->addAction(a);
        const ByteConversion forward = c.forward, back = c.back;
        connect(a, &QAction::triggered, this, [this, forward, back] { ConvertCharset(forward, back); });
    }

    // Help and the maker's pages.
    HelpContents = namedAction(this, "HelpContents", tr("&Contents"));
    HelpContents->setShortcut(Qt::Key_F1);
    Helpcontext = namedAction(this, "Helpcontext", tr("Help on &keyword"));
    Helpcontext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    MGoVendorURL = namedAction(this, "MGoVendorURL", tr("QOR Software online..."));
    Releasenotes1 = namedAction(this, "Releasenotes1", tr("&Release notes"));
    Forum1 = namedAction(this, "Forum1", tr("&Forum"));
    Testingarea1 = namedAction(this, "Testingarea1", tr("&Testing area"));
    Help1->insertActions(About1, {HelpContents, Helpcontext});
    Help1->insertSeparator(About1);
    Help1->insertActions(About1, {MGoVendorURL, Releasenotes1, Forum1, Testingarea1});
    Help1->insertSeparator(About1);
    connect(HelpContents, &QAction::triggered, this, &TMainForm::HelpContentsClick);
    connect(Helpcontext, &QAction::triggered, this, &TMainForm::HelpcontextClick);
    connect(MGoVendorURL, &QAction::triggered, this, &TMainForm::MGoVendorURLClick);
    connect(Releasenotes1, &QAction::triggered, this, &TMainForm::Releasenotes1Click);
    connect(Forum1, &QAction::triggered, this, &TMainForm::Forum1Click);
    connect(Testingarea1, &QAction::triggered, this, &TMainForm::Testingarea1Click);

    // The hidden test menu: reloads the language file.
    Test1 = menuBar()->addMenu(QStringLiteral("Test"));
    Test1->setObjectName(QStringLiteral("Test1"));
    N10 = namedAction(this, "N10", QStringLiteral("Reload language"));
    Test1->addAction(N10);
    Test1->menuAction()->setVisible(false);
    connect(N10, &QAction::triggered, this, &TMainForm::N10Click);
}

void TMainForm::N10Click() {
    LangIni = OpenLanguageFile(QStringLiteral("Russian.loc"));
    UseQtTranslations(LangIni != nullptr);
    ApplyLanguage({this, PrefForm, SrcViewForm, IEForm}, LangIni.get());
    ShowPackageNames();
    Test1->menuAction()->setVisible(false);
}

bool TMainForm::PreviewPrepare(QString &address) {
    TMyEdit *ed = ActiveEditor();
    if (!ed) return false;
    if (ed->FileName().isEmpty()) {
        ShowMessage(QStringLiteral("Документ еще не сохранен в файл: сохраните его, чтобы просмотреть."));
        return false;
    }
    // A failed save has shown its reason (its box is the only one); the old
    // file is not shown.
    if (ed->isModified() && !SaveEditor(ed, true)) return false;
    FSkipFileCheck = 1;
    bool upload = false;
    address = PreviewAddress(*ed, CurProject, SysUser && SysUser->FastWeb, upload);
    if (upload) Sendfile1Click();
    return true;
}

void TMainForm::RunBrowser(const QString &path, const QString &address) {
    QStringList args;
    const QString program = browserCommand(path, args);
    if (!program.isEmpty() && StartProgram(program, args << address) > 32) return;
    const QString missing =
        program.isEmpty() ? (path.trimmed().isEmpty() ? QStringLiteral("браузер по умолчанию") : path) : program;
    const QString line = QStringLiteral("Не удалось запустить браузер «%1»").arg(missing);
    if (ShowInPreviewWindow(address))
        AddMessageLine(line + QStringLiteral(": страница показана во встроенном просмотре."), 0, 0, {});
    else AddMessageLine(line + QLatin1Char('.'), 0, 0, {});
}

void TMainForm::Netscape1Click() {
    QString address;
    if (!PreviewPrepare(address) || !SysUser) return;
    RunBrowser(SysUser->NCPath, address);
    if (TMyEdit *ed = ActiveEditor()) ed->TimeStamp = Now();
}

void TMainForm::OverBr1MClick() {
    QString address;
    if (PreviewPrepare(address) && SysUser) RunBrowser(SysUser->OB1Path, address);
}

void TMainForm::OverBr2MClick() {
    QString address;
    if (PreviewPrepare(address) && SysUser) RunBrowser(SysUser->OB2Path, address);
}

void TMainForm::MSIE1Click() {
    QString address;
    if (!PreviewPrepare(address) || !SysUser) return;
    if (!SysUser->IEint) {
        RunBrowser(SysUser->IEPath, address);
        return;
    }
    ShowInPreviewWindow(address);
}

bool TMainForm::ShowInPreviewWindow(const QString &address) {
    if (!IEForm) {
        try {
            IEForm = new TIEForm(this);
        } catch (const std::exception &e) {
            // The window is not made and nothing else changes; the message
            // pane keeps the reason (and how to allow the engine to run).
            AddMessageLine(QStringLiteral("Встроенный просмотр не запущен: ") + QString::fromStdString(e.what()), 0, 0,
                           {});
            ShowError(QStringLiteral("Error on OLE connect to Microsoft Internet Explorer\n"
                                     "Internet Explorer version 4.0 or higer requried!"));
            return false;
        }
    }
    // Over a modal dialog (a help page asked for from one) the window is
    // modal too.
    ShowOverModal(*IEForm);
    IEForm->Navigate(address);
    return true;
}

void TMainForm::OpenWithProgram(QTreeWidgetItem *node, const QString &program) {
    TUnit *unit = NodeUnit(node);
    if (!unit) return;
    TMyEdit *ed = FindEditorForUnit(unit);
    const bool modified = ed && ed->isModified();
    if (modified && !SaveEditor(ed, true)) return;
    FSkipFileCheck = 1;
    if (program == (SysUser ? SysUser->NCPath : QString()) || program == (SysUser ? SysUser->IEPath : QString()))
        RunBrowser(program, unit->FilePath);
    else RunProgram(program, unit->FilePath);
    if (modified) ed->TimeStamp = Now();
}

void TMainForm::Netscape2Click() {
    if (SysUser) OpenWithProgram(TreeCommandNode(), SysUser->NCPath);
}
void TMainForm::MSIE2Click() {
    if (SysUser) OpenWithProgram(TreeCommandNode(), SysUser->IEPath);
}
void TMainForm::GrafEditor1Click() {
    if (SysUser) OpenWithProgram(TreeCommandNode(), SysUser->GE1Path);
}
void TMainForm::GrafEditor2Click() {
    if (SysUser) OpenWithProgram(TreeCommandNode(), SysUser->GE2Path);
}

void TMainForm::Sendfile1Click() {
    if (!CurProject) {
        ShowMessage(QStringLiteral("В настоящий момент вы работаете не с проектом!"));
        return;
    }
    TMyEdit *ed = ActiveEditor();
    if (!ed || !ed->IsProjectDocument()) return;
    TUnit *unit = CurProject->FindUnitByPath(ed->RootIndex, ed->FileName());
    if (!unit) {
        ShowError(QStringLiteral("Указанный файл не найден в проекте!"));
        return;
    }
    if (!CurProject->IsUnitFileInRoot(unit)) {
        ShowError(QStringLiteral("Файл лежит вне каталога своего корня: ") + unit->FilePath);
        return;
    }
    // The tab's edits are what the user means to send: saved first, as for
    // the preview; a failed save (whose box says why) sends nothing.
    if (ed->isModified() && !SaveEditor(ed, true)) return;
    if (!QFileInfo(unit->FilePath).isFile()) {
        ShowError(QStringLiteral("Файл не найден: ") + unit->FilePath);
        return;
    }
    WaitCursor wait;
    Launch(TDialogCommand::SendFile, unit->FilePath);
}

void TMainForm::Send1Click() {
    if (CurProject) Launch(TDialogCommand::Send);
}

void TMainForm::FTPConnectClick() {
    TProjectRoot *root = NodeRoot(TreeCommandNode());
    if (!root) return;
    if (!FtpClientPath.isEmpty()) {
        RunFtpClient(FtpClientPath, MakeFtpJobInfo(*root));
        return;
    }
    if (Prompt().Message(QStringLiteral("Внешний клиент FTP (QOR TQ FTP 1.1 или выше) не найден.\n"
                                        "Подключиться к сайту разрабтчика, чтобы скачать TQ FTP?"),
                         QString(), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
        MGoVendorURLClick();
}

void TMainForm::FreeHosting1Click() {
    if (!CurrentUser) return;
    if (!CurrentUser->Alias.isEmpty() && !CurrentUser->Email.isEmpty()) {
        Launch(TDialogCommand::Hosting);
        return;
    }
    const MsgResult r = Prompt().Message(QStringLiteral("Для получения бесплатного хостинга Вам необходимо\n"
                                                        "указать свое имя и адрес электронной почты.\n"
                                                        "Сделать это сейчас?"),
                                         QString(), MsgIcon::Warning, MsgButtons::YesNo);
    if (r != MsgResult::Yes) {
        ShowError(QStringLiteral("Недостаточно данных для мастера хостинга."));
        return;
    }
    if (PrefForm) PrefForm->ShowForHosting();
}

bool TMainForm::SelectionOrWhole(TMyEdit *ed) {
    if (ed->hasSelectedText()) return true;
    if (Prompt().Message(kNoSelection, QString(), MsgIcon::Warning, MsgButtons::YesCancel) != MsgResult::Yes)
        return false;
    ed->selectAll(true);
    return true;
}

void TMainForm::ApplyTextTool(TextTool tool) {
    TMyEdit *ed = ActiveEditor();
    if (!ed || !SelectionOrWhole(ed)) return;
    ed->beginUndoAction();
    ed->replaceSelectedText(tool(ed->selectedText()));
    ed->endUndoAction();
}

void TMainForm::ConvertCharset(ByteConversion forward, ByteConversion back) {
    TMyEdit *ed = ActiveEditor();
    if (!ed) return;
    int lost = 0;
    if (ed->hasSelectedText()) {
        const QString converted = ConvertCyrillicText(ed->selectedText(), forward, back, lost);
        ed->beginUndoAction();
        ed->replaceSelectedText(converted);
        ed->endUndoAction();
    } else {
        if (!SelectionOrWhole(ed)) return;
        // The whole text changes as one edit that Undo takes back.
        ed->SetDocumentText(ConvertCyrillicText(ed->DocumentText(), forward, back, lost));
    }
    if (lost > 0)
        Prompt().Message(QStringLiteral("Преобразование необратимо: %1 символ(ов) не имеют пары в выбранной "
                                        "кодировке и не восстановятся обратным преобразованием. "
                                        "Отменить его можно командой «Отменить».")
                             .arg(lost),
                         QString(), MsgIcon::Warning, MsgButtons::Ok);
}

void TMainForm::HelpContentsClick() {
    if (!QFileInfo(QDir(HelpFile).filePath(QStringLiteral("index.html"))).isFile()) {
        ShowError(QStringLiteral("Справка не найдена"));
        return;
    }
    // A page that is there but cannot be shown has said why.
    ShowHelpContents(HelpFile);
}

void TMainForm::HelpcontextClick() {
    TMyEdit *ed = ActiveEditor();
    if (!ed) return;
    QString word = ed->selectedText();
    if (word.isEmpty()) {
        int line = 0, index = 0;
        ed->getCursorPosition(&line, &index);
        word = ed->wordAtLineIndex(line, index);
    }
    ShowHelp(word, HelpFile);
}

bool TMainForm::OpenMakerPage(const QString &page) {
    TGoToWeb web;
    web.SetUrl(MakerURL() + page);
    return web.GoToURL();
}

void TMainForm::MGoVendorURLClick() { OpenMakerPage(QString()); }
void TMainForm::Releasenotes1Click() { OpenMakerPage(QStringLiteral("releases/")); }
void TMainForm::Forum1Click() { OpenMakerPage(QStringLiteral("forum/")); }
void TMainForm::Testingarea1Click() { OpenMakerPage(QStringLiteral("testing/")); }
