#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "linear/point.h"

using namespace conic_test;

namespace {

constexpr double kMarker = 7;

// A quadric of the kind over the frame (columns f0 to f3) with its numbers, every derived field
// holding kMarker so that what the update writes shows.
Quadric3 quadric(int kind, const std::array<Vec4, 4>& frame, const Vec3& parameters, bool deriveBounds)
{
    Quadric3 q{};
    q.kind = kind;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            q.frame[j][i] = frame[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            q.frameLU[j][i] = q.matrix[j][i] = kMarker;
        }
    for (int i = 0; i < 4; ++i) {
        q.framePivots[i] = -1;
        q.bounds[0][i] = q.bounds[1][i] = kMarker;
    }
    for (int i = 0; i < 3; ++i)
        q.parameters[i] = parameters[static_cast<std::size_t>(i)];
    q.deriveBounds = deriveBounds;
    return q;
}

double value(const Quadric3& q, const Vec4& x)
{
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            sum += x[static_cast<std::size_t>(i)] * q.matrix[j][i] * x[static_cast<std::size_t>(j)];
    return sum;
}

// The unit circle of z = 0 with its numbers turned positive, as the cone construction turns them.
const std::array<Vec4, 3> kCircleFrame = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 0, 0, 1}}};
const Vec3 kCircleNumbers = {1, 2, 1};

// The cone over the base conic with the apex, as the cone construction fills it.
Quadric3 coneOver(const Conic3& base, const Vec4& apex, bool deriveBounds)
{
    std::array<Vec4, 4> frame{};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            frame[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = base.frame[k][i];
    frame[3] = apex;
    return quadric(QS::kCone, frame, {base.coefficients[0], base.coefficients[1], base.coefficients[2]},
                   deriveBounds);
}

Quadric3 cone(const Vec4& apex, bool deriveBounds) { return coneOver(circle3(0, 0, 0, 1), apex, deriveBounds); }

// Whether the factors solve the frame: F·(F⁻¹·x) = x for a few x.
::testing::AssertionResult factorsSolveTheFrame(const Quadric3& q)
{
    for (const Vec4& x : {Vec4{1, 0, 0, 0}, Vec4{0.5, -2, 3, 1}, Vec4{0, 0, 1, -4}}) {
        Vec4 y = x;
        BLA::getrs('N', 4, 1, q.frameLU[0], 4, q.framePivots, y.data(), 4);
        for (int i = 0; i < 4; ++i) {
            double back = 0;
            for (int j = 0; j < 4; ++j)
                back += q.frame[j][i] * y[static_cast<std::size_t>(j)];
            if (std::fabs(back - x[static_cast<std::size_t>(i)]) > 1e-12)
                return ::testing::AssertionFailure() << "coordinate " << i << " comes back as " << back;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// A sphere's matrix is its centre and radius exactly, whatever weight its centre carries.
TEST(QuadricSecondaryFields, SphereMatrix)
{
    const double expected[4][4] = {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {-1, -2, -3, 10}};
    for (double w : {1.0, 2.0, -0.5}) {
        SCOPED_TRACE(w);
        const double r = 2 * w;
        Quadric3 q = quadric(QS::kSphere, {{{r, 0, 0, 0}, {0, r, 0, 0}, {0, 0, r, 0}, {w, 2 * w, 3 * w, w}}}, {2, 0, 0},
                             false);
        ASSERT_TRUE(q.updateSecondaryFields(p));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(q.matrix[j][i], expected[i][j], 1e-12) << i << ", " << j;
        EXPECT_TRUE(factorsSolveTheFrame(q));
        EXPECT_EQ(q.bounds[0][0], kMarker);
    }
}

// Kinds without a surface, and spheres whose frame is singular, write nothing.
TEST(QuadricSecondaryFields, UndefinedQuadricsWriteNothing)
{
    const struct {
        std::string name;
        Quadric3 q;
    } cases[] = {
        {"zero radius", quadric(QS::kSphere, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 1}}}, {0, 0, 0}, false)},
        {"centre at infinity", quadric(QS::kSphere, {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 0}}}, {2, 0, 0},
                                        false)},
        {"kind 1", quadric(1, {kCircleFrame[0], kCircleFrame[1], kCircleFrame[2], {0, 0, 1, 1}}, kCircleNumbers, true)},
        {"kind 3", quadric(3, {kCircleFrame[0], kCircleFrame[1], kCircleFrame[2], {0, 0, 1, 1}}, kCircleNumbers, true)},
        {"kind 4", quadric(QS::kPlanePair, {{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}}, {}, false)},
        {"kind 6", quadric(6, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, {}, false)},
        {"kind -1", quadric(-1, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, {}, false)},
        {"cone over collinear points", quadric(QS::kCone, {{{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {0, 0, 1, 1}}},
                                               kCircleNumbers, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quadric3 q = c.q;
        EXPECT_FALSE(q.updateSecondaryFields(p));
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(q.matrix[j][i], kMarker);
                EXPECT_EQ(q.frameLU[j][i], kMarker);
            }
        EXPECT_EQ(q.framePivots[0], -1);
    }
}

TEST(QuadricSecondaryFields, PlaneMatrix)
{
    Quadric3 q = quadric(QS::kPlane, {{{0, 0, 2, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -2}}}, {}, false);
    ASSERT_TRUE(q.updateSecondaryFields(p));
    const Vec4 plane = {0, 0, 1, -2};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q.matrix[j][i], plane[static_cast<std::size_t>(i)] * plane[static_cast<std::size_t>(j)]);
    EXPECT_TRUE(factorsSolveTheFrame(q));
}

