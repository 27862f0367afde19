/*
 * Checks the constructions of regular polygons, sectors and half-planes by calling PlaneSubsets
 * directly. Many polygon tests use onZ0, which fixes the centre at the origin and the first vertex
 * at (1, 0, 0), so that expected vertices are plain cosines and sines. The tests compare vertex
 * records with these positions and probe points on either side of the borders. A result of 0 or
 * false means that the input was refused. Subsets are also rebuilt from one shape to another, to
 * show that nothing of the earlier shape remains.
 */
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "plane-subsets/plane-subset-test-support.h"

using namespace plane_subset_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

class RegularPolygons : public PlaneSubsetTest {};
class SectorsAndHalfPlanes : public PlaneSubsetTest {};

// A sign of -1 describes the same plane with its normal reversed, which changes the turning
// direction but not the centre or the first vertex.
int onZ0(MKRegularPolygonSymbol symbol, Plane3& out, PolygonalSurfaceSubset& subset, double sign = 1)
{
    return PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(&symbol, plane3(0, 0, sign, 0), point3(0, 0, 0, 1),
                                                               point3(1, 0, 0, 1), out, subset, p);
}

} // namespace

TEST_F(RegularPolygons, SymbolsDecideTheKind)
{
    struct Case {
        MKRegularPolygonSymbol symbol;
        int kind;
    };
    // The accepted symbols here satisfy 0 < 2q < p; {4/2} and {2/1} fail because 2q equals p. With
    // q = INT_MAX, doubling q in an int would overflow. The largest accepted p is 1000, and 1001
    // is refused. Accepted symbols give kind 3 for a triangle, 4 for other polygons with q = 1,
    // and 5 for larger q.
    const Case cases[] = {
        {{4, 2}, 0},    {{2, 1}, 0},          {{3, 0}, 0},      {{5, -1}, 0},        {{7, INT_MAX}, 0},
        {{1001, 1}, 0}, {{100000000, 1}, 0}, {{3, 1}, 3},      {{5, 1}, 4},         {{5, 2}, 5},
        {{6, 2}, 5},    {{7, 3}, 5},          {{1000, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.symbol.p << "/" << c.symbol.q << "}");
        Subset subset;
        Plane3 plane;
        ASSERT_EQ(onZ0(c.symbol, plane, *subset), c.kind);
        if (c.kind == 0)
            continue;
        EXPECT_EQ(subset->subsetKind, c.kind);
        // There are p records even for stars and compound polygons, and the region lies in face 2
        // alone, since the other two faces hold no inside triangle.
        EXPECT_EQ(subset->vertexRecordCount, c.symbol.p);
        EXPECT_EQ(insideTriangles(*subset->faceTriangulations[0]), 0);
        EXPECT_EQ(insideTriangles(*subset->faceTriangulations[1]), 0);
        EXPECT_TRUE(subset->faceTriangulations[2]->delaunay);
        EXPECT_EQ(subset->faceTriangulations[2]->umax, 1);
    }
    Subset subset;
    Plane3 plane;
    EXPECT_EQ(PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(nullptr, plane3(0, 0, 1, 0), point3(0, 0, 0, 1),
                                                                  point3(1, 0, 0, 1), plane, *subset, p),
              0);
}

// Vertex records follow the drawing order, each cycle of a compound polygon after the other, and
// every vertex lies on the circle at the angle its place gives.
TEST_F(RegularPolygons, VerticesInDrawingOrder)
{
    const MKRegularPolygonSymbol symbols[] = {{3, 1}, {5, 1}, {5, 2}, {6, 2}, {8, 3}, {9, 3}};
    for (const MKRegularPolygonSymbol& symbol : symbols) {
        SCOPED_TRACE(testing::Message() << "{" << symbol.p << "/" << symbol.q << "}");
        Subset subset;
        Plane3 plane;
        ASSERT_NE(onZ0(symbol, plane, *subset), 0);
        // The greatest common divisor is the number of separate outlines. {6/2} has two, visiting
        // places 0, 2, 4 and then 1, 3, 5. {5/2} has one, visiting 0, 2, 4, 1, 3. The place i is
        // stepped by q modulo p, while record simply counts on across the cycles.
        const int cycles = std::gcd(symbol.p, symbol.q);
        int record = 0;
        for (int cycle = 0; cycle < cycles; ++cycle)
            for (int k = 0, i = cycle; k < symbol.p / cycles; ++k, i = (i + symbol.q) % symbol.p, ++record) {
                const auto& r = subset->vertexRecords[record];
                const auto x = pointAt(plane, r.face, r.u, r.v);
                EXPECT_NEAR(x[0], std::cos(2 * kPi * i / symbol.p), kTolerance) << "record " << record;
                EXPECT_NEAR(x[1], std::sin(2 * kPi * i / symbol.p), kTolerance) << "record " << record;
                EXPECT_NEAR(x[2], 0, kTolerance);
            }
    }
}

TEST_F(RegularPolygons, NegatedPlaneTurnsTheOtherWay)
{
    for (const double sign : {1.0, -1.0}) {
        Subset subset;
        Plane3 plane;
        ASSERT_EQ(onZ0({5, 1}, plane, *subset, sign), 4);
        // Record 0 is (1, 0) for both signs, so record 1 is the first to show the direction: about
        // (0.309, 0.951) for the plain plane and (0.309, -0.951) for the negated one.
        const auto& r = subset->vertexRecords[1];
        const auto x = pointAt(plane, r.face, r.u, r.v);
        EXPECT_NEAR(x[0], std::cos(2 * kPi / 5), kTolerance);
        EXPECT_NEAR(x[1], sign * std::sin(2 * kPi / 5), kTolerance);
    }
}

// Regions covered twice are outside: the centre of a {5/2}, the central hexagon of a {6/2}.
TEST_F(RegularPolygons, StarRegions)
{
    struct Probe {
        double x, y;
        bool inside;
    };
    struct Case {
        MKRegularPolygonSymbol symbol;
        std::vector<Probe> probes;
    };
    // Probes at 0.9 from the centre fall inside tips. The central hexagon of {6/2} reaches at
    // least 0.5 in each direction, so (0.3, 0.2), at about 0.36, is in the excluded part. (-0.9,
    // 0) tests a tip of the second triangle, and (1, 0) shows that a vertex belongs to its star.
    const Case cases[] = {
        {{5, 2}, {{0.9, 0, true}, {0.9 * std::cos(2 * kPi / 5), 0.9 * std::sin(2 * kPi / 5), true}, {0, 0, false},
                  {0.2, 0.1, false}, {1.1, 0, false}, {1, 0, true}}},
        {{6, 2}, {{0.9, 0, true}, {0.9 * std::cos(kPi / 3), 0.9 * std::sin(kPi / 3), true}, {0, 0, false},
                  {0.3, 0.2, false}, {-0.9, 0, true}}},
        {{5, 1}, {{0, 0, true}, {0.5, 0.5, true}, {0.9, 0.9, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.symbol.p << "/" << c.symbol.q << "}");
        Subset subset;
        Plane3 plane;
        ASSERT_NE(onZ0(c.symbol, plane, *subset), 0);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(holds(plane, *subset, probe.x, probe.y, 0), probe.inside) << probe.x << ", " << probe.y;
    }
}

TEST_F(RegularPolygons, RefusedPlacements)
{
    const MKRegularPolygonSymbol square{4, 1};
    const Plane3 z0 = plane3(0, 0, 1, 0);
    struct Case {
        const char* name;
        Point3 centre, vertex;
    };
    // A centre just 1e-10 off the plane is already refused. In the third case the coordinates
    // differ, but (2, 2, 0, 2) divided by its weight is the centre (1, 1, 0), which leaves no
    // radius.
    const Case cases[] = {
        {"centre off the plane", point3(0, 0, 1e-10, 1), point3(1, 0, 0, 1)},
        {"vertex off the plane", point3(0, 0, 0, 1), point3(1, 0, 1e-3, 1)},
        {"vertex at the centre", point3(1, 1, 0, 1), point3(2, 2, 0, 2)},
        {"centre at infinity", point3(1, 0, 0, 0), point3(1, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subset subset;
        Plane3 plane;
        EXPECT_EQ(PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(&square, z0, c.centre, c.vertex, plane, *subset, p),
                  0);
    }
}

// Around an axis through A and B (d = A − B), centred on the axis in the plane through the vertex
// perpendicular to it, turning counter-clockwise about d.
TEST_F(RegularPolygons, AroundAnAxis)
{
    const MKRegularPolygonSymbol square{4, 1};
    // The second point is (0, 0, 1), so d = A − B points down. Counter-clockwise about d is
    // clockwise seen from above, which is why (3, 0, 5) is followed by (0, -3, 5). The vertex sets
    // both the height 5 and the radius 3.
    const Line3 axis = line3(point3(0, 0, 0, 1), point3(0, 0, 2, 2));
    Subset subset;
    Plane3 plane;
    ASSERT_EQ(PlaneSubsets::regularPolygonByAxisAndPoint(&square, axis, point3(3, 0, 5, 1), plane, *subset, p), 4);
    const double expected[4][3] = {{3, 0, 5}, {0, -3, 5}, {-3, 0, 5}, {0, 3, 5}};
    for (int k = 0; k < 4; ++k) {
        const auto& r = subset->vertexRecords[k];
        const auto x = pointAt(plane, r.face, r.u, r.v);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(x[i], expected[k][i], kTolerance) << "vertex " << k;
    }
    EXPECT_TRUE(holds(plane, *subset, 0, 0, 5));
    // (2, 2) is about 2.83 from the axis, within the circle of radius 3, but it is beyond the
    // square's side x + y = 3.
    EXPECT_FALSE(holds(plane, *subset, 2, 2, 5));

    // With an axis that is neither through the origin nor parallel to a coordinate axis, record 0
    // must still be the given vertex.
    const Line3 slanted = line3(point3(1, 2, 3, 1), point3(2, 4, 3.5, 1));
    ASSERT_EQ(PlaneSubsets::regularPolygonByAxisAndPoint(&square, slanted, point3(-1, 0, 2, 1), plane, *subset, p), 4);
    const auto v0 = pointAt(plane, 2, subset->vertexRecords[0].u, subset->vertexRecords[0].v);
    EXPECT_NEAR(v0[0], -1, kTolerance);
    EXPECT_NEAR(v0[1], 0, kTolerance);
    EXPECT_NEAR(v0[2], 2, kTolerance);

    // A vertex on the axis has no radius, and one at infinity has no position, so both are
    // refused.
    EXPECT_EQ(PlaneSubsets::regularPolygonByAxisAndPoint(&square, axis, point3(0, 0, 7, 1), plane, *subset, p), 0);
    EXPECT_EQ(PlaneSubsets::regularPolygonByAxisAndPoint(&square, axis, point3(1, 0, 0, 0), plane, *subset, p), 0);
}

TEST_F(SectorsAndHalfPlanes, SectorIsTheConvexAngleAtTheApex)
{
    // The apex is (1, 1), and the rays leave it along (1, -1) and (-1, 2). A point is inside when
    // its offset from the apex is a sum of these with no negative factor. (1, 7) has offset (0,
    // 6), with factors 6 and 6; (0, 0) has (-1, -1), with factors -3 and -2.
    const Point3 apex = point3(2, 2, 0, 2), b = point3(2, 0, 0, 1), c = point3(0, 3, 0, 1);
    // Swapping the two ray points must give the same region, since the sector is the angle below
    // 180° and does not depend on their order.
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "b and c swapped" : "b then c");
        Subset subset;
        Plane3 plane;
        ASSERT_TRUE(PlaneSubsets::sectorByThreePoints(apex, swapped ? c : b, swapped ? b : c, plane, *subset, p));
        struct Probe {
            double x, y;
            bool inside;
        };
        // The rays run on past the points that define them: (3, -1) lies beyond b and still
        // belongs to the border.
        const Probe probes[] = {{2, 2, true},   {50, 30, true}, {1.5, 1.5, true}, {0.5, 1.5, false}, {0, 0, false},
                                {-5, 3, false}, {3, -2, false}, {1, 7, true},     {7, 1, true},
                                // The border: the apex and points of both rays.
                                {1, 1, true},   {3, -1, true},  {0.5, 2, true},   {-1, 5, true}};
        for (const Probe& probe : probes)
            EXPECT_EQ(holds(plane, *subset, probe.x, probe.y, 0), probe.inside) << probe.x << ", " << probe.y;
    }
}

TEST_F(SectorsAndHalfPlanes, HalfPlaneIsTheSideOfThePoint)
{
    const Line3 xAxis = line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1));
    for (const double side : {1.0, -1.0}) {
        Subset subset;
        Plane3 plane;
        ASSERT_TRUE(PlaneSubsets::halfPlaneByLineAndPoint(xAxis, point3(0, side, 0, 1), plane, *subset, p));
        // The probes go far along the line and up to 40 away from it, as the region is unbounded
        // in both directions. The line itself must count as inside for either side.
        for (const double x : {-100.0, 0.0, 3.0}) {
            EXPECT_TRUE(holds(plane, *subset, x, side * 0.5, 0));
            EXPECT_TRUE(holds(plane, *subset, x, side * 40, 0));
            EXPECT_FALSE(holds(plane, *subset, x, -side * 0.5, 0));
            EXPECT_TRUE(holds(plane, *subset, x, 0, 0)) << "the bounding line belongs to the half-plane";
        }
    }
}

// Whatever the subset held, the sector and half-plane start again from full faces, and no
// polygon kind or vertex is left to mislead the readers.
TEST_F(SectorsAndHalfPlanes, RebuildReplacesWhatTheSubsetHeld)
{
    Subset subset;
    Plane3 plane;
    const MKRegularPolygonSymbol star{5, 2};
    // The star comes first so that the subset holds records and a region which the sector has to
    // replace.
    ASSERT_EQ(onZ0(star, plane, *subset), 5);
    ASSERT_TRUE(PlaneSubsets::sectorByThreePoints(point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(0, 1, 0, 1), plane,
                                                  *subset, p));
    // This point is in the empty centre of the {5/2}, and (10, 10) is far outside it, so both can
    // be inside only if the star's region is gone.
    EXPECT_TRUE(holds(plane, *subset, 0.05, 0.05, 0));
    EXPECT_TRUE(holds(plane, *subset, 10, 10, 0));
    EXPECT_FALSE(holds(plane, *subset, -0.05, 0.05, 0));
    EXPECT_EQ(subset->subsetKind, kMKSubplaneSector);
    EXPECT_EQ(subset->vertexRecordCount, 0);
    // The star is built again so that the half-plane also starts from a subset holding a polygon
    // and not from the sector.
    ASSERT_EQ(onZ0(star, plane, *subset), 5);
    ASSERT_TRUE(PlaneSubsets::halfPlaneByLineAndPoint(line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1)),
                                                      point3(0, -1, 0, 1), plane, *subset, p));
    EXPECT_TRUE(holds(plane, *subset, 5, -5, 0));
    EXPECT_EQ(subset->subsetKind, kMKSubplaneHalfPlane);
    EXPECT_EQ(subset->vertexRecordCount, 0);
    // Each face must be back to its full range in u from -1 to 1, not just the one that held the
    // star.
    for (const auto& face : subset->faceTriangulations) {
        EXPECT_EQ(face->umin, -1);
        EXPECT_EQ(face->umax, 1);
    }
}

