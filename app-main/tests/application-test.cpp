/*
 * Sends messages to a running application object and checks both its answers and the traces they
 * leave in the scripted windows, dialogs and documents. A test first scripts what the user would
 * choose, through boxAnswers or an answer of its own for a window class, then sends the message
 * and reads the recorded questions, received messages and remaining documents. The close messages
 * answer 0 when the closing went through and 1 when the user stopped it. Dialog answers are used
 * up in order, so they must be set before the message that opens the dialog.
 */
#include "application-fixture.h"

namespace app::test {
namespace {

class ControllerTest : public ApplicationTest {
protected:
    // A document with its window, as opening one makes it.
    sDEObject* newDocument()
    {
        sDEObject* document = DECreateObject(kRecordedDocument, application, nullptr);
        EXPECT_NE(document, nullptr);
        // The window must be a member of the document: its scripted activate_document finds the
        // document as its owner and reports that one to the application as active.
        EXPECT_NE(DECreateObject(id::document_window, document, nullptr), nullptr);
        return document;
    }
};

TEST_F(ControllerTest, EachSingletonWindowIsAcceptedOnceAndEveryMemberStaysOutOfTheSettingsFile)
{
    for (int classId : {id::application_window, id::style_box, id::view_palette, id::animation_palette,
                        id::expression_palette, id::replay_construction_palette, id::coordinates_palette,
                        id::help_window, id::printer_interface}) {
        DEQueryAcceptMember query{classId};
        // The same query is asked before and after the window exists, so the change from 1 to 0
        // comes from that one window. A second creation then yields null.
        EXPECT_EQ(send(de::id::query_accept_member, &query), 1) << classId;
        sDEObject* window = DECreateObject(classId, application, nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(send(de::id::query_accept_member, &query), 0) << classId;
        EXPECT_EQ(DECreateObject(classId, application, nullptr), nullptr) << classId;
        EXPECT_NE(DEGetObjectStateBits(window, DE_STATE_LEFT_OUT), 0);
    }
    DEQueryAcceptMember document{id::document};
    EXPECT_EQ(send(de::id::query_accept_member, &document), 1);
    // Unlike the windows above, a document does not use up its place: the query still answers 1
    // with one already open.
    newDocument();
    EXPECT_EQ(send(de::id::query_accept_member, &document), 1);

    sDEObject* coordinates = nullptr;
    EXPECT_EQ(send(id::get_coordinates_window, &coordinates), 1);
    ASSERT_NE(coordinates, nullptr);
    // Destroying the palette must clear the controller's pointer to it and free its place. The
    // getter still answers 1 with no palette, so a caller has to look at the slot and not at the
    // answer.
    DEDestroyObject(coordinates);
    EXPECT_EQ(send(id::get_coordinates_window, &coordinates), 1);
    EXPECT_EQ(coordinates, nullptr);
    DEQueryAcceptMember palette{id::coordinates_palette};
    EXPECT_EQ(send(de::id::query_accept_member, &palette), 1);
}

TEST_F(ControllerTest, ClosingTheActiveOfThreeDocumentsActivatesTheLastRemainingOne)
{
    sDEObject* first = newDocument();
    sDEObject* second = newDocument();
    sDEObject* third = newDocument();
    // No document is active yet, so this first activation deactivates nobody.
    send(id::notify_document_activated, second);
    ASSERT_EQ(activeDocument(), second);
    EXPECT_EQ(count(first, id::notify_document_deactivated), 0);

    // Both other documents are told, not just the second one that was active: first goes from 0 to
    // 1 here although it was not the active one.
    send(id::notify_document_activated, third);
    EXPECT_EQ(count(first, id::notify_document_deactivated), 1);
    EXPECT_EQ(count(second, id::notify_document_deactivated), 1);
    EXPECT_EQ(count(third, id::notify_document_deactivated), 0);

    // With third gone, first and second remain in order of creation, and second, the last of them,
    // becomes active.
    EXPECT_EQ(send(id::close_document, third), 0);
    EXPECT_EQ(activeDocument(), second);
    EXPECT_EQ(documents(), (std::vector<sDEObject*>{first, second}));
    EXPECT_TRUE(questions.empty()) << "a clean document closes without a dialog";

    EXPECT_EQ(send(id::close_document, second), 0);
    EXPECT_EQ(activeDocument(), first);
    EXPECT_EQ(send(id::close_document, first), 0);
    EXPECT_EQ(activeDocument(), nullptr);
    EXPECT_EQ(send(id::get_active_document), 0);
}

TEST_F(ControllerTest, ADirtyDocumentAsksWithTheSaveChangesSheetUnlessTheSettingsSayNot)
{
    // The question needs an application window; without one the message box fails with -1 and
    // nothing is asked.
    makeApplicationWindow();
    sDEObject* document = newDocument();
    DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"${0}1"));
    setDirty(document, true);

