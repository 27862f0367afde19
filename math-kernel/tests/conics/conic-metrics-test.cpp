/*
 * Checks what can be derived from a space conic's frame and coefficients: its affine kind, the
 * length of the whole curve, its centre and its semi-axes. Most tests call the kernel's C++
 * functions directly on conics held by value, and a last one reads the length through the exported
 * handles. Expected values come from known shapes, and one test rescales the frame points to show
 * that the results depend on the curve and not on how it is stored.
 */
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"
#include "linear/point.h"

using namespace conic_test;

namespace {

constexpr double kPi = std::numbers::pi;
const double kLargest = mk::Traits::LARGEST_POSITIVE;

// One conic with the answers expected of it. The length answer is 1 for a finite length, 0 for a
// curve without one and −1 for a kind that is no curve; the length is written in all three cases.
struct Measured {
    std::string name;
    Conic3 conic;
    int affineKind;
    int lengthAnswer;
    double length;
};

} // namespace

// The kinds in the order they are decided, with the whole curve's length: a closed curve has
// one, an unbounded or degenerate one has none.
TEST(ConicMetrics, AffineKindsAndLengths)
{
    // The frame and matrix are a good circle's, so the error codes −2 and −1 come from the kind
    // alone.
    Conic3 noCurve = circle3(0, 0, 0, 1);
    noCurve.kind = 7;
    const Measured cases[] = {
        {"line pair", linePair3(), QS::kTwoLines, 0, kLargest},
        {"double line", doubleLine3(), QS::kOneLine, 0, kLargest},
        {"unit circle", circle3(0, 0, 0, 1), QS::kCircle, 1, 2 * kPi},
        {"circle of radius 3 off the origin", circle3(1, 2, 3, 3), QS::kCircle, 1, 6 * kPi},
        {"tilted circle with weights 2, -1, 0.5", tiltedCircle3(), QS::kCircle, 1, 2 * kPi},
        // Centre distances 2, 1 and 2.
        {"ellipse 2 by 1", ellipse3(2, 1), QS::kEllipse, 1, 9.68790},
        {"ellipse 1 by 2", ellipse3(1, 2), QS::kEllipse, 1, 9.68790},
        {"parabola", parabola3(), QS::kParabola, 0, kLargest},
        {"hyperbola", hyperbola3(), QS::kHyperbola, 0, kLargest},
        {"a kind that is no curve", noCurve, -2, -1, 0},
    };
    for (const Measured& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QS::affineKindOfConic3(c.conic, p), c.affineKind);
        // Starts at a value no case expects, which proves that the length is written even when the
        // answer is 0 or −1.
        double length = -5;
        EXPECT_EQ(c.conic.getLength(length, p), c.lengthAnswer);
        if (c.affineKind == QS::kEllipse) {
            // The ellipse's length is given to five decimals, so the tolerance is half a unit of
            // the last one.
            EXPECT_NEAR(length, c.length, 5e-6);
        } else {
            // The other lengths are multiples of π or the largest number, so the tolerance is
            // relative. For the kind that is no curve it becomes 0 and the length must be exactly
            // 0.
            EXPECT_NEAR(length, c.length, 1e-12 * c.length);
        }
    }
}

// The same ellipse, circle or parabola with its frame points rescaled is the same curve.
TEST(ConicMetrics, HomogeneousScaleOfTheFrameChangesNothing)
{
    for (Conic3 conic : {ellipse3(3, 1), circle3(0, 1, 0, 2), parabola3()}) {
        const int kind = QS::affineKindOfConic3(conic, p);
        double length = 0;
        const int answer = conic.getLength(length, p);
        // One scale is negative, so that point's weight changes sign as well as size, and the
        // three differ so that no common factor cancels out.
        const double scales[3] = {-2, 0.25, 7};
        // Rescaling the points alone would describe another curve. Each coefficient belongs to a
        // pair of frame points and takes both their scales: here −2 · 0.25 = −0.5, −2 · 7 = −14
        // and 0.25 · 7 = 1.75.
        Conic3 scaled = conic3(QS::kProperConic,
                               {{{conic.frame[0][0] * scales[0], conic.frame[0][1] * scales[0],
                                  conic.frame[0][2] * scales[0], conic.frame[0][3] * scales[0]},
                                 {conic.frame[1][0] * scales[1], conic.frame[1][1] * scales[1],
                                  conic.frame[1][2] * scales[1], conic.frame[1][3] * scales[1]},
                                 {conic.frame[2][0] * scales[2], conic.frame[2][1] * scales[2],
                                  conic.frame[2][2] * scales[2], conic.frame[2][3] * scales[2]}}},
                               conic.coefficients[0] * scales[0] * scales[1],
                               conic.coefficients[1] * scales[0] * scales[2],
                               conic.coefficients[2] * scales[1] * scales[2]);
        EXPECT_EQ(QS::affineKindOfConic3(scaled, p), kind);
        double scaledLength = 0;
        EXPECT_EQ(scaled.getLength(scaledLength, p), answer);
        // The parabola has no finite length and compares the largest number with itself, so the
        // tolerance has to be relative.
        EXPECT_NEAR(scaledLength, length, 1e-9 * length);
    }
}

