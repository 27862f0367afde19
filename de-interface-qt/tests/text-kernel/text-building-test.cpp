/*
 * Renders markup against the fixture's scripted owner and compares the result. A test fills the
 * owner's answers, creates a text and asks for its render form; live objects are then replaced by
 * answers, anchors numbered and expressions split into styled runs. The recorded requests show
 * what the owner was asked, and they pile up until a test clears them. The last test calls the
 * expression styling directly, without a text.
 */
#include "text-kernel/text-building.h"
#include "text-kernel/text-fixture.h"

namespace deqt::test {
namespace {

using TextBuildingTest = TextTest;

TEST_F(TextBuildingTest, LiveObjectsShowTheirOwnersAnswerOrTheirContent)
{
    // No answer means the owner returns 0 and the element's own content stays; an empty answer is
    // still an answer and replaces that content.
    struct Case {
        const wchar_t* source;
        std::optional<std::wstring> answer;
        const wchar_t* rendered;
        int asked;
    };
    // The rows keep a pointer into this string, so it has to outlive the table.
    const std::wstring length = L"Length: <t3object index=0 facet=x precision=2></t3object> cm";
    // An element with a missing or non-numeric index shows its content without asking the owner.
    // Two equal elements cost two requests, so one answer isn't reused for the other.
    const Case cases[] = {
        {length.c_str(), L"3.25", L"Length: 3.25 cm", 1},
        {length.c_str(), std::nullopt, L"Length:  cm", 1},
        {L"Length: <t3object index=0 facet=x precision=2>?</t3object> cm", std::nullopt, L"Length: ? cm", 1},
        {L"Length: <t3object index=0 facet=x precision=2>?</t3object> cm", L"", L"Length:  cm", 1},
        {L"<t3object facet=x>?</t3object>", L"3", L"?", 0},
        {L"<t3object index=a facet=x>?</t3object>", L"3", L"?", 0},
        {L"<t3object index=0 facet=x>?</t3object><t3object index=0 facet=x></t3object>", L"7", L"77", 2},
    };
    for (const Case& c : cases) {
        // The fixture's members outlast a row: uncleared, the second row would find the first
        // row's 3.25.
        values.clear();
        requests.clear();
        if (c.answer)
            values[{0, L"x"}] = *c.answer;
        sTKHandle* h = text(c.source);
        const auto r = rendered(h);
        ASSERT_TRUE(r) << c.source;
        EXPECT_EQ(wide(*r), c.rendered) << c.source;
        EXPECT_EQ(int(requests.size()), c.asked) << c.source;
    }
    // What the owner is asked: index, facet, precision, and approx unless it is 0.
    requests.clear();
    text(L"<t3object index=4 facet=eqn precision=3 approx=0></t3object><t3object index=5></t3object>"
         L"<t3object index=6 precision=z approx=q></t3object>");
    rendered(handles.back());
    // A missing facet arrives as an empty string; a missing or unreadable precision becomes 0, and
    // approx becomes true.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].index, 4);
    EXPECT_EQ(requests[0].facet, L"eqn");
    EXPECT_EQ(requests[0].precision, 3);
    EXPECT_FALSE(requests[0].approx);
    EXPECT_EQ(requests[1].facet, L"");
    EXPECT_EQ(requests[1].precision, 0);
    EXPECT_TRUE(requests[1].approx);
    EXPECT_EQ(requests[2].precision, 0);
    EXPECT_TRUE(requests[2].approx);
}

TEST_F(TextBuildingTest, AnchorsAreNumberedValuesFirstAndTheEditFormMakesEachObjectOneAnchor)
{
    values[{0, L"coords"}] = L"<ts3ex>(<t3anchor index=0 facet=x edit=1>1</t3anchor>, <t3anchor index=0 facet=y edit=1>2</t3anchor>)</ts3ex>";
    sTKHandle* h = text(L"<t3anchor index=9 facet=desc>P</t3anchor> = <t3object index=0 facet=coords></t3object>");
    int counter = 0;
    const auto r = rendered(h, &counter);
    ASSERT_TRUE(r);
    // The two anchors inside the owner's value take 1 and 2 before the text's own anchor takes 3,
    // although that one stands first.
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(wide(*r), L"<a name=\"kxid=3  index=9 facet=desc\">P</a> = <ts3nor>(</ts3nor><a name=\"kxid=1  index=0 facet=x edit=1\">"
                        L"<ts3num>1</ts3num></a><ts3num>,</ts3num><ts3nor> </ts3nor><a name=\"kxid=2  index=0 facet=y edit=1\">"
                        L"<ts3num>2</ts3num></a><ts3nor>)</ts3nor>");
    // Rebuilt, the numbers are the same.
    int again = 0;
    EXPECT_EQ(rendered(h, &again), r);

    int editCounter = 4;
    // Inner anchors and the text's own anchor lose their tags and use no numbers; the object as a
    // whole takes 4 + 1 = 5. Without the inner anchors to split them, "1" and "," join in one
    // number run.
    const auto e = of(h).makeRenderString(of(h).sourceText(), &editCounter, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(editCounter, 5);
    EXPECT_EQ(wide(*e), L"P = <a name=\"kxid=5  facet=coords index=0\"><ts3nor>(</ts3nor><ts3num>1,</ts3num><ts3nor> </ts3nor>"
                        L"<ts3num>2</ts3num><ts3nor>)</ts3nor></a>");

    // The plain form has no anchors.
    const auto plain = of(h).makeRenderString(of(h).sourceText(), nullptr, false);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->contains(QStringLiteral("<a ")));
}

TEST_F(TextBuildingTest, MalformedElementsEmptyTheTextOrTheValue)
{
    sTKHandle* malformed = text();
    // Set directly, because text() expects the parser to accept its markup. One malformed element
    // voids the whole text, the well-formed one before it included.
    of(malformed).source = L"a<t3object index=0 facet=x></t3object>b<t3object index=>";
    EXPECT_FALSE(rendered(malformed).has_value());
    // A malformed object in the value empties the value, whereas the unclosed anchor below brings
    // back the element's content "c".
    values[{0, L"x"}] = L"<t3object index=>";
    EXPECT_EQ(rendered(text(L"a<t3object index=0 facet=x>c</t3object>b")), QStringLiteral("ab"));
    values[{0, L"x"}] = L"<t3anchor index=0>unclosed";
    EXPECT_EQ(rendered(text(L"a<t3object index=0 facet=x>c</t3object>b")), QStringLiteral("acb"));
    // An expression without its end stops the styling there.
    EXPECT_EQ(rendered(text(L"<ts3ex>x</ts3ex> <ts3ex>y")), QStringLiteral("<ts3var>x</ts3var> <ts3ex>y"));
}

TEST_F(TextBuildingTest, ValuesInsideValuesResolveAndAValueNamingItselfEndsEmpty)
{
    values[{0, L"x"}] = L"3.25";
    values[{1, L"label"}] = L"AB = <t3object index=0 facet=x></t3object> cm";
    EXPECT_EQ(rendered(text(L"[<t3object index=1 facet=label></t3object>]")), QStringLiteral("[AB = 3.25 cm]"));

    values[{2, L"self"}] = L"again <t3object index=2 facet=self></t3object>";
    requests.clear();
    EXPECT_EQ(rendered(text(L"a<t3object index=2 facet=self>?</t3object>b")), QStringLiteral("ab"));
    // One request comes from the text itself, then one for each permitted nesting level. At the
    // limit the whole value turns empty, "again" included.
    EXPECT_EQ(int(requests.size()), 1 + tk::kMaxNestedValues);
}

TEST_F(TextBuildingTest, ExpressionsAreStyledCharacterByCharacter)
{
    // A caret takes a following number, sign included, as exponent; before a letter it leaves an
    // empty exponent, and at the end it stays as text. Complete tags pass through between runs,
    // and an unfinished tag is copied unstyled.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"2x^2-3,5", u"<ts3num>2</ts3num><ts3var>x</ts3var><ts3exp>2</ts3exp><ts3num>-3,5</ts3num>"},
        {u"a^-2", u"<ts3nor>a</ts3nor><ts3exp>-2</ts3exp>"},
        {u"a^b", u"<ts3nor>a</ts3nor><ts3exp></ts3exp><ts3nor>b</ts3nor>"},
        {u"a^", u"<ts3nor>a^</ts3nor>"},
        {u"y<br>z", u"<ts3var>y</ts3var><br><ts3var>z</ts3var>"},
        {u"1<a", u"<ts3num>1</ts3num><a"},
        {u"90\u00B0", u"<ts3num>90\u00B0</ts3num>"},
        {u"", u""},
    };
    for (auto [expression, styled] : cases)
        EXPECT_EQ(tk::beautifyExpression(QString::fromUtf16(expression)), QString::fromUtf16(styled));
}

} // namespace
} // namespace deqt::test
