/*
 * Drives a view object through the toolkit's messages and checks its answers, the values it keeps,
 * the text it writes, the records it fills and the reports it leaves on the console. Mouse
 * handling runs on one event and one input record kept in the fixture, so what a press leaves in
 * the record is there for the moves and the release that follow. A press has to come before those
 * two. Classes with scripted answers serve as the page and as one of the layers, which lets a test
 * decide what the view hears back from them.
 */
#include "interface-fixture.h"

#include <string>

#include <cmath>
#include <cstring>

namespace ui::test {
namespace {

// A layer of this class answers 0 when asked for its integer, so the view has the object but gets
// no number from it.
constexpr int silent_layer = 7106;
constexpr int recorded_page = 7107;

// The records point at one another: input to event, event to viewBox, viewBox to pageBox, and both
// boxes to their objects. A test can therefore redirect the view by changing a single link, such
// as pageBox.object. Boxes are in pixels at 0.1 cm each, so the page of 210 x 297 pixels measures
// 21 x 29.7 cm.
class ViewTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // Both classes have to be registered before an object of them is made; the page follows
        // three lines down.
        ASSERT_TRUE(registerScripted<silent_layer>(de::id::layer));
        ASSERT_TRUE(registerScripted<recorded_page>(id::page));
        answer(silent_layer, de::id::get_int_value, [](sDEObject*, void*) { return 0; });
        page = make(recorded_page);
        // The page is not passed as the owner. What ties the view to its page in these tests is
        // the parent link from viewBox to pageBox.
        view = make(id::view);
        pageBox = DEBoxHierarchy{0, 0, 210, 297, page, nullptr, nullptr, nullptr};
        viewBox = DEBoxHierarchy{20, 30, 50, 40, view, nullptr, nullptr, &pageBox};
        input = DEProcessManipulatorInput{&event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
        event.viewBox = &viewBox;
        event.scale = 0.1;
        // Drops the messages recorded while setting up, so that a test counts just the ones it
        // causes itself.
        forgetReceived();
    }

    void TearDown() override
    {
        // A drag a test left open.
        if (input.state) {
            // A release makes the view give up its drag record. It is sent ahead of the base's
            // TearDown, while the view can still answer messages.
            event.kind = 6;
            DEProcessMessage(view, de::id::process_manipulator_input, &input);
        }
        InterfaceTest::TearDown();
    }

    // Takes the values by copy, so a test can pass a braced list and the message still gets an
    // address. The raw answer is returned: 1 for a change, 0 when the values were equal.
    int setValues(sDEObject* v, DEViewValues values) { return DEProcessMessage(v, id::set_view_values, &values); }

    DEViewValues values(sDEObject* v)
    {
        DEViewValues read{};
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The record starts zeroed, so a message that fills nothing reads as zeros.
        EXPECT_EQ(DEProcessMessage(v, id::get_view_values, &read), 1);
        return read;
    }

    // Sets the kind and the modifiers on the shared event and leaves everything else. Coordinates,
    // picks and cursor therefore carry over from one call to the next, while the modifiers go back
    // to 0 unless given.
    int manipulate(int kind, int modifiers = 0)
    {
        event.kind = kind;
        event.modifiers = modifiers;
        return DEProcessMessage(view, de::id::process_manipulator_input, &input);
    }

    // Sets the state bit directly and doesn't touch the document's selection set. Tests about the
    // set itself use the document's own calls.
    void select(bool selected) { DESetObjectStateBits(view, selectedBit, selected ? selectedBit : 0); }

    // The boxes a layout added under a box of the test's own, each freed alone.
    static void freeChildBoxes(DEBoxHierarchy& box)
    {
        for (DEBoxHierarchy* child = box.child; child;) {
            // The next box is read first, since the child is gone after the destroy call. Its link
            // is cut so that the call can't reach the siblings, which the loop frees in their
            // turn.
            DEBoxHierarchy* next = child->next;
            child->next = nullptr;
            DEDestroyBoxHierarchy(child);
            child = next;
        }
        // The box is a member of the fixture and lives on, so it must not keep a pointer to freed
        // children when the next layout adds to it.
        box.child = nullptr;
    }

