/*
 * Checks a page: its sheet size and number as elements and as a record, its layers, the layout of
 * its views into boxes, and what it does with clicks and dragged views. The fixture chains one
 * input to one event and that event to one box, so a test alters the event and sends it through
 * manipulate. Views reach the page through viewOnPage, and dragged data through a scripted
 * clipboard whose text stays in the fixture.
 */
#include "interface-fixture.h"

#include <cstring>

namespace ui::test {
namespace {

// Registered on top of the view class, so it can stand among the page's views while a test makes
// it answer with a failure.
constexpr int failing_view = 7105;

class PageTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<failing_view>(id::view));
        page = make(id::page);
        // An A4 sheet of 21 by 29.7 at 10 pixels to the unit gives 210 by 297; event.scale is the
        // inverse, 0.1.
        box = DEBoxHierarchy{0, 0, 210, 297, page, nullptr, nullptr, nullptr};
        // The input holds the address of the event, so fields set on the event later are seen
        // without building the input again.
        input = DEProcessManipulatorInput{&event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
        event.viewBox = &box;
        event.scale = 0.1;
    }

    sDEObject* viewOnPage(double x, double y, double width, double height, int classId = id::view)
    {
        sDEObject* view = make(classId);
        DEViewValues values{width, height, x, y, false};
        DEProcessMessage(view, id::set_view_values, &values);
        std::vector<sDEObject*> views;
        // DESetAttribute takes the whole list, so the views already there are read back first and
        // the new one goes last.
        for (int i = 0; i < DEGetAttributeSize(page, id::views); ++i)
            views.push_back(DEGetAttributeElement(page, id::views, i));
        views.push_back(view);
        EXPECT_GT(DESetAttribute(page, id::views, int(views.size()), views.data()), 0);
        return view;
    }

    int manipulate(int kind, int modifiers = 0)
    {
        event.kind = kind;
        event.modifiers = modifiers;
        return DEProcessMessage(page, de::id::process_manipulator_input, &input);
    }

    // A clipboard object that offers drag text and page layout.
    sDEObject* clipboard(std::string dragText, bool layout)
    {
        sDEObject* c = make(cls::recorded_clipboard);
        // The record gets a pointer into this one member, so the text must stay unchanged while
        // the pointer is in use, and a second call changes what an earlier clipboard offers. An
        // empty text counts as no drag text at all.
        text = std::move(dragText);
        answer(cls::recorded_clipboard, id::get_clipboard_data, [this](sDEObject*, void* data) {
            auto* record = static_cast<DEClipboardData*>(data);
            if (record->type != DE_CLIPBOARD_OBJECT_ID || text.empty())
                return 0;
            record->mData = text.data();
            return 1;
        });
        answer(cls::recorded_clipboard, id::has_clipboard_data, [layout](sDEObject*, void* data) {
            return layout && static_cast<DEClipboardData*>(data)->type == DE_CLIPBOARD_LAYOUT ? 1 : 0;
        });
        return c;
    }

    sDEObject* page = nullptr;
    DEBoxHierarchy box{};
    DEInputEvent event{};
    DEProcessManipulatorInput input{};
    std::string text;
};

// A number is written only once it has been set: the new page has no such element, but after a
// record with number 0 it writes "0".
TEST_F(PageTest, ANewPageIsAnA4SheetWithoutNumber)
{
    const std::vector<std::pair<std::wstring, std::wstring>> a4 = {{L"width", L"21.000"}, {L"height", L"29.700"}};
    EXPECT_EQ(serializeElements(page).elements, a4);
    EXPECT_NE(stateBits(page, DE_STATE_DEFINED), 0);

    DEPageInfo info{14.8, 21.0, 0, nullptr, nullptr};
    ASSERT_EQ(DEProcessMessage(page, id::set_page_info, &info), 1);
    const std::vector<std::pair<std::wstring, std::wstring>> a5 = {
        {L"width", L"14.800"}, {L"height", L"21.000"}, {L"number", L"0"},
    };
    EXPECT_EQ(serializeElements(page).elements, a5);

    // An undefined page writes nothing of its own.
    DESetObjectStateBits(page, DE_STATE_DEFINED, 0);
    EXPECT_TRUE(serializeElements(page).elements.empty());
}

TEST_F(PageTest, ItsElementsAreReadAndAnnounced)
{
    sDEObject* watcher = make(cls::recorded_object);
    DERegisterObserverInSubject(watcher, page, 1, 0);
    EXPECT_EQ(parseElement(page, id::width, L"10"), 1);
    EXPECT_EQ(parseElement(page, id::height, L"tall"), 0);
    EXPECT_EQ(parseElement(page, id::number, L"3"), 1);
    // The refused height is announced too: two elements read and one refused give three messages,
    // while the height itself stays at 29.7.
    EXPECT_EQ(receivedBy(watcher, de::id::subject_changed).size(), 3u);
    DEPageInfo info{};
    ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &info), 1);
    EXPECT_EQ(info.width, 10.0);
    EXPECT_EQ(info.height, 29.7);
    EXPECT_EQ(info.number, 3);
    EXPECT_EQ(parseElement(page, id::x, L"1"), 0);
}

