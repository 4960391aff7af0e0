// The load and save transforms of document files: tabs and spaces, line
// ends, encodings and characters an encoding cannot hold.
#include <gtest/gtest.h>
#include "mainwin/DocumentText.h"

namespace {

QByteArray bytesOf(const char *s, qsizetype n) { return QByteArray(s, n); }

// Every byte 0x80-0xFF, in order.
QByteArray highBytes() {
    QByteArray b;
    for (int c = 0x80; c <= 0xFF; ++c) b.append(char(c));
    return b;
}

} // namespace

// Each case: the file's bytes, the text the editor gets, and the bytes a save
// of that text writes. A save must also load back to the same text and save
// again to the same bytes (no line grows or vanishes on a round trip).
TEST(DocumentText, FilesLoadAndSaveByTheTabAndLineRules) {
    struct Case {
        QByteArray file;
        QString editor;
        QByteArray saved;
    };
    const Case cases[] = {
        {"a\tb", "a    b", "a\tb\r\n"},
        {"        x", "        x", "\t\tx\r\n"},            // eight spaces: two TABs
        {"   x", "   x", "   x\r\n"},                        // three spaces stay
        {"     x", "     x", "\t x\r\n"},                    // five: a TAB and a space
        {"x    ", "x    ", "x\t\r\n"},                       // a run at the end of a line
        {"a  \t  b", "a        b", "a\t\tb\r\n"},            // spaces around a TAB merge
        {"a\r\nb\r\n", "a\nb", "a\r\nb\r\n"},                // final CR LF: no empty line
        {"a\nb", "a\nb", "a\r\nb\r\n"},                      // LF lines, no final line end
        {"a\rb\r", "a\nb", "a\r\nb\r\n"},                    // lone CRs are line ends too
        {"a\r\r\nb", "a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\r\n\r\n", "a\n", "a\r\n\r\n"},                   // a real empty last line is kept
        {"\r\n\r\nx", "\n\nx", "\r\n\r\nx\r\n"},
        {"", "", ""},
        {"\t", "    ", "\t\r\n"},
        {bytesOf("a\0b\r\n", 5), QString::fromUtf16(u"a\0b", 3), bytesOf("a\0b\r\n", 5)},   // NUL kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toHex().toStdString());
        const DecodedDocument doc = DecodeDocumentFile(c.file);
        EXPECT_EQ(doc.text, c.editor);
        EXPECT_EQ(doc.encoding, DocEncoding::Cp1251);
        const EncodedDocument out = EncodeDocumentFile(doc.text, doc.encoding, false);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, c.saved);
        const DecodedDocument again = DecodeDocumentFile(out.bytes);
        EXPECT_EQ(again.text, c.editor);
        EXPECT_EQ(EncodeDocumentFile(again.text, again.encoding, false).bytes, c.saved);
    }
}

TEST(DocumentText, EditorLineEndsOfAnyKindSaveAsCrLf) {
    // Text put into the editor by other means may carry CR LF or lone CRs.
    EXPECT_EQ(SaveTransform("a\r\nb\rc\n"), "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(SaveTransform(""), "");
    EXPECT_EQ(SaveTransform("\n"), "\r\n\r\n");
    EXPECT_EQ(SaveTransform("         "), "\t\t \r\n");   // nine spaces
    EXPECT_EQ(LoadTransform("\t\t"), "        ");
}

TEST(DocumentText, EveryHighByteOfAWindows1251FileSurvivesExactly) {
    const QByteArray high = highBytes();
    const QByteArray file = "\t<p>" + high + "</p>    x\r\n" + "  " + high + "\r\n";
    const DecodedDocument doc = DecodeDocumentFile(file);
    EXPECT_EQ(doc.encoding, DocEncoding::Cp1251);
    EXPECT_EQ(doc.text.size(), 4 + 3 + 128 + 4 + 4 + 1 + 1 + 2 + 128);
    EXPECT_EQ(doc.text.at(4 + 3), QChar(0x0402));                 // 0x80
    EXPECT_EQ(doc.text.at(4 + 3 + 0x18), QChar(0x0098));          // 0x98 has no letter
    EXPECT_TRUE(doc.text.contains(QString::fromUtf8("АБВ")));
    const EncodedDocument out = EncodeDocumentFile(doc.text, doc.encoding, false);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, "\t<p>" + high + "</p>\tx\r\n" + "  " + high + "\r\n");
}