    sDEObject* page = nullptr;
    sDEObject* view = nullptr;
    DEBoxHierarchy pageBox{};
    DEBoxHierarchy viewBox{};
    DEInputEvent event{};
    // Its state field is null outside a drag: a press fills it and the release sets it back to
    // null.
    DEProcessManipulatorInput input{};
};

// The values keep the rep's order: width, height, x, y, show_locked.
TEST_F(ViewTest, ItsValuesAreWrittenInTheRepsOrder)
{
    // Zeros and false are written as well, not left out as defaults, and numbers have three
    // decimals.
    const std::vector<std::pair<std::wstring, std::wstring>> fresh = {
        {L"width", L"0.000"}, {L"height", L"0.000"}, {L"x", L"0.000"}, {L"y", L"0.000"}, {L"show_locked", L"false"},
    };
    EXPECT_EQ(serializeElements(view).elements, fresh);
    EXPECT_NE(stateBits(view, DE_STATE_DEFINED), 0);
    ASSERT_EQ(setValues(view, {1.5, 2.0, 3.25, -4.0, true}), 1);
    const std::vector<std::pair<std::wstring, std::wstring>> set = {
        {L"width", L"1.500"}, {L"height", L"2.000"}, {L"x", L"3.250"}, {L"y", L"-4.000"}, {L"show_locked", L"true"},
    };
    EXPECT_EQ(serializeElements(view).elements, set);
    // Without the defined bit the view writes no elements at all, though its values are still set.
    DESetObjectStateBits(view, DE_STATE_DEFINED, 0);
    EXPECT_TRUE(serializeElements(view).elements.empty());
    // A value that is not finite is not written: it could not be read back.
    DESetObjectStateBits(view, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // The setter takes the NaN and answers 1; the refusal comes later, when the view is written.
    ASSERT_EQ(setValues(view, {NAN, 2.0, 3.25, -4.0, true}), 1);
    EXPECT_EQ(serializeElements(view).answer, -1);
    EXPECT_TRUE(console.reported(L"src/view", L"ve != 0"));
}

TEST_F(ViewTest, ItsElementsAreReadAndAnnounced)
{
    sDEObject* watcher = make(cls::recorded_object);
    DERegisterObserverInSubject(watcher, view, 1, 0);
    // Element, its text and the expected answer: 1 when read, 0 for a number that can't be read,
    // -1 for a word that is neither true nor false.
    const std::tuple<int, const wchar_t*, int> elements[] = {
        {id::width, L"5", 1},   {id::height, L"4", 1}, {id::x, L"1.5", 1}, {id::y, L"left", 0},
        {id::show_locked, L"true", 1}, {id::show_locked, L"maybe", -1},
    };
    for (const auto& [element, text, read] : elements)
        EXPECT_EQ(parseElement(view, element, text), read) << text;
    // The watcher hears about all six elements, including the two whose text was not understood.
    EXPECT_EQ(receivedBy(watcher, de::id::subject_changed).size(), std::size(elements));
    DEViewValues read = values(view);
    EXPECT_EQ(read.width, 5.0);
    EXPECT_EQ(read.height, 4.0);
    EXPECT_EQ(read.x, 1.5);
    EXPECT_EQ(read.y, 0.0);
    // The later text "maybe" has not disturbed the true read just before it.
    EXPECT_TRUE(read.showLocked);
}

TEST_F(ViewTest, ASelectedViewTakesClicksDragsAndDropsAndAnotherContextClicksOnly)
{
    EXPECT_EQ(DEProcessMessage(view, de::id::get_manipulation_flags, nullptr), 8);
    select(true);
    // 4107 is 4096 + 8 + 2 + 1, so the 8 of the unselected view is still part of the answer.
    EXPECT_EQ(DEProcessMessage(view, de::id::get_manipulation_flags, nullptr), 4107);
}

// Equal values change nothing and tell nobody; a NaN is never equal.
TEST_F(ViewTest, OnlyChangedValuesAreStoredAndAnnounced)
{
    const DEViewValues base{5, 4, 1, 2, false};
    ASSERT_EQ(setValues(view, base), 1);
    sDEObject* watcher = make(cls::recorded_object);
    // Registered after the base values are stored, so the first announcement is not among those
    // counted.
    DERegisterObserverInSubject(watcher, view, 1, 0);
    EXPECT_EQ(setValues(view, base), 0);
    EXPECT_TRUE(receivedBy(watcher, de::id::subject_changed).empty());

    // Nine copies of the base, each differing in one field: entries 0 to 4 by an ordinary value,
    // entries 5 to 8 by a NaN. A comparison that forgot a field would answer 0 for its entry.
    std::vector<DEViewValues> changes(9, base);
    changes[0].width = 6;
    changes[1].height = 3;
    changes[2].x = 0;
    changes[3].y = 7;
    changes[4].showLocked = true;
    changes[5].width = NAN;
    changes[6].height = NAN;
    changes[7].x = NAN;
    changes[8].y = NAN;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Goes back to the base so that just one field differs. The answer is not checked because
        // it varies: 0 in the first round, where the base is already stored, and 1 after that.
        setValues(view, base);
        EXPECT_EQ(setValues(view, changes[i]), 1) << i;
        // Stored as given: a NaN stays a change.
        EXPECT_EQ(setValues(view, changes[i]), i < 5 ? 0 : 1) << i;
    }
}

TEST_F(ViewTest, ItsInfoHoldsTheFirstTenLayersAndTheColourOfItsBackground)
{
    std::vector<sDEObject*> layers;
    for (int i = 0; i < 12; ++i) {
        // Twelve layers with the values 1 to 12, two more than the record holds. The second one is
        // of the class that gives no number.
        sDEObject* layer = make(i == 1 ? silent_layer : de::id::layer);
        parseElement(layer, de::id::value, std::to_wstring(i + 1).c_str());
        layers.push_back(layer);
    }
    ASSERT_GT(DESetAttribute(view, id::layers, 12, layers.data()), 0);
    ASSERT_EQ(setValues(view, {5, 4, 1, 2, true}), 1);
    DEViewInfo info{};
    EXPECT_EQ(DEProcessMessage(view, id::get_view_info, &info), 1);
    EXPECT_EQ(info.values.width, 5.0);
    EXPECT_TRUE(info.values.showLocked);
    EXPECT_EQ(info.attributes.nLayers, 10);
    // Ten layer objects but nine numbers, as the second layer added none. From there on the two
    // lists are out of step: position 1 holds the second layer in one and the value 3, from the
    // third layer, in the other. They must not be read by a common index.
    EXPECT_EQ(info.attrValues.nLayers, 9);
    EXPECT_EQ(info.attributes.layers[1], layers[1]);
    EXPECT_EQ(info.attrValues.layers[1], 3);
    EXPECT_TRUE(console.reported(L"src/view", L"result->attributes.nLayers<DE_NB_MAX_VIEW_LAYERS"));
    EXPECT_EQ(info.attributes.backgroundColor, nullptr);
    EXPECT_EQ(info.attributes.autoRotation, nullptr);
    // Opaque white is the answer as long as the view has no background member.
    const DERGBA white{255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(&info.attrValues.color, &white, sizeof white), 0);

    sDEObject* colour = make(de::id::color, view);
    // The name is the key by which the background is found and says nothing about the colour,
    // which is 16 32 48 here. The text has three numbers; the alpha of 255 is added.
    name(colour, L"white");
    ASSERT_EQ(parseElement(colour, de::id::value, L"16 32 48"), 1);
    sDEObject* still = make(de::id::real, view);
    name(still, L"no_auto_rotate");
    EXPECT_EQ(DEProcessMessage(view, id::get_view_info, &info), 1);
    EXPECT_EQ(info.attributes.backgroundColor, colour);
    // No auto_rotate attribute is set on this view, so the member named no_auto_rotate fills the
    // field.
    EXPECT_EQ(info.attributes.autoRotation, still);
    const DERGBA bluish{16, 32, 48, 255};
    EXPECT_EQ(std::memcmp(&info.attrValues.color, &bluish, sizeof bluish), 0);
}

TEST_F(ViewTest, AttributesAreSetFromTheRecordWithinItsRoom)
{
    DEViewAttributes attributes{};
    // An empty record has nothing to set and is answered with 0, which is not an error.
    EXPECT_EQ(DEProcessMessage(view, id::set_view_attributes, &attributes), 0);
    sDEObject* layer = make(de::id::layer);
    sDEObject* speed = make(de::id::real);
    attributes.layers[0] = layer;
    // The same layer twice: duplicates are kept, and the attribute ends up with two entries.
    attributes.layers[1] = layer;
    attributes.nLayers = 2;
    attributes.autoRotation = speed;
    EXPECT_EQ(DEProcessMessage(view, id::set_view_attributes, &attributes), 1);
    EXPECT_EQ(DEGetAttributeSize(view, id::layers), 2);
    EXPECT_EQ(DEGetAttributeElement(view, id::auto_rotate, 0), speed);
    // More layers than the record holds are refused.
    attributes.nLayers = DE_NB_MAX_VIEW_LAYERS + 1;
    EXPECT_EQ(DEProcessMessage(view, id::set_view_attributes, &attributes), -1);
    // The refusal leaves the two layers of the earlier call in place.
    EXPECT_EQ(DEGetAttributeSize(view, id::layers), 2);
}

TEST_F(ViewTest, ItsTypeIsTheKeyOfItsClass)
{
    for (int classId : {id::view, id::gview3, id::tview}) {
        sDEObject* v = make(classId);
        // A new string for each class, so the text of one round can't run into the next.
        std::wstring type;
        DEOutStreamToString toType(type);
        sDEOutStream out = toType.stream();
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out;
        EXPECT_EQ(DEProcessMessage(v, de::id::get_text_field, &field), 1);
        EXPECT_EQ(type, DEGetString(classId));
        field.name = L"colour";
        // A field name the view doesn't know is answered with 0.
        EXPECT_EQ(DEProcessMessage(v, de::id::get_text_field, &field), 0);
    }
}

// The handles are made the first time a selected view lays them out, and kept.
TEST_F(ViewTest, ASelectedViewMakesItsEightSizeHandlesOnce)
{
    DEElementsLayout layout{&viewBox, 10, 10};
    EXPECT_EQ(DEProcessMessage(view, id::get_elements_layout, &layout), 0);
    EXPECT_TRUE(members(view, id::size_handle).empty());
    select(true);
    DEProcessMessage(view, id::get_elements_layout, &layout);
    // The boxes are freed between the layouts so that the second starts from an empty view box,
    // like the first.
    freeChildBoxes(viewBox);
    const std::vector<sDEObject*> handles = members(view, id::size_handle);
    EXPECT_EQ(handles.size(), 8u);
    DEProcessMessage(view, id::get_elements_layout, &layout);
    freeChildBoxes(viewBox);
    // Compares the objects and not just their number, so handles that were destroyed and made
    // again would fail here.
    EXPECT_EQ(members(view, id::size_handle), handles);
}

// A plain click reaches the application's arrow tool as a Shift click without picks.
TEST_F(ViewTest, AClickGoesToTheArrowToolAsAShiftClick)
{
    DEPickVector picks{};
    event.pickVector = &picks;
    // Starts at the picks rather than at null, so the null expected below can only come from the
    // tool having been called.
    DEPickVector* seen = &picks;
    int modifiers = 0;
    answer(cls::recorded_tool, de::id::process_manipulator_input, [&](sDEObject*, void* data) {
        seen = static_cast<DEProcessManipulatorInput*>(data)->event->pickVector;
        modifiers = static_cast<DEProcessManipulatorInput*>(data)->event->modifiers;
        // An arbitrary number, to show that the view hands back the tool's own answer.
        return 7;
    });
    EXPECT_EQ(manipulate(1), 7);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(modifiers, 4);
    // The view changes the event just for the tool's call; its sender finds the picks where they
    // were.
    EXPECT_EQ(event.pickVector, &picks);

    DEDestroyObject(arrowTool);
    EXPECT_EQ(manipulate(1), 0);
    EXPECT_TRUE(console.reported(L"src/view", L"0"));
}

TEST_F(ViewTest, AContextClickShowsTheViewsMenuWithTheViewSelectedMeanwhile)
{
    // Without a member named view_context_menu there is nothing to show, and the answer is 0.
    EXPECT_EQ(manipulate(1, 2), 0);
    sDEObject* menu = make(id::menu, view);
    name(menu, L"view_context_menu");
    bool selectedWhileShown = false;
    answer(cls::recorded_document, id::popup_context_menu, [&](sDEObject*, void* data) {
        EXPECT_EQ(static_cast<DEContextMenu*>(data)->menu, menu);
        selectedWhileShown = document->isInDocumentSet(layoutSelectionSet, view);
        return 1;
    });
    EXPECT_EQ(manipulate(1, 2), 1);
    EXPECT_TRUE(selectedWhileShown);
    // The view was not selected before the click, so it is taken out of the set again once the
    // menu has closed.
    EXPECT_FALSE(document->isInDocumentSet(layoutSelectionSet, view));

    // A selected view stays selected.
    ASSERT_TRUE(document->insertInDocumentSet(layoutSelectionSet, view));
    EXPECT_EQ(manipulate(1, 2), 1);
    EXPECT_TRUE(document->isInDocumentSet(layoutSelectionSet, view));
}

TEST_F(ViewTest, AContextClickOnAPickedObjectIsTheDocumentsAndOneOnATurningViewStopsIt)
{
    sDEObject* menu = make(id::menu, view);
    name(menu, L"view_context_menu");
    DEPickInfo entries[2]{};
    entries[0].kind = 30;
    entries[1].kind = 1;
    // Two picks, of kinds 30 and 1. With them the click goes to the document, whose 5 comes back
    // although the view has a menu of its own.
    DEPickVector picks{2, 2, entries, false, 0, 0, {}, {}, {}, {}};
    event.pickVector = &picks;
    answer(cls::recorded_document, de::id::process_manipulator_input, [](sDEObject*, void*) { return 5; });
    EXPECT_EQ(manipulate(1, 2), 5);

    event.pickVector = nullptr;
    sDEObject* still = make(de::id::real, view);
    name(still, L"no_auto_rotate");
    sDEObject* speed = make(de::id::real);
    // With this attribute set the view counts as turning. The next click sends the no_auto_rotate
    // object to the application and opens no menu.
    ASSERT_GT(DESetAttribute(view, id::auto_rotate, 1, &speed), 0);
    EXPECT_EQ(manipulate(1, 2), 1);
    auto stops = receivedBy(application, de::id::engine_message_2013);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].data, still);
    EXPECT_TRUE(receivedBy(documentObject, id::popup_context_menu).empty());
}

