// Typed expressions: the text an `expression` keeps and compiles, the evaluation relation that
// gives its variables the inputs' values, and the redefinition relation that makes one object
// follow another.
#include "document-fixture.h"
#include "de-test/text-interface-double.h"

#include <cmath>
#include <string>
#include <vector>

namespace de::test {
namespace {

// Serves as the sink for both the engine's and the math kernel's out streams, so data must point
// to a live std::wstring. It appends, so a string used for a second request has to be cleared
// first.
void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

// Gives each test a fresh document and the helpers to put reals and evaluated expressions into it.
// Changes made through setNumber reach dependent objects when the test runs DEProcessTasks(0).
class ExpressionTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        document = make(documentClass, application);
    }

    // Makes a defined real in the document. The ID is what lets the reload test find the
    // counterpart of this object in a parsed copy.
    sDEObject* number(double value)
    {
        sDEObject* real = make(id::real, document);
        DEAssignID(real);
        setNumber(real, value);
        return real;
    }

    // Stores the value, marks the real defined and only then notifies, so observers meet the
    // finished state. A failed ASSERT_EQ leaves just this helper, and the calling test goes on.
    static void setNumber(sDEObject* real, double value)
    {
        ASSERT_EQ(DEProcessMessage(real, id::engine_message_2146, &value), 1);
        DESetObjectStateBits(real, DE_STATE_DEFINED, DE_STATE_DEFINED);
        DENotifyObservers(real, 1);
    }

    static double numberOf(sDEObject* real)
    {
        // NAN equals nothing, so a real that writes no value also fails the caller's comparison.
        double value = NAN;
        EXPECT_EQ(DEProcessMessage(real, id::get_double_value, &value), 1);
        return value;
    }

    static int statusOf(sDEObject* real)
    {
        // The -1 remains if the object writes no status, and it differs from the 0 and 2 that the
        // tests expect.
        int status = -1;
        DEProcessMessage(real, id::get_real_status, &status);
        return status;
    }

    // Returns the display text of the real's x field. The stream points at locals, which is enough
    // because the text is read as soon as the message returns.
    static std::wstring shownText(sDEObject* real)
    {
        std::wstring text;
        sDEOutStream out{appendTo, &text};
        DEGetTextField field{};
        field.name = L"x";
        field.precision = 3;
        field.out = &out;
        EXPECT_EQ(DEProcessMessage(real, id::get_text_field, &field), 1);
        return text;
    }

    // The three objects of one evaluation. These are plain pointers, and dropping the struct
    // destroys none of them.
    struct Evaluation {
        sDEObject* expression;
        sDEObject* relation;
        sDEObject* result;
    };

    // Wires an expression and its inputs to a new real and evaluates once. The position in inputs
    // is the number a variable uses, so $1 reads inputs[1]. operate has to answer 1 even for a
    // text such as "$0*"; that failure is read from the result's state and status instead.
    Evaluation evaluate(const wchar_t* text, std::vector<sDEObject*> inputs)
    {
        Evaluation e{make(id::expression, document), make(id::expression_evaluation, document), make(id::real, document)};
        for (sDEObject* o : {e.expression, e.relation, e.result})
            DEAssignID(o);
        EXPECT_EQ(DEProcessMessage(e.expression, id::engine_message_2135, const_cast<wchar_t*>(text)), 1);
        DESetAttribute(e.relation, id::engine_attribute_2070, 1, &e.expression);
        DESetAttribute(e.relation, id::in_objects, int(inputs.size()), inputs.data());
        DESetAttribute(e.relation, id::out_real, 1, &e.result);
        // Linking comes after all three attributes are set and before the first operate.
        DEProcessMessage(e.relation, id::link_attributes, nullptr);
        EXPECT_EQ(DEProcessMessage(e.relation, id::operate, nullptr), 1);
        return e;
    }

    sDEObject* document = nullptr;
};

TEST_F(ExpressionTest, TheResultFollowsItsInputsAndKeepsTheKernelsText)
{
    sDEObject* three = number(3);
    Evaluation e = evaluate(L"$0*2", {three});
    EXPECT_EQ(numberOf(e.result), 6);
    EXPECT_NE(DEGetObjectStateBits(e.result, DE_STATE_DEFINED), 0);
    EXPECT_EQ(statusOf(e.result), 0);
    EXPECT_EQ(DEGetControllingRelation(e.result), e.relation);

    // There is no second operate here: notifying and running the tasks must be enough to turn 3*2
    // into 4*2.
    setNumber(three, 4);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(e.result), 8);

    sMKExpression* compiled = getMKExpression(e.expression);
    ASSERT_NE(compiled, nullptr);
    std::wstring text;
    sMKOutStream out{appendTo, &text};
    ASSERT_GE(DEGetMathKernelInstance()->GetExpression(compiled, &out), 0);
    EXPECT_EQ(text, L"$0*2");
    EXPECT_EQ(getMKExpression(three), nullptr) << "only expressions have one";
    EXPECT_EQ(getMKExpression(nullptr), nullptr);
}