// A proper conic's centre is the pole of the line at infinity: finite for a central conic, at
// infinity along the axis for a parabola. A line pair's is its double point as stored.
TEST(ConicMetrics, Centres)
{
    QS::Point3 centre;
    ASSERT_TRUE(QS::getCenterOfConic3(circle3(1, 2, 3, 3), centre, p));
    EXPECT_TRUE(sameAffinePoint<4>({centre.x, centre.y, centre.z, centre.w}, {1, 2, 3}));
    ASSERT_TRUE(QS::getCenterOfConic3(tiltedCircle3(), centre, p));
    EXPECT_TRUE(sameAffinePoint<4>({centre.x, centre.y, centre.z, centre.w}, {0, 0, 0}));
    ASSERT_TRUE(QS::getCenterOfConic3(hyperbola3(), centre, p));
    EXPECT_TRUE(sameAffinePoint<4>({centre.x, centre.y, centre.z, centre.w}, {0, 0, 0}));

    // The centre comes out as the direction of the y axis, scaled to length 1 with weight 0. Its
    // sign is left open, since both signs name the same point at infinity.
    ASSERT_TRUE(QS::getCenterOfConic3(parabola3(), centre, p));
    EXPECT_NEAR(centre.w, 0, 1e-12);
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.z, 0, 1e-12);
    EXPECT_NEAR(std::fabs(centre.y), 1, 1e-12);

    // The double point is the frame's first point. Giving it the numbers (2, 0, 0, −2) and
    // comparing exactly shows that it is handed over without being divided by its weight.
    Conic3 pair = linePair3();
    pair.frame[0][0] = 2;
    pair.frame[0][3] = -2;
    ASSERT_TRUE(QS::getCenterOfConic3(pair, centre, p));
    EXPECT_EQ(linear_test::coordinates(centre), (Vec4{2, 0, 0, -2}));

    // Both refusals below, for the double line and for the unknown kind, must leave these nines in
    // place; the last check covers the two together.
    centre = linear_test::point3(9, 9, 9, 9);
    EXPECT_FALSE(QS::getCenterOfConic3(doubleLine3(), centre, p));
    Conic3 noCurve = circle3(0, 0, 0, 1);
    noCurve.kind = 5;
    EXPECT_FALSE(QS::getCenterOfConic3(noCurve, centre, p));
    EXPECT_EQ(linear_test::coordinates(centre), (Vec4{9, 9, 9, 9}));
}

// The semi-axes come out larger first, whichever frame point lies on which axis; a circle's are
// its radius twice.
TEST(ConicMetrics, SemiAxes)
{
    // The second ellipse has its longer axis along y, so taking the axes in frame order would give
    // 0.5 first.
    const struct {
        Conic3 conic;
        double major, minor;
    } cases[] = {
        {ellipse3(2, 1), 2, 1},
        {ellipse3(0.5, 3), 3, 0.5},
        {circle3(1, 2, 3, 3), 3, 3},
        {tiltedCircle3(), 1, 1},
    };
    for (const auto& c : cases) {
        double major = 0, minor = 0;
        ASSERT_TRUE(QS::getConicMetrics3(c.conic, major, minor, p));
        EXPECT_NEAR(major, c.major, 1e-12);
        EXPECT_NEAR(minor, c.minor, 1e-12);
    }
    // A double line has no axes, and the query says so by returning false.
    double major = 0, minor = 0;
    EXPECT_FALSE(QS::getConicMetrics3(doubleLine3(), major, minor, p));
}

// The exported functions work on created handles and run under the kernel fixture; the tests above
// need only plain values.
class ConicMetricsExports : public StartedKernel {};

// The same number handle serves both conics: the circle of radius 2 leaves 4π in it, and the
// hyperbola must replace that by the largest number while answering 0. A null output answers −1.
TEST_F(ConicMetricsExports, LengthOfAConic)
{
    sMKConic3* conic = MKCreateConic3();
    sMKReal* length = MKCreateReal();
    *mk::mk_cast<Conic3>(conic) = circle3(0, 0, 0, 2);
    EXPECT_EQ(MKGetLengthOfConic3(conic, length), 1);
    EXPECT_NEAR(mk::mk_cast<mk::Real>(length)->value, 4 * kPi, 1e-12);
    *mk::mk_cast<Conic3>(conic) = hyperbola3();
    EXPECT_EQ(MKGetLengthOfConic3(conic, length), 0);
    EXPECT_EQ(mk::mk_cast<mk::Real>(length)->value, kLargest);
    EXPECT_EQ(MKGetLengthOfConic3(conic, nullptr), -1);
    MKDestroyReal(length);
    MKDestroyConic3(conic);
}
