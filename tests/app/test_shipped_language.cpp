// The program's own texts in the shipped language (data/Russian.loc): the
// palette, the open dialogs and the command list of the preferences read in
// Russian, and so do the shipped command packages, templates and script
// samples, the builders' titles and the key names of the menus; a value that
// several dialogs list
// (a root's kind, a page's language) has one name in all of them; and no
// swept dialog shows a layout text where the language file has its entry.
#include "dialog_sweep.h"
#include "language_support.h"
#include "app/StartUp.h"
#include "markupdlg/JSMaster.h"
#include "markupdlg/JSMaster_core.h"
#include "markupdlg/cssb.h"
#include "mainwin/main_dialoghost.h"
#include "mainwin/main.h"
#include "mainwin/pref.h"
#include "mainwin_support.h"
#include "model/Users.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "projectdlg/templates_core.h"
#include "utilities/qorStr.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QAction>
#include <QComboBox>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

QStringList Items(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

QStringList Rows(const QListWidget *list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Labels that show a value after their text, the text in the form's own
// words; the language file's entry is their caption before a value is there.
const QSet<QString> kValueLabels{
    "FilePropForm.CreatedLbl.Caption",    "FilePropForm.ModifiedLbl.Caption", "FilePropForm.SendedLbl.Caption",
    "FilePropForm.ItselfSizeLbl.Caption", "FilePropForm.Time28Lbl.Caption",   "FilePropForm.Time56Lbl.Caption",
    "FilePropForm.FullSizeLbl.Caption",   "FilePropForm.LocationLbl.Caption", "FilePropForm.ModifiedSysLbl.Caption",
};

const QSet<QString> kTitledByCommand{"BlockPropForm", "InsObjForm"};

// The title, shown captions and drop-down items of a form that differ from
// the language file's entry for them, each as "key: shown"; a form without a
// section in the file is named too.
QStringList TextsNotAsTheFileGivesThem(QWidget &form, IniFile &lang) {
    QStringList wrong;
    const QString section = form.objectName();
    if (section.isEmpty() || !lang.SectionExists(section)) return {section + ": no section"};
    // The block and object dialogs are titled by their command with the tag
    // they make ("Мастер: H").
    const QString title = lang.ReadString(section, section + ".Caption", QString());
    if (!title.isEmpty() && form.windowTitle() != title && !kTitledByCommand.contains(section))
        wrong << section + ".Caption: " + form.windowTitle();
    for (QObject *c : LanguageComponents(&form)) {
        auto *w = qobject_cast<QWidget *>(c);
        if (!w || !w->isVisibleTo(&form)) continue;
        const QString prefix = section + '.' + c->objectName() + '.';
        const QString caption = lang.ReadString(section, prefix + "Caption", QString());
        if (!caption.isEmpty() && CaptionOf(c) != caption && !kValueLabels.contains(prefix + "Caption"))
            wrong << prefix + "Caption: " + CaptionOf(c);
        if (auto *box = qobject_cast<QComboBox *>(c))
            for (int i = 0; i < box->count(); ++i) {
                const QString key = prefix + QStringLiteral("items[%1]").arg(i);
                const QString item = lang.ReadString(section, key, QString());
                if (!item.isEmpty() && box->itemText(i) != item) wrong << key + ": " + box->itemText(i);
            }
    }
    return wrong;
}

// The Latin words of a text shown to the user that are not markup: tags
// ("<FONT COLOR>"), entities ("&nbsp;") and attributes ("class=\"x\"") are
// left out, and so are file names and identifiers ("styled.css",
// "list-style-image", "onPageLoaded"), words in capitals (tag names, "HTML",
// "CGI") and the few names that have no Russian form.
QStringList EnglishWords(const QString &text) {
    static const QSet<QString> names{"JavaScript", "Kestova", "Pascal", "Perl", "Internet",
                                     "Explorer",   "Strict",  "main",   "nbsp"};
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>|&[A-Za-z]+;|[A-Za-z-]+=\"[^\"]*\"")));
    QStringList english;
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z][A-Za-z0-9]*(?:[-.][A-Za-z0-9]+)*\\b"));
    for (auto it = word.globalMatch(plain); it.hasNext();) {
        const QString w = it.next().captured();
        const bool identifier = w.contains(u'-') || w.contains(u'.') || w.mid(1).contains(QRegularExpression("[A-Z]"));
        if (w == w.toUpper() || identifier || names.contains(w)) continue;
        english << w;
    }
    return english;
}

