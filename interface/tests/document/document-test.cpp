/*
 * Checks the document object through its messages: how it is written and read back, which members
 * it accepts, what it passes on to its window, tool or owner, and how it picks the active page,
 * view and target net. Most tests send a message and compare the answer with the document's fields
 * or with what recorded objects received. Answers carry meaning: in many messages 1 is done, 0 is
 * nothing to do or not handled, and -1 is a failed request. Several messages answer differently,
 * and the tests pin those down.
 */
#include "interface-fixture.h"

#include "ids/geometry-ids.h"

#include "de/de-geometry-records.h"

#include <cmath>

namespace ui::test {
namespace {

using DocumentTest = InterfaceTest;

TEST_F(DocumentTest, ItsElementsAreWrittenInOrderAndTheSerializationAnswersZero)
{
    // The serialization answers 0 although it wrote four elements, so 0 must not be taken here as
    // a failure.
    Serialized s = serializeElements(documentObject);
    EXPECT_EQ(s.answer, 0);
    // The order is part of the expectation, and another test relies on the animation state being
    // the third element.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"display_scale", L"1.000"},
        {L"replay_construction_cycling_mode", L"off"},
        {L"animation_state", L"stopped"},
        {L"tivraml_version", L"2.1.2 (318,Darwin)"},
    };
    EXPECT_EQ(s.elements, expected);
}

TEST_F(DocumentTest, ItsElementsAreReadBack)
{
    EXPECT_EQ(parseElement(documentObject, id::display_scale, L"2.5"), 1);
    EXPECT_EQ(document->mDocumentValues.displayScale, 2.5);
    // Text that is no number is answered 0 and leaves the earlier 2.5 in place.
    EXPECT_EQ(parseElement(documentObject, id::display_scale, L"big"), 0);
    EXPECT_EQ(document->mDocumentValues.displayScale, 2.5);
    EXPECT_EQ(parseElement(documentObject, id::replay_construction_cycling_mode, L"on"), 1);
    EXPECT_TRUE(document->mReplayConstructionData.cycling);
    EXPECT_EQ(parseElement(documentObject, id::tivraml_version, L"2.0.9 (300,Darwin)"), 1);
    // The version read from the text replaces the document's own in the values it hands out.
    DEDocumentValues values{};
    ASSERT_EQ(DEProcessMessage(documentObject, id::get_document_values, &values), 1);
    EXPECT_STREQ(values.versionText, L"2.0.9 (300,Darwin)");
    EXPECT_EQ(values.displayScale, 2.5);

    // A loaded animation starts afresh: running and starting both load as starting.
    const std::pair<const wchar_t*, int> states[] = {
        {L"running", 1}, {L"starting", 1}, {L"stopped", 0}, {L"paused", 0}, {L" running now", 1},
    };
    for (const auto& [text, state] : states) {
        // Preset to a value that no text produces, so a parse that wrote nothing would be noticed.
        // The row with words around it shows that the text need not match exactly.
        document->mAnimationState = 7;
        EXPECT_EQ(parseElement(documentObject, id::animation_state, text), 1) << text;
        EXPECT_EQ(document->mAnimationState, state) << text;
    }
    // States outside 0 to 2, such as 3 and -1, are written as stopped, so the text always names a
    // state that can be read.
    const std::pair<int, const wchar_t*> written[] = {
        {0, L"stopped"}, {1, L"starting"}, {2, L"running"}, {3, L"stopped"}, {-1, L"stopped"},
    };
    for (const auto& [state, text] : written) {
        document->mAnimationState = state;
        EXPECT_EQ(serializeElements(documentObject).elements[2].second, text) << state;
    }
    // Elements of its base, and its own elements without text, go to the base.
    EXPECT_EQ(parseElement(documentObject, id::animation_state, nullptr), 0);
    EXPECT_EQ(parseElement(documentObject, id::width, L"3"), 0);
}

// A document whose scale is no number refuses to write it: it could not be read back.
TEST_F(DocumentTest, AScaleThatIsNotFiniteIsNotWritten)
{
    document->mDocumentValues.displayScale = INFINITY;
    // The failure is reported as -1 for the whole serialization, with the failed condition on the
    // console.
    EXPECT_EQ(serializeElements(documentObject).answer, -1);
    EXPECT_TRUE(console.reported(L"src/document", L"isfinite(displayScale)"));
}

TEST_F(DocumentTest, ADocumentAndItsMembersGoToATreeAndBack)
{
    document->mDocumentValues.displayScale = 0.5;
    // State 2 is running. It comes back as 1, starting, because a loaded animation begins afresh.
    document->mAnimationState = 2;
    sDEObject* page = make(id::page);
    DEAssignID(page);
    sDETreeRep* tree = DESerializeObject(documentObject);
    ASSERT_NE(tree, nullptr);
    sDEObject* copy = DEParseObject(tree, application, 0);
    // The tree is freed before the copy is examined, so the copy must not depend on it.
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    Document* read = documentOf(copy);
    // The parsed object must have a document behind it that is separate from the fixture's; the
    // fields below are read from that one.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mDocumentValues.displayScale, 0.5);
    EXPECT_EQ(read->mAnimationState, 1);
    EXPECT_EQ(read->mVersion, L"2.1.2 (318,Darwin)");
    EXPECT_EQ(members(copy, id::page).size(), 1u);
    // The parsed document learnt its owner and the owner's arrow tool.
    EXPECT_EQ(read->mOwner, application);
    EXPECT_EQ(read->mArrowTool, arrowTool);
}

TEST_F(DocumentTest, OneWindowAndOneToolbarAreAcceptedAndNoBitmap)
{
    // Asks whether a member of the class would be accepted, without creating one.
    auto accepts = [&](int classId) {
        DEQueryAcceptMember query{classId};
        return DEProcessMessage(documentObject, de::id::query_accept_member, &query);
    };
    EXPECT_EQ(accepts(de::id::bitmap), 0);
    EXPECT_EQ(accepts(cls::document_window), 1);
    EXPECT_EQ(accepts(id::toolbar), 1);
    EXPECT_EQ(accepts(id::page), 1);

    sDEObject* window = make(cls::document_window);
    sDEObject* toolbar = make(id::toolbar);
    sDEObject* toolset = make(id::toolset);
    EXPECT_EQ(document->mDocumentWindow, window);
    EXPECT_EQ(document->mToolbar, toolbar);
    // The document marks toolbars and toolsets among its members with this bit when they are
    // added.
    EXPECT_NE(stateBits(toolbar, toolbarMemberBit), 0);
    EXPECT_NE(stateBits(toolset, toolbarMemberBit), 0);
    EXPECT_EQ(accepts(cls::document_window), 0);
    EXPECT_EQ(accepts(id::toolbar), 0);
    // The query is enforced on creation as well: a second document window or a bitmap yields no
    // object.
    EXPECT_EQ(DECreateObject(cls::document_window, documentObject, nullptr), nullptr);
    EXPECT_EQ(DECreateObject(de::id::bitmap, documentObject, nullptr), nullptr);
    // A plain window is no document window.
    EXPECT_EQ(accepts(cls::window), 1);

    // Destroying the members must clear the document's pointers to them. Otherwise the pointers
    // would dangle and a new window or toolbar would still be refused.
    DEDestroyObject(window);
    DEDestroyObject(toolbar);
    EXPECT_EQ(document->mDocumentWindow, nullptr);
    EXPECT_EQ(document->mToolbar, nullptr);
    EXPECT_EQ(accepts(cls::document_window), 1);
    EXPECT_EQ(accepts(id::toolbar), 1);
}

// Window requests go to the window unchanged (some without data); without a window the answer
// tells so.
TEST_F(DocumentTest, WindowRequestsGoToTheWindow)
{
    // One forwarded message: whether the caller's data goes along, and what the document answers
    // when it has no window.
    struct Request {
        int message;
        bool withData;
        int withoutWindow;
    };
    const Request requests[] = {
        {id::activate_document, false, 0},          {id::get_child_window_creation_data, true, 0},
        {id::get_object_layout_in_window, true, -1}, {id::get_screen_coordinates, true, 0},
        {id::get_screen_window, true, -1},          {id::get_window_info, true, 0},
        {id::map_picked_coord_in_window, true, -1}, {id::print_to_bitmap, true, 0},
        {id::refresh_window, false, 0},             {id::request_mouse_move_event, false, 0},
        {id::scroll_to_layout_object, true, 0},     {id::set_window_info, true, 0},
        {id::show_window, true, 0},
    };
    // Only the address of this variable matters. It shows whether the window received the caller's
    // own pointer or null.
    int record = 0;
    for (const Request& r : requests)
        EXPECT_EQ(DEProcessMessage(documentObject, r.message, &record), r.withoutWindow) << r.message;

    sDEObject* window = make(cls::document_window);
    for (const Request& r : requests) {
        // The number 5 is none of the answers given without a window, so it can have come only
        // from the window.
        answer(cls::document_window, r.message, [](sDEObject*, void*) { return 5; });
        forgetReceived();
        EXPECT_EQ(DEProcessMessage(documentObject, r.message, &record), 5) << r.message;
        auto got = receivedBy(window, r.message);
        ASSERT_EQ(got.size(), 1u) << r.message;
        EXPECT_EQ(got[0].data, r.withData ? static_cast<void*>(&record) : nullptr) << r.message;
    }
    sDEObject* toolbar = make(id::toolbar);
    forgetReceived();
    // The caller sends no data; the document fills in its own toolbar for the window.
    DEProcessMessage(documentObject, id::set_window_toolbar, nullptr);
    ASSERT_EQ(receivedBy(window, id::set_window_toolbar).size(), 1u);
    EXPECT_EQ(receivedBy(window, id::set_window_toolbar)[0].data, toolbar);
}

TEST_F(DocumentTest, AContextMenuIsShownByTheWindow)
{
    sDEObject* menu = make(id::menu);
    DEContextMenu request{10, 20, menu};
    // There is no window yet, so nobody can show the menu and the answer is 0.
    EXPECT_EQ(DEProcessMessage(documentObject, id::popup_context_menu, &request), 0);
    sDEObject* window = make(cls::document_window);
    // The window's answer is translated: its 0 becomes the document's 1. A negative answer is
    // reported on the console and becomes -1.
    answer(cls::document_window, id::popup_context_menu, [](sDEObject*, void*) { return 0; });
    EXPECT_EQ(DEProcessMessage(documentObject, id::popup_context_menu, &request), 1);
    EXPECT_EQ(receivedBy(window, id::popup_context_menu).size(), 1u);
    DEContextMenu withoutMenu{10, 20, nullptr};
    // Without a menu in the request the answer is 0, although a window exists by now.
    EXPECT_EQ(DEProcessMessage(documentObject, id::popup_context_menu, &withoutMenu), 0);
    answer(cls::document_window, id::popup_context_menu, [](sDEObject*, void*) { return -1; });
    EXPECT_EQ(DEProcessMessage(documentObject, id::popup_context_menu, &request), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"status >= 0"));
}

