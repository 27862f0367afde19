// The coordinates tool's step and the free-expression tool's typing, with the text interface's
// stand-in.
#include "interface-fixture.h"

#include "events/event-target.h"

#include "de-test/text-interface-double.h"
#include "de/de-records.h"

#include <algorithm>

namespace ui::test {
namespace {

// view3 is registered as a kind of gview3 and plainView as a kind of view, which lets a test click
// inside and outside a 3D view.
constexpr int view3 = 7170;
constexpr int plainView = 7171;

// Supplies scripted lines and points that name their label class and edit field, so the tools can
// be tested without real geometry behind them.
class LiveTextToolsTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        ASSERT_TRUE(registerScripted<view3>(id::gview3));
        ASSERT_TRUE(registerScripted<plainView>(id::view));
        ASSERT_TRUE(registerScripted<geometry::line3>(de::id::geometric_object));
        answer(view3, id::get_gview3_info, [](sDEObject*, void*) { return 1; });
        for (int kind : {geometry::line3, cls::point3}) {
            answer(kind, de::id::get_label_class, [](sDEObject*, void*) { return de::id::label; });
            // The loop variable is captured by value because the handler runs long after the loop
            // has ended.
            answer(kind, de::id::get_edit_field_name, [kind](sDEObject*, void* data) {
                auto* out = static_cast<sDEOutStream*>(data);
                // Both kinds answer 1, but the point writes no name. A tool therefore has to look
                // at the text it received and not at the answer alone.
                if (kind == geometry::line3)
                    out->putString(out->data, L"eqn", 3);
                return 1;
            });
        }
    }

    // Reads the markup the text interface double holds for a text object. The looked-up entry is
    // dereferenced unchecked, so the object must be a text with a valid handle.
    static std::wstring markupOf(sDEObject* text) { return textInterface().text(de::getTextHandle(text))->markup; }
};

TEST_F(LiveTextToolsTest, TheCoordinatesToolLabelsAPickedLineWithItsEquations)
{
    sDEObject* tool = make(id::coordinates_tool, application);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x501);
    sDEObject* line = make(geometry::line3);
    sDEObject* point = make(cls::point3);

    std::vector<sDEObject*> created;
    // The adapter appends to created for as long as it lives, so one stream serves all the calls
    // below.
    DEObjectStreamToVector toCreated(created);
    sDEObjectStream stream = toCreated.stream();
    DEInputEvent event{};
    DEPickVector pv{};
    event.pickVector = &pv;
    DEProcessConstructorInput step{};
    step.event = &event;
    step.owner = documentObject;
    step.created = &stream;
    // With no input the tool asks for one, and the prompt is its own id instead of a string index.
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, &step), 1);
    EXPECT_EQ(step.prompt, id::coordinates_tool);

    // The address of a single pointer serves as an array of one input. Later calls reuse the
    // record and exchange just the input.
    step.nInput = 1;
    step.input = &point;
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, &step), 0) << "no field to show";
    // A refused step must leave nothing behind in the document.
    EXPECT_TRUE(created.empty());

    step.input = &line;
    ASSERT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, &step), 2);
    EXPECT_EQ(step.prompt, DEGetStringIndex(L"ct_equations_of_x_string", 1));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(DEGetClass(created[0]), de::id::label);
    EXPECT_EQ(DEGetClass(created[1]), de::id::text);
    EXPECT_EQ(DEGetAttributeElement(created[0], de::id::in_object, 0), line);
    EXPECT_EQ(DEGetAttributeElement(created[0], de::id::label_text, 0), created[1]);
    // Index 0 refers to the label's first object, the line, and the facet is the name "eqn" that
    // the line's handler wrote.
    EXPECT_EQ(markupOf(created[1]), L"<t3object index=0 facet=eqn precision=1 approx=1></t3object>");
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, nullptr), -1);
    console.messages.clear();
}

// Adds an activated tool and a 3D view whose box goes with every event. Tests send clicks and keys
// and then compare the document's members and its selection.
class FreeExpressionTest : public LiveTextToolsTest {
protected:
    void SetUp() override
    {
        LiveTextToolsTest::SetUp();
        tool = make(id::free_expression_tool, application);
        view = make(view3);
        box = DEBoxHierarchy{0, 0, 400, 300, view, nullptr, nullptr, nullptr};
        EXPECT_EQ(DEProcessMessage(tool, id::notify_tool_activated, nullptr), 0);
    }

