// The root commands: a new root from the Roots menu and the selected root's
// properties from the project tree's pop-up menu. Both open the root dialog,
// which lives above the main window, through its launcher.
#include "mainwin/main.h"
#include <QAction>
#include <QMenu>

void TMainForm::BuildRootCommands() {
    CreateRootM = new QAction(tr("New root..."), this);
    CreateRootM->setObjectName(QStringLiteral("CreateRootM"));
    CreateRootM->setToolTip(tr("Add a root to the project"));
    RootPropM = new QAction(tr("Root properties..."), this);
    RootPropM->setObjectName(QStringLiteral("RootPropM"));
    RootPropM->setToolTip(tr("Properties of the selected root"));
    Roots1->insertAction(RemoveRootM, CreateRootM);
    ProjTreePop->insertAction(RemoveRoot1, RootPropM);
    // The pop-up item also needs a root under the menu: the pop-up decides.
    BindLauncherAction(TDialogCommand::RootDialog, CreateRootM);
    RootPropM->setVisible(false);
    connect(CreateRootM, &QAction::triggered, this, &TMainForm::CreateRootMClick);
    connect(RootPropM, &QAction::triggered, this, &TMainForm::RootPropMClick);
}

void TMainForm::CreateRootMClick() { Launch(TDialogCommand::RootDialog, NewRootArgument); }

// The launcher finds the root of the node the menu opened on.
void TMainForm::RootPropMClick() { Launch(TDialogCommand::RootDialog); }
