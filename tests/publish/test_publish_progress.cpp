// The publish run watched while it goes, against the scripted server in its
// slow mode: the upload window's bars move and the window keeps handling
// events during the transfers, and closing the wizard or the upload window in
// the middle of a transfer ends the run without stamping anything.
#include "ftp_server_support.h"
#include "language_support.h"
#include "publish_project_support.h"

#include "platform/AppPaths.h"
#include "publish/PublishCommands.h"
#include "publish/ftpwiz.h"
#include "publish/ftpwork.h"
#include "utilities/IniLang.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

using testsupport::NewTempDir;
using testsupport::ReadBytes;

namespace {
const TDateTime Day = 1.0;

// What the upload window showed at one moment of the run.
struct Sample {
    int total, totalMax, file, fileMax;
    QString current;
};

// Samples the wizard's upload window every few milliseconds while the run
// goes (the timer fires only when the run lets the window handle events) and
// hands each sample to onSample, which may act on the window.
// The longest gap between two ticks of the watch that still counts as a
// window that handles its events. A window thread that waited on the network
// would stand still for the whole transfer or until the wizard gave up on a
// silent server (seconds); a busy machine may delay a tick by some hundreds
// of milliseconds, which is no freeze.
constexpr qint64 kFrozenMs = 1000;

struct RunWatch {
    std::vector<Sample> samples;
    int ticks = 0;
    qint64 longestGap = 0;   // ms between two ticks
    QElapsedTimer sinceTick;
    QTimer timer;
    std::function<void(TFTPWorkForm &, const Sample &)> onSample;

    explicit RunWatch(TFTPWizForm &wiz) {
        QObject::connect(&timer, &QTimer::timeout, &wiz, [this, &wiz] {
            ++ticks;
            if (sinceTick.isValid()) longestGap = std::max(longestGap, sinceTick.restart());
            else sinceTick.start();
            auto *work = wiz.findChild<TFTPWorkForm *>();
            if (!work || !work->isVisible()) return;
            samples.push_back({work->ProgressMain->value(), work->ProgressMain->maximum(), work->Progress->value(),
                               work->Progress->maximum(), work->CurrentLbl->text()});
            if (onSample) onSample(*work, samples.back());
        });
        timer.start(5);
    }
};

// The number of different values strictly between 0 and the maximum, and
// whether the values never went back.
std::pair<int, bool> PartValues(const std::vector<int> &values, int max) {
    std::vector<int> seen;
    bool rising = true;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && values[i] < values[i - 1]) rising = false;
        if (values[i] > 0 && values[i] < max && std::find(seen.begin(), seen.end(), values[i]) == seen.end())
            seen.push_back(values[i]);
    }
    return {int(seen.size()), rising};
}

// A window's picture under a caption strip with its title, framed (a grab
// shows no window frame).
QImage Framed(QWidget &w) {
    const QPixmap inside = w.grab();
    const int caption = w.fontMetrics().height() + 8;
    QImage out(inside.width() + 2, inside.height() + caption + 1, QImage::Format_RGB32);
    QPainter painter(&out);
    painter.fillRect(out.rect(), w.palette().color(QPalette::Highlight));
    painter.setPen(w.palette().color(QPalette::HighlightedText));
    painter.drawText(QRect(8, 0, out.width() - 16, caption), Qt::AlignVCenter, w.windowTitle());
    painter.drawPixmap(1, caption, inside);
    painter.setPen(Qt::black);
    painter.drawRect(out.rect().adjusted(0, 0, -1, -1));
    return out;
}

// The wizard with the upload window over it, where a desktop puts it.
QImage RunPicture(TFTPWizForm &wiz, TFTPWorkForm &work) {
    QImage all = Framed(wiz);
    const QImage front = Framed(work);
    QPainter painter(&all);
    painter.drawImage((all.width() - front.width()) / 2, (all.height() - front.height()) / 2, front);
    return all;
}
}   // namespace

