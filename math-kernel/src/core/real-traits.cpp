#include "core/real-traits.h"

#include <cmath>
#include <limits>

namespace mk {

const double RealTraits<double>::ZERO = 0.0;
const double RealTraits<double>::ONE = 1.0;
const double RealTraits<double>::MINUS_ONE = -1.0;
const double RealTraits<double>::TWO = 2.0;
const double RealTraits<double>::MINUS_TWO = -2.0;
const double RealTraits<double>::PI = 3.141592653589793;
const double RealTraits<double>::PI_OVER_TWO = 1.5707963267948966;
const double RealTraits<double>::TWO_PI = 6.283185307179586;
const double RealTraits<double>::DEG_TO_RAD = 0.017453292519943295;
const double RealTraits<double>::RAD_TO_DEG = 57.29577951308232;
const double RealTraits<double>::SQRT2 = 1.4142135623730951;
const double RealTraits<double>::SQRT3 = 1.7320508075688772;
const double RealTraits<double>::SQRT5 = 2.23606797749979;
const double RealTraits<double>::LARGEST_POSITIVE = std::numeric_limits<double>::max();

#include "decimal-tables.inc"

// frexp leaves the exponent of infinities and NaN unspecified, so those are decided by class:
// neither is zero, an infinity is infinite, a NaN is not.
int RealTraits<double>::sign(double x, int p)
{
    if (std::isfinite(x)) {
        int exponent = 0;
        if (std::frexp(x, &exponent) == 0.0 || exponent <= -p)
            return 0;
    }
    return x < 0.0 ? -1 : 1;
}

namespace {

// The base-2 exponent of x as frexp gives it, and below every other exponent for 0.
long long exponentOf(double x)
{
    if (x == 0.0)
        return std::numeric_limits<long long>::min() / 2;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent;
}

} // namespace

bool RealTraits<double>::areRelativelyEqual(double a, double b, int p)
{
    if (a == 0.0 && b == 0.0)
        return true;
    const long long gap = exponentOf(a - b) + p;
    return exponentOf(a) > gap && exponentOf(b) > gap;
}

bool RealTraits<double>::isInfinite(double x)
{
    if (std::isnan(x))
        return false;
    if (std::isinf(x))
        return true;
    if (x == 0.0)
        return false;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent > 3 * MANTISSA_SIZE;
}

const int c_debug = 1;
const int c_warning = 2;
const int c_error = 3;
const int c_end = 4;

} // namespace mk
