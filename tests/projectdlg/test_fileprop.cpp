// The file-properties dialog: the date rules and label texts on tables, and
// the form over the fixture site: showing an item, making its dates agree,
// applying a type or upload flag, moving and cloning its file.
#include "projdlg_fixture.h"
#include "language_support.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "mainwin/MyEdit.h"
#include "observer_support.h"
#include "platform/DateTime.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/fileprop.h"
#include "projectdlg/fileprop_core.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <sys/stat.h>

using testsupport::NewTempDir;
using testsupport::WriteBytes;

namespace {
// The message the clone expects when the chosen place and name are the item's own path, as the
// first part of CloneCopiesAndKeepsTheItem shows.
const QString kExists = QStringLiteral("Файл с указанным именем уже существует.");
// Dates here count in days, so one second is 1/86400 of a unit; the tests shift a date by seconds
// by multiplying with this.
constexpr TDateTime kSecond = 1.0 / 86400.0;

// Reads a file's modification date from disk; if FileDateTime cannot read it, the current test is
// marked failed without stopping and 0 is returned.
TDateTime DiskDate(const QString &path) {
    TDateTime t = 0;
    EXPECT_TRUE(FileDateTime(path, t)) << path.toStdString();
    return t;
}
}   // namespace

// The margin is 8.64 seconds, that is 0.0001 of a day: 5 s either way stays within it, 10 s goes
// beyond. A later disk date is stored into the item, an earlier one makes the file take the stored
// date, and a missing file gets no fix even an hour apart, although the dates still count as
// differing.
TEST(FilePropCore, DatesDifferBeyondTheMarginAndAgreeTheRightWay) {
    const TDateTime stored = 45000.5;
    const struct {
        double seconds;   // disk date - stored date
        bool exists;
        TDateFix fix;
    } cases[] = {
        {5, true, TDateFix::None},          {-5, true, TDateFix::None},    {10, true, TDateFix::StoreDiskDate},
        {-10, true, TDateFix::SetFileDate}, {3600, false, TDateFix::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        // E.g. seconds = -10 puts the disk date 10/86400 of a day before the stored one, so
        // StoredDateDiffers is true and DateFixFor picks SetFileDate.
        const TDateTime disk = stored + c.seconds * kSecond;
        EXPECT_EQ(std::abs(c.seconds) > 8.64, StoredDateDiffers(stored, disk));
        EXPECT_EQ(c.fix, DateFixFor(c.exists, stored, disk));
    }
}

TEST(FilePropCore, SettingAFileDateKeepsItsContents) {
    const QString dir = NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "f.txt", "four"));
    // 17.05.2020 8:30:15, the same moment ModifiedText is checked against at the end.
    const TDateTime when = EncodeDate(2020, 5, 17) + EncodeTime(8, 30, 15);
    ASSERT_TRUE(SetFileModifiedTime(dir + "f.txt", when));
    EXPECT_EQ(QByteArray("four"), testsupport::ReadBytes(dir + "f.txt"));
    // A hundredth of a second of slack is allowed between the date set and the date read back.
    EXPECT_NEAR(when, DiskDate(dir + "f.txt"), kSecond / 100);
    // Setting a date on a missing file fails without creating it, and a folder is refused too.
    EXPECT_FALSE(SetFileModifiedTime(dir + "missing.txt", when));
    EXPECT_FALSE(QFileInfo::exists(dir + "missing.txt"));
    EXPECT_FALSE(SetFileModifiedTime(dir, when));

    TDateTime t = 0;
    // ItemFileDate fails both for a missing file and for a folder, so a date comes only from an
    // existing file.
    EXPECT_FALSE(ItemFileDate(dir + "missing.txt", t));
    EXPECT_FALSE(ItemFileDate(dir, t));
    // 2048 bytes shows the byte count and the kilobytes both.
    EXPECT_EQ(QString("Size: 2048 bytes (2kb)"), ItemSizeText(2048));
    EXPECT_EQ(QString("Full size: 12 bytes"), FullSizeText(12));
    // Only the caption is checked here, not the time that follows it.
    EXPECT_TRUE(Time28Text(3000).startsWith("Time of loading (28k): "));
    EXPECT_TRUE(Time56Text(3000).startsWith("Time of loading (56k): "));
    // With no date the label keeps its caption and shows nothing after it.
    EXPECT_EQ(QString("Modified: "), ModifiedText(nullptr));
    EXPECT_EQ(QString("Modified: 17.05.2020 8:30:15"), ModifiedText(&when));
}