// Several small files and one large one: both bars take many rising values
// before the end, and the window handles its events all along.
TEST(PublishProgress, BarsMoveAndTheWindowStaysResponsiveDuringTheRun) {
    const QString site = NewTempDir();
    TestFtpServer server(site, "slow");
    ASSERT_TRUE(server.Running());
    PublishProject pr;
    pr.p->Last_FTP = Now() - 10 * Day;
    TProjectRoot *www = pr.AddRoot("WWW", server.Port);
    std::vector<TUnit *> items;
    for (const char *name : {"index.html", "a.html", "b.html"})
        items.push_back(pr.AddItem(www, "", name, QByteArray(100000, 'a'), Now() - Day));
    TUnit *big = pr.AddItem(www, "img", "big.bin", QByteArray(12 << 20, 'b'), Now() - Day);
    items.push_back(big);
    items.push_back(pr.AddItem(www, "img", "last.gif", QByteArray(50000, 'c'), Now() - Day));
    PromptGuard prompt;
    prompt.prompt->PushAnswer(MsgResult::No);   // "close the wizard?"
    // The picture of the documentation shows the captions in Russian.
    const bool writeDocs = qEnvironmentVariableIsSet("KESTOVA_WRITE_DOCS");
    if (writeDocs) LangIni = ShippedLanguage(AppDir());

    TFTPWizForm wiz(*pr.p);
    wiz.show();
    wiz.ApplyTimeClick();
    RunWatch watch(wiz);
    QImage picture;
    watch.onSample = [&](TFTPWorkForm &work, const Sample &s) {
        // Part-way through the large file.
        if (picture.isNull() && s.current.contains("big.bin") && s.file > s.fileMax / 3)
            picture = RunPicture(wiz, work);
    };
    const TDateTime started = Now();
    SendAndWait(wiz);
    watch.timer.stop();
    LangIni.reset();

    for (TUnit *u : items) EXPECT_GE(u->UploadTime, started - 1.0 / 86400) << u->Name;
    EXPECT_EQ(ReadBytes(site + "/img/big.bin"), ReadBytes(big->FilePath));
    EXPECT_GE(pr.p->Last_FTP, started - 1.0 / 86400);
    EXPECT_EQ(prompt.prompt->Messages(), QStringList{"Работа завершена.\nЗакрыть окно мастера?"});

    ASSERT_FALSE(watch.samples.empty());
    EXPECT_GE(watch.ticks, 50) << "the timer fired during the run";
    // Also while the server takes its time to confirm the large file.
    EXPECT_LT(watch.longestGap, kFrozenMs);
    const qint64 total = 3 * 100000 + (12 << 20) + 50000;
    const int bigEnd = 3 * 100000 + (12 << 20);
    std::vector<int> totals, bigFile;
    for (const Sample &s : watch.samples) {
        EXPECT_EQ(s.totalMax, total);
        totals.push_back(s.total);
        // (Once the large file is done its bar empties under the same label;
        // before its transfer announces the size, the label says "/0".)
        if (s.current.contains("big.bin") && !s.current.endsWith("/0") && (s.total < bigEnd || s.file > 0)) {
            EXPECT_EQ(s.fileMax, 12 << 20);
            bigFile.push_back(s.file);
        }
    }
    const auto [totalSteps, totalRising] = PartValues(totals, int(total));
    EXPECT_GE(totalSteps, 8);
    EXPECT_TRUE(totalRising);
    const auto [fileSteps, fileRising] = PartValues(bigFile, 12 << 20);
    EXPECT_GE(fileSteps, 5);
    EXPECT_TRUE(fileRising);

    ASSERT_FALSE(picture.isNull()) << "the large file was seen part-way";
    EXPECT_GT(picture.width(), wiz.width());
    EXPECT_GT(picture.height(), wiz.height());
    if (writeDocs) EXPECT_TRUE(picture.save(QStringLiteral(KESTOVA_SOURCE_DIR "/docs/publish.png")));
}

