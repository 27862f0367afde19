// Every reader of outside text on large hand-made texts: each answers, success or its failure
// code, in time linear in the text, and what it reads writes back. A reader that rescans its
// text per level, per name or per character makes this test take minutes instead of seconds.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text-forms.h"

namespace {

struct Stress {
    const char* name;
    std::wstring (*text)();
    // The forms that read the text; every other one refuses it.
    std::set<std::string> readers;
};

std::wstring repeat(const std::wstring& piece, int count)
{
    std::wstring text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Balanced, so that the expression stays within the nesting bound.
std::wstring sumOfNames(int first, int count)
{
    if (count == 1)
        return L"v" + std::to_wstring(first);
    return L"(" + sumOfNames(first, count / 2) + L")+(" + sumOfNames(first + count / 2, count - count / 2) + L")";
}

const std::set<std::string> kPairs = {"Vector2",        "Point1",          "LineParameter2", "LineParameter3",
                                      "ConicParameter2", "ConicParameter3"};

const Stress kStresses[] = {
    {"NestedBrackets", [] { return repeat(L"(", 100000) + L"1" + repeat(L")", 100000); }, {"Expression"}},
    {"DistinctNames", [] { return sumOfNames(0, 65536); }, {"Expression"}},
    {"BlanksBeforeANumber", [] { return std::wstring(1000000, L' ') + L"1"; }, {"Real", "CircleArcParameter3", "Expression"}},
    {"BlanksInATuple",
     [] { return L"(" + std::wstring(1000000, L' ') + L"1," + std::wstring(1000000, L' ') + L"2)"; }, kPairs},
    {"Commas", [] { return L"(" + std::wstring(1000000, L',') + L")"; }, {"Expression"}},
    {"CommasAfterANumber", [] { return L"1" + std::wstring(1000000, L','); }, {"Real", "CircleArcParameter3"}},
    {"Digits", [] { return L"0." + std::wstring(1000000, L'3'); }, {"Real", "CircleArcParameter3", "Expression"}},
    {"Symbols", [] { return repeat(L"{5/2}", 20000); }, {"RegularPolygonSymbol"}},
    {"Signs", [] { return repeat(L"-", 100000) + L"1"; }, {}},
    // A short text of large faces meets the net's budget of vertices.
    {"FacesBeyondTheBudget", [] { return L"(" + repeat(L"F(R(1000,1)),", 1100) + L"F(G))"; }, {}},
    {"Links", [] { return L"(" + repeat(L"L(0,1,2,3,0.5),", 100000) + L"X(0,0,0))"; }, {"NetFoldingContext3"}},
};

void PrintTo(const Stress& stress, std::ostream* out)
{
    *out << stress.name;
}

class ReaderStress : public testing::TestWithParam<Stress> {};

TEST_P(ReaderStress, EveryReaderAnswers)
{
    const Stress& stress = GetParam();
    const std::wstring text = stress.text();
    for (const text_forms::TextForm& form : text_forms::kTextForms) {
        int answer = -2;
        ASSERT_NO_THROW(answer = form.read(form.name, text)) << form.name;
        // The expression answers whether its text compiled; every other reader 0 on success.
        const int success = std::string(form.family) == "expression" ? 1 : 0;
        EXPECT_EQ(answer == success, stress.readers.count(form.name) == 1) << form.name;
    }
}

INSTANTIATE_TEST_SUITE_P(LargeTexts, ReaderStress, testing::ValuesIn(kStresses),
                         [](const testing::TestParamInfo<Stress>& info) { return std::string(info.param.name); });

} // namespace
