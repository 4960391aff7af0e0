// The style builder driven on a real editor: inline element, a
// document-level sheet, a linked file and its copy, and the embedded mode the
// block and font dialogs use (bare declarations: test_markup_host.cpp).
#include "mainwin_support.h"
#include "viewer_support.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/srcview.h"
#include "model/znclasses.h"
#include "markupdlg/blockprop.h"
#include "markupdlg/cssb.h"
#include "markupdlg/font.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

using StyleBuilderTest = BlankTabTest;
using testsupport::ReadBytes;

namespace {
void Choose(TCSSBForm &form, int what) {
    form.WhatGroup->button(what)->setChecked(true);
    form.NextBtn->click();
}

// Runs step on the modal dialog the next event loop shows.
template <class T> void OnModal(std::function<void(T &)> step) {
    QTimer::singleShot(0, [step] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) step(*d);
    });
}
}   // namespace

TEST_F(StyleBuilderTest, InlineElementComesBeforeTheSelectionEvenWithXhtml) {
    for (bool xhtml : {false, true}) {
        CurrentUser->SyntaxOpt.UseXHTML = xhtml;
        LoadMarked(ed, "[x]");
        TCSSBForm form(&Form().DialogHost());
        form.show();
        Choose(form, 0);
        ASSERT_EQ(form.Pages->currentWidget(), form.Inline);
        form.TagChk->setChecked(true);
        form.TagBox->setEditText("DIV");
        form.ColorEd->setText("#000080");
        form.NextBtn->click();
        EXPECT_EQ(ShowMarked(ed), R"(<DIV STYLE="color: 000080;"></DIV>x|)") << xhtml;
    }
}

TEST_F(StyleBuilderTest, DocumentLevelRulesGoIntoAStyleBlock) {
    LoadMarked(ed, "|");
    TCSSBForm form(&Form().DialogHost());
    form.show();
    Choose(form, 1);
    ASSERT_TRUE(form.DocLevelMode);
    form.ElChk->setChecked(true);
    form.ElBox->setEditText("P");
    form.ClassChk->setChecked(true);
    form.ClassEd->setText("note");
    form.AddBtn->click();
    ASSERT_EQ(form.Pages->currentWidget(), form.Inline);
    form.BoldCheck->setChecked(true);
    form.NextBtn->click();
    ASSERT_EQ(form.Pages->currentWidget(), form.DocLevel);
    EXPECT_EQ(form.Memo1->toPlainText(), "P.note { font-weight: bold; }");
    form.ToStyleChk->setChecked(true);
    form.NextBtn->click();
    EXPECT_EQ(ShowMarked(ed), "<STYLE TYPE=\"text/css\"><!--\nP.note { font-weight: bold; }\n|--></STYLE>");
}

TEST_F(StyleBuilderTest, LinkedFileIsCopiedBesideThePageAndErrorsKeepTheSelection) {
    const QString page = WriteFile("site/page.html", "[sel]");
    const QString sheet = WriteFile("css/style.css", "P {}");
    TMyEdit *doc = OpenTab(page);
    ASSERT_NE(doc, nullptr);
    LoadMarked(doc, "[sel]");

    TCSSBForm missing(&Form().DialogHost());
    missing.show();
    Choose(missing, 2);
    missing.CSSFileEd->setText(Dir() + "css/none.css");
    missing.NextBtn->click();
    EXPECT_EQ(Shown(), QStringList({"Файл " + Dir() + "css/none.css не найден!"}));
    EXPECT_TRUE(missing.isVisible());
    EXPECT_EQ(ShowMarked(doc), "[sel]");

    TCSSBForm form(&Form().DialogHost());
    form.show();
    Choose(form, 2);
    form.CSSFileEd->setText(sheet);
    form.NextBtn->click();
    EXPECT_EQ(ShowMarked(doc), R"(<LINK REL="stylesheet" HREF="style.css" TYPE="text/css">|)");
    EXPECT_EQ(ReadBytes(Dir() + "site/style.css"), "P {}");

    TCSSBForm url(&Form().DialogHost());
    url.show();
    Choose(url, 2);
    const QString spaced = WriteFile("my css/a.css", "A {}");
    url.CSSFileEd->setText(spaced);
    url.CopyChk->setChecked(false);
    url.ImportChk->setChecked(true);
    url.NextBtn->click();
    EXPECT_TRUE(
        doc->text().endsWith("@import URL(file://" + QString(QUrl::toPercentEncoding(Dir(), "/")) + "my%20css/a.css);"))
        << doc->text().toStdString();
}