TEST_F(DocumentTest, ToolRequestsGoToTheActiveToolAndTheExpressionWindowToTheOwner)
{
    int record = 0;
    // Without an active tool the two requests differ: tool help is an error, -1, while a variable
    // name is simply not available, 0.
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_tool_help, &record), -1);
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::get_variable_name, &record), 0);
    sDEObject* tool = make(cls::recorded_tool);
    // Set directly, which avoids the messages of a real tool change.
    document->mActiveTool = tool;
    answer(cls::recorded_tool, id::get_tool_help, [](sDEObject*, void*) { return 1; });
    answer(cls::recorded_tool, de::id::get_variable_name, [](sDEObject*, void*) { return 1; });
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_tool_help, &record), 1);
    // Only an expression tool names variables.
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::get_variable_name, &record), 0);
    sDEObject* active = nullptr;
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_active_tool, &active), 1);
    EXPECT_EQ(active, tool);

    answer(cls::application, id::get_expression_window, [](sDEObject*, void*) { return 3; });
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_expression_window, &record), 3);
    // A document made without an owner has no application to ask for the window, so it answers -1.
    sDEObject* orphan = DECreateObject(id::document, nullptr, nullptr);
    EXPECT_EQ(DEProcessMessage(orphan, id::get_expression_window, &record), -1);
    DEDestroyObject(orphan);
}

