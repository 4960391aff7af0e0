// The add-files dialog: its decisions on tables (copies, kinds, names,
// filters, the file list) and the form driven over the fixture site.
#include "projdlg_fixture.h"
#include "FileSizeLimit.h"
#include "language_support.h"
#include "viewer_support.h"
#include "platform/IniFile.h"
#include "mainwin/srcview.h"
#include "model/FilesOpt.h"
#include "model/znclasses.h"
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include "shelltree/ShellTree.h"
#include "projectdlg/addfile.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/addfile_parts.h"
#include "markupdlg/insertimg.h"
#include "shelltree/ItemProp.h"
#include <QContextMenuEvent>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <unistd.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
TFilesOpt ShippedTypes() {
    TFilesOpt table;
    EXPECT_TRUE(LoadShippedFileTypes(table));
    return table;
}
}   // namespace

// ------------------------------------------------------------- decisions

TEST(AddFileCore, PlaceItemFileCopiesAsksOrRefuses) {
    auto prompt = std::make_shared<ScriptedPrompt>();
    auto previous = SetPrompt(prompt);
    const QString dir = NewTempDir();
    ASSERT_TRUE(QDir().mkpath(dir + "site/sub"));
    ASSERT_TRUE(WriteBytes(dir + "src.txt", "source"));
    ASSERT_TRUE(QFile::link(dir + "src.txt", dir + "site/link.txt"));
    struct Case {
        const char *what;
        QString source, target;
        QByteArray before;   // the target's bytes first ("" none)
        QList<MsgResult> answers;
        TPlaceResult result;
        QByteArray after;   // the target's bytes afterwards ("" none)
        int questions;
    } cases[] = {
        {"new target", dir + "src.txt", dir + "site/new.txt", "", {}, TPlaceResult::Copied, "source", 0},
        {"same file, other spelling",
         dir + "src.txt",
         dir + "site/../src.txt",
         "source",
         {},
         TPlaceResult::SameFile,
         "source",
         0},
        {"same file through a link",
         dir + "src.txt",
         dir + "site/link.txt",
         "source",
         {},
         TPlaceResult::SameFile,
         "source",
         0},
        {"other file, answer No",
         dir + "src.txt",
         dir + "site/old.txt",
         "old",
         {MsgResult::No},
         TPlaceResult::Refused,
         "old",
         1},
        {"other file, answer Yes",
         dir + "src.txt",
         dir + "site/old2.txt",
         "old",
         {MsgResult::Yes},
         TPlaceResult::Copied,
         "source",
         1},
        {"missing source", dir + "none.txt", dir + "site/n.txt", "", {}, TPlaceResult::Failed, "", 0},
        {"folder at the target", dir + "src.txt", dir + "site/sub", "", {}, TPlaceResult::Failed, "", 0},
        {"missing target folder", dir + "src.txt", dir + "site/gone/x.txt", "", {}, TPlaceResult::Failed, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompt->Clear();
        if (!c.before.isEmpty() && !QFileInfo(c.target).exists()) {
            ASSERT_TRUE(WriteBytes(c.target, c.before));
        }
        for (MsgResult r : c.answers) prompt->PushAnswer(r);
        const WriteFailureLog log;
        EXPECT_EQ(c.result, PlaceItemFile(c.source, c.target));
        // A failure is noted with its reason, as a write's is.
        EXPECT_EQ(!WriteFailureText(log.Of(c.target)).isEmpty(), c.result == TPlaceResult::Failed);
        EXPECT_EQ(c.questions, prompt->Messages().size());
        if (c.questions) {
            EXPECT_EQ(OverwriteQuestion(c.target), prompt->Messages().value(0));
        }
        if (!QFileInfo(c.target).isDir()) {
            EXPECT_EQ(c.after, ReadBytes(c.target));
        }
    }
    EXPECT_EQ(QByteArray("source"), ReadBytes(dir + "src.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir + "site/gone"));
    SetPrompt(previous);
}

TEST(AddFileCore, KindsNamesAndTabs) {
    const TFilesOpt table = ShippedTypes();
    const struct {
        bool oneFile;
        int chosen;
        const char *name;
        int type;
    } kinds[] = {
        {true, 3, "x.png", 3},   // one file: the chosen kind
        {true, -1, "x.css", 1},   // none chosen: by extension
        {false, 0, "x.png", 11},   // several: each by its extension
        {false, 0, "A.HTM", 0},      {false, 0, "README", 17},   // no extension: the last kind, never -1
        {false, 0, "x.unknown", 17},
    };
    for (const auto &k : kinds) EXPECT_EQ(k.type, AddedItemType(k.oneFile, k.chosen, k.name, table)) << k.name;

    EXPECT_TRUE(OpensInTab(true, 0));
    EXPECT_TRUE(OpensInTab(true, 10));
    EXPECT_FALSE(OpensInTab(true, 11));   // a picture never goes into an editor
    EXPECT_FALSE(OpensInTab(true, -1));
    EXPECT_FALSE(OpensInTab(false, 0));

    const struct {
        const char *typed, *ext, *name;
    } names[] = {
        {"page", "html", "page.html"},
        {"page.htm", "html", "page.htm"},
        {"README", "", "README"},
        {"a/b", "html", ""},
        {"../x", "", ""},
        {"..", "", ""},
        {"", "html", ""},
        {"a\\b", "", ""},
        {"tab\there", "txt", ""},
    };
    for (const auto &n : names) EXPECT_EQ(QString(n.name), TypedItemName(n.typed, n.ext)) << n.typed;
}

TEST(AddFileCore, FiltersListAndDuplicates) {
    const TFilesOpt table = ShippedTypes();
    const QList<TFileFilter> filters = AddFileFilters(table);
    ASSERT_EQ(table.Count() + 1, filters.size());
    EXPECT_EQ(QStringList({"*.html", "*.htm", "*.shtml", "*.shtm", "*.xhtml"}), filters[0].Masks);
    EXPECT_EQ(QString("All (*.*)"), filters.last().Caption);
    EXPECT_EQ(QStringList({"*"}), filters.last().Masks);

    const QString dir = NewTempDir();
    for (const char *name : {"README", "a.htm", "B.HTM", "c.png", ".hidden.htm"})
        ASSERT_TRUE(WriteBytes(dir + name, "x"));
    ASSERT_TRUE(QDir().mkpath(dir + "sub.htm"));
    ASSERT_TRUE(QFile::link(dir + "a.htm", dir + "link.htm"));
    ASSERT_TRUE(QFile::link(dir + "nowhere", dir + "dangling.htm"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(dir + "pipe.htm").constData(), 0600));
    EXPECT_EQ(QStringList({"a.htm", "B.HTM", "c.png", "link.htm", "README"}), ListFolderFiles(dir, {"*"}));
    EXPECT_EQ(QStringList({"a.htm", "B.HTM", "link.htm"}), ListFolderFiles(dir, filters[0].Masks));
    EXPECT_TRUE(ListFolderFiles(dir, {}).isEmpty());
    EXPECT_TRUE(ListFolderFiles(QString(), {"*"}).isEmpty());
    EXPECT_TRUE(ListFolderFiles(dir + "missing", {"*"}).isEmpty());

    const struct {
        QStringList in;
        QString mask;
        QStringList out;
    } dups[] = {
        {{"a", "a", "b", "c", "c"}, "*.htm;*.html", {"a", "b", "c"}},
        {{"a", "a"}, "*.*", {"a", "a"}},
        {{"a"}, "*.htm", {"a"}},
        {{"a", "a", "a"}, "*.htm", {"a", "a"}},   // one pass: each name against the one before
    };
    for (auto d : dups) {
        RemoveDuplicateNames(d.in, d.mask);
        EXPECT_EQ(d.out, d.in) << d.mask.toStdString();
    }
    EXPECT_EQ(QString("Size 2048 bytes (2kb)"), AddFileSizeText(2048));
    EXPECT_EQ(QString("Size 10 bytes"), AddFileSizeText(10));
}

// ------------------------------------------------------------- the form

class AddFileTest : public ProjDlgTest {
protected:
    std::unique_ptr<TAddFileForm> Open(int root, const QString &dir = QString(), const QString &sub = QString()) {
        auto dlg = std::make_unique<TAddFileForm>(&Form().DialogHost());
        TProjectRoot *r = root >= 0 ? RootAt(root) : nullptr;
        dlg->Root = r;
        dlg->Dir = r ? r->FindDir(dir) : nullptr;
        dlg->SubDir = sub;
        dlg->FormShow();
        return dlg;
    }
    // Lists the folder with every file shown and selects the names.
    static void SelectNames(TAddFileForm &dlg, const QString &folder, const QStringList &names) {
        dlg.FilterBox->setCurrentIndex(dlg.FilterBox->count() - 1);
        dlg.FilterBoxChange();
        dlg.FileListBox->SetDirectory(folder);
        dlg.FileListBox->clearSelection();
        for (const QString &n : names) {
            const auto found = dlg.FileListBox->findItems(n, Qt::MatchExactly);
            ASSERT_EQ(1, found.size()) << n.toStdString();
            found.front()->setSelected(true);
        }
    }
    QString Target(const QString &relative) { return Site("www/" + relative); }
    // Shows a file from outside the site with "Source..." while the dialog
    // runs modally, runs check there over the viewer, and closes both;
    // returns the file's path.
    QString OverTheSourceViewer(void (*check)(QDialog &)) {
        CreateStartUpForms(Form());
        const QString notes = Outside("notes.txt", "first line\r\nsecond");
        auto dlg = Open(0);
        bool checked = false;
        QTimer::singleShot(0, [&] {
            if (dlg->SelectFile(notes)) {
                dlg->SpeedButton1->click();
                check(*dlg);
                checked = true;
            }
            SrcViewForm->hide();
            dlg->reject();
        });
        dlg->exec();
        EXPECT_TRUE(checked);
        return notes;
    }
};

TEST_F(AddFileTest, AddsOneFileUnderTheTypedNameAtTheChosenPlace) {
    SetClock([] { return 45000.5; });
    const QString src = Outside("new page.htm", "<P>new</P>");
    auto dlg = Open(0, "docs", "old");
    EXPECT_EQ(QString("Main"), dlg->RootBox->currentText());
    EXPECT_EQ(QString("docs"), dlg->DirBox->currentText());
    EXPECT_EQ(QString("old"), dlg->SubDirBox->currentText());
    ASSERT_TRUE(dlg->SelectFile(src));
    EXPECT_EQ(QString("new page"), dlg->FNEd->text());
    EXPECT_EQ(QString("htm"), dlg->FEBox->currentText());
    EXPECT_EQ(0, dlg->TypeGrp->ItemIndex());
    dlg->FNEd->setText("fresh");
    dlg->FEBox->setEditText("html");
    dlg->NextBtnClick();

    const QString target = Target("docs/old/fresh.html");
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    EXPECT_EQ(target, dlg->AddedFile);
    EXPECT_EQ(QByteArray("<P>new</P>"), Read(target));
    EXPECT_EQ(QByteArray("<P>new</P>"), Read(src));
    TUnit *u = Unit("Main/docs/old/fresh.html");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(QString("docs"), u->Dir);
    EXPECT_EQ(QString("old"), u->SubDir);
    EXPECT_EQ(target, u->FilePath);
    EXPECT_EQ(0, u->UnitType.TypeIndex);
    EXPECT_EQ(45000.5, u->ModifiedTime);
    EXPECT_FALSE(u->Opened);
    EXPECT_EQ(3, TMainForm::NodeImageIndex(Node("Main/docs/old/fresh.html")));
    EXPECT_TRUE(CurProject->Modified);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
}

TEST_F(AddFileTest, SeveralFilesGetTheirOwnKindsAndOnlyTextOpensInATab) {
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    Outside("a.html", "<P>a</P>");
    Outside("b.png", png);
    Outside("README", "read me");
    auto dlg = Open(0, "img");
    SelectNames(*dlg, Dir() + "outside", {"a.html", "b.png", "README"});
    dlg->TypeGrp->SetItemIndex(0);
    dlg->OpenChk->setChecked(true);
    dlg->NextBtnClick();

    const struct {
        const char *node;
        int type;
        bool opened;
    } expected[] = {{"Main/img/a.html", 0, true}, {"Main/img/b.png", 11, false}, {"Main/img/README", 17, false}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.node);
        TUnit *u = Unit(e.node);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(e.type, u->UnitType.TypeIndex);
        EXPECT_EQ(e.opened, u->Opened);
        EXPECT_EQ(e.opened, Form().FindEditorForUnit(u) != nullptr);
        EXPECT_EQ(e.type + 3, TMainForm::NodeImageIndex(Node(e.node)));
    }
    EXPECT_EQ(png, Read(Target("img/b.png")));
    EXPECT_EQ(Target("img/README"), dlg->AddedFile);
}

TEST_F(AddFileTest, AFileAtTheTargetIsReplacedOnlyAfterYes) {
    const QString target = Target("css/extra.css");
    ASSERT_TRUE(WriteBytes(target, "old rules"));
    const QString src = Outside("extra.css", "new rules");
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        Prompts().Clear();
        Prompts().PushAnswer(answer);
        auto dlg = Open(0, "css");
        ASSERT_TRUE(dlg->SelectFile(src));
        dlg->NextBtnClick();
        EXPECT_EQ(QStringList({OverwriteQuestion(target)}), Shown());
        const bool yes = answer == MsgResult::Yes;
        EXPECT_EQ(yes ? QByteArray("new rules") : QByteArray("old rules"), Read(target));
        EXPECT_EQ(yes, Unit("Main/css/extra.css") != nullptr);
    }
}

TEST_F(AddFileTest, AFileAlreadyAtItsPlaceIsAddedWithoutACopy) {
    const QString loose = Target("loose.txt");
    ASSERT_TRUE(WriteBytes(loose, "stays"));
    // Another file whose name differs only in letter case is another file here.
    const QString upper = Target("Other.TXT");
    ASSERT_TRUE(WriteBytes(upper, "upper"));

    auto dlg = Open(0);
    ASSERT_TRUE(dlg->SelectFile(loose));
    dlg->NextBtnClick();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(QByteArray("stays"), Read(loose));
    ASSERT_NE(Unit("Main/loose.txt"), nullptr);

    auto dlg2 = Open(0);
    ASSERT_TRUE(dlg2->SelectFile(upper));
    dlg2->FNEd->setText("other");
    dlg2->FEBox->setEditText("txt");
    dlg2->NextBtnClick();
    EXPECT_EQ(QByteArray("upper"), Read(Target("other.txt")));
    EXPECT_EQ(QByteArray("upper"), Read(upper));
    TUnit *u = Unit("Main/other.txt");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Target("other.txt"), u->FilePath);
}

