// The Euclidean distance of two normalised homogeneous points of n coordinates: the weight,
// last, is left out.
#pragma once

#include <cmath>

namespace mk {

inline double affineDistance(int n, const double* a, const double* b)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace mk
