// The expression tool driven as the palette and the document drive it: typed texts, numbers
// clicked into the expression, completion into the document, and drops of the result.
#include "interface-fixture.h"

#include "events/event-target.h"

#include "de-test/text-interface-double.h"
#include "de/de-geometry-records.h"
#include "de/de-records.h"

namespace ui::test {
namespace {

// This number and the next serve both as template arguments of registerScripted and as keys of
// answer, so they have to be compile-time constants and differ from each other.
constexpr int palette = 7180;
constexpr int view3 = 7181;

// One state message to the palette, copied into strings of its own so that a test can compare it
// after the message has returned.
struct Shown {
    int flags;
    std::wstring text;
    std::wstring result;
    bool usable;
};

// The scripted window stands in for the palette and records each state the tool sends it. Tests
// act through type and step and then read shown.back() for the display and created for what
// reached the document.
class ExpressionToolTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        ASSERT_TRUE(registerScripted<palette>(de::id::object));
        ASSERT_TRUE(registerScripted<view3>(id::gview3));
        window = make(palette, application);
        // The handlers capture this and read the member when they are called, so a test that
        // replaced window or view would be answered with the new object.
        answer(cls::application, id::get_expression_window, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = window;
            return 1;
        });
        answer(palette, id::update_expression_window_state, [this](sDEObject*, void* data) {
            auto* state = static_cast<DEExpressionWindowState*>(data);
            // A null text or result is stored as an empty string, so tests cannot tell the two
            // apart.
            shown.push_back({state->flags, state->text ? state->text : L"", state->result ? state->result : L"", state->usable});
            return 1;
        });
        view = make(view3);
        answer(cls::recorded_document, id::get_active_view, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = view;
            return 1;
        });
        tool = make(id::expression_tool, application);
        // Activation comes last because the tool shows its window and sends a first state during
        // it. The handlers above must already be in place for that to be recorded.
        DEProcessMessage(tool, id::notify_tool_activated, nullptr);
    }

    // Makes a real the tool can calculate with: the value is sent first, then the object is marked
    // as defined.
    sDEObject* number(double value)
    {
        sDEObject* real = make(de::id::real);
        DEProcessMessage(real, de::id::engine_message_2146, &value);
        DESetObjectStateBits(real, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return real;
    }

    // Sends the whole text of the input field, not an addition to it: after typing "e*2" and then
    // "2e3" the state shows just "2e3". The length counts characters without the terminating zero.
    int type(const wchar_t* text)
    {
        DEExpressionWindowInput input{0, text, int(std::wcslen(text))};
        return DEProcessMessage(tool, id::process_expression_window_input, &input);
    }

    // Offers one step of the construction. The tool keeps the numbers it has taken between steps,
    // so a caller may hand over the growing list or just the new number. The record points into
    // the local copy of inputs and to other locals, so it is valid for the length of the message.
    int step(int kind, std::vector<sDEObject*> inputs, int pickIndex = 0)
    {
        DEInputEvent event{};
        DEPickVector pv{};
        event.kind = kind;
        event.pickVector = &pv;
        DEObjectStreamToVector toCreated(created);
        sDEObjectStream stream = toCreated.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = int(inputs.size());
        pci.input = inputs.data();
        pci.event = &event;
        pci.pickIndex = pickIndex;
        pci.owner = documentObject;
        pci.created = &stream;
        return DEProcessMessage(tool, de::id::process_constructor_input, &pci);
    }

    // Asks the tool for the variable name of an input and gives its first character, or 0 when the
    // tool does not answer 1. The stream's function captures nothing and gets the address of
    // letter through its data pointer.
    wchar_t letterOf(sDEObject* input)
    {
        wchar_t letter = 0;
        sDEOutStream out{[](void* data, const wchar_t* text, int) { *static_cast<wchar_t*>(data) = text[0]; }, &letter};
        DEGetVariableName request{input, &out};
        return DEProcessMessage(tool, de::id::get_variable_name, &request) == 1 ? letter : 0;
    }

    sDEObject* window = nullptr;
    sDEObject* view = nullptr;
    sDEObject* tool = nullptr;
    // States gather from SetUp on, so the newest one is at the back and the first ones stem from
    // the activation.
    std::vector<Shown> shown;
    // Each step appends here and nothing clears it; fixed indices hold as long as a test completes
    // one expression.
    std::vector<sDEObject*> created;
};

