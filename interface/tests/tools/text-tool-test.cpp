// The text tool: starting an edit on a label or on a text view's whole text, moving the caret by a
// click on a label, ending with Return (an emptied label goes away) or a click elsewhere; and
// pickField.
#include "interface-fixture.h"

#include "events/event-target.h"

#include "de-test/text-interface-double.h"
#include "de/de-records.h"

#include <array>
#include <optional>
#include <set>

namespace ui::test {
namespace {

constexpr int view3 = 7160;
// A text that stands where the test says and names its type.
constexpr int placedText = 7161;
// A text that answers 0 to engine_message_2039; opening an edit on it gives -1.
constexpr int mutedText = 7162;
constexpr int textView = 7163;

// Elements the text interface refuses to edit; everything else goes to the double.
std::set<int>& refusedElements()
{
    // The message procedure below is a plain function and cannot reach the fixture, so what it
    // shares with the tests lives in statics. They outlast a test, which is why SetUp empties
    // them.
    static std::set<int> refused;
    return refused;
}

// Copies of the label edits asked for, in order.
std::vector<DETKEditLabel>& labelEdits()
{
    static std::vector<DETKEditLabel> edits;
    return edits;
}

// What each whole-text edit was given: the mode, the font's size and the background's bytes, read
// while the request lasts.
struct TextEdit {
    int mode;
    int fontPoint;
    // Stays empty when the request carries no background, which keeps that apart from black.
    std::optional<std::array<unsigned char, 3>> background;
};

std::vector<TextEdit>& textEdits()
{
    static std::vector<TextEdit> edits;
    return edits;
}

// Notes the edit requests sent to the class itself, with no object, and passes them on to the
// double. A label edit is noted before the refusal is checked, so a refused attempt shows up in
// labelEdits too, though the double does not see it.
int editingTextInterface(sDEObject* object, int message, void* data)
{
    if (!object && message == de::id::tk_edit_text) {
        const auto& edit = *static_cast<DETKEditText*>(data);
        const unsigned char* b = edit.background;
        // The font and background are reached through pointers in the request, so their values are
        // copied out here. A request without a font is noted with size 0.
        textEdits().push_back({edit.mode, edit.font ? edit.font->point : 0,
                               b ? std::optional(std::array<unsigned char, 3>{b[0], b[1], b[2]}) : std::nullopt});
    }
    if (!object && message == de::id::tk_edit_label) {
        const auto& edit = *static_cast<DETKEditLabel*>(data);
        labelEdits().push_back(edit);
        if (refusedElements().count(edit.element))
            return 0;
    }
    return TextInterfaceDouble::proc(object, message, data);
}

// Answers a text field request for one field name and returns 0 for other names or a missing one.
// The length handed to putString leaves out the terminating zero.
int writeText(void* data, const wchar_t* name, const wchar_t* value)
{
    auto* field = static_cast<DEGetTextField*>(data);
    if (!field->name || std::wstring(field->name) != name)
        return 0;
    field->out->putString(field->out->data, value, int(std::wcslen(value)));
    return 1;
}

class TextToolTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        textInterface() = TextInterfaceDouble{};
        refusedElements().clear();
        labelEdits().clear();
        textEdits().clear();
        ASSERT_GT(DERegisterClass(de::id::text_interface, de::id::object, 0, editingTextInterface), 0);
        ASSERT_TRUE(registerScripted<view3>(id::gview3));
        ASSERT_TRUE(registerScripted<placedText>(de::id::text));
        ASSERT_TRUE(registerScripted<mutedText>(de::id::text));
        ASSERT_TRUE(registerScripted<textView>(id::tview));
        answer(view3, id::get_gview3_info, [](sDEObject*, void*) { return 1; });
        // The label's place enters the caret position: the click test below works out its expected
        // x and y from these two numbers.
        answer(placedText, de::id::engine_message_2046, [](sDEObject*, void* data) {
            auto* position = static_cast<DELabelPositionInfo*>(data);
            position->x = 2.01;
            position->y = 1.03;
            return 1;
        });
        answer(placedText, de::id::get_text_field, [](sDEObject*, void* data) { return writeText(data, L"type", L"measure"); });
        answer(cls::point3, de::id::get_text_field, [](sDEObject*, void* data) { return writeText(data, L"type", L"point3"); });
        answer(mutedText, de::id::engine_message_2039, [](sDEObject*, void*) { return 0; });
        tool = make(id::text_tool, application);
        view = make(view3);
        point = make(cls::point3);
        // With 401 by 301 pixels the middle falls exactly on pixel (200, 150), which keeps the
        // arithmetic of the click test simple.
        box = DEBoxHierarchy{0, 0, 401, 301, view, nullptr, nullptr, nullptr};
    }

