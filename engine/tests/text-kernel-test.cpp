#include "engine-fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace de::test {
namespace {

// A stand-in for the system's text interface: it records each class message and answers with
// handles of its own.
struct TextInterfaceDouble {
    std::vector<int> messages;
    std::vector<void*> data;
    std::vector<std::wstring> markup;
    int answer = 1;
};

TextInterfaceDouble& textInterface()
{
    static TextInterfaceDouble d;
    return d;
}

alignas(8) char fakeHandle[8];
alignas(8) char fakeDevice[8];

int textInterfaceProc(sDEObject* object, int message, void* data)
{
    auto& d = textInterface();
    if (object)
        return 0;
    d.messages.push_back(message);
    d.data.push_back(data);
    switch (message) {
    case id::tk_create_text:
        static_cast<DETKCreateText*>(data)->handle = reinterpret_cast<sTKHandle*>(fakeHandle);
        break;
    case id::tk_create_bitmap_device:
        static_cast<DETKCreateBitmapDevice*>(data)->device = reinterpret_cast<sTKRenderDevice*>(fakeDevice);
        break;
    case id::tk_text_parse:
        d.markup.emplace_back(static_cast<DETKTextParse*>(data)->markup);
        break;
    case id::tk_render_text: {
        auto* r = static_cast<DETKRenderText*>(data);
        if (r->clipHeight != 8 || !r->cursor)
            return -5;
        break;
    }
    default:
        break;
    }
    return d.answer;
}

class TextKernelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        textInterface() = TextInterfaceDouble{};
    }
};

TEST_F(TextKernelTest, CallsReachTheTextInterfaceAsClassMessages)
{
    // Before the system registers its text interface nothing answers.
    EXPECT_EQ(TKCreateText(nullptr), nullptr);
    EXPECT_EQ(TKTextParse(nullptr, L"x"), 0);

    ASSERT_GT(DERegisterClass(id::text_interface, id::object, 0, textInterfaceProc), 0);
    sDEObject* owner = DECreateObject(id::object, nullptr, nullptr);
    sTKHandle* h = TKCreateText(owner);
    EXPECT_EQ(h, reinterpret_cast<sTKHandle*>(fakeHandle));
    EXPECT_EQ(TKTextParse(h, L"abc"), 1);
    EXPECT_EQ(textInterface().markup, std::vector<std::wstring>{L"abc"});
    unsigned char background[4] = {1, 2, 3, 4};
    EXPECT_EQ(TKCreateBitmapDevice(10, 20, background), reinterpret_cast<sTKRenderDevice*>(fakeDevice));
    EXPECT_EQ(TKRenderText(h, nullptr, 1, 2, 3, 4, 5, 8, true), 1);
    EXPECT_EQ(TKRenderText(h, nullptr, 1, 2, 3, 4, 5, 6, true), -5);
    EXPECT_EQ(TKInvalidateText(h), 1);
    EXPECT_EQ(TKDestroyText(h), 1);
    EXPECT_EQ(TKSetFont(nullptr, nullptr, 1.5), 1);

    const std::vector<int> expected = {id::tk_create_text,       id::tk_text_parse,   id::tk_create_bitmap_device,
                                       id::tk_render_text,       id::tk_render_text,  id::tk_invalidate_text,
                                       id::tk_destroy_text,      id::tk_set_font};
    EXPECT_EQ(textInterface().messages, expected);
    // Invalidation and destruction carry the handle itself, not a record.
    EXPECT_EQ(textInterface().data[5], h);
    EXPECT_EQ(textInterface().data[6], h);

    textInterface().answer = 0;
    EXPECT_EQ(TKCreateText(owner), nullptr) << "a refusal hands out no handle";
    EXPECT_EQ(TKCreateBitmapDevice(1, 1, nullptr), nullptr);
    DEDestroyObject(owner);
}

int textObjectProc(sDEObject* object, int message, void* data)
{
    if (message == id::get_text_handle) {
        *static_cast<sTKHandle**>(data) = reinterpret_cast<sTKHandle*>(fakeHandle);
        return 1;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(TextKernelTest, AnObjectsTextHandleIsWhatItAnswers)
{
    constexpr int texted = 7702;
    ASSERT_GT(DERegisterClass(texted, id::object, 0, textObjectProc), 0);
    sDEObject* text = DECreateObject(texted, nullptr, nullptr);
    sDEObject* plain = DECreateObject(id::object, nullptr, nullptr);
    EXPECT_EQ(de::getTextHandle(text), reinterpret_cast<sTKHandle*>(fakeHandle));
    EXPECT_EQ(de::getTextHandle(plain), nullptr);
    EXPECT_EQ(de::getTextHandle(nullptr), nullptr);
    DEDestroyObject(text);
    DEDestroyObject(plain);
}

} // namespace
} // namespace de::test