TEST_F(DocumentTest, TheDirtyFlagIsTheDataPointer)
{
    // Its value is never looked at. Any pointer that is not null marks the document dirty and null
    // marks it clean, so even the 0 stored here means dirty.
    int anything = 0;
    EXPECT_EQ(DEProcessMessage(documentObject, id::is_document_dirty, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_dirty, &anything), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::is_document_dirty, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_dirty, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::is_document_dirty, nullptr), 0);
    // A change of the flag has the window title shown again.
    EXPECT_EQ(receivedBy(documentObject, id::set_window_title).size(), 2u);
}

TEST_F(DocumentTest, TheValuesAreKeptForTheWindow)
{
    sDEObject* page = make(id::page);
    // The fields in order: display scale 2.0, the page to fit, a null, layout mode 3 and the
    // version text. All but the null are read back below.
    DEDocumentValues set{2.0, page, nullptr, 3, L"kept"};
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_values, &set), 1);
    DEDocumentValues got{};
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_values, &got), 1);
    EXPECT_EQ(got.displayScale, 2.0);
    EXPECT_EQ(got.fitPage, page);
    EXPECT_EQ(got.layoutMode, 3);
    EXPECT_STREQ(got.versionText, L"kept");
}

TEST_F(DocumentTest, TheFirstCommittedPageAndItsFirstCommittedViewBecomeActive)
{
    // This page comes first but is marked as not committed, so it must be passed over for the next
    // one.
    sDEObject* temporary = make(id::page);
    DESetObjectStateBits(temporary, notCommittedBit, notCommittedBit);
    sDEObject* page = make(id::page);
    // The chosen page has no views yet, so there is no active view, but a page can be active all
    // the same.
    EXPECT_EQ(document->getActiveView(), nullptr);
    EXPECT_EQ(document->getActivePage(), page);
    EXPECT_EQ(DEGetAttributeElement(documentObject, id::active_page, 0), page);

    sDEObject* unfinished = make(id::view);
    DESetObjectStateBits(unfinished, notCommittedBit, notCommittedBit);
    sDEObject* view = make(id::view);
    // The choice has to skip both a null entry and a view that is not committed to reach the third
    // element.
    sDEObject* views[] = {nullptr, unfinished, view};
    ASSERT_GT(DESetAttribute(page, id::views, 3, views), 0);
    // Forgets the notice that choosing the page may have sent, so that the one counted below
    // belongs to the view.
    forgetReceived();
    sDEObject* active = nullptr;
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_active_view, &active), 1);
    EXPECT_EQ(active, view);
    EXPECT_EQ(receivedBy(application, id::notify_layout_active_changed).size(), 1u);
    // Once chosen it stays, without a further notification.
    EXPECT_EQ(document->getActiveView(), view);
    EXPECT_EQ(receivedBy(application, id::notify_layout_active_changed).size(), 1u);
}

