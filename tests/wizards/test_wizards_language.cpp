// The shipped language file covers the markup dialogs that apply it.
#include "mainwin_support.h"
#include "platform/IniFile.h"
#include "language_support.h"
#include "mainwin/main.h"
#include "wizards/blockprop.h"
#include "wizards/font.h"
#include "wizards/insertimg.h"
#include "wizards/insobj.h"
#include "wizards/links.h"
#include "wizards/tablemain.h"

TEST_F(MainWinTest, ShippedLanguageFileCoversTheMarkupDialogs) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TMainForm &main = MakeForm({}, false);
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
