#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "kx3mk/mk-conics.h"
#include "transformations/transformation-test-support.h"

using namespace conic_test;
using linear_test::point3;
using Transfo3 = mk::ProjectiveTransformations::ProjectiveTransformation3;

namespace {

int image(const Transfo3& t, const Conic3& source, Conic3& destination)
{
    return MKGetConicImage3(transformation_test::handle<sMKTransfo3>(t), transformation_test::handle<sMKConic3>(source),
                            mk::toHandle<sMKConic3>(&destination));
}

Transfo3 dilation(double factor)
{
    Transfo3 t;
    EXPECT_TRUE(mk::ProjectiveTransformations::dilationByCenterAndFactor(point3(0, 0, 0, 1), factor, t, p));
    return t;
}

// The point of the conic's edge e at t, mapped by the matrix.
Vec4 mappedPoint(const Conic3& conic, int edge, double t, const Transfo3& map)
{
    Vec4 x;
    EXPECT_TRUE(conic.getPointOnCurve(edge, t, x.data(), p));
    return transformation_test::map(map.matrix, x);
}

bool sameBytes(const Conic3& a, const Conic3& b)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.kind == b.kind && same(a.frame, b.frame) && same(a.matrix, b.matrix) && same(a.dualMatrix, b.dualMatrix)
        && same(a.coefficients, b.coefficients) && same(a.frameLU, b.frameLU) && same(a.framePivots, b.framePivots)
        && same(a.normal, b.normal);
}

} // namespace

// A circle keeps its radius under a half turn and doubles it under a dilation of 2; its normal
// is mapped as a direction, so the dilation's unnormalised matrix doubles its length too.
TEST(ConicImages, CirclesBySimilitudes)
{
    const Conic3 circle = circle3(1, 2, 3, 2);
    const double n = circle.normal[2];
    const Transfo3 halfTurn = transformation_test::makeTransfo<4>({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
    Conic3 turned{};
    ASSERT_EQ(image(halfTurn, circle, turned), 1);
    EXPECT_TRUE(isCircle(turned, {1, -2, -3}, 2, {0, 0, -n}));

    Conic3 doubled{};
    ASSERT_EQ(image(dilation(2), circle, doubled), 1);
    EXPECT_TRUE(isCircle(doubled, {2, 4, 6}, 4, {0, 0, 2 * n}));

    // The destination may be the source.
    Conic3 same = circle;
    ASSERT_EQ(image(dilation(2), same, same), 1);
    EXPECT_TRUE(sameBytes(same, doubled));
}

// A projective map takes every point of a conic onto its image, whatever the kind; a pair of
// lines keeps its equation, so a point off both lines stays off the image.
TEST(ConicImages, EveryPointFollowsAProjectiveMap)
{
    const Transfo3 map = transformation_test::makeTransfo<4>(
        {2, 0.3, -0.2, 0.1, 0.1, 1.5, 0.4, -0.2, 0.3, -0.1, 1.8, 0.05, 0.5, 1, -2, 1});
    const struct {
        std::string name;
        Conic3 conic;
        std::vector<int> edges;
    } cases[] = {
        {"ellipse", ellipse3(2, 1), {0, 1}},     {"parabola", parabola3(), {0, 1}},
        {"hyperbola", hyperbola3(), {0, 1}},     {"tilted circle", tiltedCircle3(), {0, 1}},
        {"line pair", linePair3(), {2, 3, 4, 5}}, {"double line", doubleLine3(), {6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Conic3 mapped{};
        ASSERT_EQ(image(map, c.conic, mapped), 1);
        EXPECT_EQ(mapped.kind, c.conic.kind);
        for (int edge : c.edges)
            for (double t = -1; t <= 1; t += 0.25) {
                const Vec4 x = mappedPoint(c.conic, edge, t, map);
                EXPECT_TRUE(QS::isPointOnConic(point3(x[0], x[1], x[2], x[3]), mapped, p)) << edge << ", " << t;
            }
    }
    Conic3 mapped{};
    ASSERT_EQ(image(map, linePair3(), mapped), 1);
    const Vec4 off = transformation_test::map(map.matrix, Vec4{1, 1, 0, 1});
    EXPECT_FALSE(QS::isPointOnConic(point3(off[0], off[1], off[2], off[3]), mapped, p));
}

// A map that flattens the conic's plane onto a line has no image; the destination is left as it
// was, as it is for a bad handle.
TEST(ConicImages, NoImage)
{
    const Transfo3 flatten = transformation_test::makeTransfo<4>({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Conic3 destination = hyperbola3();
    const Conic3 before = destination;
    EXPECT_EQ(image(flatten, circle3(0, 0, 0, 1), destination), 0);
    EXPECT_TRUE(sameBytes(destination, before));

    const Transfo3 identity = dilation(1);
    EXPECT_EQ(MKGetConicImage3(nullptr, transformation_test::handle<sMKConic3>(before), mk::toHandle<sMKConic3>(&destination)), -1);
    EXPECT_EQ(MKGetConicImage3(transformation_test::handle<sMKTransfo3>(identity), nullptr, mk::toHandle<sMKConic3>(&destination)), -1);
    EXPECT_EQ(MKGetConicImage3(transformation_test::handle<sMKTransfo3>(identity), transformation_test::handle<sMKConic3>(before), nullptr), -1);
    EXPECT_TRUE(sameBytes(destination, before));
}