    // 8 is Cancel: the close answers 1 and the document stays open and dirty, which the next close
    // relies on.
    boxAnswers = {8};
    EXPECT_EQ(send(id::close_document, document), 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].buttons, 0u);
    EXPECT_EQ(questions[0].kind, 5);
    EXPECT_EQ(questions[0].text, L"Untitled 1");
    EXPECT_EQ(documents().size(), 1u) << "cancelled";

    // Answer 4 lets the document go although it is dirty. No file dialog may open for it either,
    // since dialogModes is not cleared before the check at the end of the test.
    boxAnswers = {4};
    EXPECT_EQ(send(id::close_document, document), 0);
    EXPECT_TRUE(documents().empty());

    sDEObject* other = newDocument();
    setDirty(other, true);
    ASSERT_EQ(setSetting(L"app_settings/dont_ask_for_save_on_close", 1), 1);
    questions.clear();
    EXPECT_EQ(send(id::close_document, other), 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(dialogModes.empty()) << "closed without saving";
}

TEST_F(ControllerTest, QuittingWritesTheSettingsAndDestroysTheApplicationWindowUnlessTheUserCancels)
{
    sDEObject* window = makeApplicationWindow();
    sDEObject* palette = DECreateObject(id::view_palette, application, nullptr);
    sDEObject* document = newDocument();
    send(id::notify_document_activated, document);
    setDirty(document, true);
    const auto settingsFile = home / ".Tivra3D-2.1" / "settings.kx3";

    // Answer 2 is Save. chosenPaths is empty, so the file dialog that follows answers 0, as if
    // cancelled, and that must stop the whole quit before settings or window positions are
    // written.
    boxAnswers = {2};
    // Save goes to save-as for an untitled document, whose dialog the user cancels.
    DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"${0}1"));
    EXPECT_EQ(send(id::close_application), 1);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_EQ(count(window, id::save_window_info), 0);
    EXPECT_EQ(DEGetOwner(window), application);

    // Once clean, the document raises no question, so the same message now runs through to the
    // end.
    setDirty(document, false);
    EXPECT_EQ(send(id::close_application), 0);
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    ASSERT_EQ(receivedBy(palette, id::save_window_info).size(), 1u);
    EXPECT_EQ(receivedBy(palette, id::save_window_info)[0].data, application);
    // The window is looked up by its class, of which this test made one object, so a single
    // destroy_rep means it was destroyed once.
    EXPECT_EQ(receivedByClass(id::application_window, de::id::destroy_rep).size(), 1u);
}

