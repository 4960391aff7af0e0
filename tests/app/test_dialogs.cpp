// The program registers the dialogs that are built: their commands show in
// the main window and open them.
#include "FreshSetup.h"
#include "app/StartUp.h"
#include "mainwin/main.h"
#include "platform/ScriptedPrompt.h"
#include <gtest/gtest.h>
#include <QAction>

TEST(Dialogs, RootCommandsHaveTheirDialog) {
    testsupport::PrepareFreshSetup();
    auto prompt = std::make_shared<ScriptedPrompt>();
    auto previous = SetPrompt(prompt);
    auto *form = new TMainForm();
    EXPECT_FALSE(form->CreateRootM->isVisible());
    RegisterDialogs(*form);
    EXPECT_TRUE(form->HasLauncher(TDialogCommand::RootDialog));
    EXPECT_TRUE(form->CreateRootM->isVisible());
    // Without a project the dialog says so instead of opening.
    prompt->Clear();
    form->CreateRootM->trigger();
    EXPECT_EQ(prompt->Messages(), QStringList({"В настоящий момент вы работаете не с проектом!"}));
    FreeProgram(form);
    SetPrompt(previous);
}
