// Builders and comparisons shared by the tests of the linear constructions, picking and
// clipping.
#pragma once

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-systems.h"
#include "linear/plane3.h"
#include "linear/point.h"

namespace linear_test {

using LS = mk::LinearSystems;
using Point2 = LS::Point2;
using Point3 = LS::Point3;
using Line2 = LS::Line2;
using Line3 = LS::Line3;
using Plane3 = LS::Plane3;

constexpr int p = mk::Epsilon;
constexpr double kTolerance = 1e-9;

inline Point2 point2(double x, double y, double w)
{
    Point2 point;
    point.x = x;
    point.y = y;
    point.w = w;
    return point;
}

inline Point3 point3(double x, double y, double z, double w)
{
    Point3 point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.w = w;
    return point;
}

inline std::array<double, 3> coordinates(const Point2& point) { return {point.x, point.y, point.w}; }
inline std::array<double, 4> coordinates(const Point3& point) { return {point.x, point.y, point.z, point.w}; }

// The line from A to B, as a construction leaves it.
inline Line3 line3(const Point3& a, const Point3& b)
{
    Line3 line;
    const double points[2][4] = {{a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            line.points[i][j] = points[i][j];
    EXPECT_TRUE(line.update(LS::kUpdateFromPoints, p));
    return line;
}

// The plane a·x + b·y + c·z + d·w = 0, as a setter leaves it.
inline Plane3 plane3(double a, double b, double c, double d)
{
    Plane3 plane;
    plane.coefficients[0] = a;
    plane.coefficients[1] = b;
    plane.coefficients[2] = c;
    plane.coefficients[3] = d;
    EXPECT_TRUE(plane.update(LS::kUpdateFromCoefficients, p));
    return plane;
}

// a is a positive multiple of b (both non-zero), up to a relative tolerance.
template <std::size_t N>
::testing::AssertionResult positiveMultiple(const std::array<double, N>& a, const std::array<double, N>& b)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < N; ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    if (aa == 0 || bb == 0)
        return ::testing::AssertionFailure() << "a zero vector";
    if (ab <= 0)
        return ::testing::AssertionFailure() << "opposite or orthogonal";
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (std::fabs(a[i] * b[j] - a[j] * b[i]) > kTolerance * std::sqrt(aa * bb))
                return ::testing::AssertionFailure() << "not proportional at " << i << ", " << j;
    return ::testing::AssertionSuccess();
}

} // namespace linear_test
