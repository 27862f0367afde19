/*
 * Exercises the DEParse functions and DESkipSpaces, which read from the front of a wide string and
 * report through end where they stopped. Number and boolean cases are tables run through
 * checkReads, which compares the answer, the characters consumed and, on success, the value. A
 * rejected number or boolean leaves end at the start of the text, before any leading spaces.
 * Bitsets answer with a count of words instead, and the last test covers bad arguments for all of
 * these functions.
 */
#include "de/de.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

namespace de::test {
namespace {

// Where reading stopped, as the number of characters read.
struct Read {
    const wchar_t* text;
    int answer;
    long long consumed;
};

// Value is named by the caller because it cannot be deduced from the parser. The value is compared
// only when the answer is 1, so the value column of a rejected case is just a filler.
template <class Value, class Parse>
void checkReads(Parse parse, const Read& r, Value expected)
{
    const wchar_t* end = nullptr;
    Value value{};
    EXPECT_EQ(parse(r.text, &end, &value), r.answer) << r.text;
    EXPECT_EQ(end - r.text, r.consumed) << r.text;
    if (r.answer == 1) {
        EXPECT_EQ(value, expected) << r.text;
    }
}

TEST(TextParsing, Integers)
{
    struct Case {
        Read read;
        int value;
    };
    // Leading spaces count as consumed: two spaces and "-7" make 4. Reading stops at the first
    // character that cannot belong to the number, so "12.5" gives 12 after 2 characters. One past
    // INT_MAX is refused outright, neither wrapped nor clamped.
    const Case cases[] = {
        {{L"42", 1, 2}, 42},
        {{L"  -7 rest", 1, 4}, -7},
        {{L"+3", 1, 2}, 3},
        {{L"2147483647", 1, 10}, INT_MAX},
        {{L"-2147483648", 1, 11}, INT_MIN},
        {{L"2147483648", 0, 0}, 0},
        {{L"-99999999999999999999", 0, 0}, 0},
        {{L"", 0, 0}, 0},
        {{L"  ", 0, 0}, 0},
        {{L"-", 0, 0}, 0},
        {{L"x1", 0, 0}, 0},
        {{L"12.5", 1, 2}, 12},
    };
    for (const auto& c : cases)
        checkReads<int>(DEParseInt, c.read, c.value);
    int value = 0;
    // A caller that does not need the stopping place may pass null for end.
    EXPECT_EQ(DEParseInt(L"5", nullptr, &value), 1);
    EXPECT_EQ(value, 5);
    EXPECT_LT(DEParseInt(nullptr, nullptr, &value), 0);
}

TEST(TextParsing, Doubles)
{
    struct Case {
        Read read;
        double value;
    };
    // An exponent mark without digits is left unread, so "3e" gives 3 after one character. The
    // decimal mark is a point only: "1,5" stops at the comma. A number too large for a double is
    // refused, as are the words inf and nan.
    const Case cases[] = {
        {{L"0.100", 1, 5}, 0.1},
        {{L" 1.000e-01 ", 1, 10}, 0.1},
        {{L"-2.5E+3x", 1, 7}, -2500},
        {{L"+.5", 1, 3}, 0.5},
        {{L"7.", 1, 2}, 7},
        {{L"3e", 1, 1}, 3},
        {{L"1e400", 0, 0}, 0},
        {{L"inf", 0, 0}, 0},
        {{L"nan", 0, 0}, 0},
        {{L".", 0, 0}, 0},
        {{L"", 0, 0}, 0},
        {{L"1,5", 1, 1}, 1},
    };
    for (const auto& c : cases)
        checkReads<double>(DEParseDouble, c.read, c.value);
}

// What "%.3f" and "%.3e" write reads back as the same text would print.
TEST(TextParsing, DoublesReadWhatIsWritten)
{
    for (double v : {0.0, 1.0 / 3, -12345.678, 6.02e23, 1e-300, -0.0005}) {
        for (const wchar_t* format : {L"%.3f", L"%.3e", L"%.17g"}) {
            wchar_t text[400];
            std::swprintf(text, 400, format, v);
            double read = 0;
            ASSERT_EQ(DEParseDouble(text, nullptr, &read), 1) << text;
            wchar_t again[400];
            std::swprintf(again, 400, format, read);
            // Texts are compared, not values, because a short format loses digits: 1e-300 prints
            // as 0.000 under "%.3f", reads back as 0 and prints as 0.000 again.
            EXPECT_STREQ(again, text);
        }
    }
}

TEST(TextParsing, BooleansAndWords)
{
    struct Case {
        Read read;
        int value;
    };
    // Here 1 means that a word was read, whichever it was, and a failure is -1 where the number
    // readers answer 0. Only the lower-case words count.
    const Case cases[] = {
        {{L"true", 1, 4}, 1},
        {{L" false;", 1, 6}, 0},
        {{L"TRUE", -1, 0}, 0},
        {{L"", -1, 0}, 0},
        {{L"1", -1, 0}, 0},
    };
    for (const auto& c : cases)
        checkReads<int>(DEParseBool, c.read, c.value);

    const wchar_t* end = nullptr;
    const wchar_t* text = L"  no_hidden rest";
    EXPECT_GT(DEParseWord(text, &end, L"no_hidden"), 0);
    // Two spaces and the nine characters of the word.
    EXPECT_EQ(end, text + 11);
    EXPECT_GT(DEParseWord(L"on", nullptr, L"on"), 0);
    EXPECT_EQ(DEParseWord(L"off", &end, L"on"), 0);
    EXPECT_EQ(DEParseWord(L"o", nullptr, L"on"), 0);
    EXPECT_LT(DEParseWord(L"on", nullptr, L""), 0);

    EXPECT_EQ(DESkipSpaces(L" \t\n x", &end), 4);
    EXPECT_EQ(*end, L'x');
    EXPECT_EQ(DESkipSpaces(L"x", nullptr), 0);
    EXPECT_LT(DESkipSpaces(nullptr, &end), 0);
}

TEST(TextParsing, Bitsets)
{
    // The position of a name is its bit: segment is bit 1 and ray bit 3, so "segment ray" gives
    // 0b1010. The null entry leaves bit 2 without a word.
    const wchar_t* names[] = {L"undefined", L"segment", nullptr, L"ray"};
    struct Case {
        const wchar_t* text;
        int answer;
        int bits;
    };
    // The answer counts words, not bits, so "ray ray" answers 2 with one bit set. A name has to
    // match the whole word, which is why "segments" fails.
    const Case cases[] = {
        {L"segment ray", 2, 0b1010},
        {L"  undefined\tsegment\n", 2, 0b0011},
        {L"ray ray", 2, 0b1000},
        {L"", 0, 0},
        {L"   ", 0, 0},
        {L"segment line", -1, -5},
        {L"segments", -1, -5},
    };
    for (const auto& c : cases) {
        // The start value shows whether bits was written: a failure leaves -5 in place, while an
        // empty text stores 0.
        int bits = -5;
        EXPECT_EQ(DEParseBitset(c.text, nullptr, 4, names, &bits), c.answer) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
    }
    const wchar_t* all[32];
    // Owns the characters that all points to, so it has to outlive the calls below.
    std::wstring storage[32];
    for (int i = 0; i < 32; ++i) {
        storage[i] = L"n" + std::to_wstring(i);
        all[i] = storage[i].c_str();
    }
    int bits = 0;
    EXPECT_EQ(DEParseBitset(L"n31 n0", nullptr, 32, all, &bits), 2);
    // Bit 31 is the sign bit of an int, hence the comparison as unsigned.
    EXPECT_EQ(static_cast<unsigned>(bits), 0x80000001u);
    // An int has room for 32 names. The array holds no more than that, so the count must be
    // refused before a name is read.
    EXPECT_LT(DEParseBitset(L"n0", nullptr, 33, all, &bits), 0);
    EXPECT_LT(DEParseBitset(L"n0", nullptr, 1, nullptr, &bits), 0);
}

// end is set on every answer, argument errors included, so a caller never reads a stale position.
TEST(TextParsing, ArgumentErrorsSetEndToTheText)
{
    const wchar_t* text = L"  12 true on";
    // A start value for end that is neither null nor the text, so a parser that left end alone
    // would be caught in either kind of case.
    const wchar_t* stale = L"stale";
    const wchar_t* names[] = {L"on"};
    int value = 0;
    double number = 0;
    struct Case {
        const char* name;
        const wchar_t* text;
        std::function<int(const wchar_t*, const wchar_t**)> parse;
    };
    const Case cases[] = {
        {"int without a value", text, [](const wchar_t* t, const wchar_t** e) { return DEParseInt(t, e, nullptr); }},
        {"int without a text", nullptr, [&](const wchar_t* t, const wchar_t** e) { return DEParseInt(t, e, &value); }},
        {"double without a value", text, [](const wchar_t* t, const wchar_t** e) { return DEParseDouble(t, e, nullptr); }},
        {"double without a text", nullptr, [&](const wchar_t* t, const wchar_t** e) { return DEParseDouble(t, e, &number); }},
        {"bool without a value", text, [](const wchar_t* t, const wchar_t** e) { return DEParseBool(t, e, nullptr); }},
        {"word empty", text, [](const wchar_t* t, const wchar_t** e) { return DEParseWord(t, e, L""); }},
        {"word null", text, [](const wchar_t* t, const wchar_t** e) { return DEParseWord(t, e, nullptr); }},
        {"spaces without a text", nullptr, [](const wchar_t* t, const wchar_t** e) { return DESkipSpaces(t, e); }},
        {"bitset without bits", text, [&](const wchar_t* t, const wchar_t** e) { return DEParseBitset(t, e, 1, names, nullptr); }},
        {"bitset with too many names", text, [&](const wchar_t* t, const wchar_t** e) { return DEParseBitset(t, e, 33, names, &value); }},
    };
    for (const Case& c : cases) {
        const wchar_t* end = stale;
        EXPECT_EQ(c.parse(c.text, &end), -1) << c.name;
        // For a missing text this expects null; otherwise it expects the very start, even though "
        // 12" could have been read.
        EXPECT_EQ(end, c.text) << c.name;
    }
}

} // namespace
} // namespace de::test
