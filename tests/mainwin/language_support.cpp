// Checks of forms against the shipped language file.
#include "language_support.h"
#include "platform/IniFile.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <functional>

QString ShippedLanguageFile() { return QStringLiteral(KESTOVA_SOURCE_DIR "/data/Russian.loc"); }

namespace {
// The tab widget whose page w is, or null.
QTabWidget *TabWidgetOf(const QWidget *w) {
    if (!qobject_cast<QStackedWidget *>(w->parentWidget())) return nullptr;
    return qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
}

}   // namespace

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

namespace {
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
}   // namespace

// The shipped file as the program reads it from its folder.
std::unique_ptr<IniFile> ShippedLanguage(const QString &home) {
    QFile::remove(home + "Russian.loc");
    if (!QFile::copy(ShippedLanguageFile(), home + "Russian.loc")) return nullptr;
    return OpenLanguageFile(QStringLiteral("Russian.loc"));
}

void ExpectEveryTextHasAnEntry(QWidget &form, IniFile &lang, const QSet<QString> &exempt) {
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

    static const QRegularExpression keyForm(
        QStringLiteral(R"(^([^.]+)\.(?:([^.]+)\.)?(Caption|Hint|lines\[\d+\]|items\[\d+\]|Columns\[\d+\]\.Caption)$)"));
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
