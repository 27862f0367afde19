/*
 * Checks the text kernel's C-style calls that set and read labels, change attributes of embedded
 * elements, insert markup and produce HTML. The tests compare the stored source reached through
 * of(h) with what the calls write to an output stream. The written() helper yields the streamed
 * text and a number that is 0 where nothing was written, and can also hand out the call's own
 * answer. Across these calls 1 means done or found, 0 nothing found, and -1 unusable arguments or
 * markup.
 */
#include "text-kernel/text-fixture.h"

namespace deqt::test {
namespace {

using LabelsTest = TextTest;

TEST_F(LabelsTest, ALabelIsStoredEscapedWithSubscriptsAndReadsBackAsTyped)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* stored;
        const wchar_t* readBack;
    };
    const Case cases[] = {
        {L"A1B22", L"A<ts3ind>1</ts3ind>B<ts3ind>22</ts3ind>", L"A1B22"},
        {L"P1 = <t3object index=0 facet=x></t3object>", L"P<ts3ind>1</ts3ind> = <t3object index=0 facet=x></t3object>",
         L"P1 = <t3object index=0 facet=x></t3object>"},
        {L"a<b & 2c", L"a&lt;b &amp; 2c", L"a<b & 2c"},
        {L"say \"hi\" > x2", L"say \"hi\" &gt; x<ts3ind>2</ts3ind>", L"say \"hi\" > x2"},
        {L"P\U0001F6001", L"P\U0001F6001", L"P\U0001F6001"},
        {L"12", L"12", L"12"},
        {L"  B7", L"  B<ts3ind>7</ts3ind>", L"B7"},
        {L"\u00E91", L"\u00E91", L"\u00E91"},
    };
    for (const Case& c : cases) {
        // A fresh handle for each row, so no earlier label can influence what is stored.
        sTKHandle* h = text();
        EXPECT_EQ(TKISetLabelText(h, c.typed), 1);
        EXPECT_EQ(of(h).source, c.stored) << c.typed;
        int answer = 0;
        EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetLabelText(h, out); }, &answer), std::make_pair(std::wstring(c.readBack), 1))
            << c.typed;
        EXPECT_EQ(answer, 1);
    }
    // The same text again leaves the document as up to date as it was; an empty one reads nothing.
    sTKHandle* h = text();
    TKISetLabelText(h, L"A1");
    // Without this update the text would already count as out of date, and the check after the
    // repeated label could not tell whether the state was kept.
    of(h).update();
    EXPECT_EQ(TKISetLabelText(h, L"A1"), 1);
    EXPECT_EQ(TKICheckUptodate(h), 1);
    // A null label is accepted and empties the text. That is a change, so the text goes out of
    // date.
    EXPECT_EQ(TKISetLabelText(h, nullptr), 1);
    EXPECT_EQ(TKICheckUptodate(h), 0);
    // Starts at a value the call does not return here, so the 0 below must come from the call.
    int answer = -2;
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetLabelText(h, out); }, &answer).second, 0);
    EXPECT_EQ(answer, 0);
    // With no stream to write to, the answer is -1 rather than the 0 of an empty label.
    EXPECT_EQ(TKIGetLabelText(h, nullptr), -1);
}

TEST_F(LabelsTest, AttributesOfMatchingElementsAreRewrittenOnlyWhereTheyExist)
{
    const wchar_t* two = L"<t3object index=0 facet=x precision=2></t3object><t3object index=1 facet=x precision=2></t3object>";
    struct Case {
        const wchar_t* markup;
        int index;
        const wchar_t* facet;
        const wchar_t* attribute;
        const wchar_t* value;
        int answer;
        const wchar_t* stored;
    };
    // A rewritten element gets its attributes in alphabetical order, so index=1 facet=x turns into
    // facet=x index=1, while elements that do not match keep their spelling. A null facet matches
    // any facet, which changes both elements in the fifth row. A missing attribute is not added
    // and answers 0. Empty names or values, and values holding a blank or >, answer -1.
    const Case cases[] = {
        {two, 1, L"x", L"precision", L"4", 1,
         L"<t3object index=0 facet=x precision=2></t3object><t3object facet=x index=1 precision=4></t3object>"},
        {two, 1, nullptr, L"precision", L"4", 1,
         L"<t3object index=0 facet=x precision=2></t3object><t3object facet=x index=1 precision=4></t3object>"},
        {two, 1, L"y", L"precision", L"4", 0, two},
        {L"<t3object index=0 facet=x></t3object>", 0, nullptr, L"approx", L"0", 0, L"<t3object index=0 facet=x></t3object>"},
        {L"<t3object index=0 facet=x precision=1>c</t3object><t3object index=0 facet=y precision=1></t3object>", 0, nullptr,
         L"precision", L"3", 1, L"<t3object facet=x index=0 precision=3>c</t3object><t3object facet=y index=0 precision=3></t3object>"},
        {two, 0, nullptr, L"precision", L"", -1, two},
        {two, 0, nullptr, L"", L"3", -1, two},
        {two, 0, nullptr, L"precision", L"3 x", -1, two},
        {two, 0, nullptr, L"precision", L"3>", -1, two},
        {L"<t3object index=0 precision=1></t3object><t3object index=>", 0, nullptr, L"precision", L"2", -1,
         L"<t3object index=0 precision=1></t3object><t3object index=>"},
    };
    for (const Case& c : cases) {
        sTKHandle* h = text();
        of(h).source = c.markup;
        EXPECT_EQ(TKISetFacetAttribute(h, c.index, c.facet, c.attribute, c.value), c.answer) << c.markup << " " << c.value;
        // The source is compared after refusals too. In the last row the first element matches,
        // but the broken second one makes the call leave both as they were.
        EXPECT_EQ(of(h).source, c.stored) << c.markup << " " << c.value;
    }

    sTKHandle* h = text(L"<t3object index=0 facet=x precision=2></t3object><t3object index=0 facet=y precision=5></t3object>"
                        L"<t3object index=1 precision=9></t3object>");
    int answer = 0;
    // Two elements have index 0, and without a facet the later one decides: 5 from y, not 2 from
    // x.
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetFacetAttribute(h, 0, nullptr, L"precision", out); }, &answer).first, L"5");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetFacetAttribute(h, 0, L"x", L"precision", out); }).first, L"2");
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetFacetAttribute(h, 0, nullptr, L"approx", out); }, &answer).second, 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(TKIGetFacetAttribute(h, 0, nullptr, L"", nullptr), -1);
}

