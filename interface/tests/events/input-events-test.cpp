// How the document chooses the receiver of an input event and passes manipulations on: the event
// classes, the order of the candidates, constructor flags before manipulation flags, the end of
// a drag whose receiver changes, and implicit objects that no receiver takes.
#include "interface-fixture.h"

#include "events/event-target.h"

namespace ui::test {
namespace {

constexpr int boxObjectClass = 7110;
constexpr int activeToolClass = 7111;
constexpr int viewClass = 7112;
constexpr int otherBoxObjectClass = 7113;
constexpr int relationClass = 7114;
constexpr int inAttribute = 7115;
constexpr int outAttribute = 7116;

// Gives the document an active tool, with the arrow tool from the base fixture as a further
// candidate. Events are built with eventOver, sent with send and examined through flagQueries or
// receivedBy.
class InputEventsTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<boxObjectClass>(de::id::object));
        ASSERT_TRUE(registerScripted<activeToolClass>(id::tool));
        ASSERT_TRUE(registerScripted<viewClass>(id::view));
        ASSERT_TRUE(registerScripted<otherBoxObjectClass>(de::id::object));
        ASSERT_TRUE(registerScripted<relationClass>(de::id::object));
        // Every candidate class starts with zero flags, which match no event, so a test turns on
        // just the bits it is about. The arrow tool is covered through its class, recorded_tool.
        // relationClass is left out because its objects serve as relations, not as receivers.
        for (int c : {boxObjectClass, activeToolClass, viewClass, otherBoxObjectClass, int(cls::recorded_tool)}) {
            flags(c, 0, 0);
        }
        activeTool = make(activeToolClass, application);
        // The tool becomes active through the notification, and the assertion stops the set-up if
        // the document did not take it. Otherwise the candidate order checked later would lack one
        // entry.
        DEProcessMessage(documentObject, id::notify_tool_activated, activeTool);
        ASSERT_EQ(document->mActiveTool, activeTool);
        // Drops the messages recorded during set-up, so that flagQueries starts empty in each
        // test.
        forgetReceived();
    }

    void TearDown() override
    {
        // Cleared before the base class tears down, so the document does not go into teardown
        // pointing at a tool the test made.
        document->mActiveTool = nullptr;
        InterfaceTest::TearDown();
    }

    // Sets both answers for a whole class, not for one object. A later call for the same class
    // takes the place of the earlier one, which is how tests override the zeros from SetUp. The
    // values are captured by copy because the answers outlive this call.
    static void flags(int classId, int constructor, int manipulation)
    {
        answer(classId, de::id::get_constructor_flags, [constructor](sDEObject*, void*) { return constructor; });
        answer(classId, de::id::get_manipulation_flags, [manipulation](sDEObject*, void*) { return manipulation; });
    }

    // The event goes by address, so the caller can read afterwards what the document wrote into
    // it, such as eventSerial.
    int send(DEInputEvent& event) { return DEProcessMessage(documentObject, id::process_input_event, &event); }

    DEInputEvent eventOver(sDEObject* object, int kind)
    {
        // The event holds a raw pointer to the box, so the fixture owns it. Each box is allocated
        // on its own, which keeps earlier events valid when a later call makes the vector grow.
        boxes.push_back(std::make_unique<DEBoxHierarchy>(DEBoxHierarchy{0, 0, 100, 100, object, nullptr, nullptr, nullptr}));
        DEInputEvent event{};
        event.kind = kind;
        event.viewBox = boxes.back().get();
        return event;
    }

    // The flag queries in the order they were sent, as {class, message}.
    static std::vector<std::pair<int, int>> flagQueries()
    {
        // Entries name the class, not the object, so two objects of one class cannot be told apart
        // here. The list reaches back to the last forgetReceived.
        std::vector<std::pair<int, int>> found;
        for (const Received& r : scripted().received)
            if (r.message == de::id::get_constructor_flags || r.message == de::id::get_manipulation_flags)
                found.emplace_back(DEGetClass(r.object), r.message);
        return found;
    }

    // A relation of the test's own that makes the outputs from the inputs.
    sDEObject* relationMaking(std::vector<sDEObject*> outputs, std::vector<sDEObject*> inputs = {})
    {
        // Linking the outputs is what makes DEGetControllingRelation of an output give this
        // relation. The attributes are filled before they are linked, and with no inputs the input
        // attribute is set with a count of zero.
        sDEObject* relation = make(relationClass);
        DESetAttribute(relation, outAttribute, int(outputs.size()), outputs.data());
        DELinkOutputAttribute(relation, outAttribute);
        DESetAttribute(relation, inAttribute, int(inputs.size()), inputs.data());
        DELinkInputAttribute(relation, inAttribute);
        return relation;
    }

    sDEObject* activeTool = nullptr;
    std::vector<std::unique_ptr<DEBoxHierarchy>> boxes;
};

