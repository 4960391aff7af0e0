// The external FTP client's job file: its keys, its rights, its update in
// place, and when the client is started.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Launch.h"
#include "platform/ScriptedPrompt.h"
#include "utilities/FtpJob.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file's access bits as the system holds them.
unsigned modeOf(const QString &path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

TFtpJobInfo sampleJob() {
    TFtpJobInfo job;
    job.projectAlias = "Site";
    job.rootAlias = "Images";
    job.server = "ftp.example.com";
    job.user = U("вася");
    job.password = "s3cret pass";
    job.port = 2121;
    job.folder = "/public_html/img";
    job.binary = true;
    job.savePassword = false;
    job.useProxy = true;
    job.proxyLogin = true;
    job.saveProxyPassword = false;
    job.socksKind = 3;
    job.proxyHost = "proxy.local";
    job.proxyUser = "puser";
    job.proxyPassword = "ppass";
    job.proxyPort = 1081;
    return job;
}

class FtpJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        prompt = std::make_shared<ScriptedPrompt>();
        SetPrompt(prompt);
        SetLaunchHook([this](const QString &program, const QStringList &args) {
            started << program + " | " + args.join(" | ");
            return int(launch::Ok);
        });
    }
    void TearDown() override {
        SetLaunchHook({});
        SetPrompt(nullptr);
    }
    std::shared_ptr<ScriptedPrompt> prompt;
    QStringList started;
};
}   // namespace

TEST_F(FtpJobTest, WritesEveryKeyInItsPlaceAndOrder) {
    const QString file = NewTempDir() + "~zlt_ftp_tmp.ftp";
    ASSERT_TRUE(WriteFtpClientIni(sampleJob(), file));
    EXPECT_TRUE(prompt->Messages().isEmpty());

    QString text = QString::fromUtf8(ReadBytes(file));
    text.remove('\r');
    const QString expected = U("[APPLICATION]\n"
                               "name=Kestova\n"
                               "vendor=QOR\n"
                               "major_ver=3\n"
                               "minor_ver=1\n"
                               "[MAIN]\n"
                               "alias=Site (Images)\n"
                               "URL=ftp.example.com\n"
                               "login=вася\n"
                               "assword=s3cret pass\n"
                               "port=2121\n"
                               "directory=/public_html/img\n"
                               "binarymode=1\n"
                               "savepass=0\n"
                               "[PROXY]\n"
                               "useproxy=1\n"
                               "usesocks=1\n"
                               "savepass=0\n"
                               "type=3\n"
                               "alias=untitled\n"
                               "URL=proxy.local\n"
                               "login=puser\n"
                               "assword=ppass\n"
                               "port=1081\n");
    // Blank lines between sections are the INI layer's business.
    QString compact = text;
    compact.replace("\n\n", "\n");
    EXPECT_EQ(compact, expected);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(FtpJobTest, UpdatesAnExistingFileInPlaceAndKeepsItsRights) {
    const QString file = NewTempDir() + "~zlt_ftp_tmp.ftp";
    ASSERT_TRUE(WriteBytes(file, "; written by the client\r\n"
                                 "[MAIN]\r\n"
                                 "alias=Old (Root)\r\n"
                                 "lastdir=/tmp\r\n"
                                 "assword=old\r\n"
                                 "[CLIENT]\r\n"
                                 "window=max\r\n"));
    ASSERT_TRUE(QFile::setPermissions(file, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(modeOf(file), 0644u);

    TFtpJobInfo job = sampleJob();
    job.useProxy = false;
    job.socksKind = 0;
    job.proxyHost.clear();
    ASSERT_TRUE(WriteFtpClientIni(job, file));

    IniFile ini(file, true);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"MAIN", "CLIENT", "APPLICATION", "PROXY"}));
    EXPECT_EQ(ini.ReadSection("MAIN"), (QStringList{"alias", "lastdir", "assword", "URL", "login", "port", "directory",
                                                    "binarymode", "savepass"}));
    EXPECT_EQ(ini.ReadString("MAIN", "alias", ""), "Site (Images)");
    EXPECT_EQ(ini.ReadString("MAIN", "assword", ""), "s3cret pass");
    EXPECT_EQ(ini.ReadString("MAIN", "lastdir", ""), "/tmp");
    EXPECT_EQ(ini.ReadString("CLIENT", "window", ""), "max");
    EXPECT_EQ(ini.ReadString("PROXY", "alias", ""), "untitled");
    EXPECT_EQ(ini.ReadString("PROXY", "useproxy", ""), "0");
    EXPECT_EQ(ini.ReadString("PROXY", "type", ""), "0");
    EXPECT_EQ(ini.ReadString("PROXY", "URL", "x"), "");
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(file)).startsWith("; written by the client\r\n"));
    // The rights are the user's choice for a file that was there.
    EXPECT_EQ(modeOf(file), 0644u);
}

TEST_F(FtpJobTest, RunFtpClientWritesTheJobBesideTheClientAndStartsIt) {
    const QString dir = NewTempDir() + "TQ FTP/";
    QDir().mkpath(dir);
    const QString client = dir + "qorftp";
    ASSERT_TRUE(RunFtpClient(client, sampleJob()));
    const QString job = dir + "~zlt_ftp_tmp.ftp";
    EXPECT_EQ(FtpJobFilePath(client), job);
    EXPECT_EQ(started, QStringList{client + " | " + job});
    EXPECT_EQ(IniFile(job, true).ReadString("MAIN", "alias", ""), "Site (Images)");
    EXPECT_TRUE(prompt->Messages().isEmpty());
}

TEST_F(FtpJobTest, NoClientPathStartsNothingAndLeavesTheMessageToTheCaller) {
    EXPECT_FALSE(RunFtpClient(QString(), sampleJob()));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(prompt->Messages().isEmpty());
}

TEST_F(FtpJobTest, AJobThatCannotBeWrittenSaysSystemErrorOnceAndDoesNotStartTheClient) {
    // The job file's place is taken by a folder: no write can succeed, for
    // any user. An old job of another root must not be sent to the client.
    const QString dir = NewTempDir();
    QDir().mkpath(dir + "~zlt_ftp_tmp.ftp");
    EXPECT_FALSE(RunFtpClient(dir + "qorftp", sampleJob()));
    EXPECT_EQ(prompt->Messages(), QStringList{"System error"});
    EXPECT_TRUE(started.isEmpty());

    // The client's folder does not exist.
    prompt->Clear();
    EXPECT_FALSE(WriteFtpClientIni(sampleJob(), dir + "gone/~zlt_ftp_tmp.ftp"));
    EXPECT_EQ(prompt->Messages(), QStringList{"System error"});
    EXPECT_FALSE(QFileInfo::exists(dir + "gone"));
}

TEST_F(FtpJobTest, AReadOnlyFolderIsASystemError) {
    if (geteuid() == 0) GTEST_SKIP() << "folder rights do not bind root";
    const QString dir = NewTempDir();
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(RunFtpClient(dir + "qorftp", sampleJob()));
    EXPECT_EQ(prompt->Messages(), QStringList{"System error"});
    EXPECT_TRUE(started.isEmpty());
    QFile::setPermissions(dir, kOwnerOnly | QFileDevice::ExeOwner);
}
