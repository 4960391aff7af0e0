// Listing new-file templates and reading their companion INIs.
#include "FreshSetup.h"
#include "TestSupport.h"
#include "platform/AppPaths.h"
#include "projectdlg/templates_core.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include "model/FilesOpt.h"
#include <gtest/gtest.h>

using testsupport::WriteBytes;

TEST(Templates, ListingNeedsTheCompanionIniAndSkipsIt) {
    const QString dir = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "a.html", "<p>a</p>"));
    ASSERT_TRUE(WriteBytes(dir + "a.ini", "[TEMPLATE]\ninfo=First\nauthor=Me\nover=Notes\npicture=a.png\n"));
    ASSERT_TRUE(WriteBytes(dir + "orphan.html", "<p>no ini</p>"));
    ASSERT_TRUE(WriteBytes(dir + "Wizard.ZLT", "x"));
    ASSERT_TRUE(WriteBytes(dir + "wizard.INI", "[TEMPLATE]\ninfo=Runs the wizard\n"));
    ASSERT_TRUE(WriteBytes(dir + "notes.txt", "not of this type"));
    ASSERT_TRUE(WriteBytes(dir + "notes.ini", "[TEMPLATE]\n"));
    const QList<TTemplateEntry> list = ListTemplates(dir, "*.html;*.htm;");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Caption, "Wizard");
    EXPECT_TRUE(list[0].IsPageWizard());
    EXPECT_EQ(list[0].Info, "Runs the wizard");
    EXPECT_EQ(list[0].IniPath, dir + "wizard.INI");
    EXPECT_EQ(list[1].Caption, "a");
    EXPECT_EQ(list[1].ImageIndex, 3);
    EXPECT_EQ(list[1].Author, "Me");
    EXPECT_EQ(list[1].Over, "Notes");
    EXPECT_EQ(list[1].Picture, dir + "a.png");
    EXPECT_EQ(list[1].FilePath, dir + "a.html");

    // A type whose filter takes ".ini" must not list the companions as
    // templates of their own.
    const QList<TTemplateEntry> text = ListTemplates(dir, "*.txt;*.ini;");
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(text[0].Caption, "Wizard");
    EXPECT_EQ(text[1].Caption, "notes");
    EXPECT_TRUE(ListTemplates(QString(), "*.html;").isEmpty());
}

TEST(Templates, AssociatedFiles) {
    const QString dir = testsupport::NewTempDir();
    const QString other = testsupport::NewTempDir();
    ASSERT_TRUE(WriteBytes(dir + "s.css", "a{}"));
    ASSERT_TRUE(WriteBytes(other + "bg.gif", "GIF89a"));
    const QByteArray ini =
        "[RES]\nrescount=5\nres1=s.css\nres2=\nres3=" + other.toUtf8() + "bg.gif\nres4=missing.png\nres5=sub\\x.png\n";
    const TTemplateInfo info = ParseTemplateIni(QString::fromUtf8(ini), dir);
    EXPECT_EQ(info.Resources, QStringList({dir + "s.css", other + "bg.gif", dir + "missing.png", "sub/x.png"}));
    ASSERT_TRUE(WriteBytes(dir + "t.html", "x"));
    ASSERT_TRUE(WriteBytes(dir + "t.ini", ini));
    const QList<TTemplateEntry> list = ListTemplates(dir, "*.html;");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(AssociatedFiles(list[0], dir), QStringList({dir + "s.css", other + "bg.gif"}));
    // A huge count reads only the keys that are there.
    EXPECT_EQ(ParseTemplateIni("[RES]\nrescount=2147483647\nres1=a.css\n", dir).Resources,
              QStringList({dir + "a.css"}));
}