TEST_F(LabelsTest, InsertionAppendsWithoutAnEditorAndNumbersAfterTheEditorsAnchors)
{
    const wchar_t* markup = L"x = <t3object index=0 facet=x></t3object>";
    sTKHandle* h = text(L"a");
    // Begins with a text that is out of date and then repeats the insertion after an update.
    // Appending must leave either state as it was, so the order 0, 1 matters.
    for (int uptodate : {0, 1}) {
        if (uptodate)
            of(h).update();
        EXPECT_EQ(TKIInsertText(h, markup), 1);
        EXPECT_EQ(TKICheckUptodate(h), uptodate);
    }
    EXPECT_EQ(TKIInsertHTML(h, L"<b>b</b>"), 1);
    EXPECT_EQ(of(h).source, std::wstring(L"a") + markup + markup + L"<b>b</b>");

    // The value the fixture supplies for facet x of object 0. It replaces the live object in the
    // fragment that reaches the editor.
    values[{0, L"x"}] = L"3";
    TestEditor editor;
    // The next element takes the number after the counter: 4 becomes 5, which is both the new
    // counter and the kxid in the inserted anchor.
    editor.anchorCounter = 4;
    TKIAttachEditor(h, &editor);
    EXPECT_EQ(TKIInsertText(h, markup), 1);
    EXPECT_EQ(editor.anchorCounter, 5);
    EXPECT_EQ(TKIInsertText(h, L"<t3object index=>"), 1) << "malformed: nothing inserted";
    EXPECT_EQ(TKIInsertHTML(h, L"<b>&lt;</b>"), 1);
    TKIEndEdit(h, false);
    // Just two fragments arrived, so the malformed one was dropped although its call answered 1.
    // The HTML fragment passes through unchanged, entity included.
    EXPECT_EQ(editor.inserted, QStringList({QStringLiteral("x = <a name=\"kxid=5  facet=x index=0\">3</a>"), QStringLiteral("<b>&lt;</b>")}));
}

TEST_F(LabelsTest, TheHtmlFormShowsValuesAndEachListItemOnALine)
{
    values[{3, L"desc"}] = L"Point A";
    // The anchor keeps its own words, while the live object is replaced by the value set above.
    // Both refer to the same object and facet, which shows the difference.
    sTKHandle* h = text(L"<ts3li><t3anchor index=3 facet=desc>first</t3anchor></ts3li><ts3li><t3object index=3 facet=desc></t3object></ts3li>");
    int answer = 0;
    const std::wstring html = written([&](sDEOutStream* out) { return TKIGetHtmlString(h, out); }, &answer).first;
    EXPECT_EQ(answer, 1);
    EXPECT_NE(html.find(L"first"), std::wstring::npos);
    EXPECT_NE(html.find(L"Point A"), std::wstring::npos);
    // Neither the anchor numbers used for editing nor the kernel's own list tag may appear in the
    // HTML handed out.
    EXPECT_EQ(html.find(L"kxid"), std::wstring::npos);
    EXPECT_EQ(html.find(L"ts3li"), std::wstring::npos);
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKIGetHtmlString(text(), out); }, &answer).second, 0);
    EXPECT_EQ(answer, 0);
}

} // namespace
} // namespace deqt::test