// Each text with English words, as "what: text".
void ExpectRussian(QStringList &wrong, const QString &what, const QString &text) {
    if (!EnglishWords(text).isEmpty()) wrong << what + ": " + text;
}

// The program as it starts with its shipped data (the language file and the
// command packages among them) in its folder; with args, those files open.
class ShippedLanguageTest : public MainWinTest {
protected:
    void Start(const QStringList &args) {
        RegisterSetup();
        // Nothing to do at start: no welcome screen to answer.
        SetProfileValue(QStringLiteral("DoOnStart"), QStringLiteral("0"));
        ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data"), Home()));
        MakeForm(args, false);
        RegisterDialogs(Form());
        CreateStartUpForms(Form());
        Form().FormShow();
        ASSERT_NE(LangIni, nullptr);
        Prompts().Clear();
    }
};

}   // namespace

TEST_F(ShippedLanguageTest, TheProgramsOwnTextsReadInRussian) {
    Start({});
    TMainForm &f = Form();

    // The palette's page and the Commands menu name the macro package as
    // the language file does; a package without an entry keeps its name.
    QStringList tabs;
    for (int i = 0; i < f.MenuPages->count(); ++i) tabs << f.MenuPages->tabText(i);
    EXPECT_EQ(tabs, QStringList({"HTML", "Макросы"}));
    QStringList menus;
    for (QMenu *sub : f.CommandMPM->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) menus << sub->title();
    EXPECT_EQ(menus, tabs);

    // The open dialogs: their titles and the project filter's name.
    f.Open1->trigger();
    f.OpenProject1->trigger();
    const QList<ScriptedPrompt::Asked> &asked = Prompts().History();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, "open");
    EXPECT_EQ(asked[0].text, "Открыть файл");
    EXPECT_EQ(asked[1].kind, "open");
    EXPECT_EQ(asked[1].text, "Открыть проект");
    EXPECT_TRUE(asked[1].filter.startsWith("Проект Kestova|*.zrd|")) << asked[1].filter.toStdString();

    // Preferences: the package lists name the packages as the palette does;
    // the command list shows menu names without their mnemonic sign.
    ASSERT_NE(PrefForm, nullptr);
    EXPECT_EQ(Rows(PrefForm->PackChkBox), tabs);
    EXPECT_EQ(Rows(PrefForm->PackListBox), tabs);
    PrefForm->PackListBox->setCurrentRow(0);
    const QStringList commands = Rows(PrefForm->CompsList);
    EXPECT_TRUE(commands.contains("Полужирный")) << commands.join(", ").toStdString();
    const QStringList withSign = commands.filter(QStringLiteral("&"));
    EXPECT_TRUE(withSign.isEmpty()) << withSign.join(", ").toStdString();
    // The edit field keeps the name as the package stores it.
    PrefForm->CompsList->setCurrentRow(int(commands.indexOf("Полужирный")));
    EXPECT_EQ(PrefForm->ShortNameEd->text(), "&Полужирный");
    // The other package's commands come with its (renamed) row.
    PrefForm->PackListBox->setCurrentRow(1);
    EXPECT_TRUE(Rows(PrefForm->CompsList).contains("Комментарий"))
        << Rows(PrefForm->CompsList).join(", ").toStdString();

    // The language lists the language by its shown name but stores the
    // name pages are written with ("Russian" gives lang="ru").
    EXPECT_EQ(PrefForm->LangBox->currentText(), "Русский");
    PrefForm->ApplyBtnClick();
    EXPECT_EQ(CurrentUser->SyntaxOpt.LangName, "Russian");
}

