// The document's tools: activation through the window, what a change of tool discards, the
// default tool, the construction tool's flags, the document's own toolbar and the window title.
#include "interface-fixture.h"

namespace ui::test {
namespace {

// Sends messages to the document and to tools, then checks the document's fields, the messages
// that scripted objects recorded and the reports on the console. Activation goes round in a loop:
// the document asks its window with activate_tool, the window answers with notify_tool_activated,
// and only then does the active tool change. Tests that need the whole loop script the window's
// part, while others send the notification directly. The record of received messages is emptied
// before a step whose messages are counted.
constexpr int memberClass = 7120;
constexpr int otherMemberClass = 7121;

class DocumentToolsTest : public InterfaceTest {
protected:
    // The default tool belongs to the application, and the document reaches it through a reference
    // of its own. The name of that reference is what the document looks up, so the tests change
    // the default by removing or replacing the member with that name.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        defaultTool = make(cls::recorded_tool, application);
        sDEObject* reference = make(de::id::reference);
        DESetAttribute(reference, de::id::reference_target, 1, &defaultTool);
        name(reference, L"default_document_tool");
        // Whatever the set-up itself caused must not count in a test's receivedBy.
        forgetReceived();
    }

    void TearDown() override
    {
        // Cleared first, so the document goes into the base class's tear-down without a pointer to
        // a tool.
        document->mActiveTool = nullptr;
        InterfaceTest::TearDown();
    }

