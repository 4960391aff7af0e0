#pragma once
// Applying the language file to forms. Each form has its own section named
// by its objectName; its components are its descendants with an objectName
// (widgets, actions, menus, button groups), found in creation order.
//
// Keys of a form F and a component C:
//   "F.Caption"               the form's window title
//   "F.C.Caption"             the text that plays the caption's role
//   "F.C.Hint"                the tool tip, shown as plain text (and an
//                             action's status tip)
//   "F.C.lines[i]"            line i of a memo; "fsdef" keeps it, "" empties it;
//                             the value ends at its first line break
//   "F.C.items[i]"            item i of a radio group or combo box
//   "F.C.Columns[i].Caption"  column i of a tree or table view's header
// An empty or missing value keeps the layout's text; only existing lines,
// items and columns are touched, so applying twice gives the same texts.
#include <QList>
#include <QString>
#include <QStringList>

class IniFile;
class QComboBox;
class QObject;
class QWidget;

// The components of a form that the file addresses: its descendants with an
// objectName, parents before their children, in creation order. A dialog or
// main window among them is a form of its own and is left out with all it
// holds.
QList<QObject *> LanguageComponents(const QWidget *form);

// Applies the file to each form of the list in turn; null entries and a null
// file are skipped.
void ApplyLanguage(const QList<QWidget *> &forms, IniFile *lang);

// Sets the component's string property by name: "Caption" and "Hint" (any
// case) through the widget's caption and tool-tip texts, other names through
// a writable string property of that name. Does nothing for an empty value or
// a component without such a property.
void SetStrPropByName(QObject *component, const QString &propertyName, const QString &value);

// Drop-down lists of values that the language file shows under names of its
// own (the item "Russian" as "Русский"): each item keeps its value, the
// layout's text, as its data while the file replaces the text it shows.
void AddValueItems(QComboBox *box, const QStringList &values);
// Chooses the item whose value or shown text is value (case aside); an
// editable box that has no such item shows value as typed text, another box
// keeps its choice.
void SetBoxValue(QComboBox *box, const QString &value);
// The value of the item whose text the box shows (case aside); for a typed
// text that names no item, the text itself.
QString BoxValue(const QComboBox *box);

// Qt's own texts (standard buttons, file and colour dialogs) in Russian, as
// the language file's: Qt's translations ("qtbase_ru") from Qt's folder are
// installed on true and taken away on false. The names of keys in shortcuts
// come first from the language file's section "Keys" ("Keys.Return=Ввод"),
// so a menu names every key one way. False when Qt's translations are
// wanted but not found.
bool UseQtTranslations(bool russian);
