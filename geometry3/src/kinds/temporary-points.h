// Kernel points that one message needs for a while, and the test that tells a point at infinity
// from one that can be divided by its weight.
#ifndef KX3DE_GEOMETRY3_TEMPORARY_POINTS_H
#define KX3DE_GEOMETRY3_TEMPORARY_POINTS_H

#include "de/de-geometry-records.h"

#include <cmath>
#include <vector>

namespace g3::kind {

// Kernel points made for one message, destroyed however it ends.
struct TemporaryPoints {
    const DEMathKernel& mk;
    std::vector<sMKPoint3*> points;

    TemporaryPoints(const DEMathKernel& kernel, int n)
        : mk(kernel)
        , points(static_cast<std::size_t>(n), nullptr)
    {
        for (sMKPoint3*& p : points)
            p = mk.CreatePoint3();
    }

    TemporaryPoints(const TemporaryPoints&) = delete;
    TemporaryPoints& operator=(const TemporaryPoints&) = delete;

    ~TemporaryPoints()
    {
        for (sMKPoint3* p : points)
            if (p)
                mk.DestroyPoint3(p);
    }

    bool made() const
    {
        for (sMKPoint3* p : points)
            if (!p)
                return false;
        return true;
    }
};

// A weight counts as zero, the point lying at infinity, below this base-2 exponent.
inline bool isAtInfinity(double w)
{
    int exponent = 0;
    return w == 0.0 || (std::frexp(w, &exponent), exponent < -39);
}

} // namespace g3::kind

#endif