// Closing the wizard, closing the upload window or pressing Abort while a
// file is part-way out: the transfer stops, nothing of the root is stamped and
// the last upload time stays. Only the upload window's own abort asks whether
// to go on with the next root.
TEST(PublishProgress, ClosingDuringATransferAbortsAndStampsNothing) {
    enum Closer { Wizard, UploadWindow, AbortButton };
    struct Case {
        const char *what;
        Closer closer;
        std::optional<MsgResult> nextRoot;   // the answer to "go on with the next root?"
    };
    const Case cases[] = {
        {"the wizard", Wizard, std::nullopt},   // never asked
        {"the upload window, no next root", UploadWindow, MsgResult::No},
        {"Abort, then the next root", AbortButton, MsgResult::Yes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString slowSite = NewTempDir(), otherSite = NewTempDir();
        TestFtpServer slow(slowSite, "slow"), other(otherSite);
        ASSERT_TRUE(slow.Running() && other.Running());
        PublishProject pr;
        pr.p->Last_FTP = Now() - 10 * Day;
        const TDateTime last = pr.p->Last_FTP;
        TProjectRoot *www = pr.AddRoot("WWW", slow.Port);
        TProjectRoot *img = pr.AddRoot("IMG", other.Port);
        TUnit *big = pr.AddItem(www, "", "big.bin", QByteArray(12 << 20, 'x'), Now() - Day);
        TUnit *next = pr.AddItem(www, "", "next.bin", "n", Now() - Day);
        TUnit *pic = pr.AddItem(img, "", "p.gif", "GIF89a", Now() - Day);
        PromptGuard prompt;
        if (c.nextRoot) prompt.prompt->PushAnswer(*c.nextRoot);
        if (c.nextRoot == MsgResult::Yes) prompt.prompt->PushAnswer(MsgResult::No);   // "close the wizard?"

        TFTPWizForm wiz(*pr.p);
        wiz.show();
        wiz.ApplyTimeClick();
        RunWatch watch(wiz);
        bool closedMidFile = false;
        watch.onSample = [&](TFTPWorkForm &work, const Sample &s) {
            if (closedMidFile || !s.current.contains("big.bin") || s.file <= 0) return;
            closedMidFile = s.file < s.fileMax && wiz.Sending();
            if (c.closer == Wizard) wiz.close();
            else if (c.closer == UploadWindow) work.close();
            else work.Button1->click();
        };
        SendAndWait(wiz);
        watch.timer.stop();

        EXPECT_TRUE(closedMidFile);
        EXPECT_FALSE(wiz.Sending());
        EXPECT_EQ(big->UploadTime, 0.0);
        EXPECT_EQ(next->UploadTime, 0.0);
        EXPECT_FALSE(QFile::exists(slowSite + "next.bin"));
        EXPECT_LT(QFile(slowSite + "big.bin").size(), 12 << 20) << "the transfer was cut short";
        EXPECT_EQ(pr.p->Last_FTP, last);
        const QStringList asked = prompt.prompt->Messages();
        if (c.closer == Wizard) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join("|");
            EXPECT_EQ(wiz.result(), QDialog::Rejected);
            EXPECT_FALSE(wiz.isVisible());
        } else {
            ASSERT_FALSE(asked.isEmpty());
            EXPECT_EQ(asked.front(), "Соединение прервано!\nЗагружать следующий корень?");
            EXPECT_TRUE(wiz.isVisible()) << "the wizard stays open";
            EXPECT_TRUE(wiz.OkBtn->isEnabled());
        }
        const bool otherSent = c.nextRoot == MsgResult::Yes;
        EXPECT_EQ(pic->UploadTime > 0.0, otherSent);
        EXPECT_EQ(QFile::exists(otherSite + "p.gif"), otherSent);
        if (otherSent) EXPECT_EQ(asked.back(), "Работа завершена.\nЗакрыть окно мастера?");
    }
}

