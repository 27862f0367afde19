/*
 * Checks the inversion of a point about a centre with a signed power, first by calling the kernel
 * routine directly and then through the exported handle functions. The direct tests run a table of
 * single images, then a round trip that feeds each image back in. Points carry a weight as fourth
 * coordinate, so most results are compared affinely. The export test needs the started-kernel
 * fixture and checks how the answer becomes a return code.
 */
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "core/scalar.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"

using namespace conic_test;

namespace {

using linear_test::point3;

QS::Point3 point(const Vec4& x) { return point3(x[0], x[1], x[2], x[3]); }

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// x goes to c + k·(x − c)/|x − c|²: a positive power keeps the side of the centre, a negative one
// crosses it. A point at infinity goes to the centre as stored, whatever the power; the centre
// itself, a power of 0 or one that is no number, and a centre at infinity have no image.
TEST(PointInversion, ImagesOfPoints)
{
    // With weights, centre {2, 4, 6, 2} is (1, 2, 3) and source {0.5, 1, 2.25, 0.5} is (1, 2,
    // 4.5). The offset is (0, 0, 1.5), its square 2.25, and 9 / 2.25 = 4, so the image is at z = 3
    // + 4 · 1.5 = 9.
    const struct {
        std::string name;
        Vec4 centre;
        double k;
        Vec4 source;
        bool defined;
        // Rows give three affine coordinates and leave the fourth at 0, so this is not a weighted
        // point.
        Vec4 image;
    } cases[] = {
        {"k = 4", {0, 0, 0, 1}, 4, {1, 0, 0, 1}, true, {4, 0, 0}},
        {"k = -4", {0, 0, 0, 1}, -4, {1, 0, 0, 1}, true, {-4, 0, 0}},
        {"a point on the sphere stays", {0, 0, 0, 1}, 4, {0, 2, 0, 1}, true, {0, 2, 0}},
        {"off the origin, with weights", {2, 4, 6, 2}, 9, {0.5, 1, 2.25, 0.5}, true, {1, 2, 9}},
        {"off the origin, negative", {1, 2, 3, 1}, -9, {4, 6, 3, 1}, true, {1 - 1.08, 2 - 1.44, 3}},
        {"at infinity goes to the centre", {2, 4, 6, 2}, 4, {1, 0, 0, 0}, true, {1, 2, 3}},
        {"at infinity even with k = 0", {0, 0, 0, 1}, 0, {1, 1, 0, 0}, true, {0, 0, 0}},
        {"k = 0", {0, 0, 0, 1}, 0, {1, 0, 0, 1}, false, {}},
        {"a power that is no number", {0, 0, 0, 1}, kNaN, {1, 0, 0, 1}, false, {}},
        {"an infinite power", {0, 0, 0, 1}, std::numeric_limits<double>::infinity(), {1, 0, 0, 1}, false, {}},
        {"the centre itself", {1, 2, 3, 1}, 4, {2, 4, 6, 2}, false, {}},
        {"the centre itself, negative", {1, 2, 3, 1}, -4, {1, 2, 3, 1}, false, {}},
        {"a centre at infinity", {0, 0, 1, 0}, 4, {1, 0, 0, 1}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler is affinely (1, 1, 1), which no row expects, so an output left unwritten
        // cannot pass.
        QS::Point3 out = point3(9, 9, 9, 9);
        ASSERT_EQ(QS::pointImageByInversion(point(c.centre), c.k, point(c.source), out, p), c.defined);
        if (c.defined) {
            EXPECT_TRUE(sameAffinePoint(linear_test::coordinates(out), c.image));
        }
    }
    QS::Point3 out;
    ASSERT_TRUE(QS::pointImageByInversion(point({2, 4, 6, 2}), 0, point({1, 0, 0, 0}), out, p));
    // Exact equality, since an affine comparison would also accept the centre rescaled to weight
    // 1.
    EXPECT_EQ(linear_test::coordinates(out), (Vec4{2, 4, 6, 2}));
}

// Inverting twice gives the point back.
TEST(PointInversion, AnInversionUndoesItself)
{
    // An offset d becomes k·d/|d|², and the second pass cancels k whatever its sign: with k = -2,
    // an offset of 2 goes to -1 and back to 2.
    for (double k : {0.5, 3.0, -2.0})
        for (const Vec4& x : {Vec4{1, 2, 3, 1}, Vec4{-0.5, 0.1, 7, 2}, Vec4{0, 0, 1e-3, 1}}) {
            QS::Point3 once, twice;
            // Differs from every x above, so both inversions are defined.
            const QS::Point3 centre = point({0.25, -1, 2, 1});
            ASSERT_TRUE(QS::pointImageByInversion(centre, k, point(x), once, p));
            ASSERT_TRUE(QS::pointImageByInversion(centre, k, once, twice, p));
            EXPECT_TRUE(sameAffinePoint(linear_test::coordinates(twice), {x[0] / x[3], x[1] / x[3], x[2] / x[3]},
                                        1e-9));
        }
}

class PointInversionExport : public StartedKernel {};

TEST_F(PointInversionExport, PassesTheRoutinesAnswer)
{
    sMKPoint3* centre = MKCreatePoint3();
    sMKPoint3* source = MKCreatePoint3();
    sMKPoint3* image = MKCreatePoint3();
    sMKReal* k = MKCreateReal();
    const double origin[4] = {0, 0, 0, 1}, x[4] = {1, 0, 0, 1};
    MKSetPointDoubleCoordinates3(origin, centre);
    MKSetPointDoubleCoordinates3(x, source);
    MKSetRealDoubleValue(-4, k);
    ASSERT_EQ(MKGetPointImageByInversion3(centre, k, source, image), 1);
    EXPECT_TRUE(sameAffinePoint(linear_test::coordinates(*mk::mk_cast<QS::Point3>(image)), {-4, 0, 0}));
    MKSetRealDoubleValue(0, k);
    EXPECT_EQ(MKGetPointImageByInversion3(centre, k, source, image), 0);
    // A bad argument gives -1, distinct from the 0 of an undefined image.
    EXPECT_EQ(MKGetPointImageByInversion3(centre, k, source, nullptr), -1);
    EXPECT_EQ(MKGetPointImageByInversion3(centre, nullptr, source, image), -1);
    // The cast only satisfies the compiler; the handle still refers to a point, and that mismatch
    // must be detected at run time.
    EXPECT_EQ(MKGetPointImageByInversion3(centre, reinterpret_cast<const sMKReal*>(source), source, image), -1);
    MKDestroyReal(k);
    for (sMKPoint3* h : {centre, source, image})
        MKDestroyPoint3(h);
}