TEST_F(PageTest, ItsLayersAreAlwaysItsMembers)
{
    sDEObject* stored = make(de::id::layer);
    // Both layers are given in the record but belong to the document, so the page answers null for
    // them. Later it finds its own by owner and name, which means that set_page_info cannot be
    // used to choose a layer.
    DEPageInfo info{21.0, 29.7, 1, stored, stored};
    ASSERT_EQ(DEProcessMessage(page, id::set_page_info, &info), 1);
    ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &info), 1);
    EXPECT_EQ(info.defaultLayer, nullptr);
    EXPECT_EQ(info.hiddenLayer, nullptr);
    sDEObject* visible = make(de::id::layer, page);
    name(visible, L"default_layer");
    sDEObject* hidden = make(de::id::layer, page);
    name(hidden, L"hidden_layer");
    ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &info), 1);
    EXPECT_EQ(info.defaultLayer, visible);
    EXPECT_EQ(info.hiddenLayer, hidden);
    EXPECT_EQ(info.number, 1);
}

TEST_F(PageTest, ACopyTakesTheSheet)
{
    DEPageInfo info{10.0, 5.0, 2, nullptr, nullptr};
    ASSERT_EQ(DEProcessMessage(page, id::set_page_info, &info), 1);
    sDEObject* copy = make(id::page);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, page), 1);
    DEPageInfo read{};
    ASSERT_EQ(DEProcessMessage(copy, id::get_page_info, &read), 1);
    EXPECT_EQ(read.width, 10.0);
    EXPECT_EQ(read.number, 2);
}

// A view that changes makes its page operate, which has the document lay its workspace out again.
TEST_F(PageTest, APageWhoseViewChangesHasTheWorkspaceLaidOutAgain)
{
    sDEObject* view = viewOnPage(1, 1, 5, 5);
    DEProcessMessage(page, de::id::link_attributes, nullptr);
    // Pending tasks run and the log is emptied first, so that the one update counted below comes
    // from the move alone.
    DEProcessTasks(0);
    forgetReceived();
    DEViewValues moved{5, 5, 2, 2, false};
    ASSERT_EQ(DEProcessMessage(view, id::set_view_values, &moved), 1);
    DEProcessTasks(0);
    auto updates = receivedBy(documentObject, id::update_workspace_layout);
    ASSERT_EQ(updates.size(), 1u);
}

TEST_F(PageTest, ItTakesContextClicksDragsOverAndDrops)
{
    EXPECT_EQ(DEProcessMessage(page, de::id::get_manipulation_flags, nullptr), 4104);
}

TEST_F(PageTest, APageWithoutViewsAddsNoBox)
{
    DEElementsLayout layout{&box, 10.0, 10.0};
    EXPECT_EQ(DEProcessMessage(page, id::get_elements_layout, &layout), 0);
    EXPECT_EQ(box.child, nullptr);
}

// Each failing view is reported and left out, and the answer tells so.
TEST_F(PageTest, AViewThatFailsIsLeftOutOfTheLayout)
{
    // The view's -1 becomes the answer of the whole layout, and the page's box is left without a
    // child.
    answer(failing_view, id::get_view_info, [](sDEObject*, void*) { return -1; });
    viewOnPage(0, 0, 5, 5, failing_view);
    DEElementsLayout layout{&box, 10.0, 10.0};
    EXPECT_EQ(DEProcessMessage(page, id::get_elements_layout, &layout), -1);
    EXPECT_TRUE(console.reported(L"src/page", L"status >= 0"));
    EXPECT_EQ(box.child, nullptr);

    // A box beyond the pixel range cannot be made.
    DEClearAttribute(page, id::views);
    // The earlier view has been taken off, so this -1 comes from the width of 1e300 alone.
    viewOnPage(0, 0, 1e300, 5);
    EXPECT_EQ(DEProcessMessage(page, id::get_elements_layout, &layout), -1);
    EXPECT_TRUE(console.reported(L"src/page", L"viewBox!=0"));
    EXPECT_EQ(box.child, nullptr);
}

TEST_F(PageTest, AClickDeselectsTheViewsAndAContextClickShowsThePagesMenu)
{
    // A plain click clears the document's set but still answers 0. With modifier 2 it is a context
    // click, which also answers 0 as long as the page has no menu.
    EXPECT_EQ(manipulate(1), 0);
    auto cleared = receivedBy(documentObject, id::clear_document_set);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(manipulate(1, 2), 0);

    // The menu is found among the page's members by this name, and it is shown at the event's x
    // and y unchanged.
    sDEObject* menu = make(id::menu, page);
    name(menu, L"page_context_menu");
    event.x = 30;
    event.y = 40;
    DEContextMenu shown{};
    answer(cls::recorded_document, id::popup_context_menu, [&shown](sDEObject*, void* data) {
        shown = *static_cast<DEContextMenu*>(data);
        return 1;
    });
    EXPECT_EQ(manipulate(1, 2), 1);
    EXPECT_EQ(shown.menu, menu);
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 40);
    // Other kinds go to the base; an event without a box to nobody.
    EXPECT_EQ(manipulate(3), 0);
    event.viewBox = nullptr;
    EXPECT_EQ(manipulate(1), 0);
}

