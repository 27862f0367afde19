#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "core/object.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"
#include "transformations/projective-transformation.h"

using namespace conic_test;

namespace {

using linear_test::point3;
using PT = mk::ProjectiveTransformations;
using Transfo3 = PT::ProjectiveTransformation3;

// The column-major matrix of x ↦ A·x + b.
Transfo3 affineMap(const std::array<Vec3, 3>& rows, const Vec3& b)
{
    Transfo3 t{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            t.matrix[r + 4 * c] = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        t.matrix[r + 12] = b[static_cast<std::size_t>(r)];
    }
    t.matrix[15] = 1;
    return t;
}

Vec4 mapped(const Transfo3& t, const Vec4& x)
{
    Vec4 out{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            out[r] += t.matrix[r + 4 * c] * x[c];
    return out;
}

// X lies on the quadric's surface, relative to the sizes of its matrix and of X.
::testing::AssertionResult onSurface(const Quadric3& q, const Vec4& x)
{
    double value = 0, size = 0, length = 0;
    for (int i = 0; i < 4; ++i) {
        length += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
        for (int j = 0; j < 4; ++j) {
            value += x[static_cast<std::size_t>(i)] * q.matrix[j][i] * x[static_cast<std::size_t>(j)];
            size += q.matrix[j][i] * q.matrix[j][i];
        }
    }
    if (std::fabs(value) <= 1e-10 * std::sqrt(size) * length)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "XᵀQX = " << value;
}

// Points of the quadric's own faces.
std::vector<Vec4> pointsOf(const Quadric3& q)
{
    std::vector<Vec4> out;
    const int first = q.kind == QS::kSphere ? 0 : q.kind == QS::kCone ? 6 : 20;
    const int last = q.kind == QS::kSphere ? 5 : q.kind == QS::kCone ? 13 : 22;
    for (int face = first; face <= last; ++face)
        for (double u : {-0.75, 0.0, 0.5})
            for (double v : {-0.5, 0.25, 1.0}) {
                Vec4 x;
                EXPECT_TRUE(q.getPointOnSurface(face, u, v, x.data(), p));
                out.push_back(x);
            }
    return out;
}

Quadric3 cone(const Conic3& base, const Vec4& apex)
{
    Quadric3 q{};
    EXPECT_TRUE(QS::coneByConicAndPoint(base, point3(apex[0], apex[1], apex[2], apex[3]), q, true, p));
    return q;
}

class QuadricImages : public StartedKernel {};

} // namespace

// A sphere maps to the sphere about its centre's image through the image of one of its points;
// its centre is stored with its weight, so centres are compared affinely.
TEST_F(QuadricImages, Spheres)
{
    const Quadric3 s = sphere({1, 2, 3}, 2);
    Transfo3 dilation{}, reflection{};
    ASSERT_TRUE(PT::dilationByCenterAndFactor(point3(1, 2, 3, 1), 3.0, dilation, p));
    ASSERT_TRUE(PT::pointReflectionByCenter(point3(0, 0, 0, 1), reflection, p));
    const struct {
        std::string name;
        const Transfo3& map;
        Vec3 centre;
        double r;
    } cases[] = {
        {"dilation of 3 about the centre", dilation, {1, 2, 3}, 6},
        {"reflection through the origin", reflection, {-1, -2, -3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quadric3 image{};
        ASSERT_EQ(MKGetQuadricImage3(mk::toHandle<sMKTransfo3>(const_cast<Transfo3*>(&c.map)),
                                     mk::toHandle<sMKQuadric3>(const_cast<Quadric3*>(&s)),
                                     mk::toHandle<sMKQuadric3>(&image)),
                  1);
        EXPECT_EQ(image.kind, QS::kSphere);
        EXPECT_NEAR(image.parameters[0], c.r, 1e-12);
        EXPECT_TRUE(sameAffinePoint(Vec4{image.frame[3][0], image.frame[3][1], image.frame[3][2], image.frame[3][3]},
                                    {c.centre[0], c.centre[1], c.centre[2]}));
    }

    Quadric3 atInfinity = s, image{};
    atInfinity.frame[3][3] = 0;
    EXPECT_FALSE(QS::apply(atInfinity, dilation.matrix, 4, image, p));
    EXPECT_EQ(MKGetQuadricImage3(nullptr, mk::toHandle<sMKQuadric3>(&atInfinity), mk::toHandle<sMKQuadric3>(&image)),
              -1);
}

// Any other quadric maps its frame: the images of its points lie on its image, even under a
// map that is no similitude, and a cone's bounding planes move with it and are no longer derived.
// A plane's coefficients follow its mapped point and directions.
TEST_F(QuadricImages, ConesCylindersAndPlanes)
{
    const Transfo3 shear = affineMap({{{1, 0.5, 0}, {0, 2, 0}, {0.25, 0, 1}}}, {1, -1, 3});
    Quadric3 tube{};
    QS::Vector3 along;
    along.x = 0.5;
    along.y = 0;
    along.z = 2;
    ASSERT_TRUE(QS::cylinderByConicAndVector(circle3(0, 0, 0, 1), along, tube, p));
    Quadric3 flat{};
    ASSERT_EQ(QS::sphereByFourPoints(point3(0, 0, 1, 1), point3(1, 0, 1, 1), point3(0, 1, 1, 1), point3(1, 1, 1, 1),
                                     flat, p),
              0);
    const struct {
        std::string name;
        Quadric3 source;
    } cases[] = {
        {"cone", cone(ellipse3(2, 1), {0.5, 0, 3, 1})},
        {"cylinder", tube},
        {"plane", flat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quadric3 image{};
        ASSERT_TRUE(QS::apply(c.source, shear.matrix, 4, image, p));
        EXPECT_EQ(image.kind, c.source.kind);
        EXPECT_FALSE(image.deriveBounds);
        for (const Vec4& x : pointsOf(c.source))
            EXPECT_TRUE(onSurface(image, mapped(shear, x)));
        if (c.source.kind == QS::kCone) {
            // A point of each bounding plane maps onto the image's plane.
            for (int k = 0; k < 2; ++k) {
                const double* b = c.source.bounds[k];
                const Vec4 on = {-b[3] * b[0], -b[3] * b[1], -b[3] * b[2], b[0] * b[0] + b[1] * b[1] + b[2] * b[2]};
                const Vec4 x = mapped(shear, on);
                double value = 0;
                for (int i = 0; i < 4; ++i)
                    value += image.bounds[k][i] * x[static_cast<std::size_t>(i)];
                EXPECT_NEAR(value, 0, 1e-12) << k;
            }
        }
    }
}
