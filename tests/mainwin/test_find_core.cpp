// Find and replace without widgets: the matcher, the histories, the replace
// prompt's place, and the search and replace over the files of a project.
#include <gtest/gtest.h>
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "mainwin/find_bytes_core.h"
#include "mainwin/find_core.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/ScriptedPrompt.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
QList<qsizetype> positionsOf(const QList<TextMatch> &matches) {
    QList<qsizetype> out;
    for (const TextMatch &m : matches) out << m.pos;
    return out;
}

const QDateTime kOldTime(QDate(2020, 1, 2), QTime(3, 4, 5));

QByteArray cp1251(const QString &text) { return EncodeCp1251(text); }
QByteArray utf8(const QString &text) { return text.toUtf8(); }
}   // namespace

TEST(FindCore, MatchesAreFoundLeftToRightWithoutOverlapping) {
    struct Case {
        QString text, pattern;
        bool matchCase, wholeWord;
        QList<qsizetype> expected;
    };
    const Case cases[] = {
        {"aaa", "aa", true, false, {0}},   // no overlap
        {"aaaa", "aa", true, false, {0, 2}},
        {"Abc abc ABC", "abc", true, false, {4}},
        {"Abc abc ABC", "abc", false, false, {0, 4, 8}},
        {"Привет ПРИВЕТ привет", "пРиВеТ", false, false, {0, 7, 14}},   // Cyrillic folds
        {"cat concat cat_ cat. Cat", "cat", false, true, {0, 16, 21}},
        {"мирный мир", "мир", true, true, {7}},   // Cyrillic letters are word letters
        {"xaax aa", "aa", true, true, {5}},   // a refused candidate takes nothing
        {"abc", "", false, false, {}},   // an empty pattern matches nothing
        {"", "a", false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.pattern.toStdString());
        EXPECT_EQ(positionsOf(FindMatches(c.text, {c.pattern, c.matchCase, c.wholeWord})), c.expected);
    }
    // A range limits where matches lie; the word test still looks beyond it.
    const QString text = QStringLiteral("ab ab abc ab");
    EXPECT_EQ(positionsOf(FindMatches(text, {"ab", true, false}, 3, 9)), QList<qsizetype>({3, 6}));
    EXPECT_EQ(positionsOf(FindMatches(text, {"ab", true, true}, 0, 8)), QList<qsizetype>({0, 3}));
}

TEST(FindCore, ReplacementsAreNeverSearchedAgain) {
    const struct {
        QString text, pattern, replacement, expected;
    } cases[] = {
        {"aaaa", "aa", "aaa", "aaaaaa"},
        {"x = a + a;", "a", "long", "x = long + long;"},   // two in a line, longer text
        {"one two", "o", "", "ne tw"},
        {"abab", "ab", "ab ab", "ab abab ab"},
    };
    for (const auto &c : cases) {
        const FindOptions o{c.pattern, true, false};
        EXPECT_EQ(ReplaceMatches(c.text, FindMatches(c.text, o), c.replacement), c.expected) << c.text.toStdString();
    }
}

TEST(FindCore, PositionsAreTheEditorsLinesAndCharacterColumns) {
    // A surrogate pair is one character; CR LF, LF and a lone CR end lines.
    const QString text = QStringLiteral("ab\r\ncd\re\nf\U0001F600g");
    TextPositions p(text);
    EXPECT_EQ(p.At(0), QPoint(1, 1));
    EXPECT_EQ(p.At(1), QPoint(2, 1));
    EXPECT_EQ(p.At(4), QPoint(1, 2));
    EXPECT_EQ(p.At(7), QPoint(1, 3));
    EXPECT_EQ(p.At(9), QPoint(1, 4));
    EXPECT_EQ(p.At(12), QPoint(3, 4));   // g, after the pair
}

