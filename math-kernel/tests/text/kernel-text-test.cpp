/*
 * Checks the kernel's writing and reading of numbers, tuples, vectors and matrices as wide text.
 * Most tests create an object through the C functions, write it into a sink that records each
 * call, and compare the exact text; others read a text and look at the result, the end pointer and
 * what was stored. Writers and readers answer 0 on success and -1 on failure, and a writer that
 * has a usable sink hands it one text even when it fails, an empty one. The last two tests close
 * the circle with generated values, so a change to the number format has to suit the readers as
 * well.
 */
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-algebra.h"
#include "kx3mk/mk-text.h"
#include "kinds.h"
#include "text/kernel-text.h"

namespace {

// Keeps every text it is handed, so a test can tell one call from several.
struct RecordingSink {
    // One entry for each call, empty texts included, so a refused value shows up as an entry and
    // not as a gap.
    std::vector<std::wstring> calls;
    // Turns false at the first text without a zero after its last character and stays false. It
    // starts true, so it proves nothing unless the number of calls is checked too.
    bool terminated = true;
    // Holds the address of this very object. A copied or moved sink would go on reporting to the
    // one it came from, so tests build it in place and pass only its stream.
    sMKOutStream stream{&RecordingSink::put, this};

    // Static, because the stream takes a plain function and a context pointer; the object is
    // recovered from the context.
    static void put(void* context, const wchar_t* text, int length)
    {
        auto* self = static_cast<RecordingSink*>(context);
        self->calls.emplace_back(text, static_cast<std::size_t>(length));
        // Looks at the place one past the counted characters, so the length must not include the
        // terminating zero.
        self->terminated = self->terminated && text[length] == L'\0';
    }
};

// The handle is destroyed before the sink is examined, and the checks are EXPECTs, which let the
// function run on to its return even when they fail.
std::wstring writeReal(double value)
{
    sMKReal* real = MKCreateReal();
    MKSetRealDoubleValue(value, real);
    RecordingSink sink;
    EXPECT_EQ(MKSerializeReal(real, &sink.stream), 0);
    MKDestroyReal(real);
    EXPECT_EQ(sink.calls.size(), 1u);
    EXPECT_TRUE(sink.terminated);
    // A failed count above does not stop the function, so front() needs this guard against a sink
    // that was never called.
    return sink.calls.empty() ? std::wstring() : sink.calls.front();
}

// Widens character by character, which is right for the plain ASCII of number texts.
std::wstring widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Four-number tuples: blanks only where a number begins, the numbers stored only when all four
// read, and no text for a non-finite number.
TEST(KernelText, TuplesOfFourNumbers)
{
    struct Case {
        const wchar_t* text;
        bool reads;
    };
    // Text after the closing parenthesis is no error, as in the second case. A blank before a
    // comma or before the closing parenthesis is one.
    const Case cases[] = {{L"( 1, 2,3,4)", true}, {L"(1,2,3,4)tail", true}, {L"(1 ,2,3,4)", false},
                          {L"(1,2,3,4 )", false}, {L"(1,2,3)", false},        {L"(1,2,3,4", false},
                          {L"", false},            {L"(1,2,x,4)", false}};
    for (const Case& c : cases) {
        // No case contains a 9, so a 9 afterwards means the element was not touched. In "(1,2,3)"
        // three good numbers come before the failure, and values[0] must still be 9.
        double values[4] = {9, 9, 9, 9};
        EXPECT_EQ(MKParseTuple4(values, c.text, nullptr), c.reads ? 0 : -1) << c.text;
        EXPECT_EQ(values[0], c.reads ? 1 : 9) << c.text;
        EXPECT_EQ(values[3], c.reads ? 4 : 9) << c.text;
    }
    EXPECT_EQ(MKParseTuple4(nullptr, L"(1,2,3,4)", nullptr), -1);

    RecordingSink sink;
    const double light[] = {0.5, 0.25, 0.75, 1}, zero[] = {0, 0, 0, 0};
    // The infinity stands second, after a number that could already have been written; the sink
    // must still receive nothing but the empty text.
    const double bad[] = {0, std::numeric_limits<double>::infinity(), 0, 0};
    EXPECT_EQ(MKSerializeTuple4(light, &sink.stream), 0);
    EXPECT_EQ(MKSerializeTuple4(zero, &sink.stream), 0);
    EXPECT_EQ(MKSerializeTuple4(bad, &sink.stream), -1);
    EXPECT_EQ(MKSerializeTuple4(nullptr, &sink.stream), -1);
    // Four writes, four entries: the refused tuple and the null one each add an empty text.
    EXPECT_EQ(sink.calls, (std::vector<std::wstring>{L"(0.5,0.25,0.75,1)", L"(0,0,0,0)", L"", L""}));
}

} // namespace

