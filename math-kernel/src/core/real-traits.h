// The kernel's only real type, its constants and the tolerance rule.
#pragma once

#include <cstdint>

#include "kx3mk/mk-base.h"

namespace mk {

template <class Real>
struct RealTraits;

template <>
struct MK_VISIBLE RealTraits<double> {
    static const double ZERO;
    static const double ONE;
    static const double MINUS_ONE;
    static const double TWO;
    static const double MINUS_TWO;
    static const double PI;
    static const double PI_OVER_TWO;
    static const double TWO_PI;
    static const double DEG_TO_RAD;
    static const double RAD_TO_DEG;
    static const double SQRT2;
    static const double SQRT3;
    static const double SQRT5;
    static const double LARGEST_POSITIVE;
    static constexpr int MANTISSA_SIZE = 53;
    static constexpr int EXPONENT_LIMIT = 1022;

    // Indexed by the biased exponent e of a double: Mantissa10[e] * 10^Exponent10[e] is
    // 2^(e - 1022) to 19 or 20 significant digits, Mantissa10[e] below 2^64.
    static const int Exponent10[2048];
    static const std::uint64_t Mantissa10[2048];

    // 0 when x is zero at precision p (|x| < 2^-p), else the sign of x.
    static int sign(double x, int p);
    static bool isZero(double x, int p) { return sign(x, p) == 0; }
    static bool areEqual(double a, double b, int p) { return isZero(a - b, p); }
    // Two magnitudes compared with each other rather than their difference with zero: equal when
    // both are exactly 0, or when their difference lies more than p binary places below both.
    static bool areRelativelyEqual(double a, double b, int p);
    // |x| >= 2^159; never true for 0 or NaN.
    static bool isInfinite(double x);
};

using Traits = RealTraits<double>;

// The precision every exported function passes down, in bits: three quarters of the mantissa.
inline constexpr int Epsilon = RealTraits<double>::MANTISSA_SIZE * 3 / 4;

// Console levels of the console given at start; the kernel itself writes nothing to it.
MK_VISIBLE extern const int c_debug;
MK_VISIBLE extern const int c_warning;
MK_VISIBLE extern const int c_error;
MK_VISIBLE extern const int c_end;

} // namespace mk
