// The backup copy "<file>.~tmp" of a page open in a tab is open to no one the
// page keeps out: when the tab opens it, when a save replaces it, and when
// the window copies a file that has no tab.
#include "mainwin_support.h"
#include "Umask.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {
unsigned ModeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
}
bool SetMode(const QString &path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

}   // namespace

TEST_F(MainWinTest, ThePagesBackupCopyFollowsThePagesPermissions) {
    TMainForm &f = MakeForm();
    const Umask umask(022);
    const QString page = WriteFile("config.php", "<?php $password = 'x'; ?>\n");
    ASSERT_TRUE(SetMode(page, 0600));
    // An older copy that anyone may read is replaced, not kept as it was.
    const QString copy = WriteFile("config.php.~tmp", "an older copy");
    ASSERT_TRUE(SetMode(copy, 0644));
    TMyEdit *ed = OpenTab(page);
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(ed->HasBackup());
    EXPECT_EQ(testsupport::ReadBytes(copy), "<?php $password = 'x'; ?>\n");
    EXPECT_EQ(ModeOf(copy), 0600u);

    // The page is shared with its group since: the copy a save makes
    // follows.
    ASSERT_TRUE(SetMode(page, 0640));
    ed->SetDocumentText("<?php $password = 'y'; ?>\n");
    ASSERT_TRUE(f.SaveEditor(ed, false));
    EXPECT_EQ(testsupport::ReadBytes(copy), testsupport::ReadBytes(page));
    EXPECT_TRUE(testsupport::ReadBytes(copy).contains("'y'"));
    EXPECT_EQ(ModeOf(copy), 0640u);
    EXPECT_EQ(ModeOf(page), 0640u);

    // A file without a tab.
    const QString other = WriteFile("secret.txt", "one");
    ASSERT_TRUE(SetMode(other, 0600));
    ASSERT_TRUE(f.MakeBackup(other));
    EXPECT_EQ(testsupport::ReadBytes(other + ".~tmp"), "one");
    EXPECT_EQ(ModeOf(other + ".~tmp"), 0600u);

    if (::geteuid() != 0) return;
    // As root, the copy of another user's page is that user's.
    const QString theirs = WriteFile("theirs.html", "<p>theirs</p>\n");
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    TMyEdit *their = OpenTab(theirs);
    ASSERT_NE(their, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(theirs + ".~tmp").constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}
