#include "mainwin_support.h"
#include "FreshSetup.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/pass.h"
#include "mainwin/srcview.h"
#include "mainwin/welcome.h"
#include "model/ProjectEnv.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "utilities/IniLang.h"
#include <QDir>

void MainWinTest::SetUp() {
    home_ = testsupport::PrepareFreshSetup().home;
    dir_ = testsupport::NewTempDir();
    xdg_ = testsupport::NewTempDir();
    previousXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg_.toUtf8());
    ResetProjectEnv();
    SetClock({});
    prompt_ = std::make_shared<ScriptedPrompt>();
    previousPrompt_ = SetPrompt(prompt_);
    launched_.clear();
    SetLaunchHook([this](const QString &program, const QStringList &args) {
        launched_ << (QStringList{program} + args).join(' ');
        return int(launch::Ok);
    });
}

void MainWinTest::TearDown() {
    DestroyForm();
    SetPrompt(previousPrompt_);
    SetLaunchHook({});
    qputenv("XDG_DATA_HOME", previousXdg_);
    SetClock({});
    TRegistry::ResetCache();
}

void MainWinTest::RegisterSetup() {
    TRegistry reg(RegHive::LocalMachine);
    reg.OpenKey(QStringLiteral("\\SOFTWARE\\QOR\\ZLT3\\Userdata"), true);
    reg.WriteBool(QStringLiteral("Host"), true);
    reg.WriteString(QStringLiteral("inifile"), QString());
    reg.WriteBool(QStringLiteral("AllProfiles"), false);
    reg.WriteBool(QStringLiteral("Secure"), false);
}

void MainWinTest::SetProfileValue(const QString &key, const QString &value) {
    TRegistry reg(RegHive::LocalMachine);
    const bool registered = reg.KeyExists(QStringLiteral("\\SOFTWARE\\QOR\\ZLT3\\Userdata"));
    IniFile ini(TAppOnwer::DefaultIniFile());
    ini.WriteString(registered ? GetLoginName() : SingleUserSectionId, key, value);
    ASSERT_TRUE(ini.Flush());
}

TMainForm &MainWinTest::MakeForm(const QStringList &args, bool show) {
    DestroyForm();
    form_ = new TMainForm(args);
    if (show) form_->FormShow();
    return *form_;
}

void MainWinTest::DestroyForm() {
    FreeProgram(form_);
    form_ = nullptr;
}

QStringList MainWinTest::Shown() const { return prompt_->Messages(); }

QString MainWinTest::WriteFile(const QString &name, const QByteArray &bytes) {
    const QString path = dir_ + name;
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    return path;
}

TMyEdit *MainWinTest::OpenTab(const QString &path) {
    if (!form_->OpenFileInTab(path, -1, -1)) return nullptr;
    return form_->ActiveEditor();
}

SiteProject MakeSiteProject(const QString &dir, bool indexOpened) {
    SiteProject site;
    site.file = dir + "site.zrd";
    site.index = dir + "www/index.html";
    site.css = dir + "www/style.css";
    EXPECT_TRUE(testsupport::WriteBytes(site.index, "<HTML>\r\n<BODY>Hello</BODY>\r\n</HTML>\r\n"));
    EXPECT_TRUE(testsupport::WriteBytes(site.css, "BODY { color: black }\r\n"));

    TProject p(QStringLiteral("Site"), QStringLiteral("Tester"), site.file, QStringLiteral("http://example.com"),
               false);
    p.SetRootDir(dir);
    auto www = std::make_unique<TProjectRoot>();
    www->RootAlias = QStringLiteral("WWW");
    www->RootDir = QStringLiteral("www");
    TProjectRoot *root = www.get();
    EXPECT_TRUE(p.AddRoot(www, true));
    auto tmpl = std::make_unique<TProjectRoot>();
    tmpl->RootAlias = QStringLiteral("Template");
    tmpl->RootDir = QStringLiteral("Template");
    tmpl->RootType = TemplateRootType;
    EXPECT_TRUE(p.AddRoot(tmpl, true));
    QDir().mkpath(dir + "Template");
    const struct {
        QString name;
        int type;
        bool opened;
    } items[] = {{QStringLiteral("index.html"), 0, indexOpened}, {QStringLiteral("style.css"), 1, false}};
    for (const auto &it : items) {
        auto u = std::make_unique<TUnit>();
        u->Name = it.name;
        u->UnitType.TypeIndex = it.type;
        u->FilePath = dir + "www/" + it.name;
        u->Opened = it.opened;
        EXPECT_TRUE(p.AddUnit(u, root));
    }
    EXPECT_TRUE(p.SaveToFile(site.file));
    return site;
}
