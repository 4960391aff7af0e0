#pragma once
// A file the markup dialogs are given from outside the open project (a page
// to link, a style sheet, a script, a background picture) may join the
// project on the way: the add-files dialog opens on the active document's
// place with the file selected, and the document then refers to the item it
// became, under the name the user gave it there.
#include <QString>

class QWidget;
class IDialogHost;
class TUnit;

// The active document's item when it is a document of the open project;
// nullptr otherwise.
const TUnit *ActiveDocumentItem(IDialogHost *host);
// The address by which the document doc refers to item: the item's folder
// as seen from doc's folder, then the item's name.
QString ItemAddress(const TUnit &item, const TUnit &doc);
// The item of the open project at path, in whichever root holds it; nullptr
// when there is none.
TUnit *ProjectItemAt(const QString &path);

// Offers file to the project beside doc (the question "Добавить файл к
// проекту?" first when ask is set; the add-files dialog then opens on doc's
// root, folder and sub-folder with file selected, typeIndex its kind or -1
// for the kind of its extension). The new item never opens in a tab: the
// dialog that asked goes on with the document it was opened on. The item
// the file became, nullptr when the user said no, cancelled or the file was
// not added.
TUnit *OfferToProject(IDialogHost *host, QWidget *parent, const TUnit &doc, const QString &file, bool ask,
                      int typeIndex = -1);

// What a dialog's file box shows for a file the user chose (the style
// builder's sheet, the JavaScript wizard's script): when the active document
// is a project item and the file lies outside the project, the file is
// offered to it (with the question) and the box shows the new item's address
// from the document; otherwise, or when it was not added, the file's path.
QString ChosenFileText(IDialogHost *host, QWidget *parent, const QString &path);