    // Sends one event at (250, 100), inside the 400 by 300 box. The key type matters for key
    // events and stays 0 for clicks.
    int send(int kind, int keyType = 0)
    {
        DEInputEvent event{};
        DEPickVector pv{};
        event.kind = kind;
        event.localX = 250;
        event.localY = 100;
        event.viewBox = &box;
        event.scale = 0.05;
        event.pickVector = &pv;
        event.key.type = keyType;
        DEProcessManipulatorInput input{};
        input.event = &event;
        input.owner = documentObject;
        return DEProcessMessage(tool, de::id::process_manipulator_input, &input);
    }

    // What the tool made: every member of the document but the view.
    std::vector<sDEObject*> made()
    {
        std::vector<sDEObject*> found = members(documentObject);
        std::erase(found, view);
        return found;
    }

    // Returns a copy, so the result does not change with later events.
    std::vector<sDEObject*> selection() const
    {
        return {document->mDocumentSets[selectionSet].begin(), document->mDocumentSets[selectionSet].end()};
    }

    sDEObject* tool = nullptr;
    sDEObject* view = nullptr;
    DEBoxHierarchy box{};
};

TEST_F(FreeExpressionTest, AClickOpensAnEmptyExpressionThatEscapeThrowsAway)
{
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 0x441);
    // The click is answered with 0 although it creates objects, so the tests check its effect on
    // the document and not its answer.
    ASSERT_EQ(send(clickEvent), 0);
    const std::vector<sDEObject*> objects = made();
    ASSERT_EQ(objects.size(), 5u);
    // Until Return the five objects are provisional: they carry the left-out bit and have no id
    // yet.
    for (sDEObject* object : objects) {
        EXPECT_NE(stateBits(object, DE_STATE_LEFT_OUT), 0);
        EXPECT_EQ(DEGetID(object), 0);
    }
    sDEObject* text = members(documentObject, de::id::text).front();
    EXPECT_EQ(selection(), std::vector<sDEObject*>{text});
    EXPECT_EQ(markupOf(text), L"<t3object index=0 facet=expr></t3object>");
    ASSERT_EQ(textInterface().labelEdits.size(), 1u);
    EXPECT_EQ(textInterface().labelEdits[0].element, 1) << "the expression, the text's first element";
    EXPECT_EQ(textInterface().labelEdits[0].view, view);

    // Escape removes all five objects and also takes the text out of the selection, which would
    // otherwise refer to a destroyed object.
    EXPECT_EQ(send(keyEvent, escapeKey), 1);
    EXPECT_TRUE(made().empty());
    EXPECT_TRUE(selection().empty());
}

TEST_F(FreeExpressionTest, ReturnKeepsTheFiveObjectsWithIdsAndOneUndoStep)
{
    ASSERT_EQ(send(clickEvent), 0);
    // Forgets the messages of the click, so that the recovery mark counted below stems from
    // Return.
    forgetReceived();
    EXPECT_EQ(send(keyEvent, returnKey), 1);
    std::vector<sDEObject*> kept = made();
    ASSERT_EQ(kept.size(), 5u);
    // Ids are handed out downwards from -1.
    std::ranges::sort(kept, std::greater{}, [](sDEObject* o) { return DEGetID(o); });
    // Sorted from -1 downwards, the objects appear in the order in which they got their ids: ids
    // -3, -1, -2 would be read as -1, -2, -3. The expression comes first and the text that shows
    // its result last.
    const int order[] = {de::id::expression, de::id::expression_evaluation, de::id::real, de::id::default_label, de::id::text};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NE(DEGetID(kept[i]), 0);
        EXPECT_EQ(DEGetClass(kept[i]), order[i]) << i;
        EXPECT_EQ(stateBits(kept[i], DE_STATE_LEFT_OUT), 0);
    }
    // One recovery mark for all five objects makes them a single undo step.
    EXPECT_EQ(receivedBy(documentObject, id::mark_document_recovery_state).size(), 1u);
    EXPECT_EQ(send(keyEvent, returnKey), 1) << "nothing is typed any more";
    // The second Return is answered with 1 as well, so the unchanged count shows that it created
    // nothing.
    EXPECT_EQ(made().size(), 5u);
}

TEST_F(FreeExpressionTest, LeavingTheToolDiscardsAndAClickOutsideA3DViewDoesNothing)
{
    ASSERT_EQ(send(clickEvent), 0);
    EXPECT_EQ(DEProcessMessage(tool, id::notify_tool_deactivated, nullptr), 1);
    EXPECT_TRUE(made().empty());
    // The same box now belongs to a view that is not 3D, and the event is otherwise unchanged.
    box.object = make(plainView);
    EXPECT_EQ(send(clickEvent), 0);
    // The new view is itself a member of the document, so made() would not be empty here; counting
    // the texts avoids that.
    EXPECT_EQ(members(documentObject, de::id::text).size(), 0u);
}

} // namespace
} // namespace ui::test
