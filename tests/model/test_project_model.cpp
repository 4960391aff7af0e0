// The in-memory project model: roots, folders, items, renumbering with the
// tabs of open items, look-ups, addresses and relative links.
#include "project_support.h"
#include "TestSupport.h"
#include "platform/IniFile.h"

namespace {

class ProjectModel : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        p = std::make_unique<TProject>(QStringLiteral("Site"), QStringLiteral("Me"), QStringLiteral("/p/site.zrd"),
                                       QStringLiteral("http://site"), false);
        p->SetRootDir(QStringLiteral("/p"));
    }
    TProjectRoot *Append(const QString &alias, int type = 0, bool uploaded = true) {
        auto r = MakeRoot(alias, type, alias.toLower(), uploaded);
        TProjectRoot *raw = r.get();
        EXPECT_TRUE(p->AddRoot(r, true));
        return raw;
    }
    // Roots A, B and the template root T, each with n items, every item open
    // in a tab of its own.
    void ThreeRootsWithOpenItems(int n) {
        for (const char *a : {"A", "B", "T"}) Append(QString::fromLatin1(a), a[0] == 'T' ? TemplateRootType : 0);
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < n; ++j) {
                TUnit *u = AddUnitTo(*p, r, QStringLiteral("f%1.html").arg(j));
                u->Opened = true;
                host.AddEditor(u->FilePath, u->Place());
            }
    }
    // Every open item's tab shows that item's indices and file.
    void ExpectTabsFollowItems() {
        for (int r = 0; r < p->Num_Roots(); ++r) {
            const TProjectRoot *root = p->GetRoot(r);
            EXPECT_EQ(root->RootID, r);
            for (int j = 0; j < root->NumUnits(); ++j) {
                const TUnit *u = root->Units[size_t(j)].get();
                EXPECT_EQ(u->UnitIndex, j);
                EXPECT_EQ(u->RootIndex, r);
                if (!u->Opened) continue;
                const auto *ed = host.EditorFor({.Root = r, .Unit = j});
                ASSERT_NE(ed, nullptr) << qPrintable(u->FilePath);
                EXPECT_EQ(ed->fileName, u->FilePath);
            }
        }
    }
    std::unique_ptr<TProject> p;
};

TEST_F(ProjectModel, NewObjectsHaveTheirDefaults) {
    ProjectEnv().MostCSS = false;
    ProjectEnv().Charset = QStringLiteral("koi8-r");
    TUnit u;
    EXPECT_DOUBLE_EQ(u.Created, FixedNow());
    EXPECT_DOUBLE_EQ(u.ModifiedTime, FixedNow());
    EXPECT_NEAR(u.UploadTime, FixedNow() - 0.00001, 1e-12);
    EXPECT_TRUE(u.Published);
    EXPECT_EQ(u.UnitType.TypeIndex, 0);
    TDecoration d;
    EXPECT_FALSE(d.UseCSS);
    EXPECT_EQ(d.CodePageName, QStringLiteral("koi8-r"));
    EXPECT_EQ(d.CodePage, 1251);
    EXPECT_EQ(d.CSSFileID, -1);
    EXPECT_EQ(d.IMGFileID, 0);
    TFTPInfo f;
    EXPECT_EQ(f.FTPport, 21);
    EXPECT_TRUE(f.FTPbinary);
    EXPECT_FALSE(f.FTPuseproxy);
    TProjectRoot r;
    EXPECT_EQ(r.RootAlias, QStringLiteral("Untitled"));
    EXPECT_DOUBLE_EQ(p->Date_Of_Begin, FixedNow());
    EXPECT_DOUBLE_EQ(p->Last_FTP, FixedNow());
    EXPECT_EQ(p->Date_Of_Finish, 0);
    EXPECT_EQ(p->GetRootDir(), QStringLiteral("/p/"));
}

