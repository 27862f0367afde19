// The strip generators on a real context, watched through the recording layer: ring tubes, the
// polyline's legs, knees and straight runs, the Bezier tube's end rings, frustum and cone facets.
#include "gl-fixture.h"
#include "rendering/strip-generators.h"

#include <GL/gl.h>

#include <cmath>

namespace ui::test {
namespace {

using Point = std::array<double, 3>;

// The calls made between glBegin and glEnd, one group per strip.
struct Strip {
    int mode = 0;
    std::vector<Point> vertices;
    std::vector<std::vector<double>> textures;
};

std::vector<Strip> strips(const std::vector<gl::Call>& calls)
{
    std::vector<Strip> found;
    for (const gl::Call& c : calls) {
        if (c.name == "glBegin")
            found.push_back({static_cast<int>(c.args[0]), {}, {}});
        else if (c.name == "glVertex3d")
            found.back().vertices.push_back({c.args[0], c.args[1], c.args[2]});
        else if (c.name == "glTexCoord1d" || c.name == "glTexCoord2d")
            found.back().textures.push_back(c.args);
    }
    return found;
}

double distance(const Point& a, const Point& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class StripGeneratorTest : public GLTest {};

TEST_F(StripGeneratorTest, RingTubesClampTheirSidesAndPairEqualDirectionsWithoutShift)
{
    const double start[3] = {0, 0, 0}, end[3] = {0, 0, 2}, a[3] = {0, 1, 0}, b[3] = {1, 0, 0};
    for (auto [n, count] : {std::pair{0, 10}, std::pair{-3, 10}, std::pair{3, 26}, std::pair{12, 66}}) {
        gl::startRecording();
        de::generateConicSegment(start, end, a, b, b, n, 0.5, true, true, 0, 1);
        const auto s = strips(gl::stopRecording());
        ASSERT_EQ(s.size(), 1u) << n;
        EXPECT_EQ(s[0].mode, GL_QUAD_STRIP);
        ASSERT_EQ(s[0].vertices.size(), static_cast<size_t>(count)) << n;
        // Shift 0: the end ring's side 0 comes first, then the start ring's side 0, and the strip
        // closes on the same pair.
        EXPECT_EQ(s[0].vertices[0], (Point{0.5, 0, 2})) << n;
        EXPECT_EQ(s[0].vertices[1], (Point{0.5, 0, 0})) << n;
        EXPECT_EQ(s[0].vertices[count - 2], s[0].vertices[0]);
        EXPECT_EQ(s[0].textures[0], std::vector<double>{1});
        EXPECT_EQ(s[0].textures[1], std::vector<double>{0});
    }
}

TEST_F(StripGeneratorTest, TheEndRingSideClosestToStartSideZeroLeadsTheStrip)
{
    // The end ring turned by half a turn: its side 6 of 12 points where the start ring's side 0 does.
    const double start[3] = {0, 0, 0}, end[3] = {0, 0, 1}, a[3] = {0, 1, 0}, b[3] = {1, 0, 0}, c[3] = {-1, 0, 0};
    gl::startRecording();
    de::generateConicSegment(start, end, a, b, c, 3, 1, false, false, 0, 1);
    const auto s = strips(gl::stopRecording());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_LT(distance(s[0].vertices[0], {1, 0, 1}), 1e-12);
    EXPECT_LT(distance(s[0].vertices[1], {1, 0, 0}), 1e-12);
}

struct PolylineRun {
    std::vector<Strip> strips;
    std::vector<int> results;
    double length = 0;
};

// The device's walk: each new point is P2 of a step; 1 moves P0 on, and P1 always takes P2.
PolylineRun runPolyline(const std::vector<Point>& points, double startLength = 0)
{
    PolylineRun run;
    run.length = startLength;
    double normal[3] = {}, side[3] = {};
    Point p0 = points[0], p1 = points[1];
    gl::startRecording();
    for (size_t i = 2; i < points.size(); ++i) {
        const int r = de::generatePolylineSegment(p0.data(), p1.data(), points[i].data(), normal, side, 3, 0.1, true,
                                                  true, i + 1 == points.size(), &run.length);
        run.results.push_back(r);
        if (r)
            p0 = p1;
        p1 = points[i];
    }
    run.strips = strips(gl::stopRecording());
    return run;
}

TEST_F(StripGeneratorTest, ASharpCornerDrawsItsLegsAndAKneeAndASmoothOneNoKnee)
{
    const PolylineRun sharp = runPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(sharp.results, std::vector<int>{1});
    ASSERT_EQ(sharp.strips.size(), 14u);
    EXPECT_EQ(sharp.strips.front().vertices.size(), 26u);
    for (size_t i = 1; i <= 12; ++i) {
        ASSERT_EQ(sharp.strips[i].vertices.size(), 6u) << i;
        for (const Point& p : sharp.strips[i].vertices)
            EXPECT_NEAR(distance(p, {1, 0, 0}), 0.1, 1e-12);
        // The angle wraps, its texture coordinate runs on to 1.
        EXPECT_DOUBLE_EQ(sharp.strips[i].textures[1][1], static_cast<double>(i) / 12);
    }
    // The final leg runs from the corner to the last point and leaves the running length at the
    // first leg's end.
    const Strip& last = sharp.strips.back();
    EXPECT_EQ(last.vertices.size(), 26u);
    EXPECT_NEAR(last.vertices[0][1], 1, 0.1 + 1e-12);
    EXPECT_NEAR(last.vertices[1][1], 0, 0.1 + 1e-12);
    EXPECT_DOUBLE_EQ(sharp.length, 1);

    const PolylineRun smooth = runPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0.1, 0}});
    EXPECT_EQ(smooth.strips.size(), 2u);
}

