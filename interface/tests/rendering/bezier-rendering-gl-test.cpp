// The Bezier renderers on a real context: the flatness test, the adaptive split's pieces, order
// and running length, polygons that cannot be split to flatness, a circle's pixels, the two
// sheets of a half cone and a frustum, and the bicubic patch's slab.
#include "gl-fixture.h"
#include "rendering/bezier-rendering.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace ui::test {
namespace {

constexpr double k = 2.2091389993231743;

using Polygon = std::array<double, 12>;

// The quarter circle of radius 4 turned by quarter turns q.
Polygon quarter(int q)
{
    const double base[4][2] = {{4, 0}, {4, k}, {k, 4}, {0, 4}};
    Polygon p{};
    for (int i = 0; i < 4; ++i) {
        double x = base[i][0], y = base[i][1];
        for (int t = 0; t < q; ++t)
            std::tie(x, y) = std::pair{-y, x};
        p[3 * i] = x;
        p[3 * i + 1] = y;
    }
    return p;
}

int begun(const std::vector<gl::Call>& calls, GLenum mode)
{
    int n = 0;
    for (const gl::Call& c : gl::named(calls, "glBegin"))
        n += c.args[0] == mode;
    return n;
}

class BezierTest : public GLTest {
protected:
    std::vector<gl::Call> curve(const Polygon& p, double& length)
    {
        gl::startRecording();
        de::glRenderBezierCubicCurve(p.data(), 0.25, 3, true, true, &length, 12);
        return gl::stopRecording();
    }
};

TEST_F(BezierTest, APieceIsFlatWhenItsInnerPointsLieWithinOneSixtyFourthOfTheChord)
{
    struct Case {
        Polygon polygon;
        bool flat;
    };
    const Case cases[] = {
        {{0, 0, 0, 0.5, 0, 0, 1.02, 0, 0, 1, 0, 0}, false},
        {{0, 0, 0, 0.5, 0, 0, 1.015, 0, 0, 1, 0, 0}, true},
        {{0, 0, 0, -0.02, 0, 0, 0.5, 0, 0, 1, 0, 0}, false},
        {{0, 0, 0, 0.3, 0.01, 0, 0.6, -0.005, 0.005, 1, 0, 0}, true},
        {{0, 0, 0, 0.3, 0.01, 0.01, 0.6, 0, 0, 1, 0, 0}, false},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {{1, 1, 1, 1, 1.1, 1, 1, 1, 1, 1, 1, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(de::isBezierPolValid(c.polygon.data(), 6), c.flat) << c.polygon[4] << " " << c.polygon[6];
}

TEST_F(BezierTest, AQuarterCircleIsDrawnInSixteenPiecesInCurveOrder)
{
    double length = 0;
    const auto calls = curve(quarter(0), length);
    EXPECT_EQ(begun(calls, GL_QUAD_STRIP), 16);
    EXPECT_NEAR(length, 6.281539847533703, 1e-12);
    // Each piece's rings: the start ring's vertices are the odd ones of its strip; their mean is
    // the piece's start, whose angle grows from 0.
    double previous = -1;
    int vertices = 0;
    double sx = 0, sy = 0;
    auto close = [&] {
        const double angle = std::atan2(sy, sx);
        EXPECT_GT(angle, previous);
        if (previous < 0) {
            EXPECT_NEAR(angle, 0, 1e-12);
        }
        previous = angle;
    };
    for (const gl::Call& c : calls) {
        if (c.name == "glBegin") {
            if (vertices)
                close();
            vertices = 0;
            sx = sy = 0;
        } else if (c.name == "glVertex3d" && vertices++ % 2 == 1) {
            sx += c.args[0];
            sy += c.args[1];
        }
    }
    close();
}

TEST_F(BezierTest, APointIsOnePieceAndNonFinitePolygonsDrawNothing)
{
    double length = 3;
    EXPECT_EQ(begun(curve({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, length), GL_QUAD_STRIP), 1);
    EXPECT_EQ(length, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        Polygon p = quarter(0);
        p[4] = bad;
        EXPECT_TRUE(curve(p, length).empty()) << bad;
        EXPECT_EQ(length, 3);
    }
    // A huge but finite polygon stops splitting at the depth bound.
    Polygon huge = {0, 0, 0, 1e300, 1e300, 0, -1e300, 1e300, 0, 1, 0, 0};
    EXPECT_LE(begun(curve(huge, length), GL_QUAD_STRIP), de::kBezierMaxPieces);
}

TEST_F(BezierTest, ACircleOfFourPiecesInksItsRingOnly)
{
    glViewport(0, 0, 200, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glColor3d(1, 1, 1);
    double length = 0;
    for (int q = 0; q < 4; ++q)
        de::glRenderBezierCubicCurve(quarter(q).data(), 0.25, 3, true, false, &length, 12);
    glFinish();
    auto ink = [this](int x, int y) {
        const auto p = pixel(x, y);
        return p[0] || p[1] || p[2];
    };
    EXPECT_TRUE(ink(180, 100));
    for (auto [x, y] :
         {std::pair{100, 100}, std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 199}, std::pair{199, 199}})
        EXPECT_FALSE(ink(x, y)) << x << "," << y;
    std::vector<unsigned char> rgba(200 * 200 * 4);
    glReadPixels(0, 0, 200, 200, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int inked = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        inked += rgba[i] || rgba[i + 1] || rgba[i + 2];
    EXPECT_NEAR(inked, 5027, 503);
}

TEST_F(BezierTest, AHalfConeHasABackSheetOnlyWhenThick)
{
    // The cone x^2 + y^2 = z^2 over the quarter circle at height 4, apex at the origin.
    Polygon p = quarter(0);
    for (int i = 0; i < 4; ++i)
        p[3 * i + 2] = 4;
    const double apex[3] = {0, 0, 0};
    const double quadric[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};
    for (auto [r, sheets] : {std::pair{0.0, 1}, std::pair{0.1, 2}}) {
        double length = 0;
        gl::startRecording();
        de::glRenderBezierHalfConeSurface(p.data(), apex, quadric, r, &length, true, true, 15);
        const auto calls = gl::stopRecording();
        EXPECT_EQ(begun(calls, GL_QUAD_STRIP), 16 * sheets) << r;
        EXPECT_EQ(begun(calls, GL_TRIANGLES), 16 * sheets) << r;
        EXPECT_NEAR(length, 6.281539847533703, 1e-12);
    }
}

TEST_F(BezierTest, AFrustumDrawsAllItsPiecesOrNone)
{
    // The cylinder x^2 + y^2 = 16 between z = 0 and the plane z = 2, apex at infinity along z.
    const Polygon p = quarter(0);
    const double along[4] = {0, 0, 1, 0}, plane[4] = {0, 0, 1, -2};
    const double quadric[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -16};
    double length = 0;
    gl::startRecording();
    de::glRenderBezierFrustumSurface(p.data(), along, plane, quadric, 0, &length, true, true, 12);
    auto calls = gl::stopRecording();
    EXPECT_EQ(begun(calls, GL_QUADS), 16);
    EXPECT_EQ(gl::named(calls, "glVertex3d").size(), 16u * 8);
    for (const gl::Call& c : gl::named(calls, "glVertex3d"))
        EXPECT_TRUE(std::fabs(c.args[2]) < 1e-12 || std::fabs(c.args[2] - 2) < 1e-12);

    // An apex on the plane, and a projection that degenerates (the apex among the control
    // points): nothing at all.
    const double onPlane[4] = {0, 0, 2, 1}, atControl[4] = {4, 0, 0, 1};
    for (const double* apex : {onPlane, atControl}) {
        length = 0;
        gl::startRecording();
        de::glRenderBezierFrustumSurface(p.data(), apex, plane, quadric, 0, &length, true, true, 12);
        EXPECT_TRUE(gl::stopRecording().empty());
    }
}

TEST_F(BezierTest, ABicubicPatchIsASlabWithTheBordersAskedFor)
{
    // The flat patch over [0, 3] x [0, 3] in z = 0.
    std::array<double, 48> net{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            net[12 * i + 3 * j] = i;
            net[12 * i + 3 * j + 1] = j;
        }
    const double corners[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    struct Case {
        int nu, nv, borders;
        bool texture;
        int strips, vertices;
    };
    const Case cases[] = {
        {3, 4, 0, true, 4, 2 * 2 * 2 * 4},
        {3, 4, 15, false, 8, 2 * 2 * 2 * 4 + 2 * (4 + 3 + 4 + 3)},
        {1, 4, 1, true, 1, 8},
        {0, 4, 15, true, 0, 0},
        {3, -1, 15, true, 0, 0},
    };
    for (const Case& c : cases) {
        gl::startRecording();
        de::glRenderBezierBiCubicPatch(net.data(), c.nu, c.nv, 0.5, c.borders, true, c.texture, corners);
        const auto calls = gl::stopRecording();
        EXPECT_EQ(begun(calls, GL_QUAD_STRIP), c.strips) << c.nu << " " << c.borders;
        const auto vertices = gl::named(calls, "glVertex3d");
        EXPECT_EQ(vertices.size(), static_cast<size_t>(c.vertices)) << c.nu << " " << c.borders;
        EXPECT_EQ(gl::named(calls, "glTexCoord2d").empty(), !c.texture || c.nu < 2 || c.nv < 1);
        // Sheets lie half the thickness to either side of the plane.
        for (const gl::Call& v : vertices)
            EXPECT_NEAR(std::fabs(v.args[2]), 0.25, 1e-12);
    }
    // The texture is bilinear in the corner coordinates: the last sample of the first row is at
    // (u, v) = (0, 1).
    gl::startRecording();
    de::glRenderBezierBiCubicPatch(net.data(), 2, 2, 0, 0, false, true, corners);
    const auto textures = gl::named(gl::stopRecording(), "glTexCoord2d");
    ASSERT_EQ(textures.size(), 8u);
    EXPECT_EQ(textures[2].args, (std::vector<double>{0, 1}));
    EXPECT_EQ(textures[3].args, (std::vector<double>{1, 1}));
}

} // namespace
} // namespace ui::test
