// The prompt service: the default scripted service, the shorthands, scripted
// answers, and the Qt service's boxes and dialogs as built (never shown).
#include <gtest/gtest.h>
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ui/QtPrompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
class PromptService : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<ScriptedPrompt>();
        previous = SetPrompt(script);
    }
    void TearDown() override { SetPrompt(previous); }
    std::shared_ptr<ScriptedPrompt> script;
    std::shared_ptr<IPrompt> previous;
};
}   // namespace

TEST(PromptDefault, NothingInstalledMeansAScriptedServiceThatNeverBlocks) {
    auto old = SetPrompt(nullptr);
    auto *scripted = dynamic_cast<ScriptedPrompt *>(&Prompt());
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(AskYesNoCancel("Save?"), MsgResult::Yes);
    ShowError("Broken");
    EXPECT_EQ(scripted->Messages(), QStringList({"Save?", "Broken"}));
    EXPECT_EQ(&Prompt(), scripted);   // the same service stays in place
    SetPrompt(old);
}

TEST_F(PromptService, ShorthandsAskWithTheirIconsAndButtons) {
    ShowMessage("Done");
    ShowError(QString::fromUtf8("Файл не найден"));
    script->PushAnswer(MsgResult::No);
    EXPECT_EQ(AskYesNo("Delete?", "Caption"), MsgResult::No);
    script->PushAnswer(MsgResult::Cancel);
    EXPECT_EQ(AskYesNoCancel("Save?"), MsgResult::Cancel);
    EXPECT_EQ(AskYesNoCancel("Again?"), MsgResult::Yes);   // nothing queued: the first button

    const auto &h = script->History();
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(h[0].kind, "message");
    EXPECT_EQ(h[0].icon, MsgIcon::None);
    EXPECT_EQ(h[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(h[1].icon, MsgIcon::Error);
    EXPECT_EQ(h[1].text, QString::fromUtf8("Файл не найден"));
    EXPECT_EQ(h[2].icon, MsgIcon::Question);
    EXPECT_EQ(h[2].buttons, MsgButtons::YesNo);
    EXPECT_EQ(h[2].caption, "Caption");
    EXPECT_EQ(h[3].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(script->Messages(),
              QStringList({"Done", QString::fromUtf8("Файл не найден"), "Delete?", "Save?", "Again?"}));
    script->Clear();
    EXPECT_TRUE(script->History().isEmpty());
}

TEST_F(PromptService, UnscriptedMessagesAnswerTheirFirstButton) {
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Ok},
        {MsgButtons::YesNo, MsgResult::Yes},
        {MsgButtons::YesNoCancel, MsgResult::Yes},
        {MsgButtons::RetryCancel, MsgResult::Retry},
        {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
        {MsgButtons::YesNoCancelAll, MsgResult::Yes},
        {MsgButtons::YesCancel, MsgResult::Yes},
    };
    script->PushAnswer(MsgResult::Ignore);   // queued answers come first, in order
    EXPECT_EQ(Prompt().Message("q", "", MsgIcon::Warning, MsgButtons::AbortRetryIgnore), MsgResult::Ignore);
    for (const auto &[buttons, result] : cases)
        EXPECT_EQ(Prompt().Message("q", "", MsgIcon::Warning, buttons), result) << int(buttons);
}

TEST_F(PromptService, FourAnswerQuestionsTakeEveryScriptedAnswerAndRecordTheirPlace) {
    for (MsgResult r : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel, MsgResult::All}) script->PushAnswer(r);
    QList<MsgResult> got;
    for (int i = 0; i < 4; ++i)
        got << Prompt().MessageAt("Replace?", "", MsgIcon::Question, MsgButtons::YesNoCancelAll, QPoint(10 * i, 5));
    EXPECT_EQ(got, QList<MsgResult>({MsgResult::Yes, MsgResult::No, MsgResult::Cancel, MsgResult::All}));
    ShowMessage("plain");
    const auto &h = script->History();
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(h[3].buttons, MsgButtons::YesNoCancelAll);
    EXPECT_EQ(h[3].at, QPoint(30, 5));
    EXPECT_FALSE(h[4].at.has_value());   // the shorthands leave the place to the box
}

TEST_F(PromptService, DialogsTakeTheirScriptOrAreCancelled) {
    FileDialogOptions open;
    open.title = "Open";
    open.multiSelect = true;
    script->PushFiles({"/a.html", "/b.html"});
    EXPECT_EQ(Prompt().OpenFiles(open), QStringList({"/a.html", "/b.html"}));
    EXPECT_TRUE(Prompt().OpenFiles(open).isEmpty());
    open.multiSelect = false;
    script->PushFiles({"/a.html", "/b.html"});
    EXPECT_EQ(Prompt().OpenFiles(open), QStringList({"/a.html"}));

    FileDialogOptions save;
    save.title = "Save as";
    script->PushFiles({"/site/index.html"});
    EXPECT_EQ(Prompt().SaveFile(save), "/site/index.html");
    EXPECT_EQ(Prompt().SaveFile(save), "");

    script->PushFolder("/site");
    EXPECT_EQ(Prompt().ChooseFolder("Folder", "/"), "/site");
    EXPECT_EQ(Prompt().ChooseFolder("Folder", "/"), "");

    QColor c(Qt::red);
    script->PushColor(QColor(0x12, 0x34, 0x56));
    script->PushColor(QColor());   // cancel
    EXPECT_TRUE(Prompt().ChooseColor(c));
    EXPECT_EQ(c, QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(Prompt().ChooseColor(c));
    EXPECT_FALSE(Prompt().ChooseColor(c));
    EXPECT_EQ(c, QColor(0x12, 0x34, 0x56));

    QString value = "old";
    script->PushInput("new");
    script->PushInput("ignored", false);
    EXPECT_TRUE(Prompt().InputText("Caption", "Name:", value));
    EXPECT_EQ(value, "new");
    EXPECT_FALSE(Prompt().InputText("Caption", "Name:", value));
    EXPECT_FALSE(Prompt().InputText("Caption", "Name:", value));
    EXPECT_EQ(value, "new");

    QStringList kinds;
    for (const auto &a : script->History()) kinds << a.kind;
    EXPECT_EQ(kinds, QStringList({"open", "open", "open", "save", "save", "folder", "folder", "colour", "colour",
                                  "colour", "input", "input", "input"}));
    EXPECT_EQ(script->History()[3].text, "Save as");
    EXPECT_EQ(script->History()[10].text, "Name:");
    EXPECT_EQ(script->History()[10].caption, "Caption");
    EXPECT_TRUE(script->Messages().isEmpty());
}

TEST(QtPrompt, WindowsFiltersBecomeQtFilters) {
    const std::pair<const char *, const char *> cases[] = {
        {"HTML files|*.htm;*.html|All|*.*", "HTML files (*.htm *.html);;All (*)"},
        {"ZRD Files|*.zrd", "ZRD Files (*.zrd)"},
        {"All (*.*)|*.*", "All (*)"},
        {"Project (*.zrd)|*.zrd|Pages (*.htm)|*.htm;*.html", "Project (*.zrd);;Pages (*.htm *.html)"},
        {"Notes (draft)|*.txt", "Notes (draft) (*.txt)"},
        {"Pictures|*.gif; *.jpg ;*.png|", "Pictures (*.gif *.jpg *.png)"},
        {"Text|*.txt|Lonely name", "Text (*.txt);;Lonely name (*)"},
        {"|*.css", "*.css"},
        {"", ""},
    };
    for (const auto &[win, qt] : cases) EXPECT_EQ(QtPrompt::QtFilter(win), qt) << win;
}

TEST(QtPrompt, FileDialogsAreSetUpFromTheOptions) {
    FileDialogOptions o;
    o.title = "Open page";
    o.filter = "HTML|*.htm;*.html|Styles|*.css|All (*.*)|*.*";
    o.filterIndex = 2;
    o.multiSelect = true;
    o.folder = QDir::tempPath();
    QFileDialog open;
    QtPrompt::SetUpFileDialog(open, o, false);
    EXPECT_EQ(open.windowTitle(), "Open page");
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(open.nameFilters(), QStringList({"HTML (*.htm *.html)", "Styles (*.css)", "All (*)"}));
    EXPECT_EQ(open.selectedNameFilter(), "Styles (*.css)");
    EXPECT_EQ(QDir(open.directory()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());

    FileDialogOptions s;
    s.filter = "ZRD Files|*.zrd";
    s.filterIndex = 7;   // out of range: the last one
    s.defaultExt = "zrd";
    s.overwritePrompt = false;
    QFileDialog save;
    QtPrompt::SetUpFileDialog(save, s, true);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(save.defaultSuffix(), "zrd");
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.selectedNameFilter(), "ZRD Files (*.zrd)");
}

TEST(QtPrompt, MessageBoxesAreBuiltWithTheirButtonsAndAnswers) {
    using SB = QMessageBox::StandardButton;
    struct Case {
        MsgButtons buttons;
        std::vector<std::pair<SB, MsgResult>> expected;   // the first is the default
        MsgResult closed;
    };
    const Case cases[] = {
        {MsgButtons::Ok, {{SB::Ok, MsgResult::Ok}}, MsgResult::Ok},
        {MsgButtons::OkCancel, {{SB::Ok, MsgResult::Ok}, {SB::Cancel, MsgResult::Cancel}}, MsgResult::Cancel},
        {MsgButtons::YesNo, {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}}, MsgResult::No},
        {MsgButtons::YesNoCancel,
         {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}, {SB::Cancel, MsgResult::Cancel}},
         MsgResult::Cancel},
        {MsgButtons::RetryCancel, {{SB::Retry, MsgResult::Retry}, {SB::Cancel, MsgResult::Cancel}}, MsgResult::Cancel},
        {MsgButtons::YesCancel, {{SB::Yes, MsgResult::Yes}, {SB::Cancel, MsgResult::Cancel}}, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore,
         {{SB::Abort, MsgResult::Abort}, {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}},
         MsgResult::Abort},
        {MsgButtons::YesNoCancelAll,
         {{SB::Yes, MsgResult::Yes},
          {SB::No, MsgResult::No},
          {SB::Cancel, MsgResult::Cancel},
          {SB::YesToAll, MsgResult::All}},
         MsgResult::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        auto box = QtPrompt::MakeMessageBox(nullptr, "text", "Caption", MsgIcon::Warning, c.buttons);
        EXPECT_EQ(box->buttons().size(), qsizetype(c.expected.size()));
        EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(c.expected.front().first));
        EXPECT_EQ(QtPrompt::ResultOf(*box, c.buttons), c.closed);
        for (const auto &[sb, result] : c.expected) {
            auto b = QtPrompt::MakeMessageBox(nullptr, "text", "Caption", MsgIcon::Warning, c.buttons);
            ASSERT_NE(b->button(sb), nullptr);
            b->button(sb)->click();   // a click without showing the box
            EXPECT_EQ(QtPrompt::ResultOf(*b, c.buttons), result);
        }
    }
    const std::pair<MsgIcon, QMessageBox::Icon> icons[] = {
        {MsgIcon::None, QMessageBox::NoIcon},       {MsgIcon::Information, QMessageBox::Information},
        {MsgIcon::Warning, QMessageBox::Warning},   {MsgIcon::Error, QMessageBox::Critical},
        {MsgIcon::Question, QMessageBox::Question},
    };
    for (const auto &[icon, qicon] : icons)
        EXPECT_EQ(QtPrompt::MakeMessageBox(nullptr, "t", "c", icon, MsgButtons::Ok)->icon(), qicon);

    // An empty caption gives the application's title.
    const QString oldName = QApplication::applicationName();
    QApplication::setApplicationName("Kestova test");
    auto box = QtPrompt::MakeMessageBox(nullptr, "<b>a.html</b> & b", "", MsgIcon::Error, MsgButtons::Ok);
    QApplication::setApplicationName(oldName);
    EXPECT_EQ(box->windowTitle(), "Kestova test");
    EXPECT_EQ(box->text(), "<b>a.html</b> & b");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);

    // The fourth answer's button says "All"; a box given a place keeps it
    // when it shows, one without is placed by its owner.
    auto all = QtPrompt::MakeMessageBox(nullptr, "Replace?", "", MsgIcon::Question, MsgButtons::YesNoCancelAll,
                                        QPoint(130, 210));
    EXPECT_EQ(all->button(SB::YesToAll)->text(), "&All");
    all->show();
    EXPECT_EQ(all->pos(), QPoint(130, 210));
    all->hide();
    EXPECT_FALSE(
        QtPrompt::MakeMessageBox(nullptr, "t", "", MsgIcon::None, MsgButtons::Ok)->testAttribute(Qt::WA_Moved));
}

// A question may have its No as the default: the real box presses it on
// Enter, and the scripted service records the default asked for while its
// unscripted answer stays the first button's.
TEST_F(PromptService, AQuestionMayHaveAnotherDefaultButton) {
    EXPECT_EQ(Prompt().MessageWithDefault("Load?", "", MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No),
              MsgResult::Yes);
    AskYesNo("plain");
    ASSERT_EQ(script->History().size(), 2);
    EXPECT_EQ(script->History()[0].defaultButton, MsgResult::No);
    EXPECT_EQ(script->History()[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(script->History()[1].defaultButton.has_value());

    using SB = QMessageBox::StandardButton;
    auto box = QtPrompt::MakeMessageBox(nullptr, "Load?", "", MsgIcon::Warning, MsgButtons::YesNoCancel, std::nullopt,
                                        MsgResult::No);
    EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(SB::No));

    // Enter in the shown box answers No.
    QtPrompt real;
    bool pressed = false;
    QTimer::singleShot(0, [&pressed] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        QTest::keyClick(modal, Qt::Key_Return);
        pressed = true;
    });
    EXPECT_EQ(real.MessageWithDefault("Load?", "", MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No), MsgResult::No);
    EXPECT_TRUE(pressed);
}