TEST_F(ViewTest, ADragWithinThePageKeepsItsRecordFromPressToRelease)
{
    // A move or a release without a press finds no drag record and is refused with -1.
    EXPECT_EQ(manipulate(5), -1);
    EXPECT_EQ(manipulate(6), -1);
    event.x = 100;
    event.y = 100;
    EXPECT_EQ(manipulate(4), 1);
    EXPECT_NE(input.state, nullptr);
    EXPECT_EQ(event.cursor, DE_CURSOR_SIZE_ALL);
    event.x = 110;
    event.localX = 10;
    event.localY = 10;
    // The pointer is at (10, 10) in the view, which is (30, 40) on the page and well inside it, so
    // no drag out begins.
    EXPECT_EQ(manipulate(5, 0x10), 1);
    EXPECT_EQ(event.dragData, nullptr);
    // An event of kind 3 during the drag leaves the record alone; the release after it still
    // answers 2.
    EXPECT_EQ(manipulate(3), 1);
    EXPECT_EQ(manipulate(6), 2);
    EXPECT_EQ(input.state, nullptr);
}

// Leaving the page starts a drag out: the view leaves as page layout and as its id on a clipboard
// object, which the toolkit drags away and destroys.
TEST_F(ViewTest, ADragOutOfThePageCarriesTheViewAsLayout)
{
    EXPECT_EQ(manipulate(4), 1);
    // 500 plus the view's 20 is 520 on the page, far beyond its width of 210.
    event.localX = 500;
    EXPECT_EQ(manipulate(5, 0x10), 1);
    ASSERT_NE(event.dragData, nullptr);
    EXPECT_EQ(event.dragSource, view);
    DEClipboardData layout{DE_CLIPBOARD_LAYOUT, nullptr};
    EXPECT_EQ(DEProcessMessage(event.dragData, id::get_clipboard_data, &layout), 1);
    ASSERT_NE(layout.mData, nullptr);
    EXPECT_NE(std::string(layout.mData).find("<view>"), std::string::npos) << layout.mData;
    DEClipboardData dragged{DE_CLIPBOARD_OBJECT_ID, nullptr};
    EXPECT_EQ(DEProcessMessage(event.dragData, id::get_clipboard_data, &dragged), 1);
    // The test never selected the view; the drag out has put it into the set.
    EXPECT_TRUE(document->isInDocumentSet(layoutSelectionSet, view));
    DEDestroyObject(event.dragData);
}