TEST(FindCore, HistoriesKeepTwentyEntriesOldestFirst) {
    QStringList list;
    for (int i = 1; i <= 21; ++i) AddToHistory(list, QString::number(i));
    ASSERT_EQ(list.size(), MaxHistory);
    EXPECT_EQ(list.first(), "2");   // the 21st pushed the oldest out
    EXPECT_EQ(list.last(), "21");
    AddToHistory(list, "5");   // already there: nothing changes
    EXPECT_EQ(list.size(), MaxHistory);
    EXPECT_EQ(list.last(), "21");
    AddToHistory(list, "");   // the empty text is an entry like any other
    EXPECT_EQ(list.last(), "");
    AddToHistory(list, "two\nlines");   // would become two entries in the file
    EXPECT_EQ(list.last(), "");

    const QString dir = NewTempDir();
    const QStringList saved = {"", QStringLiteral("Привет"), "a b", "last"};
    ASSERT_TRUE(SaveHistory(dir + "init/lastfind.dat", saved));
    EXPECT_EQ(ReadBytes(dir + "init/lastfind.dat"), QByteArray("\r\n") + utf8("Привет") + "\r\na b\r\nlast\r\n");
    EXPECT_EQ(LoadHistory(dir + "init/lastfind.dat"), saved);
    EXPECT_TRUE(LoadHistory(dir + "missing.dat").isEmpty());
    // Files of the Windows program: Windows-1251 and LF or CR LF; beyond
    // the limit the newest entries count.
    ASSERT_TRUE(WriteBytes(dir + "old.dat", cp1251("один\nдва\r\n")));
    EXPECT_EQ(LoadHistory(dir + "old.dat"), QStringList({"один", "два"}));
    QByteArray many;
    for (int i = 1; i <= 25; ++i) many += QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(WriteBytes(dir + "many.dat", many));
    const QStringList loaded = LoadHistory(dir + "many.dat");
    ASSERT_EQ(loaded.size(), MaxHistory);
    EXPECT_EQ(loaded.first(), "6");
}