class FilePropTest : public ProjDlgTest {
protected:
    // Builds the dialog over the main form's dialog host, points it at the item found by its tree
    // path and calls FormShow, which fills the labels and boxes from that item; every test reads
    // the dialog only after this.
    std::unique_ptr<TFilePropForm> Open(const QString &node) {
        auto dlg = std::make_unique<TFilePropForm>(&Form().DialogHost());
        dlg->Item = Unit(node);
        EXPECT_NE(dlg->Item, nullptr) << node.toStdString();
        dlg->FormShow();
        return dlg;
    }
    // Chooses the folder (empty: none) and sub-folder of root.
    static void Place(TFilePropForm &dlg, int root, const QString &dir, const QString &sub = QString()) {
        // Order matters: RootBoxChange refills the folder box for the chosen root and DirBoxChange
        // refills the sub-folder box, so each index is set only after the box it depends on has
        // been refilled.
        dlg.RootBox->setCurrentIndex(root);
        dlg.RootBoxChange();
        dlg.DirBox->setCurrentIndex(dlg.DirBox->findText(dir));
        dlg.DirBoxChange();
        dlg.SubDirBox->setCurrentIndex(dlg.SubDirBox->findText(sub));
    }
    // The clock is fixed so a change applied on OK stamps ModifiedTime with 45200.75, which later
    // tests compare against.
    void SetUp() override {
        ProjDlgTest::SetUp();
        SetClock([] { return 45200.75; });
    }
};

TEST_F(FilePropTest, ShowsTheItem) {
    // Root 1 (Scripts) is marked not uploaded, so an item in it offers no upload choice.
    RootAt(1)->Uploaded = false;
    auto page = Open("Main/docs/page.html");
    // The size labels are built by the same helpers the core test covers, from the real size on
    // disk.
    const qint64 size = QFileInfo(Site("www/docs/page.html")).size();
    EXPECT_EQ(ItemSizeText(size), page->ItselfSizeLbl->text());
    EXPECT_EQ(FullSizeText(size), page->FullSizeLbl->text());
    EXPECT_EQ(QString("Path: ") + Site("www/docs/"), page->LocationLbl->text());
    // The three dates come from the fixture's stored values, all one moment.
    EXPECT_EQ(QString("Created: 15.03.2024 10:20:30"), page->CreatedLbl->text());
    EXPECT_EQ(QString("Modified: 15.03.2024 10:20:30"), page->ModifiedLbl->text());
    EXPECT_EQ(QString("Sended: 15.03.2024 10:20:30"), page->SendedLbl->text());
    EXPECT_EQ(QString("page"), page->FNEd->text());
    EXPECT_EQ(QString("html"), page->FEBox->currentText());
    EXPECT_EQ(QString("Main"), page->RootBox->currentText());
    EXPECT_EQ(QString("docs"), page->DirBox->currentText());
    // -1 means no sub-folder is chosen, as the page lies directly in docs.
    EXPECT_EQ(-1, page->SubDirBox->currentIndex());
    EXPECT_EQ(0, page->TypeGrp->ItemIndex());
    // The recalc button shows for the html page and is hidden for the script below.
    EXPECT_FALSE(page->RecalcBtn->isHidden());
    EXPECT_TRUE(page->ToFTPChk->isEnabled());
    EXPECT_TRUE(page->CloneMode);

    // The script lives in the not-uploaded root, so its upload check box is disabled.
    auto script = Open("Scripts/lib/util.pl");
    EXPECT_TRUE(script->RecalcBtn->isHidden());
    EXPECT_FALSE(script->ToFTPChk->isEnabled());
    EXPECT_EQ(QString("lib"), script->DirBox->currentText());
}

