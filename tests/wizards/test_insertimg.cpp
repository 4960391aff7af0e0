// The insert-image dialog: preview sizes, the IMG element, and the picture
// copied beside the page or into the project as a new item.
#include "mainwin_support.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "wizards/insertimg.h"
#include "wizards/insertimgcore.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using testsupport::ReadBytes;

namespace {
// Folder of the sample pictures; it ends in a slash so that a file name can be appended directly,
// as in kImages + "small.png".
const QString kImages = QStringLiteral(KESTOVA_TEST_DATA "/images/");

// Shows folder in the dialog and selects name in its file list.
void Pick(TInsertImgForm &form, const QString &folder, const QString &name) {
    // ShowFolder has to fill the file list before findItems can match the name in it.
    form.ShowFolder(folder);
    const QList<QListWidgetItem *> found = form.FileListBox->findItems(name, Qt::MatchExactly);
    // A fatal assertion inside this void helper returns only from Pick, so the calling test goes
    // on with nothing selected.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    form.FileListBox->setCurrentItem(found.first());
    // Both steps are taken, the list selection and then SelectFile with the full path, so the
    // dialog holds the picture that is shown as selected.
    form.SelectFile(folder + name);
}
}  // namespace

// Previews wider than 300 are scaled down keeping the ratio: 600x100 halves to 300x50 and 324x162
// becomes 300x150, while 100x100 and a zero width stay as given.
TEST(ImageMarkup, PreviewSizesAndElement) {
    EXPECT_EQ(PreviewSize(600, 100), QSize(300, 50));
    EXPECT_EQ(PreviewSize(100, 100), QSize(100, 100));
    EXPECT_EQ(PreviewSize(324, 162), QSize(300, 150));
    EXPECT_EQ(PreviewSize(0, 500), QSize(0, 500));
    TImgTagInput in;
    in.Src = "a.gif";
    in.Width = 32;
    in.Height = 16;
    // HEIGHT comes before WIDTH, and ALT and BORDER are written even when empty or zero.
    EXPECT_EQ(ImgTag(in), R"(<IMG SRC="a.gif" HEIGHT="16" WIDTH="32" ALT="" BORDER="0">)");
    in.Align = 3;
    in.Border = 2;
    in.Alt = "a.gif";
    // Align 3 gives "Middle", and the ALIGN attribute comes last.
    EXPECT_EQ(ImgTag(in), R"(<IMG SRC="a.gif" HEIGHT="16" WIDTH="32" ALT="a.gif" BORDER="2" ALIGN="Middle">)");
    in.Width = in.Height = 0;
    // With width and height both zero, both attributes are left out.
    EXPECT_EQ(ImgTag(in), R"(<IMG SRC="a.gif" ALT="a.gif" BORDER="2" ALIGN="Middle">)");
    // Empty folder parts are skipped, and a root that ends in a slash gets no second slash.
    EXPECT_EQ(ProjectPicturePath("/s/www", "", "", "a.gif"), "/s/www/a.gif");
    EXPECT_EQ(ProjectPicturePath("/s/www/", "img", "big", "a.gif"), "/s/www/img/big/a.gif");
}

using ImageDialogTest = MainWinTest;

TEST_F(ImageDialogTest, OutsideAProjectThePictureIsCopiedBesideThePage) {
    MakeForm();
    const QString page = WriteFile("site/page.html", "");
    WriteFile("pics/bad.png", "not a picture");
    ASSERT_TRUE(QFile::copy(kImages + "small.png", Dir() + "pics/small.png"));
    TMyEdit *doc = OpenTab(page);
    ASSERT_NE(doc, nullptr);
    TInsertImgForm form(&Form());
    form.show();
    // The place group is only for project pages, so it stays hidden here.
    EXPECT_FALSE(form.PlaceGrp->isVisible());
    Pick(form, Dir() + "pics/", "small.png");
    // 53 is the width read from the picture file itself.
    EXPECT_EQ(form.PicWidth, 53);
    form.OkBtn->click();
    // SRC is the bare name because the copy lies in site/, the page's own folder.
    EXPECT_EQ(doc->text(), R"(<IMG SRC="small.png" HEIGHT="19" WIDTH="53" ALT="" BORDER="0">)");
    EXPECT_EQ(ReadBytes(Dir() + "site/small.png"), ReadBytes(kImages + "small.png"));

    // A picture whose size cannot be read gets none, not the last one's.
    doc->SetDocumentText(QString());
    // small.png is picked before bad.png, so the form already holds a size when it reaches a file
    // whose size cannot be read.
    TInsertImgForm next(&Form());
    next.show();
    Pick(next, Dir() + "pics/", "small.png");
    Pick(next, Dir() + "pics/", "bad.png");
    next.CopyChk->setChecked(false);
    next.OkBtn->click();
    EXPECT_TRUE(doc->text().startsWith("<IMG SRC=\"file://")) << doc->text().toStdString();
    EXPECT_FALSE(doc->text().contains("WIDTH")) << doc->text().toStdString();
}

// A blank page has no saved path, so there is no folder to copy beside: nothing is inserted,
// exactly one message is shown and the dialog stays open.
TEST_F(ImageDialogTest, AnUnsavedPageIsNotGivenACopy) {
    MakeForm();
    Form().Newblank1Click();
    TMyEdit *doc = Form().ActiveEditor();
    TInsertImgForm form(&Form());
    form.show();
    Pick(form, kImages, "small.png");
    form.OkBtn->click();
    EXPECT_TRUE(doc->text().isEmpty());
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(form.isVisible());
}

// In a project the picture lands in www/ as a new unit of the first root, and ALT is filled with
// the file name, not left empty.
TEST_F(ImageDialogTest, InAProjectThePictureBecomesAnItemLinkedRelatively) {
    const SiteProject site = MakeSiteProject(Dir(), true);
    MakeForm({site.file});
    ASSERT_NE(CurProject, nullptr);
    TMyEdit *doc = Form().ActiveEditor();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsProjectDocument());
    doc->SetDocumentText(QString());
    // The unit count of the first root is taken before the insert, so the new unit can be detected
    // afterwards.
    const int before = CurProject->Roots[0]->NumUnits();
    TInsertImgForm form(&Form());
    form.show();
    EXPECT_TRUE(form.PlaceGrp->isVisible());
    Pick(form, kImages, "nogct87a.gif");
    form.OkBtn->click();
    EXPECT_EQ(doc->text(), R"(<IMG SRC="nogct87a.gif" HEIGHT="13" WIDTH="21" ALT="nogct87a.gif" BORDER="0">)");
    EXPECT_EQ(CurProject->Roots[0]->NumUnits(), before + 1);
    EXPECT_EQ(ReadBytes(Dir() + "www/nogct87a.gif"), ReadBytes(kImages + "nogct87a.gif"));
    // The new unit gets index before, so its tree node is looked up by that index.
    EXPECT_NE(Form().FindUnitNode(before, 0), nullptr);

    // The same picture again: the item is reused, nothing more is added.
    doc->SetDocumentText(QString());
    // A second dialog inserts the same picture; the existing unit is found, the count stays at
    // before + 1 and only the markup is written.
    TInsertImgForm again(&Form());
    again.show();
    Pick(again, kImages, "nogct87a.gif");
    again.OkBtn->click();
    EXPECT_EQ(CurProject->Roots[0]->NumUnits(), before + 1);
    EXPECT_TRUE(doc->text().contains(R"(SRC="nogct87a.gif")"));
}