TEST(FindCore, ThePromptStandsBelowTheCaretAndStaysOnTheScreen) {
    const QSize screen(1280, 1024);
    const struct {
        QPoint caret, expected;
    } cases[] = {
        {{100, 200}, {100, 285}},   {{100, 819}, {100, 904}},   // exactly at the limit: stays
        {{100, 820}, {100, 765}},   // below the height less 120: 140 higher
        {{1000, 200}, {1000, 285}}, {{1001, 200}, {721, 285}},   // right of the width less 280: 280 to the left
        {{1100, 900}, {820, 845}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplacePromptPos(c.caret, screen), c.expected) << c.caret.x() << "," << c.caret.y();
}

// The byte test may skip a file only when its text holds no match: every
// pattern and option over files in both encodings finds what a search of
// the decoded text finds.
TEST(FindCore, TheByteTestNeverSkipsAFileWithAMatch) {
    const QByteArray bom("\xEF\xBB\xBF");
    const QList<QByteArray> files = {
        cp1251("Ёлка и ёлка, ЁЛКА; µ-метр\r\n\tотступ"),
        utf8("Ёлка и ёлка, ЁЛКА; µ-метр\n\tотступ"),
        bom + utf8("Kelvin \u212A and long \u017Fun"),   // fold to k and s
        bom + utf8(QChar(0xFEFF) + QStringLiteral("Марка after the mark")),   // a second mark is a character
        utf8("Straße STRASSE \u1E9E \u023A\u2C65 Ǆǅǆ"),   // folds that change a character's length
        utf8("GRO\u1E9E \u216B \uFF21\uFF22"),   // three-byte characters that fold
        bom + QByteArray("bad \xC0\xAF utf-8 \xE2\x82 after ") + utf8("ёлка"),
        utf8("中文 text ΜΕΤΡΟ"),
        // Windows-1251 whose first letters read as UTF-8 ("Рё" is "и"), the
        // rest not: folded as UTF-8 first, then as Windows-1251.
        cp1251("Рё и ЁЛКА, ёлка"),
        utf8("A LONG ASCII RUN OF TEXT BEFORE ЁЛКА and µ AFTER IT, ending in ascii"),
        cp1251("plain ascii Text here"),
        QByteArray("a\tb  c\r\nd"),
        QByteArray(),
        // Forms of other lengths before and after the rarest character ("-").
        utf8("\u1E9E-\u212A\u017F end"),
        bom + utf8("ẞ-KS"),
        cp1251("Ё-ЁЛКА"),
        utf8("-ёлка-"),
    };
    const QStringList patterns = {"ёлка",
                                  "ЁЛКА",
                                  "Ё",
                                  "µ",
                                  "Μ",
                                  "μ",
                                  "k",
                                  "K",
                                  "sun",
                                  "SUN",
                                  "中",
                                  "中文",
                                  "text",
                                  "TEXT",
                                  "метр",
                                  "\u212A",
                                  "    отступ",
                                  "b  c",
                                  "a    b",
                                  "\n",
                                  "plain ascii",
                                  "xyz",
                                  "Ёлка и",
                                  "ß",
                                  "straße",
                                  "\u1E9E",
                                  "\u023A",
                                  "\u2C65",
                                  "ǆǆ",
                                  "ǅ",
                                  "groß",
                                  "\u217B",
                                  "\uFF41\uFF42",
                                  "after ЁЛКА",
                                  QChar(0xFEFF) + QStringLiteral("марка"),
                                  QChar(0xFEFF) + QStringLiteral("Марка"),
                                  "ß-ks",
                                  "SS-K",
                                  "ё-ёлка",
                                  "-ЁЛКА-",
                                  "-",
                                  "ЁЛКА-",
                                  "d"};
    for (const QByteArray &bytes : files) {
        const QString text = DecodeDocumentFile(bytes).text;
        for (const QString &pattern : patterns)
            for (int flags = 0; flags < 4; ++flags) {
                const FindOptions o{pattern, bool(flags & 1), bool(flags & 2)};
                if (FindMatches(text, o).isEmpty()) continue;
                EXPECT_TRUE(FileByteTest(o).MayMatch(bytes))
                    << pattern.toStdString() << " flags " << flags << " in " << bytes.toHex().toStdString();
            }
    }
    // And it does skip: the usual searches decode only files that may match.
    EXPECT_FALSE(FileByteTest({"needle", true, false}).MayMatch(cp1251("Ёлка needl e")));
    EXPECT_FALSE(FileByteTest({"NEEDLE", false, false}).MayMatch(utf8("ёлка Needl")));
    EXPECT_FALSE(FileByteTest({"ЁЛКИ", false, false}).MayMatch(cp1251("Ёлка")));
    EXPECT_FALSE(FileByteTest({"中", false, false}).MayMatch(cp1251("Ёлка")));
    EXPECT_FALSE(FileByteTest({"ЁЛКИ", false, false}).MayMatch(utf8("Ёлка")));
    EXPECT_FALSE(FileByteTest({"ёлка-2", false, false}).MayMatch(utf8("ёлк-2 ёлка 2 елка-2 -2")));
    EXPECT_FALSE(FileByteTest({"ёлка-2", false, false}).MayMatch(cp1251("ёлк-2 ёлка 2 елка-2 -2")));
}

// Files made at random of the characters the byte test has to get right
// (letters whose forms differ in length, both encodings, a mark, malformed
// bytes), searched for pieces of their own text in other cases: every file
// with a match passes, and most files without one do not.
TEST(FindCore, TheByteTestPassesEveryRandomFileWithAMatch) {
    const QStringList pieces = {"ё", "Ё",      "л",  "К",      "a", "K", "k",  "\u212A",     "s",
                                "S", "\u017F", "ß",  "\u1E9E", "-", "2", "中", "\U0001F600", "µ",
                                "Μ", " ",      "\t", "\r\n",   "Σ", "ς", "σ"};
    const QList<QByteArray> junk = {"\xC3", "\x80", "\xE2\x84", "\xFF", "\xD0"};
    QRandomGenerator rng(2026);
    int withMatch = 0, skipped = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = 1 + int(rng.bounded(12));
        for (int i = 0; i < length; ++i) text += pieces[int(rng.bounded(int(pieces.size())))];
        QByteArray bytes;
        switch (rng.bounded(4)) {
        case 0: bytes = cp1251(text); break;
        case 1: bytes = utf8(text); break;
        case 2: bytes = "\xEF\xBB\xBF" + utf8(text); break;
        default: {
            bytes = utf8(text);
            bytes.insert(qsizetype(rng.bounded(int(bytes.size()) + 1)), junk[int(rng.bounded(int(junk.size())))]);
        }
        }
        // The pattern: a piece of the text, changed in case, or one made anew.
        QString pattern;
        if (rng.bounded(3) > 0) {
            const qsizetype from = rng.bounded(int(text.size()));
            pattern = text.mid(from, 1 + rng.bounded(4));
            if (rng.bounded(2)) pattern = rng.bounded(2) ? pattern.toUpper() : pattern.toLower();
        } else {
            for (int i = 1 + int(rng.bounded(3)); i > 0; --i) pattern += pieces[int(rng.bounded(int(pieces.size())))];
        }
        const FindOptions o{pattern, rng.bounded(2) == 0, false};
        const bool match = !FindMatches(DecodeDocumentFile(bytes).text, o).isEmpty();
        const bool passes = FileByteTest(o).MayMatch(bytes);
        if (match) {
            ++withMatch;
            EXPECT_TRUE(passes) << pattern.toStdString() << " case " << o.matchCase << " in "
                                << bytes.toHex().toStdString();
        } else if (!passes) {
            ++skipped;
        }
    }
    EXPECT_GT(withMatch, 500);
    EXPECT_GT(skipped, 500);
}