// A label's text reads its live value from what the label shows: an expression's typed text, as
// an element to type into, and typing into it sets the expression, which its result follows.
TEST_F(ExpressionTest, ALabelsTextShowsAndTakesTheTypedExpression)
{
    de::testing::registerTextInterfaceDouble();
    Evaluation e = evaluate(L"", {});
    sDEObject* label = make(id::default_label, document);
    sDEObject* text = make(id::text, document);
    DESetAttribute(label, id::engine_attribute_2078, 1, &e.expression);
    DESetAttribute(label, id::label_text, 1, &text);
    DEProcessMessage(label, id::link_attributes, nullptr);
    // This text is set on no label, so it is the counterexample for reading and typing below.
    sDEObject* free = make(id::text, document);

    // Returns the raw answer so that a refusal, 0, can be checked too. The text is added to
    // whatever shown already holds.
    auto field = [](sDEObject* object, int index, const wchar_t* name, std::wstring* shown) {
        sDEOutStream out{appendTo, shown};
        DEGetTextField request{};
        request.index = index;
        request.name = name;
        request.out = &out;
        return DEProcessMessage(object, id::get_text_field, &request);
    };
    auto type = [&](sDEObject* object, const wchar_t* typed) {
        DESetTextField request{0, L"expr", {}, typed};
        return DEProcessMessage(object, id::set_text_field, &request);
    };
    std::wstring shown;
    EXPECT_EQ(field(text, 0, L"expr", &shown), 1);
    EXPECT_EQ(shown, L"<t3anchor index=0 facet=expr edit=1></t3anchor>");
    EXPECT_EQ(type(text, L"12*3"), 1);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(e.result), 36);
    // The typed text contains < and &, which must come back escaped inside the anchor, as &lt; and
    // &amp;, or they would read as markup.
    EXPECT_EQ(type(text, L"1<2&3"), 1);
    shown.clear();
    EXPECT_EQ(field(text, 0, L"expr", &shown), 1);
    EXPECT_EQ(shown, L"<t3anchor index=0 facet=expr edit=1>1&lt;2&amp;3</t3anchor>");

    // The text's own type, and nothing behind another index or a text without label.
    shown.clear();
    EXPECT_EQ(field(text, 0, L"type", &shown), 1);
    EXPECT_EQ(shown, L"text");
    EXPECT_EQ(field(text, 1, L"expr", &shown), 0);
    EXPECT_EQ(field(free, 0, L"expr", &shown), 0);
    EXPECT_EQ(type(free, L"1"), 0);
}

// Variables name inputs by number, with a field after a dot; what cannot be evaluated shows as
// undefined yet stays defined, while a missing input leaves the result undefined.
TEST_F(ExpressionTest, VariablesFieldsAndUndefinedResults)
{
    // defined and status are separate: 1/0 gives a defined result with status 2, while $2*1 gives
    // an undefined one with the same status. value counts only where status is 0.
    struct Case {
        const wchar_t* text;
        bool defined;
        int status;
        double value;
    };
    // With inputs 2 and 5, $0+$1 is 7, $1.x-1 is 4 and 2e3+$0 is 2002. $2 fails because the inputs
    // end at $1, and "4" shows that inputs may go unused.
    const Case cases[] = {
        {L"$0+$1", true, 0, 7},     {L"$1.x-1", true, 0, 4},   {L"2e3+$0", true, 0, 2002},
        {L"1/0", true, 2, 0},       {L"$2*1", false, 2, 0},    {L"$0.y", false, 2, 0},
        {L"$0*", false, 2, 0},      {L"4", true, 0, 4},
    };
    sDEObject* two = number(2);
    sDEObject* five = number(5);
    for (const Case& c : cases) {
        Evaluation e = evaluate(c.text, {two, five});
        EXPECT_EQ(DEGetObjectStateBits(e.result, DE_STATE_DEFINED) != 0, c.defined) << c.text;
        EXPECT_EQ(statusOf(e.result), c.status) << c.text;
        if (c.status == 0) {
            EXPECT_EQ(numberOf(e.result), c.value) << c.text;
        } else if (c.defined) {
            EXPECT_EQ(shownText(e.result), L"undefined_real") << c.text;
        }
    }
}