TEST(DocumentText, EncodingIsDecidedByTheBytesAndKeptOnSave) {
    struct Case {
        QByteArray file;
        DocEncoding encoding;
        QString text;
    };
    const Case cases[] = {
        {"\xCF\xF0\xE8\xE2\xE5\xF2\r\n", DocEncoding::Cp1251, QString::fromUtf8("Привет")},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n", DocEncoding::Utf8, QString::fromUtf8("Привет")},
        {"\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n", DocEncoding::Utf8Bom, QString::fromUtf8("При")},
        {"\xEF\xBB\xBFplain\r\n", DocEncoding::Utf8Bom, "plain"},
        {"plain ascii\r\n", DocEncoding::Cp1251, "plain ascii"},
        {"\xD0\x9F\xFF\r\n", DocEncoding::Cp1251, QString::fromUtf8("Рџя")},   // not valid UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toHex().toStdString());
        const DecodedDocument doc = DecodeDocumentFile(c.file);
        EXPECT_EQ(doc.encoding, c.encoding);
        EXPECT_EQ(doc.text, c.text);
        const EncodedDocument out = EncodeDocumentFile(doc.text, doc.encoding, false);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, c.file);
    }
}

TEST(DocumentText, CharactersWindows1251CannotHoldAreReferencedInHtmlAndStopOtherSaves) {
    const QString text = QString::fromUtf8("Цена €5\nx 中 \xF0\x9F\x98\x80");
    // HTML: numeric references, the rest encoded as usual (€ is 0x88).
    const EncodedDocument html = EncodeDocumentFile(text, DocEncoding::Cp1251, true);
    ASSERT_TRUE(html.ok);
    EXPECT_EQ(html.bytes, QByteArray("\xD6\xE5\xED\xE0 \x88" "5\r\nx &#20013; &#128512;\r\n"));

    // Any other document: no bytes, and the first such character is named.
    const EncodedDocument other = EncodeDocumentFile(text, DocEncoding::Cp1251, false);
    EXPECT_FALSE(other.ok);
    EXPECT_TRUE(other.bytes.isEmpty());
    EXPECT_EQ(other.bad.code, char32_t(0x4E2D));
    EXPECT_EQ(other.bad.line, 2);
    EXPECT_EQ(other.bad.column, 3);
    const QString msg = UnencodableMessage("/site/a.js", other.bad);
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Ошибка при сохранении файла /site/a.js")));
    EXPECT_TRUE(msg.contains("U+4E2D"));
    EXPECT_TRUE(msg.contains(QString::fromUtf8("中")));

    // A character outside the BMP is reported whole.
    const EncodedDocument emoji = EncodeDocumentFile(QString::fromUtf8("ok\r\n\xF0\x9F\x98\x80"),
                                                     DocEncoding::Cp1251, false);
    EXPECT_FALSE(emoji.ok);
    EXPECT_EQ(emoji.bad.code, char32_t(0x1F600));
    EXPECT_EQ(emoji.bad.line, 2);
    EXPECT_EQ(emoji.bad.column, 1);

    // UTF-8 documents hold everything.
    const EncodedDocument utf8 = EncodeDocumentFile(text, DocEncoding::Utf8, false);
    ASSERT_TRUE(utf8.ok);
    EXPECT_EQ(QString::fromUtf8(utf8.bytes), QString::fromUtf8("Цена €5\r\nx 中 \xF0\x9F\x98\x80\r\n"));
}

TEST(DocumentText, PastedTabsBecomeFourSpaces) {
    EXPECT_EQ(TabsToSpaces("a\tb\t\tc"), "a    b        c");
    EXPECT_EQ(TabsToSpaces("no tabs"), "no tabs");
}