namespace {
// A project over a folder of files in several encodings and line ends:
//   root WWW (www/): win.html (Windows-1251, CR LF), utf8.css (UTF-8, LF),
//     bom.js (UTF-8 with mark, CR LF), plain.txt (no match, LF), open.html
//     (open in a tab), pic.gif (a picture holding the text), gone.html (no file)
//   root Mirror (mirror/, a link to www/): win.html again.
class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = NewTempDir();
        ASSERT_TRUE(WriteBytes(www("win.html"), cp1251("<p>Привет, мир!</p>\r\n\tмир и МИР\r\n")));
        ASSERT_TRUE(WriteBytes(www("utf8.css"), utf8("/* мир */\nbody{}\n\tp { content: \"мир\" }\n")));
        ASSERT_TRUE(WriteBytes(www("bom.js"), "\xEF\xBB\xBF" + utf8("// мир\r\nvar s = 'мирный';\r\n")));
        ASSERT_TRUE(WriteBytes(www("plain.txt"), "nothing here\n\tat all\n"));
        ASSERT_TRUE(WriteBytes(www("open.html"), utf8("<b>мир</b>\r\n")));
        ASSERT_TRUE(WriteBytes(www("pic.gif"), "GIF89a" + utf8("мир")));
        ASSERT_TRUE(QFile::link(dir + "www", dir + "mirror"));
        for (const char *name : {"win.html", "utf8.css", "bom.js", "plain.txt", "open.html", "pic.gif"})
            before[name] = ReadBytes(www(name));
        QFile plain(www("plain.txt"));
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        ASSERT_TRUE(plain.setFileTime(kOldTime, QFileDevice::FileModificationTime));

        project = std::make_unique<TProject>("Site", "Tester", dir + "site.zrd", "http://example.com", false);
        project->SetRootDir(dir);
        addRoot("WWW", "www",
                {{"win.html", 0},
                 {"utf8.css", 1},
                 {"bom.js", 2},
                 {"plain.txt", 10},
                 {"open.html", 0},
                 {"pic.gif", 11},
                 {"gone.html", 0}});
        addRoot("Mirror", "mirror", {{"win.html", 0}});
    }

    QString www(const QString &name) const { return dir + "www/" + name; }

    void addRoot(const QString &alias, const QString &folder, const QList<std::pair<QString, int>> &units) {
        auto root = std::make_unique<TProjectRoot>();
        root->RootAlias = alias;
        root->RootDir = folder;
        TProjectRoot *r = root.get();
        ASSERT_TRUE(project->AddRoot(root, true));
        for (const auto &[name, type] : units) {
            auto u = std::make_unique<TUnit>();
            u->Name = name;
            u->UnitType.TypeIndex = type;
            u->FilePath = dir + folder + "/" + name;
            ASSERT_TRUE(project->AddUnit(u, r));
        }
    }

    // The project's items with open.html held by a tab with unsaved edits.
    QList<FindFileItem> items() const {
        QList<FindFileItem> list = ProjectFindItems(*project);
        for (FindFileItem &item : list)
            if (item.path == www("open.html")) item.buffer = QStringLiteral("<b>мир МИР</b>\n<i>new</i>");
        return list;
    }

    const FindFileResult &resultFor(const FindInFilesJob &job, const QString &path, int root = 0) const {
        for (qsizetype i = 0; i < job.Items().size(); ++i)
            if (job.Items()[i].path == path && job.Items()[i].place.Root == root) return job.Results()[size_t(i)];
        static const FindFileResult none;
        ADD_FAILURE() << "no item " << path.toStdString();
        return none;
    }

    QString dir;
    std::unique_ptr<TProject> project;
    QMap<QString, QByteArray> before;
};
}   // namespace