TEST_F(ExpressionTest, CopiedAndReloadedExpressionsKeepTheirTextAndLinks)
{
    sDEObject* three = number(3);
    Evaluation e = evaluate(L"$0*2", {three});
    sDEObject* other = make(id::expression, document);
    ASSERT_EQ(DEProcessMessage(other, id::engine_message_2135, const_cast<wchar_t*>(L"$0+1")), 1);
    // Copying replaces "$0*2" with "$0+1", so after the tasks the result is 3+1 = 4 without
    // another operate.
    ASSERT_EQ(DEProcessMessage(e.expression, id::copy_from, other), 1);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(e.result), 4) << "the relation reevaluates the copied text";
    // From here on e.expression has to live on its own copy of the text.
    DEDestroyObject(other);

    sDETreeRep* tree = DESerializeObject(document);
    ASSERT_NE(tree, nullptr);
    sDEObject* copy = DEParseObject(tree, application, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    std::vector<sDEObject*> members;
    {
        // The stream holds a pointer to its collector, so only the vector is taken out of this
        // scope. Links are scheduled after the enumeration has ended.
        CollectedObjects collected;
        DEGetMembersMatchingClass(copy, 0, &collected.stream);
        members = collected.objects;
    }
    for (sDEObject* m : members)
        DEScheduleUpdateLinks(m);
    DEProcessTasks(0);
    // IDs survive serializing and parsing, so the originals' IDs find their counterparts in the
    // copy.
    sDEObject* expression = DEGetMemberByID(copy, DEGetID(e.expression));
    sDEObject* relation = DEGetMemberByID(copy, DEGetID(e.relation));
    sDEObject* result = DEGetMemberByID(copy, DEGetID(e.result));
    sDEObject* input = DEGetMemberByID(copy, DEGetID(three));
    ASSERT_NE(expression, nullptr);
    ASSERT_NE(relation, nullptr);
    // The relation must point at the copy's own expression and input, not back at the originals.
    EXPECT_EQ(DEGetAttributeElement(relation, id::engine_attribute_2070, 0), expression);
    EXPECT_EQ(DEGetAttributeElement(relation, id::in_objects, 0), input);
    EXPECT_EQ(DEGetControllingRelation(result), relation);
    std::wstring text;
    sMKOutStream out{appendTo, &text};
    ASSERT_NE(getMKExpression(expression), nullptr);
    DEGetMathKernelInstance()->GetExpression(getMKExpression(expression), &out);
    EXPECT_EQ(text, L"$0+1");
    // Changing the copied input shows that the reloaded relation still works: 9+1 = 10.
    setNumber(input, 9);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(result), 10);
}

// While attached, the redefined object takes the replacement's value; detached, it keeps its own.
TEST_F(ExpressionTest, TheRedefinitionRelationMakesThePointFollowItsReplacement)
{
    sDEObject* point = number(1);
    sDEObject* replacement = number(7);
    sDEObject* redefinition = make(id::engine_class_2095, document);
    // The order matters: the object that follows comes first, its replacement second.
    sDEObject* pair[2] = {point, replacement};
    ASSERT_EQ(DEProcessMessage(redefinition, id::engine_message_2140, pair), 1);
    EXPECT_EQ(DEGetControllingRelation(point), redefinition);
    // The first value is taken by an explicit operate; the later change to 8 arrives through the
    // tasks alone.
    DEProcessMessage(redefinition, id::operate, nullptr);
    EXPECT_EQ(numberOf(point), 7);
    setNumber(replacement, 8);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(point), 8);

    // Null in place of a pair detaches the relation. The point then stays at 8 when the
    // replacement moves on to 9.
    ASSERT_EQ(DEProcessMessage(redefinition, id::engine_message_2140, nullptr), 1);
    EXPECT_EQ(DEGetControllingRelation(point), nullptr);
    setNumber(replacement, 9);
    DEProcessTasks(0);
    EXPECT_EQ(numberOf(point), 8);
    // A pair with a null replacement is different from null data: it is refused with -1 and a
    // console message rather than taken as a detach.
    sDEObject* half[2] = {point, nullptr};
    EXPECT_EQ(DEProcessMessage(redefinition, id::engine_message_2140, half), -1);
    EXPECT_FALSE(console.messages.empty()) << "the missing replacement is reported";
}

} // namespace
} // namespace de::test
