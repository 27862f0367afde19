/*
 * Checks that a message box object is refused without a usable parent window, and that an existing
 * one answers -1 when run without a record. The fixture's window answers with a status the test
 * can change.
 */
#include "interface-qt-fixture.h"

namespace deqt::test {
namespace {

class MessageBoxRecordTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<kTestWindowClass>(de::id::object));
        // Reads the member at each request, so one window can first refuse and later accept.
        answer(kTestWindowClass, id::get_child_window_creation_data, [this](sDEObject*, void*) { return windowAnswer; });
        window = DECreateObject(kTestWindowClass, application, nullptr);
    }

    int windowAnswer = 0;
    sDEObject* window = nullptr;
};

TEST_F(MessageBoxRecordTest, ABoxWithoutItsWindowOrRecordIsRefused)
{
    EXPECT_EQ(DECreateObject(id::message_box_dialog, application, nullptr), nullptr);
    EXPECT_TRUE(console.reported(L"src/message-box-dialog", L"parentWindow != 0"));
    windowAnswer = -1;
    EXPECT_EQ(DECreateObject(id::message_box_dialog, application, window), nullptr);
    EXPECT_TRUE(console.reported(L"src/message-box-dialog", L"status >= 0"));
    // Lets the box be created, leaving the null record as the only fault.
    windowAnswer = 0;
    sDEObject* box = DECreateObject(id::message_box_dialog, application, window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DEProcessMessage(box, id::run_modal_dialog, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/message-box-dialog", L"mbd != 0"));
    DEDestroyObject(box);
}

} // namespace
} // namespace deqt::test