// A server that never greets: the wizard still answers while the run waits
// for it, and closing the wizard ends the run at once, asking nothing.
TEST(PublishProgress, ClosingWhileTheServerKeepsSilentEndsTheRun) {
    TestFtpServer silent(NewTempDir(), "silent");
    ASSERT_TRUE(silent.Running());
    PublishProject pr;
    pr.p->Last_FTP = Now() - 10 * Day;
    const TDateTime last = pr.p->Last_FTP;
    TProjectRoot *www = pr.AddRoot("WWW", silent.Port);
    TUnit *page = pr.AddItem(www, "", "index.html", "<p>x</p>", Now() - Day);
    PromptGuard prompt;
    TFTPWizForm wiz(*pr.p);
    wiz.show();
    wiz.ApplyTimeClick();
    RunWatch watch(wiz);
    QElapsedTimer clock;
    QTimer::singleShot(300, &wiz, [&] {
        clock.start();
        wiz.close();
    });
    SendAndWait(wiz);
    watch.timer.stop();
    ASSERT_TRUE(clock.isValid()) << "the wizard handled events while connecting";
    EXPECT_LT(clock.elapsed(), 2000) << "the connection was given up soon after";
    EXPECT_GE(watch.ticks, 10);
    EXPECT_LT(watch.longestGap, kFrozenMs);
    EXPECT_EQ(wiz.result(), QDialog::Rejected);
    EXPECT_TRUE(prompt.prompt->History().isEmpty()) << prompt.prompt->Messages().join("|");
    EXPECT_EQ(page->UploadTime, 0.0);
    EXPECT_EQ(pr.p->Last_FTP, last);
}

// The window thread never waits on the network. A server that keeps silent
// at QUIT: the end of the root takes a second at most while the wizard goes
// on handling events. A server that owes its confirmation after the data:
// closing the wizard or pressing Abort ends the run within 2 s. A timer
// watches for a freeze of the event loop throughout.
TEST(PublishProgress, ASilentServerNeverFreezesTheWindow) {
    enum Closer { None, Wizard, AbortButton };
    struct Case {
        const char *mode;
        Closer closer;
    };
    const Case cases[] = {{"quit_silent", None}, {"owe_final", Wizard}, {"owe_final", AbortButton}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(int(c.closer)));
        const QString site = NewTempDir();
        TestFtpServer server(site, c.mode);
        ASSERT_TRUE(server.Running());
        PublishProject pr;
        pr.p->Last_FTP = Now() - 10 * Day;
        TProjectRoot *www = pr.AddRoot("WWW", server.Port);
        TUnit *first = pr.AddItem(www, "", "a.html", "<p>a</p>", Now() - Day);
        TUnit *second = pr.AddItem(www, "", "b.html", "<p>b</p>", Now() - Day);
        PromptGuard prompt;
        prompt.prompt->PushAnswer(MsgResult::No);   // after Abort: no next root
        prompt.prompt->PushAnswer(MsgResult::No);   // keep the wizard open
        TFTPWizForm wiz(*pr.p);
        wiz.show();
        wiz.ApplyTimeClick();
        RunWatch watch(wiz);
        QElapsedTimer sinceClose, owed;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wiz, [&] {
            if (c.closer == None || sinceClose.isValid() || !QFile::exists(site + "/a.html")) return;
            // The server has the data and keeps its reply: wait a while first.
            if (!owed.isValid()) owed.start();
            if (owed.elapsed() < 300) return;
            sinceClose.start();
            if (c.closer == Wizard) wiz.close();
            else if (auto *work = wiz.findChild<TFTPWorkForm *>()) work->Button1->click();
        });
        poll.start(20);
        QElapsedTimer run;
        run.start();
        SendAndWait(wiz);
        const qint64 took = run.elapsed();
        watch.timer.stop();
        EXPECT_LT(watch.longestGap, kFrozenMs) << "the event loop was held up";
        EXPECT_GE(watch.ticks, 10) << "the timer ran during the run";
        if (c.closer == None) {
            EXPECT_GT(first->UploadTime, 0.0);
            EXPECT_GT(second->UploadTime, 0.0);
            EXPECT_LT(took, 2000) << "the unanswered QUIT is given up soon";
            EXPECT_TRUE(server.ReceivedCommands().contains("QUIT"));
            continue;
        }
        ASSERT_TRUE(sinceClose.isValid());
        EXPECT_LT(sinceClose.elapsed(), 2000) << "the run ended soon after";
        EXPECT_EQ(first->UploadTime, 0.0);
        EXPECT_EQ(second->UploadTime, 0.0);
        EXPECT_FALSE(wiz.Sending());
    }
}

