// The editor of a document tab on the offscreen platform: loading and saving
// real files, encodings, unencodable characters, the backup copy, paste,
// lexers and their look, caret and status, printing.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "mainwin/MyEdit.h"
#include "platform/ScriptedPrompt.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciprinter.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>

using testsupport::NewTempDir;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Fixture for every test: each gets a ScriptedPrompt put in place of the current prompt and a
// fresh temporary directory, so tests read what the editor reported through script->Messages() and
// History() instead of a dialog.
class MyEditTest : public ::testing::Test {
protected:
    // SetPrompt hands back the prompt it replaces; it is kept so TearDown can put it back.
    void SetUp() override {
        script = std::make_shared<ScriptedPrompt>();
        previous = SetPrompt(script);
        dir = NewTempDir();
    }
    // An empty function drops any clock a test installed; the clock in the TimeStamp test captures
    // a local by reference, so it must not outlive that test. The saved prompt then returns.
    void TearDown() override {
        SetClock({});
        SetPrompt(previous);
    }
    // Positions here are byte offsets into the document, not character columns.
    int StyleAt(TMyEdit &ed, int pos) { return int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)); }
    // Styles from 0 to the end (-1), so style checks do not depend on which part of the text is on
    // screen.
    void Colourise(TMyEdit &ed) { ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L); }
    // Scintilla reports colours as 0xBBGGRR: 0x332211 unpacks to red 0x11, green 0x22, blue 0x33,
    // the QColor(0x11, 0x22, 0x33) the lexer test sets.
    QColor StyleFore(TMyEdit &ed, int style) {
        const long bgr = ed.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }

    std::shared_ptr<ScriptedPrompt> script;
    std::shared_ptr<IPrompt> previous;
    // Used as a prefix: file names are appended to it directly, as in dir + "page.html".
    QString dir;
};

// All 128 bytes from 0x80 to 0xFF, the range above ASCII; a file holding them still loads as
// Windows-1251.
QByteArray highBytes() {
    QByteArray b;
    for (int c = 0x80; c <= 0xFF; ++c) b.append(char(c));
    return b;
}

}   // namespace

// Each file is written, its date set three days back, then loaded and saved unedited. The bytes
// and the date must both survive, so an unmodified save leaves the file as it was.
TEST_F(MyEditTest, UneditedFilesOpenAndSaveByteForByteWithoutTouchingTheFile) {
    const QByteArray high = highBytes();
    const QByteArray utf8 = QString::fromUtf8("\t<p>Привет,\tмир</p>\n\t\tb    c").toUtf8();
    const QByteArray bom = "\xEF\xBB\xBF" + QString::fromUtf8("\t<p>Ёжик</p>\r\n\tx\r\n").toUtf8();
    // lines is the editor's line count: "a\r\n\r\n" gives 2 and a single line without a line end
    // gives 1, so a final line end does not add an empty line.
    struct Case {
        const char *name;
        QByteArray file;
        int lines;
        DocEncoding encoding;
    };
    const Case cases[] = {
        // Leading TAB, a TAB inside a line, four spaces inside a string, LF.
        {"script.pl", "\tprint \"a    b\";\tx\n\t\tmy $s = 'c    d';\n", 2, DocEncoding::Cp1251},
        {"crlf.html", "\t<p>one</p>\r\n" + high + "\r\n\t\ttwo   three\r\n", 3, DocEncoding::Cp1251},
        {"nofinal.txt", "\tlast line without an end", 1, DocEncoding::Cp1251},
        {"mixed.txt", "  \tx\n \t  y\n\t    z\n\t\t   w\n", 4, DocEncoding::Cp1251},
        {"spaces.txt", "    four\n\ttab\n        eight\n", 3, DocEncoding::Cp1251},
        {"empty-last.txt", "a\r\n\r\n", 2, DocEncoding::Cp1251},
        {"utf8.html", utf8, 2, DocEncoding::Utf8},
        {"bom.html", bom, 2, DocEncoding::Utf8Bom},
    };
    for (const Case &c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.name);
        const QString name = dir + c.name;
        ASSERT_TRUE(WriteBytes(name, c.file));
        // An old date shows whether a save touched the file.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            // The inner block closes the file before the editor opens it.
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        TMyEdit ed;
        ASSERT_TRUE(ed.LoadFromFile(name));
        EXPECT_EQ(ed.FileName(), name);
        EXPECT_EQ(ed.Encoding(), c.encoding);
        EXPECT_FALSE(ed.isModified());
        // A load is not an undoable step.
        EXPECT_FALSE(ed.CanUndo());
        EXPECT_EQ(ed.lines(), c.lines);
        ASSERT_TRUE(ed.SaveToFile());
        EXPECT_EQ(ReadBytes(name), c.file);
        // Compared in whole seconds, so a file system's finer time resolution plays no part.
        EXPECT_EQ(QFileInfo(name).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

        // A second editor reading the saved file must show the same text, and saving again must
        // still give the original bytes.
        TMyEdit again;
        ASSERT_TRUE(again.LoadFromFile(name));
        EXPECT_EQ(again.DocumentText(), ed.DocumentText());
        ASSERT_TRUE(again.SaveToFile());
        EXPECT_EQ(ReadBytes(name), c.file);
    }
    EXPECT_TRUE(script->Messages().isEmpty());
}

