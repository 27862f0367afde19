/*
 * Exercises helpers that edit or produce text: filling numbered markers, asking an object for a
 * text facet, and writing a font to tree elements and parsing it back. The marker tests run a
 * table of inputs through a function that edits a string in place, then compare both the string
 * and, where it is checked, the answer. The facet test registers a class of its own whose message
 * proc supplies the text. The closing tests pin down the null answers for a plain object.
 */
#include "engine-fixture.h"

#include <string>

namespace de::test {
namespace {

using BaseTextsTest = EngineTest;

// The whole number between the braces must match: with n = 1, "${10}" stays while "${1}" becomes
// "x". A marker with a qualifier, such as "${0:the}", is not matched here, unlike in
// setDescriptionStringArg.
TEST(StringArguments, EveryMarkerOfTheNumberIsReplaced)
{
    struct Case {
        const wchar_t* text;
        int n;
        const wchar_t* value;
        const wchar_t* expected;
        bool replaced;
    };
    const Case cases[] = {
        {L"${0}1", 0, L"Untitled ", L"Untitled 1", true},
        {L"${1} and ${0} and ${1}", 1, L"B", L"B and ${0} and B", true},
        {L"line ${10} ${1}", 1, L"x", L"line ${10} x", true},
        {L"no marker", 0, L"x", L"no marker", false},
        {L"${0", 0, L"x", L"${0", false},
        {L"${0:the}", 0, L"x", L"${0:the}", false},
        {L"${0}", 0, L"${0}", L"${0}", true},
        {L"", 0, L"x", L"", false},
        {L"${-1}", -1, L"m", L"m", true},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        // The answer tells whether a marker was found, not whether the text changed: replacing
        // "${0}" by "${0}" answers true. That case also shows that inserted text is not searched
        // again, which would never end.
        EXPECT_EQ(de::setStringArg(text, c.n, c.value), c.replaced) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(BaseTextsTest, DescriptionArgumentsNameTheObjectByItsIdAndKeepTheQualifier)
{
    sDEObject* owner = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* point = DECreateObject(id::object, owner, nullptr);
    // A fixed id makes the expected texts predictable: argument 0 turns "${0:the_vertex}" into
    // "${-3:the_vertex}", so the marker survives with the object's id in place of the argument
    // number.
    DEAssignSpecificID(point, -3);
    struct Case {
        const wchar_t* text;
        int n;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"line through ${0} and ${1}", 0, L"line through ${-3} and ${1}"},
        {L"${1:the} meets ${1}", 1, L"${-3:the} meets ${-3}"},
        {L"${0:the_vertex}", 0, L"${-3:the_vertex}"},
        {L"${0:unclosed", 0, L"${0:unclosed"},
        {L"${2}", 0, L"${2}"},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        de::setDescriptionStringArg(text, c.n, point);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    std::wstring text = L"${0}";
    EXPECT_FALSE(de::setDescriptionStringArg(text, 0, nullptr));
    EXPECT_EQ(text, L"${0}");
    DEDestroyObject(owner);
}

// Answers for "type" only if the field's index equals the object's own id, so the facet test also
// proves that appendTextFacet fills in that index. Everything else goes to the proc of id::object,
// which the class needs for messages such as create_rep.
int typedProc(sDEObject* object, int message, void* data)
{
    if (message == id::get_text_field) {
        auto* field = static_cast<DEGetTextField*>(data);
        if (std::wstring(field->name) == L"type" && field->index == DEGetID(object)) {
            field->out->putString(field->out->data, L"circle3", 7);
            return 1;
        }
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(BaseTextsTest, ATextFacetIsWhatTheObjectWritesForTheField)
{
    constexpr int typed = 7701;
    ASSERT_GT(DERegisterClass(typed, id::object, 0, typedProc), 0);
    sDEObject* circle = DECreateObject(typed, nullptr, nullptr);
    DEAssignSpecificID(circle, -4);
    std::wstring text = L"tt_insert_this_";
    EXPECT_TRUE(de::appendTextFacet(circle, L"type", text));
    // The facet is appended, so the prefix stays in front. The failing calls below must leave this
    // result untouched.
    EXPECT_EQ(text, L"tt_insert_this_circle3");
    EXPECT_FALSE(de::appendTextFacet(circle, L"desc", text));
    EXPECT_FALSE(de::appendTextFacet(nullptr, L"type", text));
    EXPECT_FALSE(de::appendTextFacet(circle, nullptr, text));
    EXPECT_EQ(text, L"tt_insert_this_circle3");
    DEDestroyObject(circle);
}

TEST_F(BaseTextsTest, AFontIsWrittenAsThreeElementsAndReadBack)
{
    DEFontInfo font{L"Helvetica Neue", 14, 1 | 8};
    sDETreeRep* parent = DECreateTreeRep(id::object, nullptr);
    EXPECT_EQ(de::serializeFont(parent, &font), 1);

    // Must start zeroed, because parseFont releases the family it finds there before storing a new
    // one.
    DEFontInfo read{};
    int consumed = 0;
    for (const sDETreeRep* e = parent->child; e; e = e->next) {
        DEElement element{e->id, e->text};
        // Each element is offered on its own and counts 1 when taken, so a sum of 3 means family,
        // point size and style were each recognised.
        consumed += de::parseFont(&element, &read);
    }
    EXPECT_EQ(consumed, 3);
    ASSERT_NE(read.family, nullptr);
    EXPECT_EQ(std::wstring(read.family), L"Helvetica Neue");
    EXPECT_EQ(read.point, 14);
    EXPECT_EQ(read.style, 9);

    // A second family replaces the first, which parseFont releases.
    DEElement family{id::font_family, L"Times"};
    EXPECT_EQ(de::parseFont(&family, &read), 1);
    EXPECT_EQ(std::wstring(read.family), L"Times");
    // An element that is no part of a font answers 0, while a font element with unusable text, or
    // none, answers a negative number and leaves the earlier value standing.
    DEElement other{id::value, L"1"};
    EXPECT_EQ(de::parseFont(&other, &read), 0);
    DEElement badPoint{id::font_point, L"large"};
    EXPECT_LT(de::parseFont(&badPoint, &read), 0);
    DEElement noStyle{id::font_style, nullptr};
    EXPECT_LT(de::parseFont(&noStyle, &read), 0);
    EXPECT_EQ(read.point, 14);
    EXPECT_LT(de::parseFont(nullptr, &read), 0);
    EXPECT_LT(de::serializeFont(nullptr, &font), 0);
    // The family string is an array that the caller owns after parsing.
    delete[] read.family;
    DEDestroyTreeRep(parent);
}

// Functions of later steps exist, so that modules referring to them load, and fail harmlessly.
TEST_F(BaseTextsTest, FunctionsNotBuiltYetAnswerFailure)
{
    sDEObject* o = DECreateObject(id::object, nullptr, nullptr);
    EXPECT_EQ(de::getMKExpression(o), nullptr);
    DEDestroyObject(o);
}

TEST_F(BaseTextsTest, APlainObjectHasNoLabelAndNoText)
{
    sDEObject* o = DECreateObject(id::object, nullptr, nullptr);
    EXPECT_EQ(de::getNameLabel(o), nullptr);
    EXPECT_EQ(de::getFirstContainingLabel(o), nullptr);
    EXPECT_EQ(de::getLabelTarget(o), nullptr);
    EXPECT_EQ(de::getTextHandle(o), nullptr);
    DEDestroyObject(o);
}

} // namespace
} // namespace de::test
