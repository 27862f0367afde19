/*
 * Pins down the number layer: the tolerance rule for sign, zero and equality, the constants, the
 * decimal scaling tables, and the recognition of values as simple fractions and surds. The
 * tolerance is given as a precision n and means 2^-n, so the cases sit on both sides of that
 * bound. The recognition tests need a started kernel and take it from their fixture, while the
 * last test runs without one on purpose.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-core.h"

namespace {

// Owns its handle from construction to destruction. A copy would share the handle and destroy it
// twice, so keep these as named locals.
struct RealHandle {
    sMKReal* handle = MKCreateReal();
    explicit RealHandle(double value) { MKSetRealDoubleValue(value, handle); }
    ~RealHandle() { MKDestroyReal(handle); }
};

} // namespace

TEST(Reals, NewRealHoldsZero)
{
    sMKReal* real = MKCreateReal();
    // Starts away from zero, so the 0.0 checked below must have been written by the call.
    double value = 1.0;
    EXPECT_EQ(MKGetRealDoubleValue(real, &value), 0);
    EXPECT_EQ(value, 0.0);
    MKDestroyReal(real);
}

TEST(Reals, SignFollowsTheToleranceRule)
{
    struct Case {
        double x;
        int precision;
        int sign;
    };
    // A value is zero when its magnitude is strictly below 2^-precision. At 39 that is about
    // 1.82e-12, so 1e-12 gives 0 and 2e-12 gives 1, while 2^-39 itself already has a sign. The
    // same 2^-20 is zero at precision 19 but not at 20. NaN answers 1.
    const Case cases[] = {
        {0.0, 39, 0},
        {-0.0, 39, 0},
        {1e-12, 39, 0},
        {2e-12, 39, 1},
        {std::ldexp(1.0, -40), 39, 0},
        {std::ldexp(1.0, -39), 39, 1},
        {-std::ldexp(1.0, -39), 39, -1},
        {-std::ldexp(1.0, -40), 39, 0},
        {std::ldexp(1.0, -20), 19, 0},
        {std::ldexp(1.0, -20), 20, 1},
        {std::numeric_limits<double>::infinity(), 39, 1},
        {-std::numeric_limits<double>::infinity(), 39, -1},
        {std::numeric_limits<double>::quiet_NaN(), 39, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mk::Traits::sign(c.x, c.precision), c.sign) << c.x << " at " << c.precision;
}

TEST(Reals, ExportedPredicates)
{
    struct Case {
        double x;
        int zero;
        int infinite;
    };
    // Infinity is a threshold on the magnitude, not the IEEE value: 2^159 counts as infinite and
    // 2^158 does not. NaN is neither zero nor infinite.
    const Case cases[] = {
        {1e-12, 1, 0},
        {0.0, 1, 0},
        {2e-12, 0, 0},
        {std::ldexp(1.0, 159), 0, 1},
        {-std::ldexp(1.0, 159), 0, 1},
        {std::ldexp(1.0, 158), 0, 0},
        {std::numeric_limits<double>::infinity(), 0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        RealHandle r(c.x);
        EXPECT_EQ(MKIsRealZero(r.handle), c.zero) << c.x;
        EXPECT_EQ(MKIsRealInfinity(r.handle), c.infinite) << c.x;
    }
    EXPECT_EQ(MKIsRealZero(nullptr), -1);
    EXPECT_EQ(MKIsRealInfinity(nullptr), -1);
}

TEST(Reals, EqualityIsAbsoluteAtTheExportedPrecision)
{
    // With the bound near 1.8e-12, a gap of 1e-13 is equal and one of 1e-11 is not.
    RealHandle one(1.0), close(1.0 + 1e-13), apart(1.0 + 1e-11);
    EXPECT_EQ(MKAreRealsEqual(one.handle, close.handle), 1);
    EXPECT_EQ(MKAreRealsEqual(one.handle, apart.handle), 0);
    EXPECT_EQ(MKAreRealsEqual(one.handle, nullptr), -1);
}

TEST(Reals, CopyAndAccessors)
{
    RealHandle a(2.5), b(0.0);
    EXPECT_EQ(MKCopyReal(a.handle, b.handle), 0);
    double value = 0;
    EXPECT_EQ(MKGetRealDoubleValue(b.handle, &value), 0);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(MKSetRealDoubleValue(1.0, nullptr), -1);
    EXPECT_EQ(MKGetRealDoubleValue(nullptr, &value), -1);
}

TEST(Reals, Constants)
{
    using T = mk::Traits;
    // These comparisons are exact, so a constant rounded to fewer digits than a double holds would
    // fail.
    EXPECT_EQ(T::PI, M_PI);
    EXPECT_EQ(T::PI_OVER_TWO, M_PI / 2);
    EXPECT_EQ(T::TWO_PI, 2 * M_PI);
    EXPECT_EQ(T::DEG_TO_RAD, M_PI / 180);
    EXPECT_EQ(T::RAD_TO_DEG, 180 / M_PI);
    EXPECT_EQ(T::SQRT2, std::sqrt(2.0));
    EXPECT_EQ(T::SQRT3, std::sqrt(3.0));
    EXPECT_EQ(T::SQRT5, std::sqrt(5.0));
    EXPECT_EQ(T::LARGEST_POSITIVE, std::numeric_limits<double>::max());
    EXPECT_EQ(T::MANTISSA_SIZE, 53);
    EXPECT_EQ(T::EXPONENT_LIMIT, 1022);
    // A precision in bits, not a tolerance: it is the 39 passed to sign above, meaning 2^-39.
    EXPECT_EQ(mk::Epsilon, 39);
    EXPECT_EQ(mk::c_debug, 1);
    EXPECT_EQ(mk::c_warning, 2);
    EXPECT_EQ(mk::c_error, 3);
    EXPECT_EQ(mk::c_end, 4);
}

// Each entry must put 2^(e-1022) just below 2^64 after division by 10^E: checked in long double,
// which carries 64 mantissa bits, against a neighbouring power of ten.
TEST(Reals, DecimalTables)
{
    using T = mk::Traits;
    // Index e stands for 2^(e-1022), so 1022 is the number 1: divided by 10^-19 it becomes 10^19,
    // which still fits below 2^64, about 1.8e19.
    EXPECT_EQ(T::Exponent10[1022], -19);
    EXPECT_EQ(T::Mantissa10[1022], 10000000000000000000ull);
    EXPECT_EQ(T::Exponent10[0], -326);
    EXPECT_EQ(T::Exponent10[2047], 290);
    EXPECT_EQ(T::Mantissa10[994], 3725290298461914063ull); // 2^-28 · 10^27 = …062.5, rounded up
    // Exponents may repeat but never fall. A mantissa under 2^64 / 10 would have room for another
    // decimal digit, meaning its exponent was chosen too large. The loop starts at 1 because it
    // looks back one entry.
    for (int e = 1; e < 2048; ++e) {
        EXPECT_LE(T::Exponent10[e - 1], T::Exponent10[e]);
        EXPECT_GE(T::Mantissa10[e], 1844674407370955161ull) << e; // ≥ 2^64 / 10
    }
    // Covers 2^-122 to 2^127, where the powers of ten stay moderate and the long double quotient
    // is accurate enough for the 1e-15 bound.
    for (int e = 900; e < 1150; ++e) {
        long double exact = std::ldexp(1.0L, e - 1022) / std::pow(10.0L, T::Exponent10[e]);
        EXPECT_NEAR(static_cast<double>(exact / T::Mantissa10[e]), 1.0, 1e-15) << e;
    }
}

// Recognition answers 0 until the kernel is started, so tests that expect a match have to use this
// fixture.
class RealApproximation : public StartedKernel {};

TEST_F(RealApproximation, RecognisedValues)
{
    struct Case {
        double x;
        // Reads as (integerPart + rootCoefficient·√radicand) / denominator. The golden ratio is
        // {1, 1, 5, 2}; a plain fraction such as 2.5 = 5/2 has 0 for both root fields, and zero is
        // 0/1.
        MKRealApproximation expected;
    };
    const Case cases[] = {
        {std::sqrt(2.0) / 2, {0, 1, 2, 2}},
        {1.0 / 3, {1, 0, 0, 3}},
        {(1 + std::sqrt(5.0)) / 2, {1, 1, 5, 2}},
        {-std::sqrt(3.0) / 2, {0, -1, 3, 2}},
        {2.5, {5, 0, 0, 2}},
        {(3 - 2 * std::sqrt(6.0)) / 7, {3, -2, 6, 7}},
        {0.0, {0, 0, 0, 1}},
        {5e-13, {0, 0, 0, 1}},
        {-7.0, {-7, 0, 0, 1}},
        {4 * std::sqrt(2.0), {0, 4, 2, 1}},
        {std::sqrt(15.0) / 98, {0, 1, 15, 98}},
        {1e8 - 3.0, {99999997, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // No expected field is -9, so a field the call failed to write shows up.
        MKRealApproximation got{-9, -9, -9, -9};
        ASSERT_EQ(MKGetRealApproximation(c.x, &got), 1) << c.x;
        EXPECT_EQ(got.integerPart, c.expected.integerPart) << c.x;
        EXPECT_EQ(got.rootCoefficient, c.expected.rootCoefficient) << c.x;
        EXPECT_EQ(got.radicand, c.expected.radicand) << c.x;
        EXPECT_EQ(got.denominator, c.expected.denominator) << c.x;
        // The recognised value is the value itself.
        double value = (got.integerPart + got.rootCoefficient * std::sqrt(double(got.radicand))) / got.denominator;
        EXPECT_NEAR(value, c.x, 1e-9) << c.x;
    }
}

// Values that are not recognised leave the record as it was; this includes values whose
// numerator does not fit an int, and NaN, which must not reach an integer conversion.
TEST_F(RealApproximation, UnrecognisedValuesLeaveTheRecord)
{
    // 1e-9 is too large to pass as zero, unlike 5e-13 above. The sum √2 + √3 needs two radicands
    // where the record holds one. 1e8 - 1/99 would need the numerator 9899999999, beyond the int
    // limit of 2147483647.
    const double values[] = {M_PI,
                             1e-9,
                             5e-9,
                             2e8,
                             std::sqrt(2.0) + std::sqrt(3.0),
                             1e8 - 1.0 / 99,
                             -(1e8 - 1.0 / 99),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double x : values) {
        // Four different values, so a partial write or a swap of fields is noticed.
        MKRealApproximation record{11, 12, 13, 14};
        EXPECT_EQ(MKGetRealApproximation(x, &record), 0) << x;
        EXPECT_EQ(record.integerPart, 11) << x;
        EXPECT_EQ(record.rootCoefficient, 12) << x;
        EXPECT_EQ(record.radicand, 13) << x;
        EXPECT_EQ(record.denominator, 14) << x;
    }
    EXPECT_EQ(MKGetRealApproximation(0.5, nullptr), -1);
}

// Every surd the table knows is found again, shifted by integers and over a denominator.
TEST_F(RealApproximation, EveryTableSurdIsRecognised)
{
    for (int r : {2, 3, 5, 6, 10, 15})
        for (int k = 1; k <= 99; ++k)
            for (int a : {-3, 0, 2})
                for (int q : {1, 7}) {
                    const double x = (a + k * std::sqrt(double(r))) / q;
                    MKRealApproximation got{};
                    ASSERT_EQ(MKGetRealApproximation(x, &got), 1) << a << " + " << k << "√" << r << " / " << q;
                    // The value is compared rather than the fields, because a fraction can reduce:
                    // a = 0, k = 7, q = 7 is simply √r.
                    const double value =
                        (got.integerPart + got.rootCoefficient * std::sqrt(double(got.radicand))) / got.denominator;
                    EXPECT_NEAR(value, x, 1e-9);
                    // Rules out a plain fraction that merely lies close to the surd.
                    EXPECT_NE(got.radicand, 0);
                }
}

// Uses plain TEST and a suite name of its own, since GoogleTest does not allow TEST and TEST_F in
// one suite. 0.5 is as simple a fraction as the 2.5 recognised above, so the 0 comes from the
// kernel not being started, and the record stays as it was.
TEST(RealApproximationStopped, AnswersZeroBeforeStart)
{
    MKRealApproximation record{1, 2, 3, 4};
    EXPECT_EQ(MKGetRealApproximation(0.5, &record), 0);
    EXPECT_EQ(record.integerPart, 1);
    EXPECT_EQ(record.denominator, 4);
}