// A leading TAB is shown as four spaces, while the TAB and the four spaces inside the line stay as
// they are.
TEST_F(MyEditTest, IndentationShowsAsSpacesAndEditsAreStoredByTheFilesRules) {
    const QString name = dir + "page.pl";
    ASSERT_TRUE(WriteBytes(name, "\tprint \"a    b\";\tx\n"));
    TMyEdit ed;
    ASSERT_TRUE(ed.LoadFromFile(name));
    EXPECT_EQ(ed.DocumentText(), "    print \"a    b\";\tx");
    EXPECT_EQ(ed.Format().lineEnds, LineEnds::Lf);
    ed.SetCaretXY(1, 1);
    QTest::keyClick(&ed, Qt::Key_End);
    QTest::keyClick(&ed, Qt::Key_Return);
    // Two TAB keys give eight spaces of indentation, which the save turns into two TABs.
    QTest::keyClick(&ed, Qt::Key_Tab);
    QTest::keyClick(&ed, Qt::Key_Tab);
    QTest::keyClicks(&ed, "y    z");
    ASSERT_TRUE(ed.SaveToFile());
    // The new line has the file's line end and its indentation as TABs.
    EXPECT_EQ(ReadBytes(name), QByteArray("\tprint \"a    b\";\tx\n\t\ty    z\n"));
    EXPECT_EQ(script->Messages(), QStringList());
}

TEST_F(MyEditTest, Utf8CyrillicRoundTripsUnchangedAndShowsAsText) {
    const QString name = dir + "ru.html";
    const QByteArray file = QString::fromUtf8("Привет, мир\r\n<p>Ёжик</p>\r\n").toUtf8();
    ASSERT_TRUE(WriteBytes(name, file));
    TMyEdit ed;
    ASSERT_TRUE(ed.LoadFromFile(name));
    EXPECT_EQ(ed.Encoding(), DocEncoding::Utf8);
    // The editor works in Scintilla's UTF-8 mode for this file.
    EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE), long(QsciScintillaBase::SC_CP_UTF8));
    // The file's CRLF shows as LF inside the editor.
    EXPECT_EQ(ed.text(0), QString::fromUtf8("Привет, мир\n"));
    EXPECT_EQ(ed.text(1), QString::fromUtf8("<p>Ёжик</p>"));
    // Columns count characters, not bytes.
    ed.SetCaretXY(100, 1);
    // A column past the end stops after the last character: "Привет, мир" is 11 characters, so
    // column 12. Counted in bytes it would be 21, since the Cyrillic letters take two bytes each.
    EXPECT_EQ(ed.CaretX(), 12);
    ed.SetCaretXY(4, 2);
    ed.insert(QString::fromUtf8("я"));
    EXPECT_EQ(ed.text(1), QString::fromUtf8("<p>яЁжик</p>"));
    // Insert and undo must bring the document back to bytes identical to the file.
    ed.undo();
    ASSERT_TRUE(ed.SaveToFile());
    EXPECT_EQ(ReadBytes(name), file);

    // A file with a byte-order mark keeps it.
    const QByteArray bom = "\xEF\xBB\xBF" + file;
    ASSERT_TRUE(WriteBytes(name, bom));
    // The same editor reloads the file, now with a byte-order mark.
    ASSERT_TRUE(ed.LoadFromFile(name));
    EXPECT_EQ(ed.Encoding(), DocEncoding::Utf8Bom);
    EXPECT_EQ(ed.text(0), QString::fromUtf8("Привет, мир\n"));
    ASSERT_TRUE(ed.SaveToFile());
    EXPECT_EQ(ReadBytes(name), bom);
}

// A page of plain ASCII is what its head declares: typed Russian is saved
// as UTF-8 under a UTF-8 declaration, as Windows-1251 without one.
TEST_F(MyEditTest, AnAsciiPageDeclaringUtf8TakesRussianAndSavesUtf8) {
    // head goes inside <head>; russian is the bytes the typed word must be saved as: UTF-8 for the
    // first two declarations, single-byte for the last two.
    struct Case {
        const char *head;
        QByteArray russian;
    };
    const QByteArray ru = QString::fromUtf8("Привет").toUtf8();
    const Case cases[] = {
        {"<meta charset=\"utf-8\">", ru},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">", ru},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"<title>no declaration</title>", "\xCF\xF0\xE8\xE2\xE5\xF2"},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same file with a fresh editor.
        const QString name = dir + "page.html";
        const QByteArray start = QByteArray("<html><head>") + c.head + "</head>\r\n<body>";
        ASSERT_TRUE(WriteBytes(name, start + "</body></html>\r\n"));
        TMyEdit ed;
        ASSERT_TRUE(ed.LoadFromFile(name));
        ed.SetCaretXY(7, 2);
        ed.insert(QString::fromUtf8("Привет"));
        ASSERT_TRUE(ed.SaveToFile());
        EXPECT_EQ(ReadBytes(name), start + c.russian + "</body></html>\r\n") << c.head;
    }
}

