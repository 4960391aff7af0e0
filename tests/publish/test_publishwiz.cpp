// The publish wizard and the run over real FTP servers on 127.0.0.1.
#include "ftp_server_support.h"
#include "publish_project_support.h"

#include "FreshSetup.h"
#include "TestSupport.h"
#include "mainwin/main.h"
#include "platform/Codec.h"
#include "model/znPclasses.h"
#include "platform/ScriptedPrompt.h"
#include "publish/PublishRun.h"
#include "publish/PublishCommands.h"
#include "model/Users.h"
#include "publish/ftpwiz.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include "projectdlg/ftpsetup.h"

#include <QFontMetrics>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTimeEdit>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
const TDateTime Day = 1.0;

TEST(PublishListing, DueItemsByDateRangeAndUploadTime) {
    const TDateTime from = 45000, to = 45010;
    struct Case {
        TDateTime modified, uploaded;
        bool published, want;
    };
    const Case cases[] = {
        {45005, 45001, true, true},   // changed after its upload
        {45005, 45005, true, true},   // same moment still counts as changed
        {45005, 45006, true, false},   // sent after the change
        {from, 0, true, true},   // range ends are inside
        {to, 0, true, true},          {from - 0.001, 0, true, false},
        {to + 0.001, 0, true, false}, {45005, 0, false, false},   // not on the site
    };
    for (const Case &c : cases) {
        TUnit u(0);
        u.ModifiedTime = c.modified;
        u.UploadTime = c.uploaded;
        u.Published = c.published;
        EXPECT_EQ(IsListed(u, from, to), c.want) << c.modified << " " << c.uploaded;
    }
}

using Project = PublishProject;
}   // namespace