TEST_F(AddFileTest, AnExistingItemIsRefusedWhileOpenAndUpdatedAfterYes) {
    SetClock([] { return 45100.25; });
    const QString index = Target("index.html");
    const QByteArray before = Read(index);
    const QString src = Outside("index.html", "<P>replacement</P>");
    const int items = RootAt(0)->NumUnits();
    ASSERT_NE(OpenItem("Main/index.html"), nullptr);
    {
        auto dlg = Open(0);
        ASSERT_TRUE(dlg->SelectFile(src));
        dlg->NextBtnClick();
        EXPECT_EQ(QStringList({"Невозможно загрузить!"}), Shown());
        EXPECT_EQ(before, Read(index));
    }
    ASSERT_TRUE(Form().CloseEditor(Form().FindEditorForUnit(Unit("Main/index.html")), false, false));
    Prompts().Clear();
    Prompts().PushAnswer(MsgResult::Yes);
    auto dlg = Open(0);
    ASSERT_TRUE(dlg->SelectFile(src));
    dlg->TypeGrp->SetItemIndex(10);
    dlg->NextBtnClick();
    EXPECT_EQ(QStringList({OverwriteQuestion(index)}), Shown());
    EXPECT_EQ(QByteArray("<P>replacement</P>"), Read(index));
    TUnit *u = Unit("Main/index.html");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(10, u->UnitType.TypeIndex);
    EXPECT_EQ(45100.25, u->ModifiedTime);
    EXPECT_EQ(13, TMainForm::NodeImageIndex(Node("Main/index.html")));
    EXPECT_EQ(items, RootAt(0)->NumUnits());   // no second item for the path
}