TEST_F(FilePropTest, TheFixButtonShowsBeyondTheMarginAndMakesTheDatesAgree) {
    const QString path = Site("www/index.html");
    const QByteArray bytes = Read(path);
    TUnit *u = Unit("Main/index.html");
    const TDateTime stored = u->ModifiedTime;
    // 5 s stays within the margin and hides the button, 10 s shows it; the loop leaves the disk
    // date 10 s after the stored one for what follows.
    for (double seconds : {5.0, 10.0}) {
        ASSERT_TRUE(SetFileModifiedTime(path, stored + seconds * kSecond));
        EXPECT_EQ(seconds > 8.64, !Open("Main/index.html")->FixDatesBtn->isHidden()) << seconds;
    }
    // The stored date is the earlier one: it takes the disk date.
    auto dlg = Open("Main/index.html");
    // Fixing stores the disk date into the item, marks the project modified, hides the button and
    // makes both date labels show the same text.
    dlg->FixDatesBtnClick();
    EXPECT_NEAR(stored + 10 * kSecond, u->ModifiedTime, kSecond / 100);
    EXPECT_TRUE(CurProject->Modified);
    EXPECT_TRUE(dlg->FixDatesBtn->isHidden());
    EXPECT_EQ(ModifiedText(&u->ModifiedTime), dlg->ModifiedLbl->text());
    EXPECT_EQ(ModifiedText(&u->ModifiedTime), dlg->ModifiedSysLbl->text());

    // The disk date is the earlier one: the file takes the stored date and
    // keeps its contents.
    ASSERT_TRUE(SetFileModifiedTime(path, u->ModifiedTime - 3600 * kSecond));
    // A fresh dialog reads the new disk date, an hour earlier; the click sets the file's date to
    // the stored one without changing its bytes.
    Open("Main/index.html")->FixDatesBtnClick();
    EXPECT_NEAR(u->ModifiedTime, DiskDate(path), kSecond / 100);
    EXPECT_EQ(bytes, Read(path));
}

TEST_F(FilePropTest, AMissingFileHasNoDateToFix) {
    ASSERT_TRUE(QFile::remove(Site("www/index.html")));
    // With the file removed, the stored date must stay as it is and the click must not create the
    // file.
    TUnit *u = Unit("Main/index.html");
    const TDateTime stored = u->ModifiedTime;
    auto dlg = Open("Main/index.html");
    EXPECT_TRUE(dlg->FixDatesBtn->isHidden());
    // The disk-date label shows its caption only.
    EXPECT_EQ(QString("Modified: "), dlg->ModifiedSysLbl->text());
    dlg->FixDatesBtnClick();
    EXPECT_EQ(stored, u->ModifiedTime);
    EXPECT_FALSE(QFileInfo::exists(Site("www/index.html")));
}