    sDEObject* defaultTool = nullptr;
};

TEST_F(DocumentToolsTest, ActivationRunsThroughTheWindowAndEmptiesTheSelection)
{
    sDEObject* selected = make(cls::recorded_object);
    document->insertInDocumentSet(selectionSet, selected);

    // Without a window only the selection empties: the active tool waits for the window's answer.
    EXPECT_EQ(DEProcessMessage(documentObject, id::activate_tool, nullptr), 0);
    EXPECT_TRUE(document->mDocumentSets[selectionSet].empty());
    EXPECT_EQ(document->mActiveTool, nullptr);

    sDEObject* window = make(cls::document_window);
    // The document takes up the window as soon as it is made; no further call connects them.
    ASSERT_EQ(document->mDocumentWindow, window);
    // Plays the window's part by handing the tool back to the document. Without this answer the
    // request would be recorded and mActiveTool would stay null.
    answer(cls::document_window, id::activate_tool, [this](sDEObject*, void* tool) {
        return DEProcessMessage(documentObject, id::notify_tool_activated, tool);
    });
    EXPECT_EQ(DEProcessMessage(documentObject, id::activate_tool, nullptr), 0);
    EXPECT_EQ(document->mActiveTool, defaultTool) << "null asks for the default tool";
    ASSERT_EQ(receivedBy(window, id::activate_tool).size(), 1u);
    // The document replaces null by the default tool before it asks, so the window receives the
    // tool itself.
    EXPECT_EQ(receivedBy(window, id::activate_tool).front().data, defaultTool);
}

// A document without a default tool of its own takes the application's, without a report; one
// whose default tool is no reference, or that finds none anywhere, is refused with a report.
TEST_F(DocumentToolsTest, TheDefaultToolIsTheDocumentsOrElseTheApplications)
{
    sDEObject* window = make(cls::document_window);
    answer(cls::document_window, id::activate_tool, [this](sDEObject*, void* tool) {
        return DEProcessMessage(documentObject, id::notify_tool_activated, tool);
    });
    sDEObject* applicationTool = make(cls::recorded_tool, application);
    sDEObject* applicationReference = make(de::id::reference, application);
    DESetAttribute(applicationReference, de::id::reference_target, 1, &applicationTool);
    name(applicationReference, L"default_document_tool");
    // With its own reference gone the document has to look further, to the application's reference
    // of the same name. DEGetStringIndex turns the name into the ID by which members are found.
    DEDestroyObject(DEGetMemberByID(documentObject, DEGetStringIndex(L"default_document_tool", 0)));

    EXPECT_EQ(DEProcessMessage(documentObject, id::activate_tool, nullptr), 0);
    EXPECT_EQ(document->mActiveTool, applicationTool);
    EXPECT_TRUE(console.errors().empty());
    ASSERT_EQ(receivedBy(window, id::activate_tool).size(), 1u);

    // A member of that name that is no reference is not passed over.
    name(make(cls::recorded_object), L"default_document_tool");
    // The application's reference is still in place and valid, so the refusal shows that the
    // search ended at the document's own member.
    EXPECT_EQ(DEProcessMessage(documentObject, id::activate_tool, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"DEIsA(tool,DE_C_REF)>0"));

    // The same report is expected once more below, and the one already on the console would
    // satisfy that check by itself.
    console.messages.clear();
    DEDestroyObject(DEGetMemberByID(documentObject, DEGetStringIndex(L"default_document_tool", 0)));
    // Now neither the document nor the application has a member of that name.
    DEDestroyObject(applicationReference);
    EXPECT_EQ(DEProcessMessage(documentObject, id::activate_tool, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"DEIsA(tool,DE_C_REF)>0"));
}

TEST_F(DocumentToolsTest, AChangeOfToolTellsBothToolsAndTheOwnerAndDiscardsPendingObjects)
{
    sDEObject* first = make(cls::recorded_tool, application);
    sDEObject* second = make(cls::recorded_tool, application);
    // Sent without a window: the notification alone makes a tool active.
    DEProcessMessage(documentObject, id::notify_tool_activated, first);
    sDEObject* pending = make(cls::recorded_object);
    document->mTemporaryObjects.push_back(pending);
    sDEObject* layoutSelected = make(cls::recorded_object);
    document->insertInDocumentSet(layoutSelectionSet, layoutSelected);
    document->mVerticalPlacement = true;
    // The first tool's own activation has been recorded too and would spoil the counts of one
    // below.
    forgetReceived();

    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_tool_activated, second), 0);
    EXPECT_EQ(document->mActiveTool, second);
    EXPECT_EQ(receivedBy(first, id::notify_tool_deactivated).size(), 1u);
    ASSERT_EQ(receivedBy(second, id::notify_tool_activated).size(), 1u);
    // The tool is told without data, while the application, as owner, gets the tool as data and so
    // learns which one it is.
    EXPECT_EQ(receivedBy(second, id::notify_tool_activated).front().data, nullptr);
    ASSERT_EQ(receivedBy(application, id::notify_tool_activated).size(), 1u);
    EXPECT_EQ(receivedBy(application, id::notify_tool_activated).front().data, second);
    EXPECT_TRUE(document->mTemporaryObjects.empty());
    // The pending object is destroyed, not just dropped from the list. The layout selection is
    // treated otherwise: its object leaves the set but stays a member of the document.
    EXPECT_EQ(members(documentObject, cls::recorded_object), std::vector<sDEObject*>{layoutSelected});
    EXPECT_TRUE(document->mDocumentSets[layoutSelectionSet].empty());
    EXPECT_FALSE(document->mVerticalPlacement);

    // A highlighted tool is the active one only while the owner hears of it.
    sDEObject* seen = nullptr;
    // The active tool has to be read while the message is being handled, since it is put back
    // before the call returns.
    answer(cls::application, id::notify_tool_activated, [&](sDEObject*, void*) {
        seen = document->mActiveTool;
        return 0;
    });
    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_tool_highlighted, first), 1);
    EXPECT_EQ(seen, first);
    EXPECT_EQ(document->mActiveTool, second);
}

TEST_F(DocumentToolsTest, AResetKeepsAConstructionToolAndLeavesAnyOther)
{
    sDEObject* window = make(cls::document_window);
    sDEObject* construction = make(id::construction_tool, application);
    DEProcessMessage(documentObject, id::notify_tool_activated, construction);
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::reset_document_state, nullptr), 0);
    // A construction tool stays active, so the window is not asked for another.
    EXPECT_TRUE(receivedBy(window, id::activate_tool).empty());

    sDEObject* other = make(cls::recorded_tool, application);
    DEProcessMessage(documentObject, id::notify_tool_activated, other);
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::reset_document_state, nullptr), 0);
    ASSERT_EQ(receivedBy(window, id::activate_tool).size(), 1u);
    // Any other tool gives way to the default one. The test reads only the request to the window,
    // which is where the reset leaves the matter.
    EXPECT_EQ(receivedBy(window, id::activate_tool).front().data, defaultTool);
}