TEST(PublishWizard, SendsTheChangedItemsOfEachRootAndMovesTheLastUploadTime) {
    const QString siteA = NewTempDir(), siteB = NewTempDir();
    TestFtpServer a(siteA), b(siteB);
    ASSERT_TRUE(a.Running() && b.Running());
    Project pr;
    const TDateTime now = Now();
    pr.p->Last_FTP = now - 10 * Day;
    TProjectRoot *www = pr.AddRoot("WWW", a.Port);
    TProjectRoot *img = pr.AddRoot("IMG", b.Port);
    pr.AddRoot("Local", a.Port, false);   // not on the site: never offered
    TUnit *index = pr.AddItem(www, "", "index.html", "<p>home</p>", now - Day);
    TUnit *page = pr.AddItem(www, "docs", "a.html", "<p>a</p>", now - 2 * Day);
    TUnit *old = pr.AddItem(www, "", "old.html", "<p>old</p>", now - 20 * Day);   // before the range
    TUnit *pic = pr.AddItem(img, "pics", "p.gif", QByteArray(3000, '\xff'), now - Day);
    PromptGuard prompt;
    prompt.prompt->PushAnswer(MsgResult::Yes);   // "close the wizard?"

    TFTPWizForm wiz(*pr.p);
    ASSERT_EQ(wiz.RootV->count(), 2);
    wiz.show();
    wiz.ApplyTimeClick();
    EXPECT_EQ(wiz.ListV->topLevelItemCount(), 3);
    EXPECT_EQ(wiz.FilesQtyLbl->text(), "3");
    EXPECT_EQ(wiz.FilesSzLbl->text(), QString::number(11 + 8 + 3000) + " bytes");
    // Sorted by the folder caption.
    EXPECT_EQ(wiz.ListV->topLevelItem(0)->text(0), "[IMG]/pics");
    EXPECT_EQ(wiz.ListV->topLevelItem(1)->text(0), "[WWW]");
    EXPECT_EQ(wiz.ListV->topLevelItem(2)->text(0), "[WWW]/docs");
    EXPECT_EQ(wiz.ListV->topLevelItem(2)->text(4), "?");
    // The size and date columns show their values and captions whole.
    const QFontMetrics metrics(wiz.ListV->font());
    for (int column = 2; column <= 4; ++column) {
        int widest = metrics.horizontalAdvance(wiz.ListV->headerItem()->text(column));
        for (int i = 0; i < wiz.ListV->topLevelItemCount(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(wiz.ListV->topLevelItem(i)->text(column)));
        EXPECT_GT(wiz.ListV->columnWidth(column), widest) << column;
    }
    if (qEnvironmentVariableIsSet("KESTOVA_SCREENSHOT")) wiz.grab().save(qEnvironmentVariable("KESTOVA_SCREENSHOT"));

    const TDateTime before = Now();
    SendAndWait(wiz);
    EXPECT_EQ(wiz.result(), QDialog::Accepted);
    EXPECT_EQ(ReadBytes(siteA + "index.html"), QByteArray("<p>home</p>"));
    EXPECT_EQ(ReadBytes(siteA + "docs/a.html"), QByteArray("<p>a</p>"));
    EXPECT_FALSE(QFile::exists(siteA + "old.html"));
    EXPECT_EQ(ReadBytes(siteB + "pics/p.gif"), QByteArray(3000, '\xff'));
    for (TUnit *u : {index, page, pic}) EXPECT_GE(u->UploadTime, before - 1.0 / 86400) << u->Name;
    EXPECT_EQ(old->UploadTime, 0.0);
    EXPECT_GE(pr.p->Last_FTP, before - 1.0 / 86400);
    EXPECT_LE(pr.p->Last_FTP, Now());
    EXPECT_EQ(wiz.ListV->topLevelItemCount(), 0) << "nothing is due after the run";
}

// With file selection on, an unticked file is not sent and stays unstamped;
// hiding the boxes keeps the choice, and the select buttons tick every entry.
TEST(PublishWizard, OnlyTheTickedFilesAreSent) {
    const QString site = NewTempDir();
    TestFtpServer server(site);
    ASSERT_TRUE(server.Running());
    Project pr;
    const TDateTime now = Now();
    pr.p->Last_FTP = now - 10 * Day;
    TProjectRoot *www = pr.AddRoot("WWW", server.Port);
    TUnit *keep = pr.AddItem(www, "", "keep.html", "<p>keep</p>", now - Day);
    TUnit *skip = pr.AddItem(www, "", "skip.html", "<p>skip</p>", now - Day);
    PromptGuard prompt;

    TFTPWizForm wiz(*pr.p);
    wiz.show();
    wiz.ApplyTimeClick();
    ASSERT_EQ(wiz.ListV->topLevelItemCount(), 2);
    EXPECT_FALSE(wiz.ListV->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid()) << "no boxes until asked";
    wiz.SelFilesChk->click();
    EXPECT_EQ(wiz.ListV->topLevelItem(1)->checkState(0), Qt::Checked);
    wiz.DeselAllUBtn->click();
    EXPECT_FALSE(keep->Marked);
    wiz.SelAllUBtn->click();
    EXPECT_TRUE(keep->Marked);
    wiz.ListV->topLevelItem(1)->setCheckState(0, Qt::Unchecked);   // skip.html
    EXPECT_FALSE(skip->Marked);
    wiz.SelFilesChk->click();   // boxes hidden, the choice kept
    EXPECT_FALSE(skip->Marked);

    SendAndWait(wiz);
    EXPECT_EQ(ReadBytes(site + "keep.html"), QByteArray("<p>keep</p>"));
    EXPECT_FALSE(QFile::exists(site + "skip.html"));
    EXPECT_GT(keep->UploadTime, 0.0);
    EXPECT_EQ(skip->UploadTime, 0.0);
}

// Files refused on this machine (a character the code page lacks, a name
// that would leave the folder) or by the server (553) amid good ones: each
// fails alone, named with its reason in the message pane and at the end of
// the run, and stays due; the root's other files and the next root are sent.
// No question about a broken connection is asked.
TEST(PublishWizard, RefusedFilesFailAloneWithTheirReasons) {
    testsupport::PrepareFreshSetup();
    WriteBytes(InstalledUploadCursor(), ReadBytes(ShippedUploadCursor()));
    PromptGuard prompt;
    auto *main = new TMainForm;
    prompt.prompt->Clear();   // what the start-up had to say
    const QString siteA = NewTempDir(), siteB = NewTempDir();
    TestFtpServer strict(siteA, "refuse"), good(siteB);
    ASSERT_TRUE(strict.Running() && good.Running());
    Project pr;
    const TDateTime now = Now(), last = now - 10 * Day;
    pr.p->Last_FTP = last;
    TProjectRoot *r1 = pr.AddRoot("WWW", strict.Port);
    TProjectRoot *r2 = pr.AddRoot("IMG", good.Port);
    r1->Decoration.ConvertOnFtp = true;
    r1->Decoration.CodePage = 8;
    TUnit *a = pr.AddItem(r1, "", "a.html", "<p>a — b</p>", now - Day);
    TUnit *css = pr.AddItem(r1, "", "s.css", EncodeCp1251("a{}\n/* — */\n"), now - Day);
    css->UnitType.TypeIndex = 2;
    TUnit *deny = pr.AddItem(r1, "", "deny.gif", "GIF", now - Day);
    TUnit *crafted = pr.AddItem(r1, "", "x.gif", "GIF", now - Day);
    crafted->Name = "..";
    TUnit *b = pr.AddItem(r1, "", "b.html", "<p>b</p>", now - Day);
    TUnit *c = pr.AddItem(r2, "", "c.gif", "GIF", now - Day);
    prompt.prompt->PushAnswer(MsgResult::Ok);   // the list of unsent files
    prompt.prompt->PushAnswer(MsgResult::No);   // keep the wizard open

    TFTPWizForm wiz(*pr.p);
    wiz.ApplyTimeClick();
    SendAndWait(wiz);
    const QStringList asked = prompt.prompt->Messages();
    ASSERT_EQ(asked.size(), 2) << asked.join("|");
    const QStringList unsent = asked[0].split('\n');
    EXPECT_EQ(unsent.value(0) + "\n", QString(TFTPWizForm::UnsentCaption));
    ASSERT_EQ(unsent.size(), 4) << asked[0];
    EXPECT_EQ(unsent[1], css->FilePath + ": символа \"—\" (U+2014) в строке 2 нет в кодовой странице KOI8-R");
    EXPECT_EQ(unsent[2], deny->FilePath + ": 553 Could not create file: quota exceeded.");
    EXPECT_TRUE(unsent[3].startsWith(crafted->FilePath + ": Недопустимое имя файла или папки")) << unsent[3];
    EXPECT_EQ(asked[1], "Работа завершена.\nЗакрыть окно мастера?");
    QStringList pane;
    for (int i = 0; i < main->MessList->count(); ++i) pane << main->MessList->item(i)->text();
    EXPECT_EQ(pane, unsent.mid(1));
    for (TUnit *u : {a, b, c}) EXPECT_GT(u->UploadTime, 0.0) << u->Name;
    for (TUnit *u : {css, deny, crafted}) EXPECT_EQ(u->UploadTime, 0.0) << u->Name;
    EXPECT_EQ(ReadBytes(siteA + "a.html"), QByteArray("<p>a &#8212; b</p>"));
    EXPECT_EQ(ReadBytes(siteA + "b.html"), QByteArray("<p>b</p>"));
    EXPECT_EQ(ReadBytes(siteB + "c.gif"), QByteArray("GIF"));
    EXPECT_EQ(strict.ReceivedCommands().count("USER "), 1);
    EXPECT_EQ(pr.p->Last_FTP, last) << "a run with failures leaves the last upload time";
    wiz.ApplyTimeClick();
    EXPECT_EQ(wiz.ListV->topLevelItemCount(), 3) << "the unsent items stay due";
    FreeProgram(main);
}

// A connection that breaks asks whether to go on with the next root.
TEST(PublishWizard, ABrokenConnectionAsksAboutTheNextRoot) {
    const QString siteA = NewTempDir(), siteB = NewTempDir();
    TestFtpServer bad(siteA, "rst_mid"), good(siteB);
    ASSERT_TRUE(bad.Running() && good.Running());
    Project pr;
    const TDateTime now = Now(), last = now - 10 * Day;
    pr.p->Last_FTP = last;
    TProjectRoot *r1 = pr.AddRoot("WWW", bad.Port);
    TProjectRoot *r2 = pr.AddRoot("IMG", good.Port);
    TUnit *lost = pr.AddItem(r1, "", "a.bin", QByteArray(300000, 'a'), now - Day);
    TUnit *after = pr.AddItem(r1, "", "b.html", "<p>b</p>", now - Day);
    TUnit *sent = pr.AddItem(r2, "", "c.gif", "GIF", now - Day);
    PromptGuard prompt;
    prompt.prompt->PushAnswer(MsgResult::Yes);   // go on with the next root
    prompt.prompt->PushAnswer(MsgResult::No);   // keep the wizard open

    TFTPWizForm wiz(*pr.p);
    wiz.ApplyTimeClick();
    SendAndWait(wiz);
    EXPECT_EQ(prompt.prompt->Messages(), (QStringList{"Соединение прервано!\nЗагружать следующий корень?",
                                                      "Работа завершена.\nЗакрыть окно мастера?"}));
    EXPECT_EQ(lost->UploadTime, 0.0);
    EXPECT_EQ(after->UploadTime, 0.0);
    EXPECT_GT(sent->UploadTime, 0.0);
    EXPECT_EQ(ReadBytes(siteB + "c.gif"), QByteArray("GIF"));
    EXPECT_EQ(pr.p->Last_FTP, last) << "a run with failures leaves the last upload time";
    wiz.ApplyTimeClick();
    EXPECT_EQ(wiz.ListV->topLevelItemCount(), 2) << "the unsent items stay due";
}

TEST(PublishWizard, ConnectFailureStopsTheRun) {
    Project pr;
    pr.p->Last_FTP = Now() - 10 * Day;
    const TDateTime last = pr.p->Last_FTP;
    int closedPort;
    {
        TestFtpServer gone(NewTempDir());
        closedPort = gone.Port;
    }
    TProjectRoot *r = pr.AddRoot("WWW", closedPort);
    TUnit *u = pr.AddItem(r, "", "a.html", "a", Now() - Day);
    PromptGuard prompt;
    TFTPWizForm wiz(*pr.p);
    wiz.ApplyTimeClick();
    SendAndWait(wiz);
    EXPECT_EQ(prompt.prompt->History().size(), 1);
    EXPECT_EQ(prompt.prompt->History().front().icon, MsgIcon::Error);
    EXPECT_EQ(u->UploadTime, 0.0);
    EXPECT_EQ(pr.p->Last_FTP, last);
}

TEST(PublishWizard, ClosingDuringASendAbortsTheRunCleanly) {
    const QString site = NewTempDir();
    TestFtpServer server(site);
    ASSERT_TRUE(server.Running());
    Project pr;
    pr.p->Last_FTP = Now() - 10 * Day;
    const TDateTime last = pr.p->Last_FTP;
    TProjectRoot *r = pr.AddRoot("WWW", server.Port);
    TUnit *big = pr.AddItem(r, "", "big.bin", QByteArray(32 << 20, 'x'), Now() - Day);
    TUnit *next = pr.AddItem(r, "", "next.bin", "n", Now() - Day);
    PromptGuard prompt;
    TFTPWizForm wiz(*pr.p);
    wiz.show();
    wiz.ApplyTimeClick();
    // Closed once the transfer has begun on the server.
    bool closedWhileBusy = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wiz, [&] {
        if (!QFile::exists(site + "big.bin")) return;
        poll.stop();
        closedWhileBusy = wiz.Sending();
        wiz.close();
    });
    poll.start(1);
    SendAndWait(wiz);
    EXPECT_TRUE(closedWhileBusy);
    EXPECT_EQ(wiz.result(), QDialog::Rejected);
    EXPECT_TRUE(prompt.prompt->History().isEmpty()) << prompt.prompt->Messages().join("|");
    EXPECT_EQ(big->UploadTime, 0.0);
    EXPECT_EQ(next->UploadTime, 0.0);
    EXPECT_FALSE(QFile::exists(site + "next.bin"));
    EXPECT_EQ(pr.p->Last_FTP, last);
}

