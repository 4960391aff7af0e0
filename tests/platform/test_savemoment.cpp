// The new file a save writes to replace a file is open to no one but its
// owner from its first moment: another user who opens it meanwhile would
// keep a descriptor that reads every byte written after. The save runs in
// a traced child that stands still at each of its system calls, while a
// process of the user nobody tries to open every temporary file of ours in
// the folder, so every moment of the save is looked at.
#include "PermissionBits.h"
#include "Umask.h"
#include "child_support.h"
#include "fileattr_support.h"
#include <gtest/gtest.h>
#include "platform/FileIO.h"
#include "TestSupport.h"
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/wait.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
// A process of the user nobody that, when asked, tries to open for reading
// each of our temporary files in one folder.
class NobodyLooks {
public:
    struct Look {
        bool folder = false;   // nobody could list the folder
        int seen = 0;   // our temporary files there
        int opened = 0;   // those nobody opened
        char name[256] = {};   // the last one opened
    };

    explicit NobodyLooks(const QString &folder) {
        int ask[2], answer[2];
        if (::pipe(ask) != 0 || ::pipe(answer) != 0) return;
        const QByteArray path = QFile::encodeName(folder);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ask[1]);
            ::close(answer[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
            char request;
            while (::read(ask[0], &request, 1) == 1) {
                const Look look = LookInto(path);
                if (::write(answer[1], &look, sizeof look) != ssize_t(sizeof look)) break;
            }
            ::_exit(0);
        }
        ::close(ask[0]);
        ::close(answer[1]);
        ask_ = ask[1];
        answer_ = answer[0];
    }
    ~NobodyLooks() {
        ::close(ask_);
        ::close(answer_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    NobodyLooks(const NobodyLooks &) = delete;
    NobodyLooks &operator=(const NobodyLooks &) = delete;

    Look Now() const {
        Look look;
        if (::write(ask_, "?", 1) != 1 || ::read(answer_, &look, sizeof look) != ssize_t(sizeof look)) return {};
        return look;
    }

private:
    static Look LookInto(const QByteArray &path) {
        Look look;
        DIR *dir = ::opendir(path.constData());
        if (!dir) return look;
        look.folder = true;
        while (const dirent *entry = ::readdir(dir)) {
            if (!IsOwnTempFileName(QFile::decodeName(entry->d_name))) continue;
            ++look.seen;
            const QByteArray file = path + '/' + entry->d_name;
            const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            ::close(fd);
            ++look.opened;
            std::memcpy(look.name, entry->d_name, std::min(sizeof look.name - 1, std::strlen(entry->d_name)));
        }
        ::closedir(dir);
        return look;
    }

    pid_t pid_ = -1;
    int ask_ = -1, answer_ = -1;
};

// A group and users nobody is not among.
constexpr gid_t kOtherGroup = 4242;
constexpr uid_t kOtherUser = 4242, kThirdUser = 4243;
}   // namespace

// A root-owned private page in a plain folder under umask 022, another
// user's page given back to them by root, a page its group may read, a
// settings file, a page written in place when its owner may not be given;
// then the same in a folder whose default ACL lets nobody read, under umask
// 022 and 077, and a page with an ACL of its own. Nobody opens none of the
// new files at any moment, and each page ends as it was, with the new text.
TEST(FileIO, NoOneButItsOwnerOpensASavesNewFileAtAnyMoment) {
    if (::geteuid() != 0) GTEST_SKIP() << "looking as another user needs root";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(SetMode(root.path(), 0755));   // nobody may reach the folders
    const QString top = root.path() + "/";
    // The folder's default ACL: nobody may read what is made there.
    const QByteArray lettingNobodyRead =
        Acl({{kUserObj, 7}, {kUser, 5, kNobody}, {kGroupObj, 5}, {kMask, 5}, {kOther, 0}});
    // A page's own ACL that lets another user, not nobody, write.
    const QByteArray pageAcl = Acl({{kUserObj, 6}, {kUser, 6, kThirdUser}, {kGroupObj, 4}, {kMask, 6}, {kOther, 0}});
    const bool acls = AttributesUnsupported(top, pageAcl).isEmpty();

    struct Case {
        const char *what;
        bool aclFolder;
        mode_t umask;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool pageAcl;
        bool secrets;   // WritePrivateFile
        bool noChown;   // bound by the bits, the owner may not be given: written in place
    };
    const Case cases[] = {
        {"a root's private page, umask 022", false, 022, 0600, 0, 0, false, false, false},
        {"another user's private page", false, 022, 0600, kOtherUser, kOtherGroup, false, false, false},
        {"a page its group may read", false, 022, 0640, 0, kOtherGroup, false, false, false},
        {"a settings file that holds secrets", false, 022, 0600, 0, 0, false, true, false},
        // Bound by the bits, root writes it through its group.
        {"a page written in place", false, 022, 0660, kOtherUser, 0, false, false, true},
        {"a private page in a folder nobody may read, umask 022", true, 022, 0600, 0, 0, false, false, false},
        {"a private page in a folder nobody may read, umask 077", true, 077, 0600, 0, 0, false, false, false},
        {"another user's page in a folder nobody may read", true, 077, 0640, kOtherUser, kOtherGroup, false, false,
         false},
        {"a page with an ACL of its own in a folder nobody may read", true, 022, 0640, 0, kOtherGroup, true, false,
         false},
    };
    int folderNumber = 0;
    for (const Case &c : cases) {
        if ((c.aclFolder || c.pageAcl) && !acls) continue;
        SCOPED_TRACE(c.what);
        const QString folder = top + QString::number(++folderNumber);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(SetMode(folder, 0755));
        if (c.aclFolder) {
            ASSERT_TRUE(SetAttribute(folder, kDefault, lettingNobodyRead));
        }
        const QString page = folder + "/page.html";
        ASSERT_TRUE(WriteBytes(page, "old text"));
        if (c.aclFolder) {   // the page itself keeps nobody out
            ASSERT_TRUE(RemoveAttribute(page, kAccess));
        }
        ASSERT_TRUE(GiveTo(page, c.owner, c.group));
        ASSERT_TRUE(SetMode(page, c.mode));
        if (c.pageAcl) {
            ASSERT_TRUE(SetAttribute(page, kAccess, pageAcl));
        }
        const unsigned mode = ModeOf(page);
        const std::optional<QByteArray> acl = Attribute(page, kAccess);

        const NobodyLooks nobody(folder);
        const NobodyLooks::Look before = nobody.Now();
        if (!before.folder) GTEST_SKIP() << "nobody cannot reach " << folder.toStdString();
        ASSERT_EQ(before.seen, 0);
        int stops = 0, whileThere = 0, openedAt = 0;
        QSet<QString> opened;
        const TracedEnd end = RunTraced(
            [&c, &page] {
                const Umask umask(c.umask);
                std::optional<PermissionBitsBind> bind;
                if (c.noChown) bind.emplace(1u << CAP_CHOWN);
                const QByteArray text = "the new text, passwords and all";
                return c.secrets ? WritePrivateFile(page, text) : WriteWholeFile(page, text);
            },
            [&](const SyscallStop &) {
                ++stops;
                const NobodyLooks::Look look = nobody.Now();
                if (look.seen > 0) ++whileThere;
                if (look.opened > 0) {
                    ++openedAt;
                    opened << QString::fromLocal8Bit(look.name);
                }
                return false;
            });
        if (end == TracedEnd::NoTracing) GTEST_SKIP() << "this system lets no process trace its child";
        ASSERT_EQ(end, TracedEnd::Returned);
        EXPECT_GT(whileThere, 0) << "the new file was never seen in " << stops << " stops";
        EXPECT_EQ(openedAt, 0) << "nobody opened " << QStringList(opened.begin(), opened.end()).join(' ').toStdString()
                               << " at " << openedAt << " of " << stops << " stops";
        EXPECT_EQ(ReadBytes(page), "the new text, passwords and all");
        EXPECT_EQ(ModeOf(page), mode);
        EXPECT_EQ(IdOf(page).uid, c.owner);
        EXPECT_EQ(IdOf(page).gid, c.group);
        EXPECT_EQ(Attribute(page, kAccess), acl);

        // Where nobody may read one of our files, nobody is seen to open it.
        const QString readable = folder + "/.page.html.kestova-1-zzzzzz";
        ASSERT_TRUE(WriteBytes(readable, "x"));
        ASSERT_TRUE(SetMode(readable, 0644));
        EXPECT_EQ(nobody.Now().opened, 1);
        QFile::remove(readable);
    }
}
