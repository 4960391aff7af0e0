// The files the style builder, the JavaScript wizard and the insert-image
// dialog copy beside the page they insert into: never onto the file itself
// (also when a link leads to it), never over another file without the
// user's yes (the insert-image dialog never replaces one: it refers to the
// file there), and a copy that fails inserts nothing and says so.
#include "projdlg_fixture.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "markupdlg/JSMaster.h"
#include "markupdlg/cssb.h"
#include "markupdlg/insertimg.h"
#include "platform/FileIO.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <functional>
#include <unistd.h>

using testsupport::ReadBytes;

namespace {
// Shows folder in the dialog and selects name in its file list.
void PickFile(TInsertImgForm &form, const QString &folder, const QString &name) {
    form.ShowFolder(folder);
    const QList<QListWidgetItem *> found = form.FileListBox->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    form.FileListBox->setCurrentItem(found.first());
    form.SelectFile(QDir(folder).filePath(name));
}

// The questions asked so far (messages with more than an OK button).
QStringList Questions(const ScriptedPrompt &prompt) {
    QStringList texts;
    for (const ScriptedPrompt::Asked &a : prompt.History())
        if (a.kind == QLatin1String("message") && a.buttons != MsgButtons::Ok) texts << a.text;
    return texts;
}

// A dialog that copies its file beside the page.
struct CopyingDialog {
    const char *name;
    QString ext;
    // Runs the dialog on the active page with source chosen and Copy ticked;
    // true when it closed having inserted.
    std::function<bool(IDialogHost &, const QString &source)> run;
    // What the page holds once the file named name is referred to.
    std::function<QString(const QString &name)> reference;
    // The question before the copy replaces another file; empty: the
    // general "Перезаписать существующий файл <target>?".
    QString overwriteQuestion;
    // Another file of that name is kept without a question and referred to.
    bool keepsOtherFile = false;
};

const CopyingDialog kDialogs[] = {
    {"style builder", "css",
     [](IDialogHost &main, const QString &source) {
         TCSSBForm form(&main);
         form.show();
         form.WhatGroup->button(2)->setChecked(true);
         form.NextBtn->click();
         form.CSSFileEd->setText(source);
         form.CopyChk->setChecked(true);
         form.NextBtn->click();
         return form.result() == QDialog::Accepted && !form.isVisible();
     },
     [](const QString &name) { return QStringLiteral("HREF=\"%1\"").arg(name); },
     QStringLiteral("Файл с таким именем уже существует. Перезаписать его?")},
    {"JavaScript wizard", "js",
     [](IDialogHost &main, const QString &source) {
         TJSMasterForm form(&main);
         form.show();
         form.WhatGroup->button(1)->setChecked(true);
         form.NextBtn->click();
         form.JSFileEd->setText(source);
         form.CopyChk->setChecked(true);
         form.NextBtn->click();
         return form.result() == QDialog::Accepted && !form.isVisible();
     },
     [](const QString &name) { return QStringLiteral("SRC=\"%1\"").arg(name); }},
    {"insert image", "gif",
     [](IDialogHost &main, const QString &source) {
         TInsertImgForm form(&main);
         form.show();
         form.CopyChk->setChecked(true);
         const QFileInfo fi(source);
         PickFile(form, fi.absolutePath(), fi.fileName());
         form.OkBtn->click();
         return form.result() == QDialog::Accepted && !form.isVisible();
     },
     [](const QString &name) { return QStringLiteral("SRC=\"%1\"").arg(name); }, QString(), true},
};

// What lies where the copy goes before the dialog runs.
enum class Before {
    Nothing,   // no file there: copied
    TheFileItself,   // the chosen file already lies beside the page
    SourceLinksToTarget,   // the chosen file is a link to the file beside the page
    TargetLinksToSource,   // the file beside the page is a link to the chosen one
    OtherFile,   // a different file of that name
    FolderInTheWay,   // a folder of that name: nothing can be written there
    PageFolderGone,   // the page's folder was removed after the page opened
    ReadOnlyFolder,   // the page's folder may not be written
};

struct CopyCase {
    const char *what;
    Before before;
    MsgResult answer;   // to the overwrite question, when asked
    bool asked;   // the overwrite question is asked
    bool inserted;
    QByteArray after;   // the bytes the target holds afterwards; null: no file there
    bool failed;   // a failure is reported
};

const CopyCase kCases[] = {
    {"no file there: copied", Before::Nothing, MsgResult::Yes, false, true, "new", false},
    {"the file itself beside the page", Before::TheFileItself, MsgResult::Yes, false, true, "own", false},
    {"the chosen file links to the one beside the page", Before::SourceLinksToTarget, MsgResult::Yes, false, true,
     "own", false},
    {"the file beside the page links to the chosen one", Before::TargetLinksToSource, MsgResult::Yes, false, true,
     "new", false},
    {"a different file there, No keeps it", Before::OtherFile, MsgResult::No, true, false, "old", false},
    {"a different file there, Yes replaces it", Before::OtherFile, MsgResult::Yes, true, true, "new", false},
    {"a folder in the way", Before::FolderInTheWay, MsgResult::Yes, false, false, QByteArray(), true},
    {"the page's folder is gone", Before::PageFolderGone, MsgResult::Yes, false, false, QByteArray(), true},
    {"the page's folder is read-only", Before::ReadOnlyFolder, MsgResult::Yes, false, false, QByteArray(), true},
};

// Why a copy to target failed, as the write gave it: the second line of the
// failure's box.
QString WhyNotCopied(Before before, const QString &target) {
    const QString folder = QFileInfo(target).absolutePath();
    switch (before) {
    case Before::FolderInTheWay: return WriteFailureText({WriteStep::Target, EISDIR, target});
    case Before::PageFolderGone: return WriteFailureText({WriteStep::Target, ENOENT, folder});
    case Before::ReadOnlyFolder: return WriteFailureText({WriteStep::CreateTemp, EACCES, folder});
    default: return QString();
    }
}

class MarkupCopyTest : public BlankTabTest {
protected:
    void SetUp() override {
        BlankTabTest::SetUp();
        // The JavaScript wizard's samples folder: without it the wizard
        // opens with a message of its own.
        ASSERT_TRUE(QDir().mkpath(Home() + "templates/JavaScript"));
    }
};
}   // namespace