// Opened from the window, the wizard starts with an empty list; a Send
// before any listing sends the items as they are marked: none on a project
// as loaded (the root is still connected to), those of the last listing
// after an earlier opening.
TEST(PublishWizard, OpensEmptyAndSendsTheMarksAsTheyStand) {
    testsupport::PrepareFreshSetup();
    WriteBytes(InstalledUploadCursor(), ReadBytes(ShippedUploadCursor()));
    PromptGuard prompt;
    auto *main = new TMainForm;
    for (auto &[command, launcher] : PublishLaunchers()) main->SetLauncher(command, launcher);
    prompt.prompt->Clear();   // what the start-up had to say
    const QString site = NewTempDir();
    TestFtpServer server(site);
    ASSERT_TRUE(server.Running());
    Project pr;
    const TDateTime last = Now() - 10 * Day;
    TProjectRoot *www = pr.AddRoot("WWW", server.Port);
    TUnit *keep = pr.AddItem(www, "", "keep.html", "<p>keep</p>", Now() - Day);
    TUnit *skip = pr.AddItem(www, "", "skip.html", "<p>skip</p>", Now() - Day);
    TProject *saved = CurProject;
    CurProject = pr.p.get();
    // Opens the wizard from the window and runs act on it while it is shown.
    const auto openWizard = [&](const std::function<void(TFTPWizForm &)> &act) {
        pr.p->Last_FTP = last;
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto *wiz = qobject_cast<TFTPWizForm *>(QApplication::activeModalWidget());
            ASSERT_NE(wiz, nullptr);
            reached = true;
            EXPECT_EQ(wiz->ListV->topLevelItemCount(), 0);
            EXPECT_EQ(wiz->FilesQtyLbl->text(), "0000");
            EXPECT_EQ(wiz->FilesSzLbl->text(), "0000000 bytes");
            act(*wiz);
            if (wiz->isVisible()) wiz->CancelBtn->click();
        });
        EXPECT_TRUE(main->Launch(TDialogCommand::Publish));
        EXPECT_TRUE(reached);
    };

    prompt.prompt->PushAnswer(MsgResult::Yes);   // "close the wizard?"
    openWizard([](TFTPWizForm &wiz) { SendAndWait(wiz); });
    EXPECT_EQ(server.ReceivedCommands().count("USER "), 1) << "the root is connected to";
    EXPECT_EQ(server.ReceivedCommands().count("STOR "), 0) << server.ReceivedCommands();
    EXPECT_EQ(keep->UploadTime, 0.0);
    EXPECT_EQ(skip->UploadTime, 0.0);

    openWizard([&](TFTPWizForm &wiz) {
        wiz.ApplyTime->click();
        ASSERT_EQ(wiz.ListV->topLevelItemCount(), 2);
        EXPECT_EQ(wiz.FilesQtyLbl->text(), "2");
        wiz.SelFilesChk->click();
        wiz.ListV->findItems("skip.html", Qt::MatchExactly, 1).value(0)->setCheckState(0, Qt::Unchecked);
    });
    EXPECT_TRUE(keep->Marked);
    EXPECT_FALSE(skip->Marked);

    prompt.prompt->PushAnswer(MsgResult::Yes);
    openWizard([](TFTPWizForm &wiz) { SendAndWait(wiz); });
    EXPECT_EQ(ReadBytes(site + "keep.html"), QByteArray("<p>keep</p>"));
    EXPECT_FALSE(QFile::exists(site + "skip.html"));
    EXPECT_GT(keep->UploadTime, 0.0);
    EXPECT_EQ(skip->UploadTime, 0.0);
    EXPECT_EQ(prompt.prompt->Messages(), QStringList(2, "Работа завершена.\nЗакрыть окно мастера?"));
    CurProject = saved;
    FreeProgram(main);
}

