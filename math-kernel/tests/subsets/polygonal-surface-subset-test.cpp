/*
 * Tests surface subsets made of one triangulation per face, each over the square [-1, 1] in u and
 * v. A region is cut with processHalfSpace and then read through callbacks, as inside triangles
 * for the area and projection processors or as border edges for the length processor and for
 * picking. A flat surface supplies the points, so areas, lengths and distances follow directly
 * from the parameters, and its switches bring in points that fail or lie at infinity. Creating,
 * copying and destroying are tested through the handle functions.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "curves/parameters.h"
#include "curves/surface.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-surface-subsets.h"
#include "processors/polygon-geometric-area-processor.h"
#include "processors/polygon-length-processor.h"
#include "processors/triangle-projection-processor.h"
#include "subsets/polygonal-surface-subset.h"

using mk::PolygonalSurfaceSubset;
using Tri = mk::Triangulation;

namespace {

constexpr int p = mk::Epsilon;

// The plane z = 0 over every face, (u, v) ↦ (u, v, 0, 1). Faces from failingFace on have no
// points; with weightFromU the point is (u, v, 0, u), at infinity where u = 0.
class PlaneZ0 : public mk::Surface {
public:
    const mk::SurfaceTopology& getTopology() const override { return *mk::gPlaneTopology; }
    bool isFaceEnabled(int face) const override { return face >= 0 && face < 3; }
    bool getPointOnSurface(int face, double const& u, double const& v, double* point, int) const override
    {
        // Counted before the failure check, so refused evaluations count too. The counter is
        // mutable because the interface makes this method const.
        ++calls;
        if (face >= failingFace)
            return false;
        point[0] = u;
        point[1] = v;
        point[2] = 0;
        // With weightFromU the cut at u = 0 gives (0, v, 0, 0), a point at infinity.
        point[3] = weightFromU ? u : 1;
        return true;
    }
    // The remaining overrides only make the class concrete; they answer false or do nothing.
    bool getTexPointOnSurface(int, double const&, double const&, double*, double*, int) const override { return false; }
    bool pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const override { return false; }
    bool getPointParameter(double const*, int&, double&, double&, int) const override { return false; }
    void clipPolygonal(double const*, PolygonalSurfaceSubset&, int) const override {}
    void discretizePolygonGraphic3(int, double const*, double const*, double const*, MKGraphicDevice const*, int,
                                   int) const override
    {
    }
    void discretizePolygonGraphic4(int, double const*, double const*, double const*, double const*,
                                   MKGraphicDevice const*, int, int) const override
    {
    }

    // The plane has faces 0 to 2, so 3 lets every face succeed, 2 fails only the last and 0 fails
    // all of them.
    int failingFace = 3;
    bool weightFromU = false;
    mutable int calls = 0;
};

// Takes void* so that plane and quadric handles can share the same checks.
PolygonalSurfaceSubset* subsetOf(void* handle)
{
    return mk::mk_cast<PolygonalSurfaceSubset>(handle);
}

// Hands every inside triangle of every face to the processor, as the subset's owners do.
void forEachInsideTriangle(const PolygonalSurfaceSubset& subset, mk::TriangleProcessor& processor)
{
    for (int face = 0; face < subset.topology->faceCount; ++face) {
        // The walk only collects; the processor runs afterwards on the gathered triangles. The
        // face number is not part of a triangle and travels separately through faceData.
        Tri::GeneratedTriangles gathered{0, 0, nullptr, 1};
        subset.faceTriangulations[face]->processTriangles(Tri::genTrianglesCB, &gathered);
        for (int i = 0; i < gathered.count; ++i)
            processor.process3(&gathered.triangles[i], mk::faceData(face));
    }
}

void forEachBorderEdge(const PolygonalSurfaceSubset& subset, mk::SegmentProcessor& processor)
{
    for (int face = 0; face < subset.topology->faceCount; ++face) {
        // Unlike the triangles, border edges are not gathered here: the context carries the
        // processor and the face into the callback.
        Tri::BorderSegments context{&processor, face};
        subset.faceTriangulations[face]->processBorderEdges(Tri::genBorderSegmentsCB, &context);
    }
}

int insideTriangles(const Tri::TriangulationProcessor& t)
{
    // The callback accepts every triangle, which makes the return value of processTriangles the
    // number of inside triangles.
    auto count = [](mk::Triangle const*, void*) { return true; };
    return t.processTriangles(count, nullptr);
}

class PolygonalSurfaceSubsets : public StartedKernel {};

} // namespace

TEST_F(PolygonalSurfaceSubsets, NewSubsetsAreFull)
{
    sMKPlaneSubset3* plane = MKCreatePlaneSubset3();
    sMKQuadricSubset3* quadric = MKCreateQuadricSubset3();
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(quadric, nullptr);
    // The topologies differ in size, 3 faces for the plane and 23 for the quadric, but each face
    // starts out the same: a whole square split into two triangles.
    for (auto [handle, faces] : {std::pair<void*, int>{plane, 3}, std::pair<void*, int>{quadric, 23}}) {
        PolygonalSurfaceSubset* subset = subsetOf(handle);
        ASSERT_EQ(static_cast<int>(subset->faceTriangulations.size()), faces);
        for (const auto& face : subset->faceTriangulations) {
            ASSERT_TRUE(face);
            EXPECT_EQ(insideTriangles(*face), 2);
            EXPECT_FALSE(face->delaunay);
            EXPECT_EQ(face->umin, -1);
            EXPECT_EQ(face->vmax, 1);
        }
        EXPECT_EQ(subset->subsetKind, 0);
        // A new subset holds no record array at all: count, capacity and pointer have to agree on
        // that.
        EXPECT_EQ(subset->vertexRecordCount, 0);
        EXPECT_EQ(subset->vertexRecordCapacity, 0);
        EXPECT_EQ(subset->vertexRecords, nullptr);
        EXPECT_EQ(subset->precision, 39);
    }
    EXPECT_EQ(subsetOf(plane)->topology, mk::gPlaneTopology);
    EXPECT_EQ(subsetOf(quadric)->topology, mk::gQuadricTopology);
    EXPECT_EQ(MKDestroyPlaneSubset3(plane), 0);
    EXPECT_EQ(MKDestroyQuadricSubset3(quadric), 0);
    EXPECT_EQ(MKDestroyPlaneSubset3(nullptr), -1);
}

TEST_F(PolygonalSurfaceSubsets, CopyReplacesRecordsAndTriangulations)
{
    sMKPlaneSubset3* source = MKCreatePlaneSubset3();
    sMKPlaneSubset3* destination = MKCreatePlaneSubset3();
    PolygonalSurfaceSubset* from = subsetOf(source);
    PolygonalSurfaceSubset* to = subsetOf(destination);
    from->subsetKind = 5;
    // The test never deletes these arrays; they belong to the subsets once assigned.
    from->vertexRecords = new PolygonalSurfaceSubset::VertexRecord[3]{{0, 2, 0.1, 0.2}, {0, 2, 0.3, 0.4}, {1, 1, 0.5, 0.6}};
    from->vertexRecordCapacity = from->vertexRecordCount = 3;
    // The destination starts with a longer list than the source, so the copy has to bring both
    // count and capacity down from 5 to 3.
    to->vertexRecords = new PolygonalSurfaceSubset::VertexRecord[5]{};
    to->vertexRecordCapacity = to->vertexRecordCount = 5;
    // Differs from the default of 39, so a copy that also took over the precision would be
    // noticed.
    to->precision = 20;
    // Cuts only face 2, which gives the copy a triangulation that differs from a fresh one.
    ASSERT_EQ(from->faceTriangulations[2]->processHalfSpace(0, -5, 0, 5, Tri::kChannel1, nullptr, p), 1);

    ASSERT_EQ(MKCopyPlaneSubset3(source, destination), 0);
    EXPECT_EQ(to->subsetKind, 5);
    EXPECT_EQ(to->vertexRecordCount, 3);
    EXPECT_EQ(to->vertexRecordCapacity, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(to->vertexRecords[i].type, from->vertexRecords[i].type);
        EXPECT_EQ(to->vertexRecords[i].face, from->vertexRecords[i].face);
        EXPECT_EQ(to->vertexRecords[i].u, from->vertexRecords[i].u);
        EXPECT_EQ(to->vertexRecords[i].v, from->vertexRecords[i].v);
    }
    // Equal records at different addresses show that the array was duplicated; the vertex lists
    // below are compared for the same reason.
    EXPECT_NE(to->vertexRecords, from->vertexRecords);
    EXPECT_EQ(to->precision, 20) << "the destination keeps its precision";
    EXPECT_EQ(insideTriangles(*to->faceTriangulations[2]), insideTriangles(*from->faceTriangulations[2]));
    EXPECT_NE(to->faceTriangulations[2]->vertexList, from->faceTriangulations[2]->vertexList);

    // Copying an empty record list leaves none.
    sMKPlaneSubset3* fresh = MKCreatePlaneSubset3();
    // The destination still holds three records and a cut face from the copy before. Both must go:
    // the pointer becomes null and face 2 is back to its two triangles.
    ASSERT_EQ(MKCopyPlaneSubset3(fresh, destination), 0);
    EXPECT_EQ(to->vertexRecordCount, 0);
    EXPECT_EQ(to->vertexRecords, nullptr);
    EXPECT_EQ(insideTriangles(*to->faceTriangulations[2]), 2);
    // Copying onto itself answers 0, so the function may not release the destination before
    // reading the source.
    ASSERT_EQ(MKCopyPlaneSubset3(destination, destination), 0);

    // A quadric subset passes the cast but has other faces: refused, nothing read past the source.
    sMKQuadricSubset3* quadric = MKCreateQuadricSubset3();
    // Tried in both directions, since the face counts 3 and 23 must match whichever side is
    // larger.
    EXPECT_EQ(MKCopyQuadricSubset3(reinterpret_cast<sMKQuadricSubset3*>(source), quadric), -1);
    EXPECT_EQ(MKCopyPlaneSubset3(reinterpret_cast<sMKPlaneSubset3*>(quadric), destination), -1);
    EXPECT_EQ(MKCopyPlaneSubset3(nullptr, destination), -1);
    EXPECT_EQ(MKCopyPlaneSubset3(source, nullptr), -1);
    for (void* handle : std::vector<void*>{source, destination, fresh})
        EXPECT_EQ(MKDestroyPlaneSubset3(static_cast<sMKPlaneSubset3*>(handle)), 0);
    EXPECT_EQ(MKDestroyQuadricSubset3(quadric), 0);
}

TEST_F(PolygonalSurfaceSubsets, PickBorderEdge)
{
    PlaneZ0 plane;
    struct Case {
        const char* name;
        double hit[3];
        double start[2], end[2];
        bool answer;
        double distance;
    };
    // The distance is measured to the segment, not to its line. In the first case the foot (0.5,
    // 0) lies within the edge, giving 0.3. In the second the foot would lie beyond (0, 4), so that
    // end counts, giving 3. In the third the start (1, 0) counts, giving the root of 1 + 4. An
    // edge without length has no direction and is refused.
    const Case cases[] = {
        {"beside the middle", {0.5, 0.3, 0}, {0, 0}, {1, 0}, true, 0.3},
        {"beyond the end", {3, 4, 0}, {-1, 4}, {0, 4}, true, 3},
        {"before the start", {0, 0, 2}, {1, 0}, {2, 0}, true, std::sqrt(5.0)},
        {"zero length", {0, 0, 0}, {0.5, 0.5}, {0.5, 0.5}, false, 0},
    };
    for (const Case& c : cases) {
        // The best distance starts at 0, which no edge could beat, so found must decide whether
        // the first edge is taken.
        PolygonalSurfaceSubset::PickContext context{{c.hit[0], c.hit[1], c.hit[2]}, &plane, 2, false, 0, -1, p};
        Tri::BorderEdge edge{{c.start[0], c.start[1]}, {c.end[0], c.end[1]}, -1, -1, 6};
        EXPECT_EQ(PolygonalSurfaceSubset::pickBorderEdge(&edge, &context), c.answer) << c.name;
        EXPECT_EQ(context.found, c.answer) << c.name;
        if (c.answer) {
            EXPECT_DOUBLE_EQ(context.bestDistance, c.distance) << c.name;
            EXPECT_EQ(context.bestEdgeId, 6) << c.name;
        }
    }

    // The nearest edge wins; on equal distances the earlier one stays.
    PolygonalSurfaceSubset::PickContext context{{0, 0, 0}, &plane, 2, false, 0, -1, p};
    // The distances are 1, 0.5 and 0.5: edge 2 replaces edge 1, and edge 3 only ties.
    const Tri::BorderEdge edges[] = {{{-1, 1}, {1, 1}, -1, -1, 1},
                                     {{-1, -0.5}, {1, -0.5}, -1, -1, 2},
                                     {{-1, 0.5}, {1, 0.5}, -1, -1, 3}};
    // The answer is true for edge 3 as well, though it does not win: true means the edge could be
    // measured, not that it became the best.
    for (const auto& edge : edges)
        ASSERT_TRUE(PolygonalSurfaceSubset::pickBorderEdge(&edge, &context));
    EXPECT_EQ(context.bestEdgeId, 2);
    EXPECT_DOUBLE_EQ(context.bestDistance, 0.5);
    EXPECT_FALSE(PolygonalSurfaceSubset::pickBorderEdge(nullptr, &context));
    EXPECT_FALSE(PolygonalSurfaceSubset::pickBorderEdge(&edges[0], nullptr));
}

TEST_F(PolygonalSurfaceSubsets, AreaAndLength)
{
    PlaneZ0 plane;
    PolygonalSurfaceSubset subset(*mk::gPlaneTopology, p);
    // Only face 2 in the region; on it the left half of the square.
    for (int face : {0, 1})
        ASSERT_EQ(subset.faceTriangulations[face]->processHalfSpace(2, 1, 2, 0, Tri::kChannel1, nullptr, p), 1);
    // The side to the left of the directed line stays. From (0, -5) to (0, 5) the line runs
    // upwards and keeps u < 0; from (2, 1) to (2, 0) it runs downwards beyond the square and keeps
    // u > 2, which leaves nothing of faces 0 and 1.
    ASSERT_EQ(subset.faceTriangulations[2]->processHalfSpace(0, -5, 0, 5, Tri::kChannel1, nullptr, p), 1);

    mk::PolygonGeometricAreaProcessor area(&plane, p);
    forEachInsideTriangle(subset, area);
    EXPECT_TRUE(area.valid);
    EXPECT_FALSE(area.infinite);
    // The region is 1 wide and 2 high.
    EXPECT_DOUBLE_EQ(area.area, 2);

    mk::PolygonLengthProcessor length(&plane, p);
    forEachBorderEdge(subset, length);
    EXPECT_TRUE(length.valid);
    EXPECT_FALSE(length.infinite);
    // The perimeter 2 * (1 + 2) includes the new edge along the cut, not just the old sides of the
    // square.
    EXPECT_DOUBLE_EQ(length.length, 6);

    // A corner at infinity, a point that cannot be computed, a triangle of another kind.
    PlaneZ0 atInfinity;
    atInfinity.weightFromU = true;
    mk::PolygonGeometricAreaProcessor infiniteArea(&atInfinity, p);
    forEachInsideTriangle(subset, infiniteArea);
    // Infinity is a valid answer: valid stays true and only infinite is set.
    EXPECT_TRUE(infiniteArea.valid);
    EXPECT_TRUE(infiniteArea.infinite);
    mk::PolygonLengthProcessor infiniteLength(&atInfinity, p);
    forEachBorderEdge(subset, infiniteLength);
    EXPECT_TRUE(infiniteLength.infinite);

    PlaneZ0 failing;
    // Face 2 is the only one with triangles left, so its failure is sure to be met.
    failing.failingFace = 2;
    mk::PolygonGeometricAreaProcessor failedArea(&failing, p);
    forEachInsideTriangle(subset, failedArea);
    EXPECT_FALSE(failedArea.valid);
    mk::PolygonLengthProcessor failedLength(&failing, p);
    forEachBorderEdge(subset, failedLength);
    EXPECT_FALSE(failedLength.valid);

    double corners[12] = {};
    // The first field is the kind. The plain triangle built by hand in the projection test has
    // kind 2; kind 4 makes the area invalid.
    mk::Triangle conicPiece{4, corners, {}, {}, {}};
    mk::PolygonGeometricAreaProcessor otherKind(&plane, p);
    otherKind.process3(&conicPiece, mk::faceData(2));
    EXPECT_FALSE(otherKind.valid);
    mk::PolygonLengthProcessor otherDimension(&plane, p);
    // Dimension 1 is what the curve processors receive; a border segment on a face needs u and v,
    // so here it makes the length invalid.
    otherDimension(1, corners, corners, 2);
    EXPECT_FALSE(otherDimension.valid);
}

TEST_F(PolygonalSurfaceSubsets, Projection)
{
    PlaneZ0 plane;
    PolygonalSurfaceSubset subset(*mk::gPlaneTopology, p);
    for (int face : {0, 1})
        ASSERT_EQ(subset.faceTriangulations[face]->processHalfSpace(2, 1, 2, 0, Tri::kChannel1, nullptr, p), 1);
    ASSERT_EQ(subset.faceTriangulations[2]->processHalfSpace(0, -5, 0, 5, Tri::kChannel1, nullptr, p), 1);

    struct Case {
        double target[2];
        double u, v, distance, tolerance;
    };
    // Distances here are squared, unlike those of the border edge pick: from 0.7 to the cut at 0
    // gives 0.49, and from (-3, 2) to the corner (-1, 1) gives 4 + 1.
    const Case cases[] = {
        {{-0.5, 0.2}, -0.5, 0.2, 0, 1e-9},  // inside
        {{0.7, 0.3}, 0, 0.3, 0.49, 1e-6},   // right of the region
        {{-3, 2}, -1, 1, 4 + 1, 1e-6},      // beyond a corner
    };
    for (const Case& c : cases) {
        mk::SurfaceParameter result;
        const double target[4] = {c.target[0], c.target[1], 0, 1};
        // One processor serves all triangles of a case, so bestDistance has to hold the minimum
        // over them and not the last triangle's value.
        mk::TriangleProjectionProcessor projection(&plane, &result, target, p);
        forEachInsideTriangle(subset, projection);
        EXPECT_TRUE(projection.active);
        EXPECT_FALSE(projection.first);
        EXPECT_EQ(result.face, 2);
        // The tolerance applies to the squared distance, so the parameters are allowed its root:
        // 1e-6 there becomes 1e-3 here.
        EXPECT_NEAR(result.u, c.u, std::sqrt(c.tolerance));
        EXPECT_NEAR(result.v, c.v, std::sqrt(c.tolerance));
        EXPECT_NEAR(projection.bestDistance, c.distance, c.tolerance);
    }

    // A target at a triangle's centroid stays there with distance 0; the search is bounded.
    double corners[6] = {0, 0, 0.3, 0, 0, 0.6};
    mk::Triangle triangle{2, corners, {}, {}, {}};
    mk::SurfaceParameter result;
    const double centroid[4] = {0.1, 0.2, 0, 1};
    mk::TriangleProjectionProcessor projection(&plane, &result, centroid, p);
    // The cases above already used this surface, so the counter has to restart before each bounded
    // search.
    plane.calls = 0;
    projection.process3(&triangle, mk::faceData(2));
    EXPECT_NEAR(projection.bestDistance, 0, 1e-24);
    EXPECT_DOUBLE_EQ(result.u, 0.1);
    EXPECT_DOUBLE_EQ(result.v, 0.2);
    // The ceiling is 601 evaluations for one triangle.
    EXPECT_LE(plane.calls, 1 + 100 * 6);

    // A target far outside the triangle can never be reached, yet the same ceiling holds.
    const double far[4] = {100, -50, 0, 1};
    mk::TriangleProjectionProcessor bounded(&plane, &result, far, p);
    plane.calls = 0;
    bounded.process3(&triangle, mk::faceData(2));
    EXPECT_LE(plane.calls, 1 + 100 * 6);

    PlaneZ0 failing;
    // Every face fails now, so no distance is ever found: the processor turns itself off and first
    // stays true.
    failing.failingFace = 0;
    mk::TriangleProjectionProcessor stopped(&failing, &result, centroid, p);
    stopped.process3(&triangle, mk::faceData(2));
    EXPECT_FALSE(stopped.active);
    EXPECT_TRUE(stopped.first);
}
