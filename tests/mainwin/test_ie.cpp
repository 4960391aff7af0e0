// The preview window on the built-in browser: pages that open script boxes
// load without blocking, new-window links stay in the view, the caption and
// address follow the page, and the sizes follow the user's settings.
#include "mainwin_support.h"
#include "mainwin/ie.h"
#include "mainwin/BrowserView.h"
#include "mainwin/main.h"
#include "mainwin/PlacedWindow.h"
#include "language_support.h"
#include "textfit_support.h"
#include "utilities/IniLang.h"
#include "platform/IniFile.h"
#include "model/SysUser.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "ScreenSize.h"
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <csignal>

namespace {
// The engine's page inside the browser plugin.
QWebEnginePage *PageOf(TIEForm &f) { return qobject_cast<QWebEnginePage *>(f.Browser->Page()); }
// Waits for the page's next load to finish; false when none did in time.
bool WaitLoaded(QSignalSpy &spy, int count = 1) {
    for (int i = 0; i < 300 && spy.count() < count; ++i) spy.wait(100);
    return spy.count() >= count;
}
}   // namespace

class IEFormTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        MakeForm();
        ASSERT_NE(CurrentUser, nullptr);
    }
};

TEST_F(IEFormTest, ScriptBoxesAreAnsweredByThePageAndTheCaptionFollowsTheTitle) {
    const QString page = WriteFile("boxes.html", "<html><head><title>Boxes</title></head><body><script>"
                                                 "alert('hello');"
                                                 "var ok = confirm('sure?');"
                                                 "var name = prompt('name?', 'guest');"
                                                 "document.title = 'Done ' + ok + ' ' + name;"
                                                 "</script></body></html>");
    TIEForm f;
    EXPECT_EQ(f.windowTitle(), "Browsing...");
    EXPECT_EQ(f.AddressBar->text(), "Loading...");
    QSignalSpy loaded(PageOf(f), &QWebEnginePage::loadFinished);
    f.show();
    f.Navigate(page);
    ASSERT_TRUE(WaitLoaded(loaded));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(f.Browser->ScriptDialogs(), (QStringList{"alert: hello", "confirm: sure?", "prompt: name?"}));
    ASSERT_EQ_WITHIN(5000, f.windowTitle(), QString("Просмотр: Done true guest"));
    EXPECT_EQ(f.AddressBar->text(), QUrl::fromLocalFile(page).toDisplayString());
    EXPECT_FALSE(f.StopBtn->isEnabled());
}

TEST_F(IEFormTest, ANewWindowLinkOpensInTheSameView) {
    const QString second = WriteFile("second.html", "<html><head><title>Second</title></head></html>");
    const QString first =
        WriteFile("first.html", "<html><head><title>First</title></head><body>"
                                "<a id='l' target='_blank' href='second.html'>next</a></body></html>");
    TIEForm f;
    QSignalSpy loaded(PageOf(f), &QWebEnginePage::loadFinished);
    f.show();
    f.Navigate(first);
    ASSERT_TRUE(WaitLoaded(loaded));
    PageOf(f)->runJavaScript("document.getElementById('l').click();");
    ASSERT_TRUE(WaitLoaded(loaded, 2));
    EXPECT_EQ(f.Browser->Url(), QUrl::fromLocalFile(second));
    ASSERT_EQ_WITHIN(5000, f.windowTitle(), QString("Просмотр: Second"));
    // Back returns to the first page now that there is history.
    Prompts().Clear();
    f.BackBtnClick();
    EXPECT_TRUE(Shown().isEmpty());
    ASSERT_TRUE(WaitLoaded(loaded, 3));
    EXPECT_EQ(f.Browser->Url(), QUrl::fromLocalFile(first));
}

TEST_F(IEFormTest, BackAndForwardWithoutHistorySayWhy) {
    TIEForm f;
    f.BackBtnClick();
    f.FwdBtnClick();
    EXPECT_EQ(Shown(), (QStringList{"MSIE: Невозможно вернуться!", "MSIE: Невозможно перейти вперед!"}));
    EXPECT_EQ(f.AddressBar->text(), "Loading...");
}

