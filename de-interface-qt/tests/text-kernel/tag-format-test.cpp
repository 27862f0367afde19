/*
 * Exercises the functions that read, write and convert markup elements in a QString, along with
 * the helpers for cursor offsets, escaping, anchor lookup and decimal parsing. Tables of inputs
 * pass through one function at a time, and the outcome is judged by the return value together with
 * what the function wrote to its output parameters. Reading comes first, then writing with a
 * read-back, then the conversion of anchors in place, where a counter pointer chooses between
 * numbering and stripping.
 */
#include "text-kernel/tag-format.h"
#include "text-kernel/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace deqt::test {
namespace {

using tk::Attributes;

// A row without attributes must be refused, and its content field is then not compared: the reader
// has to leave the content empty.
struct Element {
    const char16_t* markup;
    // None: malformed.
    std::optional<Attributes> attributes;
    const char16_t* content;
};

TEST(TagFormatTest, TheElementReaderTakesWellFormedElementsAndRefusesMalformedOnes)
{
    const QString x = QStringLiteral("x");
    // Rules shown by the rows: runs of blanks in a quoted value shrink to one, a repeated key
    // keeps its last value, and entities stay undecoded. The first closing tag ends an element
    // even when another opening lies inside, so the nested row's content keeps the inner opening
    // as plain text.
    const Element cases[] = {
        {u"<t3object index=0 facet=x></t3object>", Attributes{{"index", "0"}, {"facet", x}}, u""},
        {u"<t3object  index = \"0\"   facet=x  ></t3object>", Attributes{{"index", "0"}, {"facet", x}}, u""},
        {u"<t3object index=\"a   b\">c</t3object>", Attributes{{"index", "a b"}}, u"c"},
        {u"<t3object index=1 index=2></t3object>", Attributes{{"index", "2"}}, u""},
        {u"<t3object index=&lt;></t3object>", Attributes{{"index", "&lt;"}}, u""},
        {u"<t3object index=0>a<t3object index=1>b</t3object>c</t3object>", Attributes{{"index", "0"}}, u"a<t3object index=1>b"},
        {u"<t3object></t3object>", Attributes{}, u""},
        {u"<t3objectx a=1></t3objectx>", Attributes{{"a", "1"}}, u""},
        {u"<t3object index=0 facet>x</t3object>", std::nullopt, u""},
        {u"<t3object index=>x</t3object>", std::nullopt, u""},
        {u"<t3object index=\"0>x</t3object>", std::nullopt, u""},
        {u"<t3object index=\"\">x</t3object>", std::nullopt, u""},
        {u"<t3object =0></t3object>", std::nullopt, u""},
        {u"<t3object index=0>x", std::nullopt, u""},
        {u"<t3object index=0", std::nullopt, u""},
    };
    for (const Element& c : cases) {
        const QString markup = QString::fromUtf16(c.markup);
        // Both outputs start with old data, so a reader that adds to them, or returns early
        // without clearing them, fails here.
        Attributes attributes{{"stale", "1"}};
        QString content = QStringLiteral("stale");
        qsizetype end = -1;
        const bool read = tk::resolveTag(markup, 0, attributes, &content, &end);
        // Has to be an ASSERT: if a malformed row were read, the code below would dereference an
        // empty optional.
        ASSERT_EQ(read, c.attributes.has_value()) << markup.toStdString();
        if (!read) {
            EXPECT_TRUE(content.isEmpty());
            EXPECT_FALSE(attributes.contains(QStringLiteral("stale")));
            continue;
        }
        EXPECT_EQ(attributes, *c.attributes) << markup.toStdString();
        EXPECT_EQ(content, QString::fromUtf16(c.content)) << markup.toStdString();
        // The nested row is left out because text follows its end; its position is checked after
        // the loop.
        if (!content.contains(u'<')) {
            EXPECT_EQ(end, markup.size() - 1) << markup.toStdString();
        }
    }
    // The first element's end is the markup's last character; the nested one's its first closing.
    qsizetype end = 0;
    Attributes a;
    QString content;
    const QString nested = QStringLiteral("<t3object index=0>a<t3object index=1>b</t3object>c</t3object>");
    ASSERT_TRUE(tk::resolveTag(nested, 0, a, &content, &end));
    // The end is inclusive. The first closing starts at 38 and has 11 characters, so its last one
    // is at 38 + 10 = 48.
    EXPECT_EQ(end, nested.indexOf(QStringLiteral("</t3object>")) + 10);
    EXPECT_FALSE(tk::resolveTag(nested, 1, a, &content, &end)) << "no element starts there";
    // A start one past the last character is refused, here with a null content pointer.
    EXPECT_FALSE(tk::resolveTag(nested, nested.size(), a, nullptr, &end));
}

TEST(TagFormatTest, TheWriterSortsKeysAndConvertersNumberOrStripAnchors)
{
    // The keys are listed out of alphabetical order, so the expected string shows that the writer
    // sorts them.
    const Attributes attributes{{"index", "0"}, {"facet", "x"}, {"precision", "2"}, {"approx", "1"}};
    EXPECT_EQ(tk::buildTag(QStringLiteral("t3object"), attributes, QString()),
              QStringLiteral("<t3object approx=1 facet=x index=0 precision=2></t3object>"));
    // Written and read again, an element is the same.
    Attributes read;
    QString content;
    ASSERT_TRUE(tk::resolveTag(tk::buildTag(QStringLiteral("t3object"), attributes, QStringLiteral("c")), 0, read, &content, nullptr));
    EXPECT_EQ(read, attributes);
    EXPECT_EQ(content, QStringLiteral("c"));

    // A null result leaves the markup unchecked after a failed conversion; counterAfter counts for
    // numbered rows alone.
    struct Case {
        const char16_t* markup;
        int counterBefore;
        bool numbered;
        bool converted;
        const char16_t* result;
        int counterAfter;
    };
    // The counter is raised before use, so 2 gives kxid=3. An anchor without its closing has
    // already used a number when the conversion fails (0 becomes 1), while an opening cut off
    // before its '>' has not.
    const Case cases[] = {
        {u"x<t3anchor index=0 facet=x edit=1>2</t3anchor>", 2, true, true, u"x<a name=\"kxid=3  index=0 facet=x edit=1\">2</a>", 3},
        {u"<t3anchor index=0 facet=x>1</t3anchor>, <t3anchor index=0 facet=y>2</t3anchor>", 0, true, true,
         u"<a name=\"kxid=1  index=0 facet=x\">1</a>, <a name=\"kxid=2  index=0 facet=y\">2</a>", 2},
        {u"<t3anchor index=0 facet=x>1</t3anchor>, <t3anchor index=0 facet=y>2</t3anchor>", 0, false, true, u"1, 2", 0},
        {u"<t3anchor index=a&b>x</t3anchor>", 0, true, true, u"<a name=\"kxid=1  index=a&amp;b\">x</a>", 1},
        {u"<t3anchor index=0>1", 0, true, false, nullptr, 1},
        {u"<t3anchor index=0", 0, true, false, nullptr, 0},
        // Removing tags joins text into an opening that is converted too.
        {u"<t3an<t3anchor></t3anchor>chor>y</t3anchor>", 0, false, true, u"y", 0},
    };
    for (const Case& c : cases) {
        QString markup = QString::fromUtf16(c.markup);
        int counter = c.counterBefore;
        // The markup is changed in place, hence the message builds the input again from the row.
        EXPECT_EQ(tk::makeUniqueAnchor(markup, QStringLiteral("t3anchor"), c.numbered ? &counter : nullptr), c.converted)
            << QString::fromUtf16(c.markup).toStdString();
        if (c.result) {
            EXPECT_EQ(markup, QString::fromUtf16(c.result));
        }
        if (c.numbered) {
            EXPECT_EQ(counter, c.counterAfter);
        }
    }

    // The way back from rendered to stored form drops the kxid and the visible text. An anchor
    // that isn't closed ends at the enclosing </p> or at the end of the text.
    EXPECT_EQ(Text::makeTextString(QStringLiteral("<a name=\"kxid=4 index=2 facet=desc\">Point A</a> is")),
              QStringLiteral("<t3object index=2 facet=desc></t3object> is"));
    EXPECT_EQ(Text::makeTextString(QStringLiteral("<p><a name=\"kxid=1 index=0\">x</p><a name=\"kxid=2 index=1\">y")),
              QStringLiteral("<p><t3object index=0></t3object></p><t3object index=1></t3object>"));
}

TEST(TagFormatTest, CursorOffsetsCountTheTypedSubscriptsBeforeAPosition)
{
    const QString typed = QStringLiteral("x_AB+y_C");
    struct Case {
        int position;
        bool fromDisplayed;
        int offset;
    };
    // Typed positions 1 and 2, on either side of the first underscore, both show as displayed 1 (1
    // - 0 and 2 - 1). From displayed 1 the offset leads past the underscore, to typed 2.
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 1}, {6, false, 1}, {7, false, 2}, {8, false, 2},
                          {0, true, 0},  {1, true, 1},  {4, true, 1},  {5, true, 2},  {6, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(tk::getCursorOffset(typed, c.position, c.fromDisplayed), c.offset) << c.position << " " << c.fromDisplayed;
    // Displayed plus offset is typed, for every displayed position of the text.
    const QString displayed = QStringLiteral("xAB+yC");
    // Runs up to and including size(), since a cursor can stand after the last character: 6 + 2 =
    // 8. The round trip starts from displayed positions because two typed ones can share a
    // displayed one.
    for (int p = 0; p <= displayed.size(); ++p) {
        const int t = p + tk::getCursorOffset(typed, p, true);
        EXPECT_EQ(t - tk::getCursorOffset(typed, t, false), p) << p;
    }
}

TEST(TagFormatTest, EscapingTouchesOnlyTheThreeMarkupCharacters)
{
    EXPECT_EQ(tk::escape(QStringLiteral("a<b & \"c\" > 'd'")), QStringLiteral("a&lt;b &amp; \"c\" &gt; 'd'"));
    // Looking for 1 must not stop at kxid=10. The first anchor is 22 characters long, so the
    // second starts at 22.
    EXPECT_EQ(tk::findKxidAnchor(QStringLiteral("<a name=\"kxid=10 i=1\"><a name=\"kxid=1 i=2\">"), 1), 22);
    int value = 0;
    EXPECT_TRUE(tk::toDecimal(QStringLiteral("-12"), &value));
    EXPECT_EQ(value, -12);
    // The last entry is all digits but does not fit a 32-bit int, so overflow is refused like bad
    // syntax.
    for (const char* bad : {"", "x", "1.5", "0x10", "99999999999"})
        EXPECT_FALSE(tk::toDecimal(QString::fromLatin1(bad), &value)) << bad;
}

} // namespace
} // namespace deqt::test
