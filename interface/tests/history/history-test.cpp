// The history class: its options through documents and the pane's messages, the family it owns,
// and the text-field requests its anchors lead to.
#include "interface-fixture.h"

#include "de-test/text-interface-double.h"

#include <cwchar>

namespace ui::test {
namespace {

// Tests the history object alone, in a document without a page, so the options and messages are
// checked without any listed objects.
class HistoryTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        history = make(id::history);
        ASSERT_NE(history, nullptr);
    }

    // The structure is zeroed first, so that a field the history left unset would read as 0 or
    // null. The family in the result is the history's own pointer, not a copy for the caller.
    DEHistoryValues values()
    {
        DEHistoryValues v{};
        EXPECT_EQ(DEProcessMessage(history, id::get_history_values, &v), 1);
        return v;
    }

    // Sends the request that an anchor leads to and returns the raw result: 1 when the field was
    // written, 0 when nobody answers it, -1 on failure. The adapter has to live as long as the
    // stream made from it, so both stay local to the call.
    int textField(int objectId, const wchar_t* field, std::wstring& out)
    {
        DEOutStreamToString toOut(out);
        sDEOutStream stream = toOut.stream();
        DEGetTextField request{};
        request.index = objectId;
        request.name = field;
        request.out = &stream;
        return DEProcessMessage(history, de::id::get_text_field, &request);
    }

    sDEObject* history = nullptr;
};

// The options are checked on three levels: as values, as written elements and after a round trip
// through a tree.
TEST_F(HistoryTest, OptionsAndFontComeBackFromASavedDocument)
{
    const DEHistoryValues zero = values();
    EXPECT_EQ(zero.syntheticFilter + zero.hiddenFilter + zero.shortDesc + zero.wordwrap + zero.font.point, 0);
    EXPECT_EQ(zero.font.family, nullptr);
    DEHistoryValues given{1, 0, 1, {L"Sans", 10, 2}, 1};
    ASSERT_EQ(DEProcessMessage(history, id::set_history_values, &given), 1);

    // Clearing the defined state suppresses the writing but does not lose the options, since they
    // are written once the state is set again.
    DESetObjectStateBits(history, DE_STATE_DEFINED, 0);
    EXPECT_TRUE(serializeElements(history).elements.empty()) << "an undefined history writes no options";
    DESetObjectStateBits(history, DE_STATE_DEFINED, DE_STATE_DEFINED);
    const Serialized written = serializeElements(history);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"synthetic_filter", L"1"}, {L"hidden_filter", L"0"}, {L"short_desc", L"1"},
        {L"wordwrap", L"1"},         {L"font_family", L"Sans"}, {L"font_point", L"10"},
        {L"font_style", L"2"}};
    // The size is asserted so that the range of seven elements exists. Further elements may
    // follow, but these have to come first and in this order; an option of 0 is written as well.
    ASSERT_GE(written.elements.size(), expected.size());
    EXPECT_EQ(std::vector(written.elements.begin(), written.elements.begin() + std::ptrdiff_t(expected.size())), expected);

    sDETreeRep* tree = DESerializeObject(history);
    ASSERT_NE(tree, nullptr);
    sDEObject* reloaded = DEParseObject(tree, documentObject, 0);
    // The tree is gone before the values are read, so the family of the reloaded history cannot
    // depend on it.
    DEDestroyTreeRep(tree);
    ASSERT_NE(reloaded, nullptr);
    DEHistoryValues back{};
    ASSERT_EQ(DEProcessMessage(reloaded, id::get_history_values, &back), 1);
    EXPECT_EQ(back.syntheticFilter, 1);
    EXPECT_EQ(back.hiddenFilter, 0);
    EXPECT_EQ(back.shortDesc, 1);
    EXPECT_EQ(back.wordwrap, 1);
    ASSERT_NE(back.font.family, nullptr);
    EXPECT_STREQ(back.font.family, L"Sans");
    EXPECT_EQ(back.font.point, 10);
    EXPECT_EQ(back.font.style, 2);

    // Text that is not a number is refused with -1, and so is a message sent without its data.
    EXPECT_EQ(parseElement(history, id::wordwrap, L"x"), -1);
    EXPECT_EQ(parseElement(history, id::font_point, L"x"), -1);
    EXPECT_EQ(DEProcessMessage(history, de::id::parse_element, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(history, id::get_history_values, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(history, id::set_history_values, nullptr), -1);
}

// The caller's buffer is changed after the call to show that the history does not refer to it.
TEST_F(HistoryTest, TheHistoryOwnsACopyOfItsFamily)
{
    wchar_t family[] = L"Serif";
    DEHistoryValues given{0, 0, 0, {family, 12, 0}, 0};
    ASSERT_EQ(DEProcessMessage(history, id::set_history_values, &given), 1);
    const wchar_t* copy = values().font.family;
    EXPECT_NE(copy, family);
    family[0] = L'X';
    EXPECT_STREQ(values().font.family, L"Serif");

    // Here the history gets its own pointer back. It must neither free nor replace the family in
    // that case, so changing only the point size keeps the pointer as it was.
    DEHistoryValues same = values();
    same.font.point = 14;
    ASSERT_EQ(DEProcessMessage(history, id::set_history_values, &same), 1);
    EXPECT_EQ(values().font.family, copy) << "the family the history gave is kept";
    EXPECT_EQ(values().font.point, 14);

    // A null family is a valid value that takes the stored one away.
    DEHistoryValues none = values();
    none.font.family = nullptr;
    ASSERT_EQ(DEProcessMessage(history, id::set_history_values, &none), 1);
    EXPECT_EQ(values().font.family, nullptr);
}

// The request goes to the member with the given id, and its result is passed back, failure
// included. The parents field is the exception: the history handles it from the object's relation,
// and without one the result is 0.
TEST_F(HistoryTest, TextFieldsGoToTheObjectNamedAndParentsToTheHistory)
{
    std::wstring out;
    EXPECT_EQ(textField(-12345, L"desc", out), 0) << "no member has the id";
    sDEObject* object = make(cls::recorded_object);
    DEAssignID(object);
    answer(cls::recorded_object, de::id::get_text_field, [](sDEObject*, void* data) {
        auto* request = static_cast<DEGetTextField*>(data);
        if (std::wstring(request->name) != L"desc")
            return 0;
        request->out->putString(request->out->data, L"made", 4);
        return 1;
    });
    EXPECT_EQ(textField(DEGetID(object), L"desc", out), 1);
    EXPECT_EQ(out, L"made");
    EXPECT_EQ(textField(DEGetID(object), L"parents", out), 0) << "no relation describes its parents";

    answer(cls::recorded_object, de::id::get_text_field, [](sDEObject*, void*) { return -1; });
    EXPECT_EQ(textField(DEGetID(object), L"desc", out), -1);
}

// With no page to list, an empty text is still parsed once, so that the pane would be cleared. A
// history without an owner stops earlier and returns 0; nothing owns it, so the test destroys it
// itself.
TEST_F(HistoryTest, UpdatingParsesTheTextIntoTheHistorysHandle)
{
    EXPECT_GE(DEProcessMessage(history, id::update_history_data, nullptr), 0);
    ASSERT_EQ(textInterface().parsed.size(), 1u);
    EXPECT_EQ(textInterface().parsed[0].second, L"") << "the document has no page";
    sDEObject* orphan = DECreateObject(id::history, nullptr, nullptr);
    EXPECT_EQ(DEProcessMessage(orphan, id::update_history_data, nullptr), 0) << "no owner";
    DEDestroyObject(orphan);
}

} // namespace
} // namespace ui::test