// While a run or the sending of a single item is under way the window thread
// stays free, yet nothing starts a second one: neither another wizard's Send
// nor the send-file command. Once it is over, sending works again.
TEST(PublishProgress, NoSecondRunStartsWhileOneGoesOn) {
    enum First { Wizard, SingleItem };
    for (const First first : {Wizard, SingleItem}) {
        SCOPED_TRACE(first == Wizard ? "wizard" : "single item");
        const QString slowSite = NewTempDir(), otherSite = NewTempDir();
        TestFtpServer slow(slowSite, "slow"), other(otherSite);
        ASSERT_TRUE(slow.Running() && other.Running());
        PublishProject pr;
        pr.p->Last_FTP = Now() - 10 * Day;
        TProjectRoot *www = pr.AddRoot("WWW", slow.Port);
        TProjectRoot *img = pr.AddRoot("IMG", other.Port);
        TUnit *big = pr.AddItem(www, "", "big.bin", QByteArray(12 << 20, 'x'), Now() - Day);
        TUnit *pic = pr.AddItem(img, "", "p.gif", "GIF89a", Now() - Day);
        PromptGuard prompt;
        prompt.prompt->PushAnswer(MsgResult::No);   // keep the wizard open
        TProject *saved = CurProject;
        CurProject = pr.p.get();

        TFTPWizForm wiz(*pr.p);
        wiz.show();
        wiz.ApplyTimeClick();
        RunWatch watch(wiz);
        std::optional<bool> firstSent;
        if (first == Wizard) wiz.OkBtnClick();
        else ASSERT_TRUE(SendSingleUnit(*big, [&firstSent](bool ok) { firstSent = ok; }));
        ASSERT_TRUE_WITHIN(20000, QFile(slowSite + "big.bin").size() > 0);
        EXPECT_TRUE(first != Wizard || wiz.Sending());
        EXPECT_FALSE(firstSent.has_value());

        TFTPWizForm second(*pr.p);
        second.ApplyTimeClick();
        second.OkBtnClick();
        EXPECT_FALSE(second.Sending()) << "a second run did not start";
        EXPECT_TRUE(second.OkBtn->isEnabled());
        bool singleCalled = false;
        EXPECT_FALSE(SendSingleUnit(*pic, [&singleCalled](bool) { singleCalled = true; }));

        if (first == Wizard) ASSERT_TRUE_WITHIN(60000, !wiz.Sending());
        else ASSERT_TRUE_WITHIN(60000, firstSent.has_value());
        watch.timer.stop();
        EXPECT_FALSE(singleCalled);
        EXPECT_GE(watch.ticks, 50) << "the window thread was free during the run";
        EXPECT_LT(watch.longestGap, kFrozenMs);
        EXPECT_EQ(ReadBytes(slowSite + "big.bin"), ReadBytes(big->FilePath));
        EXPECT_GT(big->UploadTime, 0.0);
        EXPECT_EQ(slow.ReceivedCommands().count("USER "), 1);
        const int picSent = first == Wizard ? 1 : 0;
        EXPECT_EQ(other.ReceivedCommands().count("STOR p.gif"), picSent);

        // Over: the single item goes now.
        EXPECT_EQ(AwaitEnd([pic](auto done) { return SendSingleUnit(*pic, done); }), true);
        EXPECT_EQ(other.ReceivedCommands().count("STOR p.gif"), picSent + 1);
        EXPECT_EQ(ReadBytes(otherSite + "p.gif"), QByteArray("GIF89a"));
        CurProject = saved;
    }
}