TEST_F(IEFormTest, SizesFollowTheUsersPreviewSizeAndThePresets) {
    CurrentUser->IEWidth = 700;
    CurrentUser->IEHeight = 500;
    TIEForm f;
    EXPECT_EQ(f.WindowSize(), QSize(700, 500));
    struct Case {
        void (TIEForm::*click)();
        QSize size;
    };
    for (const Case &c : {Case{&TIEForm::Btn640Click, {640, 480}}, Case{&TIEForm::Btn800Click, {800, 600}},
                          Case{&TIEForm::Btn1000Click, {1024, 768}}}) {
        (f.*c.click)();
        EXPECT_EQ(f.WindowSize(), c.size);
    }
    // Custom without Shift: back to the user's size; with Shift: the group.
    f.CustomSzBtnMouseUp(Qt::NoModifier);
    EXPECT_EQ(f.WindowSize(), QSize(700, 500));
    f.Btn800Click();
    f.CustomSzBtnMouseUp(Qt::ShiftModifier);
    EXPECT_FALSE(f.SizeGrp->isHidden());
    EXPECT_EQ(f.WSpn->value(), 800);
    EXPECT_EQ(f.HSpn->value(), 600);
    // Apply without "default": resized, the user's size kept.
    f.DefChk->setChecked(false);
    f.WSpn->setValue(900);
    f.HSpn->setValue(650);
    f.AppyBtnClick();
    EXPECT_TRUE(f.SizeGrp->isHidden());
    EXPECT_EQ(f.WindowSize(), QSize(900, 650));
    EXPECT_EQ(CurrentUser->IEWidth, 700);
    // With "default": stored.
    f.CustomSzBtnMouseUp(Qt::ShiftModifier);
    f.DefChk->setChecked(true);
    f.WSpn->setValue(820);
    f.AppyBtnClick();
    EXPECT_EQ(CurrentUser->IEWidth, 820);
    EXPECT_EQ(CurrentUser->IEHeight, 650);
}

TEST_F(IEFormTest, WithoutAUserSizeTheStoredPlacementStaysAndCloseOnlyHides) {
    CurrentUser->IEWidth = 0;
    CurrentUser->IEHeight = 0;
    {
        TIEForm f;
        f.setGeometry(30, 40, 610, 420);
        f.show();
        f.close();
        EXPECT_TRUE(f.isHidden());
    }
    TIEForm g;
    EXPECT_EQ(g.geometry().size(), QSize(610, 420));
    g.CustomSzBtnMouseUp(Qt::NoModifier);
    EXPECT_EQ(g.geometry().size(), QSize(610, 420));
}

TEST_F(IEFormTest, PreviewCommandCreatesTheWindowOnceAndShowsTheDocument) {
    SysUser->IEint = true;
    const QString page = WriteFile("doc.html", "<html><head><title>Doc</title></head></html>");
    OpenTab(page);
    ASSERT_EQ(IEForm, nullptr);
    Form().MSIE1Click();
    ASSERT_NE(IEForm, nullptr);
    TIEForm *first = IEForm;
    EXPECT_TRUE(first->isVisible());
    ASSERT_EQ_WITHIN(15000, first->windowTitle(), QString("Просмотр: Doc"));
    first->close();
    Form().MSIE1Click();
    EXPECT_EQ(IEForm, first);
    EXPECT_TRUE(first->isVisible());
    // No browser was started for it.
    EXPECT_FALSE(Launched().join('\n').contains(page)) << Launched().join(" | ").toStdString();
    delete IEForm;
}

TEST_F(IEFormTest, ADeadRenderProcessIsReportedAndReloadShowsThePageAgain) {
    const QString page = WriteFile("alive.html", "<html><head><title>Alive</title></head></html>");
    // In the shipped language the line names the button as it reads.
    LangIni = ShippedLanguage(Home());
    ASSERT_NE(LangIni, nullptr);
    TIEForm f;
    QSignalSpy loaded(PageOf(f), &QWebEnginePage::loadFinished);
    QSignalSpy died(PageOf(f), &QWebEnginePage::renderProcessTerminated);
    f.show();
    f.FormShow();
    ASSERT_EQ(f.RefreshBtn->text(), "Обновить");
    f.Navigate(page);
    ASSERT_TRUE(WaitLoaded(loaded));
    const qint64 pid = PageOf(f)->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    for (int i = 0; i < 100 && died.isEmpty(); ++i) died.wait(100);
    ASSERT_FALSE(died.isEmpty());
    EXPECT_EQ(f.AddressBar->text(), "Страница не может быть показана: процесс просмотра завершился. "
                                    "Нажмите «Обновить», чтобы показать её снова.");
    EXPECT_FALSE(f.StopBtn->isEnabled());
    const int before = loaded.count();
    f.RefreshBtnClick();
    ASSERT_TRUE(WaitLoaded(loaded, before + 1));
    EXPECT_TRUE(loaded.last().first().toBool());
    EXPECT_EQ(f.AddressBar->text(), QUrl::fromLocalFile(page).toDisplayString());
    EXPECT_GT(PageOf(f)->renderProcessPid(), 0);
}

