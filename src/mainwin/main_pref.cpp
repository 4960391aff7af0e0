// The main window's side of the preferences: the Preferences command and the
// dialog's wiring to the window.
#include "mainwin/main.h"
#include "mainwin/pref.h"
#include <QAction>
#include <QMenu>

void TMainForm::BuildPrefCommands() {
    Preferences1 = new QAction(tr("&Preferences..."), this);
    Preferences1->setObjectName(QStringLiteral("Preferences1"));
    Preferences1->setToolTip(tr("Preferences"));
    Edit1->addSeparator();
    Edit1->addAction(Preferences1);
    connect(Preferences1, &QAction::triggered, this, &TMainForm::Preferences1Click);
}

void TMainForm::Preferences1Click() {
    if (PrefForm) PrefForm->exec();
}

TPrefForm *TMainForm::CreatePrefForm() {
    auto *form = new TPrefForm(this, this);
    form->OnPackagesChanged = [this] { PrefPackagesChanged(); };
    return form;
}

void TMainForm::PrefPackagesChanged() {
    ClearCommandPalette();
    BuildCommandPalette();
}