TEST_F(DocumentTest, TheActivePagesLayersAreItsMembers)
{
    // Without a page there is no layer to find, and the answer is null.
    EXPECT_EQ(document->getVisibleLayer(), nullptr);
    sDEObject* page = make(id::page);
    // The layers are made as members of the page, not of the document, and are told apart by their
    // names alone.
    sDEObject* visible = make(de::id::layer, page);
    sDEObject* hidden = make(de::id::layer, page);
    name(visible, L"default_layer");
    name(hidden, L"hidden_layer");
    EXPECT_EQ(document->getVisibleLayer(), visible);
    EXPECT_EQ(document->getHiddenLayer(), hidden);
}

// Candidates are the folded nets; one selected wins, or the only one when none is selected.
TEST_F(DocumentTest, TheTargetNetIsTheSelectedOrOnlyFoldedNet)
{
    // State bit 2 decides what the net reports: set means flat, clear means folded. This lets each
    // net below choose its type through its own bits.
    answer(cls::polynet3, geometry::get_polynet3_info, [](sDEObject* net, void* data) {
        static_cast<DEPolynet3Info*>(data)->type = DEGetObjectStateBits(net, 2) ? DE_POLYNET_FLAT : DE_POLYNET_FOLDED;
        return 1;
    });
    // Makes a net with the wanted type and selection by setting both bits in one call. A folded
    // net has bit 2 clear.
    auto net = [&](bool folded, bool selected) {
        sDEObject* n = make(cls::polynet3);
        DESetObjectStateBits(n, 2 | selectedBit, (folded ? 0 : 2) | (selected ? selectedBit : 0));
        return n;
    };
    auto target = [&] {
        sDEObject* found = nullptr;
        int answered = DEProcessMessage(documentObject, id::get_target_net, &found);
        // The answer must agree with the result: 1 with a net, 0 without one.
        EXPECT_EQ(answered, found ? 1 : 0);
        return found;
    };
    EXPECT_EQ(target(), nullptr);
    // A flat net is no candidate even when it is selected.
    net(false, true);
    EXPECT_EQ(target(), nullptr);
    sDEObject* first = net(true, false);
    EXPECT_EQ(target(), first);
    sDEObject* second = net(true, false);
    // Two folded nets and none selected is ambiguous, so neither is chosen. Selecting one settles
    // it, and selecting both makes it ambiguous again.
    EXPECT_EQ(target(), nullptr);
    DESetObjectStateBits(second, selectedBit, selectedBit);
    EXPECT_EQ(target(), second);
    DESetObjectStateBits(first, selectedBit, selectedBit);
    EXPECT_EQ(target(), nullptr);
}

