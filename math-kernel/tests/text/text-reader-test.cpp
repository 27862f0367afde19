#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/text-reader.h"

namespace {

// The reader the kernel had before, formatted extraction from a wide string stream: every text
// that was read must read the same, character for character.
class StreamReader {
public:
    explicit StreamReader(const wchar_t* text)
        : stream(std::wstring(text))
    {
    }
    bool take(wchar_t expected)
    {
        const auto c = stream.get();
        return stream && std::wistringstream::traits_type::to_char_type(c) == expected;
    }
    bool number(double& target)
    {
        double value;
        if (!(stream >> value))
            return false;
        target = value;
        return true;
    }
    std::ptrdiff_t consumed()
    {
        return static_cast<std::ptrdiff_t>(stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
    }

private:
    std::wistringstream stream;
};

// What a reader answers along the text: for each step, whether it succeeded, the value read and
// the characters consumed. Numbers and separators alternate until the text is used up.
template <class Reader>
std::vector<std::uint64_t> trace(const std::wstring& text)
{
    Reader reader(text.c_str());
    std::vector<std::uint64_t> steps;
    for (std::size_t step = 0; step < 8; ++step) {
        double value = 42;
        const bool read = step % 2 == 0 ? reader.number(value) : reader.take(L',');
        steps.push_back(read);
        steps.push_back(std::bit_cast<std::uint64_t>(value));
        steps.push_back(static_cast<std::uint64_t>(reader.consumed()));
    }
    return steps;
}

void expectSameAsTheStream(const std::wstring& text)
{
    const std::string shown(text.begin(), text.end());
    ASSERT_EQ(trace<mk::TextReader>(text), trace<StreamReader>(text)) << '"' << shown << '"';
}

std::wstring widened(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

TEST(TextReader, NumbersReadAsTheStreamReadThem)
{
    // A literal split to end its escape stands in parentheses: it is one text.
    const char* const texts[] = {
        "", " ", "5", "-5", "+5", "-", "+", ".", "-.", "+.5", ".5", "5.", "-0", "0.0", "007", "00.10",
        "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "1e-", "1ex", "1e5.5", "1.5.5", "1..5", ".e5", "-e5",
        "e5", "1e5e5", "\t\n\v\f\r 3", " ,3", "3 ,4", "3, 4", "3,,4", "0x10", "1p3", "inf", "-inf", "nan",
        "infinity", "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.8e308", "1e309",
        "-1e309", "1e400", "1e-307", "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9e-324",
        "5e-324", "2e-324", "3e-324", "1e-330", "1e-400", "-1e-400", "0e999999", "1e-99999999999",
        "1e99999999999", "0.10000000000000001", "0.30000000000000004", "9007199254740993",
        "9007199254740992.5", "123456789012345678901234567890", "1,2,3,4", "(1,2)", "1 2", ("1\xa0" "2"),
    };
    for (const char* text : texts)
        expectSameAsTheStream(widened(text));
    // Characters beyond ASCII are no blanks, digits or signs to either reader.
    for (const wchar_t* text : {L"\u00a01", L"\u20031", L"1\u2212" L"2", L"\uff11", L"1\u00b7" L"5", L"\u0661"})
        expectSameAsTheStream(text);
    // Long digit strings, read past the short copy.
    expectSameAsTheStream(L"0." + std::wstring(400, L'3') + L"e-2,1");
    expectSameAsTheStream(std::wstring(700, L'9') + L",1");
    expectSameAsTheStream(L"1." + std::wstring(1000, L'0') + L"1e-5000");
}

// Random texts over the characters numbers are made of, and every double in its written forms.
TEST(TextReader, RandomTextsReadAsTheStreamReadThem)
{
    std::mt19937_64 random(62);
    const std::wstring alphabet = L"0123456789.eE+- ,x";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1), length(0, 14);
    for (int i = 0; i < 20000; ++i) {
        std::wstring text(length(random), L' ');
        for (wchar_t& c : text)
            c = alphabet[letter(random)];
        expectSameAsTheStream(text);
    }
    for (int i = 0; i < 5000; ++i) {
        const double x = std::bit_cast<double>(random());
        char text[64];
        for (const char* format : {"%.17g", "%.3e", "%.20f", "%a"}) {
            std::snprintf(text, sizeof text, format, x);
            expectSameAsTheStream(widened(text) + L"," + widened(text));
        }
    }
}

// A failed number stops the reader; a separator that is not the expected one does not.
TEST(TextReader, OnlyTheEndAndFailedNumbersStopTheReader)
{
    mk::TextReader mismatch(L";5");
    double value = 0;
    EXPECT_FALSE(mismatch.take(L','));
    EXPECT_TRUE(mismatch.number(value));
    EXPECT_EQ(value, 5);

    mk::TextReader failed(L"1e+,5");
    EXPECT_FALSE(failed.number(value));
    EXPECT_EQ(failed.consumed(), 3);
    EXPECT_FALSE(failed.take(L','));
    EXPECT_FALSE(failed.number(value));
    EXPECT_EQ(value, 5);
}

} // namespace
