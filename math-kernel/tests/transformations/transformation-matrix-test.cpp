#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"
#include "kx3mk/mk-transformations.h"
#include "transformations/transformation-test-support.h"

using namespace transformation_test;

namespace {

struct RecordingSink {
    std::vector<std::wstring> calls;
    sMKOutStream stream{&RecordingSink::put, this};

    static void put(void* context, const wchar_t* text, int length)
    {
        static_cast<RecordingSink*>(context)->calls.emplace_back(text, static_cast<std::size_t>(length));
    }
};

constexpr std::array<double, 9> kIdentity2 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr std::array<double, 16> kIdentity3 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(TransformationMatrix, SetMatrixNormalisesAndRefusesZeroAndSingularPlaneMatrices)
{
    const double r3 = 1 / std::sqrt(3.0), r71 = 1 / std::sqrt(71.0);
    struct Case {
        const char* name;
        std::array<double, 9> values;
        int result;
        std::array<double, 9> expected;
    };
    const std::array<double, 9> marker = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    const Case cases[] = {
        {"scaled identity", {2, 0, 0, 0, 2, 0, 0, 0, 2}, 0, {r3, 0, 0, 0, r3, 0, 0, 0, r3}},
        {"singular keeps the scaled values",
         {1, 2, 3, 2, 4, 6, 0, 0, 1},
         -1,
         {r71, 2 * r71, 3 * r71, 2 * r71, 4 * r71, 6 * r71, 0, 0, r71}},
        {"zero keeps the old value", {0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, marker},
        {"tiny is zero", {1e-12, 0, 0, 0, 1e-12, 0, 0, 0, 1e-12}, -1, marker},
        {"huge is not zero", {1e200, 0, 0, 0, 1e200, 0, 0, 0, 1e200}, 0, {r3, 0, 0, 0, r3, 0, 0, 0, r3}},
        {"a norm beyond the largest double", {DBL_MAX, 0, 0, 0, DBL_MAX, 0, 0, 0, DBL_MAX}, 0, {r3, 0, 0, 0, r3, 0, 0, 0, r3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transfo2 t = makeTransfo<3>(marker);
        EXPECT_EQ(MKSetTransfoDoubleMatrix2(c.values.data(), handle<sMKTransfo2>(t)), c.result);
        EXPECT_TRUE(near(values(t), c.expected, 1e-15));
    }
}

TEST(TransformationMatrix, SetMatrixOfSpaceHasNoDeterminantTest)
{
    const std::array<double, 16> marker = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    Transfo3 t = makeTransfo<4>(marker);
    const std::array<double, 16> zero{};
    EXPECT_EQ(MKSetTransfoDoubleMatrix3(zero.data(), handle<sMKTransfo3>(t)), -1);
    EXPECT_EQ(values(t), marker);

    // A projection onto the plane z = 0: singular, accepted.
    const std::array<double, 16> projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(MKSetTransfoDoubleMatrix3(projection.data(), handle<sMKTransfo3>(t)), 0);
    const double r3 = 1 / std::sqrt(3.0);
    EXPECT_TRUE(near(values(t), {r3, 0, 0, 0, 0, r3, 0, 0, 0, 0, 0, 0, 0, 0, 0, r3}, 1e-15));

    const std::array<double, 16> huge = {1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, -1e300};
    EXPECT_EQ(MKSetTransfoDoubleMatrix3(huge.data(), handle<sMKTransfo3>(t)), 0);
    EXPECT_TRUE(near(values(t), {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -0.5}, 1e-15));
}

TEST(TransformationMatrix, SetMatrixGivesUnitNormProportionalToTheValues)
{
    RandomPoints random(11);
    for (int trial = 0; trial < 50; ++trial) {
        const auto input = random.array<16>();
        Transfo3 t;
        ASSERT_EQ(MKSetTransfoDoubleMatrix3(input.data(), handle<sMKTransfo3>(t)), 0);
        const auto matrix = values(t);
        double norm = 0;
        for (double x : matrix)
            norm += x * x;
        EXPECT_NEAR(norm, 1, 1e-14);
        EXPECT_TRUE(proportional(matrix, input, 1e-14));
        std::array<double, 16> out;
        EXPECT_EQ(MKGetTransfoDoubleMatrix3(handle<sMKTransfo3>(t), out.data()), 0);
        EXPECT_EQ(out, matrix);
    }
}

TEST(TransformationMatrix, LifeCycleCopyAndIdentity)
{
    sMKTransfo2* a = MKCreateTransfo2();
    sMKTransfo2* b = MKCreateTransfo2();
    sMKTransfo3* c = MKCreateTransfo3();
    sMKTransfo3* d = MKCreateTransfo3();
    ASSERT_TRUE(a && b && c && d);

    const std::array<double, 9> input = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    ASSERT_EQ(MKSetTransfoDoubleMatrix2(input.data(), a), 0);
    EXPECT_EQ(MKCopyTransfo2(a, b), 0);
    std::array<double, 9> first, second;
    MKGetTransfoDoubleMatrix2(a, first.data());
    MKGetTransfoDoubleMatrix2(b, second.data());
    EXPECT_EQ(first, second);

    EXPECT_EQ(MKSetTransfoToIdentity2(a), 0);
    MKGetTransfoDoubleMatrix2(a, first.data());
    EXPECT_EQ(first, kIdentity2);
    EXPECT_EQ(MKSetTransfoToIdentity3(c), 0);
    EXPECT_EQ(MKCopyTransfo3(c, d), 0);
    std::array<double, 16> space;
    MKGetTransfoDoubleMatrix3(d, space.data());
    EXPECT_EQ(space, kIdentity3);

    // The two kinds are told apart.
    auto* plane = reinterpret_cast<sMKTransfo2*>(c);
    EXPECT_EQ(MKCopyTransfo2(a, plane), -1);
    EXPECT_EQ(MKDestroyTransfo2(plane), -1);

    EXPECT_EQ(MKDestroyTransfo2(a), 0);
    EXPECT_EQ(MKDestroyTransfo2(b), 0);
    EXPECT_EQ(MKDestroyTransfo3(c), 0);
    EXPECT_EQ(MKDestroyTransfo3(d), 0);
    EXPECT_EQ(MKDestroyTransfo2(nullptr), -1);
    EXPECT_EQ(MKDestroyTransfo3(nullptr), -1);
}

// Every accessor and concatenation answers -1 for a null handle or one of another kind and
// leaves the matrix alone.
TEST(TransformationMatrix, BadHandlesAreRefusedWithoutEffect)
{
    Transfo2 t2 = makeTransfo<3>(kIdentity2);
    Transfo3 t3 = makeTransfo<4>(kIdentity3);
    Vector2 v2;
    v2.x = v2.y = 2;
    Vector3 v3;
    v3.x = v3.y = v3.z = 2;
    mk::Real angle = makeReal(30);
    auto* h2 = handle<sMKTransfo2>(t2);
    auto* h3 = handle<sMKTransfo3>(t3);
    auto* wrong2 = handle<sMKTransfo2>(t3);
    auto* wrong3 = handle<sMKTransfo3>(t2);
    auto* vector2 = handle<sMKVector2>(v2);
    auto* vector3 = handle<sMKVector3>(v3);
    auto* real = handle<sMKReal>(angle);
    double out[16];
    const double input[16] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 1, 1, 1, 1, 1, 1};

    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"copy 2", [&] { return MKCopyTransfo2(nullptr, h2); }},
        {"copy 3", [&] { return MKCopyTransfo3(wrong3, h3); }},
        {"get 2", [&] { return MKGetTransfoDoubleMatrix2(wrong2, out); }},
        {"get 3", [&] { return MKGetTransfoDoubleMatrix3(nullptr, out); }},
        {"set 2", [&] { return MKSetTransfoDoubleMatrix2(input, wrong2); }},
        {"set 3", [&] { return MKSetTransfoDoubleMatrix3(input, wrong3); }},
        {"identity 2", [&] { return MKSetTransfoToIdentity2(nullptr); }},
        {"identity 3", [&] { return MKSetTransfoToIdentity3(wrong3); }},
        {"translation 2", [&] { return MKConcatTranslation2(wrong2, vector2); }},
        {"translation 2 vector", [&] { return MKConcatTranslation2(h2, reinterpret_cast<sMKVector2*>(vector3)); }},
        {"translation 3", [&] { return MKConcatTranslation3(h3, nullptr); }},
        {"scale 2", [&] { return MKConcatScale2(nullptr, vector2); }},
        {"scale 3", [&] { return MKConcatScale3(h3, reinterpret_cast<sMKVector3*>(vector2)); }},
        {"rotation 2", [&] { return MKConcatRotation2(wrong2, real); }},
        {"rotation 2 angle", [&] { return MKConcatRotation2(h2, nullptr); }},
        {"rotation 3", [&] { return MKConcatRotation3(wrong3, real, vector3); }},
        {"rotation 3 angle", [&] { return MKConcatRotation3(h3, reinterpret_cast<sMKReal*>(vector3), vector3); }},
        {"rotation 3 axis", [&] { return MKConcatRotation3(h3, real, nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
        EXPECT_EQ(values(t2), kIdentity2);
        EXPECT_EQ(values(t3), kIdentity3);
    }
}

TEST(TransformationMatrix, ConcatenationsOfThePlane)
{
    Transfo2 t = makeTransfo<3>(kIdentity2);
    Vector2 v;
    v.x = 1;
    v.y = 2;
    EXPECT_EQ(MKConcatTranslation2(handle<sMKTransfo2>(t), handle<sMKVector2>(v)), 1);
    EXPECT_EQ(values(t), (std::array<double, 9>{1, 0, 0, 0, 1, 0, 1, 2, 1}));
    v.x = 2;
    v.y = 3;
    EXPECT_EQ(MKConcatScale2(handle<sMKTransfo2>(t), handle<sMKVector2>(v)), 1);
    EXPECT_EQ(values(t), (std::array<double, 9>{2, 0, 0, 0, 3, 0, 1, 2, 1}));

    // The plane has no rotation: the matrix stays as it is, whatever the angle.
    mk::Real angle = makeReal(90);
    const auto before = values(t);
    EXPECT_EQ(MKConcatRotation2(handle<sMKTransfo2>(t), handle<sMKReal>(angle)), 0);
    EXPECT_EQ(values(t), before);
}

TEST(TransformationMatrix, RotationOfSpaceTurnsAboutTheAxisInDegrees)
{
    Transfo3 t = makeTransfo<4>(kIdentity3);
    mk::Real angle = makeReal(90);
    Vector3 axis;
    axis.x = 0;
    axis.y = 0;
    axis.z = 1;
    EXPECT_EQ(MKConcatRotation3(handle<sMKTransfo3>(t), handle<sMKReal>(angle), handle<sMKVector3>(axis)), 1);
    EXPECT_TRUE(near(map<4>(t.matrix, {1, 0, 0, 1}), {0, 1, 0, 1}, 1e-15));

    axis.z = 0;
    const auto before = values(t);
    EXPECT_EQ(MKConcatRotation3(handle<sMKTransfo3>(t), handle<sMKReal>(angle), handle<sMKVector3>(axis)), 0);
    EXPECT_EQ(values(t), before);
}

// A concatenation right-multiplies: the new map sends p to T(E(p)).
TEST(TransformationMatrix, ConcatenationsActBeforeTheOldMap)
{
    RandomPoints random(5);
    for (int trial = 0; trial < 20; ++trial) {
        const auto m2 = random.array<9>();
        const auto m3 = random.array<16>();
        const auto s3 = random.array<3>();
        const auto x2 = random.array<3>();
        const auto x3 = random.array<4>();
        const double degrees = 36 * random.value();

        Transfo2 t2 = makeTransfo<3>(m2);
        Vector2 v2;
        v2.x = s3[0];
        v2.y = s3[1];
        MKConcatTranslation2(handle<sMKTransfo2>(t2), handle<sMKVector2>(v2));
        const std::array<double, 9> translation2 = {1, 0, 0, 0, 1, 0, s3[0], s3[1], 1};
        EXPECT_TRUE(near(map<3>(t2.matrix, x2), map<3>(m2.data(), map<3>(translation2.data(), x2))));

        t2 = makeTransfo<3>(m2);
        MKConcatScale2(handle<sMKTransfo2>(t2), handle<sMKVector2>(v2));
        const std::array<double, 9> scale2 = {s3[0], 0, 0, 0, s3[1], 0, 0, 0, 1};
        EXPECT_TRUE(near(map<3>(t2.matrix, x2), map<3>(m2.data(), map<3>(scale2.data(), x2))));

        Transfo3 t3 = makeTransfo<4>(m3);
        Vector3 v3;
        v3.x = s3[0];
        v3.y = s3[1];
        v3.z = s3[2];
        MKConcatTranslation3(handle<sMKTransfo3>(t3), handle<sMKVector3>(v3));
        const std::array<double, 16> translation3 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, s3[0], s3[1], s3[2], 1};
        EXPECT_TRUE(near(map<4>(t3.matrix, x3), map<4>(m3.data(), map<4>(translation3.data(), x3))));

        t3 = makeTransfo<4>(m3);
        MKConcatScale3(handle<sMKTransfo3>(t3), handle<sMKVector3>(v3));
        const std::array<double, 16> scale3 = {s3[0], 0, 0, 0, 0, s3[1], 0, 0, 0, 0, s3[2], 0, 0, 0, 0, 1};
        EXPECT_TRUE(near(map<4>(t3.matrix, x3), map<4>(m3.data(), map<4>(scale3.data(), x3))));

        // The rotation alone, from the identity, then after the random map.
        Transfo3 rotation = makeTransfo<4>(kIdentity3);
        mk::Real angle = makeReal(degrees);
        ASSERT_EQ(MKConcatRotation3(handle<sMKTransfo3>(rotation), handle<sMKReal>(angle), handle<sMKVector3>(v3)), 1);
        t3 = makeTransfo<4>(m3);
        MKConcatRotation3(handle<sMKTransfo3>(t3), handle<sMKReal>(angle), handle<sMKVector3>(v3));
        EXPECT_TRUE(near(map<4>(t3.matrix, x3), map<4>(m3.data(), map<4>(rotation.matrix, x3))));
    }
}

TEST(TransformationText, IdentityTextsAreColumnsInOneCall)
{
    struct Case {
        int dimension;
        const wchar_t* text;
    };
    const Case cases[] = {
        {3, L"((1,0,0),(0,1,0),(0,0,1))"},
        {4, L"((1,0,0,0),(0,1,0,0),(0,0,1,0),(0,0,0,1))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimension);
        RecordingSink sink;
        if (c.dimension == 3) {
            Transfo2 t = makeTransfo<3>(kIdentity2);
            EXPECT_EQ(MKSerializeTransfo2(handle<sMKTransfo2>(t), &sink.stream), 0);
        } else {
            Transfo3 t = makeTransfo<4>(kIdentity3);
            EXPECT_EQ(MKSerializeTransfo3(handle<sMKTransfo3>(t), &sink.stream), 0);
        }
        ASSERT_EQ(sink.calls.size(), 1u);
        EXPECT_EQ(sink.calls[0], c.text);
    }

    // Each group is a column: the translation of an affine map is the last group.
    Transfo2 t = makeTransfo<3>({1, 0, 0, 0, 1, 0, 0.5, -2, 1});
    RecordingSink sink;
    MKSerializeTransfo2(handle<sMKTransfo2>(t), &sink.stream);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], L"((1,0,0),(0,1,0),(0.5,-2,1))");
}

TEST(TransformationText, WritingThenReadingGivesTheSameValues)
{
    RandomPoints random(3);
    for (int trial = 0; trial < 20; ++trial) {
        std::array<double, 16> input = random.array<16>();
        input[trial % 16] *= 1e-7;
        Transfo3 original = makeTransfo<4>(input);
        RecordingSink sink;
        ASSERT_EQ(MKSerializeTransfo3(handle<sMKTransfo3>(original), &sink.stream), 0);
        ASSERT_EQ(sink.calls.size(), 1u);
        Transfo3 copy;
        const wchar_t* end = nullptr;
        ASSERT_EQ(MKParseTransfo3(handle<sMKTransfo3>(copy), sink.calls[0].c_str(), &end), 0);
        EXPECT_EQ(end, sink.calls[0].c_str() + sink.calls[0].size());
        EXPECT_EQ(values(copy), input);
    }
}

TEST(TransformationText, ReadingStopsAfterTheClosingBracket)
{
    const wchar_t* text = L"((1,0,0),(0,1,0),(0,0,1)) x";
    Transfo2 t = makeTransfo<3>({5, 5, 5, 5, 5, 5, 5, 5, 5});
    const wchar_t* end = nullptr;
    EXPECT_EQ(MKParseTransfo2(handle<sMKTransfo2>(t), text, &end), 0);
    EXPECT_EQ(end, text + 25);
    EXPECT_EQ(values(t), kIdentity2);

    // No normalisation and no determinant test after reading; blanks are taken before numbers.
    EXPECT_EQ(MKParseTransfo2(handle<sMKTransfo2>(t), L"(( 2,4,6),(1, 2,3),(0,0,0))", nullptr), 0);
    EXPECT_EQ(values(t), (std::array<double, 9>{2, 4, 6, 1, 2, 3, 0, 0, 0}));
}

TEST(TransformationText, MalformedTextsFailWithEndAtTheText)
{
    struct Case {
        const wchar_t* text;
        std::array<double, 9> matrix; // what was stored before the failure
    };
    const Case cases[] = {
        {L"((1,2,3),(4,5,6))", {1, 2, 3, 4, 5, 6, 9, 9, 9}},
        {L"((1,2,3),(4,5,6),(7,8))", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {L"((1,2,3),(4,5,6),(7,8,9)", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {L" ((1,2,3),(4,5,6),(7,8,9))", {9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {L"((1,2,3) ,(4,5,6),(7,8,9))", {1, 2, 3, 9, 9, 9, 9, 9, 9}},
        {L"((1,2,3),(4,x,6),(7,8,9))", {1, 2, 3, 4, 9, 9, 9, 9, 9}},
        {L"", {9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        Transfo2 t = makeTransfo<3>({9, 9, 9, 9, 9, 9, 9, 9, 9});
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseTransfo2(handle<sMKTransfo2>(t), c.text, &end), -1);
        EXPECT_EQ(end, c.text);
        EXPECT_EQ(values(t), c.matrix);
    }
}

// The stream is made before the handle is cast: a bad handle hands the sink one empty text.
TEST(TransformationText, BadHandlesFail)
{
    Transfo2 t2 = makeTransfo<3>(kIdentity2);
    Transfo3 t3 = makeTransfo<4>(kIdentity3);
    const std::vector<std::pair<const char*, std::function<int(sMKOutStream*)>>> writers = {
        {"null 2", [](sMKOutStream* out) { return MKSerializeTransfo2(nullptr, out); }},
        {"null 3", [](sMKOutStream* out) { return MKSerializeTransfo3(nullptr, out); }},
        {"wrong 2", [&](sMKOutStream* out) { return MKSerializeTransfo2(handle<sMKTransfo2>(t3), out); }},
        {"wrong 3", [&](sMKOutStream* out) { return MKSerializeTransfo3(handle<sMKTransfo3>(t2), out); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        RecordingSink sink;
        EXPECT_EQ(write(&sink.stream), -1);
        ASSERT_EQ(sink.calls.size(), 1u);
        EXPECT_EQ(sink.calls[0], L"");
    }

    const wchar_t* text = L"((1,0,0),(0,1,0),(0,0,1))";
    const wchar_t* end = text + 3;
    EXPECT_EQ(MKParseTransfo2(nullptr, text, &end), -1);
    EXPECT_EQ(end, text);
    end = text + 3;
    EXPECT_EQ(MKParseTransfo2(handle<sMKTransfo2>(t3), text, &end), -1);
    EXPECT_EQ(end, text);
    end = text + 3;
    EXPECT_EQ(MKParseTransfo3(handle<sMKTransfo3>(t2), text, &end), -1);
    EXPECT_EQ(end, text);
    EXPECT_EQ(values(t3), kIdentity3);
    EXPECT_EQ(MKParseTransfo2(handle<sMKTransfo2>(t2), nullptr, nullptr), -1);
}