TEST_F(ProjectModel, AssignKeepsWhatItMustNotCopy) {
    TDecoration a, b;
    a.BGColor = QStringLiteral("#FFFFFF");
    a.CSSFileID = 4;
    a.IMGFileID = 7;
    b.CSSFileID = -2;
    b.IMGFileID = 3;
    b.Assign(a);
    EXPECT_EQ(b.BGColor, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(b.CSSFileID, -2);
    EXPECT_EQ(b.IMGFileID, 3);

    TUnit u1, u2;
    u1.Name = QStringLiteral("a.html");
    u1.UnitType.TypeIndex = 11;
    u1.Marked = true;
    u2.Marked = false;
    u2.Assign(u1);
    EXPECT_EQ(u2.Name, QStringLiteral("a.html"));
    EXPECT_EQ(u2.UnitType.TypeIndex, 11);
    EXPECT_FALSE(u2.Marked);
}

TEST_F(ProjectModel, InsertedRootGoesBeforeTheTemplateRootAndTabsFollow) {
    ThreeRootsWithOpenItems(2);
    auto n = MakeRoot(QStringLiteral("New"), 0, QStringLiteral("new"));
    TProjectRoot *raw = n.get();
    p->Modified = false;
    ASSERT_TRUE(p->AddRoot(n, false));
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(p->GetRootAliases(), (QStringList{"A", "B", "New", "T"}));
    EXPECT_EQ(p->GetRoot(2), raw);
    EXPECT_EQ(raw->FullFolder, QStringLiteral("/p/new"));
    EXPECT_EQ(p->TemplateRootId, 3);
    EXPECT_EQ(p->Num_Roots(), 4);
    EXPECT_TRUE(p->RewriteAll);
    EXPECT_TRUE(p->Modified);
    ExpectTabsFollowItems();
    EXPECT_EQ(host.EditorFor({.Root = 3, .Unit = 1})->fileName, QStringLiteral("/p/t/f1.html"));
    EXPECT_EQ(host.EditorFor({.Root = 2, .Unit = 1}), nullptr);
}

TEST_F(ProjectModel, InsertingIntoAProjectWithoutRootsFailsAndTheCallerKeepsTheRoot) {
    auto n = MakeRoot(QStringLiteral("New"));
    EXPECT_FALSE(p->AddRoot(n, false));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(p->Num_Roots(), 0);
    EXPECT_FALSE(p->Modified);
    EXPECT_FALSE(p->RewriteAll);
    // The same root cannot be added twice.
    TProjectRoot *raw = Append(QStringLiteral("A"));
    std::unique_ptr<TProjectRoot> again(raw);
    EXPECT_FALSE(p->AddRoot(again, true));
    (void)again.release();
    EXPECT_EQ(p->Num_Roots(), 1);
}

TEST_F(ProjectModel, RemovingARootRenumbersTheOthersAndHandsItBack) {
    ThreeRootsWithOpenItems(2);
    TProjectRoot *a = p->GetRoot(0);
    // The caller closes the removed root's tabs first.
    host.editors.erase(host.editors.begin(), host.editors.begin() + 2);
    std::unique_ptr<TProjectRoot> removed = p->RemoveRoot(a);
    ASSERT_EQ(removed.get(), a);
    EXPECT_EQ(p->GetRootAliases(), (QStringList{"B", "T"}));
    EXPECT_EQ(p->TemplateRootId, 1);
    ExpectTabsFollowItems();
    EXPECT_EQ(p->RemoveRoot(a), nullptr);   // not a root any more
    // Removing every root leaves a valid template index.
    p->RemoveRoot(p->GetRoot(0));
    p->RemoveRoot(p->GetRoot(0));
    EXPECT_EQ(p->TemplateRootId, 0);
}

TEST_F(ProjectModel, RemovingAnItemRenumbersTheLaterOnesAndTheirTabs) {
    ThreeRootsWithOpenItems(0);
    for (int j = 0; j < 5; ++j) {
        TUnit *u = AddUnitTo(*p, 1, QStringLiteral("p%1.html").arg(j));
        u->Opened = j != 3;   // item 3 is not open
        if (u->Opened) host.AddEditor(u->FilePath, {.Root = 1, .Unit = j});
    }
    TUnit *second = p->GetUnit(1, 2);
    host.editors.erase(host.editors.begin() + 2);   // the caller closes its tab
    std::unique_ptr<TUnit> removed = p->RemoveUnit(second, p->GetRoot(1));
    ASSERT_EQ(removed.get(), second);
    EXPECT_EQ(p->CountUnits(1), 4);
    EXPECT_EQ(p->GetUnit(1, 2)->Name, QStringLiteral("p3.html"));
    EXPECT_EQ(p->GetUnit(1, 3)->Name, QStringLiteral("p4.html"));
    ExpectTabsFollowItems();
    EXPECT_EQ(host.EditorFor({.Root = 1, .Unit = 3})->fileName, QStringLiteral("/p/b/p4.html"));
    EXPECT_EQ(host.EditorFor({.Root = 1, .Unit = 4}), nullptr);
}

TEST_F(ProjectModel, NewItemsArePublishedOnlyInUploadedRoots) {
    Append(QStringLiteral("Up"), 0, true);
    Append(QStringLiteral("Local"), 0, false);
    TUnit *a = AddUnitTo(*p, 0, QStringLiteral("a.html"));
    TUnit *b = AddUnitTo(*p, 1, QStringLiteral("b.html"));
    EXPECT_TRUE(a->Published);
    EXPECT_FALSE(b->Published);
    EXPECT_EQ(b->RootIndex, 1);
    EXPECT_EQ(b->UnitIndex, 0);
}

TEST_F(ProjectModel, TheThousandAndFirstItemIsRefusedWithTheMessage) {
    Append(QStringLiteral("A"));
    Append(QStringLiteral("B"));
    for (int j = 0; j < MaxProjectUnits; ++j) AddUnitTo(*p, j % 2, QStringLiteral("f%1").arg(j));
    EXPECT_EQ(p->CountAllUnits(), 1000);
    p->Modified = false;
    auto extra = MakeUnit(QStringLiteral("one-too-many.html"));
    EXPECT_THROW(p->AddUnit(extra, p->GetRoot(1)), ETooManyUnits);
    ASSERT_NE(extra, nullptr);   // still the caller's
    EXPECT_EQ(p->CountAllUnits(), 1000);
    EXPECT_FALSE(p->Modified);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Невозможно создать более 1000 файлов.")});
}

TEST_F(ProjectModel, FoldersAndSubFolders) {
    TProjectRoot *r = Append(QStringLiteral("A"));
    TProjectRoot *other = Append(QStringLiteral("B"));
    auto d = std::make_unique<TDir>();
    d->Name = QStringLiteral("img");
    TDir *img = d.get();
    ASSERT_TRUE(p->AddDir(d, r));
    EXPECT_EQ(r->NumDirs(), 1);
    EXPECT_TRUE(p->AddSubDir(QStringLiteral("Icons"), img, r));
    EXPECT_TRUE(p->AddSubDir(QStringLiteral("photos"), img, r));
    EXPECT_EQ(img->SubDirCount(), 2);
    // A folder of another root is refused and nothing is overwritten.
    EXPECT_FALSE(p->AddSubDir(QStringLiteral("x"), img, other));
    EXPECT_EQ(other->NumDirs(), 0);
    EXPECT_EQ(p->FindDir(0, QStringLiteral("img")), img);
    EXPECT_EQ(p->FindDir(0, QStringLiteral("IMG")), nullptr);
    EXPECT_EQ(p->FindDir(0, QString()), nullptr);
    EXPECT_EQ(p->GetDir(0, 0), img);
    EXPECT_EQ(p->GetDir(0, 1), nullptr);
    EXPECT_EQ(p->GetDir(-1, 0), nullptr);
    ASSERT_NE(p->GetSubDirs(0, QStringLiteral("img")), nullptr);
    EXPECT_EQ(*p->GetSubDirs(0, QStringLiteral("img")), (QStringList{"Icons", "photos"}));
    EXPECT_EQ(p->GetSubDirs(0, QStringLiteral("none")), nullptr);

    // Sub-folder names are found with their letter case; an unknown one changes nothing.
    p->Modified = false;
    EXPECT_FALSE(p->RemoveSubDir(QStringLiteral("videos"), img, r));
    EXPECT_FALSE(p->RemoveSubDir(QStringLiteral("icons"), img, r));
    EXPECT_FALSE(p->Modified);
    EXPECT_TRUE(p->RemoveSubDir(QStringLiteral("Icons"), img, r));
    EXPECT_EQ(img->SubDirs, QStringList{"photos"});
    EXPECT_TRUE(p->Modified);

    AddUnitTo(*p, 0, QStringLiteral("a.gif"), QStringLiteral("img"));
    AddUnitTo(*p, 0, QStringLiteral("b.gif"), QStringLiteral("img"), QStringLiteral("photos"));
    AddUnitTo(*p, 0, QStringLiteral("c.gif"), QStringLiteral("Img"));
    EXPECT_EQ(p->GetUnitsInDir(img, 0).size(), 2u);
    EXPECT_EQ(p->GetUnitsInSubDir(img, 0, QStringLiteral("photos")), QStringList{"/p/a/img/photos/b.gif"});

    std::unique_ptr<TDir> gone = p->RemoveDir(img, r);
    ASSERT_EQ(gone.get(), img);
    EXPECT_EQ(r->NumDirs(), 0);
    EXPECT_EQ(r->NumUnits(), 3);   // the items stay for the caller
    EXPECT_EQ(p->RemoveDir(img, r), nullptr);
}

TEST_F(ProjectModel, LookUpsCheckEveryIndex) {
    Append(QStringLiteral("A"));
    AddUnitTo(*p, 0, QStringLiteral("a.htm"));
    EXPECT_EQ(p->GetRoot(1), nullptr);
    EXPECT_EQ(p->GetRoot(-1), nullptr);
    EXPECT_EQ(p->GetUnit(0, 1), nullptr);
    EXPECT_EQ(p->GetUnit(0, -1), nullptr);
    EXPECT_EQ(p->GetUnit(5, 0), nullptr);
    EXPECT_EQ(p->GetRootFolder(3), QString());
    EXPECT_EQ(p->GetRootFolder(0), QStringLiteral("/p/a"));
    EXPECT_EQ(p->FindUnitByPath(9, QStringLiteral("/p/a/a.htm")), nullptr);
    EXPECT_FALSE(p->UnitPathExists(-1, QStringLiteral("/p/a/a.htm")));
    EXPECT_FALSE(p->UnitExists(4, 0, QString(), QStringLiteral("a.htm")));
    EXPECT_EQ(p->GetUnitURL(0, 3), QString());
    EXPECT_EQ(p->MakeRootRelativePath(0, 2, QString(), QString()), QString());
}

TEST_F(ProjectModel, AnItemsPlaceIsItsRootAndItsIndexInTheRoot) {
    // Three roots of 1, 3 and 2 items: every place but (0, 0) and (1, 1)
    // names another item with its two indices the other way round.
    Append(QStringLiteral("A"));
    Append(QStringLiteral("B"));
    Append(QStringLiteral("C"));
    const int counts[] = {1, 3, 2};
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < counts[r]; ++j) AddUnitTo(*p, r, QStringLiteral("f%1.html").arg(j));
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < counts[r]; ++j) {
            const TUnit *u = p->GetUnit(r, j);
            ASSERT_NE(u, nullptr);
            const TUnitPlace place = u->Place();
            EXPECT_EQ(place.Root, r) << qPrintable(u->FilePath);
            EXPECT_EQ(place.Unit, j) << qPrintable(u->FilePath);
            EXPECT_FALSE(place.IsNone());
            EXPECT_EQ(p->GetUnit(place), u);
            EXPECT_EQ(place, (TUnitPlace{.Root = r, .Unit = j}));
        }
    EXPECT_EQ(p->GetUnit(TUnitPlace{.Root = 2, .Unit = 1})->FilePath, QStringLiteral("/p/c/f1.html"));
    EXPECT_EQ(p->GetUnit(TUnitPlace{.Root = 1, .Unit = 2})->FilePath, QStringLiteral("/p/b/f2.html"));

    struct Case {
        TUnitPlace place;
        bool none;
        const TUnit *unit;
    } cases[] = {
        {{}, true, nullptr},
        {{.Root = -1, .Unit = 0}, true, nullptr},
        {{.Root = 0, .Unit = -1}, true, nullptr},
        {{.Root = 3, .Unit = 0}, false, nullptr},   // beyond the last root
        {{.Root = 0, .Unit = 1}, false, nullptr},   // beyond the root's last item
        {{.Root = 1, .Unit = 0}, false, p->GetUnit(1, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.Root << ", " << c.place.Unit);
        EXPECT_EQ(c.place.IsNone(), c.none);
        EXPECT_EQ(p->GetUnit(c.place), c.unit);
    }
    EXPECT_NE((TUnitPlace{.Root = 1, .Unit = 2}), (TUnitPlace{.Root = 2, .Unit = 1}));
}

