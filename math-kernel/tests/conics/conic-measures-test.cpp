/*
 * Checks the measures of space conics through the exported functions: the angle of an arc, the
 * enclosed area, three evenly spaced points on a circle, and picking and locating a parameter. A
 * fixture holds one conic, one subset and one number by handle; tests overwrite the objects behind
 * the handles and read the number back. What a refusal does to the number differs between
 * functions, so tests preload it to tell an untouched result from a written one.
 */
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "core/scalar.h"
#include "curves/parameters.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-parameters.h"
#include "linear/point.h"
#include "subsets/curve-subset.h"

using namespace conic_test;

namespace {

constexpr double kPi = std::numbers::pi;
// The area of a conic that encloses none is reported as this value, together with the answer 0.
const double kLargest = mk::Traits::LARGEST_POSITIVE;

// Handles of one conic, a subset of it and a number, released at the end.
class ConicMeasures : public StartedKernel {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the handles are created and
        // released inside the span it sets up.
        StartedKernel::SetUp();
        conic = MKCreateConic3();
        subset = MKCreateConicSubset3();
        value = MKCreateReal();
    }
    void TearDown() override
    {
        MKDestroyConic3(conic);
        MKDestroyConicSubset3(subset);
        MKDestroyReal(value);
        StartedKernel::TearDown();
    }

    // Assigns into the object behind the handle, so the handle stays the same and a test can
    // switch conics without creating another.
    void set(const Conic3& c) { *mk::mk_cast<Conic3>(conic) = c; }
    // Returns a reference, so tests use it both to preload the result and to read it.
    double& number() { return mk::mk_cast<mk::Real>(value)->value; }
    // Replaces the whole subset by the segment from t0 to t1 on one edge. The edge is used as an
    // index without a check, so it must be a valid one.
    void keepOnly(int edge, double t0, double t1)
    {
        auto& trees = mk::mk_cast<mk::CurveSubset>(subset)->trees;
        for (auto& tree : trees)
            tree->setTo(false);
        // A union can only add, so the segment is exactly what remains because the trees were
        // emptied first.
        trees[static_cast<std::size_t>(edge)]->combineSegment(t0, t1, mk::BSPTree1::kUnion, p);
    }

    sMKConic3* conic = nullptr;
    sMKConicSubset3* subset = nullptr;
    sMKReal* value = nullptr;
};

} // namespace

// A whole circle turns once, counterclockwise about its normal; a segment of a line has the
// angle 0 and one through the line's point at infinity none; any other conic has none either.
TEST_F(ConicMeasures, AnglesOfArcs)
{
    set(circle3(1, 2, 3, 2));
    // A new subset covers the whole conic, which gives the full turn. The flag selects degrees: 2π
    // without it, 360 with it.
    ASSERT_EQ(MKGetAngleByCircleArc3(conic, subset, false, value), 1);
    EXPECT_NEAR(number(), 2 * kPi, 1e-12);
    ASSERT_EQ(MKGetAngleByCircleArc3(conic, subset, true, value), 1);
    EXPECT_NEAR(number(), 360, 1e-9);

    set(doubleLine3());
    keepOnly(6, 0, 1);
    ASSERT_EQ(MKGetAngleByCircleArc3(conic, subset, true, value), 1);
    EXPECT_EQ(number(), 0);
    // Neither of the two refusals that follow may touch the number; the final check for 5 covers
    // both.
    number() = 5;
    keepOnly(6, -1, 0);
    EXPECT_EQ(MKGetAngleByCircleArc3(conic, subset, true, value), 0);
    set(ellipse3(2, 1));
    EXPECT_EQ(MKGetAngleByCircleArc3(conic, subset, true, value), 0);
    EXPECT_EQ(number(), 5);
}