TEST_F(DocumentToolsTest, AConstructionToolAnswersItsMembersFlags)
{
    // The two classes must be registered before objects of them can be made; each then answers
    // through the function set for its class.
    ASSERT_TRUE(registerScripted<memberClass>(de::id::object));
    ASSERT_TRUE(registerScripted<otherMemberClass>(de::id::object));
    answer(memberClass, de::id::get_constructor_flags, [](sDEObject*, void*) { return 0x781; });
    answer(otherMemberClass, de::id::get_constructor_flags, [](sDEObject*, void*) { return 0x401; });
    sDEObject* tool = make(id::construction_tool, application);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0) << "no members";
    sDEObject* first = make(memberClass, tool);
    make(otherMemberClass, tool);
    // The members' flags are joined by OR, 0x781 | 0x401 = 0x781, and the tool adds 0x40, which
    // neither member has: 0x7C1. Without members, as above, it adds nothing and answers 0.
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x7C1);

    answer(memberClass, de::id::get_constructor_flags, [](sDEObject*, void*) { return -1; });
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), -1);
    // The value -1 alone would prove little, because OR with -1 gives -1 as well. The report shows
    // that the failed answer was noticed.
    EXPECT_TRUE(console.reported(L"src/construction-tool", L"status >= 0"));
    DEDestroyObject(first);
    // Only the second member is asked now: 0x401 | 0x40 = 0x441. If the destroyed one were still
    // asked, the answer would be -1 again.
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x441) << "a removed member is forgotten";
    // This message needs data; null is refused with a report.
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/construction-tool", L"pci != 0"));
}

TEST_F(DocumentToolsTest, TheDocumentGetsItsToolbarOnce)
{
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 0) << "no toolbar to clone";

    sDEObject* toolbar = make(id::toolbar);
    // A toolbar made in the document becomes its toolbar at once, without a message.
    ASSERT_EQ(document->mToolbar, toolbar);
    const std::size_t before = members(documentObject).size();
    // The answer is 1 whenever the document ends up with a toolbar, even if it had one already, so
    // the member count is what shows that none was added.
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    EXPECT_EQ(members(documentObject).size(), before) << "nothing is cloned a second time";

    // The fields start out filled, so the nulls below prove that the message writes each of them
    // and does not leave the old value.
    DEDocumentToolbarsInfo info{toolbar, toolbar, toolbar};
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_toolbars_info, &info), 1);
    EXPECT_EQ(info.defaultToolbar, nullptr);
    EXPECT_EQ(info.documentToolbar, nullptr);
    EXPECT_EQ(info.embeddedToolbar, nullptr);
    // The name alone makes the toolbar count as embedded; nothing else about it changes between
    // the two calls.
    name(toolbar, L"embedded_toolbar");
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_toolbars_info, &info), 1);
    EXPECT_EQ(info.embeddedToolbar, toolbar);
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_toolbars_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"dti!=0"));
}

TEST_F(DocumentToolsTest, TheApplicationsToolbarIsClonedIntoTheDocument)
{
    sDEObject* toolbar = make(id::toolbar, application);
    // The application's toolbar is found through this named reference, not by its class.
    sDEObject* reference = make(de::id::reference, application);
    DESetAttribute(reference, de::id::reference_target, 1, &toolbar);
    name(reference, L"default_document_toolbar");

    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    ASSERT_NE(document->mToolbar, nullptr);
    // The document must get an object of its own, with itself as owner, and leave the
    // application's toolbar where it is.
    EXPECT_NE(document->mToolbar, toolbar);
    EXPECT_EQ(DEGetOwner(document->mToolbar), documentObject);
    EXPECT_NE(DEGetObjectStateBits(document->mToolbar, DE_STATE_LEFT_OUT), 0) << "not written with the document";
    // Taken after the first clone, so the repeated message must leave the number unchanged.
    const std::size_t count = members(documentObject, id::toolbar).size();
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    EXPECT_EQ(members(documentObject, id::toolbar).size(), count);

    // A reload clones afresh.
    sDEObject* first = document->mToolbar;
    EXPECT_EQ(DEProcessMessage(documentObject, id::reload_document_toolbar, nullptr), 1);
    EXPECT_NE(document->mToolbar, nullptr);
    EXPECT_NE(document->mToolbar, first);
}

