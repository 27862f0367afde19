// When the module counts a double as zero: 0.0, or a base-2 exponent (as frexp gives it) at or
// below a bound. Weights and comparison sums use -40, one step stricter than the kernel's -39;
// the intersection helpers use -30 and the drag constraints -20.
#ifndef KX3DE_GEOMETRY3_ZERO_H
#define KX3DE_GEOMETRY3_ZERO_H

#include <cmath>

namespace g3 {

constexpr int weightExponentBound = -40;
constexpr int intersectionExponentBound = -30;
constexpr int constraintExponentBound = -20;

inline bool isZero(double x, int exponentBound = weightExponentBound)
{
    if (x == 0.0)
        return true;
    // A NaN or an infinity is no zero, whatever exponent frexp leaves.
    if (!std::isfinite(x))
        return false;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent <= exponentBound;
}

} // namespace g3

#endif
