// A save that fails shows one box, whichever command asked for it: Save,
// Save As, Save All, closing a tab or all tabs with their save, the preview's
// save and the project's saves. The box names the file and says on its
// second line why the save failed, as the failing step gave it.
#include "mainwin_support.h"
#include "FileSizeLimit.h"
#include "PermissionBits.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/SysUser.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/FileIO.h"
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

namespace {
const QString kTooBig = QStringLiteral("Файл больше, чем разрешено записывать этой программе.");

// The error boxes among the messages shown (the questions are left out).
QStringList ErrorBoxes(const ScriptedPrompt &prompt) {
    QStringList boxes;
    for (const ScriptedPrompt::Asked &a : prompt.History())
        if (a.kind == QLatin1String("message") && a.icon == MsgIcon::Error) boxes << a.text;
    return boxes;
}

class SaveBoxTest : public MainWinTest {
protected:
    // An 11 KB page on disk, open and edited.
    TMyEdit *EditedPage(const QString &name) {
        page_ = WriteFile(name, QByteArray(11 * 1024, 'a') + "\r\n");
        TMyEdit *ed = OpenTab(page_);
        if (ed) ed->insertAt(QStringLiteral("edited "), 0, 0);
        return ed;
    }
    // The page is as it was on disk.
    bool PageUnchanged() const { return testsupport::ReadBytes(page_) == QByteArray(11 * 1024, 'a') + "\r\n"; }
    QString page_;
};
}   // namespace

// Each command that saves a page shows the one box of its failed save: the
// file is past the file-size limit (as under "ulimit -f 10"), or it is a
// read-only file of a plain user. The tab stays with its edits.
TEST_F(SaveBoxTest, EachCommandShowsOneBoxForItsFailedSave) {
    TMainForm &f = MakeForm();
    SysUser->NCPath = QStringLiteral("/usr/bin/browser");
    struct Command {
        const char *name;
        std::function<void(TMainForm &)> run;
        QStringList questions;   // asked before the save (answered Yes)
        QString saveAs;   // the name the save dialog gives, relative to Dir()
    };
    const std::vector<Command> commands = {
        {"Save", [](TMainForm &w) { w.Save1->trigger(); }, {}, {}},
        {"Save As", [](TMainForm &w) { w.SaveAs1->trigger(); }, {}, "copy.html"},
        {"Save All", [](TMainForm &w) { w.SaveAll1->trigger(); }, {}, {}},
        {"Close, Yes to its question", [](TMainForm &w) { w.Close1->trigger(); }, {"Сохранить изменения в файл "}, {}},
        {"Close All, Yes to its question",
         [](TMainForm &w) { w.CloseAll1->trigger(); },
         {"Сохранить изменения в файл "},
         {}},
        {"Close without a question", [](TMainForm &w) { w.CloseEditor(w.ActiveEditor(), false, false); }, {}, {}},
        {"Preview in a browser", [](TMainForm &w) { w.Netscape1Click(); }, {}, {}},
    };
    struct Failure {
        const char *name;
        QString reason;
        bool readOnly;   // else: past the size limit
    };
    const std::vector<Failure> failures = {
        {"size limit", kTooBig, false},
        {"read-only file", QStringLiteral("Нет прав на запись в этот файл."), true},
    };
    int n = 0;
    for (const Failure &failure : failures) {
        for (const Command &c : commands) {
            if (failure.readOnly && !c.saveAs.isEmpty()) continue;   // another name may be written
            SCOPED_TRACE(std::string(failure.name) + ": " + c.name);
            TMyEdit *ed = EditedPage(QStringLiteral("page%1.html").arg(n++));
            ASSERT_NE(ed, nullptr);
            const QString target = c.saveAs.isEmpty() ? page_ : Dir() + c.saveAs;
            if (failure.readOnly) {
                ASSERT_TRUE(QFile(page_).setPermissions(QFile::ReadOwner | QFile::ReadGroup));
            }
            Prompts().Clear();
            for (int i = 0; i < c.questions.size(); ++i) Prompts().PushAnswer(MsgResult::Yes);
            if (!c.saveAs.isEmpty()) Prompts().PushFiles({target});
            const qsizetype started = Launched().size();
            {
                std::optional<PermissionBitsBind> bind;
                std::optional<FileSizeLimit> limit;
                if (failure.readOnly) {
                    bind.emplace();
                    if (PermissionBitsBind::MayWrite(QFile::encodeName(page_).constData())) {
                        bind.reset();
                        GTEST_LOG_(INFO) << "the permission bits do not bind here";
                        ASSERT_TRUE(f.CloseEditor(ed, false, true));
                        continue;
                    }
                } else {
                    limit.emplace(10 * 1024);
                }
                c.run(f);
            }
            EXPECT_EQ(ErrorBoxes(Prompts()), QStringList{SaveErrorMessage(target, failure.reason)})
                << Shown().join(" | ").toStdString();
            EXPECT_EQ(Shown().size(), c.questions.size() + 1) << Shown().join(" | ").toStdString();
            for (int i = 0; i < c.questions.size(); ++i)
                EXPECT_TRUE(Shown().value(i).startsWith(c.questions[i])) << Shown().value(i).toStdString();
            EXPECT_EQ(Launched().size(), started) << "no browser starts";
            EXPECT_TRUE(PageUnchanged());
            ASSERT_EQ(f.ActiveEditor(), ed) << "the tab stays";
            EXPECT_TRUE(ed->isModified());
            EXPECT_EQ(ed->FileName(), page_);
            ASSERT_TRUE(f.CloseEditor(ed, false, true));
        }
    }
}

