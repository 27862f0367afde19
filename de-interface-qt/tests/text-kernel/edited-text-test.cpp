#include "text-kernel/rich-text-reader.h"
#include "text-kernel/text-fixture.h"

namespace deqt::test {
namespace {

using EditedTextTest = TextTest;

// What the document shows, as the markup it was last given.
QString shown(sTKHandle* h)
{
    return writeRichText(*static_cast<Text*>(h)->richText->textDocument);
}

TEST_F(EditedTextTest, TypedTextIsShownStyledWithoutTouchingTheMarkup)
{
    values[{0, L"x"}] = L"3";
    const wchar_t* label = L"A<ts3ind>1</ts3ind> <t3object index=0 facet=x></t3object>";
    struct Case {
        const wchar_t* typed;
        int mode;
        const wchar_t* display;
    };
    const Case cases[] = {
        {L"P12", -2, L"P<ts3ind>12</ts3ind>3"},
        {L"a<b", -2, L"a&lt;b3"},
        {L"x2y10", -2, L"x<ts3ind>2</ts3ind>y<ts3ind>10</ts3ind>3"},
        {L"x_max + 1", -3, L"x<ts3ind>max</ts3ind>&nbsp;+&nbsp;1"},
        {L"ab_cd", -3, L"ab<ts3ind>cd</ts3ind>"},
    };
    for (const Case& c : cases) {
        sTKHandle* h = text(label);
        EXPECT_EQ(TKISetFromEdit(h, c.typed, c.mode), 1) << c.typed;
        RichText expected;
        expected.setText(QString::fromWCharArray(c.display));
        EXPECT_EQ(of(h).richText->textDocument->toRawText(), expected.textDocument->toRawText()) << c.typed;
        EXPECT_EQ(of(h).source, label);
    }
    // Mode -2 keeps the live-object tail as it is stored.
    sTKHandle* h = text(label);
    TKISetFromEdit(h, L"P12", -2);
    EXPECT_EQ(shown(h), QStringLiteral("P<ts3ind>12</ts3ind>3"));
    EXPECT_EQ(TKISetFromRender(h, L"x_max", -3), 0) << "the expression line commits nothing";
    EXPECT_EQ(of(h).source, label);
}

TEST_F(EditedTextTest, AnEditedElementIsShownEscapedInItsOwnAnchor)
{
    values[{0, L"x"}] = L"<t3anchor index=0 facet=x edit=1>3</t3anchor>";
    sTKHandle* h = text(L"x = <t3object index=0 facet=x></t3object>");
    EXPECT_EQ(TKISetFromEdit(h, L"a<b", 1), 1);
    EXPECT_EQ(of(h).richText->plainText(), QStringLiteral("x = a<b"));
    EXPECT_EQ(of(h).richText->getElementValue(1, nullptr, nullptr, nullptr), QStringLiteral("a<b"));
    EXPECT_EQ(TKISetFromEdit(h, L"", 1), 1);
    EXPECT_EQ(of(h).richText->getElementValue(1, nullptr, nullptr, nullptr), QStringLiteral("\u00A0")) << "the anchor stays";
    const QString before = of(h).richText->plainText();
    for (int mode : {2, 0, -1, -4})
        EXPECT_EQ(TKISetFromEdit(h, L"z", mode), 0) << mode;
    EXPECT_EQ(of(h).richText->plainText(), before);
}

TEST_F(EditedTextTest, CommittingAnElementSendsItsOwnIndexAndFacet)
{
    // The text's own anchor comes first; the values' anchors are numbered before it, 1 to 9,
    // so that it is anchor 10 and written before anchor 1.
    std::wstring markup = L"<t3anchor index=50 facet=own>T</t3anchor>";
    for (int i = 1; i <= 9; ++i) {
        const std::wstring facet = L"f" + std::to_wstring(i);
        values[{i, facet}] = L"<t3anchor index=" + std::to_wstring(i) + L" facet=" + facet + L" edit=1>v</t3anchor>";
        markup += L" <t3object index=" + std::to_wstring(i) + L" facet=" + facet + L"></t3object>";
    }
    sTKHandle* h = text(markup.c_str());
    ASSERT_TRUE(rendered(h)->indexOf(QStringLiteral("kxid=10 ")) < rendered(h)->indexOf(QStringLiteral("kxid=1 ")));
    of(h).update();
    EXPECT_EQ(TKISetFromRender(h, L"4.5", 1), 1);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].index, 1);
    EXPECT_EQ(sets[0].facet, L"f1");
    EXPECT_EQ(sets[0].text, L"4.5");
    EXPECT_EQ(TKICheckUptodate(h), 0);

    of(h).update();
    setAnswer = 0;
    EXPECT_EQ(TKISetFromRender(h, L"x", 10), 0) << "the owner refused";
    EXPECT_EQ(sets.back().index, 50);
    EXPECT_EQ(TKICheckUptodate(h), 1);
    EXPECT_EQ(TKISetFromRender(h, L"x", 11), 0) << "no such element";
    EXPECT_EQ(sets.size(), 2u);
}

TEST_F(EditedTextTest, CommittingTheWholeTextOrALabelStoresMarkup)
{
    sTKHandle* h = text(L"old <t3object index=0 facet=x></t3object>");
    EXPECT_EQ(TKISetFromRender(h, L"new A1 <t3object index=0 facet=x></t3object>", -2), 1);
    EXPECT_EQ(of(h).source, L"new A<ts3ind>1</ts3ind> <t3object index=0 facet=x></t3object><t3object index=0 facet=x></t3object>");
    sTKHandle* plain = text(L"old");
    EXPECT_EQ(TKISetFromRender(plain, L"B2", -2), 1);
    EXPECT_EQ(of(plain).source, L"B<ts3ind>2</ts3ind>");
    EXPECT_EQ(TKISetFromRender(plain, L"<b>x</b> <a name=\"kxid=4 index=2 facet=desc\">Point A</a>", -1), 1);
    EXPECT_EQ(of(plain).source, L"<b>x</b> <t3object index=2 facet=desc></t3object>");
    EXPECT_EQ(TKICheckUptodate(plain), 0);
}

} // namespace
} // namespace deqt::test