TEST_F(AddFileTest, WithoutARootOrAPlainNameNothingIsAdded) {
    const QString src = Outside("page.html", "x");
    const int before = CurProject->CountAllUnits();
    {
        auto dlg = Open(-1);
        ASSERT_TRUE(dlg->SelectFile(src));
        dlg->NextBtnClick();
        EXPECT_EQ(QStringList({"Сначала выберите один из вариантов"}), Shown());
        EXPECT_NE(QDialog::Accepted, dlg->result());
    }
    for (const char *typed : {"a/b", "../x", ".."}) {
        SCOPED_TRACE(typed);
        Prompts().Clear();
        auto dlg = Open(0, "docs");
        ASSERT_TRUE(dlg->SelectFile(src));
        dlg->FNEd->setText(typed);
        dlg->FEBox->setEditText(QString());
        dlg->NextBtnClick();
        EXPECT_EQ(QStringList({"Имя файла неверно"}), Shown());
    }
    EXPECT_EQ(before, CurProject->CountAllUnits());
    EXPECT_FALSE(QFileInfo::exists(Target("a/b")));
    EXPECT_FALSE(QFileInfo::exists(Target("x")));
    EXPECT_FALSE(QFileInfo::exists(Site("x")));
}

TEST_F(AddFileTest, NoFileSelectedKeepsTheDialog) {
    Outside("a.html", "a");
    auto dlg = Open(0);
    SelectNames(*dlg, Dir() + "outside", {});
    dlg->NextBtnClick();
    EXPECT_NE(QDialog::Accepted, dlg->result());
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(nullptr, Unit("Main/a.html"));
}

