// The block and font dialogs' tag pairs.
#include "markupdlg/block_core.h"
#include <gtest/gtest.h>

TEST(BlockMarkup, TagAlignmentAndStyle) {
    struct Case {
        QString tag;
        int level, align;
        bool css;
        QString style, open, close;
    };
    const Case cases[] = {
        {"P", 1, 3, false, "", R"(<P ALIGN="Center">)", "</P>"},
        {"H", 3, 0, false, "", "<H3>", "</H3>"},
        {"H2", 5, 1, false, "", R"(<H2 ALIGN="Left">)", "</H2>"},
        {"DIV", 1, 4, false, "", R"(<DIV ALIGN="Justify">)", "</DIV>"},
        {"DIV", 1, 2, true, "", "<DIV>", "</DIV>"},
        {"DIV", 1, 2, true, "color: 000080;", R"(<DIV STYLE="color: 000080;">)", "</DIV>"},
        {"P", 1, 2, false, "color: red;", R"(<P ALIGN="Right">)", "</P>"},
    };
    for (const Case &c : cases) {
        const TTagPair p = BlockTags(c.tag, c.level, c.align, c.css, c.style);
        EXPECT_EQ(p.Open, c.open) << c.tag.toStdString() << " " << c.align;
        EXPECT_EQ(p.Close, c.close);
    }
}

TEST(FontMarkup, FontOrStyledSpan) {
    struct Case {
        QString face, color;
        int size;
        bool css;
        QString style, open;
    };
    const Case cases[] = {
        {"Arial", "#FF0000", 2, false, "", R"(<FONT FACE="Arial" COLOR="#FF0000" SIZE="+2">)"},
        {"", "", -2, false, "", R"(<FONT SIZE="-2">)"},
        {"", "", 0, false, "", "<FONT>"},
        {"Arial", "", 0, true, "color: 000080;", R"(<SPAN STYLE="color: 000080;">)"},
        {"", "", 1, true, "", R"(<SPAN STYLE="font-size: 14pt;">)"},
        {"", "", -1, true, "", R"(<SPAN STYLE=" font-size: 10pt;">)"},
        {"", "", 2, true, "color: red;", R"(<SPAN STYLE="font-size: 16pt;color: red;">)"},
        {"", "", 0, true, "", "<SPAN>"},
    };
    for (const Case &c : cases) {
        const TTagPair p = FontTags(c.face, c.color, c.size, c.css, c.style);
        EXPECT_EQ(p.Open, c.open) << c.size;
        EXPECT_EQ(p.Close, c.css ? "</SPAN>" : "</FONT>");
    }
}
