#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-elements.h"
#include "conics/conic-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"

using namespace conic_test;

namespace {

struct RecordingSink {
    std::vector<std::wstring> calls;
    sMKOutStream stream{&RecordingSink::put, this};

    static void put(void* context, const wchar_t* text, int length)
    {
        static_cast<RecordingSink*>(context)->calls.emplace_back(text, static_cast<std::size_t>(length));
    }
};

// Every field a reader may write, so that "unchanged" means all of them.
bool sameRecord(const Conic3& a, const Conic3& b)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.kind == b.kind && same(a.frame, b.frame) && same(a.matrix, b.matrix) && same(a.dualMatrix, b.dualMatrix)
        && same(a.coefficients, b.coefficients) && same(a.frameLU, b.frameLU) && same(a.framePivots, b.framePivots)
        && same(a.normal, b.normal);
}

class ConicText : public StartedKernel {
protected:
    void SetUp() override
    {
        StartedKernel::SetUp();
        handle = MKCreateConic3();
    }
    void TearDown() override
    {
        MKDestroyConic3(handle);
        StartedKernel::TearDown();
    }

    Conic3& conic() { return *mk::mk_cast<Conic3>(handle); }

    // The one text the writer hands over, and its answer.
    int write(std::wstring& text)
    {
        RecordingSink sink;
        const int answer = MKSerializeConic3(handle, &sink.stream);
        EXPECT_EQ(sink.calls.size(), 1u);
        text = sink.calls.empty() ? L"?" : sink.calls.front();
        return answer;
    }

    // On the conic's plane and on its curve: a double line's points are those of its frame line.
    bool passesThrough(const Vec4& x)
    {
        const Conic3& c = conic();
        if (c.kind == QS::kDoubleLine)
            return onFrameLine(c, x);
        double z[4];
        mk::conic_forms::frameCoordinates(c.frameLU, c.framePivots, x.data(), z);
        double size = 0;
        for (const auto& row : c.matrix)
            for (double m : row)
                size += std::fabs(m);
        const double length = std::hypot(z[0], z[1], z[2]);
        return std::fabs(z[3]) <= 1e-12 * length
            && std::fabs(mk::conic_forms::form(c.matrix, z, z)) <= 1e-12 * size * length * length;
    }

    sMKConic3* handle = nullptr;
};

} // namespace