TEST_F(AddFileTest, TheItemLimitStopsBeforeAnyCopy) {
    TProjectRoot *tmpl = RootAt(2);
    while (CurProject->CountAllUnits() < MaxProjectUnits - 1) {
        auto u = std::make_unique<TUnit>();
        u->Name = QStringLiteral("f%1.txt").arg(CurProject->CountAllUnits());
        u->FilePath = tmpl->FullFolder + "/" + u->Name;
        ASSERT_TRUE(CurProject->AddUnit(u, tmpl));
    }
    for (const char *n : {"one.txt", "two.txt", "three.txt"}) Outside(n, n);
    auto dlg = Open(0, "docs");
    SelectNames(*dlg, Dir() + "outside", {"one.txt", "three.txt", "two.txt"});
    dlg->NextBtnClick();
    EXPECT_EQ(MaxProjectUnits, CurProject->CountAllUnits());
    EXPECT_EQ(QStringList({TooManyUnitsMessage()}), Shown());
    EXPECT_TRUE(QFileInfo::exists(Target("docs/one.txt")));
    EXPECT_FALSE(QFileInfo::exists(Target("docs/three.txt")));
    EXPECT_FALSE(QFileInfo::exists(Target("docs/two.txt")));
}

// A copy that fails adds no item and shows one box: the failure, and on its
// second line why the write failed. The chosen folder is gone from the disk
// (the project still lists it), a folder stands at the file's place, or the
// file is past the file-size limit.
TEST_F(AddFileTest, AFailedCopyAddsNoItemAndSaysWhy) {
    const QString kCopyFailed = QStringLiteral("Access error: файл занят другой программой");
    ASSERT_TRUE(QDir(Target("css")).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Target("docs/in the way.txt")));
    struct Case {
        const char *what;
        QString dir, name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"folder gone", "css", "more.css", "x", WriteFailureText({WriteStep::Target, ENOENT, Target("css")})},
        {"folder in the way", "docs", "in the way.txt", "x",
         WriteFailureText({WriteStep::Target, EISDIR, Target("docs/in the way.txt")})},
        {"size limit", "docs", "big.txt", QByteArray(4096, 'x'),
         QStringLiteral("Файл больше, чем разрешено записывать этой программе.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.reason.isEmpty());
        Prompts().Clear();
        const QString src = Outside(c.name, c.bytes);
        auto dlg = Open(0, c.dir);
        ASSERT_TRUE(dlg->SelectFile(src));
        {
            FileSizeLimit limit(1024);
            dlg->NextBtnClick();
        }
        EXPECT_EQ(QStringList({kCopyFailed + "\n" + c.reason}), Shown());
        EXPECT_EQ(nullptr, Unit("Main/" + c.dir + "/" + c.name));
        EXPECT_TRUE(dlg->AddedFile.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(Target("docs/big.txt")));
}

TEST_F(AddFileTest, FiltersShowTheirFilesAndExtensions) {
    for (const char *n : {"README", "a.htm", "b.HTML", "c.png"}) Outside(n, "x");
    auto dlg = Open(0);
    const int all = dlg->FilterBox->count() - 1;
    EXPECT_EQ(QString("All (*.*)"), dlg->FilterBox->itemText(all));
    dlg->FileListBox->SetDirectory(Dir() + "outside");
    auto listed = [&] {
        QStringList names;
        for (int i = 0; i < dlg->FileListBox->count(); ++i) names << dlg->FileListBox->item(i)->text();
        return names;
    };
    dlg->FilterBox->setCurrentIndex(0);
    dlg->FilterBoxChange();
    EXPECT_EQ(QStringList({"a.htm", "b.HTML"}), listed());
    EXPECT_EQ(QString("html"), dlg->FEBox->currentText());
    EXPECT_EQ(5, dlg->FEBox->count());
    dlg->FilterBox->setCurrentIndex(all);
    dlg->FilterBoxChange();
    EXPECT_EQ(QStringList({"a.htm", "b.HTML", "c.png", "README"}), listed());
    EXPECT_TRUE(dlg->FEBox->currentText().isEmpty());
    EXPECT_EQ(0, dlg->FEBox->count());
}

TEST_F(AddFileTest, ClickingAFileFillsTheBoxesAndDoubleClickingShowsOrOpensIt) {
    CreateStartUpForms(Form());
    const QString pic = Outside("pic.png", QByteArray(2048, 'p'));
    const QString notes = Outside("notes.TXT", "first line\r\nsecond");
    auto dlg = Open(0);
    ASSERT_TRUE(dlg->SelectFile(pic));
    EXPECT_EQ(QString("Size 2048 bytes (2kb)"), dlg->SizeLbl->text());
    EXPECT_EQ(QString("png"), dlg->FEBox->currentText());
    EXPECT_EQ(QString("pic"), dlg->FNEd->text());
    EXPECT_EQ(11, dlg->TypeGrp->ItemIndex());
    dlg->FileListBoxDblClick();
    EXPECT_EQ(QStringList({"xdg-open " + pic}), Launched());
    EXPECT_FALSE(SrcViewForm->isVisible());

    ASSERT_TRUE(dlg->SelectFile(notes));
    dlg->FileListBoxDblClick();
    EXPECT_EQ(QStringList({"xdg-open " + pic, "xdg-open " + notes}), Launched());
    EXPECT_TRUE(SrcViewForm->isVisible());
    EXPECT_EQ(QString("Источник: ") + notes, SrcViewForm->windowTitle());
    EXPECT_EQ(QString("first line\nsecond"), SrcViewForm->Memo1->toPlainText());
}

// "Source..." shows the chosen file in the source viewer over the dialog,
// which runs modally: the viewer takes clicks, its menu and Escape, which
// closes it alone.
TEST_F(AddFileTest, TheSourceViewerTakesInputOverTheDialog) {
    const QString notes = OverTheSourceViewer(ExpectViewerTakesInputOverDialog);
    EXPECT_EQ(SrcViewForm->windowTitle(), "Источник: " + notes);
}

// The viewer's find box over the same chain: Escape closes the box alone,
// and the box never stays behind its viewer.
TEST_F(AddFileTest, TheViewersFindBoxTakesEscapeAndGoesWithTheViewer) {
    OverTheSourceViewer(ExpectFindBoxTakesEscapeOverViewer);
    EXPECT_FALSE(SrcViewForm->FindDialog1->isVisible());
}

TEST_F(AddFileTest, TheTreeFolderFillsTheListAndIsRememberedWithTheFilter) {
    Outside("a.htm", "x");
    const QString folder = Dir() + "outside";
    {
        auto dlg = Open(0);
        dlg->ShellTree1->HandleNeeded();
        dlg->ShellTree1->SetPath(folder);
        EXPECT_EQ(folder, dlg->FileListBox->Directory());
        EXPECT_EQ(1, dlg->FileListBox->count());
        dlg->FilterBox->setCurrentIndex(3);
        dlg->FilterBoxChange();
        dlg->CancelBtnClick();
    }
    auto again = Open(0);
    EXPECT_EQ(3, again->FilterBox->currentIndex());
    again->ShellTree1->HandleNeeded();
    EXPECT_EQ(folder, again->ShellTree1->GetPath());
}

TEST_F(AddFileTest, TheCommandOpensOnTheNodeOrTheActiveDocumentsPlace) {
    struct Seen {
        QString root, dir, sub;
    };
    auto watch = [](Seen &seen) {
        OnNextModal<TAddFileForm>([&seen](TAddFileForm &d) {
            seen = {d.RootBox->currentText(), d.DirBox->currentText(), d.SubDirBox->currentText()};
        });
    };
    Seen seen;
    Pick("Main/docs/old");
    watch(seen);
    LaunchAddFiles(Form().DialogHost(), QString());
    EXPECT_EQ(QString("Main"), seen.root);
    EXPECT_EQ(QString("docs"), seen.dir);
    EXPECT_EQ(QString("old"), seen.sub);

    // Nothing selected: the active document's item gives the place.
    ASSERT_NE(OpenItem("Scripts/lib/util.pl"), nullptr);
    Tree().setCurrentItem(nullptr);
    Form().SetPopupNode(nullptr);
    seen = {};
    watch(seen);
    LaunchAddFiles(Form().DialogHost(), QString());
    EXPECT_EQ(QString("Scripts"), seen.root);
    EXPECT_EQ(QString("lib"), seen.dir);
}

TEST_F(AddFileTest, TheCommandsArgumentIsAFileToOffer) {
    const QString page = Outside("offered.html", "<P>offered</P>");
    // Nothing selected and no document: the file is offered all the same.
    Tree().setCurrentItem(nullptr);
    Form().SetPopupNode(nullptr);
    QStringList selected;
    OnNextModal<TAddFileForm>([&selected](TAddFileForm &d) {
        selected = d.FileListBox->SelectedNames();
        d.RootBox->setCurrentIndex(0);
        d.RootBoxChange();
        d.NextBtnClick();
    });
    LaunchAddFiles(Form().DialogHost(), page);
    EXPECT_EQ(QStringList({"offered.html"}), selected);
    EXPECT_NE(Unit("Main/offered.html"), nullptr);
}

TEST_F(AddFileTest, ACallersFileComesPreselectedWithItsKind) {
    const QString pic = Outside("back.gif", "GIF89a");
    OnNextModal<TAddFileForm>([this](TAddFileForm &d) {
        EXPECT_EQ(QString("back"), d.FNEd->text());
        EXPECT_EQ(QString("gif"), d.FEBox->currentText());
        EXPECT_EQ(11, d.TypeGrp->ItemIndex());
        EXPECT_EQ(11, d.FilterBox->currentIndex());
        EXPECT_FALSE(d.OpenChk->isEnabled());
        EXPECT_EQ(QStringList({"back.gif"}), d.FileListBox->SelectedNames());
        EXPECT_EQ(QString("Main"), d.RootBox->currentText());
        d.NextBtnClick();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    });
    TAddFileOffer offer;
    offer.Root = RootAt(0);
    offer.Dir = RootAt(0)->FindDir("img");
    offer.File = pic;
    offer.TypeIndex = 11;
    offer.AllowOpen = false;
    EXPECT_EQ(Target("img/back.gif"), RunAddFileDialog(&Form().DialogHost(), &Form(), offer));
    EXPECT_NE(Unit("Main/img/back.gif"), nullptr);
}

// The picture of the dialog in docs/add-files.png: drawn on every run, and
// written into the source tree when KESTOVA_WRITE_DOCS is set.
TEST_F(AddFileTest, PictureOfTheDialog) {
    auto dlg = Open(0, "docs", "old");
    ASSERT_TRUE(dlg->SelectFile(Site("www/docs/page.html")));
    dlg->OpenChk->setChecked(true);
    dlg->show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    const QPixmap picture = dlg->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 600);
    EXPECT_GT(picture.height(), 400);
    if (qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS")) {
        EXPECT_TRUE(picture.save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/add-files.png")));
    }
}

TEST_F(AddFileTest, ShippedLanguageFileCoversTheDialog) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TAddFileForm form(&Form().DialogHost());
    ExpectEveryTextHasAnEntry(form, *lang);
}

