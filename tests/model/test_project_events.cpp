// The open project announces each change exactly once, after it is made; a
// project that is not the open one, and an operation that fails, announce
// nothing.
#include "project_support.h"
#include "model/ProjectEvents.h"
#include <functional>

namespace {
class ProjectEvents : public ProjectTest {
protected:
    // The open project: Main (folder docs with sub-folder old; items
    // index.html and docs/page.html) and Template (headins.txt).
    void SetUp() override {
        ProjectTest::SetUp();
        CurProject = new TProject(QStringLiteral("Demo"), QString(), QString(), QString(), false);
        CurProject->SetRootDir(QStringLiteral("/srv/demo"));
        auto main = MakeRoot(QStringLiteral("Main"), 0, QStringLiteral("www"));
        auto tmpl = MakeRoot(QStringLiteral("Template"), TemplateRootType, QStringLiteral("tmpl"));
        ASSERT_TRUE(CurProject->AddRoot(main, true));
        ASSERT_TRUE(CurProject->AddRoot(tmpl, true));
        auto docs = std::make_unique<TDir>();
        docs->Name = QStringLiteral("docs");
        ASSERT_TRUE(CurProject->AddDir(docs, Main()));
        ASSERT_TRUE(CurProject->AddSubDir(QStringLiteral("old"), Docs(), Main()));
        AddUnitTo(*CurProject, 0, QStringLiteral("index.html"));
        AddUnitTo(*CurProject, 0, QStringLiteral("page.html"), QStringLiteral("docs"));
        AddUnitTo(*CurProject, 1, QStringLiteral("headins.txt"));
        host.events.clear();
    }
    TProjectRoot *Main() const { return CurProject->GetRoot(0); }
    TDir *Docs() const { return CurProject->FindDir(0, QStringLiteral("docs")); }
};
}