TEST_F(StripGeneratorTest, CollinearPointsMergeIntoOneTubeAndRepeatedPointsAreDropped)
{
    const PolylineRun straight = runPolyline({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 5);
    EXPECT_EQ(straight.results, std::vector<int>{0});
    ASSERT_EQ(straight.strips.size(), 12u);
    double lowX = 1e9, highX = -1e9;
    for (const Strip& s : straight.strips) {
        ASSERT_EQ(s.vertices.size(), 4u);
        for (const Point& p : s.vertices) {
            lowX = std::min(lowX, p[0]);
            highX = std::max(highX, p[0]);
        }
        EXPECT_EQ(s.textures.front()[0], 5);
        EXPECT_EQ(s.textures.back()[0], 6);
    }
    EXPECT_EQ(lowX, 0);
    EXPECT_EQ(highX, 3);
    EXPECT_EQ(straight.length, 5);

    const PolylineRun repeated = runPolyline({{1, 1, 1}, {1, 1, 1}, {2, 1, 1}});
    EXPECT_EQ(repeated.results, std::vector<int>{1});
    EXPECT_TRUE(repeated.strips.empty());

    // Without last, a straight corner waits for the next point.
    double normal[3] = {}, side[3] = {}, length = 0;
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {2, 0, 0};
    gl::startRecording();
    EXPECT_EQ(de::generatePolylineSegment(p0, p1, p2, normal, side, 3, 0.1, true, true, false, &length), 0);
    EXPECT_TRUE(gl::stopRecording().empty());
}

TEST_F(StripGeneratorTest, ABezierTubeWithAZeroTangentTakesTheCompletedUnitBasis)
{
    // Tangents zero at both ends: rings (0, 1, 0) cos + (0, 0, -1) sin around C0 and C3.
    const double controls[12] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0};
    gl::startRecording();
    de::generateBezierCubicCylinder(controls, 1, 1, false, true, 0, 2);
    const auto s = strips(gl::stopRecording());
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].vertices.size(), 10u);
    // The table's cosine of a quarter turn is not exactly 0.
    EXPECT_LT(distance(s[0].vertices[0], {2, 1, 0}), 1e-15);
    EXPECT_LT(distance(s[0].vertices[1], {0, 1, 0}), 1e-15);
    EXPECT_LT(distance(s[0].vertices[3], {0, 0, -1}), 1e-15);
}

TEST_F(StripGeneratorTest, AFrustumFacetReachesThePlaneUnlessItsLinesRunParallel)
{
    // Apex (0, 0, 4), plane z = 2, base edge in z = 0.
    const double apex[4] = {0, 0, 4, 1}, plane[4] = {0, 0, 1, -2}, a[3] = {2, 0, 0}, b[3] = {0, 2, 0};
    const double reference[3] = {0, 0, 1}, na[3] = {1, 0, 0}, nb[3] = {0, 1, 0};
    gl::startRecording();
    de::generateFrustumQuadrangle(apex, plane, a, b, reference, na, nb, 0, true, true, 3, 4);
    auto s = strips(gl::stopRecording());
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].vertices.size(), 4u);
    EXPECT_EQ(s[0].vertices[2], (Point{1, 0, 2}));
    EXPECT_EQ(s[0].vertices[3], (Point{0, 1, 2}));
    EXPECT_EQ(s[0].textures[2], (std::vector<double>{3, std::sqrt(5.0)}));

    const double parallel[4] = {1, 0, 0, 0};
    gl::startRecording();
    de::generateFrustumQuadrangle(apex, parallel, a, b, reference, na, nb, 0, true, true, 0, 1);
    // The line from B to the apex runs in the plane x = 0.
    EXPECT_TRUE(strips(gl::stopRecording()).empty());
}

TEST_F(StripGeneratorTest, AConeTriangleIsTwoSidedOnlyWithAPositiveOffset)
{
    // A flat sector in z = 0 with the reference normal (0, 0, 1).
    const double apex[3] = {0, 0, 0}, p[3] = {1, 0, 0}, q[3] = {0, 1, 0}, e[3] = {0, 0, 1}, unused[3] = {};
    for (auto [offset, count] : {std::pair{0.0, 2u}, std::pair{0.25, 4u}}) {
        gl::startRecording();
        de::generateConeTriangle(apex, p, q, e, unused, unused, unused, unused, offset, true, true, 0, 1);
        const auto s = strips(gl::stopRecording());
        ASSERT_EQ(s.size(), count) << offset;
        EXPECT_EQ(s[0].vertices.size(), 22u);
        EXPECT_EQ(s[1].vertices.size(), 3u);
        EXPECT_EQ(s[0].vertices[0][2], offset);
        if (count == 4) {
            EXPECT_EQ(s[2].vertices[0][2], -offset);
        }
    }
}

} // namespace
} // namespace ui::test
