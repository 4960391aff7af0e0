// The root commands: "New root..." in the Roots menu and "Root properties..."
// in the tree's pop-up menu for a root node, both running the root dialog's
// launcher.
#include "tree_fixture.h"
#include <QAction>
#include <QMenu>

TEST_F(TreeTest, RootCommandsRunTheRootDialogsLauncher) {
    TMainForm &f = Form();
    EXPECT_EQ(f.Roots1->actions().indexOf(f.CreateRootM), f.Roots1->actions().indexOf(f.RemoveRootM) - 1);
    EXPECT_EQ(f.ProjTreePop->actions().indexOf(f.RootPropM), f.ProjTreePop->actions().indexOf(f.RemoveRoot1) - 1);

    // Without a dialog the commands are absent, also on a root node.
    EXPECT_FALSE(f.CreateRootM->isVisible());
    Pick("Scripts");
    f.ProjTreePopPopup();
    EXPECT_FALSE(f.RootPropM->isVisible());

    QStringList launched;
    f.SetLauncher(TDialogCommand::RootDialog, [&launched](IDialogHost &host, const QString &argument) {
        const TProjectRoot *root = host.CommandRoot();
        launched << argument + "@" + (root ? root->RootAlias : QString("-"));
    });
    EXPECT_TRUE(f.CreateRootM->isVisible());
    // (node under the pop-up menu, root properties shown)
    const struct {
        QString node;
        bool shown;
    } cases[] = {{"Scripts", true}, {"Template", true}, {"Main/docs", false}, {"Main/index.html", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        Pick(c.node);
        f.ProjTreePopPopup();
        EXPECT_EQ(f.RootPropM->isVisible(), c.shown);
    }
    // The command acts on the node the menu opened on, whatever is selected now.
    Pick("Scripts");
    f.ProjTreePopPopup();
    Tree().setCurrentItem(Node("Main"));
    f.RootPropM->trigger();
    f.CreateRootM->trigger();
    EXPECT_EQ(launched, QStringList({"@Scripts", NewRootArgument + "@Scripts"}));
}