TEST_F(DocumentTest, QueuedTasksLinkAndOperateEveryMember)
{
    sDEObject* a = make(cls::recorded_object);
    sDEObject* b = make(cls::recorded_object);
    // Runs the tasks that making the two objects may have queued, so that they are not counted
    // below.
    DEProcessTasks(0);
    forgetReceived();
    // The message only queues the work. The members are linked and operated when the tasks are
    // processed.
    EXPECT_EQ(DEProcessMessage(documentObject, id::queue_document_tasks, nullptr), 0);
    DEProcessTasks(0);
    for (sDEObject* o : {a, b}) {
        EXPECT_EQ(receivedBy(o, de::id::link_attributes).size(), 1u);
        EXPECT_EQ(receivedBy(o, de::id::operate).size(), 1u);
    }
}

// Until rendering is built nothing is drawn; the request still fixes the active page and view and
// ends the creation highlight.
TEST_F(DocumentTest, RenderingFixesTheActiveLayoutFirst)
{
    sDEObject* page = make(id::page);
    sDEObject* view = make(id::view);
    ASSERT_GT(DESetAttribute(page, id::views, 1, &view), 0);
    sDEObject* created = make(cls::point3);
    // Something must be in the created set for the highlight to have an object to work on.
    ASSERT_TRUE(document->insertInDocumentSet(createdSet, created));
    DERenderDocumentWorkspace request{};
    // A request without boxes draws nothing, and that is a success.
    EXPECT_EQ(DEProcessMessage(documentObject, id::glrender_document_workspace, &request), 0);
    // The request carried no page or view, so the document chose them itself and stored them in
    // its attributes.
    EXPECT_EQ(DEGetAttributeElement(documentObject, id::active_page, 0), page);
    EXPECT_EQ(DEGetAttributeElement(documentObject, id::active_view, 0), view);
    // The objects just created start their pulse.
    EXPECT_EQ(DEGetAttributeSize(created, de::id::engine_attribute_2004), 1);
    // Class messages are sent without an object. Releasing the context data is handled at that
    // level, while the active tool belongs to one document and is answered 0.
    EXPECT_EQ(DEProcessClassMessage(id::document, id::glrelease_context_data, nullptr), 1);
    EXPECT_EQ(DEProcessClassMessage(id::document, id::get_active_tool, nullptr), 0);
}

TEST_F(DocumentTest, AttributesOfTheActiveViewAreSetThroughIt)
{
    DEViewAttributes attributes{};
    // There is no view to carry the attributes yet, so the answer is 0 and nothing is set.
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_view_attributes, &attributes), 0);
    sDEObject* page = make(id::page);
    sDEObject* view = make(id::view);
    // The view has to be listed in the page's views, since the active view is looked for there.
    ASSERT_GT(DESetAttribute(page, id::views, 1, &view), 0);
    sDEObject* colour = make(de::id::color);
    attributes.backgroundColor = colour;
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_view_attributes, &attributes), 1);
    EXPECT_EQ(DEGetAttributeElement(view, id::background_color, 0), colour);
}