TEST_F(MyEditTest, NewDocumentsAreWindows1251) {
    TMyEdit ed;
    EXPECT_EQ(ed.Encoding(), DocEncoding::Cp1251);
    EXPECT_TRUE(ed.FileName().isEmpty());
    // A fresh editor starts with both indexes at -1 and is not a project document.
    EXPECT_EQ(ed.UnitIndex, -1);
    EXPECT_EQ(ed.RootIndex, -1);
    EXPECT_FALSE(ed.IsProjectDocument());
    EXPECT_FALSE(ed.SaveToFile());   // no name yet: nothing written, nothing shown
    EXPECT_TRUE(script->Messages().isEmpty());

    ed.SetFileName(dir + "new.txt");
    ed.SetDocumentText(QString::fromUtf8("Ёлка"));
    ASSERT_TRUE(ed.SaveToFile());
    // Four characters become four bytes, and a CRLF line end is appended although the text had
    // none.
    EXPECT_EQ(ReadBytes(dir + "new.txt"), QByteArray("\xA8\xEB\xEA\xE0\r\n"));
}

TEST_F(MyEditTest, UnencodableCharacterIsReferencedInHtmlAndStopsOtherSaves) {
    const QString page = dir + "page.html";
    TMyEdit html;
    // Type 0 is HTML, which gets the lexer the HTML page uses.
    html.SetFileType(0);
    html.SetFileName(page);
    html.SetDocumentText(QString::fromUtf8("<p>中</p>"));
    ASSERT_TRUE(html.isModified());
    ASSERT_TRUE(html.SaveToFile());
    // 中 is U+4E2D, decimal 20013, written as a numeric character reference.
    EXPECT_EQ(ReadBytes(page), QByteArray("<p>&#20013;</p>\r\n"));
    // The reference makes the save a success, so the modified flag clears.
    EXPECT_FALSE(html.isModified());

    const QString code = dir + "code.js";
    ASSERT_TRUE(WriteBytes(code, "old\r\n"));
    TMyEdit js;
    ASSERT_TRUE(js.LoadFromFile(code));
    // Type 2 is JavaScript, where no reference is written: the save is refused, the file keeps its
    // old bytes and one error names the file and the code point.
    js.SetFileType(2);
    js.SetDocumentText(QString::fromUtf8("var s = '中';"));
    EXPECT_FALSE(js.SaveToFile());
    EXPECT_TRUE(js.isModified());
    EXPECT_EQ(ReadBytes(code), QByteArray("old\r\n"));
    ASSERT_EQ(script->Messages().size(), 1);
    EXPECT_TRUE(script->Messages()[0].contains(code));
    EXPECT_TRUE(script->Messages()[0].contains("U+4E2D"));
    EXPECT_EQ(script->History()[0].icon, MsgIcon::Error);
}

TEST_F(MyEditTest, FailedReadLeavesTheEditorAsItWas) {
    const QString loaded = dir + "kept.txt";
    ASSERT_TRUE(WriteBytes(loaded, "keep me\r\n"));
    TMyEdit ed;
    ASSERT_TRUE(ed.LoadFromFile(loaded));
    ed.SetDocumentText("edited");
    // A missing file and the directory itself: each read fails and adds one message with its path.
    for (const QString &bad : {dir + "missing.txt", dir}) {
        EXPECT_FALSE(ed.LoadFromFile(bad));
        EXPECT_EQ(ed.DocumentText(), "edited");
        EXPECT_EQ(ed.FileName(), loaded);
        EXPECT_TRUE(ed.isModified());
        // value() on the last index yields an empty string rather than failing if no message was
        // recorded.
        EXPECT_EQ(script->Messages().value(script->Messages().size() - 1),
                  QString::fromUtf8("Ошибка при загрузке файла ") + bad);
    }
    EXPECT_EQ(script->Messages().size(), 2);
}