// The area an ellipse or circle encloses; an unbounded or degenerate conic encloses none.
TEST_F(ConicMeasures, Areas)
{
    // The expected area is π times the product of the semi-axes, for instance π · 2 · 1 for the
    // ellipse. A refused conic still writes its number, unlike a refused angle.
    const struct {
        std::string name;
        Conic3 conic;
        int answer;
        double area;
    } cases[] = {
        {"circle of radius 2", circle3(1, 2, 3, 2), 1, 4 * kPi},
        {"tilted unit circle", tiltedCircle3(), 1, kPi},
        {"ellipse 2 by 1", ellipse3(2, 1), 1, 2 * kPi},
        {"parabola", parabola3(), 0, kLargest},
        {"hyperbola", hyperbola3(), 0, kLargest},
        {"line pair", linePair3(), 0, kLargest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.conic);
        // Preloading −1 keeps a result left by the previous case from passing for this one.
        number() = -1;
        ASSERT_EQ(MKGetAreaOfConic3(conic, value), c.answer);
        EXPECT_NEAR(number(), c.area, 1e-12 * c.area);
    }
}

// Three points a third of the circumference apart, starting at P0 as stored.
TEST_F(ConicMeasures, ThreePointsOnACircle)
{
    set(circle3(1, 2, 3, 3));
    std::array<sMKPoint3*, 3> points = {MKCreatePoint3(), MKCreatePoint3(), MKCreatePoint3()};
    ASSERT_EQ(MKGetThreePointsOnCircleConic3(conic, points[0], points[1], points[2]), 1);
    std::array<Vec4, 3> x{};
    for (int k = 0; k < 3; ++k)
        x[static_cast<std::size_t>(k)] = affine(linear_test::coordinates(*mk::mk_cast<QS::Point3>(points[k])));
    // The first point is the centre (1, 2, 3) moved by the radius 3 along x. It is compared
    // exactly, since it is a stored point and not a computed one.
    EXPECT_EQ(x[0], (Vec4{4, 2, 3, 1}));
    for (int k = 0; k < 3; ++k) {
        const Vec4& a = x[static_cast<std::size_t>(k)];
        const Vec4& b = x[static_cast<std::size_t>((k + 1) % 3)];
        // The chord over a third of a circle is 2r·sin 60°, here 3√3 or about 5.196. The index
        // wraps round, so the pair from the third point back to the first is measured as well.
        EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 3 * std::sqrt(3.0), 1e-12);
        EXPECT_NEAR(std::hypot(a[0] - 1, a[1] - 2), 3, 1e-12);
        EXPECT_NEAR(a[2], 3, 1e-12);
    }
    set(ellipse3(2, 1));
    EXPECT_EQ(MKGetThreePointsOnCircleConic3(conic, points[0], points[1], points[2]), 0);
    for (sMKPoint3* point : points)
        MKDestroyPoint3(point);
}

// Picking and locating through the handles.
TEST_F(ConicMeasures, PickedAndLocatedThroughTheHandles)
{
    set(circle3(0, 0, 0, 1));
    sMKConicParameter3* parameter = MKCreateConicParameter3();
    // The ray comes straight down and meets z = 0 at (0.3, 0.4), half a radius from the centre.
    // The nearest point of the circle is twice as far out, at (0.6, 0.8).
    const double origin[3] = {0.3, 0.4, 5}, down[3] = {0, 0, -1};
    sMKPickingRay ray{origin, down, 0, 0};
    ASSERT_EQ(MKPickPointOnConic3(conic, &ray, parameter), 1);
    // Copied out because the same handle receives the located parameter below, and the two are
    // then compared.
    const mk::CurveParameter picked = *mk::mk_cast<mk::CurveParameter>(parameter);
    Vec4 x{};
    ASSERT_TRUE(mk::mk_cast<Conic3>(conic)->getPointOnCurve(picked.edge, picked.t, x.data(), p));
    EXPECT_TRUE(sameAffinePoint(x, {0.6, 0.8, 0}));

    sMKPoint3* point = MKCreatePoint3();
    // The evaluated point goes back in with its own weight, closing the circle: parameter to point
    // to parameter must return the same edge and t.
    MKSetPointDoubleCoordinates3(x.data(), point);
    ASSERT_EQ(MKGetParameterFromConicPoint3(point, conic, parameter), 1);
    EXPECT_EQ(mk::mk_cast<mk::CurveParameter>(parameter)->edge, picked.edge);
    EXPECT_NEAR(mk::mk_cast<mk::CurveParameter>(parameter)->t, picked.t, 1e-12);
    MKDestroyPoint3(point);
    MKDestroyConicParameter3(parameter);
}