    // A label on the object (or showing the value, for a measure) whose text reads the markup.
    sDEObject* label(sDEObject* object, const wchar_t* markup, int textClass = placedText, bool measure = false)
    {
        // Builds the relation that ties the text to its object, and puts the markup in last. A
        // measure is attached through another attribute than a plain label. The caller gets the
        // text and can reach the relation with DEGetControllingRelation.
        sDEObject* relation = make(de::id::label);
        sDEObject* text = make(textClass);
        DESetAttribute(relation, measure ? de::id::engine_attribute_2078 : de::id::in_object, 1, &object);
        DESetAttribute(relation, de::id::label_text, 1, &text);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        TKSetLabelText(de::getTextHandle(text), markup);
        return text;
    }

    int open(sDEObject* text, int field)
    {
        // The 3 and 4 are the position of the request; the first test checks that they reach the
        // label edit unchanged.
        DEOpenTextEditor request{view, field, text, 3, 4};
        return DEProcessMessage(tool, id::open_text_editor, &request);
    }

    sDEObject* edited()
    {
        // Starts as null, and the message has to be answered with 1 even when nothing is being
        // edited, so a null result means that no edit is open.
        sDEObject* target = nullptr;
        EXPECT_EQ(DEProcessMessage(tool, id::get_text_editor_target, &target), 1);
        return target;
    }

    // Holds an event together with the pick entries it needs. The pointers between the parts are
    // left unset until manipulate, since clickOn returns the struct by value.
    struct Input {
        DEInputEvent event{};
        DEPickVector pv{};
        std::vector<DEPickInfo> entries;
        DEProcessManipulatorInput pmi{};
    };

    int manipulate(Input& in, sDEObject* owner)
    {
        // The pointers are wired here, with the Input in its final place and its entries complete;
        // set earlier, they could lead to a moved struct or a reallocated vector.
        in.pv.n = in.pv.nMax = int(in.entries.size());
        in.pv.entries = in.entries.data();
        in.event.pickVector = &in.pv;
        in.event.viewBox = &box;
        in.event.scale = 0.05;
        in.pmi.event = &in.event;
        in.pmi.owner = owner;
        return DEProcessMessage(tool, de::id::process_manipulator_input, &in.pmi);
    }

    Input clickOn(sDEObject* picked, int x, int y)
    {
        Input in;
        in.event.kind = clickEvent;
        in.event.localX = x;
        in.event.localY = y;
        DEPickInfo pick{};
        pick.kind = 1;
        pick.objects[0] = picked;
        pick.implicit[0] = picked;
        in.entries.push_back(pick);
        return in;
    }

    sDEObject* tool = nullptr;
    sDEObject* view = nullptr;
    sDEObject* point = nullptr;
    DEBoxHierarchy box{};
};

TEST_F(TextToolTest, StartingFallsBackToTheWholeLabelAndGivesUpWhenThatFailsToo)
{
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 0x441);
    EXPECT_NE(stateBits(tool, DE_STATE_LEFT_OUT), 0);

    sDEObject* text = label(point, L"A");
    // Element 3 is refused, so the tool asks again for element -2, the whole label, with the same
    // view and position. With both refused below, opening gives 0 and no text is left as the
    // target.
    refusedElements() = {3};
    EXPECT_EQ(open(text, 3), 1);
    std::vector<DETKEditLabel> edits = labelEdits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].element, 3);
    EXPECT_EQ(edits[1].element, -2);
    EXPECT_EQ(edits[1].view, view);
    EXPECT_EQ(edits[1].x, 3);
    EXPECT_EQ(edits[1].y, 4);
    EXPECT_EQ(edited(), text);

    // Dropping the messages received so far lets the count of activate_tool cover the failing open
    // alone.
    forgetReceived();
    refusedElements() = {3, -2};
    EXPECT_EQ(open(text, 3), 0);
    EXPECT_EQ(receivedBy(application, id::activate_tool).size(), 1u) << "the default tool comes back";
    EXPECT_EQ(edited(), nullptr);

    // These requests cannot be tried at all and give -1, apart from the 0 of an edit that was
    // asked for and refused.
    EXPECT_EQ(open(label(point, L"B", mutedText), 1), -1);
    EXPECT_EQ(DEProcessMessage(tool, id::open_text_editor, nullptr), -1);
    DEOpenTextEditor noView{point, -1, nullptr, 0, 0};
    EXPECT_EQ(DEProcessMessage(tool, id::open_text_editor, &noView), -1) << "no text and no text view";
    console.messages.clear();
}