TEST(SendFile, SendsTheOneItemIntoItsFolder) {
    const QString site = NewTempDir();
    TestFtpServer server(site);
    ASSERT_TRUE(server.Running());
    Project pr;
    TProjectRoot *r = pr.AddRoot("WWW", server.Port);
    TUnit *u = pr.AddItem(r, "docs", "one.html", "<p>1</p>", Now());
    TUnit *other = pr.AddItem(r, "", "two.html", "<p>2</p>", Now());
    PromptGuard prompt;
    TProject *saved = CurProject;
    CurProject = pr.p.get();
    EXPECT_EQ(AwaitEnd([u](auto done) { return SendSingleUnit(*u, done); }), true);
    CurProject = saved;
    EXPECT_EQ(ReadBytes(site + "docs/one.html"), QByteArray("<p>1</p>"));
    EXPECT_FALSE(QFile::exists(site + "two.html"));
    EXPECT_GT(u->UploadTime, 0.0);
    EXPECT_EQ(other->UploadTime, 0.0);
    EXPECT_TRUE(pr.p->Modified);
}

TEST(PublishWizard, HandsARootToTheExternalFtpClient) {
    Project pr;
    TProjectRoot *r = pr.AddRoot("WWW", 2121);
    r->FTPInfo.FTPServer = "ftp.example.org";
    PromptGuard prompt;
    const QString saved = FtpClientPath;
    FtpClientPath.clear();
    prompt.prompt->PushAnswer(MsgResult::No);   // no download page
    TFTPWizForm wiz(*pr.p);
    wiz.RootV->clearSelection();
    wiz.Connect1Click();
    EXPECT_TRUE(prompt.prompt->History().isEmpty()) << "no root selected: nothing happens";
    wiz.RootV->item(0)->setSelected(true);
    wiz.Connect1Click();
    ASSERT_EQ(prompt.prompt->History().size(), 1);
    EXPECT_TRUE(prompt.prompt->History().front().text.startsWith("Внешний клиент FTP"));

    const QString dir = NewTempDir();
    FtpClientPath = dir + "client.sh";
    WriteBytes(FtpClientPath, "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/args\"\n");
    QFile::setPermissions(FtpClientPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    wiz.Connect1Click();
    FtpClientPath = saved;
    for (int i = 0; i < 200 && !QFile::exists(dir + "args"); ++i) QThread::msleep(20);
    const QString job = QString::fromUtf8(ReadBytes(dir + "args")).trimmed();
    EXPECT_FALSE(job.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(job)).contains("ftp.example.org")) << job;
    EXPECT_EQ(prompt.prompt->History().size(), 1) << "no further question";
}