TEST_F(FilePropTest, OkWithATypeOrUploadChangeAppliesItInPlace) {
    TUnit *u = Unit("Main/docs/page.html");
    auto dlg = Open("Main/docs/page.html");
    // Type index 10 hides the recalc button; with the upload box cleared, OK changes the same
    // TUnit in place: the file stays, no message is shown and ModifiedTime takes the fixed clock.
    dlg->TypeGrp->SetItemIndex(10);
    dlg->TypeGrpClick();
    EXPECT_TRUE(dlg->RecalcBtn->isHidden());
    dlg->ToFTPChk->setChecked(false);
    dlg->OkBtnClick();
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    EXPECT_EQ(u, Unit("Main/docs/page.html"));
    EXPECT_EQ(10, u->UnitType.TypeIndex);
    EXPECT_FALSE(u->Published);
    EXPECT_EQ(45200.75, u->ModifiedTime);
    // The tree node's image follows the new kind.
    EXPECT_EQ(13, TMainForm::NodeImageIndex(Node("Main/docs/page.html")));
    EXPECT_TRUE(CurProject->Modified);
    EXPECT_TRUE(QFileInfo::exists(Site("www/docs/page.html")));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(FilePropTest, OkAnnouncesAKindOrSiteFlagChangeOnceAndNothingElse) {
    // Hears which items the open project says changed.
    struct Listener : QuietObserver {
        QStringList changed;
        void RootChanged(TProjectRoot &root) override { changed << root.RootAlias; }
        void UnitChanged(TProjectRoot &, TUnit &unit) override { changed << unit.Name; }
    };
    // Each case sets the kind and the site flag; OK must announce one UnitChanged for page.html,
    // and no RootChanged, exactly when one of them differs from what the item had.
    const struct {
        const char *name;
        int type;   // -1: as it is
        bool published;
        bool announced;
    } cases[] = {
        {"nothing", -1, true, false},
        {"the kind", 10, true, true},
        {"the site flag", -1, false, true},
        {"both", 10, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TUnit *u = Unit("Main/docs/page.html");
        // Puts the item back to kind 0 and published before each case, and clears Modified so the
        // case shows whether OK sets it again.
        CurProject->EditUnit(*u, {.TypeIndex = 0, .Published = true});   // as the site has it
        CurProject->Modified = false;
        const TDateTime changed = u->ModifiedTime;
        auto dlg = Open("Main/docs/page.html");
        if (c.type >= 0) dlg->TypeGrp->SetItemIndex(c.type);
        dlg->ToFTPChk->setChecked(c.published);
        Listener listener;
        // The listener is attached only around OkBtnClick, so the reset and the opening of the
        // dialog are not heard.
        AddProjectObserver(&listener);
        dlg->OkBtnClick();
        RemoveProjectObserver(&listener);
        EXPECT_EQ(listener.changed, c.announced ? QStringList{"page.html"} : QStringList());
        EXPECT_EQ(CurProject->Modified, c.announced);
        // An unchanged item keeps its date; a changed one takes the fixed clock.
        EXPECT_EQ(u->ModifiedTime, c.announced ? 45200.75 : changed);
    }
}

TEST_F(FilePropTest, OkWithANewNameMovesTheFileAndItsUnsavedTab) {
    const QString old = Site("www/docs/page.html");
    TUnit *u = Unit("Main/docs/page.html");
    const TDateTime created = u->Created, uploaded = u->UploadTime;
    // Opening the item in a tab writes a backup beside the file, which the move must remove.
    TMyEdit *ed = OpenItem("Main/docs/page.html");
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(QFileInfo::exists(DocumentBackupName(old)));
    ed->SetDocumentText("<P>edited, not saved</P>");
    ASSERT_TRUE(ed->isModified());

    auto dlg = Open("Main/docs/page.html");
    // Root 0, folder docs, sub-folder old and the name moved; the extension stays html.
    Place(*dlg, 0, "docs", "old");
    dlg->FNEd->setText("moved");
    dlg->OkBtnClick();

    const QString moved = Site("www/docs/old/moved.html");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(DocumentBackupName(old)));
    // The tab's unsaved text is what reaches the new file, ending in CRLF.
    EXPECT_EQ(QByteArray("<P>edited, not saved</P>\r\n"), Read(moved));
    EXPECT_EQ(nullptr, Node("Main/docs/page.html"));
    TUnit *n = Unit("Main/docs/old/moved.html");
    ASSERT_NE(n, nullptr);
    // The dialog's Item now points to the new TUnit, which keeps the old creation and upload
    // dates.
    EXPECT_EQ(n, dlg->Item);
    EXPECT_EQ(moved, n->FilePath);
    EXPECT_EQ(QString("old"), n->SubDir);
    EXPECT_EQ(created, n->Created);
    EXPECT_EQ(uploaded, n->UploadTime);
    // The old tab is reopened on the new path with the edits in it, and no second tab is left.
    TMyEdit *reopened = Form().FindEditorForUnit(n);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(n->Opened);
    EXPECT_EQ(moved, reopened->FileName());
    EXPECT_EQ(QString("<P>edited, not saved</P>"), reopened->DocumentText());
    EXPECT_EQ(1, Form().EditorCount());
}

TEST_F(FilePropTest, CloneCopiesAndKeepsTheItem) {
    const QString src = Site("www/css/style.css");
    const QByteArray bytes = Read(src);
    TUnit *u = Unit("Main/css/style.css");
    {
        // Cloning onto the item's own path and name is refused with the exists message and the
        // dialog is not accepted; the block destroys that dialog before the next one opens.
        auto same = Open("Main/css/style.css");
        same->CloneBtnClick();
        EXPECT_EQ(QStringList({kExists}), Shown());
        EXPECT_NE(QDialog::Accepted, same->result());
    }
    // Clears the recorded prompts so the real clone can be checked for showing none.
    Prompts().Clear();
    auto dlg = Open("Main/css/style.css");
    // Root 1, folder lib and no sub-folder; the name copy keeps the extension css.
    Place(*dlg, 1, "lib");
    dlg->FNEd->setText("copy");
    dlg->CloneBtnClick();
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    EXPECT_TRUE(Shown().isEmpty());
    // The original item and file stay untouched; the copy is a new, unopened item of the same kind
    // (1) in root 1.
    EXPECT_EQ(u, Unit("Main/css/style.css"));
    EXPECT_EQ(bytes, Read(src));
    EXPECT_EQ(bytes, Read(Site("cgi-bin/lib/copy.css")));
    TUnit *c = Unit("Scripts/lib/copy.css");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Opened);
    EXPECT_EQ(1, c->UnitType.TypeIndex);
    EXPECT_EQ(1, c->RootIndex);
}