// The shipped set: every file type of the shipped table that has a folder
// lists its templates (all but the applets and other objects have some),
// each described; every file of a folder is a template, a companion or a
// file a companion names; the texts the wizards read are there.
TEST(Templates, ShippedSet) {
    const QString root = QStringLiteral(KESTOVA_SOURCE_DIR "/data/templates/");
    TFilesOpt table;
    ASSERT_TRUE(LoadShippedFileTypes(table));
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList known;
    for (int t = 0; t < 15; ++t) known << table.Type(t)->Name;
    for (const QString &folder : folders) EXPECT_TRUE(known.contains(folder)) << folder.toStdString();
    const QSet<QString> none = {"Java applet", "Over object"};
    for (int t = 0; t < 15; ++t) {
        const QString type = table.Type(t)->Name, dir = root + type + "/";
        SCOPED_TRACE(type.toStdString());
        const QList<TTemplateEntry> list = ListTemplates(dir, table.GetExtList(t));
        EXPECT_EQ(list.isEmpty(), none.contains(type));
        EXPECT_EQ(folders.contains(type), !none.contains(type));
        QSet<QString> accounted;
        for (const TTemplateEntry &e : list) {
            SCOPED_TRACE(e.Caption.toStdString());
            EXPECT_FALSE(e.Info.isEmpty());
            EXPECT_EQ(e.Author, "Kestova");
            accounted << QFileInfo(e.FilePath).fileName() << QFileInfo(e.IniPath).fileName();
            if (!e.Picture.isEmpty()) {
                EXPECT_FALSE(QImage(e.Picture).isNull()) << e.Picture.toStdString();
                accounted << QFileInfo(e.Picture).fileName();
            }
            for (const QString &file : AssociatedFiles(e, dir)) accounted << QFileInfo(file).fileName();
            EXPECT_EQ(ParseTemplateIni(QString::fromUtf8(testsupport::ReadBytes(e.IniPath)), dir).Resources.size(),
                      AssociatedFiles(e, dir).size());
        }
        // JavaScript samples of the script wizard need no companion.
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            if (!(type == "JavaScript" && name.endsWith(".js")))
                EXPECT_TRUE(accounted.contains(name)) << name.toStdString();
    }
    bool wizard = false, withResource = false;
    for (const TTemplateEntry &e : ListTemplates(root + "HTML/", "*.html;")) {
        wizard = wizard || e.IsPageWizard();
        withResource = withResource || !AssociatedFiles(e, root + "HTML/").isEmpty();
    }
    EXPECT_TRUE(wizard);
    EXPECT_TRUE(withResource);
    EXPECT_TRUE(QFileInfo(root + "forsample.txt").isFile());
    EXPECT_TRUE(QFileInfo(root + "noframes.txt").isFile());
    EXPECT_TRUE(testsupport::ReadBytes(root + "JavaScript/Пустой сценарий.js").startsWith("/*"));
}

// The text templates are single-byte text (ASCII or Windows-1251, never
// UTF-8) with CR LF line ends, the last line ended too; the Perl script keeps
// LF for the server. The pictures and the sound are what their names say.
TEST(Templates, ShippedFilesAreWellFormed) {
    const QString root = QStringLiteral(KESTOVA_SOURCE_DIR "/data/templates/");
    TFilesOpt table;
    ASSERT_TRUE(LoadShippedFileTypes(table));
    const QRegularExpression loneCr("\\r(?!\\n)"), bareLf("(?<!\\r)\\n");
    for (int t = 0; t < 11; ++t) {
        const QString dir = root + table.Type(t)->Name + "/";
        QStringList files{root + "forsample.txt", root + "noframes.txt"};
        for (const TTemplateEntry &e : ListTemplates(dir, table.GetExtList(t))) files << e.FilePath;
        for (const TTemplateEntry &e : ListTemplates(dir, table.GetExtList(t))) files << AssociatedFiles(e, dir);
        for (const QString &file : files) {
            if (file.endsWith(".pl")) continue;
            SCOPED_TRACE(file.toStdString());
            const QByteArray bytes = testsupport::ReadBytes(file);
            ASSERT_FALSE(bytes.isEmpty());
            const QString latin = QString::fromLatin1(bytes);
            EXPECT_FALSE(latin.contains(loneCr));
            EXPECT_FALSE(latin.contains(bareLf));
            EXPECT_TRUE(bytes.endsWith("\r\n"));
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
            bool utf8Sequence = false;
            for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
                utf8Sequence =
                    utf8Sequence || ((uchar(bytes[i]) & 0xE0) == 0xC0 && (uchar(bytes[i + 1]) & 0xC0) == 0x80);
            EXPECT_FALSE(utf8Sequence);
        }
    }
    const QImage spacer(root + "Image/Прозрачная точка.gif");
    ASSERT_EQ(spacer.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(spacer.pixel(0, 0)), 0);
    const QImage bullet(root + "Image/Маркер списка.png");
    ASSERT_EQ(bullet.size(), QSize(9, 9));
    EXPECT_EQ(qAlpha(bullet.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bullet.pixel(4, 4)), 255);
    // RIFF WAVE, PCM, mono, 8 bits, every sample the silent 0x80.
    const QByteArray wav = testsupport::ReadBytes(root + "Sound/Тишина.wav");
    ASSERT_GT(wav.size(), 44);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    const auto le = [&wav](int at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | uchar(wav[at + i]);
        return v;
    };
    EXPECT_EQ(le(4, 4), quint32(wav.size() - 8));
    EXPECT_EQ(le(20, 2), 1u);   // PCM
    EXPECT_EQ(le(22, 2), 1u);   // mono
    EXPECT_EQ(le(34, 2), 8u);   // bits
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(le(40, 4), quint32(wav.size() - 44));
    EXPECT_EQ(wav.mid(44), QByteArray(wav.size() - 44, '\x80'));
    EXPECT_GE(le(40, 4) * 10, le(28, 4));   // at least a tenth of a second
}