TEST_F(StyleBuilderTest, BlockAndFontDialogsUseTheEmbeddedBuilder) {
    LoadMarked(ed, "[t]");
    TBlockPropForm block(&Form().DialogHost());
    block.TagName = "H";
    block.show();
    EXPECT_TRUE(block.HeadSpn->isVisible());
    block.HeadSpn->setValue(2);
    block.AlignBox->setCurrentIndex(3);
    OnModal<TCSSBForm>([](TCSSBForm &b) {
        EXPECT_EQ(b.Pages->currentWidget(), b.Inline);
        EXPECT_EQ(b.TagBox->currentText(), "H2");
        EXPECT_FALSE(b.TagBox->isEnabled());
        EXPECT_TRUE(b.AlignChk->isChecked());
        b.AlignBox->setCurrentIndex(4);
        b.NextBtn->click();
    });
    block.StyleBtn->click();
    EXPECT_EQ(block.StyleText, "text-align: justify;");
    EXPECT_TRUE(block.CSSChk->isChecked());
    EXPECT_EQ(block.AlignBox->currentIndex(), 4);
    block.OkBtn->click();
    EXPECT_EQ(ShowMarked(ed), R"(<H2 STYLE="text-align: justify;">t</H2>|)");

    LoadMarked(ed, "[u]");
    TFontForm font(&Form().DialogHost());
    font.show();
    font.ColorEd->setText("#FF0000");
    OnModal<TCSSBForm>([](TCSSBForm &b) {
        EXPECT_FALSE(b.BlockLevel->isChecked());
        EXPECT_EQ(b.ColorEd->text(), "#FF0000");
        b.ColorEd->setText("#00FF00");
        b.NextBtn->click();
    });
    font.StyleBtn->click();
    EXPECT_EQ(font.ColorEd->text(), "#00FF00");
    font.FontSzSpn->setValue(1);
    font.OkBtn->click();
    EXPECT_EQ(ShowMarked(ed), R"(<SPAN STYLE="font-size: 14pt;color: 00FF00;">u</SPAN>|)");

    // A builder cancelled returns nothing and the dialog keeps plain markup.
    LoadMarked(ed, "[v]");
    TFontForm plain(&Form().DialogHost());
    plain.show();
    OnModal<TCSSBForm>([](TCSSBForm &b) { b.CancelBtn->click(); });
    plain.StyleBtn->click();
    EXPECT_FALSE(plain.CSSChk->isChecked());
    plain.FontSzSpn->setValue(-2);
    plain.OkBtn->click();
    EXPECT_EQ(ShowMarked(ed), R"(<FONT SIZE="-2">v</FONT>|)");
}

// The preview of the style opens the source viewer over the builder, which
// runs modally: the viewer takes clicks, its menu and Escape, which closes
// it alone.
TEST_F(StyleBuilderTest, ThePreviewsViewerTakesInputOverTheBuilder) {
    LoadMarked(ed, "|");
    TCSSBForm form(&Form().DialogHost());
    bool checked = false;
    QTimer::singleShot(0, [&] {
        Choose(form, 0);
        form.ColorEd->setText("#000080");
        form.PreviewBtn->click();
        ExpectViewerTakesInputOverDialog(form);
        checked = true;
        if (SrcViewForm) SrcViewForm->hide();
        form.reject();
    });
    form.exec();
    EXPECT_TRUE(checked);
    EXPECT_EQ(SrcViewForm->Memo1->toPlainText(), "color: 000080;");
}
