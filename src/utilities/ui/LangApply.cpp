#include "utilities/ui/LangApply.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include "platform/IniFile.h"
#include "utilities/IniLang.h"
#include "utilities/ui/PlainToolTip.h"
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

namespace {
const QString kKeep = QStringLiteral("fsdef");

void collectComponents(const QObject *parent, QList<QObject *> &out) {
    for (QObject *child : parent->children()) {
        if (qobject_cast<QDialog *>(child) || qobject_cast<QMainWindow *>(child)) continue;
        if (!child->objectName().isEmpty()) out << child;
        collectComponents(child, out);
    }
}

// Where a memo line ends: the characters at which the text widget starts a
// new line (CR LF, CR and LF, the Unicode line and paragraph separators and
// the document's frame marks); -1 when the text has none.
qsizetype firstLineBreak(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\n':
        case u'\r':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xFDD0:   // QTextBeginningOfFrame
        case 0xFDD1:   // QTextEndOfFrame
            return i;
        default: break;
        }
    }
    return -1;
}

// The tab widget whose page w is, or null.
QTabWidget *tabWidgetOf(QWidget *w) {
    QWidget *stack = w->parentWidget();
    if (!qobject_cast<QStackedWidget *>(stack)) return nullptr;
    return qobject_cast<QTabWidget *>(stack->parentWidget());
}

bool setCaption(QObject *o, const QString &value) {
    if (auto *action = qobject_cast<QAction *>(o)) {
        action->setText(value);
    } else if (auto *menu = qobject_cast<QMenu *>(o)) {
        menu->setTitle(value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(o)) {
        button->setText(value);
    } else if (auto *label = qobject_cast<QLabel *>(o)) {
        label->setText(value);
    } else if (auto *group = qobject_cast<QGroupBox *>(o)) {
        group->setTitle(value);
    } else if (auto *dock = qobject_cast<QDockWidget *>(o)) {
        dock->setWindowTitle(value);
    } else if (auto *bar = qobject_cast<QToolBar *>(o)) {
        bar->setWindowTitle(value);
    } else if (auto *w = qobject_cast<QWidget *>(o)) {
        if (QTabWidget *tabs = tabWidgetOf(w)) tabs->setTabText(tabs->indexOf(w), value);
        else if (w->isWindow()) w->setWindowTitle(value);
        else return false;
    } else {
        return false;
    }
    return true;
}

bool setHint(QObject *o, const QString &value) {
    if (auto *action = qobject_cast<QAction *>(o)) {
        // The status line shows its text as it is; a tool tip may not.
        action->setToolTip(PlainToolTip(value));
        action->setStatusTip(value);
    } else if (auto *w = qobject_cast<QWidget *>(o)) {
        w->setToolTip(PlainToolTip(value));
    } else {
        return false;
    }
    return true;
}

// Lines of a memo as the user sees them: a trailing line break ends the last
// line rather than starting an empty one. A value replaces one line only: it
// is taken up to its first line break, so the line count stays and applying
// the file again finds the same lines.
void applyMemoLines(QObject *o, IniFile *lang, const QString &section, const QString &prefix) {
    auto *plain = qobject_cast<QPlainTextEdit *>(o);
    auto *rich = qobject_cast<QTextEdit *>(o);
    if (!plain && !rich) return;
    const QString text = plain ? plain->toPlainText() : rich->toPlainText();
    if (text.isEmpty()) return;
    QStringList lines = text.split(QLatin1Char('\n'));
    const bool trailingBreak = lines.size() > 1 && lines.last().isEmpty();
    if (trailingBreak) lines.removeLast();
    bool changed = false;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        QString value = lang->ReadString(section, prefix + QStringLiteral("lines[%1]").arg(i), kKeep);
        if (const qsizetype cut = firstLineBreak(value); cut >= 0) value.truncate(cut);
        if (value == kKeep || value == lines[i]) continue;
        lines[i] = value;
        changed = true;
    }
    if (!changed) return;
    QString newText = lines.join(QLatin1Char('\n'));
    if (trailingBreak) newText += QLatin1Char('\n');
    if (plain) plain->setPlainText(newText);
    else rich->setPlainText(newText);
}

// The radio buttons of a group box that belong to it rather than to a group
// box nested in it.
QList<QAbstractButton *> radioItems(QGroupBox *group) {
    QList<QAbstractButton *> items;
    for (QRadioButton *radio : group->findChildren<QRadioButton *>()) {
        QWidget *p = radio->parentWidget();
        while (p && p != group && !qobject_cast<QGroupBox *>(p)) p = p->parentWidget();
        if (p == group) items << radio;
    }
    return items;
}

// A combo box measures its items once, when it is first laid out, and keeps
// that width when an item's text changes later: one whose items the file
// replaced is made at least as wide as its longest item now needs.
void fitToItems(QComboBox *combo) {
    const QFontMetrics fm = combo->fontMetrics();
    int text = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        text = qMax(text, fm.horizontalAdvance(combo->itemText(i)) + icon);
    }
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const int width =
        combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, fm.height()), combo).width();
    if (width > combo->minimumWidth()) combo->setMinimumWidth(width);
}

void applyItems(QObject *o, IniFile *lang, const QString &section, const QString &prefix) {
    auto itemText = [&](int i) {
        return lang->ReadString(section, prefix + QStringLiteral("items[%1]").arg(i), QString());
    };
    QList<QAbstractButton *> buttons;
    if (auto *group = qobject_cast<QGroupBox *>(o)) buttons = radioItems(group);
    else if (auto *buttonGroup = qobject_cast<QButtonGroup *>(o)) buttons = buttonGroup->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        const QString value = itemText(i);
        if (!value.isEmpty()) buttons[i]->setText(value);
    }
    if (auto *combo = qobject_cast<QComboBox *>(o)) {
        const int count = combo->count();
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const QString value = itemText(i);
            if (value.isEmpty() || value == combo->itemText(i)) continue;
            combo->setItemText(i, value);
            changed = true;
        }
        if (changed) fitToItems(combo);
    }
}