TEST_F(FindFilesTest, TheProjectsTextFilesInsideTheirRootsAreSearched) {
    auto u = std::make_unique<TUnit>();
    u->Name = "outside.html";
    u->FilePath = dir + "outside.html";   // not inside its root: never touched
    ASSERT_TRUE(project->AddUnit(u, project->GetRoot(0)));
    QStringList paths;
    for (const FindFileItem &item : ProjectFindItems(*project))
        paths << QFileInfo(item.path).fileName() + (item.html ? "*" : "") + QString::number(item.place.Root) + u':' +
                     QString::number(item.place.Unit) + (item.outside ? "!" : "");
    EXPECT_EQ(paths, QStringList({"win.html*0:0", "utf8.css0:1", "bom.js0:2", "plain.txt0:3", "open.html*0:4",
                                  "gone.html*0:6", "outside.html*0:7!", "win.html*1:0"}));
}

TEST_F(FindFilesTest, FindListsHitsAtTheEditorsColumnsAndTouchesNothing) {
    FindInFilesJob job({QStringLiteral("мир"), false, false}, std::nullopt, items());
    job.Run();
    EXPECT_EQ(job.Done(), job.Total());
    using H = QList<FindHit>;
    // The TAB of the second line shows as four spaces in the editor.
    EXPECT_EQ(resultFor(job, www("win.html")).hits, H({{1, 12}, {2, 5}, {2, 11}}));
    EXPECT_EQ(resultFor(job, www("utf8.css")).hits, H({{1, 4}, {3, 19}}));
    EXPECT_EQ(resultFor(job, www("bom.js")).hits, H({{1, 4}, {2, 10}}));
    EXPECT_EQ(resultFor(job, www("plain.txt")).count, 0);
    // The tab's text, not the file.
    EXPECT_EQ(resultFor(job, www("open.html")).hits, H({{1, 4}, {1, 8}}));
    EXPECT_EQ(resultFor(job, www("gone.html")).status, FindFileResult::Missing);
    // The same file through the second root is searched once.
    EXPECT_EQ(resultFor(job, dir + "mirror/win.html", 1).status, FindFileResult::Duplicate);
    EXPECT_TRUE(resultFor(job, dir + "mirror/win.html", 1).hits.isEmpty());
    EXPECT_EQ(job.TotalCount(), 9);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(ReadBytes(www(it.key())), it.value()) << it.key().toStdString();

    // Match case and whole words.
    FindInFilesJob exact({QStringLiteral("мир"), true, true}, std::nullopt, items());
    exact.Run(1);
    EXPECT_EQ(resultFor(exact, www("win.html")).hits, H({{1, 12}, {2, 5}}));
    EXPECT_EQ(resultFor(exact, www("bom.js")).hits, H({{1, 4}}));
    EXPECT_EQ(exact.TotalCount(), 6);
}

TEST_F(FindFilesTest, ReplaceAllWritesOnlyFilesWithMatchesInTheirOwnEncodingAndLineEnds) {
    // The replacement holds the found text: a file handled twice would show it.
    FindInFilesJob job({QStringLiteral("мир"), false, false}, QStringLiteral("[мир]"), items());
    job.Run();
    EXPECT_EQ(ReadBytes(www("win.html")), cp1251("<p>Привет, [мир]!</p>\r\n\t[мир] и [мир]\r\n"));
    EXPECT_EQ(ReadBytes(www("utf8.css")), utf8("/* [мир] */\nbody{}\n\tp { content: \"[мир]\" }\n"));
    EXPECT_EQ(ReadBytes(www("bom.js")), "\xEF\xBB\xBF" + utf8("// [мир]\r\nvar s = '[мир]ный';\r\n"));
    // Untouched: no match, a picture, and the file of the tab.
    for (const char *name : {"plain.txt", "pic.gif", "open.html"})
        EXPECT_EQ(ReadBytes(www(name)), before[name]) << name;
    EXPECT_EQ(QFileInfo(www("plain.txt")).lastModified(), kOldTime);
    // The tab gets the places to replace in its own text.
    const FindFileResult &open = resultFor(job, www("open.html"));
    EXPECT_EQ(open.bufferMatches, QList<TextMatch>({{3, 3}, {7, 3}}));
    EXPECT_EQ(open.count, 2);
    EXPECT_EQ(resultFor(job, dir + "mirror/win.html", 1).count, 0);
    EXPECT_EQ(job.TotalCount(), 9);
    EXPECT_FALSE(QFileInfo::exists(www("gone.html")));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir + "www").entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// A folder of the root that is a link to a folder outside the site: its files