TEST_F(ViewTest, DragsOverTheViewGoToItsPage)
{
    event.localX = 5;
    event.localY = 6;
    std::pair<int, int> seenAt{};
    DEBoxHierarchy* seenBox = nullptr;
    answer(recorded_page, de::id::process_manipulator_input, [&](sDEObject*, void* data) {
        const DEInputEvent* e = static_cast<DEProcessManipulatorInput*>(data)->event;
        seenAt = {e->localX, e->localY};
        seenBox = e->viewBox;
        return 2;
    });
    EXPECT_EQ(manipulate(11), 2);
    // The position is converted from the view's box to the page's: 20 + 5 and 30 + 6.
    EXPECT_EQ(seenAt, std::make_pair(25, 36));
    EXPECT_EQ(seenBox, &pageBox);
    // Position and box are the view's own again after the call, so the sender sees an unchanged
    // event.
    EXPECT_EQ(event.localX, 5);
    EXPECT_EQ(event.viewBox, &viewBox);
    // With the document in place of a page in the parent box there is nobody to pass the drag to.
    pageBox.object = documentObject;
    EXPECT_EQ(manipulate(10), 0);
    for (int kind : {0, 2, 7, 8, 9, 12})
        EXPECT_EQ(manipulate(kind), 0) << kind;
}

