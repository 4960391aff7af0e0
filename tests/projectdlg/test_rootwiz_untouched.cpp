// The root dialog on the roots the project wizard and the old-format import
// make, opened in a real main window: OK with nothing touched leaves every
// stored value, the project unmodified and its saved file byte for byte;
// a real change is announced once and changes only what the user changed.
#include "../mainwin/mainwin_support.h"
#include "observer_support.h"
#include "mainwin/main.h"
#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "projectdlg/newproj_core.h"
#include "projectdlg/rootwiz.h"
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
// Hears which roots the open project says changed, and anything else.
struct Listener : QuietObserver {
    QStringList heard;
    void RootChanged(TProjectRoot &root) override { heard << root.RootAlias; }
    void RootAdded(TProjectRoot &root) override { heard << "added " + root.RootAlias; }
    void UnitAdded(TProjectRoot &, TUnit &unit) override { heard << "added " + unit.Name; }
    void UnitChanged(TProjectRoot &, TUnit &unit) override { heard << unit.Name; }
};

// What a root stores, for comparing before and after.
struct TRootValues {
    QString alias;
    int type;
    bool uploaded;
    QString url;
    bool fullPath;
    TDecoration deco;
    TFTPInfo ftp;
    int units;
    bool operator==(const TRootValues &) const = default;
};
TRootValues ValuesOf(const TProjectRoot &r) {
    return {r.RootAlias, r.RootType, r.Uploaded, r.RootURL, r.FullPath, r.Decoration, r.FTPInfo, r.NumUnits()};
}

class UntouchedRootTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        RegisterSetup();
        MakeForm();
        WriteBytes(AppDir() + "templates/noframes.txt", "<p>No frames.</p>\r\n");
        AddProjectObserver(&listener_);
    }
    void TearDown() override {
        RemoveProjectObserver(&listener_);
        CloseProject();
        MainWinTest::TearDown();
    }

    // A project the wizard makes with the extra roots of one domain (their
    // address is the project's) or of several, reopened as the wizard does.
    QString MakeWizardProject(int domains) {
        const QString folder = Dir() + QString("wizard%1/").arg(domains);
        TNewProjectSpec s;
        s.Folder = folder;
        s.FileName = folder + "site.zrd";
        s.Alias = "Site";
        s.WWW = "http://example.org";
        s.Author = "IvanPetrov";
        s.Decor.StyleFile = "default.css";
        s.Decor.FontSize = 12;
        s.Decor.FontUnit = "px";
        s.Domains = domains;
        const QString host = domains == 0 ? s.WWW : QString();
        s.Cgi = {true, "CgiRoot", domains == 0 ? host : "http://cgi.example.org"};
        s.Ftp = {true, "FtpRoot", domains == 0 ? host : "ftp://ftp.example.org"};
        s.Img = {true, "ImgRoot", domains == 0 ? host : "http://img.example.org"};
        EXPECT_EQ(BuildNewProject(
                      s,
                      [&s](TProjectRoot &root, const QString &file, const QString &title) {
                          return WriteDefaultPage(root, file, title, s);
                      },
                      nullptr),
                  "");
        CloseProject();
        return Reopen(s.FileName);
    }
    // The old project of the import tests, converted on opening.
    QString MakeImportedProject() {
        const QString from = testsupport::DataDir() + "projects/old866/";
        const QString to = Dir() + "imported/";
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            WriteBytes(to + f.mid(from.size()), ReadBytes(f));
        }
        return Reopen(to + "site.zrd");
    }
    QString Reopen(const QString &file) {
        EXPECT_TRUE(Form().OpenProjectFile(file)) << Shown().join(" | ").toStdString();
        EXPECT_NE(CurProject, nullptr);
        if (CurProject) {
            EXPECT_FALSE(CurProject->Modified);
        }
        Prompts().Clear();
        listener_.heard.clear();
        return file;
    }

    // Opens the dialog on the root, lets change touch it, confirms both pages.
    void Edit(TProjectRoot *root, const std::function<void(TNewRootForm &)> &change = {}) {
        TNewRootForm form(&Form());
        form.Root = root;
        form.show();
        if (change) change(form);
        for (int i = 0; i < 2 && form.isVisible(); ++i) form.NextBtn->click();
        EXPECT_FALSE(form.isVisible());
    }

    // The project file's lines as a save writes them now (a save also
    // counts itself in the version and date, which are left out here).
    static QStringList FileText() { return CurProject->BuildFileText(QString()).split("\r\n"); }

    TProjectRoot *RootNamed(const QString &alias) {
        for (const auto &root : CurProject->Roots)
            if (root->RootAlias == alias) return root.get();
        ADD_FAILURE() << alias.toStdString();
        return nullptr;
    }

    // OK on every root without touching anything: no root changes, nothing
    // is announced or asked, closing has nothing to save and the file
    // stays as it is.
    void ExpectEveryRootUntouched() {
        const QByteArray onDisk = ReadBytes(CurProject->FileName);
        const QStringList text = FileText();
        ASSERT_FALSE(onDisk.isEmpty());
        for (const auto &root : CurProject->Roots) {
            SCOPED_TRACE(root->RootAlias.toStdString());
            const TRootValues was = ValuesOf(*root);
            Edit(root.get());
            EXPECT_TRUE(ValuesOf(*root) == was);
            EXPECT_EQ(root->Decoration.StyleFile, was.deco.StyleFile);
            EXPECT_EQ(root->Decoration.DefFontSzType, was.deco.DefFontSzType);
            EXPECT_EQ(root->FullPath, was.fullPath);
        }
        EXPECT_FALSE(CurProject->Modified);
        EXPECT_TRUE(CurProject->IsSaved());
        EXPECT_EQ(listener_.heard, QStringList());
        EXPECT_EQ(Shown(), QStringList());
        EXPECT_EQ(FileText(), text);
        EXPECT_EQ(ReadBytes(CurProject->FileName), onDisk);
    }

    Listener listener_;
};
}   // namespace