// The request names no text, so the tool gets text, font and colour from the view's answer to
// get_tview_info. The first three colour bytes reach the edit as the background, and the fourth is
// left out.
TEST_F(TextToolTest, ATextViewsWholeTextIsEditedInTheViewsFontOverItsBackground)
{
    sDEObject* text = make(de::id::text);
    answer(textView, id::get_tview_info, [text](sDEObject*, void* data) {
        auto* info = static_cast<DETViewInfo*>(data);
        info->view.attrValues.color = DERGBA{20, 140, 230, 255};
        info->text = text;
        info->font = DEFontInfo{L"Sans", 14, 0};
        return 1;
    });
    sDEObject* tview = make(textView);
    DEOpenTextEditor request{tview, -1, nullptr, 0, 0};
    EXPECT_EQ(DEProcessMessage(tool, id::open_text_editor, &request), 1);
    ASSERT_EQ(textEdits().size(), 1u);
    EXPECT_EQ(textEdits()[0].mode, -1);
    EXPECT_EQ(textEdits()[0].fontPoint, 14);
    EXPECT_EQ(textEdits()[0].background, (std::array<unsigned char, 3>{20, 140, 230}));
    EXPECT_EQ(edited(), text);
}

// An edit in place ends with an undo step only when it changed the document: a text view's own
// text is the document's, while the construction history's is rebuilt from the construction and no
// part of it, so that one Undo after an edit of the history takes the step before it away.
TEST_F(TextToolTest, OnlyAnEditThatChangesTheDocumentEndsWithAStep)
{
    const struct {
        int textClass;
        int steps;
    } cases[] = {{de::id::text, 1}, {id::history, 0}};
    for (const auto& c : cases) {
        sDEObject* text = make(c.textClass);
        // Set anew in each pass, because the answer has to hand out the text made in that pass.
        answer(textView, id::get_tview_info, [text](sDEObject*, void* data) {
            static_cast<DETViewInfo*>(data)->text = text;
            return 1;
        });
        sDEObject* tview = make(textView);
        // The mark is made before the count is taken, so the objects just created are not mistaken
        // for a change made by the edit.
        document->markRecoveryState(false);
        const int steps = document->getUndoStackSize();
        DEOpenTextEditor request{tview, -1, nullptr, 0, 0};
        ASSERT_EQ(DEProcessMessage(tool, id::open_text_editor, &request), 1) << c.textClass;
        TKSetLabelText(de::getTextHandle(text), L"typed");
        // Deactivating the tool is what ends the edit here, so the step, if there is one, has to
        // come from this message.
        DEProcessMessage(tool, id::notify_tool_deactivated, nullptr);
        EXPECT_EQ(edited(), nullptr) << c.textClass;
        EXPECT_EQ(document->getUndoStackSize(), steps + c.steps) << c.textClass;
    }
}

TEST_F(TextToolTest, AClickOnTheEditedTextMovesTheCaretAndAClickElsewhereEndsTheEditing)
{
    sDEObject* text = label(point, L"A");
    ASSERT_EQ(open(text, -2), 1);
    // Opening may already have sent end requests, so the click is measured against this count and
    // not against zero.
    const int endsBefore = textInterface().count(de::id::tk_end_edit);

    // Pixel (250, 120) lies 50 right of and 30 above the middle (200, 150), which at a scale of
    // 0.05 is (2.5, 1.5). Less the label's place (2.01, 1.03) that leaves (0.49, 0.47), or (9.8,
    // 9.4) in pixels, which rounds to the 10 and 9 expected below.
    Input on = clickOn(text, 250, 120);
    EXPECT_EQ(manipulate(on, documentObject), 1);
    EXPECT_EQ(textInterface().count(de::id::tk_end_edit), endsBefore + 1) << "the old edit ends first";
    const DETKEditLabel last = labelEdits().back();
    EXPECT_EQ(last.element, -2) << "a pick without field";
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 9);
    EXPECT_EQ(edited(), text);

    Input move = clickOn(text, 250, 120);
    move.event.kind = pointerMoveEvent;
    EXPECT_EQ(manipulate(move, documentObject), 1);
    EXPECT_EQ(move.event.cursor, DE_CURSOR_IBEAM);

    forgetReceived();
    // The answer 0 tells the caller that the click was not used up, although it ended the edit,
    // brought the default tool back and marked the recovery state once.
    Input elsewhere = clickOn(point, 10, 10);
    EXPECT_EQ(manipulate(elsewhere, documentObject), 0);
    EXPECT_EQ(receivedBy(application, id::activate_tool).size(), 1u);
    EXPECT_EQ(edited(), nullptr);
    EXPECT_EQ(receivedBy(documentObject, id::mark_document_recovery_state).size(), 1u);
}