TEST_F(ViewTest, MissingRecordsAreRefused)
{
    // Each message with the check it must report when its record is null.
    const std::pair<int, const wchar_t*> messages[] = {
        {de::id::copy_from, L"xobject != 0"},          {de::id::parse_element, L"element != 0"},
        {de::id::query_attribute_arity, L"qaa != 0"},   {de::id::query_accept_member, L"qam != 0"},
        {de::id::serialize_elements, L"value != 0"},   {de::id::get_text_field, L"gtf != 0"},
        {de::id::process_manipulator_input, L"pmi != 0"}, {id::get_elements_layout, L"el != 0"},
        {id::get_view_info, L"result != 0"},           {id::get_view_values, L"value != 0"},
        {id::set_view_attributes, L"attributes != 0"}, {id::set_view_values, L"value != 0"},
    };
    for (const auto& [message, text] : messages) {
        EXPECT_EQ(DEProcessMessage(view, message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/view", text)) << text;
    }
    // The attribute takes twelve layers although the info record has room for ten; auto_rotate
    // takes no more than one object.
    DEQueryAttributeArity layers{12, id::layers};
    EXPECT_EQ(DEProcessMessage(view, de::id::query_attribute_arity, &layers), 1);
    DEQueryAttributeArity rotations{2, id::auto_rotate};
    EXPECT_EQ(DEProcessMessage(view, de::id::query_attribute_arity, &rotations), 0);
    sDEObject* copy = make(id::view);
    ASSERT_EQ(setValues(view, {1, 2, 3, 4, true}), 1);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, view), 1);
    EXPECT_EQ(values(copy).y, 4.0);
}

} // namespace
} // namespace ui::test