// A cone's surface holds its apex, its base circle and every generator between them; its bounds
// are the base plane and the parallel plane through the apex, and stay as they were when the
// cone does not derive them.
TEST(QuadricSecondaryFields, ConesAndTheirBounds)
{
    Quadric3 q = cone({0, 0, 2, 1}, true);
    ASSERT_TRUE(q.updateSecondaryFields(p));
    EXPECT_TRUE(factorsSolveTheFrame(q));
    for (const Vec4& x : {Vec4{0, 0, 2, 1}, Vec4{1, 0, 0, 1}, Vec4{0.6, -0.8, 0, 1}, Vec4{0.3, 0.4, 1, 1},
                          Vec4{-2.4, 3.2, -4, 2}})
        EXPECT_NEAR(value(q, x), 0, 1e-12);
    EXPECT_GT(std::fabs(value(q, {0, 0, 1, 1})), 0.1);
    EXPECT_GT(std::fabs(value(q, {1, 0, 1, 1})), 0.1);
    // z = 0 and z = 2, each up to a factor.
    EXPECT_NEAR(q.bounds[0][0], 0, 1e-12);
    EXPECT_NEAR(q.bounds[0][1], 0, 1e-12);
    EXPECT_NEAR(std::fabs(q.bounds[0][2]), 1, 1e-12);
    EXPECT_NEAR(q.bounds[0][3], 0, 1e-12);
    EXPECT_NEAR(q.bounds[1][0], 0, 1e-12);
    EXPECT_NEAR(q.bounds[1][1], 0, 1e-12);
    EXPECT_NEAR(q.bounds[1][3], -2 * q.bounds[1][2], 1e-12);
    EXPECT_GT(std::fabs(q.bounds[1][2]), 1e-3);

    Quadric3 kept = cone({0, 0, 2, 1}, false);
    ASSERT_TRUE(kept.updateSecondaryFields(p));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kept.bounds[0][i] + kept.bounds[1][i], 2 * kMarker);

}

// An apex in the base plane makes the cone that plane counted twice: it stays a cone, its
// factors are no factorisation, and both bounds are the plane.
TEST(QuadricSecondaryFields, AConeWhoseApexLiesInItsBasePlane)
{
    Quadric3 q = cone({0.5, 0.5, 0, 1}, true);
    ASSERT_TRUE(q.updateSecondaryFields(p));
    EXPECT_EQ(q.kind, QS::kCone);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.matrix[j][i], i == 2 && j == 2 ? 1 : 0, 1e-12);
            EXPECT_EQ(q.frameLU[j][i], i == j ? 1 : q.frame[j][i]);
        }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.framePivots[i], i);
        EXPECT_EQ(q.bounds[0][i], q.bounds[1][i]);
    }
    EXPECT_NEAR(std::fabs(q.bounds[0][2]), 1, 1e-12);
}

// A sphere's barycentre is its centre, a solid cone's lies a quarter of the way from its base
// centre to its apex, a cylinder's halfway between its base centre and its second bound.
TEST(QuadricSecondaryFields, Barycentres)
{
    Quadric3 sphere = quadric(QS::kSphere, {{{4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {2, 4, 6, 2}}}, {2, 0, 0}, false);
    Quadric3 solid = cone({0, 0, 4, 1}, false);
    Quadric3 cylinder = cone({0, 0, 1, 0}, false);
    Quadric3 plane = quadric(QS::kPlane, {{{0, 0, 2, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -2}}}, {}, false);
    // The base's centre lies at infinity.
    Quadric3 overAParabola = coneOver(parabola3(), {0, 0, 4, 1}, false);
    for (Quadric3* q : {&sphere, &solid, &cylinder, &plane, &overAParabola})
        ASSERT_TRUE(q->updateSecondaryFields(p));
    const double secondBound[4] = {0, 0, -1, 2};
    for (int i = 0; i < 4; ++i)
        cylinder.bounds[1][i] = secondBound[i];
    const struct {
        std::string name;
        const Quadric3& q;
        bool defined;
        Vec4 centre;
    } cases[] = {
        {"sphere", sphere, true, {1, 2, 3}},
        {"solid cone", solid, true, {0, 0, 1}},
        {"cylinder", cylinder, true, {0, 0, 1}},
        {"plane", plane, false, {}},
        {"cone over a parabola", overAParabola, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QS::Point3 out = linear_test::point3(9, 9, 9, 9);
        ASSERT_EQ(QS::getQuadricBarycenter(c.q, nullptr, out, p), c.defined);
        if (!c.defined)
            continue;
        const Vec4 x = linear_test::coordinates(out);
        EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3], 1, 1e-12);
        EXPECT_TRUE(sameAffinePoint(x, c.centre));
    }
}