TEST_F(ProjectEvents, EachOperationAnnouncesExactlyItsChange) {
    struct Case {
        const char *name;
        std::function<void(TProject &)> op;
        QStringList events;
    };
    const auto extra = [] {
        auto r = MakeRoot(QStringLiteral("Extra"), 0, QStringLiteral("extra"));
        r->Units.push_back(MakeUnit(QStringLiteral("a.html")));
        return r;
    };
    const Case cases[] = {
        {"a root appended", [&](TProject &p) { auto r = extra(); ASSERT_TRUE(p.AddRoot(r, true)); },
         {"RootAdded Extra"}},
        {"a root inserted before the template", [&](TProject &p) { auto r = extra(); ASSERT_TRUE(p.AddRoot(r, false)); },
         {"RootAdded Extra"}},
        {"a root removed", [](TProject &p) { ASSERT_NE(p.RemoveRoot(p.GetRoot(1)), nullptr); },
         {"RootRemoved Template"}},
        {"a root's alias", [](TProject &p) { p.GetRoot(0)->RootAlias = QStringLiteral("Site"); p.RootChanged(p.GetRoot(0)); },
         {"RootChanged Site"}},
        {"a folder added",
         [](TProject &p) {
             auto d = std::make_unique<TDir>();
             d->Name = QStringLiteral("img");
             ASSERT_TRUE(p.AddDir(d, p.GetRoot(0)));
         },
         {"DirAdded Main/img"}},
        {"a folder removed", [](TProject &p) { ASSERT_NE(p.RemoveDir(p.FindDir(0, QStringLiteral("docs")), p.GetRoot(0)), nullptr); },
         {"DirRemoved Main/docs"}},
        {"a sub-folder added",
         [](TProject &p) { ASSERT_TRUE(p.AddSubDir(QStringLiteral("new"), p.FindDir(0, QStringLiteral("docs")), p.GetRoot(0))); },
         {"SubDirAdded Main/docs/new"}},
        {"a sub-folder removed",
         [](TProject &p) { ASSERT_TRUE(p.RemoveSubDir(QStringLiteral("old"), p.FindDir(0, QStringLiteral("docs")), p.GetRoot(0))); },
         {"SubDirRemoved Main/docs/old"}},
        {"an item added", [](TProject &p) { AddUnitTo(p, 0, QStringLiteral("x.html"), QStringLiteral("docs"), QStringLiteral("old")); },
         {"UnitAdded Main/docs/old/x.html"}},
        {"an item removed", [](TProject &p) { ASSERT_NE(p.RemoveUnit(p.GetUnit(0, 0), p.GetRoot(0)), nullptr); },
         {"UnitRemoved Main/index.html"}},
        {"an item's kind", [](TProject &p) { p.GetUnit(0, 1)->UnitType.TypeIndex = 2; ASSERT_TRUE(p.UnitChanged(p.GetUnit(0, 1))); },
         {"UnitChanged Main/docs/page.html"}},
        {"the project closed", [](TProject &) { CloseProject(); }, {"ProjectClosed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.op(*CurProject);
        EXPECT_EQ(host.events, c.events);
    }
}

TEST_F(ProjectEvents, AnnouncedObjectsAreTheModelsAndRemovedOnesStillLive) {
    // A recorder that reads the objects while it is told.
    struct Reader : FakeProjectHost {
        QStringList seen;
        void RootAdded(TProjectRoot &root) override {
            seen << root.RootAlias + QStringLiteral(" at ") + QString::number(root.RootID) + QStringLiteral(" with ") +
                        QString::number(root.NumUnits());
        }
        void UnitRemoved(TProjectRoot &root, TUnit &unit) override {
            seen << unit.Name + QStringLiteral(" gone from ") + root.RootAlias + QStringLiteral(", ") +
                        QString::number(root.NumUnits()) + QStringLiteral(" left");
        }
        void DirRemoved(TProjectRoot &root, TDir &dir) override {
            seen << dir.Name + QStringLiteral(" with ") + QString::number(dir.SubDirCount()) + QStringLiteral(" gone, ") +
                        QString::number(root.NumDirs()) + QStringLiteral(" left");
        }
    } reader;
    AddProjectObserver(&reader);
    auto r = MakeRoot(QStringLiteral("Extra"), 0, QStringLiteral("extra"));
    r->Units.push_back(MakeUnit(QStringLiteral("a.html")));
    r->Units.push_back(MakeUnit(QStringLiteral("b.html")));
    ASSERT_TRUE(CurProject->AddRoot(r, false));
    ASSERT_NE(CurProject->RemoveUnit(CurProject->GetUnit(0, 0), Main()), nullptr);
    ASSERT_NE(CurProject->RemoveDir(Docs(), Main()), nullptr);
    RemoveProjectObserver(&reader);
    EXPECT_EQ(reader.seen, QStringList({"Extra at 1 with 2", "index.html gone from Main, 1 left",
                                        "docs with 1 gone, 0 left"}));
    // The fixture's host heard the same changes.
    EXPECT_EQ(host.events, QStringList({"RootAdded Extra", "UnitRemoved Main/index.html", "DirRemoved Main/docs"}));
}

TEST_F(ProjectEvents, FailedOperationsAndOtherProjectsAnnounceNothing) {
    TProjectRoot stranger;
    TDir strangeDir;
    TUnit strangeUnit;
    auto u = MakeUnit(QStringLiteral("x.html"));
    EXPECT_FALSE(CurProject->AddUnit(u, &stranger));
    EXPECT_EQ(CurProject->RemoveUnit(&strangeUnit, Main()), nullptr);
    EXPECT_FALSE(CurProject->UnitChanged(&strangeUnit));
    EXPECT_FALSE(CurProject->UnitChanged(nullptr));
    EXPECT_FALSE(CurProject->RootChanged(&stranger));
    EXPECT_EQ(CurProject->RemoveRoot(&stranger), nullptr);
    EXPECT_FALSE(CurProject->AddSubDir(QStringLiteral("s"), &strangeDir, Main()));
    EXPECT_FALSE(CurProject->RemoveSubDir(QStringLiteral("none"), Docs(), Main()));
    EXPECT_EQ(CurProject->RemoveDir(&strangeDir, Main()), nullptr);
    EXPECT_TRUE(host.events.isEmpty()) << host.events.join(QStringLiteral(" | ")).toStdString();

    // A project built beside the open one changes only itself.
    TProject other(QStringLiteral("Other"), QString(), QString(), QString(), false);
    auto root = MakeRoot(QStringLiteral("Main"));
    ASSERT_TRUE(other.AddRoot(root, true));
    AddUnitTo(other, 0, QStringLiteral("a.html"));
    EXPECT_TRUE(other.UnitChanged(other.GetUnit(0, 0)));
    EXPECT_NE(other.RemoveUnit(other.GetUnit(0, 0), other.GetRoot(0)), nullptr);
    EXPECT_TRUE(host.events.isEmpty()) << host.events.join(QStringLiteral(" | ")).toStdString();

    // An observer that has gone hears nothing more.
    RemoveProjectObserver(&host);
    AddUnitTo(*CurProject, 0, QStringLiteral("late.html"));
    AddProjectObserver(&host);
    AddProjectObserver(&host);   // twice is once
    AddUnitTo(*CurProject, 0, QStringLiteral("later.html"));
    EXPECT_EQ(host.events, QStringList{"UnitAdded Main/later.html"});
}