// Where modifier 0x2 counts, it moves the pointer bits up by three: a click goes from 0x1 to 0x8,
// and a drag end carries 0x10 where a drag begin without it carries 0x2. Escape combines the key
// bit 0x40 with the click bit, giving 0x41, or 0x48 with the modifier. Return stays 0x2040 either
// way, as its extra bit does not depend on the modifier. A class of 0 can match no flags.
TEST(EventClassTest, EventKindsKeysAndTheSecondaryModifierGiveTheClasses)
{
    struct Case {
        int kind;
        int keyType;
        int modifiers;
        int bits;
    };
    const Case cases[] = {
        {clickEvent, 0, 0, 0x1},        {doubleClickEvent, 0, 0, 0x1},   {pointerMoveEvent, 0, 0, 0x1},
        {clickEvent, 0, 0x2, 0x8},      {dragBeginEvent, 0, 0, 0x2},     {dragEndEvent, 0, 0x2, 0x10},
        {7, 0, 0, 0x4},                 {8, 0, 0x2, 0x20},               {keyEvent, textKey, 0, 0x40},
        {keyEvent, returnKey, 0, 0x2040}, {keyEvent, escapeKey, 0, 0x41}, {keyEvent, backspaceKey, 0, 0x41},
        {keyEvent, escapeKey, 0x2, 0x48}, {keyEvent, returnKey, 0x2, 0x2040}, {dragOverEvent, 0, 0x2, 0x1000},
        {dropEvent, 0, 0, 0x1000},      {noEvent, 0, 0, 0},              {finishEvent, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DEInputEvent event{};
        event.kind = c.kind;
        event.key.type = c.keyType;
        event.modifiers = c.modifiers;
        EXPECT_EQ(eventClassBits(event), c.bits) << "kind " << c.kind << " key " << c.keyType << " modifiers "
                                                 << c.modifiers;
    }
}

TEST_F(InputEventsTest, AKeyThatNoCandidateTakesHasNoReceiver)
{
    // A text key has class 0x40. None of the flags here, 0x1 and 0x2, share that bit, so both the
    // box object and the arrow tool are passed over.
    flags(boxObjectClass, 0x1, 0x2);
    flags(cls::recorded_tool, 0x2, 0x1);
    sDEObject* box = make(boxObjectClass);
    DEInputEvent key = eventOver(box, keyEvent);
    key.key.type = textKey;
    EXPECT_EQ(send(key), 0);
    EXPECT_EQ(key.eventSerial, document->mAnimationStepCount) << "every event is numbered";
    EXPECT_TRUE(receivedBy(box, de::id::process_manipulator_input).empty());
}

TEST_F(InputEventsTest, CandidatesAreAskedBoxObjectToolViewArrowToolConstructorFlagsFirst)
{
    // All flags are still zero, so no candidate ends the search and the record shows the full
    // order: three candidates with two queries each.
    sDEObject* box = make(boxObjectClass);
    DEInputEvent click = eventOver(box, clickEvent);
    EXPECT_EQ(send(click), 0);
    const std::vector<std::pair<int, int>> expected = {
        {boxObjectClass, de::id::get_constructor_flags},  {boxObjectClass, de::id::get_manipulation_flags},
        {activeToolClass, de::id::get_constructor_flags}, {activeToolClass, de::id::get_manipulation_flags},
        {cls::recorded_tool, de::id::get_constructor_flags}, {cls::recorded_tool, de::id::get_manipulation_flags},
    };
    EXPECT_EQ(flagQueries(), expected) << "a box object that is not a view comes first, the arrow tool last";

    // A view under the pointer comes after the active tool.
    forgetReceived();
    sDEObject* view = make(viewClass);
    DEInputEvent overView = eventOver(view, clickEvent);
    EXPECT_EQ(send(overView), 0);
    ASSERT_EQ(flagQueries().size(), 6u);
    // Entries 0 and 1 are the active tool's two queries, so the view's begin at index 2 and the
    // arrow tool's at index 4.
    EXPECT_EQ(flagQueries()[2].first, viewClass);

    // The first flags that share a bit with the event's class win, constructor flags first.
    flags(activeToolClass, 0x1, 0x1);
    // The arrow tool would match the click as well. That the last query is the active tool's
    // constructor query shows that the search stops at the first match, before the tool's own
    // manipulation flags and before the arrow tool.
    flags(cls::recorded_tool, 0x1, 0x1);
    answer(activeToolClass, de::id::process_constructor_input, [](sDEObject*, void*) { return 0; });
    forgetReceived();
    DEInputEvent again = eventOver(view, clickEvent);
    EXPECT_EQ(send(again), 0) << "no pick, no step without a pick";
    EXPECT_EQ(flagQueries().back(), std::make_pair(activeToolClass, int(de::id::get_constructor_flags)));
}

TEST_F(InputEventsTest, NegativeFlagsMatchNoEvent)
{
    // As a bit pattern -1 has every bit set, so a plain test against the click's 0x1 would match.
    // The sign has to be checked before the bits.
    flags(boxObjectClass, -1, -1);
    // With a manipulation match at the arrow tool, the click has somewhere to go, which shows that
    // the search carried on past the box object.
    flags(cls::recorded_tool, 0, 0x1);
    sDEObject* box = make(boxObjectClass);
    DEInputEvent click = eventOver(box, clickEvent);
    EXPECT_EQ(send(click), 1);
    EXPECT_TRUE(receivedBy(box, de::id::process_manipulator_input).empty());
    EXPECT_EQ(receivedBy(arrowTool, de::id::process_manipulator_input).size(), 1u);
}

TEST_F(InputEventsTest, AChangeOfReceiverEndsTheOldDrag)
{
    flags(boxObjectClass, 0, 0x2);
    flags(otherBoxObjectClass, 0, 0x2);
    // Only the address matters: it is the mark by which the test recognises the state that the
    // document hands back.
    static int dragState = 0;
    std::vector<int> endsSeen;
    std::vector<void*> statesEnded;
    answer(boxObjectClass, de::id::process_manipulator_input, [&](sDEObject*, void* data) {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (input->event->kind == dragBeginEvent)
            input->state = &dragState;
        if (input->event->kind == dragEndEvent) {
            endsSeen.push_back(input->event->kind);
            statesEnded.push_back(input->state);
            // Ending a drag includes clearing the state; a receiver that leaves it set makes the
            // document answer with an error, as the next test shows.
            input->state = nullptr;
        }
        return 1;
    });
    // Answers 1, so the 0 expected from the step below cannot have come from this receiver.
    answer(otherBoxObjectClass, de::id::process_manipulator_input, [](sDEObject*, void*) { return 1; });
    sDEObject* first = make(boxObjectClass);
    sDEObject* second = make(otherBoxObjectClass);

    DEInputEvent begin = eventOver(first, dragBeginEvent);
    EXPECT_EQ(send(begin), 1);
    EXPECT_EQ(document->mManipulationState, &dragState);
    EXPECT_EQ(document->mManipulationTarget, first);

    // The step matches the second object's flags, so the receiver changes. The document sends the
    // first object a drag end with the state it had stored, and the step itself is used up: the
    // second object gets no message for it.
    DEInputEvent step = eventOver(second, dragStepEvent);
    EXPECT_EQ(send(step), 0) << "a drag step over another receiver";
    EXPECT_EQ(endsSeen, std::vector<int>{dragEndEvent});
    EXPECT_EQ(statesEnded, std::vector<void*>{&dragState});
    EXPECT_EQ(document->mManipulationState, nullptr);
    EXPECT_TRUE(receivedBy(second, de::id::process_manipulator_input).empty());
}

TEST_F(InputEventsTest, ADragEndThatLeavesAStateIsAnError)
{
    flags(boxObjectClass, 0, 0x2);
    static int dragState = 0;
    // The state is set on every event, the drag end included, which breaks the rule that an ended
    // drag has no state.
    answer(boxObjectClass, de::id::process_manipulator_input, [](sDEObject*, void* data) {
        static_cast<DEProcessManipulatorInput*>(data)->state = &dragState;
        return 1;
    });
    sDEObject* box = make(boxObjectClass);
    DEInputEvent begin = eventOver(box, dragBeginEvent);
    EXPECT_EQ(send(begin), 1);
    DEInputEvent end = eventOver(box, dragEndEvent);
    EXPECT_EQ(send(end), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"status >= 0"));
    // No receiver has let go of this state, so the test drops the pointer itself before teardown.
    document->mManipulationState = nullptr;
}

