// Every dialog of the program in the shipped language (data/Russian.loc):
// the text of each label, check box, radio button, push and tool button and
// drop-down item fits the place its control draws it in, and each dialog with
// its frame fits a 1024x768 screen.
#include "dialog_sweep.h"
#include "app/StartUp.h"
#include "mainwin/main.h"
#include "mainwin_support.h"
#include "textfit_support.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QMenu>
#include <functional>

// The check itself: each kind of control passes at the width its text asks
// for and fails when it is narrower; a drop-down list whose item grew after
// it was measured fails too.
TEST(DialogTexts, CheckFindsTextsWiderThanTheirControls) {
    const QString text = QStringLiteral("Дополнительные свойства (CSS)");
    struct Case {
        const char *kind;
        std::function<QWidget *(QWidget *)> make;
    };
    const Case cases[] = {
        {"label", [&](QWidget *p) { return new QLabel(text, p); }},
        {"check box", [&](QWidget *p) { return new QCheckBox(text, p); }},
        {"radio button", [&](QWidget *p) { return new QRadioButton(text, p); }},
        {"push button", [&](QWidget *p) { return new QPushButton(text, p); }},
        {"push button with a menu",
         [&](QWidget *p) {
             auto *button = new QPushButton(text, p);
             button->setMenu(new QMenu(button));
             return button;
         }},
        {"tool button",
         [&](QWidget *p) {
             auto *button = new QToolButton(p);
             button->setText(text);
             return button;
         }},
        {"drop-down list",
         [&](QWidget *p) {
             auto *combo = new QComboBox(p);
             combo->addItems({QStringLiteral("Default"), text});
             return combo;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        QWidget *control = c.make(&window);
        control->setObjectName(QStringLiteral("Control"));
        window.resize(800, 100);
        window.show();
        control->resize(control->sizeHint());
        EXPECT_EQ(ClippedTexts(window), QStringList());
        control->resize(control->sizeHint().width() - 20, control->sizeHint().height());
        const QStringList clipped = ClippedTexts(window);
        ASSERT_EQ(clipped.size(), 1);
        EXPECT_TRUE(clipped[0].startsWith("Control \"" + text + "\"")) << clipped[0].toStdString();
    }

    {
        // A tool button draws its menu's arrow within its text's place.
        QWidget window;
        auto *button = new QToolButton(&window);
        button->setText(text);
        button->setMenu(new QMenu(button));
        button->setPopupMode(QToolButton::InstantPopup);
        window.resize(800, 100);
        window.show();
        button->resize(button->sizeHint());
        EXPECT_EQ(ClippedTexts(window).size(), 1);
        const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        button->resize(button->sizeHint().width() + arrow, button->sizeHint().height());
        EXPECT_EQ(ClippedTexts(window), QStringList());
    }

    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Default"), QStringLiteral("Left")});
    window.show();
    combo->resize(combo->sizeHint());
    combo->setItemText(0, QStringLiteral("По умолчанию"));
    combo->resize(combo->sizeHint());
    EXPECT_EQ(ClippedTexts(window).size(), 1);
}

// The program as it starts with the shipped language file in its folder,
// the fixture site open and its first page in a tab.
class DialogTextsTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        RegisterSetup();
        ASSERT_TRUE(SeedFolder(QStringLiteral(KESTOVA_SOURCE_DIR "/data"), Home()));
        ASSERT_TRUE(SeedFolder(testsupport::DataDir() + "mainwin/site", Dir() + "site"));
        MakeForm({Dir() + "site/site.zrd", Dir() + "site/www/index.html"}, false);
        RegisterDialogs(Form());
        CreateStartUpForms(Form());
        Form().FormShow();
        ASSERT_NE(CurProject, nullptr);
        Prompts().Clear();
    }
};

namespace {
// The frame a window manager puts around a window (a title bar and thin
// borders), where the window system does not report it.
const QMargins AssumedFrame(6, 32, 6, 6);
const QSize SmallScreen(1024, 768);

// The window's outer size on the screen.
QSize FramedSize(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry()) return frame.size();
    return window.size().grownBy(AssumedFrame);
}
}   // namespace

TEST_F(DialogTextsTest, EveryDialogFitsASmallScreenWithItsFrame) {
    QStringList tooBig;
    const QStringList missing = SweepDialogs(Form(), [&](const QString &name, QWidget &dialog) {
        const QSize size = FramedSize(dialog);
        if (size.width() > SmallScreen.width() || size.height() > SmallScreen.height())
            tooBig << QStringLiteral("%1: %2x%3").arg(name).arg(size.width()).arg(size.height());
    });
    EXPECT_EQ(missing, QStringList());
    EXPECT_TRUE(tooBig.isEmpty()) << tooBig.join('\n').toStdString();
}

TEST_F(DialogTextsTest, EveryDialogTextFitsItsControlInTheShippedLanguage) {
    QStringList clipped;
    QString blockAlignment;
    const QStringList missing = SweepDialogs(Form(), [&](const QString &name, QWidget &dialog) {
        for (const QString &c : ClippedTexts(dialog)) clipped << name + ": " + c;
        if (name == "block") blockAlignment = dialog.findChild<QComboBox *>("AlignBox")->itemText(0);
    });
    EXPECT_EQ(missing, QStringList());
    // The dialogs spoke the language file's language.
    EXPECT_EQ(blockAlignment, "По умолчанию");
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
}