// The preview keeps nothing of its own on disk, turns downloads away and
// answers every permission request with no.
TEST_F(IEFormTest, NothingIsKeptDownloadsAreRefusedAndPermissionsDenied) {
    TIEForm f;
    QWebEngineProfile *profile = PageOf(f)->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);

    const QString downloads = Dir() + "/downloads";
    ASSERT_TRUE(QDir().mkpath(downloads));
    profile->setDownloadPath(downloads);
    const QString page =
        WriteFile("asks.html", "<html><head><title>Asks</title></head><body>"
                               "<a id='d' href='data:application/octet-stream,hello' download='x.bin'>get</a>"
                               "</body></html>");
    QList<QWebEngineDownloadRequest *> requests;
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, &f,
                     [&requests](QWebEngineDownloadRequest *d) { requests << d; });
    QSignalSpy loaded(PageOf(f), &QWebEnginePage::loadFinished);
    QSignalSpy asked(PageOf(f), &QWebEnginePage::featurePermissionRequested);
    f.show();
    f.Navigate(page);
    ASSERT_TRUE(WaitLoaded(loaded));

    PageOf(f)->runJavaScript("document.getElementById('d').click();");
    ASSERT_EQ_WITHIN(10000, requests.size(), 1);
    ASSERT_EQ_WITHIN(5000, requests.first()->state(), QWebEngineDownloadRequest::DownloadCancelled);
    QTest::qWait(200);
    EXPECT_TRUE(QDir(downloads).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    PageOf(f)->runJavaScript("navigator.geolocation.getCurrentPosition("
                             "  function () { document.title = 'granted'; },"
                             "  function (e) { document.title = 'refused ' + e.code; });");
    ASSERT_EQ_WITHIN(10000, PageOf(f)->title(), QString("refused 1"));
    EXPECT_EQ(asked.size(), 1);
}

// The tool bar fits the window's default width (600 pixels) in the
// language of the language file: no button is cut or pushed off the bar;
// and every text fits its control, the size group shown too.
TEST_F(IEFormTest, TheToolBarAndTheTextsFitTheDefaultWidth) {
    CurrentUser->IEWidth = 600;
    CurrentUser->IEHeight = 400;
    LangIni = ShippedLanguage(Home());
    ASSERT_NE(LangIni, nullptr);
    TIEForm f;
    f.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.width(), 600);
    ASSERT_EQ(f.RefreshBtn->text(), "Обновить");
    for (QToolButton *b :
         {f.BackBtn, f.FwdBtn, f.StopBtn, f.RefreshBtn, f.Btn640, f.Btn800, f.Btn1000, f.CustomSzBtn, f.CloseBtn}) {
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        const QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
        EXPECT_LE(r.right(), f.Image1->mapTo(&f, QPoint(0, 0)).x()) << b->objectName().toStdString();
    }
    EXPECT_LE(f.Image1->mapTo(&f, QPoint(f.Image1->width(), 0)).x(), f.width());

    f.CustomSzBtnMouseUp(Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.SizeGrp->isVisible());
    ASSERT_EQ(f.DefChk->text(), "использовать этот размер по умолчанию");
    if (const QByteArray file = qgetenv("KESTOVA_SCREENSHOT"); !file.isEmpty())
        f.grab().save(QString::fromLocal8Bit(file));
    const QStringList clipped = ClippedTexts(f);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    LangIni.reset();
}

// The first preview stands in the middle of its owner, the main window (not
// over its menu bar at the screen's corner), kept on the screen; once
// closed, it opens where it was.
TEST_F(IEFormTest, TheWindowOpensCentredOnItsOwnerThenAtItsStoredPlace) {
    CurrentUser->IEWidth = 400;
    CurrentUser->IEHeight = 300;
    QWidget owner;
    owner.show();
    const QRect screen = owner.screen()->availableGeometry();
    struct Case {
        const char *what;
        QRect owner;
        bool atScreenEdge;   // else centred across too
    };
    const Case cases[] = {
        {"in the middle", {150, 100, 500, 400}, false},
        {"kept on the screen", {screen.right() - 300, 100, 200, 400}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        owner.setGeometry(c.owner);
        QCoreApplication::processEvents();
        TIEForm f(&owner);
        f.show();
        QCoreApplication::processEvents();
        const QRect frame = f.frameGeometry();
        EXPECT_LE(qAbs(frame.center().y() - owner.frameGeometry().center().y()), 1);
        if (c.atScreenEdge) EXPECT_EQ(frame.right(), screen.right());
        else EXPECT_LE(qAbs(frame.center().x() - owner.frameGeometry().center().x()), 1);
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
    }

    owner.setGeometry(150, 100, 500, 400);
    {
        TIEForm f(&owner);
        f.show();
        f.move(30, 40);
        QCoreApplication::processEvents();
        f.close();
    }
    owner.move(250, 150);
    TIEForm g(&owner);
    g.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.pos(), QPoint(30, 40));
}