// A character the page's encoding cannot hold stops the save: its box alone
// says so, not a second one without a reason.
TEST_F(SaveBoxTest, AnUnwritableCharacterShowsOneBox) {
    TMainForm &f = MakeForm();
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close, Yes to its question" : "Save");
        const QString code = WriteFile(QStringLiteral("code%1.js").arg(int(close)), "old\r\n");
        TMyEdit *ed = OpenTab(code);
        ASSERT_NE(ed, nullptr);
        ed->SetDocumentText(QString::fromUtf8("var s = '中';"));
        Prompts().Clear();
        if (close) {
            Prompts().PushAnswer(MsgResult::Yes);
            f.Close1->trigger();
        } else {
            EXPECT_FALSE(f.Save1Click());
        }
        const QStringList boxes = ErrorBoxes(Prompts());
        EXPECT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
        EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("U+4E2D"))) << boxes.value(0).toStdString();
        EXPECT_EQ(testsupport::ReadBytes(code), "old\r\n");
        ASSERT_EQ(f.ActiveEditor(), ed);
        ASSERT_TRUE(f.CloseEditor(ed, false, true));
    }
}

// The project file that cannot be written: Save All (after its pages are
// saved), Save Project As, Close All's question and the main window's close
// question each show one box, named for the project file, with the reason.
TEST_F(SaveBoxTest, AProjectFileThatCannotBeWrittenShowsOneBox) {
    const SiteProject site = MakeSiteProject(Dir());
    ASSERT_GT(QFileInfo(site.file).size(), 1024);
    TMainForm &f = MakeForm({site.file});
    ASSERT_NE(CurProject, nullptr);
    const QByteArray before = testsupport::ReadBytes(site.file);
    struct Command {
        const char *name;
        std::function<void(TMainForm &)> run;
        int questions;   // asked before the save (answered Yes)
        QString saveAs;   // the save dialog's answer
    };
    const std::vector<Command> commands = {
        {"Save All", [](TMainForm &w) { w.SaveAll1->trigger(); }, 0, {}},
        {"Save Project As", [](TMainForm &w) { w.SaveProjectAs1->trigger(); }, 0, Dir() + "other.zrd"},
        {"Close All", [](TMainForm &w) { w.CloseAll1->trigger(); }, 1, {}},
        {"closing the window", [](TMainForm &w) { EXPECT_FALSE(w.FormCloseQuery()); }, 1, {}},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        CurProject->Modified = true;
        Prompts().Clear();
        for (int i = 0; i < c.questions; ++i) Prompts().PushAnswer(MsgResult::Yes);
        if (!c.saveAs.isEmpty()) Prompts().PushFiles({c.saveAs});
        {
            FileSizeLimit limit(1024);   // the pages fit, the project file does not
            c.run(f);
        }
        const QString target = c.saveAs.isEmpty() ? site.file : c.saveAs;
        EXPECT_EQ(ErrorBoxes(Prompts()), QStringList{SaveErrorMessage(target, kTooBig)})
            << Shown().join(" | ").toStdString();
        EXPECT_EQ(Shown().size(), c.questions + 1) << Shown().join(" | ").toStdString();
        ASSERT_NE(CurProject, nullptr) << "the project stays open";
        EXPECT_EQ(CurProject->FileName, site.file);
        EXPECT_TRUE(CurProject->Modified);
        EXPECT_EQ(testsupport::ReadBytes(site.file), before);
    }

    // A name the file cannot hold: the box says which.
    CurProject->GetRoot(0)->Units[0]->Name = QStringLiteral("two\nlines.html");
    Prompts().Clear();
    f.SaveAll1->trigger();
    EXPECT_EQ(ErrorBoxes(Prompts()),
              QStringList{SaveErrorMessage(
                  site.file, QStringLiteral("Имя в проекте содержит перевод строки и не может быть сохранено:\n"
                                            "two\nlines.html"))})
        << Shown().join(" | ").toStdString();
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(testsupport::ReadBytes(site.file), before);
}

// Ctrl+S typed in the page's editor runs Save once: one box.
TEST_F(SaveBoxTest, CtrlSInTheEditorShowsOneBox) {
    TMainForm &f = MakeForm();
    TMyEdit *ed = EditedPage(QStringLiteral("page.html"));
    ASSERT_NE(ed, nullptr);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ed->setFocus(Qt::OtherFocusReason);
    Prompts().Clear();
    {
        FileSizeLimit limit(10 * 1024);
        QTest::keyClick(ed, Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(Shown(), QStringList{SaveErrorMessage(page_, kTooBig)});
    EXPECT_TRUE(PageUnchanged());
    EXPECT_TRUE(ed->isModified());
}