TEST_F(DocumentTest, OnlyDocumentObjectsAreCopiedToAClipboard)
{
    sDEObject* clipboard = make(cls::recorded_clipboard);
    // The clipboard is valid here, so it is the layout kind alone that is turned down, with 0. The
    // second request has the right kind but no clipboard, which is an error, -1.
    DECopyToClipboard layout{DE_CLIPBOARD_LAYOUT, nullptr, 0, clipboard};
    EXPECT_EQ(DEProcessMessage(documentObject, id::copy_to_clipboard, &layout), 0);
    DECopyToClipboard noClipboard{DE_CLIPBOARD_DOCUMENT, nullptr, 0, nullptr};
    EXPECT_EQ(DEProcessMessage(documentObject, id::copy_to_clipboard, &noClipboard), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"ctc->clipboard!=0"));
}

TEST_F(DocumentTest, TheDocumentTakesContextClicksOnly)
{
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::get_manipulation_flags, nullptr), 8);
    DEInputEvent event{};
    DEProcessManipulatorInput input{&event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
    // Only the kind changes between the two calls, so the different answers, 1 for kind 1 and 0
    // for kind 4, depend on it alone.
    event.kind = 1;
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::process_manipulator_input, &input), 1);
    event.kind = 4;
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::process_manipulator_input, &input), 0);
    // Until input handling is built no event finds a receiver.
    event.kind = 3;
    EXPECT_EQ(DEProcessMessage(documentObject, id::process_input_event, &event), 0);
    // An event that nobody received must not mark the document as changed.
    EXPECT_EQ(document->mDirty, false);
}

TEST_F(DocumentTest, RequiredRecordsAreAsserted)
{
    // Each message is paired with the condition it reports when its record is missing. The text
    // repeats that condition as written in the document's source, spacing included, so rewording a
    // check there means changing its row here.
    const std::pair<int, const wchar_t*> messages[] = {
        {de::id::member_added, L"member != 0"},
        {de::id::member_removed, L"member != 0"},
        {de::id::parse_element, L"element != 0"},
        {de::id::query_attribute_arity, L"qaa != 0"},
        {de::id::query_accept_member, L"qam != 0"},
        {de::id::serialize_elements, L"value != 0"},
        {de::id::process_manipulator_input, L"pmi != 0"},
        {id::clear_document_set, L"dsi != 0"},
        {id::copy_to_clipboard, L"ctc!=0"},
        {id::detect_existing_double, L"ded != 0"},
        {id::get_active_tool, L"result != 0"},
        {id::get_active_view, L"result != 0"},
        {id::get_document_set, L"dsi != 0"},
        {id::get_document_set_size, L"dsi != 0"},
        {id::get_document_values, L"dv != 0"},
        {id::get_document_workspace_layout, L"dwl != 0"},
        {id::get_menu_value, L"value != 0"},
        {id::get_target_net, L"result != 0"},
        {id::glrender_document_workspace, L"rdw != 0"},
        {id::insert_in_document_set, L"dsi != 0"},
        {id::notify_menu_activated, L"info != 0"},
        {id::notify_menu_dehighlighted, L"info != 0"},
        {id::notify_menu_highlighted, L"info != 0"},
        {id::popup_context_menu, L"info != 0"},
        {id::process_input_event, L"event != 0"},
        {id::process_label_input_event, L"event != 0"},
        {id::remove_or_insert_in_document_set, L"dsi != 0"},
        {id::set_document_values, L"dv != 0"},
        {id::set_view_attributes, L"attributes != 0"},
    };
    for (const auto& [message, text] : messages) {
        // A null record must be caught before it is read, and every message listed answers it with
        // -1.
        EXPECT_EQ(DEProcessMessage(documentObject, message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/document", text)) << text;
    }
}

TEST_F(DocumentTest, TheArityOfTheActiveLayoutIsFree)
{
    for (int attribute : {id::active_page, id::active_view}) {
        // An arity of three stands for any number here: both attributes allow it, although the
        // document itself stores one page and one view in them.
        DEQueryAttributeArity three{3, attribute};
        EXPECT_EQ(DEProcessMessage(documentObject, de::id::query_attribute_arity, &three), 1);
    }
    // The views attribute is not one of the two the document decides on, so the same arity is
    // answered 0.
    DEQueryAttributeArity other{3, id::views};
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::query_attribute_arity, &other), 0);
}

} // namespace
} // namespace ui::test
