#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "conics/polynomials.h"

namespace {

using Polynomials = mk::Polynomials;
constexpr int p = 39;

struct Roots {
    int count;
    double r1[2];
    double r2[2];
};

Roots solve(double a, double b, double c)
{
    Roots roots{0, {7, 7}, {7, 7}};
    roots.count = Polynomials::polyRoots2(a, b, c, roots.r1, roots.r2, p);
    return roots;
}

} // namespace

// The worked answers, pairs as written: the scaling by a power of two shows in none of them.
TEST(PolyRoots2, Pairs)
{
    struct Case {
        double a, b, c;
        std::vector<double> expected; // the pairs of the roots written
    };
    const Case cases[] = {
        {1, 0, -1, {-0.5, 0.5, 0.5, 0.5}},
        {1, -1, 1, {1, 1}},
        {0, 1, 0, {1, 0, 0, 1}},
        {1, 0, 1, {}},
        {0, 0, 0, {}},
        {0, 0, 5, {1, 0}},   // one root at infinity, and b = 0 says no other
        {3, 0, 0, {0, 1}},   // the root 0
        {0, 2, 5, {1, 0, -5, 4}},
        {3, 2, 0, {0, 1, 4, -3}},
        {1, 1e8, 1, {0, 1, 2e8, -1}}, // a·c negligible beside b²: the small root is 0
    };
    for (const Case& c : cases) {
        const Roots roots = solve(c.a, c.b, c.c);
        std::vector<double> written;
        if (roots.count >= 1)
            written.insert(written.end(), roots.r1, roots.r1 + 2);
        if (roots.count == 2)
            written.insert(written.end(), roots.r2, roots.r2 + 2);
        EXPECT_EQ(written, c.expected) << c.a << "·u² + 2·" << c.b << "·uv + " << c.c << "·v²";
    }
    double r[2];
    EXPECT_EQ(Polynomials::polyRoots2(1, 0, -1, nullptr, r, p), -1);
    EXPECT_EQ(Polynomials::polyRoots2(1, 0, -1, r, nullptr, p), -1);
}

// u² + 2000·u·v + v²: the formula would lose the small root to cancellation, Newton's method
// keeps it to the last bits.
TEST(PolyRoots2, SmallRootOfAWideQuadratic)
{
    const Roots roots = solve(1, 1000, 1);
    ASSERT_EQ(roots.count, 2);
    const double small = roots.r1[0] / roots.r1[1], large = roots.r2[0] / roots.r2[1];
    const double exactSmall = -1 / (1000 + std::sqrt(1000.0 * 1000 - 1));
    EXPECT_NEAR(small, exactSmall, 1e-18);
    EXPECT_NEAR(small, -0.0005, 1e-9);
    EXPECT_NEAR(large, -1000 - std::sqrt(1000.0 * 1000 - 1), 1e-12);
    EXPECT_NEAR(small * large, 1, 1e-14);
}

// Every root written solves the equation at the precision, relative to the largest coefficient,
// over coefficients of every scale and sign.
TEST(PolyRoots2, RootsSolveTheEquation)
{
    const double values[] = {-3e200, -7.5, -1, -1e-3, 0, 2e-150, 0.5, 4, 9e150};
    for (double a : values)
        for (double b : values)
            for (double c : values) {
                const Roots roots = solve(a, b, c);
                ASSERT_GE(roots.count, 0);
                for (int k = 0; k < roots.count; ++k) {
                    const double* r = k == 0 ? roots.r1 : roots.r2;
                    const double n = std::hypot(r[0], r[1]);
                    ASSERT_GT(n, 0);
                    const double u = r[0] / n, v = r[1] / n;
                    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
                    EXPECT_LE(std::fabs(a * u * u + 2 * b * u * v + c * v * v), 1e-11 * largest)
                        << a << ", " << b << ", " << c << ": root " << k;
                }
            }
}
