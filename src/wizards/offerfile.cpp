/*
 * Lets a file chosen in a dialog be added to the open project and referenced from the active
 * project document. ChosenFileText combines the helpers: it returns the path unchanged unless the
 * active editor holds a project document and the file is foreign to the project. In that case it
 * asks whether to add the file, and it returns a link relative to the document when the file is
 * added.
 */
#include "wizards/offerfile.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include "wizards/addfile.h"

// Null when there is no main form, no project, no active editor, or when the editor does not hold
// a project document.
const TUnit *ActiveDocumentItem(TMainForm *main) {
    const TMyEdit *ed = main ? main->ActiveEditor() : nullptr;
    return (CurProject && ed && ed->IsProjectDocument()) ? main->ActiveDocumentUnit() : nullptr;
}

// The link from doc to item followed by the item's name; without a project, only the name.
QString ItemAddress(const TUnit &item, const TUnit &doc) {
    return CurProject ? AddURLSlash(CurProject->MakeRelativeLink(&item, &doc)) + item.Name : item.Name;
}

TUnit *ProjectItemAt(const QString &path) {
    return CurProject ? CurProject->FindUnitByPath(path) : nullptr;
}

// The add-file dialog is preset to the document's root, folder and sub-folder and never opens the
// added file.
TUnit *OfferToProject(TMainForm *main, QWidget *parent, const TUnit &doc, const QString &file, bool ask, int typeIndex) {
    if (!CurProject || !main) return nullptr;
    if (ask && AskYesNo(QStringLiteral("Добавить файл к проекту?")) != MsgResult::Yes) return nullptr;
    TAddFileOffer offer;
    offer.Root = CurProject->GetRoot(doc.RootIndex);
    offer.Dir = CurProject->FindDir(doc.RootIndex, doc.Dir);
    offer.SubDir = doc.SubDir;
    offer.File = file;
    offer.TypeIndex = typeIndex;
    offer.AllowOpen = false;
    // The path of the item added (under the name the user gave it), or
    // nothing after a cancel or a failed copy.
    return ProjectItemAt(RunAddFileDialog(main, parent, offer));
}

QString ChosenFileText(TMainForm *main, QWidget *parent, const QString &path) {
    const TUnit *doc = ActiveDocumentItem(main);
    if (!doc || !CurProject->IsForeignFile(path)) return path;
    const TUnit *item = OfferToProject(main, parent, *doc, path, true);
    return item ? ItemAddress(*item, *doc) : path;
}
