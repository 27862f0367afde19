/*
 * Checks the exported plane subset functions by the integer they return and the values they write.
 * Objects owned by the tests are passed as typed handles, and the outputs are then read straight
 * from those objects. Before a test body runs, the fixture starts the kernel and builds a right
 * triangle with its plane; the tests measure, pick, project onto, draw, clip or reset it, or build
 * further regions in the same plane. Return values need care: the queries answer 1 on success and
 * 0 when there is nothing to report, while resetting, drawing and clipping answer 0 on success. A
 * bad argument gives -1 in both groups.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/scalar.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-graphic-device.h"
#include "kx3mk/mk-plane-subsets.h"
#include "kx3mk/mk-transformations.h"
#include "plane-subsets/plane-subset-test-support.h"
#include "subsets/curve-subset.h"

using namespace plane_subset_test;

namespace {

// The caller has to name the handle type, as it cannot be deduced from the argument. Nothing is
// handed over: the test keeps the object and reads results from it, such as real.value after an
// area call.
template <class Handle>
Handle* handle(mk::Object& value)
{
    return mk::toHandle<Handle>(&value);
}

sMKPoint3* handle(Point3& point)
{
    // The explicit type picks the template above. A plain handle(point) would choose this overload
    // again and recurse without end.
    return handle<sMKPoint3>(point);
}

// The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) through the exported construction.
class PlaneSubsetInterface : public PlaneSubsetTest {
protected:
    void SetUp() override
    {
        // The base comes first because the calls below need a running kernel. A failed assertion
        // in SetUp also keeps the test body from running on a half-built triangle.
        PlaneSubsetTest::SetUp();
        triangle.handle.reset(MKCreatePlaneSubset3());
        // The result 3 is the kind of a polygon of three points. The same call fills plane and
        // symbol, which the tests read later.
        ASSERT_EQ(MKGetTriangleByThreePoints3(handle(a), handle(b), handle(c), handle<sMKPlane3>(plane),
                                              triangle.handle.get(), &symbol),
                  3);
    }

    // Subsets are destroyed while the kernel still runs.
    void TearDown() override
    {
        // The member's own destructor would run after the base TearDown. Resetting here leaves it
        // a null handle, for which unique_ptr does nothing.
        triangle.handle.reset();
        PlaneSubsetTest::TearDown();
    }

    // Coordinates are homogeneous, with the weight last, so the corners are the first three
    // numbers divided by the fourth.
    Point3 a = point3(0, 0, 0, 1), b = point3(1, 0, 0, 1), c = point3(0, 1, 0, 1);
    Plane3 plane;
    // Members are constructed before SetUp runs, so the subset starts with no handle instead of
    // asking the kernel for one too early.
    Subset triangle{nullptr};
    // The -1 values show whether the construction wrote the symbol, since an irregular triangle is
    // expected to give zeros.
    MKRegularPolygonSymbol symbol{-1, -1};
    mk::Real real;

    sMKPlane3* planeHandle() { return handle<sMKPlane3>(plane); }
    sMKReal* realHandle() { return handle<sMKReal>(real); }

    // Returns the vertex divided by its weight. The output starts with weight 0, so a call that
    // writes nothing yields 0/0, and the resulting NaN fails the comparisons in the caller. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    std::array<double, 3> vertex(int index)
    {
        Point3 out = point3(0, 0, 0, 0);
        EXPECT_EQ(MKGetSubplaneVertex3(planeHandle(), triangle.handle.get(), index, handle(out)), 1);
        return {out.x / out.w, out.y / out.w, out.z / out.w};
    }
};

// A ray from height 5 straight down, so it meets the plane z = 0 at (x, y, 0). The inner record
// holds the addresses of the two arrays in the same object; a copied Ray would still point at the
// arrays of the original.
struct Ray {
    double origin[3];
    double direction[3];
    sMKPickingRay ray{origin, direction, 1e300, 0};

    Ray(double x, double y)
        : origin{x, y, 5}
        , direction{0, 0, -1}
    {
    }
};

// Counts the triangle records sent to a graphic device. The callback is static so that it converts
// to a plain function pointer, and it finds its recorder through the context pointer stored in the
// device.
struct Recorder {
    int triangles = 0;
    static void process(void* context, const MKGraphicDeviceData* record)
    {
        if (record->kind == 1 && record->type == 3)
            ++static_cast<Recorder*>(context)->triangles;
    }
};

// Takes a snapshot of the flags of edges and vertices, face by face in list order. Comparing two
// snapshots shows a changed flag, and also an added or removed element, because the length then
// differs.
std::vector<int> edgeFlags(const PolygonalSurfaceSubset& subset)
{
    std::vector<int> flags;
    for (const auto& face : subset.faceTriangulations) {
        for (auto* e = face->edgeList; e; e = e->next)
            flags.push_back(e->flags);
        for (auto* v = face->vertexList; v; v = v->next)
            flags.push_back(v->flags);
    }
    return flags;
}

} // namespace

TEST_F(PlaneSubsetInterface, TriangleMeasuresAndVertices)
{
    // The sides 1, √2 and 1 are not equal, so the triangle is not regular and the symbol is {0,
    // 0}, not the -1 values it started with.
    EXPECT_EQ(symbol.p, 0);
    EXPECT_EQ(symbol.q, 0);
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), triangle.handle.get(), 0, realHandle()), 1);
    EXPECT_NEAR(real.value, 0.5, kTolerance);
    EXPECT_EQ(MKGetLengthOfSubplane3(planeHandle(), triangle.handle.get(), realHandle()), 1);
    // The perimeter is the two legs of length 1 plus the hypotenuse √(1 + 1).
    EXPECT_NEAR(real.value, 2 + std::sqrt(2.0), kTolerance);
    int count = -1;
    EXPECT_EQ(MKGetNumberOfSubplaneVertices3(planeHandle(), triangle.handle.get(), &count), 1);
    EXPECT_EQ(count, 3);

    const std::array<double, 3> corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Vertex numbers wrap round in both directions. For -7, the C++ remainder is -1; adding 3
    // gives 2, so the expected corner is (0, 1, 0). Without the added 3 the negative remainder
    // would index before the array.
    for (int index = -7; index <= 7; ++index) {
        const auto x = vertex(index);
        const auto& expected = corners[((index % 3) + 3) % 3];
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(x[i], expected[i], kTolerance) << "index " << index;
    }
    // 2147483647 is 3 · 715827882 + 1, so it names corner 1. Adding 3 to the index before taking
    // the remainder would overflow an int here.
    const auto far = vertex(2147483647);
    EXPECT_NEAR(far[0], corners[1][0], kTolerance);

    // The box starts inside out, so bounds that are left unwritten fail the checks. The triangle
    // reaches from 0 to 1 in x and y and is flat in z.
    double min[3] = {9, 9, 9}, max[3] = {-9, -9, -9};
    EXPECT_EQ(MKGetSubplaneXYZBoundingBox(planeHandle(), triangle.handle.get(), min, max), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(min[i], 0, kTolerance);
        EXPECT_NEAR(max[i], i < 2 ? 1 : 0, kTolerance);
    }
}

TEST_F(PlaneSubsetInterface, CoordinatesOfTheFirstVertices)
{
    // The value 7 marks a point that has not been written.
    Point3 points[4] = {point3(7, 7, 7, 7), point3(7, 7, 7, 7), point3(7, 7, 7, 7), point3(7, 7, 7, 7)};
    sMKPoint3* handles[4] = {handle(points[0]), handle(points[1]), handle(points[2]), handle(points[3])};
    // More vertices than the triangle has, or a negative count, is refused before anything is
    // written. A count of 0 succeeds and also leaves the outputs alone.
    EXPECT_EQ(MKGetCoordinatesOfSubplaneVertices3(4, planeHandle(), triangle.handle.get(), handles), 0);
    EXPECT_EQ(MKGetCoordinatesOfSubplaneVertices3(-1, planeHandle(), triangle.handle.get(), handles), 0);
    EXPECT_EQ(points[0].x, 7);
    EXPECT_EQ(MKGetCoordinatesOfSubplaneVertices3(0, planeHandle(), triangle.handle.get(), handles), 1);
    EXPECT_EQ(points[0].x, 7);
    ASSERT_EQ(MKGetCoordinatesOfSubplaneVertices3(3, planeHandle(), triangle.handle.get(), handles), 1);
    EXPECT_NEAR(points[1].x, 1, kTolerance);
    EXPECT_NEAR(points[2].y, 1, kTolerance);
    EXPECT_EQ(points[2].w, 1);

    // A null entry in the middle gives -1, but the outputs are filled in order: points[0] has
    // already changed from 7 to 0. Callers cannot take -1 to mean that nothing was written.
    sMKPoint3* broken[3] = {handle(points[0]), nullptr, handle(points[2])};
    points[0] = point3(7, 7, 7, 7);
    EXPECT_EQ(MKGetCoordinatesOfSubplaneVertices3(3, planeHandle(), triangle.handle.get(), broken), -1);
    EXPECT_NEAR(points[0].x, 0, kTolerance) << "outputs before the bad handle are written";
}

TEST_F(PlaneSubsetInterface, SidesByNumberAndNearestElements)
{
    Line3 line;
    mk::CurveSubset side(*mk::gLineTopology);
    // Side 1 runs from vertex 1 to vertex 2, so both b and c must lie on the returned line.
    EXPECT_EQ(MKGetSubplaneEdge3(planeHandle(), triangle.handle.get(), 1, handle<sMKLine3>(line),
                                 handle<sMKLineSubset3>(side)),
              2);
    EXPECT_TRUE(LS::isPointOnLine(b, line, p));
    EXPECT_TRUE(LS::isPointOnLine(c, line, p));
    // Unlike vertex numbers, side numbers do not wrap: -1 and 3 are refused.
    for (int index : {-1, 3})
        EXPECT_EQ(MKGetSubplaneEdge3(planeHandle(), triangle.handle.get(), index, handle<sMKLine3>(line),
                                     handle<sMKLineSubset3>(side)),
                  0);

    struct Case {
        Point3 first, second;
        int result, edge;
    };
    // The expected side joins the vertices nearest to the two points. In the first case (0.05,
    // 0.9) is nearest to vertex 2 and (0.01, 0.02) to vertex 0, which gives side 2. In the third,
    // (-3, 4) is about 4.24 from vertex 2 and 5 from vertex 0, so with vertex 1 it gives side 1.
    // Two points near the same vertex give result 0 and side -1, while a point at infinity gives 0
    // and leaves the output at 99.
    const Case cases[] = {
        {point3(0.05, 0.9, 0, 1), point3(0.01, 0.02, 0, 1), 1, 2},
        {point3(0.1, 0, 0, 1), point3(0.8, 0.1, 0, 1), 1, 0},
        {point3(0.9, 0.1, 0, 1), point3(-3, 4, 0, 1), 1, 1},
        {point3(0.1, 0, 0, 1), point3(0, 0.1, 0, 1), 0, -1},
        {point3(1, 0, 0, 0), point3(0, 0.1, 0, 1), 0, 99},
    };
    for (const Case& k : cases) {
        int edge = 99;
        Point3 first = k.first, second = k.second;
        EXPECT_EQ(MKGetNearestSubplaneEdge3(planeHandle(), triangle.handle.get(), handle(first), handle(second), &edge),
                  k.result);
        EXPECT_EQ(edge, k.edge);
    }

    // Divided by its weight the point is (1, -0.5, 0), at distance 0.5 from vertex 1 and about
    // 1.12 from vertex 0.
    Point3 near1 = point3(2, -1, 0, 2);
    int vertex = 99;
    EXPECT_EQ(MKGetNearestSubplaneVertex3(planeHandle(), triangle.handle.get(), handle(near1), &vertex), 1);
    EXPECT_EQ(vertex, 1);
    EXPECT_EQ(MKGetNearestSubplaneVertex3(planeHandle(), triangle.handle.get(), handle(near1), nullptr), -1);
    EXPECT_EQ(MKGetNearestSubplaneEdge3(planeHandle(), triangle.handle.get(), handle(near1), handle(near1), nullptr), -1);
}

TEST_F(PlaneSubsetInterface, PickingVerticesAndSides)
{
    int index = 42;
    // The third argument selects what is picked: 1 a vertex, 2 a side, and 3 is refused. With no
    // ray both valid choices answer 0, but the index becomes -1 for sides and 0 for vertices, so
    // the return value has to be tested before the index is used.
    EXPECT_EQ(MKPickSubplaneElement3(planeHandle(), triangle.handle.get(), 3, nullptr, &index), -1);
    EXPECT_EQ(MKPickSubplaneElement3(planeHandle(), triangle.handle.get(), 2, nullptr, &index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(MKPickSubplaneElement3(planeHandle(), triangle.handle.get(), 1, nullptr, &index), 0);
    EXPECT_EQ(index, 0);

    // The ray is vertical, so its distance from vertex 2 at (0, 1, 0) is that of (0.02, 0.97) in
    // the plane: offsets 0.02 and 0.03, about 0.036. The pick stores it in the ray record.
    Ray nearVertex2(0.02, 0.97);
    ASSERT_EQ(MKPickSubplaneElement3(planeHandle(), triangle.handle.get(), 1, &nearVertex2.ray, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_NEAR(nearVertex2.ray.distance, std::hypot(0.02, 0.03), kTolerance);

    const std::vector<int> before = edgeFlags(*triangle);
    struct Case {
        double x, y;
        int side;
    };
    // Points outside and inside the triangle both pick the nearest side. (0.6, 0.5) lies 0.1/√2
    // beyond the hypotenuse, so side 1; the inner point (0.2, 0.1) is 0.1 from side 0 and 0.2 from
    // side 2, so side 0.
    for (const Case& k : {Case{0.5, -0.1, 0}, Case{0.6, 0.5, 1}, Case{-0.2, 0.3, 2}, Case{0.2, 0.1, 0}}) {
        Ray ray(k.x, k.y);
        // Ray and index are fresh in each round, so neither a distance nor a side from the round
        // before can affect the result.
        index = 42;
        ASSERT_EQ(MKPickSubplaneElement3(planeHandle(), triangle.handle.get(), 2, &ray.ray, &index), 1);
        EXPECT_EQ(index, k.side) << k.x << ", " << k.y;
    }
    EXPECT_EQ(edgeFlags(*triangle), before) << "picking a side leaves the subset as it was";

    // A new subset is the full plane and offers neither sides nor vertices to pick, so both
    // requests answer 0.
    Subset full;
    Ray ray(0.5, -0.1);
    EXPECT_EQ(MKPickSubplaneElement3(planeHandle(), full.handle.get(), 2, &ray.ray, &index), 0);
    EXPECT_EQ(MKPickSubplaneElement3(planeHandle(), full.handle.get(), 1, &ray.ray, &index), 0);
}

TEST_F(PlaneSubsetInterface, MembershipAndProjection)
{
    struct Case {
        double x, y;
        bool inside;
        double px, py;
    };
    // Points inside or on the border stay where they are. (1, 1) drops onto the middle of the
    // hypotenuse. (3, -2) satisfies x + y = 1 but lies beyond the end of that side, so it is held
    // at the corner (1, 0).
    const Case cases[] = {
        {0.2, 0.3, true, 0.2, 0.3}, {0, 0, true, 0, 0},         {0.5, 0, true, 0.5, 0},
        {1, 1, false, 0.5, 0.5},    {-1, 0.5, false, 0, 0.5},   {3, -2, false, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << ", " << k.y);
        mk::PointOnPlaneRep parameter = parameterOf(plane, k.x, k.y, 0);
        auto* at = handle<sMKPlaneParameter3>(parameter);
        // Membership has to be asked first, because the projection overwrites the parameter in
        // place.
        EXPECT_EQ(MKIsParameterInPlaneSubset3(at, planeHandle(), triangle.handle.get()), k.inside ? 1 : 0);
        ASSERT_EQ(MKProjectParameterOnPlaneSubset3(at, triangle.handle.get(), planeHandle()), 1);
        double y[3], x[4];
        // The projected parameter is taken back to plane coordinates and then to space, where
        // dividing by the weight allows a comparison with the expected point.
        ASSERT_TRUE(LS::convertTToY(plane, parameter.t, y, p));
        ASSERT_TRUE(LS::convertYToX(plane, y, x, p));
        EXPECT_NEAR(x[0] / x[3], k.px, 1e-6);
        EXPECT_NEAR(x[1] / x[3], k.py, 1e-6);
        // A projected point often lands exactly on a side, so this also requires that border
        // points survive rounding and still count as inside.
        EXPECT_EQ(MKIsParameterInPlaneSubset3(at, planeHandle(), triangle.handle.get()), 1);
    }
    // A point at infinity of a polygon's plane is taken to the centroid of face 2.
    mk::PointOnPlaneRep infinite;
    // The weight 0 makes this a direction in the plane z = 0 and not a point. Membership is
    // expected to be 1 without a projection beforehand.
    const double direction[4] = {1, 1, 0, 0};
    double y[3];
    ASSERT_TRUE(LS::convertXToY(plane, direction, y, p));
    ASSERT_TRUE(LS::convertYToT(plane, y, infinite.t, p));
    EXPECT_EQ(MKIsParameterInPlaneSubset3(handle<sMKPlaneParameter3>(infinite), planeHandle(), triangle.handle.get()),
              1);
}

// A new subset and a subset reset to full are the whole plane: unbounded, however finite the
// corners and sides of their chart squares are, and holding every point, those on the sides of
// the squares included.
TEST_F(PlaneSubsetInterface, FullSubsets)
{
    Subset fresh;
    int count = -1;
    EXPECT_EQ(MKGetNumberOfSubplaneVertices3(planeHandle(), fresh.handle.get(), &count), 1);
    EXPECT_EQ(count, 0);
    // The 5 shows that the output is set to 0 even though the call answers 0 for an unbounded
    // region.
    real.value = 5;
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), fresh.handle.get(), 0, realHandle()), 0);
    EXPECT_EQ(real.value, 0);
    // The same full subset is refused with -1 when the third argument is 1, as is a null subset
    // below.
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), fresh.handle.get(), 1, realHandle()), -1);
    real.value = 5;
    EXPECT_EQ(MKGetLengthOfSubplane3(planeHandle(), fresh.handle.get(), realHandle()), 0);
    EXPECT_EQ(real.value, 0);
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), nullptr, 0, realHandle()), -1);
    double min[3] = {}, max[3] = {};
    EXPECT_EQ(MKGetSubplaneXYZBoundingBox(planeHandle(), fresh.handle.get(), min, max), 0);
    Point3 out;
    EXPECT_EQ(MKGetSubplaneVertex3(planeHandle(), fresh.handle.get(), 0, handle(out)), 0);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{1e6, -3e5}, std::pair{-7.0, 2.0}}) {
        mk::PointOnPlaneRep parameter = parameterOf(plane, x, y, 0);
        EXPECT_EQ(MKIsParameterInPlaneSubset3(handle<sMKPlaneParameter3>(parameter), planeHandle(), fresh.handle.get()),
                  1);
    }

    // Weights with two largest magnitudes alike put the point on a side of a chart square.
    for (const auto& Y : {std::array<double, 3>{1, 0, 1}, std::array<double, 3>{-2, 2, 1},
                          std::array<double, 3>{0.5, -1, 1}}) {
        mk::PointOnPlaneRep parameter;
        ASSERT_TRUE(LS::convertYToT(plane, Y.data(), parameter.t, p));
        EXPECT_EQ(MKIsParameterInPlaneSubset3(handle<sMKPlaneParameter3>(parameter), planeHandle(), fresh.handle.get()),
                  1)
            << Y[0] << ", " << Y[1] << ", " << Y[2];
    }

    // Here 0 means success, unlike the area and length calls below, where 0 reports that the
    // region has no finite measure.
    ASSERT_EQ(MKSetToFullPlaneSubset3(triangle.handle.get()), 0);
    real.value = 5;
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), triangle.handle.get(), 0, realHandle()), 0);
    EXPECT_EQ(real.value, 0);
    EXPECT_EQ(MKGetLengthOfSubplane3(planeHandle(), triangle.handle.get(), realHandle()), 0);
    // The reset subset still reports the three vertices of the triangle, while a new one reports
    // none. The vertex count therefore does not tell whether a subset is full.
    EXPECT_EQ(MKGetNumberOfSubplaneVertices3(planeHandle(), triangle.handle.get(), &count), 1);
    EXPECT_EQ(count, 3);

    // The answers are the same on a plane given by its equation z = 0 instead of one filled in by
    // a construction.
    Plane3 z0 = plane3(0, 0, 1, 0);
    EXPECT_EQ(MKGetAreaOfSubplane3(handle<sMKPlane3>(z0), fresh.handle.get(), 0, realHandle()), 0);
    EXPECT_EQ(MKGetLengthOfSubplane3(handle<sMKPlane3>(z0), fresh.handle.get(), realHandle()), 0);
}

TEST_F(PlaneSubsetInterface, SectorsAndHalfPlanesAreUnbounded)
{
    Point3 apex = point3(0, 0, 0, 1), x = point3(1, 0, 0, 1), y = point3(0, 1, 0, 1);
    Subset region;
    // The result 2 marks a sector. It has neither a finite area nor a finite border, so both
    // measures answer 0.
    ASSERT_EQ(MKGetSectorByThreePoints3(handle(apex), handle(x), handle(y), planeHandle(), region.handle.get()), 2);
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), region.handle.get(), 0, realHandle()), 0);
    EXPECT_EQ(MKGetLengthOfSubplane3(planeHandle(), region.handle.get(), realHandle()), 0);
    // This point is on the line through the apex and x, so the three points span no angle and the
    // construction answers 0.
    Point3 on = point3(2, 0, 0, 1);
    EXPECT_EQ(MKGetSectorByThreePoints3(handle(apex), handle(x), handle(on), planeHandle(), region.handle.get()), 0);

    Line3 xAxis = line3(apex, x);
    ASSERT_EQ(MKGetHalfPlaneByLineAndPoint3(handle<sMKLine3>(xAxis), handle(y), planeHandle(), region.handle.get()), 1);
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), region.handle.get(), 0, realHandle()), 0);
    // A point on the bounding line selects neither side, so there is no half-plane to build.
    EXPECT_EQ(MKGetHalfPlaneByLineAndPoint3(handle<sMKLine3>(xAxis), handle(on), planeHandle(), region.handle.get()), 0);
}

TEST_F(PlaneSubsetInterface, PolygonAndRegularPolygonConstructions)
{
    Point3 square[4] = {point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(1, 1, 0, 1), point3(0, 1, 0, 1)};
    const sMKPoint3* corners[4] = {handle(square[0]), handle(square[1]), handle(square[2]), handle(square[3])};
    Subset region;
    MKRegularPolygonSymbol found{-1, -1};
    // The returned 4 is the kind of polygon and not the number of points; a regular hexagon gives
    // 4 as well.
    EXPECT_EQ(MKGetPolygonByNPoints3(4, corners, planeHandle(), region.handle.get(), &found), 4);
    EXPECT_EQ(found.p, 4);
    // Too few points is a geometric failure and answers 0, whereas a negative count or a null
    // corner is a bad argument and answers -1.
    EXPECT_EQ(MKGetPolygonByNPoints3(2, corners, planeHandle(), region.handle.get(), &found), 0);
    EXPECT_EQ(MKGetPolygonByNPoints3(-1, corners, planeHandle(), region.handle.get(), &found), -1);
    const sMKPoint3* broken[3] = {corners[0], nullptr, corners[2]};
    EXPECT_EQ(MKGetPolygonByNPoints3(3, broken, planeHandle(), region.handle.get(), &found), -1);

    Plane3 z0 = plane3(0, 0, 1, 0);
    Point3 centre = point3(0, 0, 0, 1), first = point3(1, 0, 0, 1);
    // {6/2} is two triangles drawn one after the other. Vertices 0, 1 and 2 are at 0°, 120° and
    // 240°, and vertex 3 starts the second triangle at 60°. That is why vertices 1 and 3 are
    // expected at (-0.5, √3/2) and (0.5, √3/2).
    const MKRegularPolygonSymbol star{6, 2};
    ASSERT_EQ(MKGetRegularPolygonOnPlaneByCenterAndPoint3(&star, handle<sMKPlane3>(z0),
                                                          handle(centre), handle(first), planeHandle(),
                                                          region.handle.get()),
              5);
    Point3 out;
    ASSERT_EQ(MKGetSubplaneVertex3(planeHandle(), region.handle.get(), 1, handle(out)), 1);
    EXPECT_NEAR(out.x / out.w, -0.5, kTolerance);
    EXPECT_NEAR(out.y / out.w, std::sqrt(3.0) / 2, kTolerance);
    ASSERT_EQ(MKGetSubplaneVertex3(planeHandle(), region.handle.get(), 3, handle(out)), 1);
    EXPECT_NEAR(out.x / out.w, 0.5, kTolerance);
    EXPECT_NEAR(out.y / out.w, std::sqrt(3.0) / 2, kTolerance);

    // A hundred million vertices is more than the constructions accept, and both of them refuse it
    // with 0. The pentagon that follows shows that the region can still be built afterwards.
    const MKRegularPolygonSymbol huge{100000000, 1};
    EXPECT_EQ(MKGetRegularPolygonOnPlaneByCenterAndPoint3(&huge, handle<sMKPlane3>(z0),
                                                          handle(centre), handle(first), planeHandle(),
                                                          region.handle.get()),
              0);
    Line3 axis = line3(centre, point3(0, 0, 1, 1));
    EXPECT_EQ(MKGetRegularPolygonByAxisAndPoint3(&huge, handle<sMKLine3>(axis), handle(first), planeHandle(),
                                                 region.handle.get()),
              0);
    const MKRegularPolygonSymbol pentagon{5, 1};
    EXPECT_EQ(MKGetRegularPolygonByAxisAndPoint3(&pentagon, handle<sMKLine3>(axis), handle(first), planeHandle(),
                                                 region.handle.get()),
              4);
}

TEST_F(PlaneSubsetInterface, DrawingAndClipping)
{
    // Without a device there is nowhere to draw, so the call answers -1 even though subset and
    // plane are valid.
    EXPECT_EQ(MKDiscretizeGraphicPlane3(triangle.handle.get(), planeHandle(), nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicPlane3(nullptr, nullptr, nullptr), -1);
    Recorder recorder;
    MKGraphicDevice device{100, 100, 1, 1, 7, Recorder::process, &recorder};
    EXPECT_EQ(MKDiscretizeGraphicPlane3(triangle.handle.get(), planeHandle(), &device), 0);
    // The test asks for at least one triangle and no exact number, so it does not depend on how
    // the region is divided for drawing.
    EXPECT_GT(recorder.triangles, 0);

    // With the identity as view, clipping cuts nothing off the triangle, so its area must still be
    // 0.5 afterwards.
    sMKTransfo3* view = MKCreateTransfo3();
    ASSERT_EQ(MKSetTransfoToIdentity3(view), 0);
    EXPECT_EQ(MKClipPlaneSubset3(triangle.handle.get(), planeHandle(), view), 0);
    EXPECT_EQ(MKGetAreaOfSubplane3(planeHandle(), triangle.handle.get(), 0, realHandle()), 1);
    EXPECT_NEAR(real.value, 0.5, kTolerance) << "the triangle lies within the view box";
    EXPECT_EQ(MKClipPlaneSubset3(triangle.handle.get(), planeHandle(), nullptr), -1);
    MKDestroyTransfo3(view);
}

TEST_F(PlaneSubsetInterface, BadHandles)
{
    int count = 0;
    Point3 point = point3(0, 0, 0, 1);
    EXPECT_EQ(MKSetToFullPlaneSubset3(nullptr), -1);
    // The cast compiles whatever the object is, so a point can pose as a plane here. The mismatch
    // has to be noticed at run time, for an input as well as for the output handle in the next
    // call.
    EXPECT_EQ(MKGetNumberOfSubplaneVertices3(handle<sMKPlane3>(point), triangle.handle.get(), &count), -1);
    EXPECT_EQ(MKGetSubplaneVertex3(planeHandle(), triangle.handle.get(), 0, handle<sMKPoint3>(plane)), -1);
    EXPECT_EQ(MKIsParameterInPlaneSubset3(nullptr, planeHandle(), triangle.handle.get()), -1);
    EXPECT_EQ(MKGetTriangleByThreePoints3(handle(point), handle(point), nullptr, planeHandle(), triangle.handle.get(),
                                          nullptr),
              -1);
}