TEST_F(PageTest, AViewOfTheDocumentDroppedOnThePageMovesOntoIt)
{
    sDEObject* view = viewOnPage(1, 1, 5, 5);
    // The id must exist before the text is made, or the text would name the view by 0.
    DEAssignID(view);
    event.dragSource = view;
    event.dragData = clipboard(std::to_string(DEGetID(view)) + " 0.5 0.25", false);
    event.localX = 40;
    EXPECT_EQ(manipulate(11), 1);
    EXPECT_EQ(event.cursor, DE_CURSOR_SIZE_ALL);
    EXPECT_EQ(event.dragData, nullptr);
}

// A new document's first view has no id, and its drag text names it by 0: dropped from its page
// onto this one, it moves, listed by this page alone and not copied. A view of another owner
// dragged with the same text is page layout.
TEST_F(PageTest, AViewWithoutAnIdDroppedFromAnotherPageMovesOntoThisOne)
{
    sDEObject* first = make(id::page);
    sDEObject* view = make(id::view);
    DESetAttribute(first, id::views, 1, &view);
    ASSERT_EQ(DEGetID(view), 0);
    event.dragSource = view;
    event.dragData = clipboard("0 0.5 0.25", true);
    event.localX = 40;
    EXPECT_EQ(manipulate(11), 1);
    EXPECT_EQ(event.dragData, nullptr);
    EXPECT_EQ(DEGetAttributeSize(first, id::views), 0);
    ASSERT_EQ(DEGetAttributeSize(page, id::views), 1);
    EXPECT_EQ(DEGetAttributeElement(page, id::views, 0), view);
    EXPECT_EQ(members(documentObject, id::view).size(), 1u) << "nothing pasted";

    // The text is the same, so the owner of dragSource tells the two cases apart. Kind 10 only
    // passes over the page and leaves its list of views as it was.
    sDEObject* foreign = make(id::view, application);
    event.dragSource = foreign;
    event.dragData = clipboard("0 0.5 0.25", true);
    EXPECT_EQ(manipulate(10), 1) << "taken as page layout";
    EXPECT_EQ(DEGetAttributeSize(page, id::views), 1);
}

// Drag text that does not read, or that names no view of the document, is page layout.
TEST_F(PageTest, OtherDragsAreHandledAsPageLayout)
{
    sDEObject* own = viewOnPage(1, 1, 5, 5);
    sDEObject* other = make(id::view);
    DEAssignID(other);
    // In turn: no text, no leading number, the id of a page and not of a view, an id that no
    // object is expected to have, and one number too few.
    const std::string texts[] = {"", "view 1 2", std::to_string(DEGetID(page)) + " 1 2", "99999 1 2", "-1 1"};
    for (const std::string& t : texts) {
        // Kept in a variable, because kind 10 empties event.dragData and the drop needs it again.
        sDEObject* data = clipboard(t, true);
        event.dragSource = other;
        event.dragData = data;
        EXPECT_EQ(manipulate(10), 1) << t;
        EXPECT_EQ(event.dragData, nullptr) << t;
        // Until pasting is built nothing is pasted.
        event.dragData = data;
        EXPECT_EQ(manipulate(11), 0) << t;
        EXPECT_EQ(event.dragData, data) << t;
    }
    // A page does not take its own view as layout, nor anything that is no layout.
    event.dragSource = own;
    // Layout is on offer here, so the 0 comes from the source being one of the page's own views.
    event.dragData = clipboard("", true);
    EXPECT_EQ(manipulate(10), 0);
    event.dragSource = other;
    event.dragData = clipboard("", false);
    EXPECT_EQ(manipulate(10), 0);
}

TEST_F(PageTest, MissingRecordsAreRefused)
{
    // Each message is paired with the condition its report quotes, which tells apart refusals that
    // look alike to the sender, since they all answer -1.
    const std::pair<int, const wchar_t*> messages[] = {
        {de::id::copy_from, L"xobject != 0"},          {de::id::parse_element, L"element != 0"},
        {de::id::query_attribute_arity, L"qaa != 0"},   {de::id::serialize_elements, L"value != 0"},
        {de::id::process_manipulator_input, L"pmi != 0"}, {id::get_elements_layout, L"el != 0"},
        {id::get_page_info, L"result != 0"},           {id::set_page_info, L"x != 0"},
    };
    for (const auto& [message, text] : messages) {
        EXPECT_EQ(DEProcessMessage(page, message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/page", text)) << text;
    }
    // A view is an object but no page, so it passes the null check and fails at the next one.
    EXPECT_EQ(DEProcessMessage(page, de::id::copy_from, make(id::view)), -1);
    EXPECT_TRUE(console.reported(L"src/page", L"rep2 != 0"));
    DEQueryAttributeArity many{7, id::views};
    EXPECT_EQ(DEProcessMessage(page, de::id::query_attribute_arity, &many), 1);
}

} // namespace
} // namespace ui::test
