// The shipped Russian language file (data/Russian.loc): an entry for every
// caption and hint of the forms built so far, and the main window in Russian
// when the file lies in the program folder.
#include "language_support.h"
#include "mainwin_support.h"
#include "mainwin/about.h"
#include "mainwin/find.h"
#include "mainwin/main.h"
#include "mainwin/pass.h"
#include "mainwin/ie.h"
#include "mainwin/pref.h"
#include "mainwin/srcview.h"
#include "mainwin/welcome.h"
#include "platform/Codec.h"
#include "platform/IniFile.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace {
const QString kShipped = ShippedLanguageFile();

bool HasCyrillic(const QString &text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}
}   // namespace

TEST(LanguageFile, ShippedLanguageFileIsUtf8) {
    QFile file(kShipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(HasCyrillic(QString::fromUtf8(bytes)));
    // No value swallowed another entry (an edit that pasted a key into a text).
    const QRegularExpression keyInValue(QStringLiteral("=.*\\b\\w+\\.\\w+\\.(Caption|Hint|Text|Title)="));
    int line = 0;
    for (const QByteArray &raw : bytes.split('\n')) {
        ++line;
        EXPECT_FALSE(keyInValue.match(QString::fromUtf8(raw)).hasMatch())
            << "line " << line << ": " << raw.toStdString();
    }
}

TEST_F(MainWinTest, ShippedLanguageFileCoversEveryFormBuiltSoFar) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);

    // The main window's caption is the program's name and version.
    ExpectEveryTextHasAnEntry(MakeForm({}, false), *lang, {"MainForm.Caption"});
    TWelcomeForm welcome;
    ExpectEveryTextHasAnEntry(welcome, *lang);
    TPassForm pass;
    ExpectEveryTextHasAnEntry(pass, *lang);
    TAboutForm about;
    ExpectEveryTextHasAnEntry(about, *lang, {"AboutForm.AppLbl.Caption", "AboutForm.URLLbl.Caption"});
    TSrcViewForm srcView;
    ExpectEveryTextHasAnEntry(srcView, *lang);
    TPrefForm pref(nullptr);
    ExpectEveryTextHasAnEntry(pref, *lang);
    TFindForm find;
    ExpectEveryTextHasAnEntry(find, *lang);
    TIEForm preview;
    ExpectEveryTextHasAnEntry(preview, *lang);
}

TEST_F(MainWinTest, ShippedLanguageFileTurnsTheMainWindowRussian) {
    ASSERT_TRUE(QFile::copy(kShipped, Home() + "Russian.loc"));
    TMainForm &f = MakeForm();
    ASSERT_NE(LangIni, nullptr);

    EXPECT_EQ(f.File1->title(), QStringLiteral("&Файл"));
    EXPECT_EQ(f.Open1->text(), QStringLiteral("&Открыть..."));
    EXPECT_EQ(f.Open1->toolTip(), QStringLiteral("Открыть файл"));
    EXPECT_EQ(f.Open1->statusTip(), QStringLiteral("Открыть файл"));
    EXPECT_EQ(f.FileTB->windowTitle(), QStringLiteral("Файл"));
    EXPECT_EQ(f.NavPages->tabText(f.NavPages->indexOf(f.DiskSheet)), QStringLiteral("Диск"));
    // Every menu of the menu bar and every command in it reads in Russian.
    int commands = 0;
    for (QAction *top : f.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        EXPECT_TRUE(HasCyrillic(top->menu()->title())) << top->menu()->title().toStdString();
        // The Commands menu's sub-menus carry the command packages' own names.
        if (top->menu() == f.CommandMPM) continue;
        for (QAction *a : top->menu()->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_TRUE(HasCyrillic(a->text())) << a->text().toStdString();
            ++commands;
        }
    }
    EXPECT_GT(commands, 10);
}

// The preview's size group names its two sizes in the file's language.
TEST_F(MainWinTest, ShippedLanguageFileNamesThePreviewsSizes) {
    std::unique_ptr<IniFile> lang = ShippedLanguage(Home());
    ASSERT_NE(lang, nullptr);
    TIEForm preview;
    ApplyLanguage({&preview}, lang.get());
    QStringList names;
    for (QSpinBox *size : {preview.WSpn, preview.HSpn})
        for (QLabel *label : preview.SizeGrp->findChildren<QLabel *>())
            if (label->buddy() == size) names << label->text();
    EXPECT_EQ(names, QStringList({"Ширина", "Высота"}));
}
