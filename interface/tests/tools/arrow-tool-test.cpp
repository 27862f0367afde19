// The arrow tool on its own: clicks and the selection, the drag record's life, the keys of the
// selection. The document is the tests' recording one, so the tool's requests to it can be
// answered and seen.
#include "interface-fixture.h"

#include "events/event-target.h"
#include "tools/arrow-tool.h"

namespace ui::test {
namespace {

constexpr int viewClass = 7130;
constexpr int relationClass = 7131;

class ArrowToolTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<viewClass>(id::view));
        ASSERT_TRUE(registerScripted<relationClass>(de::id::object));
        tool = make(id::arrow_tool, application);
        view = make(viewClass);
        box = DEBoxHierarchy{0, 0, 200, 100, view, nullptr, nullptr, nullptr};
        emptySpace.kind = emptySpacePick;
        pv = DEPickVector{1, 1, &emptySpace, true, 0, 0, {}, {}, {}, {}};
    }

    int send(int kind, int modifiers = 0, bool picks = true)
    {
        event.kind = kind;
        event.modifiers = modifiers;
        event.viewBox = &box;
        event.pickVector = picks ? &pv : nullptr;
        input.event = &event;
        input.owner = documentObject;
        return DEProcessMessage(tool, de::id::process_manipulator_input, &input);
    }

    std::vector<sDEObject*> set(int index) const
    {
        return {document->mDocumentSets[std::size_t(index)].begin(), document->mDocumentSets[std::size_t(index)].end()};
    }

    sDEObject* tool = nullptr;
    sDEObject* view = nullptr;
    DEBoxHierarchy box{};
    DEPickInfo emptySpace{};
    DEPickVector pv{};
    DEInputEvent event{};
    DEProcessManipulatorInput input{};
};

TEST_F(ArrowToolTest, AClickOnEmptySpaceEmptiesTheSelectionUnlessShiftIsHeld)
{
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 1091);
    sDEObject* selected = make(cls::recorded_object);
    document->insertInDocumentSet(selectionSet, selected);

    EXPECT_EQ(send(clickEvent, shiftModifier), 1);
    EXPECT_EQ(set(selectionSet), std::vector<sDEObject*>{selected});
    EXPECT_EQ(send(clickEvent), 1);
    EXPECT_TRUE(set(selectionSet).empty());

    // A click on an object selects it alone; with Shift it toggles.
    sDEObject* other = make(cls::recorded_object);
    DEPickInfo onObject{};
    onObject.kind = 1;
    onObject.objects[0] = other;
    onObject.implicit[0] = other;
    pv.entries = &onObject;
    EXPECT_EQ(send(clickEvent), 1);
    EXPECT_EQ(set(selectionSet), std::vector<sDEObject*>{other});
    EXPECT_EQ(send(clickEvent, shiftModifier), 1);
    EXPECT_TRUE(set(selectionSet).empty());
}

TEST_F(ArrowToolTest, AClickOnAViewWithoutPicksSelectsTheViewAndOutsideEveryBoxLeavesTheTool)
{
    EXPECT_EQ(send(clickEvent, 0, false), 1);
    EXPECT_EQ(set(layoutSelectionSet), std::vector<sDEObject*>{view});

    event.viewBox = nullptr;
    event.kind = clickEvent;
    input.event = &event;
    input.owner = documentObject;
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_manipulator_input, &input), 0);
    EXPECT_EQ(receivedBy(documentObject, id::activate_tool).size(), 1u);
}

