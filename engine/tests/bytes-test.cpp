/*
 * Tests the engine's Base64 functions and its byte stream to a local file. Text is first checked,
 * which gives the decoded size, and then read into a buffer through a cursor that advances past
 * what was consumed. The tests cover round trips, known texts, refused texts and partial reads.
 * The stream test at the end needs the engine fixture, while the Base64 tests run without it.
 */
#include "engine-fixture.h"
#include "temporary-folder.h"

#include "de/de-streams.h"

#include <string>
#include <vector>

namespace de::test {
namespace {

using BytesTest = EngineTest;

std::wstring base64Of(const std::vector<unsigned char>& bytes)
{
    std::wstring text;
    // The sink writes into text by reference, and the stream is obtained from the sink, so both
    // must live until the write is done.
    DEOutStreamToString sink(text);
    sDEOutStream out = sink.stream();
    DEWriteBase64Data(bytes.data(), static_cast<int>(bytes.size()), &out);
    return text;
}

TEST(Base64, WrittenBytesReadBackAtEveryLength)
{
    // The short lengths cover each remainder modulo 3, and so no, one or two padding characters;
    // the long ones cover many groups.
    for (int length : {0, 1, 2, 3, 4, 5, 1000, 10000}) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>((i * 37 + 11) % 256);
        std::wstring text = base64Of(bytes);
        // Each started group of three bytes takes four characters: length 4 gives (4 + 2) / 3 * 4
        // = 8.
        EXPECT_EQ(text.size(), static_cast<std::size_t>((length + 2) / 3 * 4)) << length;
        ASSERT_EQ(DECheckBase64Data(text.c_str()), length);
        // The extra byte keeps the destination pointer usable at length 0, where an empty vector
        // might give null. It is removed again before the comparison.
        std::vector<unsigned char> read(bytes.size() + 1, 0xAA);
        const wchar_t* cursor = text.c_str();
        EXPECT_EQ(DEReadBase64Data(length, read.data(), &cursor), length);
        EXPECT_EQ(cursor, text.c_str() + text.size()) << length;
        read.pop_back();
        EXPECT_EQ(read, bytes) << length;
    }
}

TEST(Base64, KnownTextsAndBlanksBetweenCharacters)
{
    struct Case {
        const wchar_t* text;
        const char* bytes;
    };
    // Blanks, tabs and line ends may stand anywhere, even inside a group, and do not count towards
    // the size. "+/+/" exercises the last two letters of the alphabet, values 62 and 63.
    const Case cases[] = {
        {L"", ""},
        {L"Zg==", "f"},
        {L"Zm8=", "fo"},
        {L"Zm9v", "foo"},
        {L"Zm9vYmFy", "foobar"},
        {L"Zm9v\r\nYmFy\n", "foobar"},
        {L"  Z m 9 v\tYg==  ", "foob"},
        {L"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases) {
        std::string expected = c.bytes;
        ASSERT_EQ(DECheckBase64Data(c.text), static_cast<int>(expected.size())) << c.text;
        std::string read(expected.size(), '\0');
        const wchar_t* cursor = c.text;
        EXPECT_EQ(DEReadBase64Data(static_cast<int>(read.size()), reinterpret_cast<unsigned char*>(read.data()), &cursor),
                  static_cast<int>(expected.size()));
        EXPECT_EQ(read, expected) << c.text;
    }
}

TEST(Base64, TextThatIsNoBase64IsRefused)
{
    // In "Zh==" the h has value 33, binary 100001, whose last four bits fit into no byte and must
    // be zero, as in g with 32. The same goes for the last two bits of 9 in "Zm9=", where "Zm8="
    // is valid.
    const wchar_t* refused[] = {
        L"not base64!",
        L"Zm9",       // an incomplete quadruple
        L"Zg=",       // padding cut short
        L"Zg==Zg==",  // data after padding
        L"Z===",      // too much padding
        L"=Zg=",      // padding first
        L"Zh==",      // bits left over that no byte takes
        L"Zm9=",
        L"Zm9v-_==",  // the URL alphabet
        L"Zm9v\x00e9", // a letter beyond ASCII
    };
    for (const wchar_t* text : refused) {
        EXPECT_LE(DECheckBase64Data(text), 0) << text;
        unsigned char bytes[8];
        const wchar_t* cursor = text;
        EXPECT_EQ(DEReadBase64Data(8, bytes, &cursor), -1) << text;
        EXPECT_EQ(cursor, text) << "a refused read leaves the cursor";
    }
    EXPECT_LT(DECheckBase64Data(nullptr), 0);
}

TEST(Base64, AReadStopsAtTheSizeAskedAndMovesTheCursorPastWhatItTook)
{
    const wchar_t* text = L"Zm9vYmFy";
    unsigned char bytes[4] = {};
    const wchar_t* cursor = text;
    // The first group gives three bytes and the second just one; its other two are dropped,
    // because the cursor moves by whole groups.
    EXPECT_EQ(DEReadBase64Data(4, bytes, &cursor), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "foob");
    EXPECT_EQ(cursor, text + 8) << "the second quadruple is consumed whole";
    cursor = text;
    EXPECT_EQ(DEReadBase64Data(3, bytes, &cursor), 3);
    EXPECT_EQ(cursor, text + 4);
    EXPECT_EQ(DEReadBase64Data(3, bytes, &cursor), 3);
    // The end of the text answers 0, which a caller can tell from the -1 for bad arguments below.
    EXPECT_EQ(DEReadBase64Data(3, bytes, &cursor), 0) << "nothing is left";

    cursor = text;
    EXPECT_EQ(DEReadBase64Data(-1, bytes, &cursor), -1);
    EXPECT_EQ(DEReadBase64Data(3, nullptr, &cursor), -1);
    EXPECT_EQ(DEReadBase64Data(3, bytes, nullptr), -1);
}

TEST_F(BytesTest, AByteStreamWritesANewFile)
{
    TemporaryFolder folder;
    sDEByteStream* stream = DEGetByteStreamToLocalFile(folder.widePath("picture.png").c_str());
    ASSERT_NE(stream, nullptr);
    DEDestroyByteStreamToLocalFile(stream);
    // Opening and closing the stream is enough to create the file; no byte was written.
    EXPECT_TRUE(std::filesystem::exists(folder.path("picture.png")));
    EXPECT_EQ(DEGetByteStreamToLocalFile(folder.widePath("no-such-folder/picture.png").c_str()), nullptr);
    EXPECT_EQ(DEGetByteStreamToLocalFile(nullptr), nullptr);
    // A handle the engine did not hand out is refused, not closed.
    alignas(8) char notAStream[64] = {};
    DEDestroyByteStreamToLocalFile(reinterpret_cast<sDEByteStream*>(notAStream));
    // The count covers the whole test, so the failed opens above add to it. The refused handle
    // comes last and must be reported as an error.
    ASSERT_EQ(console.messages.size(), 2u);
    EXPECT_EQ(console.messages[1].marker, DEError);
}

} // namespace
} // namespace de::test