// are neither read nor written; a replace run names each in its message.
TEST_F(FindFilesTest, ReplaceAllLeavesTheFilesBehindALinkedFolderWhole) {
    const QString away = NewTempDir();
    ASSERT_TRUE(WriteBytes(away + "away.html", utf8("<p>мир</p>\r\n")));
    ASSERT_TRUE(QFile::link(away, www("linked")));
    auto u = std::make_unique<TUnit>();
    u->Name = "away.html";
    u->FilePath = www("linked/away.html");
    ASSERT_TRUE(project->AddUnit(u, project->GetRoot(0)));

    FindInFilesJob find({QStringLiteral("мир"), false, false}, std::nullopt, items());
    find.Run();
    EXPECT_EQ(resultFor(find, www("linked/away.html")).status, FindFileResult::Outside);
    EXPECT_TRUE(resultFor(find, www("linked/away.html")).message.isEmpty());
    EXPECT_EQ(find.TotalCount(), 9);

    FindInFilesJob replace({QStringLiteral("мир"), false, false}, QStringLiteral("world"), items());
    replace.Run();
    const FindFileResult &r = resultFor(replace, www("linked/away.html"));
    EXPECT_EQ(r.status, FindFileResult::Outside);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.message,
              "Файл лежит вне каталогов корней проекта, замена в нем не выполнена: " + www("linked/away.html"));
    EXPECT_EQ(ReadBytes(away + "away.html"), utf8("<p>мир</p>\r\n"));
    EXPECT_EQ(QDir(away).entryList(QDir::Files | QDir::Hidden), QStringList{"away.html"});
    // The site's own files are replaced as ever.
    EXPECT_EQ(ReadBytes(www("win.html")), cp1251("<p>Привет, world!</p>\r\n\tworld и world\r\n"));
}

TEST_F(FindFilesTest, ACharacterTheEncodingCannotHoldIsAReferenceInHtmlElseTheFileIsSkipped) {
    ASSERT_TRUE(WriteBytes(www("utf8.css"), cp1251("/* мир */\r\n")));   // now Windows-1251 too
    before["utf8.css"] = ReadBytes(www("utf8.css"));
    FindInFilesJob job({QStringLiteral("мир"), false, false}, QStringLiteral("中"), items());
    job.Run();
    EXPECT_EQ(ReadBytes(www("win.html")), cp1251("<p>Привет, &#20013;!</p>\r\n\t&#20013; и &#20013;\r\n"));
    const FindFileResult &css = resultFor(job, www("utf8.css"));
    EXPECT_EQ(css.status, FindFileResult::Unencodable);
    EXPECT_EQ(css.count, 0);
    EXPECT_TRUE(css.message.contains(www("utf8.css")));
    EXPECT_TRUE(css.message.contains("U+4E2D"));
    EXPECT_EQ(ReadBytes(www("utf8.css")), before["utf8.css"]);
    // A UTF-8 file holds it.
    EXPECT_EQ(ReadBytes(www("bom.js")), "\xEF\xBB\xBF" + utf8("// 中\r\nvar s = '中ный';\r\n"));
}

// A file that cannot be written (here a size limit, as on a full disk) is
// left as it was; its message says why on a second line.
TEST_F(FindFilesTest, AFileThatCannotBeWrittenSaysWhy) {
    FindInFilesJob job({QStringLiteral("мир"), false, false}, QStringLiteral("world"), items());
    {
        FileSizeLimit limit(8);
        job.Run();
    }
    const FindFileResult &win = resultFor(job, www("win.html"));
    EXPECT_EQ(win.status, FindFileResult::WriteFailed);
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(win.message, "Ошибка при сохранении файла " + www("win.html") + "\n" +
                               QStringLiteral("Файл больше, чем разрешено записывать этой программе."));
    for (auto it = before.cbegin(); it != before.cend(); ++it) EXPECT_EQ(ReadBytes(www(it.key())), it.value());
}

TEST_F(FindFilesTest, ACancelledOrEmptySearchReadsNothingMore) {
    FindInFilesJob cancelled({QStringLiteral("мир"), false, false}, QStringLiteral("x"), items());
    cancelled.Cancel();
    cancelled.Run();
    EXPECT_EQ(cancelled.Done(), 0);
    EXPECT_EQ(cancelled.TotalCount(), 0);
    for (const FindFileResult &r : cancelled.Results()) EXPECT_EQ(r.status, FindFileResult::NotRun);

    FindInFilesJob empty({QString(), false, false}, QStringLiteral("x"), items());
    empty.Run();
    EXPECT_EQ(empty.TotalCount(), 0);
    for (auto it = before.cbegin(); it != before.cend(); ++it) EXPECT_EQ(ReadBytes(www(it.key())), it.value());
}