// A page begun in a blank tab is written in the encoding its head declares;
// a page that came from a file keeps the file's encoding.
TEST_F(MyEditTest, ABlankPageIsSavedInTheEncodingItDeclares) {
    const QString utf8Page = QStringLiteral("<meta charset=\"utf-8\">\n<p>Привет</p>");
    const QString plainPage = QStringLiteral("<p>Привет</p>");
    {
        TMyEdit ed;
        ed.SetDocumentText(utf8Page);
        ed.SetFileName(dir + "declared.html");
        ASSERT_TRUE(ed.SaveToFile());
        // LF in the text is saved as CRLF, and a final CRLF is added.
        EXPECT_EQ(ReadBytes(dir + "declared.html"), utf8Page.toUtf8().replace("\n", "\r\n") + "\r\n");
        // After the save the editor reports the encoding the page declared.
        EXPECT_EQ(ed.Encoding(), DocEncoding::Utf8);
    }
    {
        TMyEdit ed;
        ed.SetDocumentText(plainPage);
        ed.SetFileName(dir + "plain.html");
        ASSERT_TRUE(ed.SaveToFile());
        // With no declaration the page is saved single-byte.
        EXPECT_EQ(ReadBytes(dir + "plain.html"), QByteArray("<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n"));
    }
    {
        // A Windows-1251 file whose head is made to declare UTF-8 stays
        // Windows-1251: its encoding is the file's.
        ASSERT_TRUE(WriteBytes(dir + "old.html", "<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n"));
        TMyEdit ed;
        ASSERT_TRUE(ed.LoadFromFile(dir + "old.html"));
        // The text is replaced after loading, so the encoding taken from the file stays despite
        // the new declaration.
        ed.SetDocumentText(QStringLiteral("<meta charset=\"utf-8\">\n") + plainPage);
        ASSERT_TRUE(ed.SaveToFile());
        EXPECT_EQ(ReadBytes(dir + "old.html"),
                  QByteArray("<meta charset=\"utf-8\">\r\n<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n"));
    }
}

TEST_F(MyEditTest, FailedWriteSaysSoAndKeepsTheDocumentModified) {
    ASSERT_TRUE(WriteBytes(dir + "plainfile", "x"));
    const QString name = dir + "plainfile/inside.txt";   // its folder is a file
    TMyEdit ed;
    ed.SetFileName(name);
    ed.SetDocumentText("text");
    EXPECT_FALSE(ed.SaveToFile());
    EXPECT_TRUE(ed.isModified());
    // One message: the full path, then on a second line the cause with the path part that is a
    // plain file, ending with a period.
    EXPECT_EQ(script->Messages(), QStringList{QString::fromUtf8("Ошибка при сохранении файла ") + name + "\n" +
                                              "Часть пути к файлу не является каталогом: " + dir + "plainfile."});
}