TEST_F(ControllerTest, WindowMenuAndTitleGoToTheApplicationWindow)
{
    EXPECT_EQ(send(id::set_window_menu), 0) << "no application window";
    sDEObject* window = makeApplicationWindow();
    // 5 is an arbitrary answer that shows the window's own result being handed back, while the
    // data pointer sent along is dropped and arrives as null.
    answer(id::application_window, id::set_window_menu, [](sDEObject*, void*) { return 5; });
    int anything = 7;
    EXPECT_EQ(send(id::set_window_menu, &anything), 5);
    ASSERT_EQ(receivedBy(window, id::set_window_menu).size(), 1u);
    EXPECT_EQ(receivedBy(window, id::set_window_menu)[0].data, nullptr);

    std::wstring title;
    // The text is copied while the message runs, so the check does not depend on how long the
    // sender keeps it.
    answer(id::application_window, id::set_window_title, [&](sDEObject*, void* data) {
        title = static_cast<const wchar_t*>(data);
        return 1;
    });
    EXPECT_EQ(send(id::set_window_title), 1);
    EXPECT_EQ(title, L"Tivra 3D");
}

TEST_F(ControllerTest, MessageBoxesNeedTheApplicationWindow)
{
    DEMessageBoxData box{0, 1, 3, 0, L"text"};
    EXPECT_EQ(send(id::run_message_box_dialog, &box), -1);
    EXPECT_TRUE(console.reported(L"mApplicationWindow != 0"));
    EXPECT_TRUE(questions.empty());

    sDEObject* window = makeApplicationWindow();
    // The chosen button comes back twice, as the answer of the message and in box.result. The
    // dialog object lives for one question only and is destroyed afterwards.
    boxAnswers = {4};
    EXPECT_EQ(send(id::run_message_box_dialog, &box), 4);
    EXPECT_EQ(box.result, 4);
    EXPECT_EQ(count(window, id::close_splash_screen), 1);
    EXPECT_EQ(receivedByClass(id::message_box_dialog, de::id::destroy_rep).size(), 1u);
}

TEST_F(ControllerTest, RequiredDataThatIsMissingFailsItsAssertion)
{
    const struct {
        int message;
        const wchar_t* text;
    } cases[] = {
        {de::id::member_added, L"member != 0"}, {de::id::query_accept_member, L"qam != 0"},
        {id::close_document, L"doc != 0"},     {id::get_application_dir, L"os != 0"},
        {id::get_application_mode, L"am != 0"}, {id::get_coordinates_window, L"result != 0"},
        {id::get_menu_value, L"value != 0"},   {id::load_document_preview, L"docPreview != 0"},
        {id::notify_menu_activated, L"info != 0"}, {id::set_application_dir, L"s != 0"},
        {id::process_input_event, L"event != 0"}, {id::run_message_box_dialog, L"mbd != 0"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a report left by an earlier message cannot satisfy the
        // checks of this one.
        console.messages.clear();
        EXPECT_EQ(send(c.message), -1) << c.message;
        EXPECT_TRUE(console.wrote(L"app-main/src/application")) << c.message;
        EXPECT_TRUE(console.reported(c.text)) << c.message;
    }
}

TEST_F(ControllerTest, SmallAnswersOfTheMessageMap)
{
    // Filled with sevens beforehand, so the zeros read back must have been written by the handler.
    DEApplicationMode mode{7, {7, 7, 7}};
    EXPECT_EQ(send(id::get_application_mode, &mode), 1);
    EXPECT_EQ(mode.mode, 0);
    EXPECT_EQ(mode.reserved[2], 0);

    sDEObject* document = newDocument();
    send(id::notify_document_activated, document);
    // Without a slot the answer alone tells whether a document is active: 1 here, 0 once the last
    // one is closed.
    EXPECT_EQ(send(id::get_active_document), 1) << "no slot is needed";

    std::wstring dir;
    DEOutStreamToString toDir(dir);
    sDEOutStream stream = toDir.stream();
    EXPECT_EQ(send(id::get_application_dir, &stream), 1);
    EXPECT_EQ(dir, std::filesystem::path(TIVRA_APPLICATION_FOLDER).wstring());

    EXPECT_EQ(send(de::id::engine_message_2136), 0) << "no data";
    EXPECT_EQ(send(id::notify_window_activated), 0);
}

} // namespace
} // namespace app::test