TEST_F(ProjectModel, PathsAndAliasesCompareWithCase) {
    Append(QStringLiteral("root_1"));
    AddUnitTo(*p, 0, QStringLiteral("a.htm"));
    // File names are case-sensitive; paths compare once made clean.
    p->GetUnit(0, 0)->FilePath = QStringLiteral("/site/a.htm");
    EXPECT_EQ(p->GetRoot(0)->IndexOfUnitPath(QStringLiteral("/site/a.htm")), 0);
    EXPECT_EQ(p->GetRoot(0)->IndexOfUnitPath(QStringLiteral("/site/./x/../a.htm")), 0);
    EXPECT_EQ(p->GetRoot(0)->IndexOfUnitPath(QStringLiteral("/SITE/A.HTM")), -1);
    EXPECT_EQ(p->IndexOfRootByPath(QStringLiteral("/site/a.htm")), 0);
    EXPECT_EQ(p->IndexOfRootByPath(QStringLiteral("/Site/A.htm")), -1);
    EXPECT_FALSE(p->IsForeignFile(QStringLiteral("/site/a.htm")));
    EXPECT_TRUE(p->IsForeignFile(QStringLiteral("/site/A.htm")));
    EXPECT_TRUE(p->IsForeignFile(QStringLiteral("/site/b.htm")));
    EXPECT_FALSE(p->IsRootAliasFree(QStringLiteral("root_1")));
    EXPECT_TRUE(p->IsRootAliasFree(QStringLiteral("Root_1")));
    // BuildUnitPath and UnitExists.
    p->GetUnit(0, 0)->FilePath = QStringLiteral("/p/root_1/a.htm");
    EXPECT_TRUE(p->UnitExists(0, -1, QString(), QStringLiteral("a.htm")));
    EXPECT_FALSE(p->UnitExists(0, -1, QString(), QStringLiteral("A.HTM")));
    EXPECT_EQ(p->GetRoot(0)->BuildUnitPath(-1, QStringLiteral("s"), QStringLiteral("x.htm")),
              QStringLiteral("/p/root_1/s/x.htm"));
}