TEST_F(MyEditTest, PastedAndDroppedTextShowsItsIndentationAsSpaces) {
    TMyEdit ed;
    // Only the TAB at the start of each pasted line becomes four spaces; the TAB between a and b
    // stays.
    QApplication::clipboard()->setText("\ta\tb\n\tc");
    ed.paste();
    EXPECT_EQ(ed.DocumentText(), "    a\tb\n    c");

    // Text dropped on the editor.
    ed.SetDocumentText("");
    // Gives the viewport a size so the drop point (20, 5) lies inside it.
    ed.resize(300, 200);
    QMimeData mime;
    mime.setText("\tx\ty");
    QDragEnterEvent enter(QPoint(20, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes before the drop, as in a real drag.
    QApplication::sendEvent(ed.viewport(), &enter);
    QDropEvent drop(QPointF(20, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.viewport(), &drop);
    EXPECT_EQ(ed.DocumentText(), "    x\ty");

    // The TAB key indents with spaces too.
    ed.SetDocumentText("");
    // In an empty document the TAB key gives four spaces.
    QTest::keyClick(&ed, Qt::Key_Tab);
    QTest::keyClicks(&ed, "x");
    EXPECT_EQ(ed.DocumentText(), "    x");
}

TEST_F(MyEditTest, BackupFollowsLoadsAndSavesAndIsRestoredAndRemoved) {
    const QString name = dir + "doc.txt";
    // The backup is the file name with ".~tmp" appended.
    const QString backup = DocumentBackupName(name);
    EXPECT_EQ(backup, name + ".~tmp");
    ASSERT_TRUE(WriteBytes(name, "v1\r\n"));
    TMyEdit ed;
    EXPECT_FALSE(ed.MakeBackup());   // no file yet
    ASSERT_TRUE(ed.LoadFromFile(name));
    // Loading makes no backup where none was made; the reload further down refreshes one that
    // exists.
    EXPECT_FALSE(QFile::exists(backup));
    ASSERT_TRUE(ed.MakeBackup());
    EXPECT_TRUE(ed.HasBackup());
    EXPECT_EQ(ReadBytes(backup), QByteArray("v1\r\n"));

    // A save the user asked for refreshes it ...
    ed.SetDocumentText("v2");
    ASSERT_TRUE(ed.SaveToFile());
    EXPECT_EQ(ReadBytes(backup), QByteArray("v2\r\n"));
    // ... a save for a preview does not.
    ed.SetDocumentText("v3 unsaved");
    // A preview save writes the file yet keeps the modified flag and leaves the backup at the last
    // real save.
    ASSERT_TRUE(ed.SaveToFile(true));
    EXPECT_TRUE(ed.isModified());
    EXPECT_EQ(ReadBytes(name), QByteArray("v3 unsaved\r\n"));
    EXPECT_EQ(ReadBytes(backup), QByteArray("v2\r\n"));
    // "No" on close brings back the last save.
    ASSERT_TRUE(ed.RestoreBackup());
    EXPECT_EQ(ReadBytes(name), QByteArray("v2\r\n"));

    // A reload after another program changed the file follows the file.
    ASSERT_TRUE(WriteBytes(name, "v4 from outside\r\n"));
    // The file changed outside the editor; reloading copies its new contents into the backup.
    ASSERT_TRUE(ed.LoadFromFile(name));
    EXPECT_EQ(ReadBytes(backup), QByteArray("v4 from outside\r\n"));

    EXPECT_TRUE(ed.DeleteBackup());
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_FALSE(ed.HasBackup());
    // Once the backup is gone, deleting or restoring it again returns false.
    EXPECT_FALSE(ed.DeleteBackup());
    EXPECT_FALSE(ed.RestoreBackup());
    ASSERT_TRUE(ed.SaveToFile());
    EXPECT_FALSE(QFile::exists(backup));   // no backup kept: none made by a save
}

// Only the file exactly as the editor last wrote it is restored; changed contents, a changed date
// or a removed file each make the restore refuse and report it.
TEST_F(MyEditTest, RestoringTheBackupLeavesAFileAnotherProgramChanged) {
    // What another program does to the file after this editor's last write.
    struct Case {
        const char *what;
        std::function<void(const QString &)> change;
        bool restored;
    };
    const Case cases[] = {
        {"nothing", [](const QString &) {}, true},
        {"new contents", [](const QString &f) { WriteBytes(f, "theirs, longer\r\n"); }, false},
        {"same size and date, other bytes",
         [](const QString &f) {
             // "v9 preview\r\n" and "v2 preview\r\n" are both 12 bytes, and the old date is put
             // back, so only the bytes differ.
             const QDateTime date = QFileInfo(f).lastModified();
             WriteBytes(f, "v9 preview\r\n");
             QFile file(f);
             file.open(QIODevice::ReadWrite);
             file.setFileTime(date, QFileDevice::FileModificationTime);
         },
         false},
        {"only a new date",
         [](const QString &f) {
             // The bytes stay the same; only the modification date moves a day ahead.
             QFile file(f);
             file.open(QIODevice::ReadWrite);
             file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
         },
         false},
        {"removed", [](const QString &f) { QFile::remove(f); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory per case, so no backup carries over between cases.
        const QString name = NewTempDir() + "doc.txt";
        ASSERT_TRUE(WriteBytes(name, "v1\r\n"));
        TMyEdit ed;
        ASSERT_TRUE(ed.LoadFromFile(name));
        ASSERT_TRUE(ed.MakeBackup());
        ed.SetDocumentText("v2 preview");
        ASSERT_TRUE(ed.SaveToFile(true));   // as a preview writes it
        const QByteArray before = ReadBytes(name);
        c.change(name);
        // Existence and contents after the change, to show the refused restore leaves them alone.
        const bool existed = QFile::exists(name);
        const QByteArray theirs = ReadBytes(name);
        // Drops earlier messages so only the restore's own message is checked.
        script->Clear();

        EXPECT_EQ(ed.RestoreBackup(), c.restored);
        if (c.restored) {
            EXPECT_EQ(before, QByteArray("v2 preview\r\n"));
            EXPECT_EQ(ReadBytes(name), QByteArray("v1\r\n"));
            EXPECT_TRUE(script->Messages().isEmpty());
        } else {
            EXPECT_EQ(QFile::exists(name), existed);
            EXPECT_EQ(ReadBytes(name), theirs);
            EXPECT_EQ(script->Messages(),
                      QStringList{QString::fromUtf8("Файл ") + name +
                                  QString::fromUtf8(" изменен другой программой; резервная копия не восстановлена.")});
        }
        // In every case the backup remains with the first version.
        EXPECT_EQ(ReadBytes(DocumentBackupName(name)), QByteArray("v1\r\n"));
    }
}

TEST_F(MyEditTest, AByteOrderMarkCharacterAtTheStartIsKept) {
    const QString feff = QString(QChar(0xFEFF));
    // A doubly marked file: the second mark is the first character.
    const QString twice = dir + "twice.html";
    // The first mark is taken as the encoding's; the second stays in the text as U+FEFF.
    const QByteArray file = "\xEF\xBB\xBF\xEF\xBB\xBF<p>\xD0\xAF</p>\r\n";
    ASSERT_TRUE(WriteBytes(twice, file));
    TMyEdit ed;
    ASSERT_TRUE(ed.LoadFromFile(twice));
    EXPECT_EQ(ed.Encoding(), DocEncoding::Utf8Bom);
    EXPECT_EQ(ed.DocumentText(), feff + QString::fromUtf8("<p>Я</p>"));
    ed.SetCaretXY(2, 1);
    QTest::keyClicks(&ed, "x");
    ed.undo();
    ASSERT_TRUE(ed.SaveToFile());
    // Both marks are written back: the encoding's, then the character.
    EXPECT_EQ(ReadBytes(twice), file);

    // The character typed at the start of a UTF-8 document.
    const QString typed = dir + "typed.html";
    ASSERT_TRUE(WriteBytes(typed, "<p>\xD0\xAF</p>\n"));
    TMyEdit doc;
    ASSERT_TRUE(doc.LoadFromFile(typed));
    EXPECT_EQ(doc.Encoding(), DocEncoding::Utf8);
    // insertAt takes zero-based line and index, unlike SetCaretXY.
    doc.insertAt(feff, 0, 0);
    ASSERT_TRUE(doc.SaveToFile());
    // The file stays UTF-8 without a mark of its own; its first bytes are the typed character, and
    // its LF line end is kept.
    EXPECT_EQ(ReadBytes(typed), QByteArray("\xEF\xBB\xBF<p>\xD0\xAF</p>\n"));
}

TEST_F(MyEditTest, LexerIsChosenByFileTypeIndex) {
    // The index passed to SetFileType picks the language in this order.
    const char *names[HighlightedTypeCount] = {"HTML", "CSS",  "JavaScript", "VBScript", "PHP",
                                               "Perl", "Java", "SQL",        "C++",      "Pascal"};
    TMyEdit ed;
    EXPECT_EQ(ed.lexer(), nullptr);
    for (int type = 0; type < HighlightedTypeCount; ++type) {
        ed.SetFileType(type);
        ASSERT_NE(ed.lexer(), nullptr) << type;
        EXPECT_STREQ(ed.lexer()->language(), names[type]);
        EXPECT_EQ(ed.FileType(), type);
    }
    // -1 and values from 10 up give no lexer, so exactly ten file types are highlighted.
    for (int type : {-1, 10, 11, 17}) {
        ed.SetFileType(type);
        EXPECT_EQ(ed.lexer(), nullptr) << type;
    }
}

TEST_F(MyEditTest, ChangingTheFileTypeKeepsTextUndoCaretAndModifiedFlag) {
    const QString name = dir + "k.html";
    ASSERT_TRUE(WriteBytes(name, "<p>one</p>\r\n<p>two</p>\r\n"));
    TMyEdit ed;
    ASSERT_TRUE(ed.LoadFromFile(name));
    // Counts textChanged signals, to show the type change is not reported as an edit.
    QSignalSpy changed(&ed, &QsciScintilla::textChanged);
    ed.SetFileType(0);
    EXPECT_FALSE(ed.isModified());
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(ed.DocumentText(), "<p>one</p>\n<p>two</p>");
    EXPECT_EQ(changed.count(), 0);   // not an edit
    Colourise(ed);
    // Position 1 is the p of the first tag.
    EXPECT_EQ(StyleAt(ed, 1), QsciLexerHTML::Tag);

    ed.SetCaretXY(4, 2);
    QTest::keyClicks(&ed, "X");
    ed.setSelection(1, 1, 1, 3);
    ed.SetFileType(2);
    // A new look, like the new type, must keep text, selection and undo.
    ed.SetLook(DefaultEditorLook());
    EXPECT_TRUE(ed.isModified());
    EXPECT_EQ(ed.DocumentText(), "<p>one</p>\n<p>Xtwo</p>");
    int lf = 0, xf = 0, lt = 0, xt = 0;
    ed.getSelection(&lf, &xf, &lt, &xt);
    EXPECT_EQ(QList<int>({lf, xf, lt, xt}), QList<int>({1, 1, 1, 3}));
    ASSERT_TRUE(ed.CanUndo());
    ed.undo();
    EXPECT_EQ(ed.DocumentText(), "<p>one</p>\n<p>two</p>");
    // A single undo removes the X and returns to the save point of the load.
    EXPECT_FALSE(ed.isModified());   // back at the state of the load

    ed.setReadOnly(true);
    // A read-only editor still changes its type and stays read-only.
    ed.SetFileType(0);
    EXPECT_EQ(ed.DocumentText(), "<p>one</p>\n<p>two</p>");
    EXPECT_TRUE(ed.isReadOnly());
}

TEST_F(MyEditTest, AShownEditorHighlightsWhatIsShownByItsFileType) {
    const QString name = dir + "shown.html";
    QByteArray page;
    // 3000 lines of 23 bytes each in the file; in the editor each is 22 with LF, and the last line
    // has no line end.
    for (int i = 0; i < 3000; ++i) page += "<p class=\"c\">line</p>\r\n";
    ASSERT_TRUE(WriteBytes(name, page));
    TMyEdit ed;
    ed.resize(400, 300);
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    ASSERT_TRUE(ed.LoadFromFile(name));
    const long length = ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // 3000 × 22 − 1 gives a length of 65999; index 65998 is the final ">", so 65997 is the p.
    const int last = int(length) - 2;   // the p of the last "</p>"
    // Builds a predicate for qWaitFor that holds once Scintilla has styled up to pos.
    auto styledTo = [&ed](long pos) {
        return [&ed, pos] { return ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) >= pos; };
    };
    // HTML, then plain text, then HTML again, so switching back must style once more.
    for (int type : {0, -1, 0}) {
        SCOPED_TRACE(type);
        ed.GotoLine(1);
        ed.SetFileType(type);
        // Plain text is style 0 everywhere.
        const int style = type == 0 ? int(QsciLexerHTML::Tag) : 0;
        // The first lines as they are shown; the text below them is left.
        EXPECT_TRUE(QTest::qWaitFor(styledTo(20), 10000));
        EXPECT_EQ(StyleAt(ed, 1), style);
        QTest::qWait(100);
        // Even after a pause, HTML styling has not gone past half the document: below 32999 here.
        if (type == 0) EXPECT_LT(ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length / 2);
        // The end once it is scrolled to.
        ed.GotoLine(3000);
        // Scrolling to the last line must bring styling to the end.
        EXPECT_TRUE(QTest::qWaitFor(styledTo(last + 1), 10000));
        EXPECT_EQ(StyleAt(ed, last), style);
    }
    EXPECT_FALSE(ed.isModified());
}

TEST_F(MyEditTest, AShownEditorGetsAPlainAccessibleWhileNoAssistiveTechnologyIsActive) {
    // QScintilla's own counts the characters from the start of the text to
    // the caret on every update of the view.
    ASSERT_FALSE(QAccessible::isActive());
    TMyEdit ed;
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&ed);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    // The interface reports the editable text role but offers no text interface, so the per-update
    // counting above is not done.
    EXPECT_EQ(iface->textInterface(), nullptr);
}

TEST_F(MyEditTest, LexersHighlightTheirLanguageWithTheLook) {
    EditorLook look = DefaultEditorLook();
    // Distinct colours per language slot; the index into languages matches the file type.
    const QColor tags(0x11, 0x22, 0x33), jsKeys(0xAA, 0x00, 0x00), vbsKeys(0x00, 0x77, 0x00), phpVars(0x55, 0x00, 0x99);
    look.languages[0].Token(TokenKind::Keyword).fore = tags;
    look.languages[2].Token(TokenKind::Keyword).fore = jsKeys;
    look.languages[3].Token(TokenKind::Keyword).fore = vbsKeys;
    look.languages[4].Token(TokenKind::Over2).fore = phpVars;
    // The look is given at construction, before any lexer is set.
    TMyEdit ed(nullptr, look);

    struct Case {
        int type;
        const char *text;
        int pos;
        int style;
        QColor fore;
    };
    const Case cases[] = {
        {0, "<p class=\"x\">&amp;</p>", 1, QsciLexerHTML::Tag, tags},
        // Script inside a page takes the JavaScript look.
        {0, "<script>var x = 1;</script>", 8, QsciLexerHTML::JavaScriptKeyword, jsKeys},
        {3, "dim x", 0, 3, vbsKeys},   // Scintilla's vbscript keyword
        {4, "$name = 1;", 0, QsciLexerHTML::PHPVariable, phpVars},   // PHP from the first line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ed.SetFileType(c.type);
        ed.SetDocumentText(c.text);
        Colourise(ed);
        EXPECT_EQ(StyleAt(ed, c.pos), c.style);
        // The style's colour, read back from Scintilla, must be the one the look gave that
        // language.
        EXPECT_EQ(StyleFore(ed, c.style), c.fore);
    }

    // Plain text takes the default style's colours.
    ed.SetFileType(-1);
    EXPECT_EQ(ed.color(), look.defaultStyle.fore);
    EXPECT_EQ(ed.paper(), look.defaultStyle.back);
    // A new look reaches an editor that already has a lexer.
    ed.SetFileType(0);
    look.languages[0].Token(TokenKind::Keyword).fore = QColor(0x01, 0x02, 0x03);
    look.rightEdge = 80;
    // Applying a look to an editor that has a lexer recolours it and shows a line at the right
    // edge.
    ed.SetLook(look);
    EXPECT_EQ(StyleFore(ed, QsciLexerHTML::Tag), QColor(0x01, 0x02, 0x03));
    EXPECT_EQ(ed.edgeColumn(), 80);
    EXPECT_EQ(ed.edgeMode(), QsciScintilla::EdgeLine);
}

TEST_F(MyEditTest, CaretStatusAndEditingCommands) {
    TMyEdit ed;
    QSignalSpy status(&ed, &TMyEdit::StatusChanged);
    // Setting text puts the caret at 1,1, marks the document modified and emits StatusChanged.
    ed.SetDocumentText("first\nsecond line\nx");
    EXPECT_EQ(ed.CaretY(), 1);
    EXPECT_EQ(ed.CaretX(), 1);
    EXPECT_TRUE(ed.isModified());
    EXPECT_GE(status.count(), 1);

    status.clear();
    ed.SetCaretXY(3, 2);
    EXPECT_EQ(ed.CaretY(), 2);
    EXPECT_EQ(ed.CaretX(), 3);
    EXPECT_GE(status.count(), 1);
    ed.MoveCaretBy(4, -1);
    EXPECT_EQ(ed.CaretY(), 1);
    EXPECT_EQ(ed.CaretX(), 6);   // "first" ends there: the column stops at the end
    ed.MoveCaretBy(0, 5);
    EXPECT_EQ(ed.CaretY(), 3);
    EXPECT_EQ(ed.CaretX(), 2);
    ed.SetCaretXY(0, 2);   // 0 keeps the column
    EXPECT_EQ(ed.CaretX(), 2);
    // GotoLine puts the caret at column 1.
    ed.GotoLine(2);
    EXPECT_EQ(ed.CaretY(), 2);
    EXPECT_EQ(ed.CaretX(), 1);

    EXPECT_TRUE(ed.InsertMode());
    status.clear();
    // Insert toggles overwrite mode and reports it with exactly one StatusChanged.
    QTest::keyClick(&ed, Qt::Key_Insert);
    EXPECT_FALSE(ed.InsertMode());
    EXPECT_EQ(status.count(), 1);
    QTest::keyClick(&ed, Qt::Key_Insert);
    EXPECT_TRUE(ed.InsertMode());

    // Block indent of two selected lines, undone in one step.
    ed.setSelection(0, 2, 1, 3);
    ed.BlockIndent();
    EXPECT_EQ(ed.DocumentText(), "    first\n    second line\nx");
    ed.BlockUnindent();
    EXPECT_EQ(ed.DocumentText(), "first\nsecond line\nx");
    ed.BlockIndent();
    ASSERT_TRUE(ed.CanUndo());
    // One undo takes back the indent of both lines.
    ed.undo();
    EXPECT_EQ(ed.DocumentText(), "first\nsecond line\nx");
    EXPECT_TRUE(ed.CanRedo());
}

TEST_F(MyEditTest, TimeStampFollowsLoadSaveAndEdits) {
    double clock = 40000.0;
    // The lambda reads clock by reference, so each later assignment changes the time the editor
    // gets.
    SetClock([&clock] { return clock; });
    const QString name = dir + "t.txt";
    ASSERT_TRUE(WriteBytes(name, "t\r\n"));
    TMyEdit ed;
    clock = 40001.0;
    ASSERT_TRUE(ed.LoadFromFile(name));
    EXPECT_EQ(ed.TimeStamp, 40001.0);
    clock = 40002.0;
    QTest::keyClicks(&ed, "a");
    // A typed key updates TimeStamp, not just load and save.
    EXPECT_EQ(ed.TimeStamp, 40002.0);
    clock = 40003.0;
    ASSERT_TRUE(ed.SaveToFile());
    EXPECT_EQ(ed.TimeStamp, 40003.0);
}

TEST_F(MyEditTest, SpaceBeyondTheRightEdgeBreaksTheLineWhenAsked) {
    EditorLook look = DefaultEditorLook();
    look.rightEdge = 5;
    look.breakLine = true;
    TMyEdit ed(nullptr, look);
    QTest::keyClicks(&ed, "abcd efgh ij");
    // The space after abcd does not break the line; the one after efgh does, and the break goes
    // before that space, which begins the new line.
    EXPECT_EQ(ed.DocumentText(), "abcd efgh\n ij");

    look.breakLine = false;
    // With breakLine off, the same keys stay on one line.
    ed.SetLook(look);
    ed.SetDocumentText("");
    QTest::keyClicks(&ed, "abcd efgh ij");
    EXPECT_EQ(ed.DocumentText(), "abcd efgh ij");
}

TEST_F(MyEditTest, PrintsToAPdfFile) {
    TMyEdit ed;
    ed.SetFileType(0);
    ed.SetFileName(dir + "page.html");
    QString text;
    // 200 HTML lines with Cyrillic text to print.
    for (int i = 0; i < 200; ++i) text += QString::fromUtf8("<p>Строка %1</p>\n").arg(i);
    ed.SetDocumentText(text);
    QsciPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "out.pdf");
    ASSERT_TRUE(ed.PrintDocument(printer));
    const QByteArray pdf = ReadBytes(dir + "out.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
    // Printing gives the printer's document the editor's file name.
    EXPECT_EQ(printer.docName(), dir + "page.html");
    EXPECT_EQ(ed.DocumentText(), text);   // the editor itself is untouched
}
