// The render code's Bezier split against de Casteljau's points on the curve, and its norm and
// basis completion against the kernel's over a table of vectors, degenerate ones included.
#include "rendering/bezier-math.h"

#include "algebra/basic-linear-algebra.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using de::glmath::obasis3;

// The cubic's point at t by its Bernstein form.
std::array<double, 3> onCurve(const double* c, double t)
{
    const double s = 1 - t;
    const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    std::array<double, 3> p{};
    for (int i = 0; i < 4; ++i)
        for (int d = 0; d < 3; ++d)
            p[d] += w[i] * c[3 * i + d];
    return p;
}

TEST(BezierMath, SplittingKeepsTheCurveAndItsEnds)
{
    const double c[12] = {0, 0, 0, 1, 2, 0, 3, -1, 1, 4, 0, 2};
    for (double t : {0.5, 0.25, 0.9}) {
        double halves[21];
        de::glmath::subdivide1(3, 4, c, 3, halves, 3, t);
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(halves[d], c[d]);
            EXPECT_EQ(halves[18 + d], c[9 + d]);
        }
        for (double s : {0.0, 0.3, 1.0}) {
            const auto left = onCurve(halves, s), right = onCurve(halves + 9, s);
            const auto a = onCurve(c, s * t), b = onCurve(c, t + s * (1 - t));
            for (int d = 0; d < 3; ++d) {
                EXPECT_NEAR(left[d], a[d], 1e-12) << t << " " << s;
                EXPECT_NEAR(right[d], b[d], 1e-12) << t << " " << s;
            }
        }
    }
    // In place with equal strides, on a grid: the patch point at (u, v) is grid point (3, 3).
    double net[48];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            net[12 * i + 3 * j] = i;
            net[12 * i + 3 * j + 1] = j;
            net[12 * i + 3 * j + 2] = i * j;
        }
    double grid[147];
    de::glmath::subdivide2(3, 4, 4, net, 12, 3, grid, 21, 3, 0.25, 0.5);
    EXPECT_NEAR(grid[21 * 3 + 9], 0.75, 1e-15);
    EXPECT_NEAR(grid[21 * 3 + 9 + 1], 1.5, 1e-15);
    EXPECT_NEAR(grid[21 * 3 + 9 + 2], 1.125, 1e-15);
}

TEST(BezierMath, NormAndBasisAgreeWithTheKernel)
{
    using BLA = mk::BasicLinearAlgebra;
    const double big = std::numeric_limits<double>::max() / 2;
    const std::array<double, 6> cases[] = {
        {1, 0, 0, 0, 1, 0},     {0, 0, 0, 0, 0, 0},  {-2, 3, 0.5, 1, 1, 1}, {0, 0, -1, 1, 0, 0},
        {1e-9, 0, 0, 0, 5, 0},  {3, 4, 0, 6, 8, 0},  {big, big, 0, 1, 2, 3}, {0.1, -0.2, 0.3, -1, 0, 2},
        {0, 1e-8, 0, 0, 0, 1}, {-1, -1, -1, 2, -1, 0},
    };
    for (const auto& c : cases) {
        double scale = 0;
        const double kernelNorm = BLA::norm(6, c.data(), 1, scale);
        EXPECT_EQ(de::glmath::norm(6, c.data(), 1), scale * kernelNorm);
        for (int m : {1, 2}) {
            double q[9], kq[9], work[3 * 2 + 2];
            const int rank = obasis3(m, c.data(), q, 24);
            EXPECT_EQ(rank, BLA::obasis(3, m, c.data(), 3, kq, 3, work, 24));
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(q[i], kq[i]) << c[0] << " m " << m << " at " << i;
        }
    }
}

} // namespace
