#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-elements.h"
#include "conics/conic-test-support.h"
#include "linear/linear-test-support.h"

using namespace conic_test;
using linear_test::point3;

namespace {

using Elements = std::array<double, 12>;

Vec4 element(const Elements& e, int k)
{
    const auto i = static_cast<std::size_t>(4 * k);
    return {e[i], e[i + 1], e[i + 2], e[i + 3]};
}

bool near(const Vec4& a, const Vec4& b)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-12))
            return false;
    return true;
}

} // namespace

// Each kind's elements as the table of kinds gives them: the origin P0 made affine, the point
// opposite it (negated for a hyperbola, the unit axis direction for a parabola) and a vector along
// the tangent at P0. Every point s²·E0 + 2su·E2 + u²·E1 lies on the conic, and the vector never
// turns the curve clockwise about the conic's normal.
TEST(ConicElements, EveryProperKind)
{
    const double s = 1 / std::sqrt(2.0), t = 1 / std::sqrt(6.0);
    const struct {
        std::string name;
        Conic3 conic;
        Vec4 E0, E1, E2; // E2 up to its sign
    } cases[] = {
        {"circle of radius 2", circle3(1, 2, 3, 2), {3, 2, 3, 1}, {-1, 2, 3, 1}, {0, 2, 0, 0}},
        {"tilted unit circle, P0 of weight 2", tiltedCircle3(), {s, -s, 0, 1}, {-s, s, 0, 1}, {t, t, -2 * t, 0}},
        {"ellipse 2 by 1", ellipse3(2, 1), {2, 0, 0, 1}, {-2, 0, 0, 1}, {0, 1, 0, 0}},
        {"parabola y = x²", parabola3(), {0, 0, 0, 1}, {0, 1, 0, 0}, {0.5, 0, 0, 0}},
        {"hyperbola x² − y² = 1", hyperbola3(), {1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elements e;
        ASSERT_TRUE(QS::buildElementsFromConic(c.conic, e.data(), p));
        EXPECT_TRUE(near(element(e, 0), c.E0));
        EXPECT_TRUE(near(element(e, 1), c.E1));
        const Vec4 E2 = element(e, 2);
        const Vec4 minus = {-c.E2[0], -c.E2[1], -c.E2[2], -c.E2[3]};
        EXPECT_TRUE(near(E2, c.E2) || near(E2, minus));

        const double chord[3] = {e[4] - e[0], e[5] - e[1], e[6] - e[2]};
        double turn[3];
        BLA::cross3(chord, 1, E2.data(), 1, turn, 1);
        // E2 − E1 of a hyperbola is −2·C, nothing for one centred at the origin: it stays as found.
        EXPECT_LE(turn[0] * c.conic.normal[0] + turn[1] * c.conic.normal[1] + turn[2] * c.conic.normal[2], 0);

        for (const auto& [a, b] : std::vector<std::pair<double, double>>{{1, 0}, {0, 1}, {1, 1}, {1, -3}, {2, 0.5}}) {
            double x[4];
            for (std::size_t i = 0; i < 4; ++i)
                x[i] = a * a * e[i] + 2 * a * b * e[8 + i] + b * b * e[4 + i];
            EXPECT_TRUE(QS::isPointOnConic(point3(x[0], x[1], x[2], x[3]), c.conic, p)) << a << ", " << b;
        }
    }
}

// Lines, an origin at infinity and a null array give none; the array then holds zeros.
TEST(ConicElements, ConicsWithoutElements)
{
    const Matrix4 hyperbola = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}};
    const struct {
        std::string name;
        Conic3 conic;
    } cases[] = {
        {"line pair", linePair3()},
        {"double line", doubleLine3()},
        {"origin at infinity", section({{{1, 1, 0, 0}, {1, 0, 0, 1}, {-1, 0, 0, 1}}}, hyperbola)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elements e;
        e.fill(7);
        EXPECT_FALSE(QS::buildElementsFromConic(c.conic, e.data(), p));
        EXPECT_EQ(e, Elements{});
    }
    EXPECT_FALSE(QS::buildElementsFromConic(circle3(0, 0, 0, 1), nullptr, p));
}