TEST_F(InputEventsTest, ImplicitObjectsThatNoReceiverTakesAreDestroyed)
{
    // 0x201 shares 0x1 with the click, so the arrow tool is chosen as a constructor before its
    // manipulation flags are considered. Its answer of 0 then leaves the implicit object
    // unclaimed.
    flags(cls::recorded_tool, 0x201, 0x1);
    answer(cls::recorded_tool, de::id::process_constructor_input, [](sDEObject*, void*) { return 0; });
    sDEObject* made = nullptr;
    answer(cls::recorded_object, de::id::create_implicit_objects, [&](sDEObject*, void* data) {
        auto* request = static_cast<DECreateImplicitObjects*>(data);
        made = DECreateObject(cls::recorded_object, request->owner, nullptr);
        // The object is handed over through the pick's slot, where the document finds it again to
        // destroy it and empty the slot.
        request->pv->entries[request->index].implicit[0] = made;
        return 1;
    });
    sDEObject* curve = make(cls::recorded_object);
    sDEObject* view = make(viewClass);
    DEPickInfo pick{};
    pick.kind = 7;
    pick.objects[0] = curve;
    // The vector points at the local pick, so the document's changes can be read from pick after
    // the send.
    DEPickVector pv{1, 1, &pick, false, 0, 0, {}, {}, {}, {}};
    DEInputEvent click = eventOver(view, clickEvent);
    click.pickVector = &pv;
    // Counted after the curve and the view exist, so the one object that could add to the number
    // is the implicit one. The assertion on made keeps the comparison from passing just because
    // nothing was created.
    const std::size_t before = members(documentObject).size();
    EXPECT_EQ(send(click), 0) << "the arrow tool is a construction target here that refuses";
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pick.implicit[0], nullptr);
    EXPECT_EQ(members(documentObject).size(), before) << "the implicit point is gone";
}