TEST_F(TextToolTest, ReturnOnAnErasedLabelRemovesItWithItsRelation)
{
    sDEObject* text = label(point, L"A");
    sDEObject* relation = DEGetControllingRelation(text);
    ASSERT_NE(relation, nullptr);
    ASSERT_EQ(open(text, -2), 1);
    // Empties the label behind the tool's back, as if its text had been erased in the editor.
    // Return then has to remove both the text and the relation, and still mark a single step.
    TKSetLabelText(de::getTextHandle(text), L"");
    forgetReceived();

    Input key;
    key.event.kind = keyEvent;
    key.event.key.type = returnKey;
    EXPECT_EQ(manipulate(key, documentObject), 1);
    EXPECT_TRUE(members(documentObject, de::id::text).empty());
    EXPECT_TRUE(members(documentObject, de::id::label).empty());
    EXPECT_EQ(receivedBy(documentObject, id::mark_document_recovery_state).size(), 1u);

    // Sent when the label is already gone, so a text key is taken even with nothing left to edit.
    Input letter;
    letter.event.kind = keyEvent;
    letter.event.key.type = textKey;
    EXPECT_EQ(manipulate(letter, documentObject), 1) << "the editor takes the keys";
}

TEST_F(TextToolTest, PickFieldFindsTheLiveValueOfTheFirstText)
{
    const std::wstring tag = L"<t3object index=0 facet=coords precision=1 approx=1></t3object>";
    sDEObject* name = label(point, (L"P " + tag).c_str());
    sDEObject* real = make(de::id::real);
    sDEObject* measure = label(real, L"d = <t3object index=0 facet=x precision=2 approx=1></t3object>", placedText, true);

    struct Case {
        const char* what;
        std::vector<sDEObject*> picked;
        bool found;
        sDEObject* object;
        const wchar_t* key;
    };
    // Null entries are skipped and so is a text without a live value, but an object that is no
    // text ends the search: with the point in front, the name label behind it is not reached.
    const Case cases[] = {
        {"a name label", {name}, true, point, L"tt_insert_this_point3_coords_facet_string"},
        {"a measure label", {nullptr, measure}, true, real, L"tt_insert_this_measure_string"},
        {"no text first", {point, name}, false, nullptr, nullptr},
        {"a text without field", {label(point, L"plain"), measure}, true, real, L"tt_insert_this_measure_string"},
        {"nothing", {}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<DEPickInfo> entries;
        for (sDEObject* object : c.picked) {
            DEPickInfo pick{};
            pick.implicit[0] = object;
            entries.push_back(pick);
        }
        // The entries' address is taken after the vector is filled, since adding to it could move
        // its contents.
        DEPickVector pv{};
        pv.n = pv.nMax = int(entries.size());
        pv.entries = entries.data();
        // Filled with leftovers on purpose: a search without a result has to reset the object to
        // null and the prompt to 0, not just return false.
        PickedField field{point, 5, L"old"};
        EXPECT_EQ(pickField(&pv, &field), c.found) << c.what;
        EXPECT_EQ(field.object, c.object) << c.what;
        EXPECT_EQ(field.prompt, c.key ? DEGetStringIndex(c.key, 1) : 0) << c.what;
        if (c.found) {
            EXPECT_NE(field.tag.find(L"<t3object index=0 facet="), std::wstring::npos) << c.what;
        }
    }
    std::vector<DEPickInfo> one(1);
    one[0].implicit[0] = name;
    DEPickVector named{};
    named.n = named.nMax = 1;
    named.entries = one.data();
    PickedField field;
    ASSERT_TRUE(pickField(&named, &field));
    // The tag comes back exactly as it stands in the markup, without the "P " in front of it.
    EXPECT_EQ(field.tag, tag);
    EXPECT_FALSE(pickField(nullptr, &field));
    DEPickVector empty{};
    EXPECT_FALSE(pickField(&empty, nullptr));
}

} // namespace
} // namespace ui::test
