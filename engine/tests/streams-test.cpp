/*
 * Checks the adaptors that carry callback streams into containers, strings and bytes, and the
 * console output of single values. An adaptor is built around its destination, and its stream()
 * gives a record that a test hands to an engine call or calls itself with the record's own data.
 * Destination and adaptor therefore stay in scope while the record is used. The UTF-8 and console
 * tests run without the engine fixture.
 */
#include "engine-fixture.h"

#include "de/de-streams.h"

#include <climits>
#include <cstdio>
#include <sstream>

namespace de::test {
namespace {

using StreamsTest = EngineTest;

TEST_F(StreamsTest, ContainersKeepArrivalOrderAndSetsKeepEachObjectOnce)
{
    sDEObject* owner = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* a = DECreateObject(id::object, owner, nullptr);
    // The one real sits between two plain objects, so a query for reals alone yields b out of
    // creation order.
    sDEObject* b = DECreateObject(id::real, owner, nullptr);
    sDEObject* c = DECreateObject(id::object, owner, nullptr);

    std::vector<sDEObject*> vector;
    std::list<sDEObject*> list;
    std::set<sDEObject*> set;
    sDEObjectSet* engineSet = DECreateObjectSet();
    DEObjectStreamToVector toVector(vector);
    DEObjectStreamToList toList(list);
    DEObjectStreamToSet toSet(set);
    DEObjectStreamToDESet toEngineSet(*engineSet);
    for (sDEObjectStream stream : {toVector.stream(), toList.stream(), toSet.stream(), toEngineSet.stream()}) {
        // The same adaptor serves two queries in a row; the reals come again in the second.
        ASSERT_EQ(DEGetMembersMatchingClass(owner, id::real, &stream), 1);
        // Class 0 lets all three members through. The result counts matches, not insertions: it is
        // 3 for the sets as well, though they already hold b.
        ASSERT_EQ(DEGetMembersMatchingClass(owner, 0, &stream), 3);
    }

    const std::vector<sDEObject*> arrived{b, a, b, c};
    EXPECT_EQ(vector, arrived);
    EXPECT_EQ(list, std::list<sDEObject*>(arrived.begin(), arrived.end()));
    EXPECT_EQ(set, (std::set<sDEObject*>{a, b, c}));
    std::vector<sDEObject*> inEngineSet;
    DEObjectStreamToVector collect(inEngineSet);
    sDEObjectStream collecting = collect.stream();
    DEGetObjectsInSet(engineSet, &collecting);
    // The query for reals brought b first and its second arrival changed nothing, so it stays
    // ahead of a.
    EXPECT_EQ(inEngineSet, (std::vector<sDEObject*>{b, a, c}));

    // The engine set's adaptor answers what the engine set answers.
    sDEObjectStream stream = toEngineSet.stream();
    // Made after the queries, d is new to the engine set: 1 reports that it was added, 0 that it
    // was already there.
    sDEObject* d = DECreateObject(id::object, owner, nullptr);
    EXPECT_EQ(stream.process(stream.data, d), 1);
    EXPECT_EQ(stream.process(stream.data, d), 0);

    DEDestroyObjectSet(engineSet);
    DEDestroyObject(owner);
}

TEST_F(StreamsTest, TextAdaptorsAppendExactlyTheCountedCharacters)
{
    std::wstring text = L"x=";
    DEOutStreamToString toString(text);
    sDEOutStream stream = toString.stream();
    stream.putString(stream.data, L"1.5 and more", 3);
    stream.putString(stream.data, L"ignored", 0);
    stream.putString(stream.data, L"ignored", -2);
    // The count rules, not a terminator, so the null in the middle is kept: 2 + 3 + 3 gives the 8
    // characters expected below.
    stream.putString(stream.data, L"a\0b", 3);
    EXPECT_EQ(text, std::wstring(L"x=1.5a\0b", 8));

    // The kernel's writers take the kernel adaptor's record.
    const DEMathKernel* mk = DEGetMathKernelInstance();
    ASSERT_NE(mk, nullptr);
    sMKReal* real = mk->CreateReal();
    ASSERT_EQ(mk->SetRealDoubleValue(0.25, real), 0);
    std::wstring value;
    MKOutStreamToString toValue(value);
    sMKOutStream kernelStream = toValue.stream();
    EXPECT_EQ(mk->SerializeReal(real, &kernelStream), 0);
    EXPECT_EQ(value, L"0.25");
    mk->DestroyReal(real);
}

TEST(Utf8Stream, EncodesEachCharacterAndKeepsThoseBeyondSixteenBits)
{
    struct Case {
        std::wstring text;
        std::string bytes;
    };
    // The cases sit on both sides of each change in length: 0x7F takes one byte and 0x80 two,
    // 0x7FF two and 0x800 three, 0xFFFF three and 0x10000 four. A lone 0xD800 is still written, as
    // three bytes.
    const Case cases[] = {
        {L"A", "A"},
        {L"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
        {std::wstring(1, static_cast<wchar_t>(0x7F)), "\x7F"},
        {std::wstring(1, static_cast<wchar_t>(0x80)), "\xC2\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x7FF)), "\xDF\xBF"},
        {std::wstring(1, static_cast<wchar_t>(0x800)), "\xE0\xA0\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xED\xA0\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xFFFF)), "\xEF\xBF\xBF"},
        {std::wstring(1, static_cast<wchar_t>(0x10000)), "\xF0\x90\x80\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        // No character: nothing is written and the next one follows directly.
        {std::wstring{L'a', static_cast<wchar_t>(0x110000), L'b'}, "ab"},
        {std::wstring{L'a', static_cast<wchar_t>(-1), L'b'}, "ab"},
    };
    for (const auto& c : cases) {
        std::ostringstream bytes;
        DEOutStreamToUTF8Stream toBytes(bytes);
        sDEOutStream stream = toBytes.stream();
        stream.putString(stream.data, c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(bytes.str(), c.bytes) << std::hex << static_cast<std::uint32_t>(c.text[0]);
    }

    std::ostringstream bytes;
    DEOutStreamToUTF8Stream toBytes(bytes);
    sDEOutStream stream = toBytes.stream();
    stream.putString(stream.data, L"abc", 0);
    EXPECT_EQ(bytes.str(), "");
}

// Keeps each write apart, so that a test can count them. The console record holds this object's
// address, so the object has to stay where it was built.
struct ConsoleWrites {
    std::vector<std::wstring> writes;
    sDEConsole console{[](void*, int) {},
                       [](void* user, const wchar_t* text, int length) {
                           static_cast<ConsoleWrites*>(user)->writes.emplace_back(text, static_cast<std::size_t>(length));
                       },
                       this};
};

TEST(ConsoleValues, EachValueIsOneWriteOfItsPlainText)
{
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow.
    const std::pair<int, std::wstring> ints[] = {{-42, L"-42"}, {0, L"0"}, {1234567, L"1234567"}, {INT_MIN, L"-2147483648"}};
    for (const auto& [value, text] : ints) {
        ConsoleWrites out;
        put<int>(out.console, value);
        EXPECT_EQ(out.writes, std::vector<std::wstring>{text});
    }

    int target = 0;
    char expected[64];
    // The text of %p varies by platform, so the expected value comes from the C library itself.
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&target));
    ConsoleWrites out;
    put<void*>(out.console, &target);
    ASSERT_EQ(out.writes.size(), 1u);
    EXPECT_EQ(out.writes[0], std::wstring(expected, expected + std::char_traits<char>::length(expected)));
}

} // namespace
} // namespace de::test