// The range ends are each made of a day and a time of day; they open on the
// last upload and on now.
TEST(PublishWizard, RangeFromTheDateAndTimePickers) {
    Project pr;
    pr.p->Last_FTP = EncodeDate(2024, 3, 5) + EncodeTime(14, 25, 30);
    TFTPWizForm wiz(*pr.p);
    EXPECT_EQ(wiz.FromDate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(wiz.FromTime->time(), QTime(14, 25, 30));
    EXPECT_DOUBLE_EQ(wiz.RangeFrom(), pr.p->Last_FTP);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(wiz.ToDate->date(), now.date());
    EXPECT_LE(qAbs(wiz.ToTime->time().secsTo(now.time())), 5);
    EXPECT_LE(qAbs(wiz.RangeTo() - Now()), 5.0 / 86400);

    // Items changed at the ends are in; a second outside either end is out.
    TProjectRoot *r = pr.AddRoot("WWW", 21);
    const TDateTime from = EncodeDate(2024, 1, 10) + EncodeTime(8, 0, 0);
    const TDateTime to = EncodeDate(2024, 2, 20) + EncodeTime(17, 30, 0);
    const TDateTime second = 1.0 / 86400;
    pr.AddItem(r, "", "at_from.html", "a", from);
    pr.AddItem(r, "", "at_to.html", "b", to);
    pr.AddItem(r, "", "before.html", "c", from - second);
    pr.AddItem(r, "", "after.html", "d", to + second);
    pr.AddItem(r, "", "same_day_earlier.html", "e", EncodeDate(2024, 1, 10) + EncodeTime(7, 0, 0));
    TFTPWizForm range(*pr.p);
    range.FromDate->setDate(QDate(2024, 1, 10));
    range.FromTime->setTime(QTime(8, 0, 0));
    range.ToDate->setDate(QDate(2024, 2, 20));
    range.ToTime->setTime(QTime(17, 30, 0));
    EXPECT_DOUBLE_EQ(range.RangeFrom(), from);
    EXPECT_DOUBLE_EQ(range.RangeTo(), to);
    range.ApplyTimeClick();
    QStringList names;
    for (int i = 0; i < range.ListV->topLevelItemCount(); ++i) names << range.ListV->topLevelItem(i)->text(1);
    names.sort();
    EXPECT_EQ(names, (QStringList{"at_from.html", "at_to.html"}));
}

// "Properties..." edits the selected root's FTP settings in the FTP settings
// dialog; without a selected root nothing opens.
TEST(PublishWizard, PropertiesEditTheSelectedRootsFtpSettings) {
    Project pr;
    pr.AddRoot("WWW", 21);
    TProjectRoot *img = pr.AddRoot("IMG", 2121);
    PromptGuard prompt;
    TFTPWizForm wiz(*pr.p);
    ASSERT_EQ(wiz.SelectedBtn->menu(), wiz.FTPPopUp);
    ASSERT_EQ(wiz.FTPPopUp->actions(), (QList<QAction *>{wiz.Properties1, wiz.Connect1}));
    EXPECT_EQ(wiz.Properties1->text(), "Properties...");
    EXPECT_EQ(wiz.Connect1->text(), "Connect...");

    int opened = 0;
    QString shownLogin;
    const auto onModal = [&](bool ok, const QString &login) {
        QTimer::singleShot(0, [&opened, &shownLogin, ok, login] {
            auto *dialog = qobject_cast<TFtpSetupForm *>(QApplication::activeModalWidget());
            if (!dialog) return;
            ++opened;
            shownLogin = dialog->LoginEd->text();
            dialog->LoginEd->setText(login);
            (ok ? dialog->OkBtn : dialog->CloseBtn)->click();
        });
    };
    wiz.RootV->clearSelection();
    onModal(true, "never");
    wiz.Properties1Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0) << "no root selected";
    EXPECT_FALSE(pr.p->Modified);

    wiz.RootV->item(1)->setSelected(true);
    onModal(false, "dropped");
    wiz.Properties1->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownLogin, "u");
    EXPECT_EQ(img->FTPInfo.FTPuser, "u") << "Close keeps the settings";
    EXPECT_FALSE(pr.p->Modified);

    onModal(true, "webmaster");
    wiz.Properties1->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(img->FTPInfo.FTPuser, "webmaster");
    EXPECT_EQ(img->FTPInfo.FTPport, 2121);
    EXPECT_EQ(pr.p->GetRoot(0)->FTPInfo.FTPuser, "u") << "only the selected root";
    EXPECT_TRUE(pr.p->Modified);
}