// A clone of an item whose tab holds unsaved edits saves the tab first, so
// the copy and the original both carry the edits and the tab stays with the
// original item.
TEST_F(FilePropTest, CloneOfAnItemWithUnsavedEditsSavesTheTabFirst) {
    const QString src = Site("www/docs/page.html");
    TUnit *u = Unit("Main/docs/page.html");
    TMyEdit *ed = OpenItem("Main/docs/page.html");
    ASSERT_NE(ed, nullptr);
    ed->SetDocumentText("<P>edited, not saved</P>");
    ASSERT_TRUE(ed->isModified());

    auto dlg = Open("Main/docs/page.html");
    Place(*dlg, 0, "docs", "old");
    dlg->FNEd->setText("twin");
    // The tab is saved before the copy is made, so both files hold the edited text.
    dlg->CloneBtnClick();

    EXPECT_EQ(QDialog::Accepted, dlg->result());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(QByteArray("<P>edited, not saved</P>\r\n"), Read(src));
    EXPECT_EQ(QByteArray("<P>edited, not saved</P>\r\n"), Read(Site("www/docs/old/twin.html")));
    EXPECT_EQ(u, Unit("Main/docs/page.html"));
    // The tab stays bound to the original item and is no longer modified; the twin is not opened.
    EXPECT_EQ(ed, Form().FindEditorForUnit(u));
    EXPECT_FALSE(ed->isModified());
    TUnit *twin = Unit("Main/docs/old/twin.html");
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(twin->Opened);
    EXPECT_EQ(1, Form().EditorCount());
}

