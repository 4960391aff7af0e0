// Files outside a project's site: a crafted project file whose names lead out
// of the site opens, creates, changes and deletes nothing there, and an item
// whose path left its root is neither opened nor deleted by the tree.
#include "tree_fixture.h"
#include "model/ProjectEnv.h"
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>

namespace {

// Every entry below folder with its bytes and modification time.
QStringList Snapshot(const QString &folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << fi.filePath() + ' ' + QString::fromLatin1(testsupport::ReadBytes(fi.filePath()).toHex()) + ' ' +
                   fi.lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

// A file outside the site with an old modification time.
void WriteSentinel(const QString &path) {
    ASSERT_TRUE(testsupport::WriteBytes(path, "<p>keep me</p>\r\n"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
}

class OutsideTest : public MainWinTest {};

}   // namespace

// The project file names "../../other/keep.html", an open item of its root
// "www": the load is refused as damaged, so no tab, no ".~tmp" beside the
// file, nothing for Save All to write.
TEST_F(OutsideTest, ACraftedProjectFileTouchesNothingOutsideItsSite) {
    const QString site = Dir() + "site/", other = Dir() + "other/";
    ASSERT_TRUE(testsupport::WriteBytes(site + "site.zrd",
                                        testsupport::ReadBytes(testsupport::DataDir() + "projects/outside.zrd")));
    ASSERT_TRUE(testsupport::WriteBytes(site + "www/index.html", "<p>site</p>\r\n"));
    WriteSentinel(other + "keep.html");
    const QStringList before = Snapshot(other);

    RegisterSetup();
    TMainForm &f = MakeForm({site + "site.zrd"});
    EXPECT_EQ(CurProject, nullptr);
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().join('|').startsWith("Файл проекта повреждён")) << Shown().join('|').toStdString();
    EXPECT_EQ(f.FindEditorByFileName(other + "keep.html"), -1);
    f.SaveAll1Click();
    EXPECT_EQ(Snapshot(other), before);
    EXPECT_FALSE(QFileInfo::exists(other + "keep.html.~tmp"));
}

// An item whose path leads out of its root (built from names that were never
// checked): double-click refuses to open it, and removing it never deletes the
// file, whatever the answers.
TEST_F(TreeTest, AnItemWhosePathLeftItsRootIsNotOpenedOrDeleted) {
    const QString other = Dir() + "other/";
    WriteSentinel(other + "keep.html");
    const QStringList before = Snapshot(other);
    TUnit *unit = Unit("Main/index.html");
    ASSERT_NE(unit, nullptr);
    unit->FilePath = Site("www/../../other/keep.html");

    EXPECT_EQ(OpenItem("Main/index.html"), nullptr);
    EXPECT_EQ(Shown(), QStringList{"Файл лежит вне каталога своего корня: " + unit->FilePath});
    EXPECT_EQ(Form().FindEditorByFileName(other + "keep.html"), -1);

    Prompts().Clear();
    Pick("Main/index.html");
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveUnit1Click();
    EXPECT_EQ(Node("Main/index.html"), nullptr);   // out of the project
    EXPECT_EQ(Prompts().History().size(), 1);   // never asked to delete it
    EXPECT_EQ(Snapshot(other), before);
}

namespace {
// The pane's lines.
QStringList PaneLines(TMainForm &f) {
    QStringList lines;
    for (int i = 0; i < f.MessList->count(); ++i) lines << f.MessList->item(i)->text();
    return lines;
}
}   // namespace

// The folder docs of the root is a link to a folder outside the project. Its
// items open through the link, but removing them, or the folder, deletes no
// file behind it: the pane names each file kept, and the folder goes as a
// link.
TEST_F(TreeTest, RemovingThroughALinkedFolderLeavesTheFilesItLeadsToWhole) {
    const QString other = Dir() + "other/docs/";
    ASSERT_TRUE(QDir().mkpath(Dir() + "other"));
    ASSERT_TRUE(QDir().rename(Site("www/docs"), other));
    ASSERT_TRUE(QFile::link(other, Site("www/docs")));
    WriteSentinel(other + "unlisted.html");

    // Opening one file through the link stays allowed (its backup comes and
    // goes beside it).
    TMyEdit *page = OpenItem("Main/docs/page.html");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Form().CloseEditor(page, false, true));
    const QStringList before = Snapshot(Dir() + "other");

    Pick("Main/docs/page.html");
    Prompts().PushAnswer(MsgResult::Yes);
    Prompts().PushAnswer(MsgResult::Yes);
    Form().RemoveUnit1Click();
    EXPECT_EQ(Node("Main/docs/page.html"), nullptr);
    EXPECT_EQ(Prompts().History().size(), 1);   // never asked to delete the file
    EXPECT_EQ(PaneLines(Form()),
              QStringList{"Файл лежит вне каталогов корней проекта, он не удален: " + Site("www/docs/page.html")});

    Pick("Main/docs");
    Prompts().PushAnswer(MsgResult::Yes);
    Form().Removefolder1Click();
    EXPECT_EQ(Node("Main/docs"), nullptr);
    EXPECT_EQ(PaneLines(Form()).size(), 3);
    EXPECT_FALSE(QFileInfo(Site("www/docs")).isSymLink());   // the link itself went
    EXPECT_FALSE(Exists(Site("www/docs")));
    EXPECT_EQ(Snapshot(Dir() + "other"), before);
    EXPECT_TRUE(Exists(Site("www/index.html")));
}

// The root folder www is a link to a folder outside the project's folder (as
// a site unpacked from an archive may hold): opening the project asks first,
// naming the real folder, with No as the default. No opens nothing: no
// project, no tab, no backup; Yes opens it with its open page.
TEST_F(OutsideTest, ARootLinkedOutOfTheProjectFolderAsksBeforeItOpens) {
    const QString site = Dir() + "site/", other = Dir() + "other/";
    const SiteProject project = MakeSiteProject(site, true);
    ASSERT_TRUE(QDir().rename(site + "www", other));
    ASSERT_TRUE(QFile::link(other, site + "www"));
    const QStringList before = Snapshot(other);
    RegisterSetup();

    Prompts().PushAnswer(MsgResult::No);
    TMainForm &refused = MakeForm({project.file});
    EXPECT_EQ(CurProject, nullptr);
    ASSERT_EQ(Prompts().History().size(), 1) << Shown().join('|').toStdString();
    const ScriptedPrompt::Asked &asked = Prompts().History()[0];
    EXPECT_EQ(asked.text, "Каталог корня \"WWW\" находится вне каталога, в котором лежит файл проекта:\n" +
                              QFileInfo(other).canonicalFilePath() +
                              "\nКоманды проекта будут читать и изменять файлы в этом каталоге.\nЗагрузить проект?");
    EXPECT_EQ(asked.icon, MsgIcon::Warning);
    EXPECT_EQ(asked.defaultButton, MsgResult::No);
    EXPECT_EQ(refused.FindEditorByFileName(project.index), -1);
    EXPECT_FALSE(QFileInfo::exists(site + "Backup_of_site.zrd"));
    EXPECT_EQ(Snapshot(other), before);
    DestroyForm();

    Prompts().Clear();
    Prompts().PushAnswer(MsgResult::Yes);
    TMainForm &opened = MakeForm({project.file});
    ASSERT_NE(CurProject, nullptr);
    EXPECT_EQ(Prompts().History().size(), 1);
    EXPECT_NE(opened.FindEditorByFileName(project.index), -1);
    EXPECT_EQ(QFileInfo::exists(site + "Backup_of_site.zrd"), ProjectEnv().Backups);
}