TEST_F(SectorsAndHalfPlanes, DegenerateInputsAreRefused)
{
    Subset subset;
    Plane3 plane;
    const Point3 o = point3(0, 0, 0, 1), x = point3(1, 0, 0, 1), y = point3(0, 1, 0, 1);
    // Collinear points span no angle. The next two calls fail because a ray point or the apex has
    // weight 0 and so is not a finite point.
    EXPECT_FALSE(PlaneSubsets::sectorByThreePoints(o, x, point3(3, 0, 0, 1), plane, *subset, p));
    EXPECT_FALSE(PlaneSubsets::sectorByThreePoints(o, x, point3(0, 1, 0, 0), plane, *subset, p));
    EXPECT_FALSE(PlaneSubsets::sectorByThreePoints(point3(1, 1, 0, 0), x, y, plane, *subset, p));
    const Line3 xAxis = line3(o, x);
    // (5, 0, 0) is on the bounding line and selects no side; the point at infinity in the next
    // call is refused too.
    EXPECT_FALSE(PlaneSubsets::halfPlaneByLineAndPoint(xAxis, point3(5, 0, 0, 1), plane, *subset, p));
    EXPECT_FALSE(PlaneSubsets::halfPlaneByLineAndPoint(xAxis, point3(0, 1, 0, 0), plane, *subset, p));
    // Both points have weight 0, so this is the line at infinity, which does not divide the finite
    // plane into two sides.
    const Line3 atInfinity = line3(point3(1, 0, 0, 0), point3(0, 1, 0, 0));
    EXPECT_FALSE(PlaneSubsets::halfPlaneByLineAndPoint(atInfinity, y, plane, *subset, p));
}