TEST_F(ProjectModel, NamesArePlainNamesAndItemFilesStayInTheirRoot) {
    const std::pair<QString, bool> names[] = {
        {"index.html", true},
        {"Картинки", true},
        {".htaccess", true},
        {"...", true},
        {"a b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {"a\nb", false},
        {"a\rb", false},
        {QString("a") + QChar(0) + "b", false},
        // At most 255 bytes, counted as the name is stored on disk (UTF-8).
        {QString(255, 'a'), true},
        {QString(256, 'a'), false},
        {QString(127, QChar(0x044F)), true},
        {QString(128, QChar(0x044F)), false},
    };
    for (const auto &[name, ok] : names) EXPECT_EQ(IsValidProjectName(name), ok) << qPrintable(name);

    struct Case {
        const char *path, *folder;
        bool inside;
    };
    const Case paths[] = {
        {"/p/www/a.html", "/p/www", true},
        {"/p/www/a.html", "/p/www/", true},
        {"/p/www/x/y/a.html", "/p/www", true},
        {"/p/www/./x/../a.html", "/p/www", true},
        {"/p/www/x/../../www/a.html", "/p/www", true},
        {"/p/www/../other/keep.html", "/p/www", false},
        {"/p/www/../../other/keep.html", "/p/www/", false},
        {"/p/www", "/p/www", false},
        {"/p/www/", "/p/www", false},
        {"/p/www/.", "/p/www", false},
        {"/p/wwwx/a.html", "/p/www", false},
        {"/etc/hostname", "/p/www", false},
        {"/p/shared/a.html", "/p/www/../shared", true},
        {"www/a.html", "www", true},
        {"www/../a.html", "www", false},
    };
    for (const Case &c : paths)
        EXPECT_EQ(PathLiesInside(QString::fromLatin1(c.path), QString::fromLatin1(c.folder)), c.inside)
            << c.path << " in " << c.folder;

    // An item whose path was built from names that lead out of its root is
    // refused, as is an item of no root of this project.
    TProjectRoot *www = Append(QStringLiteral("WWW"));
    TUnit *good = AddUnitTo(*p, 0, QStringLiteral("a.html"), QStringLiteral("img"), QStringLiteral("x"));
    TUnit *bad = AddUnitTo(*p, 0, QStringLiteral("keep.html"), QStringLiteral(".."), QStringLiteral("other"));
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(bad->FilePath, QStringLiteral("/p/www/../other/keep.html"));
    EXPECT_TRUE(p->IsUnitFileInRoot(good));
    EXPECT_FALSE(p->IsUnitFileInRoot(bad));
    EXPECT_TRUE(www->HoldsPath(good->FilePath));
    TUnit stranger;
    stranger.FilePath = good->FilePath;
    EXPECT_FALSE(p->IsUnitFileInRoot(&stranger));
    EXPECT_FALSE(p->IsUnitFileInRoot(nullptr));
}

TEST_F(ProjectModel, CountUnits) {
    Append(QStringLiteral("A"));
    Append(QStringLiteral("B"));
    for (int j = 0; j < 3; ++j) AddUnitTo(*p, 0, QStringLiteral("a%1").arg(j));
    for (int j = 0; j < 4; ++j) AddUnitTo(*p, 1, QStringLiteral("b%1").arg(j));
    EXPECT_EQ(p->CountUnits(-2), 7);
    EXPECT_EQ(p->CountUnits(1), 4);
    EXPECT_EQ(p->CountUnits(-1), -1);
    EXPECT_EQ(p->CountUnits(2), -1);
}

TEST_F(ProjectModel, UnitUrls) {
    TProjectRoot *r = Append(QStringLiteral("A"));
    r->RootURL = QStringLiteral("http://s");
    AddUnitTo(*p, 0, QStringLiteral("p.html"), QStringLiteral("a"));
    AddUnitTo(*p, 0, QStringLiteral("q.html"), QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_EQ(p->GetUnitURL(0, 0), QStringLiteral("http://s/a/p.html"));
    EXPECT_EQ(p->GetUnitURL(0, 1), QStringLiteral("http://s/a/x/q.html"));
    r->RootURL.clear();
    EXPECT_EQ(p->GetUnitURL(0, 0), QStringLiteral("a/p.html"));
    r->RootURL = QStringLiteral("http://s/");
    EXPECT_EQ(p->GetUnitURL(0, 0), QStringLiteral("http://s/a/p.html"));
}

TEST_F(ProjectModel, RelativeLinks) {
    TProjectRoot *r0 = Append(QStringLiteral("A"));
    TProjectRoot *r1 = Append(QStringLiteral("B"));
    r0->RootURL = QStringLiteral("http://s");
    r1->RootURL = QStringLiteral("http://other");
    struct Case {
        const char *target;   // root:dir/sub/name
        const char *source;
        const char *link;
    };
    const Case cases[] = {
        {"0:a/x/p.html", "0:b//q.html", "../a/x/"},
        {"0://p.html", "0:a/x/q.html", "../../"},
        {"0:a//p.html", "0:a/x/q.html", "../"},
        {"0:a/x/p.html", "0:a//q.html", "x/"},
        {"0:a/x/p.html", "0:a/y/q.html", "../x/"},
        {"0:a/x/p.html", "0:a/x/q.html", ""},
        {"0://p.html", "0://q.html", ""},
        {"0:i//p.gif", "1:a//q.html", "http://s/i/"},
        {"1://p.gif", "0:a//q.html", "http://other/"},
        {"0:a//p.html", "0://q.html", "a/"},
    };
    auto unitFrom = [](const char *item) {
        const QString s = QString::fromLatin1(item);
        const QStringList parts = s.mid(2).split(QLatin1Char('/'));
        auto u = MakeUnit(parts[2], parts[0], parts[1]);
        u->RootIndex = s.left(1).toInt();
        return u;
    };
    for (const Case &c : cases) {
        auto t = unitFrom(c.target), s = unitFrom(c.source);
        EXPECT_EQ(p->MakeRelativeLink(t.get(), s.get()), QString::fromLatin1(c.link))
            << c.target << " from " << c.source;
    }
    // Roots with the same address count as one site.
    r1->RootURL = r0->RootURL;
    auto t = unitFrom("1:i//p.gif"), s = unitFrom("0:a//q.html");
    EXPECT_EQ(p->MakeRelativeLink(t.get(), s.get()), QStringLiteral("../i/"));
    // No link without both items, or with a root index that does not exist.
    EXPECT_EQ(p->MakeRelativeLink(nullptr, s.get()), QString());
    t->RootIndex = 2;
    EXPECT_EQ(p->MakeRelativeLink(t.get(), s.get()), QString());
    t->RootIndex = -1;
    EXPECT_EQ(p->MakeRelativeLink(t.get(), s.get()), QString());
}

TEST_F(ProjectModel, RootRelativePaths) {
    TProjectRoot *r0 = Append(QStringLiteral("A"));
    TProjectRoot *r1 = Append(QStringLiteral("B"));
    r0->RootURL = QStringLiteral("http://s");
    r1->RootURL = QStringLiteral("http://other");
    EXPECT_EQ(p->MakeRootRelativePath(1, 0, QStringLiteral("img"), QStringLiteral("a")),
              QStringLiteral("http://other/img/"));
    EXPECT_EQ(p->MakeRootRelativePath(0, 0, QStringLiteral("img"), QStringLiteral("a")), QStringLiteral("../img/"));
    EXPECT_EQ(p->MakeRootRelativePath(0, 0, QStringLiteral("img"), QStringLiteral("img")), QString());
    // From the root's own folder there is nothing to go up from.
    EXPECT_EQ(p->MakeRootRelativePath(0, 0, QStringLiteral("img"), QString()), QStringLiteral("img/"));
    EXPECT_EQ(p->MakeRootRelativePath(0, 0, QString(), QStringLiteral("a")), QStringLiteral("../"));
}

TEST_F(ProjectModel, SavedStateLooksAtProjectTabsOnly) {
    Append(QStringLiteral("A"));
    AddUnitTo(*p, 0, QStringLiteral("a.html"));
    p->Modified = false;
    EXPECT_TRUE(p->IsSaved());
    host.AddEditor(QStringLiteral("/elsewhere/x.txt"), {}, true);
    EXPECT_TRUE(p->IsSaved());
    host.AddEditor(QStringLiteral("/p/a/a.html"), {.Root = 0, .Unit = 0}, false);
    EXPECT_TRUE(p->IsSaved());
    host.editors.back()->modified = true;
    EXPECT_FALSE(p->IsSaved());
    host.editors.back()->modified = false;
    p->Modified = true;
    EXPECT_FALSE(p->IsSaved());
    // Without a main window only the project's own flag counts.
    SetProjectHost(nullptr);
    p->Modified = false;
    EXPECT_TRUE(p->IsSaved());
}

TEST_F(ProjectModel, EditRootAcceptsOnlyOwnRoots) {
    Append(QStringLiteral("A"));
    TProjectRoot stranger;
    p->Modified = false;
    EXPECT_FALSE(p->EditRoot(stranger, {.RootAlias = QStringLiteral("B")}));
    EXPECT_EQ(stranger.RootAlias, "Untitled");
    EXPECT_FALSE(p->Modified);
    EXPECT_EQ(p->Num_Roots(), 1);
    auto u = MakeUnit(QStringLiteral("x.html"));
    EXPECT_FALSE(p->AddUnit(u, &stranger));
    EXPECT_NE(u, nullptr);
    EXPECT_EQ(p->RemoveUnit(p->GetUnit(0, 0), &stranger), nullptr);
}

TEST_F(ProjectModel, CloseProjectFreesItAndAnnouncesTheClose) {
    CurProject = p.release();
    CloseProject();
    EXPECT_EQ(CurProject, nullptr);
    EXPECT_EQ(host.events, QStringList{"ProjectClosed"});
    CloseProject();   // nothing open: nothing happens
    EXPECT_EQ(host.events, QStringList{"ProjectClosed"});
    // Without a main window closing works as well.
    SetProjectHost(nullptr);
    CurProject = new TProject(QString(), QString(), QString(), QString(), false);
    CloseProject();
    EXPECT_EQ(CurProject, nullptr);
}

TEST_F(ProjectModel, ToolsThatTakeModelObjects) {
    CurProject = p.release();
    CurProject->Project_Alias = QStringLiteral("Site");
    auto r = MakeRoot(QStringLiteral("Images"), 3, QStringLiteral("img"));
    TProjectRoot *root = r.get();
    CurProject->AddRoot(r, true);
    root->FTPInfo.FTPServer = QStringLiteral("ftp.site");
    root->FTPInfo.FTPpass = QStringLiteral("secret");
    root->FTPInfo.SocksPort = 1081;
    root->FTPInfo.UsePLogin = true;
    const QString job = testsupport::NewTempDir() + QStringLiteral("job.ftp");
    ASSERT_TRUE(WriteFtpClientIni(*root, job));
    IniFile ini(job, true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("alias"), QString()),
              QStringLiteral("Site (Images)"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("URL"), QString()), QStringLiteral("ftp.site"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("assword"), QString()), QStringLiteral("secret"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PROXY"), QStringLiteral("port"), 0), 1081);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PROXY"), QStringLiteral("usesocks"), 0), 1);

    const QString page = testsupport::NewTempDir() + QStringLiteral("p.html");
    testsupport::WriteBytes(page, QByteArray(1234, 'x'));
    TUnit u;
    u.FilePath = page;
    EXPECT_EQ(GetPageWeight(u), 1234);
}

}   // namespace