// A file written where the application's toolbar that the document's reference names was not to
// be found holds a reference to nothing (its target 0, read as a null element, or no target): the
// document opens on a clone of the application's toolbar, without a report.
TEST_F(DocumentToolsTest, AReferenceThatNamesNoToolbarGivesTheApplicationsWithoutAReport)
{
    sDEObject* toolbar = make(id::toolbar, application);
    sDEObject* fullReference = make(de::id::reference, application);
    DESetAttribute(fullReference, de::id::reference_target, 1, &toolbar);
    name(fullReference, L"default_document_toolbar");
    sDEObject* reference = make(de::id::reference);
    name(reference, L"document_toolbar");
    // The order matters: the first pass finds the reference without a target, and the second
    // writes one null element, which then stays.
    for (const bool nullElement : {false, true}) {
        sDEObject* none = nullptr;
        if (nullElement)
            DESetAttribute(reference, de::id::reference_target, 1, &none);
        // A reload is needed here. After the first pass the document has a toolbar, and
        // set_document_toolbar could answer 1 by keeping it, without reading the reference again.
        EXPECT_EQ(DEProcessMessage(documentObject, id::reload_document_toolbar, nullptr), 1) << nullElement;
        ASSERT_NE(document->mToolbar, nullptr);
        EXPECT_NE(document->mToolbar, toolbar);
        EXPECT_EQ(DEGetOwner(document->mToolbar), documentObject);
    }
    // Comparing with an empty list, unlike a test for emptiness, prints the unexpected reports
    // when it fails.
    EXPECT_EQ(console.errors(), std::vector<std::wstring>{});
}

// A document read with a toolbar of its own shows that toolbar itself while its reference names
// it; one saved after Full Toolbar names the application's, which is cloned and shown, and its own
// stays as it was read.
TEST_F(DocumentToolsTest, AToolbarReadWithTheDocumentShowsOnlyWhileItsReferenceNamesIt)
{
    sDEObject* full = make(id::toolbar, application);
    sDEObject* toolset = make(id::toolset, application);
    // The toolset serves as a mark: a clone refers to the same toolset, so the check below can
    // tell whose clone the document shows.
    DESetAttribute(full, id::toolsets, 1, &toolset);
    sDEObject* fullReference = make(de::id::reference, application);
    DESetAttribute(fullReference, de::id::reference_target, 1, &full);
    name(fullReference, L"default_document_toolbar");
    sDEObject* own = make(id::toolbar);
    name(own, L"embedded_toolbar");
    ASSERT_EQ(document->mToolbar, own) << "as a toolbar arrives when the file is read";
    sDEObject* reference = make(de::id::reference);
    name(reference, L"document_toolbar");
    DESetAttribute(reference, de::id::reference_target, 1, &own);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    // The reference names the document's own toolbar, so that very object is shown and not a clone
    // of it.
    EXPECT_EQ(document->mToolbar, own);

    // The target is now the application's reference and not its toolbar, so two references have to
    // be followed to reach the toolbar.
    DESetAttribute(reference, de::id::reference_target, 1, &fullReference);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    ASSERT_NE(document->mToolbar, own);
    EXPECT_EQ(DEGetAttributeElement(document->mToolbar, id::toolsets, 0), toolset) << "a clone of the full toolbar";
    EXPECT_NE(DEGetObjectStateBits(document->mToolbar, DE_STATE_LEFT_OUT), 0);
    // The toolbar read with the document is no longer shown but must remain a member of it.
    EXPECT_EQ(DEGetOwner(own), documentObject);
    // Counts the document's own toolbar as well as the clone; the repeated message has to
    // recognise the clone as still the right one.
    const std::size_t toolbars = members(documentObject, id::toolbar).size();
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
    EXPECT_EQ(members(documentObject, id::toolbar).size(), toolbars) << "nothing is cloned a second time";
}

TEST_F(DocumentToolsTest, TheWindowTitleCarriesTheModifiedMark)
{
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_window_title, nullptr), 0) << "no window";
    make(cls::document_window);
    DEProcessMessage(documentObject, de::id::set_file_name, const_cast<wchar_t*>(L"figure.kx3"));
    std::wstring title;
    bool modified = false;
    // The window keeps what it is told. The title is copied into a string, so the checks do not
    // depend on the message's data after the call.
    answer(cls::document_window, id::set_window_title, [&](sDEObject*, void* data) {
        auto* info = static_cast<DEWindowTitleInfo*>(data);
        title = info->title;
        modified = info->modified;
        return 1;
    });
    // Data other than null marks the document as modified, and null, further down, clears the
    // mark. Both calls send the window a new title message, which is how modified gets its value
    // here.
    DEProcessMessage(documentObject, id::set_document_dirty, documentObject);
    EXPECT_EQ(title, L"figure.kx3") << "a file name without argument 0 stays as it is";
    EXPECT_TRUE(modified);
    DEProcessMessage(documentObject, id::set_document_dirty, nullptr);
    EXPECT_FALSE(modified);
}

} // namespace
} // namespace ui::test