// A window's frame kept within the free area of its screen: moved in as
// little as it takes, shrunk to the room (not below its least size, its
// top-left corner then on the room's), or stood in the middle.
TEST(PlacedWindow, TheFrameIsKeptWithinTheRoom) {
    const QRect small(0, 0, 1024, 768), second(1920, 0, 1280, 1024);
    struct Case {
        const char *what;
        QRect frame;
        QSize least;
        QRect room;
        bool centred;
        QRect kept;
    };
    const Case cases[] = {
        {"within", {100, 50, 604, 404}, {}, small, false, {100, 50, 604, 404}},
        {"off the right and the bottom", {1300, 650, 604, 404}, {}, small, false, {420, 364, 604, 404}},
        {"above and left of the room", {-300, -50, 604, 404}, {}, small, false, {0, 0, 604, 404}},
        {"larger than the room", {200, 100, 1604, 1004}, {}, small, false, {0, 0, 1024, 768}},
        {"wider only", {300, 200, 1604, 404}, {}, small, false, {0, 200, 1024, 404}},
        {"least size wider than the room", {200, 100, 1604, 1004}, {1100, 300}, small, false, {0, 0, 1100, 768}},
        {"a room not at the origin", {100, 100, 604, 404}, {}, second, false, {1920, 100, 604, 404}},
        {"centred", {10, 10, 600, 400}, {}, small, true, {212, 184, 600, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect kept = FrameWithinRoom(c.frame, c.least, c.room, c.centred);
        EXPECT_EQ(kept, c.kept) << kept.x() << "," << kept.y() << " " << kept.width() << "x" << kept.height();
    }
}

// On a 1024x768 screen (a laptop without the larger monitor the window was
// last closed on): a place kept off the screen, and a size larger than it,
// bring the window back within the screen, its Close button on it; the
// presets keep it there too.
TEST_F(IEFormTest, APlaceKeptOffASmallerScreenAndThePresetsStayOnTheScreen) {
    if (!testsupport::OnScreenOf({1024, 768})) return;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    CurrentUser->IEWidth = 0;
    CurrentUser->IEHeight = 0;
    const auto onScreen = [&screen](const TIEForm &f) {
        const QRect close(f.CloseBtn->mapToGlobal(QPoint(0, 0)), f.CloseBtn->size());
        return screen.contains(f.frameGeometry()) && screen.contains(close);
    };
    struct Case {
        const char *what;
        QRect kept;   // the client area closed on the larger screen
        QSize frame;   // the whole window's size back on this one
    };
    const QSize border = [] {
        TIEForm f;
        f.show();
        return f.frameGeometry().size() - f.geometry().size();
    }();
    const Case cases[] = {
        {"its place off the screen", {1300, 650, 600, 400}, QSize(600, 400) + border},
        {"standing out to the right and below", {700, 500, 600, 400}, QSize(600, 400) + border},
        {"larger than the screen", {200, 100, 1600, 1000}, {1024, 768}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            TIEForm f;
            f.show();
            f.setGeometry(c.kept);
            QCoreApplication::processEvents();
            f.close();
        }
        TIEForm g;
        g.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(onScreen(g)) << g.frameGeometry().x() << "," << g.frameGeometry().y();
        EXPECT_EQ(g.WindowSize(), c.frame);
    }

    // A preset at (300,300): the whole window moves in as far as it takes.
    TIEForm f;
    f.show();
    struct Preset {
        void (TIEForm::*click)();
        QSize size;
    };
    for (const Preset &p : {Preset{&TIEForm::Btn1000Click, {1024, 768}}, Preset{&TIEForm::Btn800Click, {800, 600}},
                            Preset{&TIEForm::Btn640Click, {640, 480}}}) {
        f.move(300, 300);
        (f.*p.click)();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.WindowSize(), p.size);
        EXPECT_TRUE(onScreen(f)) << f.frameGeometry().x() << "," << f.frameGeometry().y();
    }
    // Apply size larger than the screen: as large as the screen.
    f.CustomSzBtnMouseUp(Qt::ShiftModifier);
    f.DefChk->setChecked(false);
    f.WSpn->setValue(1600);
    f.HSpn->setValue(1200);
    f.AppyBtnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.WindowSize(), QSize(1024, 768));
    EXPECT_TRUE(onScreen(f));
    if (const QByteArray file = qgetenv("KESTOVA_SCREENSHOT"); !file.isEmpty()) {
        f.Btn800Click();
        f.grab().save(QString::fromLocal8Bit(file));
    }
}