TEST_F(UntouchedRootTest, OkWithNothingTouchedKeepsTheWizardsRootsOfOneDomain) {
    MakeWizardProject(0);
    // What the wizard made: the extra roots share the address and name the
    // sheet without holding it; so does the template root.
    EXPECT_TRUE(RootNamed("CgiRoot")->FullPath);
    EXPECT_TRUE(RootNamed("ImgRoot")->Decoration.StyleFile.endsWith("default.css"));
    EXPECT_EQ(RootNamed("ImgRoot")->Decoration.CSSFileID, -1);
    EXPECT_FALSE(RootNamed("Шаблон")->Decoration.StyleFile.isEmpty());
    ExpectEveryRootUntouched();
}

TEST_F(UntouchedRootTest, OkWithNothingTouchedKeepsTheWizardsRootsOfSeveralDomains) {
    MakeWizardProject(1);
    ExpectEveryRootUntouched();
}

TEST_F(UntouchedRootTest, OkWithNothingTouchedKeepsTheImportedRoots) {
    MakeImportedProject();
    ASSERT_EQ(CurProject->GetRootAliases(), QStringList({"Imported", "Template"}));
    EXPECT_EQ(RootNamed("Imported")->Decoration.DefFontSzType, "");
    ExpectEveryRootUntouched();
}

TEST_F(UntouchedRootTest, ARealChangeIsAnnouncedOnceAndChangesOnlyItsFields) {
    MakeWizardProject(0);
    const QString sheet = RootNamed("MainRoot")->Decoration.StyleFile;
    ASSERT_TRUE(sheet.endsWith("/MainRoot/default.css"));
    const struct {
        const char *root;
        std::function<void(TNewRootForm &)> change;
        std::function<void(TRootValues &)> expected;   // the stored values the change makes
        QStringList lines;   // the keys of the file's lines that change
    } cases[] = {
        {"CgiRoot",
         [](TNewRootForm &f) { f.FontSzBox->setCurrentText("em"); },
         [](TRootValues &v) { v.deco.DefFontSzType = "em"; },
         {"DefFontSzType"}},
        // An address of its own: the root names its address in full.
        {"ImgRoot",
         [](TNewRootForm &f) {
             f.WWWEd->setText("http://img.example.org");
             f.DefRootNameEd->setText("Pictures");
         },
         [](TRootValues &v) {
             v.url = "http://img.example.org";
             v.alias = "Pictures";
         },
         {"RootAlias", "RootURL"}},
        // The first root leaves the project's address: now named in full.
        {"MainRoot",
         [](TNewRootForm &f) { f.WWWEd->setText("http://www.example.org"); },
         [](TRootValues &v) {
             v.url = "http://www.example.org";
             v.fullPath = true;
         },
         {"RootURL", "FullPath"}},
        // Another root's sheet, picked on the second page, with a colour.
        {"Шаблон",
         [&sheet](TNewRootForm &f) {
             f.CSSfilenameEd->setText(sheet);
             f.TextColorEd->setText("#123456");
         },
         [&sheet](TRootValues &v) {
             v.deco.StyleFile = sheet;
             v.deco.CSSFileID = -2;
             v.deco.TextStyle = "#123456";
         },
         {"TextStyle", "CSSFileID"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root);
        TProjectRoot *root = RootNamed(c.root);
        ASSERT_NE(root, nullptr);
        TRootValues expected = ValuesOf(*root);
        c.expected(expected);
        CurProject->Modified = false;
        listener_.heard.clear();
        const QStringList text = FileText();
        Edit(root, c.change);
        // Only the changed fields' lines differ in the file.
        const QStringList now = FileText();
        ASSERT_EQ(now.size(), text.size());
        QStringList changed;
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i] != text[i]) changed << now[i].section('=', 0, 0);
        EXPECT_EQ(changed, c.lines);
        EXPECT_TRUE(ValuesOf(*root) == expected);
        EXPECT_EQ(root->Decoration.DefFontSzType, expected.deco.DefFontSzType);
        EXPECT_EQ(root->Decoration.StyleFile, expected.deco.StyleFile);
        EXPECT_EQ(root->FullPath, expected.fullPath);
        EXPECT_EQ(listener_.heard, QStringList({root->RootAlias}));
        EXPECT_TRUE(CurProject->Modified);
    }
    EXPECT_EQ(Shown(), QStringList());
}
