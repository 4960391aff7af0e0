// The program puts the shell folder tree on the main window's Disk page, and
// a file activated in it opens in a tab.
#include "FreshSetup.h"
#include "app/StartUp.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "shelltree/ShellTree.h"
#include <gtest/gtest.h>
#include <QTabWidget>
#include <QTest>

TEST(DiskPage, TheFolderTreeOpensAFileInATab) {
    const testsupport::FreshSetup setup = testsupport::PrepareFreshSetup();
    ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data/packages"), setup.home + "packages"));
    auto prompt = std::make_shared<ScriptedPrompt>();
    auto previous = SetPrompt(prompt);
    const QString site = testsupport::NewTempDir() + "site";
    QDir().mkpath(site);
    ASSERT_TRUE(testsupport::WriteBytes(site + "/page.html", "<P>page</P>\r\n"));

    auto *form = new TMainForm();
    InstallDiskTree(*form);
    auto *tree = qobject_cast<TShellTree *>(form->DiskTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->parentWidget(), form->DiskSheet);

    tree->SetRootUsePIDL(false);
    tree->SetRootDir(site);
    form->show();
    form->NavPages->setCurrentWidget(form->DiskSheet);
    ASSERT_NE(tree->RootNode(), nullptr);
    QTreeWidgetItem *file = nullptr;
    for (int i = 0; i < tree->RootNode()->childCount(); ++i)
        if (tree->RootNode()->child(i)->text(0) == "page.html") file = tree->RootNode()->child(i);
    ASSERT_NE(file, nullptr);
    tree->setCurrentItem(file);
    QTest::keyClick(tree, Qt::Key_Return);

    ASSERT_EQ(form->EditorCount(), 1);
    EXPECT_EQ(form->ActiveEditor()->FileName(), site + "/page.html");
    EXPECT_EQ(form->ActiveEditor()->text(), "<P>page</P>");
    FreeProgram(form);
    SetPrompt(previous);
}