TEST_F(ExpressionToolTest, FlagsMembersAndThePaletteOnActivation)
{
    // Both flag words are compared whole, so adding or dropping a single flag in the tool fails
    // here.
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 11265);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 4096);
    DEQueryAcceptMember real{de::id::real};
    DEQueryAcceptMember point{cls::point3};
    EXPECT_EQ(DEProcessMessage(tool, de::id::query_accept_member, &real), 1);
    EXPECT_EQ(DEProcessMessage(tool, de::id::query_accept_member, &point), 0);
    // Stops the test before back() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().flags, 27);
    EXPECT_EQ(receivedBy(window, id::show_window).size(), 1u);
}

// Isolated letters of the inputs are variables, save an exponent's e; the value shows the result.
TEST_F(ExpressionToolTest, TypedLettersBecomeVariablesOfTheInputs)
{
    std::vector<sDEObject*> inputs;
    // The values 1 to 5 get the letters a to e in the order of the clicks.
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        inputs.push_back(number(v));
        ASSERT_EQ(step(clickEvent, inputs), 1);
    }
    EXPECT_EQ(letterOf(inputs[4]), L'e');
    // A number that was never clicked has no letter, even while others have theirs.
    EXPECT_EQ(letterOf(number(9)), 0);
    struct Case {
        const wchar_t* text;
        const wchar_t* result;
        bool usable;
    };
    // With e = 5, "e*2" gives 10, while the e in "2e3" is an exponent and gives 2000. The sum is
    // 1+2+3+4+5 = 15. "1/0" has no value, and in "ab" the letters touch, so neither counts as a
    // variable.
    const Case cases[] = {
        {L"e*2", L"10.0000000000", true}, {L"2e3", L"2000.0000000000", true},
        {L"a+b+c+d+e", L"15.0000000000", true}, {L"1/0", nullptr, false}, {L"ab", nullptr, false},
    };
    // A null result leaves the wording of the display open; the test then asks merely that the
    // name undefined_real does not appear in it. Typing is answered with 1 even when the
    // expression is unusable.
    for (const Case& c : cases) {
        ASSERT_EQ(type(c.text), 1);
        EXPECT_EQ(shown.back().flags, 15) << c.text;
        EXPECT_EQ(shown.back().text, c.text);
        if (c.result) {
            EXPECT_EQ(shown.back().result, c.result) << c.text;
        } else {
            EXPECT_EQ(shown.back().result.find(L"undefined_real"), std::wstring::npos) << c.text;
        }
        EXPECT_EQ(shown.back().usable, c.usable) << c.text;
    }
}

TEST_F(ExpressionToolTest, ClickedNumbersAreInsertedAtTheCursorAndAt26InputsNoMore)
{
    sDEObject* a = number(3);
    ASSERT_EQ(step(clickEvent, {a}), 1);
    // A second click on the same number inserts its letter again but takes up no further input,
    // which the count below relies on.
    ASSERT_EQ(step(clickEvent, {a}), 1);
    EXPECT_EQ(shown.back().text, L"aa");
    EXPECT_EQ(letterOf(a), L'a');
    std::vector<sDEObject*> inputs;
    // Number a is the first input and these 25 fill the rest up to 26, one for each letter. Inputs
    // are told apart as objects, not by value: number(3) in this loop equals a and still counts on
    // its own.
    for (int i = 1; i < 26; ++i)
        ASSERT_EQ(step(clickEvent, {number(i)}), 1) << i;
    EXPECT_EQ(step(clickEvent, {number(27)}), 0) << "a 27th input";
    EXPECT_EQ(step(clickEvent, {make(cls::point3)}), 0) << "no number";
}