// ---------------------------------------------------------------- killed runs

namespace {
constexpr int kKillPages = 40;
constexpr const char *kKillFolder = "KESTOVA_KILL_TEST_FOLDER";

QByteArray KillPage(char letter) {
    QByteArray page;
    for (int i = 0; i < 40; ++i) page += "<p>" + QByteArray(200, letter) + "</p>\r\n";
    return page;
}

int OwnTempFiles(const QString &folder) {
    int n = 0;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        n += IsOwnTempFileName(name) ? 1 : 0;
    return n;
}

// The child: replace-all over the pages, back and forth, until killed.
[[noreturn]] void ReplaceUntilKilled(const QString &folder) {
    QList<FindFileItem> items;
    for (int i = 0; i < kKillPages; ++i) {
        FindFileItem item;
        item.path = folder + QStringLiteral("page%1.html").arg(i);
        items.append(item);
    }
    std::fputs("KILL-READY\n", stdout);
    std::fflush(stdout);
    for (bool forth = true;; forth = !forth) {
        FindInFilesJob job({QString(QLatin1Char(forth ? 'a' : 'b')), true, false},
                           QString(QLatin1Char(forth ? 'b' : 'a')), items);
        job.Run();
    }
}
}   // namespace

// A replace-all killed at random moments may leave temporary files of its
// writes, never a page cut short; opening the project removes them.
TEST(FindKill, ReplaceAllKilledAtRandomMomentsLeavesNoTemporaryFileAfterTheNextOpen) {
    if (const QString folder = qEnvironmentVariable(kKillFolder); !folder.isEmpty()) ReplaceUntilKilled(folder);

    const auto prompt = std::make_shared<ScriptedPrompt>();
    const std::shared_ptr<IPrompt> previous = SetPrompt(prompt);
    struct Restore {
        std::shared_ptr<IPrompt> p;
        ~Restore() { SetPrompt(p); }
    } restore{previous};
    const QString dir = NewTempDir();
    const QString www = dir + "www/";
    for (int i = 0; i < kKillPages; ++i)
        ASSERT_TRUE(WriteBytes(www + QStringLiteral("page%1.html").arg(i), KillPage('a')));
    TProject site("Site", "Tester", dir + "site.zrd", "http://example.com", false);
    site.SetRootDir(dir);
    auto root = std::make_unique<TProjectRoot>();
    root->RootDir = "www";
    TProjectRoot *r = root.get();
    ASSERT_TRUE(site.AddRoot(root, true));
    for (int i = 0; i < kKillPages; ++i) {
        auto u = std::make_unique<TUnit>();
        u->Name = QStringLiteral("page%1.html").arg(i);
        u->FilePath = www + u->Name;
        ASSERT_TRUE(site.AddUnit(u, r));
    }
    ASSERT_TRUE(site.SaveToFile(dir + "site.zrd"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKillFolder, www);
    QDir().mkpath(dir + "tmp");
    env.insert("TMPDIR", dir + "tmp");   // what the killed child leaves of its own goes with this test
    // Eight kills, and more until one caught writes under way (about half
    // of them do).
    int leftBehind = 0;
    for (int kill = 0; kill < 8 || (leftBehind == 0 && kill < 40); ++kill) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=FindKill.ReplaceAllKilledAtRandomMomentsLeavesNoTemporaryFileAfterTheNextOpen"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("KILL-READY") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("KILL-READY")) << out.toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(20, 300));
        ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished());
        leftBehind += OwnTempFiles(www);

        TProject opened(QString(), QString(), QString(), QString(), false);
        ASSERT_TRUE(opened.LoadFromFile(dir + "site.zrd")) << prompt->Messages().join('|').toStdString();
        EXPECT_EQ(OwnTempFiles(www), 0) << "kill " << kill;
        for (int i = 0; i < kKillPages; ++i) {
            const QByteArray page = ReadBytes(www + QStringLiteral("page%1.html").arg(i));
            EXPECT_TRUE(page == KillPage('a') || page == KillPage('b')) << "page " << i << " cut short";
        }
    }
    // The kills did catch writes under way.
    EXPECT_GT(leftBehind, 0);
}
