// Builders and comparisons the quadric tests share: cones and cylinders made by their
// constructions, bounding planes set by hand, planes compared up to a factor.
#pragma once

#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace quadric_test {

using namespace conic_test;

inline Quadric3 cone(const Conic3& base, const Vec4& apex)
{
    Quadric3 q{};
    EXPECT_TRUE(QS::coneByConicAndPoint(base, linear_test::point3(apex[0], apex[1], apex[2], apex[3]), q, true, p));
    return q;
}

inline Quadric3 cylinder(const Conic3& base, const Vec3& d)
{
    Quadric3 q{};
    QS::Vector3 v;
    v.x = d[0];
    v.y = d[1];
    v.z = d[2];
    EXPECT_TRUE(QS::cylinderByConicAndVector(base, v, q, p));
    return q;
}

inline void setBounds(Quadric3& q, const Vec4& first, const Vec4& second)
{
    for (int i = 0; i < 4; ++i) {
        q.bounds[0][i] = first[static_cast<std::size_t>(i)];
        q.bounds[1][i] = second[static_cast<std::size_t>(i)];
    }
}

// The plane a·x + b·y + c·z + d = 0 up to a factor of either sign.
inline ::testing::AssertionResult samePlane(const double* actual, const Vec4& expected)
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (std::fabs(actual[i] * expected[static_cast<std::size_t>(j)]
                          - actual[j] * expected[static_cast<std::size_t>(i)])
                > 1e-12)
                return ::testing::AssertionFailure()
                       << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace quadric_test