TEST_F(MarkupCopyTest, CopiesBesideThePageAreGuarded) {
    int n = 0;
    for (const CopyingDialog &dialog : kDialogs) {
        for (CopyCase c : kCases) {
            // root writes into any folder: a read-only one proves nothing then.
            if (c.before == Before::ReadOnlyFolder && ::geteuid() == 0) continue;
            if (dialog.keepsOtherFile && c.before == Before::OtherFile) {
                c.asked = false;
                c.inserted = true;
                c.after = "old";
            }
            SCOPED_TRACE(std::string(dialog.name) + ": " + c.what);
            const QString base = QStringLiteral("case%1/").arg(++n);
            const QString name = QStringLiteral("file.") + dialog.ext;
            const QString site = Dir() + base + "site";
            const QString page = WriteFile(base + "site/page.html", "keep");
            const QString target = site + "/" + name;
            QString source = Dir() + base + "src/" + name;
            switch (c.before) {
            case Before::Nothing:
            case Before::FolderInTheWay:
            case Before::PageFolderGone:
            case Before::ReadOnlyFolder: WriteFile(base + "src/" + name, "new"); break;
            case Before::TheFileItself:
                WriteFile(base + "site/" + name, "own");
                source = target;
                break;
            case Before::SourceLinksToTarget:
                WriteFile(base + "site/" + name, "own");
                ASSERT_TRUE(QDir().mkpath(Dir() + base + "src"));
                ASSERT_TRUE(QFile::link(target, source));
                break;
            case Before::TargetLinksToSource:
                WriteFile(base + "src/" + name, "new");
                ASSERT_TRUE(QFile::link(source, target));
                break;
            case Before::OtherFile:
                WriteFile(base + "src/" + name, "new");
                WriteFile(base + "site/" + name, "old");
                break;
            }
            if (c.before == Before::FolderInTheWay) ASSERT_TRUE(QDir().mkpath(target));
            TMyEdit *doc = OpenTab(page);
            ASSERT_NE(doc, nullptr);
            ASSERT_EQ(Form().ActiveEditor(), doc);
            if (c.before == Before::PageFolderGone) ASSERT_TRUE(QDir(site).removeRecursively());
            if (c.before == Before::ReadOnlyFolder)
                ASSERT_TRUE(QFile::setPermissions(site, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            Prompts().Clear();
            Prompts().PushAnswer(c.answer);

            const bool inserted = dialog.run(Form().DialogHost(), source);

            if (c.before == Before::ReadOnlyFolder)
                QFile::setPermissions(site, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            EXPECT_EQ(inserted, c.inserted) << Shown().join("\n").toStdString();
            if (c.inserted) EXPECT_TRUE(doc->text().contains(dialog.reference(name))) << doc->text().toStdString();
            else EXPECT_EQ(doc->text(), "keep");
            const QString question = dialog.overwriteQuestion.isEmpty()
                                         ? "Перезаписать существующий файл " + target + "?"
                                         : dialog.overwriteQuestion;
            EXPECT_EQ(Questions(Prompts()), c.asked ? QStringList({question}) : QStringList());
            if (c.after.isNull()) EXPECT_FALSE(QFileInfo(target).isFile());
            else EXPECT_EQ(ReadBytes(target), c.after);
            // A link stays a link, and the file it leads to keeps its bytes.
            if (c.before == Before::SourceLinksToTarget) EXPECT_FALSE(QFileInfo(target).isSymLink());
            if (c.before == Before::TargetLinksToSource) EXPECT_TRUE(QFileInfo(target).isSymLink());
            if (c.before == Before::FolderInTheWay) EXPECT_TRUE(QFileInfo(target).isDir());
            // Nothing else is left in the folder (no half-written copy).
            if (QFileInfo(site).isDir()) {
                QStringList left =
                    QDir(site).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
                left.removeAll("page.html.~tmp");   // the open page's own working copy
                EXPECT_EQ(left, c.before == Before::ReadOnlyFolder ? QStringList({"page.html"})
                                                                   : QStringList({name, "page.html"}));
            }
            bool said = false;
            for (const QString &m : Shown()) said = said || m.contains(target) || m == question;
            EXPECT_EQ(said, c.failed || c.asked) << Shown().join("\n").toStdString();
            // The failed copy's one box says why on its second line (the
            // JavaScript wizard then says "Ошибка!" as after any failure).
            if (c.failed) {
                QStringList copyBoxes;
                for (const QString &m : Shown())
                    if (m.startsWith("Не удалось скопировать файл ")) copyBoxes << m;
                EXPECT_EQ(copyBoxes, QStringList({"Не удалось скопировать файл " + source + " в " + target + "\n" +
                                                  WhyNotCopied(c.before, target)}));
            }
            Form().CloseEditor(doc, false, true);
        }
    }
}

namespace {
class ProjectImageCopyTest : public ProjDlgTest {};
}   // namespace

// In a project the picture goes into the chosen folder as a new item, with
// the same guards.
TEST_F(ProjectImageCopyTest, PicturesCopiedIntoTheProjectAreGuarded) {
    TMyEdit *doc = OpenItem("Main/docs/page.html");
    ASSERT_NE(doc, nullptr);
    int n = 0;
    for (const CopyCase &c : kCases) {
        if (c.before == Before::PageFolderGone || c.before == Before::ReadOnlyFolder) continue;
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("pic%1.gif").arg(++n);
        const QString target = Site("www/docs/" + name);
        QString source = Dir() + QStringLiteral("outside%1/").arg(n) + name;
        switch (c.before) {
        case Before::TheFileItself:
            ASSERT_TRUE(testsupport::WriteBytes(target, "own"));
            source = target;
            break;
        case Before::SourceLinksToTarget:
            ASSERT_TRUE(testsupport::WriteBytes(target, "own"));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(source).absolutePath()));
            ASSERT_TRUE(QFile::link(target, source));
            break;
        case Before::TargetLinksToSource:
            ASSERT_TRUE(testsupport::WriteBytes(source, "new"));
            ASSERT_TRUE(QFile::link(source, target));
            break;
        case Before::OtherFile:
            ASSERT_TRUE(testsupport::WriteBytes(source, "new"));
            ASSERT_TRUE(testsupport::WriteBytes(target, "old"));
            break;
        case Before::FolderInTheWay:
            ASSERT_TRUE(testsupport::WriteBytes(source, "new"));
            ASSERT_TRUE(QDir().mkpath(target));
            break;
        default: ASSERT_TRUE(testsupport::WriteBytes(source, "new"));
        }
        doc->SetDocumentText("keep");
        const int items = CurProject->CountAllUnits();
        Prompts().Clear();
        Prompts().PushAnswer(c.answer);
        TInsertImgForm form(&Form().DialogHost());
        form.show();
        ASSERT_EQ(form.DirBox->currentText(), "docs");
        form.CopyChk->setChecked(true);
        PickFile(form, QFileInfo(source).absolutePath(), name);
        form.OkBtn->click();

        EXPECT_EQ(Form().ActiveEditor(), doc);
        if (c.inserted) {
            EXPECT_TRUE(doc->text().contains(QStringLiteral("SRC=\"%1\"").arg(name))) << doc->text().toStdString();
            EXPECT_EQ(CurProject->CountAllUnits(), items + 1);
            EXPECT_NE(Unit("Main/docs/" + name), nullptr);
        } else {
            EXPECT_EQ(doc->text(), "keep");
            EXPECT_EQ(CurProject->CountAllUnits(), items);
            EXPECT_EQ(Unit("Main/docs/" + name), nullptr);
        }
        EXPECT_EQ(Questions(Prompts()),
                  c.asked ? QStringList({"Перезаписать существующий файл " + target + "?"}) : QStringList());
        if (c.after.isNull()) EXPECT_FALSE(QFileInfo(target).isFile());
        else EXPECT_EQ(Read(target), c.after);
        if (c.before == Before::SourceLinksToTarget) EXPECT_FALSE(QFileInfo(target).isSymLink());
        if (c.before == Before::TargetLinksToSource) EXPECT_TRUE(QFileInfo(target).isSymLink());
        if (c.before == Before::FolderInTheWay) EXPECT_TRUE(QFileInfo(target).isDir());
        EXPECT_EQ(Shown().size(), (c.asked ? 1 : 0) + (c.failed ? 1 : 0)) << Shown().join("\n").toStdString();
        if (c.failed && !Shown().isEmpty())
            EXPECT_EQ(Shown().last(), "Access error: файл занят другой программой\n" + WhyNotCopied(c.before, target));
    }
}
