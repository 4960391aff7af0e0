// The shipped Russian language file (data/Russian.loc): an entry for every
// caption and hint of the forms built so far, and the main window in Russian
// when the file lies in the program folder.
#include "mainwin_support.h"
#include "mainwin/about.h"
#include "mainwin/main.h"
#include "mainwin/pass.h"
#include "mainwin/srcview.h"
#include "mainwin/welcome.h"
#include "platform/Codec.h"
#include "platform/IniFile.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <functional>

namespace {
const QString kShipped = QStringLiteral(KESTOVA_SOURCE_DIR "/data/Russian.loc");

// The tab widget whose page w is, or null.
QTabWidget *TabWidgetOf(const QWidget *w) {
    if (!qobject_cast<QStackedWidget *>(w->parentWidget())) return nullptr;
    return qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
}

// The text a component shows as its caption; empty when it has none.
QString CaptionOf(const QObject *c) {
    if (auto *a = qobject_cast<const QAction *>(c)) return a->text();
    if (auto *m = qobject_cast<const QMenu *>(c)) return m->title();
    if (auto *b = qobject_cast<const QAbstractButton *>(c)) return b->text();
    if (auto *l = qobject_cast<const QLabel *>(c)) return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(c)) return g->title();
    if (auto *d = qobject_cast<const QDockWidget *>(c)) return d->windowTitle();
    if (auto *t = qobject_cast<const QToolBar *>(c)) return t->windowTitle();
    if (auto *w = qobject_cast<const QWidget *>(c))
        if (QTabWidget *tabs = TabWidgetOf(w)) return tabs->tabText(tabs->indexOf(const_cast<QWidget *>(w)));
    return QString();
}

// The hint a component shows; a command (action) always has one to show,
// in its menu's status line and on its tool-bar button.
QString HintOf(const QObject *c) {
    if (auto *a = qobject_cast<const QAction *>(c)) return a->toolTip();
    if (auto *w = qobject_cast<const QWidget *>(c)) return w->toolTip();
    return QString();
}
bool NeedsHint(const QObject *c) {
    if (auto *a = qobject_cast<const QAction *>(c)) return !a->text().isEmpty();
    return !HintOf(c).isEmpty();
}

// The shipped file as the program reads it from its folder.
std::unique_ptr<IniFile> ShippedLanguage(const QString &home) {
    QFile::remove(home + "Russian.loc");
    if (!QFile::copy(kShipped, home + "Russian.loc")) return nullptr;
    return OpenLanguageFile(QStringLiteral("Russian.loc"));
}

// Checks the form against its section of the language file: every caption
// and hint the form shows, and every column caption of a visible header, has
// a non-empty entry (but the keys in `exempt`:
// names and addresses, which no language changes), every key of the
// section names the form or one of its components, and applying the file
// shows each entry's text.
void ExpectEveryTextHasAnEntry(QWidget &form, IniFile &lang, const QSet<QString> &exempt = {}) {
    const QString section = form.objectName();
    SCOPED_TRACE(section.toStdString());
    ASSERT_TRUE(lang.SectionExists(section));
    QMap<QString, std::function<QString()>> wanted;   // key -> the text it must show
    auto want = [&](const QString &key, std::function<QString()> shown) {
        if (exempt.contains(key)) return;
        EXPECT_FALSE(lang.ReadString(section, key, QString()).isEmpty()) << "no entry " << key.toStdString();
        wanted.insert(key, std::move(shown));
    };

    if (!form.windowTitle().isEmpty()) want(section + ".Caption", [&form] { return form.windowTitle(); });
    QSet<QString> names;
    for (QObject *c : LanguageComponents(&form)) {
        names.insert(c->objectName());
        const QString prefix = section + '.' + c->objectName() + '.';
        if (!CaptionOf(c).isEmpty()) want(prefix + "Caption", [c] { return CaptionOf(c); });
        if (NeedsHint(c)) want(prefix + "Hint", [c] { return HintOf(c); });
        QAbstractItemModel *model = nullptr;
        if (auto *tree = qobject_cast<QTreeView *>(c); tree && !tree->isHeaderHidden()) model = tree->model();
        if (auto *table = qobject_cast<QTableView *>(c); table && table->horizontalHeader()->isVisibleTo(table))
            model = table->model();
        for (int i = 0; model && i < model->columnCount(); ++i)
            if (!model->headerData(i, Qt::Horizontal).toString().isEmpty())
                want(prefix + QStringLiteral("Columns[%1].Caption").arg(i),
                     [model, i] { return model->headerData(i, Qt::Horizontal).toString(); });
    }

    static const QRegularExpression keyForm(QStringLiteral(
        R"(^([^.]+)\.(?:([^.]+)\.)?(Caption|Hint|lines\[\d+\]|items\[\d+\]|Columns\[\d+\]\.Caption)$)"));
    for (const QString &key : lang.ReadSection(section)) {
        const QRegularExpressionMatch m = keyForm.match(key);
        EXPECT_TRUE(m.hasMatch()) << "unexpected key " << key.toStdString();
        if (!m.hasMatch()) continue;
        EXPECT_EQ(m.captured(1), section) << key.toStdString();
        if (m.hasCaptured(2)) {
            EXPECT_TRUE(names.contains(m.captured(2))) << "no component for " << key.toStdString();
        }
    }

    ApplyLanguage({&form}, &lang);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        EXPECT_EQ(it.value()(), lang.ReadString(section, it.key(), QString())) << it.key().toStdString();
}

bool HasCyrillic(const QString &text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}
}  // namespace

TEST(LanguageFile, ShippedLanguageFileIsUtf8) {
    QFile file(kShipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(HasCyrillic(QString::fromUtf8(bytes)));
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
