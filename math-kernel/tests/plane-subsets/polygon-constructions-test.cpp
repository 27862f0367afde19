/*
 * Checks the construction of polygons from lists of points, calling PlaneSubsets directly instead
 * of the exported functions. A table of named cases gives the points with the expected kind and
 * symbol, and build turns such a list into a plane and a subset. The tests then compare the stored
 * records and the triangulation with the points, probe the filled region, and rebuild a subset
 * that is already in use. Some tests look up their case by name, so renaming a case means changing
 * those tests too.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plane-subsets/plane-subset-test-support.h"

using namespace plane_subset_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The kind is the expected return value: 0 for refused points, 3 for three points, 4 for longer
// outlines without crossing or notch, and 5 for those with one. The symbol is {0, 0} when the
// polygon is not regular.
struct PolygonCase {
    std::string name;
    std::vector<Point3> points;
    int kind;
    MKRegularPolygonSymbol symbol;
};

// The n points of a regular polygon of the plane z = 1, taken every step-th vertex.
std::vector<Point3> regular(int n, int step, double radius = 2)
{
    std::vector<Point3> points;
    for (int i = 0; i < n; ++i) {
        // For n = 5 and step = 2 the angles are 0°, 144°, 288°, 72° and 216°, which draws a
        // pentagram. The centre (1, -3, 1) keeps the figure away from the origin, so an offset
        // lost in a conversion shows up.
        const double a = 2 * kPi * i * step / n;
        points.push_back(point3(radius * std::cos(a) + 1, radius * std::sin(a) - 3, 1, 1));
    }
    return points;
}

std::vector<PolygonCase> polygonCases()
{
    const Point3 o = point3(0, 0, 0, 1), x = point3(1, 0, 0, 1), y = point3(0, 1, 0, 1), xy = point3(1, 1, 0, 1);
    // Weights matter when reading these points. (4, 0, 0, 2) is (2, 0, 0), which is collinear with
    // the first two; (2, 0, 0, 2) and (-3, -3, 0, -3) are the square's corners (1, 0, 0) and (1,
    // 1, 0). An extra point in the middle of a side, or a repeated corner, still builds, but the
    // polygon no longer counts as regular.
    return {
        {"two points", {o, x}, 0, {0, 0}},
        {"three collinear points", {o, x, point3(4, 0, 0, 2)}, 0, {0, 0}},
        {"a point at infinity", {o, x, point3(0, 1, 0, 0)}, 0, {0, 0}},
        {"four points off one plane", {o, x, y, point3(0, 0, 1, 1)}, 0, {0, 0}},
        {"unit square", {o, x, xy, y}, 4, {4, 1}},
        {"unit square, weights other than 1", {o, point3(2, 0, 0, 2), point3(-3, -3, 0, -3), y}, 4, {4, 1}},
        {"bow-tie", {o, xy, x, y}, 5, {0, 0}},
        {"pentagram", regular(5, 2), 5, {5, 2}},
        {"regular hexagon", regular(6, 1), 4, {6, 1}},
        {"square with a straight corner", {o, point3(0.5, 0, 0, 1), x, xy, y}, 4, {0, 0}},
        {"equilateral triangle", regular(3, 1), 3, {3, 1}},
        {"right triangle", {o, x, y}, 3, {0, 0}},
        {"triangle with a repeated corner", {o, x, x, y}, 4, {0, 0}},
        {"L-shape", {o, point3(2, 0, 0, 1), point3(2, 1, 0, 1), xy, point3(1, 2, 0, 1), point3(0, 2, 0, 1)}, 5, {0, 0}},
    };
}

// The name must be present, since the iterator is dereferenced at once. The result refers into the
// given vector and is valid only as long as that vector.
const PolygonCase& caseNamed(const std::vector<PolygonCase>& cases, const std::string& name)
{
    return *std::find_if(cases.begin(), cases.end(), [&](const PolygonCase& c) { return c.name == name; });
}

class PolygonConstructions : public PlaneSubsetTest {};

// The construction takes an array of pointers, so the addresses of the caller's points are
// collected first; the points must stay in place during the call. The result is the kind, with 0
// for refused points.
int build(const std::vector<Point3>& points, Plane3& plane, PolygonalSurfaceSubset& subset,
          MKRegularPolygonSymbol* symbol)
{
    std::vector<const Point3*> pointers;
    for (const Point3& point : points)
        pointers.push_back(&point);
    return PlaneSubsets::polygonByNPoints(static_cast<int>(points.size()), pointers.data(), plane, subset, symbol, p);
}

} // namespace

TEST_F(PolygonConstructions, KindsAndRegularSymbols)
{
    for (const PolygonCase& c : polygonCases()) {
        SCOPED_TRACE(c.name);
        Subset subset;
        Plane3 plane;
        MKRegularPolygonSymbol symbol{-7, -7};
        ASSERT_EQ(build(c.points, plane, *subset, &symbol), c.kind);
        if (c.kind == 0) {
            EXPECT_EQ(symbol.p, -7) << "a failed polygon leaves the symbol alone";
            continue;
        }
        EXPECT_EQ(symbol.p, c.symbol.p);
        EXPECT_EQ(symbol.q, c.symbol.q);
        // The stored kind is 5 for each polygon built from points, whichever of 3, 4 or 5 was
        // returned. Regular polygon constructions store the returned kind instead.
        EXPECT_EQ(subset->subsetKind, 5);
    }
}

// What every built polygon leaves: a plane through its points whose face 2 maps the vertex
// records onto them, a normal along e1 × e2, empty outer faces and face 2 ids in vertex order.
TEST_F(PolygonConstructions, PlaneRecordsAndTriangulationAgreeWithThePoints)
{
    for (const PolygonCase& c : polygonCases()) {
        if (c.kind == 0)
            continue;
        SCOPED_TRACE(c.name);
        Subset subset;
        Plane3 plane;
        ASSERT_EQ(build(c.points, plane, *subset, nullptr), c.kind);
        const int n = static_cast<int>(c.points.size());
        // There is one record for each given point, so the triangle with a repeated corner has
        // four.
        ASSERT_EQ(subset->vertexRecordCount, n);
        for (int i = 0; i < n; ++i) {
            const Point3& expected = c.points[static_cast<std::size_t>(i)];
            const auto& record = subset->vertexRecords[i];
            EXPECT_EQ(record.type, 0);
            EXPECT_EQ(record.face, 2);
            const auto x = pointAt(plane, 2, record.u, record.v);
            EXPECT_NEAR(x[0], expected.x / expected.w, kTolerance);
            EXPECT_NEAR(x[1], expected.y / expected.w, kTolerance);
            EXPECT_NEAR(x[2], expected.z / expected.w, kTolerance);
            const double* k = plane.coefficients;
            // The plane equation is applied to the undivided coordinates, which works for any
            // weight, including the negative one in the table.
            EXPECT_NEAR(k[0] * expected.x + k[1] * expected.y + k[2] * expected.z + k[3] * expected.w, 0, kTolerance);
        }
        double normal[3];
        mk::BasicLinearAlgebra::cross3(plane.points[0], 1, plane.points[1], 1, normal, 1);
        // Only the sign is tested: the cross product must point to the same side as the plane's
        // normal, whatever its length.
        EXPECT_GT(normal[0] * plane.coefficients[0] + normal[1] * plane.coefficients[1]
                      + normal[2] * plane.coefficients[2],
                  0);
        EXPECT_EQ(insideTriangles(*subset->faceTriangulations[0]), 0);
        EXPECT_EQ(insideTriangles(*subset->faceTriangulations[1]), 0);
        for (auto* vertex = subset->faceTriangulations[2]->vertexList; vertex; vertex = vertex->next) {
            // Vertices with a negative id have no record and are passed over. The assertion after
            // this keeps the id within the array before it is used as an index.
            if (vertex->id < 0)
                continue;
            ASSERT_LT(vertex->id, n);
            const auto& record = subset->vertexRecords[vertex->id];
            // The comparison is exact: a triangulation vertex must carry the very u and v of its
            // record, not values that are merely close.
            EXPECT_EQ(vertex->u, record.u);
            EXPECT_EQ(vertex->v, record.v);
            EXPECT_TRUE(vertex->flags & mk::Triangulation::kPolygonVertex);
        }
    }
}

// The even-odd fill: a bow-tie is its two triangles, a pentagram its five points without the
// central pentagon, an L-shape its notch excluded.
TEST_F(PolygonConstructions, RegionFollowsTheEvenOddRule)
{
    struct Probe {
        double x, y, z;
        bool inside;
    };
    // The outline crosses itself at (0.5, 0.5), which leaves a triangle on the left and one on the
    // right. The points below and above the crossing are therefore outside, while the corner (0,
    // 0) belongs to the region.
    const std::vector<Probe> bowTie{
        {0.2, 0.5, 0, true}, {0.8, 0.5, 0, true}, {0.5, 0.2, 0, false}, {0.5, 0.8, 0, false}, {0, 0, 0, true}};
    // Tips and centre of regular(5, 2): centre (1, -3, 1), radius 2.
    const double tip = 2 * 0.9;
    // At 1.8 from the centre a probe is inside a tip, since the tips reach 2 and the central
    // pentagon no more than about 0.76. The centre and (1.1, -3.1) fall in that pentagon, which
    // the outline goes round twice.
    const std::vector<Probe> pentagram{
        {1 + tip, -3, 1, true},
        {1 + tip * std::cos(2 * kPi / 5), -3 + tip * std::sin(2 * kPi / 5), 1, true},
        {1, -3, 1, false},
        {1.1, -3.1, 1, false},
        {1 + 3, -3, 1, false},
    };
    // (1.5, 1.5) lies in the notch, and (2, 0.5) on the right side shows that the border is
    // included.
    const std::vector<Probe> lShape{{0.5, 0.5, 0, true}, {1.5, 0.5, 0, true}, {0.5, 1.5, 0, true},
                                    {1.5, 1.5, 0, false}, {2, 0.5, 0, true}};
    const auto cases = polygonCases();
    const std::vector<std::pair<std::string, std::vector<Probe>>> probes{
        {"bow-tie", bowTie}, {"pentagram", pentagram}, {"L-shape", lShape}};
    for (const auto& [name, list] : probes) {
        SCOPED_TRACE(name);
        const PolygonCase& c = caseNamed(cases, name);
        Subset subset;
        Plane3 plane;
        ASSERT_EQ(build(c.points, plane, *subset, nullptr), c.kind);
        for (const Probe& probe : list)
            EXPECT_EQ(holds(plane, *subset, probe.x, probe.y, probe.z), probe.inside)
                << "(" << probe.x << ", " << probe.y << ", " << probe.z << ")";
    }
}

TEST_F(PolygonConstructions, TriangleIsThePolygonOfThreePoints)
{
    // The triangle stands in the plane x = 0, where y/3 + z/2 is at most 1 inside it. (0.5, 0.5)
    // gives about 0.42 and (2, 2) about 1.67. The point (0, 6, 0) used further down is on the line
    // through a and b.
    const Point3 a = point3(0, 0, 0, 1), b = point3(0, 3, 0, 1), c = point3(0, 0, 2, 1);
    Subset subset;
    Plane3 plane;
    MKRegularPolygonSymbol symbol{9, 9};
    ASSERT_TRUE(PlaneSubsets::triangleByThreePoints(a, b, c, plane, *subset, &symbol, p));
    EXPECT_EQ(symbol.p, 0);
    EXPECT_TRUE(holds(plane, *subset, 0, 0.5, 0.5));
    EXPECT_FALSE(holds(plane, *subset, 0, 2, 2));
    EXPECT_FALSE(PlaneSubsets::triangleByThreePoints(a, b, point3(0, 6, 0, 1), plane, *subset, nullptr, p));
}

// A subset that held a longer polygon keeps its record array and reuses it.
TEST_F(PolygonConstructions, RebuildingReusesTheSubset)
{
    Subset subset;
    Plane3 plane;
    ASSERT_EQ(build(regular(6, 1), plane, *subset, nullptr), 4);
    // The address is kept to show that the shorter polygon uses the same array: the count drops to
    // 3 while the capacity stays at 6.
    const auto* records = subset->vertexRecords;
    ASSERT_EQ(build(caseNamed(polygonCases(), "right triangle").points, plane, *subset, nullptr), 3);
    EXPECT_EQ(subset->vertexRecords, records);
    EXPECT_EQ(subset->vertexRecordCount, 3);
    EXPECT_EQ(subset->vertexRecordCapacity, 6);
    // Both probes concern the new right triangle, whose hypotenuse is x + y = 1, so the hexagon's
    // region must be gone.
    EXPECT_TRUE(holds(plane, *subset, 0.2, 0.2, 0));
    EXPECT_FALSE(holds(plane, *subset, 0.8, 0.8, 0));
}
