/*
 * Checks the four text encoders on literal strings and pins how each treats its output argument.
 * Percent-encoding and HTML encoding replace what the output held, while UTF-8 encoding and
 * decoding append to it, so a caller that reuses a string for those two has to clear it first.
 */
#include "encoders.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Encoders, PercentEncodingKeepsPathCharactersAndEscapesTheRest)
{
    const struct {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"\u00e9", "%C3%A9"},
        {L" ", "%20"},
        {L"/", "/"},
        {L"a-b_c.d/E9", "a-b_c.d/E9"},
        {L"+<>#@\"&%$:,;?={}|^~[]'`\\", "%2B%3C%3E%23%40%22%26%25%24%3A%2C%3B%3F%3D%7B%7D%7C%5E%7E%5B%5D%27%60%5C"},
        {L"\n\t\r", "%0A%09%0D"},
    };
    for (const auto& c : cases) {
        std::string out = "left over";
        urlencode(out, c.in);
        EXPECT_EQ(out, c.out);
    }
    std::string out = "left over";
    // Empty input still overwrites the output, so no earlier result can leak through.
    urlencode(out, L"");
    EXPECT_EQ(out, "");
}

TEST(Encoders, Utf8DecodingSkipsBytesThatStartNoWholeCharacter)
{
    // A sequence cut short yields nothing: E2 82 lacks the AC that would complete U+20AC. A stray
    // continuation byte such as 80 is dropped alone, and the x after it survives.
    const struct {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"\xC3\xA9", L"\u00e9"},
        {"a\xC3", L"a"},
        {"\xE2\x82\xAC", L"\u20ac"},
        {"\xE2\x82", L""},
        {"\x80x", L"x"},
        {"\xF0\x9F\x98", L""},
    };
    for (const auto& c : cases) {
        std::wstring out;
        utf8decode(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(Encoders, CharactersBeyondTheBasicPlaneSurviveTheRoundTrip)
{
    const std::wstring text = L"x\U0001F600y\u00e9\u20ac";
    std::string bytes = "keep:";
    utf8encode(bytes, text);
    EXPECT_EQ(bytes, "keep:x\xF0\x9F\x98\x80y\xC3\xA9\xE2\x82\xAC");
    std::wstring back = L">";
    // Skips the five bytes of "keep:".
    utf8decode(back, bytes.substr(5));
    EXPECT_EQ(back, L">" + text);
}

TEST(Encoders, HtmlEntitiesForMarkupAndNonAsciiCharacters)
{
    std::wstring out = L"old";
    htmlencode(out, L"<a href=\"x\">R&D's \u00e9</a>");
    EXPECT_EQ(out, L"&lt;a href=&quot;x&quot;&gt;R&amp;D&apos;s &#233;&lt;/a&gt;");
    // Null, unlike an empty string in urlencode, leaves the output untouched.
    htmlencode(out, nullptr);
    EXPECT_EQ(out, L"&lt;a href=&quot;x&quot;&gt;R&amp;D&apos;s &#233;&lt;/a&gt;");
}

} // namespace
} // namespace app
