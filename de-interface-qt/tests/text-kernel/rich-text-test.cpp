/*
 * Tests the path from markup to QTextDocument and back: the style sheet supplies margins, RichText
 * reads markup into a document and finds or restyles its anchors, and writeRichText turns the
 * document into markup again. The tests look at raw text, character formats and block formats
 * instead of rendered pixels. Anchor names beginning with kxid tie a run of characters to an
 * element number, which the element lookups rely on.
 */
#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/rich-text-reader.h"
#include "text-kernel/rich-text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace deqt::test {
namespace {

TEST(StyleSheetTest, MarginsFollowTheZoomTruncatedAndOnlyWhenZoomOrSizeChange)
{
    KX3StyleSheet styles;
    EXPECT_EQ(styles.margin(QStringLiteral("ts3li"), StyleItem::MarginLeft), 20);
    EXPECT_EQ(styles.margin(QStringLiteral("ts3li"), StyleItem::MarginFirstLine), -20);
    EXPECT_EQ(styles.margin(QStringLiteral("h1"), StyleItem::MarginTop), 18);
    QFont font;
    font.setPointSize(12);
    // Though a zoom of 1.0 changes no figure, the call answers true, since no zoom and font have
    // been applied yet. The repeat with the same pair answers false.
    EXPECT_TRUE(styles.fixStyleSheetMargins(1.0, font)) << "the first call always recomputes";
    EXPECT_FALSE(styles.fixStyleSheetMargins(1.0, font));
    struct Case {
        const char* tag;
        StyleItem::Margin which;
        int at15;
        int at07;
    };
    // Results are cut, not rounded: the top margin of h1 is 18, giving 27 at 1.5 and 12 at 0.7
    // (from 12.6). For h5, 4 gives 6 and 2 (from 2.8).
    const Case cases[] = {
        {"h1", StyleItem::MarginTop, 27, 12},       {"h1", StyleItem::MarginBottom, 18, 8},
        {"h5", StyleItem::MarginBottom, 6, 2},      {"ul", StyleItem::MarginLeft, 60, 28},
        {"dl", StyleItem::MarginTop, 12, 5},        {"dl", StyleItem::MarginBottom, 12, 5},
        {"blockquote", StyleItem::MarginRight, 60, 28}, {"p", StyleItem::MarginBottom, 18, 8},
    };
    EXPECT_TRUE(styles.fixStyleSheetMargins(1.5, font));
    for (const Case& c : cases)
        EXPECT_EQ(styles.margin(QString::fromLatin1(c.tag), c.which), c.at15) << c.tag;
    const int indent = styles.margin(QStringLiteral("ts3li"), StyleItem::MarginLeft);
    // The first line is pulled back by exactly the left margin, so an item starts at the edge and
    // its further lines are indented. The two must change together.
    EXPECT_EQ(styles.margin(QStringLiteral("ts3li"), StyleItem::MarginFirstLine), -indent);
    EXPECT_FALSE(styles.fixStyleSheetMargins(1.5, font));
    font.setPointSize(24);
    EXPECT_TRUE(styles.fixStyleSheetMargins(1.5, font)) << "another size";
    EXPECT_GT(styles.margin(QStringLiteral("ts3li"), StyleItem::MarginLeft), indent) << "the indent follows the font";
    EXPECT_TRUE(styles.fixStyleSheetMargins(0.7, font));
    // The step from 1.5 to 0.7 starts again from the unzoomed margins: h1 gives 12, whereas 27 *
    // 0.7 would give 18. The larger font leaves these margins alone, unlike the indent of ts3li.
    for (const Case& c : cases)
        EXPECT_EQ(styles.margin(QString::fromLatin1(c.tag), c.which), c.at07) << c.tag;
    EXPECT_EQ(styles.item(QStringLiteral("no-such-tag")), nullptr);
}

TEST(RichTextTest, IntegerSquareRootsAreExactUpToTheLargestUnsigned)
{
    // The cases sit at the edges of perfect squares: 32768 squared is 1073741824, so one less must
    // give 32767. The largest unsigned is one below 65536 squared and gives 65535.
    const std::pair<unsigned, int> cases[] = {{0, 0}, {3, 1}, {4, 2}, {1073741823u, 32767}, {4294967295u, 65535}, {1073741824u, 32768}};
    for (auto [n, root] : cases)
        EXPECT_EQ(RichText::qt_int_sqrt(n), root) << n;
    for (unsigned n = 0; n < 5000; n += 7) {
        const auto r = std::uint64_t(RichText::qt_int_sqrt(n));
        // The definition of a rounded-down root: for n = 7 the root is 2, since 4 <= 7 and 9 > 7.
        EXPECT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << n;
    }
}

QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor's format is that of the character before it, so the cursor goes one past the
    // character asked for. The const_cast is there only because QTextCursor takes a non-const
    // document. Nothing is changed through it.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(RichTextTest, AnElementIsTheRunOfItsKxidAndRestylingTouchesOnlyIt)
{
    RichText rt;
    // The text is abcde, with bc at 1 and 2 and e at 4 under the same number. An element is one
    // unbroken run, so the later e does not belong to it.
    rt.setText(QStringLiteral("a<a name=\"kxid=3  index=0 facet=x edit=2\">bc</a>d<a name=\"kxid=3 \">e</a>"));
    ASSERT_EQ(rt.textDocument->blockCount(), 1);
    int paragraph = -1, index = -1, edit = -1;
    EXPECT_EQ(rt.getElementValue(3, &paragraph, &index, &edit), QStringLiteral("bc"));
    EXPECT_EQ(paragraph, 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(edit, 2);
    paragraph = 9;
    EXPECT_EQ(rt.getElementValue(4, &paragraph, &index, &edit), QString());
    EXPECT_EQ(paragraph, 9) << "written only when found";
    // Unlike the paragraph, the index is written on a miss: it held 1 from the call before and is
    // now 0.
    EXPECT_EQ(index, 0);
    // The out-parameters may be null, and a negative number finds nothing.
    EXPECT_EQ(rt.getElementValue(-1, nullptr, nullptr, nullptr), QString());

    EXPECT_EQ(rt.modifyAnchorStyle(3, 3, 1), 1);
    // Attribute 3 is the underline. The e at position 4 stays plain although it carries the same
    // number.
    const bool underlined[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(formatAt(*rt.textDocument, i).fontUnderline(), underlined[i]) << i;
    const QString before = rt.textDocument->toHtml();
    // An attribute the call does not know still answers 1, because the element exists, but the
    // document is left as it was. A missing element answers 0.
    EXPECT_EQ(rt.modifyAnchorStyle(3, 7, 1), 1);
    EXPECT_EQ(rt.textDocument->toHtml(), before);
    EXPECT_EQ(rt.modifyAnchorStyle(4, 3, 1), 0);
    EXPECT_EQ(rt.modifyAnchorStyle(3, 2, 0xFF0000), 1);
    // Attribute 2 takes the colour as red, green, blue in one number.
    EXPECT_EQ(formatAt(*rt.textDocument, 2).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(*rt.textDocument, 2).fontUnderline(), true) << "other attributes stay";
    EXPECT_EQ(formatAt(*rt.textDocument, 3).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(rt.modifyAnchorStyle(3, 0, 1), 1);
    EXPECT_EQ(formatAt(*rt.textDocument, 1).fontWeight(), QFont::Bold);
}

// What the reader makes of markup: the document's text and how its characters look.
TEST(RichTextTest, TheReaderKeepsTextDropsWhatItDoesNotKnowAndNamesEveryAnchoredCharacter)
{
    struct Case {
        const char16_t* markup;
        const char16_t* plain;
    };
    // Blank runs shrink to one space and leading ones vanish, except in pre. A < followed by a
    // blank is text, as are an unknown entity and a lone &. A comment runs to its --> and swallows
    // tags on the way. A closing tag without an opening is dropped.
    const Case cases[] = {
        {u"a  b\n\tc", u"a b c"},
        {u"  lead", u"lead"},
        {u"a<unknown x=1>b</unknown>c", u"abc"},
        {u"a<img src=\"x.png\">b", u"ab"},
        {u"&lt;&gt;&amp;&quot;&#65;&#x1F600;&nbsp;&bogus;&", u"<>&\"A\U0001F600\u00A0&bogus;&"},
        {u"a < b > c", u"a < b > c"},
        {u"x<br>y", u"x\u2028y"},
        {u"<p>one</p><p>two</p>", u"one\u2029two"},
        {u"t<head><title>hidden</title></head>u", u"tu"},
        {u"<pre>a  b\nc</pre>", u"a  b\u2028c"},
        {u"a<!-- note <b> -->b", u"ab"},
        {u"<ts3li>1</ts3li><ts3li>2</ts3li>", u"1\u20292"},
        {u"<nobr>a b</nobr>", u"a\u00A0b"},
        {u"a</b>b", u"ab"},
    };
    for (const Case& c : cases) {
        RichText rt;
        rt.setText(QString::fromUtf16(c.markup));
        // The raw text keeps U+2028, U+2029 and the no-break space, which toPlainText would turn
        // into ordinary line breaks and blanks.
        EXPECT_EQ(rt.textDocument->toRawText(), QString::fromUtf16(c.plain)) << QString::fromUtf16(c.markup).toStdString();
    }

    RichText rt;
    rt.setText(QStringLiteral("<font color=#ff0000>r<a name=\"kxid=1 i=&amp;\">an<b>ch</b></a></font>A<ts3ind>1</ts3ind><ts3exp>2</ts3exp>"));
    const QTextDocument& d = *rt.textDocument;
    // The text is ranchA12, so positions 1 to 4 are the anchored anch. The name sits on each of
    // these characters, across the change to bold at position 3, and its entity is decoded.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(formatAt(d, i).anchorNames(), QStringList(QStringLiteral("kxid=1 i=&"))) << i;
        EXPECT_EQ(formatAt(d, i).foreground().color(), QColor(255, 0, 0)) << "anchors keep the colour around them";
        EXPECT_FALSE(formatAt(d, i).fontUnderline());
    }
    EXPECT_TRUE(formatAt(d, 0).anchorNames().isEmpty());
    EXPECT_TRUE(formatAt(d, 5).anchorNames().isEmpty());
    EXPECT_EQ(formatAt(d, 3).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(d, 6).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(d, 7).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(d, 7).fontFamilies().toStringList(), QStringList(KX3StyleSheet::defaultFont));
    // The position counts from the start of the given paragraph. Index 2 is inside the anchor and
    // index 5, the A, is just past it.
    EXPECT_EQ(rt.anchorNameAt(0, 2), QStringLiteral("kxid=1 i=&"));
    EXPECT_EQ(rt.anchorNameAt(0, 5), QString());
}

TEST(RichTextTest, BlocksTakeTheirMarginsAndListItemsJoinTheirList)
{
    RichText rt;
    rt.setText(QStringLiteral("<ul><li>a</li><li>b</li></ul><blockquote><blockquote>c</blockquote></blockquote><ts3li>d</ts3li>"));
    const QTextDocument& d = *rt.textDocument;
    // Four blocks: the two list items, the inner quotation and the ts3li. The outer quotation adds
    // no block of its own.
    ASSERT_EQ(d.blockCount(), 4);
    QTextBlock a = d.begin();
    QTextBlock b = a.next();
    ASSERT_NE(a.textList(), nullptr);
    EXPECT_EQ(a.textList(), b.textList());
    EXPECT_EQ(a.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(a.blockFormat().leftMargin(), 40);
    // The list's vertical margins go to its ends: the top margin to the first item, the bottom
    // margin to the last.
    EXPECT_EQ(a.blockFormat().topMargin(), 12);
    EXPECT_EQ(b.blockFormat().bottomMargin(), 12);
    EXPECT_EQ(b.next().blockFormat().leftMargin(), 80) << "nested margins add up";
    EXPECT_EQ(b.next().next().blockFormat().leftMargin(), 20);
    EXPECT_EQ(b.next().next().blockFormat().textIndent(), -20);
}

TEST(RichTextTest, NestingBeyondTheBoundIsIgnoredAndTheTextKept)
{
    const int depth = 100000;
    RichText rt;
    rt.setText(QStringLiteral("<b>").repeated(depth) + QStringLiteral("deep") + QStringLiteral("</b>").repeated(depth) + QStringLiteral("x"));
    EXPECT_EQ(rt.plainText(), QStringLiteral("deepx"));
    // Position 0 is the d of deep and position 4 the x after the closings. The openings within the
    // bound count, and the surplus closings must not leave a bold behind.
    EXPECT_EQ(formatAt(*rt.textDocument, 0).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(*rt.textDocument, 4).fontWeight(), QFont::Bold) << "every bold closed";
    // Just inside the bound, closings still match their openings.
    rt.setText(QStringLiteral("<i>").repeated(kMaxNesting) + QStringLiteral("a") + QStringLiteral("</i>").repeated(kMaxNesting) + QStringLiteral("b"));
    EXPECT_TRUE(formatAt(*rt.textDocument, 0).fontItalic());
    EXPECT_FALSE(formatAt(*rt.textDocument, 1).fontItalic());
}

TEST(RichTextTest, WrittenBackADocumentGivesTheMarkupItWasReadFrom)
{
    const char16_t* cases[] = {
        u"plain",
        u"A<ts3ind>1</ts3ind> = <a name=\"kxid=2  index=0 facet=x\"><ts3num>2</ts3num></a>",
        u"<p align=center>one <b>two</b></p><p>three<br>four</p>",
        u"<ts3li><nobr>&#x25B6; <font color=#00ff00>x &amp; &lt;y&gt;</font></nobr></ts3li><ts3li>z</ts3li>",
        u"a&nbsp;b",
    };
    for (const char16_t* c : cases) {
        RichText rt;
        rt.setText(QString::fromUtf16(c));
        // The written markup may spell things differently from the source, for example a character
        // reference. It is therefore read again: the text must be equal, and writing a second time
        // must give the same string.
        const QString written = writeRichText(*rt.textDocument);
        RichText again;
        again.setText(written);
        EXPECT_EQ(again.textDocument->toRawText(), rt.textDocument->toRawText()) << written.toStdString();
        EXPECT_EQ(writeRichText(*again.textDocument), written);
    }
    RichText rt;
    rt.setText(QString::fromUtf16(cases[1]));
    // This case must match to the letter, including the anchor name with its double blank, because
    // elements are found again by that name.
    EXPECT_EQ(writeRichText(*rt.textDocument), QString::fromUtf16(cases[1]));
}

} // namespace
} // namespace deqt::test