// The folder trees of the add-files and insert-image dialogs list only real
// folders (no Trash, no Network) and show nothing on a right click.
TEST_F(AddFileTest, DialogFolderTreesHideVirtualFoldersAndHaveNoMenu) {
    auto add = Open(0);
    TInsertImgForm image(&Form().DialogHost());
    for (TShellTree *tree : {add->ShellTree1, image.ShellTree1}) {
        SCOPED_TRACE(tree->window()->metaObject()->className());
        tree->window()->show();
        tree->HandleNeeded();
        EXPECT_FALSE(tree->ShowVirtualFolders());
        EXPECT_EQ(tree->PopupMenuMode(), pmm_PopupMenu);
        EXPECT_EQ(tree->PopupMenu(), nullptr);
        ASSERT_NE(tree->RootNode(), nullptr);
        tree->RootNode()->setExpanded(true);
        QStringList names;
        for (int i = 0; i < tree->RootNode()->childCount(); ++i) names << tree->RootNode()->child(i)->text(0);
        EXPECT_TRUE(names.contains("Компьютер")) << names.join("|").toStdString();
        EXPECT_FALSE(names.contains("Корзина")) << names.join("|").toStdString();
        EXPECT_FALSE(names.contains("Сеть")) << names.join("|").toStdString();

        int menus = 0;
        SetMenuRunner([&menus](QMenu &, const QPoint &) -> QAction * {
            ++menus;
            return nullptr;
        });
        tree->setCurrentItem(tree->RootNode()->child(0));
        const QPoint at = tree->visualItemRect(tree->RootNode()->child(0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &click);
        SetMenuRunner({});
        EXPECT_EQ(menus, 0);
    }
}
