// The markup dialogs are registered at start-up: their Insert-menu items
// show, and a console "masters" keyword opens its dialog on the document.
#include "FreshSetup.h"
#include "app/StartUp.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "platform/ScriptedPrompt.h"
#include "markupdlg/tablemain.h"
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

TEST(Dialogs, MarkupCommandsHaveTheirDialogs) {
    testsupport::PrepareFreshSetup();
    auto prompt = std::make_shared<ScriptedPrompt>();
    auto previous = SetPrompt(prompt);
    auto *form = new TMainForm();
    const QList<QAction *> items = form->Insert1->actions();
    ASSERT_EQ(items.size(), 12);
    for (QAction *a : items) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    RegisterDialogs(*form);
    for (TDialogCommand c : {TDialogCommand::LinkMaster, TDialogCommand::CSSMaster, TDialogCommand::ImageMaster,
                             TDialogCommand::JSMaster, TDialogCommand::BlockMaster, TDialogCommand::FontMaster,
                             TDialogCommand::ObjectMaster, TDialogCommand::TableMaster})
        EXPECT_TRUE(form->HasLauncher(c)) << int(c);
    for (QAction *a : items) EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();

    form->Newblank1Click();
    TMyEdit *ed = form->ActiveEditor();
    ASSERT_NE(ed, nullptr);
    ed->setText("x");
    ed->selectAll();
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TTableForm *>(QApplication::activeModalWidget())) {
            d->ColSpn->setValue(2);
            d->OkBtn->click();
        }
    });
    form->OpenMaster("table");
    EXPECT_TRUE(ed->text().startsWith("<TABLE ")) << ed->text().toStdString();
    EXPECT_TRUE(ed->text().endsWith("<TD></TD><TD></TD>\n</TR>\nx</TABLE>")) << ed->text().toStdString();
    FreeProgram(form);
    SetPrompt(previous);
}
