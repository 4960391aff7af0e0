// The shipped language file covers the markup dialogs' texts; the style
// builder and the JavaScript wizard take from it what it names of theirs.
#include "mainwin_support.h"
#include "platform/IniFile.h"
#include "language_support.h"
#include "mainwin/main.h"
#include "platform/AppPaths.h"
#include "utilities/IniLang.h"
#include "markupdlg/JSMaster.h"
#include "markupdlg/blockprop.h"
#include "markupdlg/cssb.h"
#include "markupdlg/font.h"
#include "markupdlg/insertimg.h"
#include "markupdlg/insobj.h"
#include "markupdlg/links.h"
#include "markupdlg/tablemain.h"
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

TEST_F(MainWinTest, ShippedLanguageFileCoversTheMarkupDialogs) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    IDialogHost &main = MakeForm({}, false).DialogHost();
    TTableForm table(&main);
    ExpectEveryTextHasAnEntry(table, *lang);
    TBlockPropForm block(&main);
    ExpectEveryTextHasAnEntry(block, *lang);
    TFontForm font(&main);
    ExpectEveryTextHasAnEntry(font, *lang);
    TLinkForm link(&main);
    ExpectEveryTextHasAnEntry(link, *lang);
    TInsObjForm object(&main);
    ExpectEveryTextHasAnEntry(object, *lang);
    TInsertImgForm image(&main);
    ExpectEveryTextHasAnEntry(image, *lang);
}

// The style builder and the JavaScript wizard take the language file as
// every dialog does (their title and what else it names); a text it does not
// name keeps the layout's Russian.
TEST_F(MainWinTest, StyleBuilderAndScriptWizardTakeTheLanguageFile) {
    IDialogHost &main = MakeForm({}, false).DialogHost();
    const QString file = AppDir() + "markuptest.loc";
    ASSERT_TRUE(testsupport::WriteBytes(
        file, "[CSSBForm]\r\nCSSBForm.Caption=X\r\nCSSBForm.CancelBtn.Caption=X\r\n"
              "[JSMasterForm]\r\nJSMasterForm.Caption=X\r\nJSMasterForm.CancelBtn.Caption=X\r\n"));
    LangIni = OpenLanguageFile("markuptest.loc");
    ASSERT_NE(LangIni, nullptr);
    TCSSBForm builder(&main);
    builder.show();
    EXPECT_EQ(builder.windowTitle(), "X");
    EXPECT_EQ(builder.CancelBtn->text(), "X");
    EXPECT_EQ(builder.CopyChk->text(), "Копировать файл");
    TJSMasterForm script(&main);
    script.show();
    EXPECT_EQ(script.windowTitle(), "X");
    EXPECT_EQ(script.CancelBtn->text(), "X");
    EXPECT_EQ(script.NextBtn->text(), "&Далее >");
    LangIni.reset();
    QFile::remove(file);
}