TEST_F(ArrowToolTest, TheDragRecordLivesFromADragBeginThatStartsSomethingToTheDragEnd)
{
    // A drag begin on nothing keeps no record.
    EXPECT_EQ(send(dragBeginEvent), 0);
    EXPECT_EQ(input.state, nullptr);

    // A point whose relation takes the drag: the relation's own state travels inside the record.
    static int handlerState = 0;
    std::vector<std::pair<int, void*>> handled;
    answer(relationClass, de::id::get_manipulation_flags, [](sDEObject*, void*) { return 2; });
    answer(relationClass, de::id::process_manipulator_input, [&](sDEObject*, void* data) {
        auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
        handled.emplace_back(pmi->event->kind, pmi->state);
        pmi->state = pmi->event->kind == dragEndEvent ? nullptr : &handlerState;
        return 1;
    });
    sDEObject* relation = make(relationClass);
    sDEObject* point = make(cls::point3);
    DESetAttribute(relation, de::id::out_object, 1, &point);
    DELinkOutputAttribute(relation, de::id::out_object);
    ASSERT_EQ(DEGetControllingRelation(point), relation);
    DEPickInfo onPoint{};
    onPoint.kind = 1;
    onPoint.objects[0] = point;
    onPoint.implicit[0] = point;
    pv.entries = &onPoint;

    EXPECT_EQ(send(dragBeginEvent), 1);
    auto* record = static_cast<ArrowToolManipulatorData*>(input.state);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->handler, relation);
    EXPECT_EQ(record->handlerState, &handlerState);
    EXPECT_EQ(input.object, point);
    EXPECT_EQ(send(dragStepEvent), 1);
    EXPECT_EQ(input.state, record);
    EXPECT_EQ(send(dragEndEvent), 4);
    EXPECT_EQ(input.state, nullptr);
    const std::vector<std::pair<int, void*>> expected = {
        {dragBeginEvent, nullptr}, {dragStepEvent, &handlerState}, {dragEndEvent, &handlerState}};
    EXPECT_EQ(handled, expected);

    // A record without a handler stays at a drag end, which answers -1.
    auto* orphan = new ArrowToolManipulatorData{};
    input.state = orphan;
    EXPECT_EQ(send(dragStepEvent), -1);
    EXPECT_EQ(send(dragEndEvent), -1);
    EXPECT_EQ(input.state, orphan);
    delete orphan;
}

TEST_F(ArrowToolTest, ALockedObjectIsNotDragged)
{
    sDEObject* locked = make(cls::point3);
    DESetObjectStateBits(locked, 64, 64);
    DEPickInfo onLocked{};
    onLocked.kind = 1;
    onLocked.objects[0] = locked;
    onLocked.implicit[0] = locked;
    pv.entries = &onLocked;
    EXPECT_EQ(send(dragBeginEvent), 0);
    EXPECT_EQ(input.state, nullptr);
}

TEST_F(ArrowToolTest, PlusAndMinusChangeThePrecisionWithinItsBounds)
{
    sDEObject* selected = make(cls::recorded_object);
    document->insertInDocumentSet(selectionSet, selected);
    int precision = 0;
    int written = -1;
    answer(cls::recorded_document, id::get_selection_numerical_precision, [&](sDEObject*, void* data) {
        *static_cast<int*>(data) = precision;
        return 1;
    });
    answer(cls::recorded_document, id::set_selection_numerical_precision, [&](sDEObject*, void* data) {
        written = *static_cast<int*>(data);
        return 1;
    });
    struct Case {
        int precision;
        wchar_t key;
        int answer;
        int written;
    };
    const Case cases[] = {{10, L'+', 1, -1}, {0, L'-', 1, -1}, {9, L'+', 2, 10}, {1, L'-', 2, 0}, {-1, L'+', 1, -1}};
    for (const Case& c : cases) {
        precision = c.precision;
        written = -1;
        event.key = DEKeyEvent{textKey, c.key, nullptr};
        EXPECT_EQ(send(keyEvent), c.answer) << c.precision << " " << char(c.key);
        EXPECT_EQ(written, c.written) << c.precision << " " << char(c.key);
    }
}

TEST_F(ArrowToolTest, EscapeEmptiesBothSelectionsAndDeleteRunsTheDeleteMenu)
{
    sDEObject* selected = make(cls::recorded_object);
    document->insertInDocumentSet(selectionSet, selected);
    document->insertInDocumentSet(layoutSelectionSet, view);
    event.key = DEKeyEvent{escapeKey, 0, nullptr};
    EXPECT_EQ(send(keyEvent), 0);
    EXPECT_TRUE(set(selectionSet).empty());
    EXPECT_TRUE(set(layoutSelectionSet).empty());

    sDEObject* menu = make(id::menu);
    name(menu, L"edit_delete_menu");
    sDEObject* activated = nullptr;
    answer(cls::recorded_document, id::notify_menu_activated, [&](sDEObject*, void* data) {
        activated = static_cast<DEMenuActivated*>(data)->menu;
        return 1;
    });
    event.key = DEKeyEvent{deleteKey, 0, nullptr};
    EXPECT_EQ(send(keyEvent), 0);
    EXPECT_EQ(activated, menu);
}

} // namespace
} // namespace ui::test