// The line through (0, 0, 0) and (1, 0, 0) of the plane z = 0 reads and writes back as it was.
TEST_F(ConicText, ALineReadAndWrittenBack)
{
    const std::wstring text = L"(2,0,0,0,1,1,0,0,1,0,1,0,1)";
    const wchar_t* end = nullptr;
    ASSERT_EQ(MKParseConic3(handle, text.c_str(), &end), 0);
    EXPECT_EQ(end, text.c_str() + text.size());
    EXPECT_EQ(conic().kind, QS::kDoubleLine);
    const double frame[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    EXPECT_EQ(std::memcmp(conic().frame, frame, sizeof frame), 0);
    EXPECT_TRUE(passesThrough({5, 0, 0, 1}));
    EXPECT_FALSE(passesThrough({0, 1, 0, 1}));
    std::wstring written;
    EXPECT_EQ(write(written), 0);
    EXPECT_EQ(written, text);
}

// The pair of lines through P0 along P1 and along P2 is rebuilt with its equation, and a
// proper conic from its elements (here the unit circle of z = 0) through five of its points.
// The kind is the first number truncated toward zero.
TEST_F(ConicText, KindsAndWhatIsRebuilt)
{
    const struct {
        std::wstring text;
        int kind;
        std::vector<Vec4> on, off;
    } cases[] = {
        {L"(1,0,0,0,1,1,0,0,1,0,1,0,1)", 1, {{3, 0, 0, 1}, {0, -2, 0, 1}}, {{1, 1, 0, 1}, {0, 0, 1, 1}}},
        {L"(1.7,0,0,0,1,1,0,0,1,0,1,0,1)", 1, {{3, 0, 0, 1}}, {{1, 1, 0, 1}}},
        {L"(0,1,0,0,1,-1,0,0,1,0,1,0,0)", 0, {{0, 1, 0, 1}, {0.6, -0.8, 0, 1}, {-3, 4, 0, 5}}, {{0, 0, 0, 1}, {1, 0, 1, 1}}},
        {L"(-0.5,1,0,0,1,-1,0,0,1,0,1,0,0)", 0, {{0, -1, 0, 1}}, {{0.5, 0, 0, 1}}},
        {L"(2.9,0,0,0,1,1,0,0,1,0,1,0,1)", 2, {{-7, 0, 0, 1}}, {{0, 1, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        ASSERT_EQ(MKParseConic3(handle, c.text.c_str(), nullptr), 0);
        EXPECT_EQ(conic().kind, c.kind);
        for (const Vec4& x : c.on)
            EXPECT_TRUE(passesThrough(x));
        for (const Vec4& x : c.off)
            EXPECT_FALSE(passesThrough(x));
    }
}

// Separators are single characters: a blank may only begin a number. Text after the ")" is not
// read. A text that is not one tuple of thirteen numbers, or whose kind no int holds, leaves the
// conic as it was.
TEST_F(ConicText, WhatIsReadAndWhatIsRefused)
{
    const std::wstring accepted[] = {L"(2, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1)", L"(2,0,0,0,1,1,0,0,1,0,1,0,1) (1)"};
    for (const std::wstring& text : accepted) {
        const wchar_t* end = nullptr;
        ASSERT_EQ(MKParseConic3(handle, text.c_str(), &end), 0);
        EXPECT_EQ(std::wstring(end), text.find(L") ") == std::wstring::npos ? L"" : L" (1)");
    }

    const std::wstring refused[] = {
        L"(2,0,0,0,1,1,0,0,1,0,1,0,1",    L"(2,0,0,0,1,1,0,0,1,0,1,0,1 )", L"(2 ,0,0,0,1,1,0,0,1,0,1,0,1)",
        L"2,0,0,0,1,1,0,0,1,0,1,0,1)",    L"(2,0,0,0,1,1,0,0,1,0,1,0)",    L"(2,0,0,0,1,1,0,0,1,0,1,0,1,0)",
        L"(2,0,0,0,1,1,x,0,1,0,1,0,1)",   L"(3e9,0,0,0,1,1,0,0,1,0,1,0,1)", L"(-3e9,0,0,0,1,1,0,0,1,0,1,0,1)",
        L"",
    };
    for (const std::wstring& text : refused) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        conic() = circle3(1, 2, 3, 4);
        const Conic3 before = conic();
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseConic3(handle, text.c_str(), &end), -1);
        EXPECT_EQ(end, text.c_str());
        EXPECT_TRUE(sameRecord(conic(), before));
    }
    const wchar_t* end = nullptr;
    const wchar_t* text = L"(2,0,0,0,1,1,0,0,1,0,1,0,1)";
    EXPECT_EQ(MKParseConic3(nullptr, text, &end), -1);
    EXPECT_EQ(end, text);
    EXPECT_EQ(MKParseConic3(handle, nullptr, &end), -1);
}

// A well-formed text whose conic cannot be rebuilt is still read: an element point that is zero
// keeps the kind 0 and the old fields, five points on one line no conic, a negative kind. An
// element point at infinity is a point of the conic like any other: here the parabola
// y = (x² − 1)/2 through its axis direction.
TEST_F(ConicText, WellFormedTextsThatMakeNoConic)
{
    conic() = circle3(1, 2, 3, 4);
    Conic3 before = conic();
    ASSERT_EQ(MKParseConic3(handle, L"(0,1,0,0,1,-1,0,0,1,0,0,0,-1)", nullptr), 0);
    before.kind = 0;
    EXPECT_TRUE(sameRecord(conic(), before));

    ASSERT_EQ(MKParseConic3(handle, L"(0,1,0,0,1,-1,0,0,1,0,1,0,-1)", nullptr), 0);
    EXPECT_EQ(conic().kind, QS::kProperConic);
    for (const Vec4& x : std::vector<Vec4>{{1, 0, 0, 1}, {0, -0.5, 0, 1}, {5, 12, 0, 1}, {0, 1, 0, 0}})
        EXPECT_TRUE(passesThrough(x));
    EXPECT_FALSE(passesThrough({0, 0, 0, 1}));

    ASSERT_EQ(MKParseConic3(handle, L"(0,0,0,0,1,1,0,0,1,0.5,0,0,2)", nullptr), 0);
    EXPECT_LT(conic().kind, 0);

    // A pair of lines whose first point lies at infinity keeps its frame and nothing else.
    conic() = circle3(1, 2, 3, 4);
    before = conic();
    ASSERT_EQ(MKParseConic3(handle, L"(1,1,0,0,0,1,0,0,1,0,1,0,1)", nullptr), 0);
    EXPECT_EQ(conic().kind, QS::kLinePair);
    EXPECT_EQ(conic().frame[0][0], 1);
    EXPECT_EQ(std::memcmp(conic().matrix, before.matrix, sizeof before.matrix), 0);
}

// A proper conic travels as its elements and is fitted again through their points, a
// hyperbola's two at infinity among them: the conic read is the conic written.
TEST_F(ConicText, ProperConicsReadBack)
{
    const struct {
        std::string name;
        Conic3 conic;
    } cases[] = {
        {"circle", circle3(1, 2, 3, 2)}, {"tilted circle", tiltedCircle3()}, {"ellipse", ellipse3(2, 1)},
        {"parabola", parabola3()},       {"hyperbola", hyperbola3()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conic() = c.conic;
        std::wstring text;
        ASSERT_EQ(write(text), 0);
        ASSERT_NE(text, L"");
        conic() = Conic3{};
        const wchar_t* end = nullptr;
        ASSERT_EQ(MKParseConic3(handle, text.c_str(), &end), 0);
        EXPECT_EQ(end, text.c_str() + text.size());
        EXPECT_EQ(conic().kind, QS::kProperConic);
        for (int edge = 0; edge < 2; ++edge)
            for (double t = -1; t <= 1; t += 0.25) {
                Vec4 x;
                ASSERT_TRUE(c.conic.getPointOnCurve(edge, t, x.data(), p));
                EXPECT_TRUE(passesThrough(x)) << edge << ", " << t;
            }
        EXPECT_FALSE(passesThrough({5, 5, 0, 1}));
        // Written again with its orientation, it gives the same elements up to rounding, the
        // vector up to its sign, which the orientation does not always fix.
        for (int i = 0; i < 3; ++i)
            conic().normal[i] = c.conic.normal[i];
        std::array<double, 12> first, second;
        ASSERT_TRUE(QS::buildElementsFromConic(c.conic, first.data(), p));
        ASSERT_TRUE(QS::buildElementsFromConic(conic(), second.data(), p));
        const double sign = first[8] * second[8] + first[9] * second[9] + first[10] * second[10] < 0 ? -1 : 1;
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(second[i], i < 8 ? first[i] : sign * first[i], 1e-14) << i;
    }
}

// Huge numbers read as the conic they describe at any scale, or as none when their points lie
// beyond the kernel's precision: the fit's products would overflow and leave not-a-number in
// the conic that the reader reports as read.
TEST_F(ConicText, HugeNumbersReadAsTheirConic)
{
    const struct {
        std::wstring text;
        int kind;
        std::vector<Vec4> on;
    } cases[] = {
        {L"(0,3e200,2e200,3e200,1e200,-1e200,2e200,3e200,1e200,0,2e200,0,0)", 0, {{3, 2, 3, 1}, {1, 4, 3, 1}, {-1, 2, 3, 1}}},
        {L"(0,1e200,0,0,1,-1e200,0,0,1,0,1e200,0,1)", -1, {}},
        {L"(1,0,0,0,1e300,1e300,0,0,1e300,0,1e300,0,1e300)", 1, {{3, 0, 0, 1}, {0, -2, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        conic() = Conic3{};
        ASSERT_EQ(MKParseConic3(handle, c.text.c_str(), nullptr), 0);
        EXPECT_EQ(conic().kind < 0 ? -1 : conic().kind, c.kind);
        const Conic3& read = conic();
        for (const double* field : {read.frame[0], read.matrix[0], read.dualMatrix[0], read.frameLU[0]})
            for (int i = 0; i < 9; ++i)
                EXPECT_TRUE(std::isfinite(field[i]));
        for (const Vec4& x : c.on)
            EXPECT_TRUE(passesThrough(x));
    }
}

// Only a line or a pair of lines with finite numbers, or a proper conic whose elements can be
// built, is written; anything else sends one empty piece. A number that could not be read back
// is refused.
TEST_F(ConicText, WhatTheWriterRefuses)
{
    std::wstring text;
    conic() = circle3(0, 0, 0, 1);
    conic().kind = 7;
    EXPECT_EQ(write(text), 0);
    EXPECT_EQ(text, L"");

    conic() = doubleLine3();
    conic().frame[2][1] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(write(text), -1);
    EXPECT_EQ(text, L"");
    conic().frame[2][1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(write(text), -1);
    EXPECT_EQ(text, L"");

    conic() = linePair3();
    EXPECT_EQ(write(text), 0);
    EXPECT_EQ(text, L"(1,0,0,0,1,1,0,0,1,0,1,0,1)");

    RecordingSink sink;
    EXPECT_EQ(MKSerializeConic3(nullptr, &sink.stream), -1);
}


// A conic is read exactly through its element points and written from its own frame, without a
// meeting of nearly parallel lines: a hyperbola whose vertices nearly meet (its points hug the
// asymptotes) would otherwise lose half its digits on every read and write, and a document
// holding it would change with every save. Written twice, its numbers agree, E2 up to its sign
// (a conic read has no orientation).
TEST_F(ConicText, AHyperbolaHuggingItsAsymptotesReadsBackAsTheConicWritten)
{
    const std::wstring texts[] = {
        L"(0,0.70710678118654746,-0.70701768118654746,0,1,-0.70710678118654724,0.70710678118654746,"
        L"-2.1626184304332864e-16,-01,.40824829046386296,-0.406302,0.81649658092772603,0)",
        L"(0,1,2,3,1,-1.0001,-2,-3,-1,0,0,5,0)",
    };
    const auto numbers = [](const std::wstring& text) {
        std::vector<double> found;
        for (const wchar_t* c = text.c_str() + 1; *c;) {
            wchar_t* end = nullptr;
            found.push_back(std::wcstod(c, &end));
            c = *end ? end + 1 : end;
        }
        return found;
    };
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        std::vector<std::vector<double>> written;
        std::wstring next = text;
        for (int round = 0; round < 2; ++round) {
            conic() = Conic3{};
            ASSERT_EQ(MKParseConic3(handle, next.c_str(), nullptr), 0);
            ASSERT_EQ(conic().kind, QS::kProperConic);
            ASSERT_EQ(QS::affineKindOfConic3(conic(), p), QS::kHyperbola);
            ASSERT_EQ(write(next), 0);
            written.push_back(numbers(next));
            ASSERT_EQ(written.back().size(), 13u) << std::string(next.begin(), next.end());
        }
        double turn = 0;
        for (std::size_t i = 9; i < 12; ++i)
            turn += written[0][i] * written[1][i];
        const double sign = turn < 0 ? -1 : 1;
        for (std::size_t i = 0; i < 13; ++i)
            EXPECT_NEAR(written[1][i], i < 9 ? written[0][i] : sign * written[0][i], 1e-9) << i;
    }
}