void applyColumns(QObject *o, IniFile *lang, const QString &section, const QString &prefix) {
    QAbstractItemModel *model = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(o)) model = tree->model();
    else if (auto *table = qobject_cast<QTableView *>(o)) model = table->model();
    if (!model) return;
    const int count = model->columnCount();
    for (int i = 0; i < count; ++i) {
        const QString value =
            lang->ReadString(section, prefix + QStringLiteral("Columns[%1].Caption").arg(i), QString());
        if (!value.isEmpty()) model->setHeaderData(i, Qt::Horizontal, value, Qt::DisplayRole);
    }
}

void applyToForm(QWidget *form, IniFile *lang) {
    const QString section = form->objectName();
    const QString caption = lang->ReadString(section, section + QStringLiteral(".Caption"), QString());
    if (!caption.isEmpty()) form->setWindowTitle(caption);
    for (QObject *c : LanguageComponents(form)) {
        const QString prefix = section + QLatin1Char('.') + c->objectName() + QLatin1Char('.');
        SetStrPropByName(c, QStringLiteral("Caption"),
                         lang->ReadString(section, prefix + QStringLiteral("Caption"), QString()));
        SetStrPropByName(c, QStringLiteral("Hint"),
                         lang->ReadString(section, prefix + QStringLiteral("Hint"), QString()));
        applyMemoLines(c, lang, section, prefix);
        applyItems(c, lang, section, prefix);
        applyColumns(c, lang, section, prefix);
    }
    // A dialog already sized for the layout's texts (the file is applied
    // while it is being shown) grows to what its new texts ask for.
    if (qobject_cast<QDialog *>(form) && form->isVisible()) {
        if (QLayout *layout = form->layout()) layout->activate();
        form->resize(form->size().expandedTo(form->sizeHint()));
    }
}
}   // namespace

QList<QObject *> LanguageComponents(const QWidget *form) {
    QList<QObject *> components;
    if (form) collectComponents(form, components);
    return components;
}

void ApplyLanguage(const QList<QWidget *> &forms, IniFile *lang) {
    if (!lang) return;
    for (QWidget *form : forms)
        if (form) applyToForm(form, lang);
}

void SetStrPropByName(QObject *component, const QString &propertyName, const QString &value) {
    if (!component || value.isEmpty() || propertyName.isEmpty()) return;
    if (propertyName.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        setCaption(component, value);
        return;
    }
    if (propertyName.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) {
        setHint(component, value);
        return;
    }
    const QMetaObject *meta = component->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (QString::fromLatin1(prop.name()).compare(propertyName, Qt::CaseInsensitive) != 0) continue;
        if (prop.isWritable() && prop.metaType().id() == QMetaType::QString) prop.write(component, value);
        return;
    }
}

void AddValueItems(QComboBox *box, const QStringList &values) {
    for (const QString &value : values) box->addItem(value, value);
}

namespace {
// The item whose value or shown text is text; -1 when none is.
int valueItem(const QComboBox *box, const QString &text) {
    for (int i = 0; i < box->count(); ++i) {
        const QString value = box->itemData(i).toString();
        if (value.compare(text, Qt::CaseInsensitive) == 0 || box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
}   // namespace

void SetBoxValue(QComboBox *box, const QString &value) {
    const int i = valueItem(box, value);
    // An editable box shows its current item's text and follows it when the
    // language file renames the item; a typed text belongs to no item.
    if (i >= 0) {
        box->setCurrentIndex(i);
    } else if (box->isEditable()) {
        box->setCurrentIndex(-1);
        box->setEditText(value);
    }
}

QString BoxValue(const QComboBox *box) {
    const QString text = box->currentText();
    const int i = valueItem(box, text);
    if (i < 0) return text;
    const QString value = box->itemData(i).toString();
    return value.isEmpty() ? box->itemText(i) : value;
}

namespace {
// Key names in shortcuts (menus, the shortcut editor) as the language file's
// section "Keys" gives them ("Keys.Return=Ввод"), keyed by Qt's English name;
// a name without an entry is left to Qt's own translation. Installed after
// Qt's translations, so its names come first: every key reads one way.
class KeyNameTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        if (qstrcmp(context, "QShortcut") != 0 || !sourceText) return QString();
        return LangText(QStringLiteral("Keys"), QString::fromLatin1(sourceText), QString());
    }
    bool isEmpty() const override { return false; }
};
}   // namespace

bool UseQtTranslations(bool russian) {
    static QTranslator *translator = nullptr;
    static KeyNameTranslator *keyNames = nullptr;
    if (!russian) {
        if (translator) QCoreApplication::removeTranslator(translator);
        if (keyNames) QCoreApplication::removeTranslator(keyNames);
        delete translator;
        delete keyNames;
        translator = nullptr;
        keyNames = nullptr;
        return true;
    }
    if (!translator) {
        auto *t = new QTranslator;
        if (t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            translator = t;
            QCoreApplication::installTranslator(translator);
        } else {
            delete t;
        }
    }
    // The language file's key names, also without Qt's translations; installed
    // after them, so they come first.
    if (!keyNames) {
        keyNames = new KeyNameTranslator;
        QCoreApplication::installTranslator(keyNames);
    }
    return translator != nullptr;
}