TEST_F(InputEventsTest, AnImplicitObjectEqualToAnExistingOneGivesWayToIt)
{
    flags(cls::recorded_tool, 0x201, 0);
    answer(cls::recorded_tool, de::id::process_constructor_input, [](sDEObject*, void*) { return 0; });
    sDEObject* existing = make(cls::point3);
    // The ID and the defined state mark this point as an established object, in contrast to the
    // point made below, which the test gives neither.
    DEAssignID(existing);
    DESetObjectStateBits(existing, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sDEObject* made = nullptr;
    sDEObject* madeRelation = nullptr;
    answer(cls::recorded_object, de::id::create_implicit_objects, [&](sDEObject*, void* data) {
        auto* request = static_cast<DECreateImplicitObjects*>(data);
        made = DECreateObject(cls::point3, request->owner, nullptr);
        madeRelation = DECreateObject(cls::recorded_object, request->owner, nullptr);
        request->pv->entries[request->index].implicit[0] = made;
        request->pv->entries[request->index].implicit[1] = madeRelation;
        return 1;
    });
    // The answer is 1 in one direction only, when the made point is asked about the existing one.
    // made is captured by reference because it is still null when the answer is installed.
    answer(cls::point3, de::id::is_incident_to, [&](sDEObject* object, void* other) {
        return object == made && other == existing ? 1 : 0;
    });
    sDEObject* curve = make(cls::recorded_object);
    sDEObject* view = make(viewClass);
    // Kind 4 needs no second pick pass to count as seen.
    DEPickInfo pick{};
    pick.kind = 4;
    pick.objects[0] = curve;
    DEPickVector pv{1, 1, &pick, false, 0, 0, {}, {}, {}, {}};
    DERenderDocumentWorkspace request{};
    DEInputEvent click = eventOver(view, clickEvent);
    click.pickVector = &pv;
    click.pickRequest = &request;
    EXPECT_EQ(send(click), 0);
    // The pick is rewritten to name the existing point: kind 4 becomes 29, and the curve in
    // objects[0] gives way to the point. The relation's slot is emptied, since the existing point
    // does not need it. The tool's refusal does not undo this.
    EXPECT_EQ(pick.kind, 29);
    EXPECT_EQ(pick.objects[0], existing);
    EXPECT_EQ(pick.implicit[0], existing);
    EXPECT_EQ(pick.implicit[1], nullptr);
    EXPECT_EQ(members(documentObject, cls::point3), std::vector<sDEObject*>{existing}) << "the made point is gone";
    ASSERT_EQ(receivedBy(documentObject, id::glrender_document_workspace).size(), 1u) << "the second pick pass";
}

TEST_F(InputEventsTest, ACompanionEqualToAnExistingObjectGivesWayWithItsRelationButNotTheImplicitObjectsOwn)
{
    sDEObject* existing = make(cls::point3);
    DEAssignID(existing);
    DESetObjectStateBits(existing, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // Gives the existing object a relation of its own, so the checks can tell whether a
    // replacement leaves that relation in control.
    sDEObject* existingRelation = relationMaking({existing});
    sDEObject* equalToExisting = nullptr;
    // Reads equalToExisting at the time of the question, so each half of the test chooses its
    // duplicate by setting that variable before it calls check.
    answer(cls::point3, de::id::is_incident_to, [&](sDEObject* object, void* other) {
        return object == equalToExisting && other == existing ? 1 : 0;
    });
    sDEObject* curve = make(cls::recorded_object);
    DERenderDocumentWorkspace request{};
    // Kind 4 needs no second pick pass to count as seen.
    auto check = [&](std::vector<sDEObject*> implicit) {
        DEPickInfo pick{};
        pick.kind = 4;
        pick.objects[0] = curve;
        std::ranges::copy(implicit, pick.implicit);
        DEPickVector pv{1, 1, &pick, false, 0, 0, {}, {}, {}, {}};
        EXPECT_TRUE(document->checkImplicits(&pv, &request));
        return std::vector<sDEObject*>(std::begin(pick.implicit), std::end(pick.implicit));
    };

    // A point made on a line that is made for it too, the line equal to the existing object.
    sDEObject* line = make(cls::point3);
    sDEObject* lineRelation = relationMaking({line});
    sDEObject* point = make(cls::point3);
    sDEObject* pointRelation = relationMaking({point}, {line});
    equalToExisting = line;
    // The slots hold an object, its relation, then the companion and the companion's relation. The
    // last two are emptied, while the point and its relation stay because the point itself has no
    // equal.
    EXPECT_EQ(check({point, pointRelation, line, lineRelation}),
              (std::vector<sDEObject*>{point, pointRelation, nullptr, nullptr, nullptr}));
    // The relation's input is redirected from the line to the existing object before the check
    // ends; otherwise it would still refer to the line that was replaced.
    EXPECT_EQ(DEGetAttributeElement(pointRelation, inAttribute, 0), existing) << "the point lies on the existing one";
    EXPECT_EQ(members(documentObject, relationClass), (std::vector<sDEObject*>{existingRelation, pointRelation}))
        << "the line's relation went with the line";
    EXPECT_EQ(DEGetControllingRelation(existing), existingRelation);

    // Two points of one relation, the second equal to the existing object: replacing it would take
    // the relation of the first.
    sDEObject* first = make(cls::point3);
    sDEObject* second = make(cls::point3);
    sDEObject* pair = relationMaking({first, second});
    equalToExisting = second;
    // Although second has an equal, all three slots come back unchanged. In the first half the
    // replaced line took its relation with it; here that relation also controls first.
    EXPECT_EQ(check({first, second, pair}), (std::vector<sDEObject*>{first, second, pair, nullptr, nullptr}));
    EXPECT_EQ(DEGetControllingRelation(first), pair);
    EXPECT_EQ(DEGetAttributeElement(pair, outAttribute, 1), second);
    EXPECT_EQ(DEGetControllingRelation(existing), existingRelation);
}

} // namespace
} // namespace ui::test