// What the shipped data puts in the Russian window reads in Russian: the
// command packages' names, texts, command names, hints, button captions and
// groups; every template's caption (its file name) and description and
// comments, as the new-file dialog lists them; the JavaScript builder's
// samples and their descriptions; the two builders' titles.
TEST_F(ShippedLanguageTest, ShippedPackagesTemplatesAndBuildersReadInRussian) {
    Start({});
    ASSERT_NE(AllCmd, nullptr);
    ASSERT_NE(AppOwner, nullptr);
    QStringList wrong;

    ASSERT_EQ(AllCmd->PackFileNames.size(), 2);
    for (int i = 0; i < AllCmd->PackFileNames.size(); ++i) {
        ExpectRussian(wrong, "package name", AllCmd->GetPackName(i));
        ExpectRussian(wrong, "package text", AllCmd->GetPackInfo(i));
        const TPackInfo info = TAllCmd::ReadPackInfo(AllCmd->GetPackFileName(i));
        for (const QString &text : {info.Name, info.Info, info.Description}) ExpectRussian(wrong, "package", text);
    }
    int commands = 0;
    for (const TMyCmd &cmd : AllCmd->Commands()) {
        if (cmd.IsSeparator()) continue;
        ++commands;
        ExpectRussian(wrong, "command", WithoutMnemonic(cmd.ShortName));
        ExpectRussian(wrong, "hint", cmd.LongName);
        ExpectRussian(wrong, "button", cmd.Caption);
        ExpectRussian(wrong, "group", cmd.GroupName);
        ExpectRussian(wrong, "package of a command", cmd.PackName);
    }
    EXPECT_GT(commands, 30);

    int templates = 0;
    for (int t = 0; t < AppOwner->FilesOpt.Count(); ++t) {
        const QString dir = TemplateTypeDir(t);
        for (const TTemplateEntry &e : ListTemplates(dir, AppOwner->FilesOpt.GetExtList(t))) {
            ++templates;
            ExpectRussian(wrong, "template", e.Caption);
            ExpectRussian(wrong, e.Caption + " description", e.Info);
            ExpectRussian(wrong, e.Caption + " comments", e.Over);
        }
    }
    EXPECT_GT(templates, 15);

    TCSSBForm styles(&Form().DialogHost());
    styles.show();
    EXPECT_EQ(styles.windowTitle(), "Мастер стилей");
    styles.hide();
    TJSMasterForm scripts(&Form().DialogHost());
    scripts.show();
    EXPECT_EQ(scripts.windowTitle(), "Мастер JavaScript");
    ASSERT_GE(scripts.SamplesList->count(), 4);
    for (int i = 0; i < scripts.SamplesList->count(); ++i) {
        QListWidgetItem *item = scripts.SamplesList->item(i);
        ExpectRussian(wrong, "sample", item->text());
        scripts.SamplesList->setCurrentItem(item);
        EXPECT_FALSE(scripts.DescrBox->toPlainText().isEmpty()) << item->text().toStdString();
        ExpectRussian(wrong, item->text() + " description", scripts.DescrBox->toPlainText());
    }
    scripts.hide();
    EXPECT_TRUE(Prompts().History().isEmpty());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// The menus name every key one way, in the language file's words: a
// package's Shift+Ctrl+Enter reads as its Shift+Ctrl+Space does, and no
// shortcut of the main menu or the Commands menu shows an English name that
// the language file names otherwise.
TEST_F(ShippedLanguageTest, MenusNameKeysAsTheLanguageFileDoes) {
    Start({});
    TMainForm &f = Form();
    QMap<QString, QString> shown;   // menu name -> its shortcut as the menu shows it
    QStringList english;
    const QStringList translated = {"Return", "Enter", "Space", "Left", "Up", "Right", "Down"};
    for (const QAction *action : f.findChildren<QAction *>()) {
        if (action->shortcut().isEmpty()) continue;
        const QString text = action->shortcut().toString(QKeySequence::NativeText);
        shown.insert(WithoutMnemonic(action->text()), text);
        for (const QString &part : text.split(u'+'))
            if (translated.contains(part)) english << WithoutMnemonic(action->text()) + ": " + text;
    }
    EXPECT_EQ(shown.value("Разрыв строки"), "Ctrl+Shift+Ввод");
    EXPECT_EQ(shown.value("Неразрывный пробел"), "Ctrl+Shift+Пробел");
    EXPECT_TRUE(english.isEmpty()) << english.join(", ").toStdString();
}

// Every dialog, page by page, with the fixture site open: the dialogs that
// list root kinds list them alike, so do those that list languages, a
// project in code page 1251 and a profile in "Russian" both show the
// language by the one name, every dialog has its section in the language
// file, and no title, shown caption or item differs from its entry there.
TEST_F(ShippedLanguageTest, DialogsNameOneValueOneWayAndShowTheFilesTexts) {
    ASSERT_TRUE(SeedFolder(testsupport::DataDir() + "mainwin/site", Dir() + "site"));
    Start({Dir() + "site/site.zrd", Dir() + "site/www/index.html"});
    ASSERT_NE(CurProject, nullptr);

    QMap<QString, QStringList> kinds, languages;
    QMap<QString, QString> language;
    QStringList wrong;
    const QStringList missing = SweepDialogs(Form(), [&](const QString &name, QWidget &dialog) {
        for (const QString &w : TextsNotAsTheFileGivesThem(dialog, *LangIni)) wrong << name + ": " + w;
        if (auto *box = dialog.findChild<QComboBox *>("DefRootTypeBox")) kinds.insert(name, Items(box));
        if (auto *box = dialog.findChild<QComboBox *>("LangBox")) {
            languages.insert(name, Items(box));
            language.insert(name, box->currentText());
        }
    });
    EXPECT_EQ(missing, QStringList());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();

    // The project's save dialog names itself and its filter as the open one does.
    Prompts().Clear();
    Form().SaveProjectAs1->trigger();
    ASSERT_EQ(Prompts().History().size(), 1);
    EXPECT_EQ(Prompts().History()[0].text, "Сохранить проект как");
    EXPECT_TRUE(Prompts().History()[0].filter.startsWith("Проект Kestova|*.zrd|"));

    const QStringList kindNames{"WWW (HTML)", "FTP", "CGI", "Изображения"};
    for (const char *dialog : {"new-project", "root", "root-properties"}) {
        SCOPED_TRACE(dialog);
        ASSERT_TRUE(kinds.contains(dialog));
        EXPECT_EQ(kinds[dialog], kindNames);
    }
    const QStringList languageNames{"Английский", "Французский", "Немецкий", "Итальянский", "Русский", "Испанский"};
    for (const char *dialog : {"new-project", "root", "root-properties", "project-properties", "preferences"}) {
        SCOPED_TRACE(dialog);
        ASSERT_TRUE(languages.contains(dialog));
        EXPECT_EQ(languages[dialog], languageNames);
        EXPECT_EQ(language[dialog], "Русский");
    }
}

// The main window with its shipped palette fits a 1024x768 screen with its
// frame: shown as start-up shows it (before the language file applies), it
// ends no wider than that, and its least size fits too.
TEST_F(ShippedLanguageTest, TheMainWindowFitsASmallScreen) {
    RegisterSetup();
    SetProfileValue(QStringLiteral("DoOnStart"), QStringLiteral("0"));
    ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data"), Home()));
    MakeForm({}, false);
    RegisterDialogs(Form());
    CreateStartUpForms(Form());
    TMainForm &f = Form();
    f.show();
    f.FormShow();
    QCoreApplication::processEvents();
    const QSize frame(2 * 6, 32 + 6);
    const QSize least = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(least.width() + frame.width(), 1024) << least.width();
    EXPECT_LE(least.height() + frame.height(), 768) << least.height();
    EXPECT_LE(f.width() + frame.width(), 1024) << f.width();
    EXPECT_LE(f.height() + frame.height(), 768) << f.height();
}
