/*
 * Checks the TK calls of a running engine against a double registered as the text interface class.
 * Each call arrives as a class message, which the double notes before it answers, and the tests
 * compare both the notes and the answers that come back. Objects join in by answering
 * get_text_handle, and text objects read and rewrite the precision and approximation held in their
 * markup. The double is one shared instance, so a test that uses it registers it afresh before
 * creating its texts.
 */
#include "engine-fixture.h"
#include "de-test/text-interface-double.h"

#include <string>
#include <vector>

namespace de::test {
namespace {

using namespace de::testing;

using TextKernelTest = EngineTest;

TEST_F(TextKernelTest, CallsReachTheTextInterfaceAsClassMessages)
{
    // Before the system registers its text interface nothing answers.
    EXPECT_EQ(TKCreateText(nullptr), nullptr);
    EXPECT_EQ(TKTextParse(nullptr, L"x"), 0);

    registerTextInterfaceDouble();
    auto& d = textInterface();
    sDEObject* owner = DECreateObject(id::object, nullptr, nullptr);
    sTKHandle* h = TKCreateText(owner);
    ASSERT_NE(d.text(h), nullptr);
    EXPECT_EQ(d.text(h)->owner, owner);
    EXPECT_EQ(TKTextParse(h, L"abc"), 1);
    EXPECT_EQ(TKTextParse(h, L"abc"), 0) << "the interface's answer comes back";
    // Both parses are recorded, the unchanged one too, but not the call made before registration.
    // The size is asserted first because indexing an empty vector would be undefined.
    ASSERT_EQ(d.parsed.size(), 2u);
    EXPECT_EQ(d.parsed[0], std::make_pair(h, std::wstring(L"abc")));
    unsigned char background[4] = {1, 2, 3, 4};
    sTKRenderDevice* device = TKCreateBitmapDevice(10, 20, background);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(d.deviceRequests.size(), 1u);
    EXPECT_EQ(d.deviceRequests[0].width, 10);
    // Compares addresses: the record points at the caller's four bytes.
    EXPECT_EQ(d.deviceRequests[0].background, background);
    EXPECT_EQ(TKRenderText(h, device, 1, 2, 3, 4, 5, 8, true), 1);
    ASSERT_EQ(d.renders.size(), 1u);
    EXPECT_EQ(d.renders[0].device, device);
    EXPECT_EQ(d.renders[0].clipHeight, 8);
    EXPECT_TRUE(d.renders[0].cursor);
    EXPECT_EQ(TKInvalidateText(h), 1);
    EXPECT_EQ(TKDestroyDevice(device), 1);
    EXPECT_EQ(TKDestroyText(h), 1);
    EXPECT_EQ(TKSetFont(nullptr, nullptr, 1.5), 1);

    // Nine messages in call order, so the indices into data below follow from this list: 5 is the
    // invalidation, 6 and 7 the two destructions.
    const std::vector<int> expected = {id::tk_create_text,     id::tk_text_parse,      id::tk_text_parse,
                                       id::tk_create_bitmap_device, id::tk_render_text, id::tk_invalidate_text,
                                       id::tk_destroy_device, id::tk_destroy_text,    id::tk_set_font};
    EXPECT_EQ(d.messages, expected);
    // Invalidation and destruction carry the handle or device itself, not a record.
    EXPECT_EQ(d.data[5], h);
    EXPECT_EQ(d.data[6], device);
    EXPECT_EQ(d.data[7], h);

    // With answer set, the double returns before handle() runs, so no text or device is made and
    // nothing is left to destroy.
    d.answer = 0;
    EXPECT_EQ(TKCreateText(owner), nullptr) << "a refusal hands out no handle";
    EXPECT_EQ(TKCreateBitmapDevice(1, 1, nullptr), nullptr);
    // The text behind h is already destroyed; h serves only as a value here, since the preset
    // answer comes before any lookup.
    d.answer = -7;
    EXPECT_EQ(TKTextParse(h, L"<t3object"), -7);
    DEDestroyObject(owner);
}

TEST_F(TextKernelTest, TheOutputFieldOfCreateTextComesFirstAndThatOfCreateBitmapDeviceLast)
{
    DETKCreateText text{};
    DETKCreateBitmapDevice device{};
    // A first member shares the address of its record.
    EXPECT_EQ(static_cast<void*>(&text.handle), static_cast<void*>(&text));
    EXPECT_GT(static_cast<void*>(&device.device), static_cast<void*>(&device.background));
}

int textObjectProc(sDEObject* object, int message, void* data)
{
    // Only the address matters: it gives a handle that is not null without any text interface.
    static char fakeHandle;
    if (message == id::get_text_handle) {
        *static_cast<sTKHandle**>(data) = reinterpret_cast<sTKHandle*>(&fakeHandle);
        return 1;
    }
    // Creation, destruction and everything else go to the base class, so the object otherwise
    // behaves like a plain one.
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(TextKernelTest, AnObjectsTextHandleIsWhatItAnswers)
{
    constexpr int texted = 7702;
    ASSERT_GT(DERegisterClass(texted, id::object, 0, textObjectProc), 0);
    sDEObject* text = DECreateObject(texted, nullptr, nullptr);
    sDEObject* plain = DECreateObject(id::object, nullptr, nullptr);
    EXPECT_NE(de::getTextHandle(text), nullptr);
    EXPECT_EQ(de::getTextHandle(plain), nullptr);
    EXPECT_EQ(de::getTextHandle(nullptr), nullptr);
    DEDestroyObject(text);
    DEDestroyObject(plain);
}

TEST_F(TextKernelTest, ATextsPrecisionAndApproximationAreThoseOfItsLiveValues)
{
    // Must come before the text is created, since TKCreateText yields null while no interface is
    // registered.
    registerTextInterfaceDouble();
    sDEObject* text = DECreateObject(id::text, nullptr, nullptr);
    sTKHandle* handle = de::getTextHandle(text);
    ASSERT_NE(handle, nullptr);
    int record[2] = {-9, -9};
    EXPECT_EQ(DEProcessMessage(text, id::get_numerical_precision, record), 0) << "no live value";
    EXPECT_EQ(DEProcessMessage(text, id::set_numerical_precision, record), 0);

    TKTextParse(handle, L"d = <t3object index=0 facet=value precision=2 approx=0></t3object> and "
                        L"<t3object index=1 facet=value precision=4></t3object>");
    // The two live values differ, 2 and 4, and the answer is that of the first.
    EXPECT_EQ(DEProcessMessage(text, id::get_numerical_precision, record), 1);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[1], 0);
    int three[2] = {3, 0};
    // Setting reaches every live value: 2 and 4 both become 3, while approx=0 and the plain words
    // between stay as they were.
    EXPECT_EQ(DEProcessMessage(text, id::set_numerical_precision, three), 1);
    EXPECT_EQ(textInterface().text(handle)->markup,
              L"d = <t3object index=0 facet=value precision=3 approx=0></t3object> and "
              L"<t3object index=1 facet=value precision=3></t3object>");
    int one[2] = {1, 0};
    EXPECT_EQ(DEProcessMessage(text, id::set_allow_approx, one), 1);
    EXPECT_EQ(DEProcessMessage(text, id::get_allow_approx, record), 1);
    EXPECT_EQ(record[0], 1);
    EXPECT_LT(DEProcessMessage(text, id::get_numerical_precision, nullptr), 0);
    DEDestroyObject(text);
}

} // namespace
} // namespace de::test