// Pins the number format. A value is rounded to 17 significant digits and loses its trailing
// zeros, so 0.5 stays short while 0.1 shows its rounding. Plain notation covers 0.001 and
// 9999999999; 0.000999 and 1e10 already take an exponent, which has a sign but no padding zeros.
// Negative zero and subnormals become "0" without a sign.
TEST(KernelText, NumberTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {5e-324, "0"},
        {-DBL_MIN / 2, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {100.0, "100"},
        {0.5, "0.5"},
        {123.45, "123.45"},
        {0.001, "0.001"},
        {0.1, "0.10000000000000001"},
        {1.0 / 3.0, "0.33333333333333332"},
        {0.1 + 0.2, "0.30000000000000004"},
        {4.35, "4.3499999999999996"},
        {1e9, "1000000000"},
        {9999999999.0, "9999999999"},
        {1e10, "1e+10"},
        {1.5e10, "1.5e+10"},
        {9007199254740992.0, "9.007199254740992e+15"},
        {1e-4, "1.0000000000000001e-4"},
        {0.000999, "9.990000000000001e-4"},
        {-2.5e-7, "-2.4999999999999999e-7"},
        {1e100, "1e+100"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writeReal(c.value), widen(c.text)) << c.text;
}

// No reader takes an infinity or a NaN, so a value holding one is refused: one empty text, -1.
TEST(KernelText, NonFiniteNumbersAreNotWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Negating a NaN changes its sign bit only, so both forms have to be refused.
    for (const double bad : {inf, -inf, nan, -nan}) {
        // One sink serves all five writes of a round, so the final comparison also counts the
        // calls.
        RecordingSink sink;
        sMKReal* real = MKCreateReal();
        MKSetRealDoubleValue(bad, real);
        EXPECT_EQ(MKSerializeReal(real, &sink.stream), -1);

        sMKVector2* v2 = MKCreateVector2();
        const double xy[] = {1, bad};
        MKSetVectorDoubleCoordinates2(xy, v2);
        EXPECT_EQ(MKSerializeVector2(v2, &sink.stream), -1);

        sMKVector3* v3 = MKCreateVector3();
        const double xyz[] = {bad, 2, 3};
        MKSetVectorDoubleCoordinates3(xyz, v3);
        EXPECT_EQ(MKSerializeVector3(v3, &sink.stream), -1);

        // The last element, so that the rows before it have been written when it is met.
        sMKMatrix2* m2 = MKCreateMatrix2();
        ASSERT_EQ(MKParseMatrix2(m2, L"((1,2),(3,4))", nullptr), 0);
        // Set directly in the stored elements, since the reader would not accept an infinity. The
        // matrix has to be filled first, so that this is its only bad element.
        mk::out(m2).m[3] = bad;
        EXPECT_EQ(MKSerializeMatrix2(m2, &sink.stream), -1);

        sMKMatrix3* m3 = MKCreateMatrix3();
        ASSERT_EQ(MKParseMatrix3(m3, L"((1,0,0),(0,1,0),(0,0,1))", nullptr), 0);
        mk::out(m3).m[8] = bad;
        EXPECT_EQ(MKSerializeMatrix3(m3, &sink.stream), -1);

        // Each of the five refusals leaves exactly one empty text: no partial row, and no second
        // call after a failure.
        EXPECT_EQ(sink.calls, std::vector<std::wstring>(5, L""));
        MKDestroyReal(real);
        MKDestroyVector2(v2);
        MKDestroyVector3(v3);
        MKDestroyMatrix2(m2);
        MKDestroyMatrix3(m3);
    }
}

// The writer is used on any wide stream, not only the kernel's own.
TEST(KernelText, TupleWritersOnAnyStream)
{
    const double a[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::wostringstream out;
    // The last argument is the step between the numbers taken: three numbers at step 2 are a[0],
    // a[2] and a[4], hence 1, 3, 5.
    mk::KernelText::serialize(out, 3, a, 2);
    EXPECT_EQ(out.str(), L"(1,3,5)");
    // Drops the first text; the next one would otherwise follow it in the same string.
    out.str(L"");
    // Three tuples of two numbers, their starts 4 apart: a[0], a[4] and a[8]. The elements 3, 4, 7
    // and 8 lie between the tuples and are left out.
    mk::KernelText::geserialize(out, 2, 3, a, 4);
    EXPECT_EQ(out.str(), L"((1,2),(5,6),(9,10))");
}

TEST(KernelText, VectorsAndMatricesInOneCall)
{
    RecordingSink sink;
    sMKVector3* v3 = MKCreateVector3();
    const double xyz[] = {1, 2.5, -3};
    MKSetVectorDoubleCoordinates3(xyz, v3);
    EXPECT_EQ(MKSerializeVector3(v3, &sink.stream), 0);

    sMKVector2* v2 = MKCreateVector2();
    const double xy[] = {0.1, -0.0};
    MKSetVectorDoubleCoordinates2(xy, v2);
    EXPECT_EQ(MKSerializeVector2(v2, &sink.stream), 0);

    // Storage order, not a transpose: the stored elements 0, 1 make the first inner tuple.
    sMKMatrix2* m2 = MKCreateMatrix2();
    sMKMatrix3* m3 = MKCreateMatrix3();
    // These texts are both the input and the expected output, so they must already be in the
    // writer's own form, without blanks.
    const std::wstring m2Text = L"((1,2),(3,4))";
    const std::wstring m3Text = L"((1,0,0),(0,1,0),(0,0,1))";
    ASSERT_EQ(MKParseMatrix2(m2, m2Text.c_str(), nullptr), 0);
    ASSERT_EQ(MKParseMatrix3(m3, m3Text.c_str(), nullptr), 0);
    EXPECT_EQ(MKSerializeMatrix2(m2, &sink.stream), 0);
    EXPECT_EQ(MKSerializeMatrix3(m3, &sink.stream), 0);

    const std::vector<std::wstring> expected = {L"(1,2.5,-3)", L"(0.10000000000000001,0)", m2Text, m3Text};
    EXPECT_EQ(sink.calls, expected);
    // The length handed to the sink is that of "(1,2.5,-3)" alone, ten characters, with the
    // terminating zero not counted.
    EXPECT_EQ(sink.calls.front().size(), 10u);
    EXPECT_TRUE(sink.terminated);
    MKDestroyVector3(v3);
    MKDestroyVector2(v2);
    MKDestroyMatrix2(m2);
    MKDestroyMatrix3(m3);
}

// The stream exists before the handle is cast, so a bad handle still makes one empty call.
TEST(KernelText, BadHandleGivesOneEmptyText)
{
    sMKVector3* v3 = MKCreateVector3();
    sMKVector2* v2 = MKCreateVector2();
    // A null and two live objects, each of which is the wrong kind for most of the writers below.
    const void* handles[] = {nullptr, v3, v2};
    for (const void* handle : handles) {
        RecordingSink sink;
        std::vector<int> results;
        // A vector is skipped for the one writer it suits. The null therefore goes through five
        // writers and each vector through four.
        if (handle != v2)
            results.push_back(MKSerializeVector2(static_cast<const sMKVector2*>(handle), &sink.stream));
        if (handle != v3)
            results.push_back(MKSerializeVector3(static_cast<const sMKVector3*>(handle), &sink.stream));
        results.push_back(MKSerializeReal(static_cast<const sMKReal*>(handle), &sink.stream));
        results.push_back(MKSerializeMatrix2(static_cast<const sMKMatrix2*>(handle), &sink.stream));
        results.push_back(MKSerializeMatrix3(static_cast<const sMKMatrix3*>(handle), &sink.stream));
        EXPECT_EQ(results, std::vector<int>(results.size(), -1));
        EXPECT_EQ(sink.calls, std::vector<std::wstring>(results.size(), L""));
    }
    MKDestroyVector3(v3);
    MKDestroyVector2(v2);
}

// An exception from the sink must not leave the C function; it becomes -1. The writer also must
// not try again with an empty text, which would raise the count to 2.
TEST(KernelText, SinkThatThrowsIsCalledOnce)
{
    struct Throwing {
        int calls = 0;
        static void put(void* context, const wchar_t*, int)
        {
            ++static_cast<Throwing*>(context)->calls;
            throw std::runtime_error("sink full");
        }
    } throwing;
    sMKOutStream stream{&Throwing::put, &throwing};
    sMKReal* real = MKCreateReal();
    EXPECT_EQ(MKSerializeReal(real, &stream), -1);
    EXPECT_EQ(throwing.calls, 1);
    // Here the text is the empty one for a null handle, and the exception it meets is handled in
    // the same way.
    EXPECT_EQ(MKSerializeVector2(nullptr, &stream), -1);
    EXPECT_EQ(throwing.calls, 2);
    MKDestroyReal(real);
}

// The handle is good in both calls, so the -1 can only come from the absent stream or its absent
// function.
TEST(KernelText, MissingSinkFails)
{
    sMKReal* real = MKCreateReal();
    sMKOutStream noFunction{nullptr, nullptr};
    EXPECT_EQ(MKSerializeReal(real, nullptr), -1);
    EXPECT_EQ(MKSerializeReal(real, &noFunction), -1);
    MKDestroyReal(real);
}

// Unlike the four-number tuple, a vector keeps the numbers read before a failure: "(1,x)" leaves 1
// in x and the old value in y.
TEST(KernelText, ReadingVector2)
{
    struct Case {
        const wchar_t* text;
        int result;
        int end; // characters consumed on success
        // Coordinates expected afterwards, on failure as well as on success.
        double x, y;
    };
    // Appears in none of the texts, so it marks a coordinate that was not written.
    const double kOld = -7;
    const Case cases[] = {
        {L"(1,2)", 0, 5, 1, 2},
        {L"( 1, 2)", 0, 7, 1, 2},
        {L"(+1.5e1,-2E-1)", 0, 14, 15, -0.2},
        {L"(1,2);(3,4)", 0, 5, 1, 2},
        {L"(1,2,3)", -1, 0, 1, 2},
        {L"(1 ,2)", -1, 0, 1, kOld},
        {L"(1,2 )", -1, 0, 1, 2},
        {L" (1,2)", -1, 0, kOld, kOld},
        {L"(1,x)", -1, 0, 1, kOld},
        {L"(1,", -1, 0, 1, kOld},
        {L"(1,2", -1, 0, 1, 2},
        {L"(1,1e400)", -1, 0, 1, kOld},
        {L"(inf,2)", -1, 0, kOld, kOld},
        {L"", -1, 0, kOld, kOld},
        {L"[1,2]", -1, 0, kOld, kOld},
    };
    sMKVector2* v = MKCreateVector2();
    for (const Case& c : cases) {
        const double old[] = {kOld, kOld};
        // Reset for each case, because a coordinate left by the case before could hide a missing
        // write.
        MKSetVectorDoubleCoordinates2(old, v);
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseVector2(v, c.text, &end), c.result) << c.text;
        // Failing cases have c.end 0: the end pointer goes back to the start of the text, however
        // far the reading came.
        EXPECT_EQ(end, c.text + c.end) << c.text;
        double xy[2];
        MKGetVectorDoubleCoordinates2(v, xy);
        EXPECT_EQ(xy[0], c.x) << c.text;
        EXPECT_EQ(xy[1], c.y) << c.text;
    }
    MKDestroyVector2(v);
}

TEST(KernelText, ReadingMatricesAndVector3)
{
    sMKMatrix2* m2 = MKCreateMatrix2();
    const wchar_t* text = L"((1,2),(3,4))";
    const wchar_t* end = nullptr;
    EXPECT_EQ(MKParseMatrix2(m2, text, &end), 0);
    EXPECT_EQ(end, text + 13);
    // Rows are read back into the places they were written from.
    RecordingSink sink;
    MKSerializeMatrix2(m2, &sink.stream);
    EXPECT_EQ(sink.calls.back(), text);

    const wchar_t* missingComma = L"((5,6)(7,8))";
    EXPECT_EQ(MKParseMatrix2(m2, missingComma, &end), -1);
    EXPECT_EQ(end, missingComma);
    MKSerializeMatrix2(m2, &sink.stream);
    // The first row was stored before the missing comma was met, and the second row still has its
    // earlier values.
    EXPECT_EQ(sink.calls.back(), L"((5,6),(3,4))");

    sMKMatrix3* m3 = MKCreateMatrix3();
    EXPECT_EQ(MKParseMatrix3(m3, L"((1,2,3),(4,5,6),(7,8))", nullptr), -1);
    EXPECT_EQ(MKParseMatrix3(m3, L"((1,2,3),( 4, 5, 6),(7,8,9))x", &end), 0);
    EXPECT_EQ(*end, L'x');
    MKSerializeMatrix3(m3, &sink.stream);
    EXPECT_EQ(sink.calls.back(), L"((1,2,3),(4,5,6),(7,8,9))");

    sMKVector3* v3 = MKCreateVector3();
    EXPECT_EQ(MKParseVector3(v3, L"(1,2)", nullptr), -1);
    EXPECT_EQ(MKParseVector3(v3, L"(-0.5,0,1e-300)", nullptr), 0);
    double xyz[3];
    MKGetVectorDoubleCoordinates3(v3, xyz);
    EXPECT_EQ(xyz[0], -0.5);
    EXPECT_EQ(xyz[2], 1e-300);

    // Readers cast the handle first: a bad one leaves end untouched.
    end = nullptr;
    // A live 2 by 2 matrix passed as a 3 by 3 one. A bad text would have set end to the start of
    // the text; here it must stay null.
    EXPECT_EQ(MKParseMatrix3(reinterpret_cast<sMKMatrix3*>(m2), L"((1,2,3),(4,5,6),(7,8,9))", &end), -1);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(MKParseVector2(nullptr, L"(1,2)", nullptr), -1);
    MKDestroyMatrix2(m2);
    MKDestroyMatrix3(m3);
    MKDestroyVector3(v3);
}

TEST(KernelText, ReadingReal)
{
    struct Case {
        const wchar_t* text;
        int result;
        int end;
        double value;
    };
    const double kOld = 42;
    const Case cases[] = {
        {L"5", 0, 1, 5},
        {L"1e5x", 0, 3, 100000},
        {L"  -0.25)", 0, 7, -0.25},
        {L"0.10000000000000001", 0, 19, 0.1},
        {L"nan", -1, 0, kOld},
        {L"inf", -1, 0, kOld},
        {L"abc", -1, 0, kOld},
        {L"1e400", -1, 0, kOld},
        {L"", -1, 0, kOld},
    };
    sMKReal* real = MKCreateReal();
    for (const Case& c : cases) {
        MKSetRealDoubleValue(kOld, real);
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseReal(real, c.text, &end), c.result) << c.text;
        EXPECT_EQ(end, c.text + c.end) << c.text;
        double value = 0;
        MKGetRealDoubleValue(real, &value);
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Starts out non-null, so the null seen below must have been written by the reader: with a
    // good handle and a null text, end becomes the text pointer itself.
    const wchar_t* end = L"";
    EXPECT_EQ(MKParseReal(real, nullptr, &end), -1);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(MKParseReal(real, L"3", nullptr), 0);
    EXPECT_EQ(MKParseReal(nullptr, L"3", nullptr), -1);
    MKDestroyReal(real);
}

// Every finite normal double reads back from its text; subnormals come back as 0.
TEST(KernelText, WrittenNumbersReadBack)
{
    std::mt19937_64 random(20240517);
    sMKReal* real = MKCreateReal();
    for (int i = 0; i < 50000; ++i) {
        auto bits = random();
        const auto exponent = (bits >> 52) & 0x7ff;
        // An exponent field of all ones means infinity or NaN. Clearing its top bit gives 0x3ff, a
        // finite value of magnitude 1 up to 2. The variable exponent keeps its 0x7ff, so such a
        // value goes to the exact comparison below.
        if (exponent == 0x7ff)
            bits ^= std::uint64_t{1} << 62;
        const double x = std::bit_cast<double>(bits);
        const std::wstring text = writeReal(x);
        // Neither zero by default nor likely to equal x, so a getter that stores nothing is
        // noticed.
        double back = 1;
        const wchar_t* end = nullptr;
        ASSERT_EQ(MKParseReal(real, text.c_str(), &end), 0) << text;
        ASSERT_EQ(end, text.c_str() + text.size());
        MKGetRealDoubleValue(real, &back);
        // A zero field means zero or a subnormal, both written as "0".
        if (exponent == 0)
            ASSERT_EQ(back, 0.0) << text;
        else
            ASSERT_EQ(back, x) << text;
    }
    MKDestroyReal(real);
}

TEST(KernelText, WrittenVectorsAndMatricesReadBack)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    // Magnitudes reach at most 2 to the power 30, about 1.07e9, and go down far below 0.001, so
    // the texts mix plain and exponent notation.
    auto next = [&] { return std::ldexp(mantissa(random), exponent(random)); };
    sMKMatrix3* m = MKCreateMatrix3();
    sMKMatrix3* back = MKCreateMatrix3();
    for (int round = 0; round < 200; ++round) {
        std::wostringstream text;
        double a[9];
        for (double& x : a)
            x = next();
        mk::KernelText::geserialize(text, 3, 3, a, 3);
        ASSERT_EQ(MKParseMatrix3(m, text.str().c_str(), nullptr), 0);
        RecordingSink sink;
        ASSERT_EQ(MKSerializeMatrix3(m, &sink.stream), 0);
        // The text written from the plain array must come back from the stored matrix unchanged.
        // As 17 significant digits tell any two doubles apart, equal texts mean equal elements.
        ASSERT_EQ(sink.calls.front(), text.str());
        ASSERT_EQ(MKParseMatrix3(back, sink.calls.front().c_str(), nullptr), 0);
        RecordingSink again;
        MKSerializeMatrix3(back, &again.stream);
        ASSERT_EQ(again.calls, sink.calls);
    }
    MKDestroyMatrix3(m);
    MKDestroyMatrix3(back);
}
