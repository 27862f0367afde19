#include "interface-fixture.h"

#include <cstring>
#include <string>

namespace ui::test {
namespace {

// A toolkit bridge of the test's own: it records what reaches it and answers kind 1 (a picture)
// from the system.
constexpr int systemClipboardDouble = 7120;
char systemPicture[] = "iVBORw0K";

class ClipboardTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<id::system_clipboard>(de::id::object));
        ASSERT_TRUE(registerScripted<systemClipboardDouble>(id::system_clipboard));
        answer(systemClipboardDouble, id::get_clipboard_data, [](sDEObject*, void* data) {
            auto* request = static_cast<DEClipboardData*>(data);
            if (request->type != DE_CLIPBOARD_BITMAP)
                return 0;
            request->mData = systemPicture;
            return 1;
        });
        answer(systemClipboardDouble, id::has_clipboard_data, [](sDEObject*, void* data) {
            return static_cast<DEClipboardData*>(data)->type == DE_CLIPBOARD_BITMAP ? 1 : 0;
        });
        answer(systemClipboardDouble, id::clear_clipboard, [](sDEObject*, void*) { return 7; });
        answer(systemClipboardDouble, id::flush_clipboard, [](sDEObject*, void*) { return 8; });
        clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
        ASSERT_NE(clipboard, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(clipboard);
        InterfaceTest::TearDown();
    }

    int set(DEClipboardDataType kind, const char* text)
    {
        std::string bytes(text, text + std::strlen(text) + 1);
        DEClipboardData data{kind, bytes.data()};
        return DEProcessMessage(clipboard, id::set_clipboard_data, &data);
    }

    // The answer of get_clipboard_data and the text it pointed at, "(null)" for none.
    std::pair<int, std::string> get(DEClipboardDataType kind)
    {
        DEClipboardData data{kind, nullptr};
        const int answer = DEProcessMessage(clipboard, id::get_clipboard_data, &data);
        return {answer, data.mData ? std::string(data.mData) : "(null)"};
    }

    int has(DEClipboardDataType kind)
    {
        DEClipboardData data{kind, nullptr};
        return DEProcessMessage(clipboard, id::has_clipboard_data, &data);
    }

    sDEObject* addSystemClipboard()
    {
        return DECreateObject(systemClipboardDouble, clipboard, nullptr);
    }

    sDEObject* clipboard = nullptr;
};

TEST_F(ClipboardTest, APrivateClipboardKeepsOneStringPerKindAndIsTransient)
{
    EXPECT_EQ(stateBits(clipboard, 1 | 512), 1 | 512);
    EXPECT_EQ(has(DE_CLIPBOARD_LAYOUT), 0);
    EXPECT_EQ(get(DE_CLIPBOARD_LAYOUT), std::make_pair(0, std::string("(null)")));
    EXPECT_EQ(DEProcessMessage(clipboard, id::flush_clipboard, nullptr), 1);

    EXPECT_EQ(set(DE_CLIPBOARD_TEXT, "ab"), 1);
    EXPECT_EQ(set(DE_CLIPBOARD_TEXT, "cd"), 1);
    EXPECT_EQ(get(DE_CLIPBOARD_TEXT), std::make_pair(1, std::string("cd")));
    // Data ends at its first NUL.
    std::string embedded("ab\0cd", 6);
    DEClipboardData data{DE_CLIPBOARD_CONSTRUCTION, embedded.data()};
    EXPECT_EQ(DEProcessMessage(clipboard, id::set_clipboard_data, &data), 1);
    EXPECT_EQ(get(DE_CLIPBOARD_CONSTRUCTION), std::make_pair(1, std::string("ab")));
    EXPECT_EQ(set(DE_CLIPBOARD_OBJECT_ID, ""), 1);
    EXPECT_EQ(has(DE_CLIPBOARD_OBJECT_ID), 1);
    EXPECT_EQ(get(DE_CLIPBOARD_OBJECT_ID), std::make_pair(1, std::string()));

    // A null string is refused and the store keeps what it had.
    DEClipboardData null{DE_CLIPBOARD_TEXT, nullptr};
    EXPECT_EQ(DEProcessMessage(clipboard, id::set_clipboard_data, &null), -1);
    EXPECT_EQ(console.errors().size(), 1u);
    EXPECT_EQ(get(DE_CLIPBOARD_TEXT), std::make_pair(1, std::string("cd")));

    EXPECT_EQ(DEProcessMessage(clipboard, id::clear_clipboard, nullptr), 1);
    EXPECT_EQ(has(DE_CLIPBOARD_TEXT), 0);
    EXPECT_EQ(has(DE_CLIPBOARD_OBJECT_ID), 0);
}

TEST_F(ClipboardTest, ChangesAreStoredThenForwardedAndReadsAskTheSystemOnlyForWhatIsNotStored)
{
    sDEObject* system = addSystemClipboard();
    ASSERT_NE(system, nullptr);
    forgetReceived();

    EXPECT_EQ(set(DE_CLIPBOARD_CONSTRUCTION, "<a/>"), 1);
    EXPECT_EQ(receivedBy(system, id::set_clipboard_data).size(), 1u);
    EXPECT_EQ(DEProcessMessage(clipboard, id::flush_clipboard, nullptr), 8);
    // Kind 4 never leaves the program, so it stays readable from the store after a flush.
    EXPECT_EQ(get(DE_CLIPBOARD_CONSTRUCTION), std::make_pair(1, std::string("<a/>")));
    EXPECT_TRUE(receivedBy(system, id::get_clipboard_data).empty());

    EXPECT_EQ(get(DE_CLIPBOARD_BITMAP), std::make_pair(1, std::string(systemPicture)));
    EXPECT_EQ(has(DE_CLIPBOARD_BITMAP), 1);
    EXPECT_EQ(get(DE_CLIPBOARD_LAYOUT), std::make_pair(0, std::string("(null)")));

    EXPECT_EQ(DEProcessMessage(clipboard, id::clear_clipboard, nullptr), 7);
    EXPECT_EQ(receivedBy(system, id::clear_clipboard).size(), 1u);
    EXPECT_EQ(has(DE_CLIPBOARD_CONSTRUCTION), 0);

    // One bridge only: a second is refused while the first is there.
    DEQueryAcceptMember query{systemClipboardDouble};
    EXPECT_EQ(DEProcessMessage(clipboard, de::id::query_accept_member, &query), 0);
    EXPECT_EQ(DECreateObject(systemClipboardDouble, clipboard, nullptr), nullptr);

    // Once the bridge is gone no read reaches it.
    DEDestroyObject(system);
    forgetReceived();
    EXPECT_EQ(get(DE_CLIPBOARD_BITMAP), std::make_pair(0, std::string("(null)")));
    EXPECT_EQ(has(DE_CLIPBOARD_BITMAP), 0);
    EXPECT_EQ(DEProcessMessage(clipboard, id::clear_clipboard, nullptr), 1);
    EXPECT_TRUE(scripted().received.empty());
    EXPECT_EQ(DEProcessMessage(clipboard, de::id::query_accept_member, &query), 1);
}

} // namespace
} // namespace ui::test