TEST_F(FilePropTest, AMoveIntoARootNotUploadedClearsPublished) {
    RootAt(1)->Uploaded = false;
    auto dlg = Open("Main/index.html");
    // Moving index.html to root 1, marked not uploaded, with an empty folder name; the file lands
    // in cgi-bin itself and the new item loses Published.
    Place(*dlg, 1, QString());
    dlg->OkBtnClick();
    TUnit *n = Unit("Scripts/index.html");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->Published);
    EXPECT_TRUE(QFileInfo::exists(Site("cgi-bin/index.html")));
    EXPECT_FALSE(QFileInfo::exists(Site("www/index.html")));
}

TEST_F(FilePropTest, AnUnrelatedFileAtTheTargetIsKeptUnlessTheUserAgrees) {
    const QString target = Site("www/docs/keep.html");
    ASSERT_TRUE(WriteBytes(target, "user's own"));
    const QString old = Site("www/docs/page.html");
    const QByteArray bytes = Read(old);
    // The answer No is queued before OK so the overwrite question gets it.
    Prompts().PushAnswer(MsgResult::No);
    auto dlg = Open("Main/docs/page.html");
    dlg->FNEd->setText("keep");
    dlg->OkBtnClick();
    // The question is asked once, for the target; after No nothing moves and no item is made for
    // keep.html.
    EXPECT_EQ(QStringList({OverwriteQuestion(target)}), Shown());
    EXPECT_EQ(QByteArray("user's own"), Read(target));
    EXPECT_EQ(bytes, Read(old));
    EXPECT_NE(Unit("Main/docs/page.html"), nullptr);
    EXPECT_EQ(nullptr, Unit("Main/docs/keep.html"));
}

TEST_F(FilePropTest, AFailedCopyChangesNothing) {
    // Removing the img folder makes the copy into it fail.
    ASSERT_TRUE(QDir(Site("www/img")).removeRecursively());
    const QString old = Site("www/docs/page.html");
    const QByteArray bytes = Read(old);
    auto dlg = Open("Main/docs/page.html");
    Place(*dlg, 0, "img");
    dlg->OkBtnClick();
    // One box, and on its second line why: the chosen folder is gone.
    EXPECT_EQ(QStringList(
                  {"Ошибка при копировании файла \n" + WriteFailureText({WriteStep::Target, ENOENT, Site("www/img")})}),
              Shown());
    // After the failed copy the old file and item stay and no item appears in img.
    EXPECT_EQ(bytes, Read(old));
    EXPECT_NE(Unit("Main/docs/page.html"), nullptr);
    EXPECT_EQ(nullptr, Unit("Main/img/page.html"));
}

TEST_F(FilePropTest, TheCommandsShowTheNodesOrTheActiveDocumentsItem) {
    ASSERT_NE(OpenItem("Main/index.html"), nullptr);
    // The tree selection is style.css while the active tab holds index.html.
    Pick("Main/css/style.css");
    QString shown;
    // Arms a hook for the next modal file-properties dialog that records the name and extension it
    // shows; it is armed again before each launch.
    auto watch = [&shown] {
        OnNextModal<TFilePropForm>(
            [&shown](TFilePropForm &d) { shown = d.FNEd->text() + "." + d.FEBox->currentText(); });
    };
    watch();
    // FilePropOfNode makes the command use the picked tree node.
    LaunchFileProperties(Form().DialogHost(), FilePropOfNode);
    EXPECT_EQ(QString("style.css"), shown);
    watch();
    // An empty argument makes it use the active document's item instead.
    LaunchFileProperties(Form().DialogHost(), QString());
    EXPECT_EQ(QString("index.html"), shown);
}

TEST_F(FilePropTest, ShippedLanguageFileCoversTheDialog) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    // Builds the form without showing it and checks that each of its texts has an entry in the
    // shipped language file.
    TFilePropForm form(&Form().DialogHost());
    ExpectEveryTextHasAnEntry(form, *lang);
}