TEST_F(ExpressionToolTest, ReturnMakesTheRelationWithTheUsedInputsOnly)
{
    sDEObject* a = number(2);
    sDEObject* b = number(5);
    ASSERT_EQ(step(clickEvent, {a}), 1);
    ASSERT_EQ(step(clickEvent, {b}), 1);
    ASSERT_EQ(type(L"b*2"), 1);
    // The finishing step brings no inputs and a pick index of -1; the tool completes from the
    // numbers and the text it has kept. An answer of 2 means the construction is complete.
    ASSERT_EQ(step(finishEvent, {}, -1), 2);
    // The objects are read by index below, so a different count has to end the test here.
    ASSERT_EQ(created.size(), 5u);
    EXPECT_EQ(DEGetClass(created[0]), de::id::expression_evaluation);
    EXPECT_EQ(DEGetClass(created[1]), de::id::real);
    EXPECT_EQ(DEGetClass(created[2]), de::id::expression);
    EXPECT_EQ(DEGetClass(created[3]), de::id::default_label);
    EXPECT_EQ(DEGetClass(created[4]), de::id::text);
    // Number a was clicked first but does not occur in "b*2", so b is the single input and moves
    // to index 0. That is why the stored expression reads "$0*2" and not "$1*2".
    EXPECT_EQ(DEGetAttributeSize(created[0], de::id::in_objects), 1);
    EXPECT_EQ(DEGetAttributeElement(created[0], de::id::in_objects, 0), b);
    std::wstring text;
    // The kernel passes a length with each piece of text, so the pieces are appended by length and
    // the result does not depend on a terminating zero.
    sMKOutStream out{[](void* data, const wchar_t* t, int n) { static_cast<std::wstring*>(data)->append(t, std::size_t(n)); },
                     &text};
    ASSERT_NE(de::getMKExpression(created[2]), nullptr);
    DEGetMathKernelInstance()->GetExpression(de::getMKExpression(created[2]), &out);
    EXPECT_EQ(text, L"$0*2");
    double value = 0;
    DEProcessMessage(created[1], de::id::get_double_value, &value);
    // 5*2 is exact in a double, so the value can be compared without a tolerance.
    EXPECT_EQ(value, 10);
    EXPECT_EQ(DEGetOwner(created[1]), documentObject);
    // 31 holds all the bits of the 27 sent on activation and the 15 sent while typing.
    EXPECT_EQ(shown.back().flags, 31);
    EXPECT_EQ(letterOf(b), 0) << "the tool is idle again";

    // The tool takes new text after a completion without being activated again. The unfinished
    // "2*" is accepted as typing, and the finishing step refuses it.
    ASSERT_EQ(type(L"2*"), 1);
    EXPECT_EQ(step(finishEvent, {}, -1), 0) << "an expression without value is not completed";
}

TEST_F(ExpressionToolTest, DropsOfTheToolsOwnIdSetThePlaceOfTheResult)
{
    answer(view3, id::get_gview3_info, [](sDEObject*, void*) { return 1; });
    // The dropped data is the tool's id as decimal text, so the tool needs an id before its first
    // drop.
    DEAssignID(tool);
    sDEObject* source = make(cls::recorded_clipboard);
    std::string dropped;
    // The handler hands out a pointer into dropped, so that string must outlive the messages and
    // be filled before each of them.
    answer(cls::recorded_clipboard, id::get_clipboard_data, [&dropped](sDEObject*, void* data) {
        static_cast<DEClipboardData*>(data)->mData = dropped.data();
        return 1;
    });
    DEBoxHierarchy box{0, 0, 400, 300, view, nullptr, nullptr, nullptr};
    // Sends one drop at (300, 50) of the 400 by 300 view box. The kind is a parameter, and the
    // clipboard object travels in dragData.
    auto drop = [&](int kind, std::string text) {
        dropped = std::move(text);
        DEInputEvent event{};
        DEPickVector pv{};
        event.kind = kind;
        event.viewBox = &box;
        event.pickVector = &pv;
        event.scale = 0.05;
        event.localX = 300;
        event.localY = 50;
        event.dragData = source;
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.owner = documentObject;
        return DEProcessMessage(tool, de::id::process_manipulator_input, &pmi);
    };
    EXPECT_EQ(drop(11, std::to_string(DEGetID(tool))), 1);
    EXPECT_EQ(drop(11, std::to_string(DEGetID(source) - 1)), 1) << "another object's id";
    // The first text is no number and the second is too large even for 64 bits. The test asks that
    // both get the same answer, without fixing which.
    EXPECT_EQ(drop(11, "abc"), drop(11, "99999999999999999999")) << "both go to the base";
    // An input record without an event and a null record are errors and answered with -1, unlike a
    // refused step, which gives 0.
    DEProcessManipulatorInput none{};
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_manipulator_input, &none), -1);
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, nullptr), -1);
    console.messages.clear();

    sDEObject* a = number(2);
    ASSERT_EQ(step(clickEvent, {a}), 1);
    // The drop has to come between the click and the finishing step, because the label is made at
    // completion and takes its view from the place remembered here.
    ASSERT_EQ(drop(11, std::to_string(DEGetID(tool))), 1);
    ASSERT_EQ(step(finishEvent, {}, -1), 2);
    ASSERT_EQ(created.size(), 5u);
    EXPECT_EQ(DEGetAttributeElement(created[3], de::id::engine_attribute_2081, 0), view);
}

} // namespace
} // namespace ui::test