// The wizard opens with its first root selected, and that is the root the
// commands of "Selected" act on; without a selected root they are disabled.
TEST(PublishWizard, TheRootShownSelectedIsTheOneTheCommandsActOn) {
    Project pr;
    TProjectRoot *www = pr.AddRoot("WWW", 21);
    pr.AddRoot("IMG", 2121);
    PromptGuard prompt;
    const QString saved = FtpClientPath;
    FtpClientPath.clear();
    TFTPWizForm wiz(*pr.p);
    wiz.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(wiz.RootV->currentRow(), 0);
    EXPECT_EQ(wiz.RootV->selectedItems(), QList<QListWidgetItem *>{wiz.RootV->item(0)});
    EXPECT_TRUE(wiz.Properties1->isEnabled());
    EXPECT_TRUE(wiz.Connect1->isEnabled());

    // "Properties..." opens the first root's settings as the wizard opened.
    QString shownLogin;
    QTimer::singleShot(0, [&shownLogin] {
        if (auto *dialog = qobject_cast<TFtpSetupForm *>(QApplication::activeModalWidget())) {
            shownLogin = dialog->LoginEd->text();
            dialog->LoginEd->setText("first");
            dialog->OkBtn->click();
        }
    });
    wiz.Properties1->trigger();
    EXPECT_EQ(shownLogin, "u");
    EXPECT_EQ(www->FTPInfo.FTPuser, "first");
    // "Connect..." hands it on: here, no client is known.
    prompt.prompt->PushAnswer(MsgResult::No);
    wiz.Connect1->trigger();
    ASSERT_EQ(prompt.prompt->History().size(), 1);
    EXPECT_TRUE(prompt.prompt->History().front().text.startsWith("Внешний клиент FTP"));

    // A click on the current line with Ctrl takes its selection away: the
    // commands are disabled and do nothing.
    const QRect line = wiz.RootV->visualItemRect(wiz.RootV->item(0));
    QTest::mouseClick(wiz.RootV->viewport(), Qt::LeftButton, Qt::ControlModifier, line.center());
    ASSERT_TRUE(wiz.RootV->selectedItems().isEmpty());
    EXPECT_FALSE(wiz.Properties1->isEnabled());
    EXPECT_FALSE(wiz.Connect1->isEnabled());
    wiz.Connect1->trigger();
    EXPECT_EQ(prompt.prompt->History().size(), 1);
    // Another line chosen enables them again.
    const QRect second = wiz.RootV->visualItemRect(wiz.RootV->item(1));
    QTest::mouseClick(wiz.RootV->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(wiz.Properties1->isEnabled());
    EXPECT_TRUE(wiz.Connect1->isEnabled());
    FtpClientPath = saved;
}

TEST(PublishWizard, HelpOpensItsPage) {
    Project pr;
    QStringList started;
    SetLaunchHook([&started](const QString &program, const QStringList &args) {
        started << program + " " + args.join(" ");
        return int(launch::Ok);
    });
    WriteBytes(AppDir() + "help/80.html", "<html></html>");
    TFTPWizForm wiz(*pr.p);
    wiz.HelpBtn->click();
    SetLaunchHook({});
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.front().endsWith("help/80.html")) << started.front();
}
