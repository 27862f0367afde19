/*
 * Drives the triangulation from outside: a rectangle is initialised as two triangles, vertices and
 * flagged edges are inserted, regions are cut or filled, and the outcome is read from the linked
 * lists or through callbacks. The order matters, as insertions need a structure that initialize
 * accepted, and the inside bits are read after a fill or a cut has set them. The helpers search
 * the lists, gather callback results and turn checkSoundness into a test assertion, which most
 * changes are followed by. Fixed cases pin exact counts, flags and result codes, while the random
 * ones compare each face with an independent geometric rule.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "curves/segment-processor.h"
#include "triangulation/triangulation.h"

using Tri = mk::Triangulation;
using Processor = Tri::TriangulationProcessor;
using Vertex = Tri::DCEL_Vertex;
using Edge = Tri::DCEL_Edge;
using Face = Tri::DCEL_Face;
using Point = std::pair<double, double>;

namespace {

// The precision is an exponent: the tolerance it stands for is 2^-p, so a larger value is
// stricter.
constexpr int p = mk::Epsilon;

// Works for any record type linked through next and gives 0 for an empty list. It does not return
// on a cyclic list, so count before breaking one on purpose.
template <class Record>
int countOf(Record* list)
{
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

// Compares the doubles exactly, which suits coordinates stored as they were passed in. A vertex
// computed as a crossing may differ in its last bits and need a search with a tolerance.
Vertex* findVertex(const Processor& t, double u, double v)
{
    for (Vertex* x = t.vertexList; x; x = x->next)
        if (x->u == u && x->v == v)
            return x;
    return nullptr;
}

// Matches the two ends in either order, since the direction in which an edge is stored is no
// concern of the caller.
Edge* findEdge(const Processor& t, const Vertex* a, const Vertex* b)
{
    for (Edge* e = t.edgeList; e; e = e->next)
        if ((e->origin == a && e->destination == b) || (e->origin == b && e->destination == a))
            return e;
    return nullptr;
}

// Walks the face and takes one end of each edge, the side in s telling which. Gives an empty
// vector when the walk does not yield three edges, so a caller that indexes the result needs a
// sound face.
std::vector<const Vertex*> corners(const Face* f)
{
    Edge* e[3];
    int s[3];
    if (Tri::walkFace(f, nullptr, e, s, 3) != 3)
        return {};
    return {Tri::walkEnd(e[0], s[0]), Tri::walkEnd(e[1], s[1]), Tri::walkEnd(e[2], s[2])};
}

// Positive for counter-clockwise corners. The faces run clockwise and so come out negative: (1,
// 1), (1, 0), (0, 0) gives 0.5 · (0 − (−1)(−1)) = −0.5.
double signedArea(const std::vector<const Vertex*>& c)
{
    return 0.5 * ((c[1]->u - c[0]->u) * (c[2]->v - c[0]->v) - (c[2]->u - c[0]->u) * (c[1]->v - c[0]->v));
}

// Names the first rule the structure breaks.
::testing::AssertionResult isSound(const Processor& t)
{
    const int code = t.checkSoundness(p);
    if (code == Processor::kSound)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "broken: " << Processor::soundnessRule(code) << " (" << code << ")";
}

// Context of collectTriangle. The six corner coordinates are also kept as a vector, so that a test
// can compare a whole triangle with one equality.
struct Collected {
    std::vector<mk::Triangle> triangles;
    std::vector<std::vector<double>> corners;
    // A negative value lets the walk run to its end.
    int stopAfter = -1;
};

bool collectTriangle(mk::Triangle const* triangle, void* context)
{
    auto* c = static_cast<Collected*>(context);
    c->triangles.push_back(*triangle);
    c->corners.emplace_back(triangle->corners, triangle->corners + 6);
    // The size is read after the push, so the triangle that stops the walk is itself recorded:
    // with stopAfter = 1 the first call gives 1 < 1 and returns false.
    return c->stopAfter < 0 || static_cast<int>(c->triangles.size()) < c->stopAfter;
}

// Copies each edge out during the walk, so the tests can look at the edges after it has returned.
bool collectBorder(Tri::BorderEdge const* edge, void* context)
{
    static_cast<std::vector<Tri::BorderEdge>*>(context)->push_back(*edge);
    return true;
}

// A fresh unit square with Delaunay legalisation off, so that the diagonal from (0, 0) to (1, 1)
// stays where it is until a test changes it. The fatal assertion in SetUp keeps the test body from
// running on a refused rectangle.
class TriangulationSquare : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1); }
    Processor t{false};
};

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(TriangulationPredicates, InCircle)
{
    const double a[2] = {0, 1}, b[2] = {1, 0}, c[2] = {0, -1}; // clockwise on the unit circle
    const double inside[2] = {0.2, 0.1}, onCircle[2] = {-1, 0}, outside[2] = {2, 0};
    EXPECT_EQ(Tri::P2_isPointInCCT(inside, a, b, c, p), 1);
    // A point on the circle itself counts as not inside.
    EXPECT_EQ(Tri::P2_isPointInCCT(onCircle, a, b, c, p), 0);
    EXPECT_EQ(Tri::P2_isPointInCCT(outside, a, b, c, p), 0);
    // The corners must be given clockwise. Reversing them turns the sign of the determinant, so
    // even an inside point is answered with 0.
    EXPECT_EQ(Tri::P2_isPointInCCT(inside, c, b, a, p), 0) << "counter-clockwise";
    // The point coincides with a corner, so the difference row for that corner is zero and cannot
    // be normalised; this has its own code, apart from inside and outside.
    EXPECT_EQ(Tri::P2_isPointInCCT(a, a, b, c, p), -2) << "a zero row";
    EXPECT_EQ(Tri::P2_isPointInCCT(nullptr, a, b, c, p), -1);
}

TEST(TriangulationPredicates, SegmentIntersections)
{
    // One row serves both functions: the segment p1–p2 against ab, and the whole line through p1
    // and p2 against ab. The two differ in the second row, where the line meets ab at (1.5, 1.5),
    // beyond p2 = (1, 1).
    struct Case {
        double p1[2], p2[2], a[2], b[2];
        int segments, segmentFlags, line, lineFlags;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, 0, 1, 0},     // proper crossing
        {{0, 0}, {1, 1}, {3, 0}, {0, 3}, 0, 0, 1, 0},     // the line meets ab, the segment stops short
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 1, 3, 1, 3},     // collinear and disjoint
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, 1, 1, 1, 1},     // touching at a
        {{0, 0}, {2, 0}, {1, 1}, {1, 0}, 1, 2, 1, 2},     // touching at b
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, 0, 0, 0, 0},     // parallel
    };
    for (const Case& c : cases) {
        int flags = -1;
        double out[2] = {9, 9};
        EXPECT_EQ(Tri::P2_segmentsIntersect(c.p1, c.p2, c.a, c.b, &flags, out, p), c.segments);
        // The flags are compared only when there is an intersection; what a miss leaves in them is
        // not pinned.
        if (c.segments == 1) {
            EXPECT_EQ(flags, c.segmentFlags);
        }
        EXPECT_EQ(Tri::P2_lineSegmentIntersect(c.p1, c.p2, c.a, c.b, &flags, out, p), c.line);
        if (c.line == 1) {
            EXPECT_EQ(flags, c.lineFlags);
        }
    }
    int flags = 0;
    double out[2];
    // The two diagonals of a square of side 2, so the crossing must come out as (1, 1).
    const double p1[2] = {0, 0}, p2[2] = {2, 2}, a[2] = {0, 2}, b[2] = {2, 0};
    ASSERT_EQ(Tri::P2_segmentsIntersect(p1, p2, a, b, &flags, out, p), 1);
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 1);
    EXPECT_EQ(Tri::P2_segmentsIntersect(p1, nullptr, a, b, &flags, out, p), -1);
}

// ---------------------------------------------------------------------------------------------

TEST(TriangulationProcessor, InitializeBuildsTwoTriangles)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
    // Four corners, four sides plus one diagonal, and the two triangles it separates: 4 − 5 + 2 =
    // 1.
    EXPECT_EQ(countOf(t.vertexList), 4);
    EXPECT_EQ(countOf(t.edgeList), 5);
    EXPECT_EQ(countOf(t.faceList), 2);
    auto first = corners(t.faceList);
    ASSERT_EQ(first.size(), 3u);
    // A set, so the check does not depend on the corner at which the face walk begins.
    std::set<Point> firstCorners;
    for (auto* c : first)
        firstCorners.insert({c->u, c->v});
    EXPECT_EQ(firstCorners, (std::set<Point>{{0, 0}, {1, 0}, {1, 1}}));
    ASSERT_NE(t.borderEdge, nullptr);
    // The direction counts too: the border edge is expected to run down the left side, from (0, 1)
    // to (0, 0).
    EXPECT_EQ(t.borderEdge->origin, findVertex(t, 0, 1));
    EXPECT_EQ(t.borderEdge->destination, findVertex(t, 0, 0));
    // Both inside bits are set, so a fresh rectangle counts as wholly inside until a cut or a fill
    // clears one.
    EXPECT_EQ(t.faceList->flags, 0x30);
    EXPECT_TRUE(isSound(t));

    // A rectangle of zero width is refused, and the refusal also drops the structure built before:
    // the lists and the border edge are expected to be null.
    ASSERT_EQ(t.initialize(0, 0, 0, 1, p), 0);
    EXPECT_EQ(t.vertexList, nullptr);
    EXPECT_EQ(t.edgeList, nullptr);
    EXPECT_EQ(t.faceList, nullptr);
    EXPECT_EQ(t.borderEdge, nullptr);
    EXPECT_EQ(t.initialize(1, 0, 0, 1, p), 0) << "reversed";
    Vertex* v = nullptr;
    // With no face to locate the point in, the insertion answers 0 instead of failing on the empty
    // lists.
    EXPECT_EQ(t.insertVertex(0.5, 0.5, &v, p), 0) << "no face";
}

TEST_F(TriangulationSquare, LocatePoint)
{
    using L = Tri::PointLocation;
    struct Case {
        double u, v;
        L::Kind kind;
    };
    // The diagonal is the line u = v, so (0.7, 0.2) and (0.2, 0.7) fall into different faces and
    // (0.5, 0.5) lies on the edge between them.
    const Case cases[] = {{0.7, 0.2, L::kInFace}, {0.2, 0.7, L::kInFace}, {0.5, 0.5, L::kOnEdge},
                          {1, 0.5, L::kOnEdge},   {0, 0, L::kAtVertex},   {1, 1, L::kAtVertex},
                          {2, 0.5, L::kOutside},  {-1, -1, L::kOutside}};
    for (const Case& c : cases)
        EXPECT_EQ(t.locatePoint(c.u, c.v, p).kind, c.kind) << c.u << ", " << c.v;
    // A hit on a corner also reports which vertex it is, not just the kind.
    EXPECT_EQ(t.locatePoint(0, 1, p).vertex, findVertex(t, 0, 1));
}

TEST_F(TriangulationSquare, InsertVertexCases)
{
    // Starts as a non-null pointer that is never followed, so the null seen after the refused
    // insertion proves that insertVertex cleared it.
    Vertex* v = reinterpret_cast<Vertex*>(&t);
    EXPECT_EQ(t.insertVertex(2, 0.5, &v, p), 0);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(countOf(t.vertexList), 4);

    // On the side V1–V2: one face beside it, so one new face.
    ASSERT_EQ(t.insertVertex(1, 0.5, &v, p), 1);
    ASSERT_NE(v, nullptr);
    // The side is split in two and the new vertex is joined to the opposite corner (0, 0), so the
    // edges go from 5 to 7 and the faces from 2 to 3.
    EXPECT_EQ(countOf(t.vertexList), 5);
    EXPECT_EQ(countOf(t.edgeList), 7);
    EXPECT_EQ(countOf(t.faceList), 3);
    EXPECT_NE(findEdge(t, v, findVertex(t, 1, 0)), nullptr);
    EXPECT_NE(findEdge(t, v, findVertex(t, 1, 1)), nullptr);
    EXPECT_NE(findEdge(t, v, findVertex(t, 0, 0)), nullptr);
    EXPECT_TRUE(isSound(t));

    // Within 2^-39 of an existing vertex: that vertex, nothing created.
    Vertex* again = nullptr;
    // The offset 2^-41 is a quarter of the tolerance, but still enough to change the stored double
    // 0.5, so exact equality would not find the vertex.
    ASSERT_EQ(t.insertVertex(1, 0.5 + std::ldexp(1.0, -41), &again, p), 1);
    EXPECT_EQ(again, v);
    EXPECT_EQ(countOf(t.vertexList), 5);
    // The out pointer is optional.
    EXPECT_EQ(t.insertVertex(1, 0.5, nullptr, p), 1);
}

TEST_F(TriangulationSquare, CentreSplitsTheDiagonal)
{
    Vertex* v = nullptr;
    ASSERT_EQ(t.insertVertex(0.5, 0.5, &v, p), 1);
    // Each of the two triangles beside the diagonal is cut in two. The diagonal becomes two halves
    // and two spokes are added, so the edges go 5 − 1 + 2 + 2 = 8.
    EXPECT_EQ(countOf(t.faceList), 4);
    EXPECT_EQ(countOf(t.edgeList), 8);
    EXPECT_EQ(findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1)), nullptr);
    // The new vertex is in the list as well and must be skipped, as it has no edge to itself.
    for (Vertex* corner = t.vertexList; corner; corner = corner->next) {
        if (corner != v) {
            EXPECT_NE(findEdge(t, v, corner), nullptr);
        }
    }
    EXPECT_TRUE(isSound(t));
}

TEST(TriangulationProcessor, DelaunayFlipsTheDiagonal)
{
    for (bool delaunay : {true, false}) {
        Processor t(delaunay);
        ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
        Vertex* v = nullptr;
        ASSERT_EQ(t.insertVertex(0.9, 0.1, &v, p), 1);
        Edge* diagonal = findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1));
        Edge* flipped = findEdge(t, v, findVertex(t, 0, 1));
        // One comparison covers both settings: the old diagonal is gone exactly when legalisation
        // is on, and the flipped edge exists in just that case.
        EXPECT_EQ(diagonal == nullptr, delaunay);
        EXPECT_EQ(flipped != nullptr, delaunay);
        EXPECT_TRUE(isSound(t));
    }
}

TEST_F(TriangulationSquare, ProcessTrianglesOnAFreshSquare)
{
    Collected c;
    ASSERT_EQ(t.processTriangles(collectTriangle, &c), 2);
    ASSERT_EQ(c.triangles.size(), 2u);
    // Pins the start corner and the clockwise order. Entry k of the edge arrays belongs to the
    // side from corner k to the next one, so entries 0 and 1 are sides of the rectangle and entry
    // 2 is the diagonal.
    EXPECT_EQ(c.corners[0], (std::vector<double>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(c.triangles[0].dimension, 2);
    EXPECT_EQ(c.triangles[0].edgeKinds[0], 3);
    EXPECT_EQ(c.triangles[0].edgeKinds[1], 3);
    EXPECT_EQ(c.triangles[0].edgeKinds[2], 0);
    for (int k = 0; k < 3; ++k) {
        // No id has been given yet, and −1 stands for none.
        EXPECT_EQ(c.triangles[0].vertexIds[k], -1);
        EXPECT_EQ(c.triangles[0].edgeIds[k], -1);
    }

    // A face missing one of its two bits is outside; the callback can stop the walk.
    t.faceList->next->flags = 0x20;
    Collected one;
    EXPECT_EQ(t.processTriangles(collectTriangle, &one), 1);
    // Set back to inside, so that the count of 1 below comes from the callback stopping the walk
    // and not from an outside face.
    t.faceList->next->flags = 0x30;
    Collected stopped;
    stopped.stopAfter = 1;
    EXPECT_EQ(t.processTriangles(collectTriangle, &stopped), 1);
    EXPECT_EQ(t.processTriangles(nullptr, nullptr), -1);
}

TEST_F(TriangulationSquare, EdgeKindsFollowTheFlags)
{
    // The precedence among the flags: 1, then 4, then 8, then the rectangle's side.
    Edge* diagonal = findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1));
    Edge* side = findEdge(t, findVertex(t, 1, 0), findVertex(t, 1, 1));
    struct Case {
        int diagonalFlags, sideFlags, diagonalKind, sideKind;
    };
    // Flag 1 gives kind 1, flag 4 gives kind 2 and flag 8 gives kind 4. Flag 2 has no kind of its
    // own, so the edge falls back to 0 inside the rectangle and 3 on its side. In the second row 1
    // | 4 gives 1, in the third 4 | 8 gives 2.
    const Case cases[] = {{0, 0, 0, 3}, {1 | 4, 8, 1, 4}, {4 | 8, 2, 2, 3}, {8, 4, 4, 2}, {2, 1, 0, 1}};
    for (const Case& c : cases) {
        diagonal->flags = c.diagonalFlags;
        side->flags = c.sideFlags;
        Collected got;
        ASSERT_EQ(t.processTriangles(collectTriangle, &got), 2);
        EXPECT_EQ(got.triangles[0].edgeKinds[2], c.diagonalKind);
        EXPECT_EQ(got.triangles[0].edgeKinds[0], c.sideKind);
    }
}

TEST_F(TriangulationSquare, BorderEdges)
{
    std::vector<Tri::BorderEdge> border;
    // The four sides of the rectangle. The diagonal carries no flag and has inside faces on both
    // sides, so the loop below rules it out in either direction.
    EXPECT_EQ(t.processBorderEdges(collectBorder, &border), 4);
    for (const auto& b : border)
        EXPECT_FALSE((b.start[0] == 0 && b.start[1] == 0 && b.end[0] == 1 && b.end[1] == 1) ||
                     (b.start[0] == 1 && b.start[1] == 1 && b.end[0] == 0 && b.end[1] == 0));

    // A cut edge is a border when exactly one side is inside; a demoted polygon edge counts as
    // a plain edge.
    Edge* diagonal = findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1));
    struct Case {
        int flags, leftFace, rightFace;
        bool border;
    };
    // A polygon edge (1) is a border even between two inside faces. A cut edge (4 or 8) needs one
    // face with both bits and one without: 0x20 and 0x10 each count as outside. Flags 2 and 0 make
    // no border even where the two faces differ.
    const Case cases[] = {{1, 0x30, 0x30, true},  {4, 0x30, 0x20, true},  {4, 0x30, 0x30, false},
                          {8, 0x10, 0x30, true},  {2, 0x30, 0x10, false}, {0, 0x30, 0x10, false}};
    for (const Case& c : cases) {
        diagonal->flags = c.flags;
        diagonal->leftFace->flags = c.leftFace;
        diagonal->rightFace->flags = c.rightFace;
        EXPECT_EQ(Processor::isBorderEdge(diagonal), c.border) << c.flags;
    }
}

TEST_F(TriangulationSquare, BorderEdgeChains)
{
    std::vector<Tri::BorderEdge> chain;
    int count = -1;
    ASSERT_EQ(t.processBorderEdgeChains(count, collectBorder, &chain), 1);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(chain.size(), 4u);
    // One chain: each edge starts or ends where an earlier one does.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // The ends can be compared exactly, as edges that meet share a vertex and so report the
        // same doubles.
        bool joined = false;
        for (std::size_t j = 0; j < i; ++j)
            for (const double* a : {chain[i].start, chain[i].end})
                for (const double* b : {chain[j].start, chain[j].end})
                    joined = joined || (a[0] == b[0] && a[1] == b[1]);
        EXPECT_TRUE(joined) << i;
    }
    // Run again: the marks of the first walk are cleared first.
    chain.clear();
    ASSERT_EQ(t.processBorderEdgeChains(count, collectBorder, &chain), 1);
    EXPECT_EQ(count, 4);
    // Stopping is reported as 0, and the count includes the edge on which the callback stopped.
    auto stop = [](Tri::BorderEdge const*, void*) { return false; };
    EXPECT_EQ(t.processBorderEdgeChains(count, stop, nullptr), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(t.processBorderEdgeChains(count, nullptr, nullptr), -3);
    EXPECT_EQ(t.OEBEC_process_edge(nullptr, count, collectBorder, &chain), -1);
}

TEST(TriangulationProcessor, BorderChainOfALongPolygonNeedsNoDeepStack)
{
    // Thousands of polygon edges in one chain: the walk must not nest per edge on the call stack.
    Processor t(false);
    ASSERT_EQ(t.initialize(-2, -2, 2, 2, p), 1);
    const int n = 3000;
    std::vector<Vertex*> ring;
    for (int i = 0; i < n; ++i) {
        // The points run counter-clockwise on the unit circle, well inside the rectangle, so the
        // ring never touches the rectangle's own border.
        double angle = 2 * M_PI * i / n;
        Vertex* v = nullptr;
        ASSERT_EQ(t.insertVertex(std::cos(angle), std::sin(angle), &v, p), 1);
        ring.push_back(v);
    }
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(t.insertEdge(ring[i], ring[(i + 1) % n], 1, i, nullptr, 0, p), 1);
    std::vector<Tri::BorderEdge> chain;
    int count = 0;
    ASSERT_EQ(t.processBorderEdgeChains(count, collectBorder, &chain), 1);
    // The n polygon edges and the four sides of the rectangle are two separate loops, and the
    // count covers both.
    EXPECT_EQ(count, n + 4);
}

TEST_F(TriangulationSquare, InsertEdgeOnAnExistingEdgeOrsItsFlags)
{
    Vertex* v0 = findVertex(t, 0, 0);
    Vertex* v2 = findVertex(t, 1, 1);
    Edge* out = nullptr;
    // The two corners are already joined by the diagonal, so no record is created: the call adds
    // the flag and the id to the existing edge.
    ASSERT_EQ(t.insertEdge(v0, v2, 1, 7, &out, 0, p), 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->flags, 1);
    EXPECT_EQ(out->id, 7);
    // The ends are given in the opposite order and still find the same edge; 1 | 4 makes the flags
    // 5.
    ASSERT_EQ(t.insertEdge(v2, v0, 4, 9, &out, 0, p), 1);
    EXPECT_EQ(out->flags, 5);
    EXPECT_EQ(out->id, 7) << "an id once set stays";
    EXPECT_EQ(countOf(t.edgeList), 5);

    // A null end, two equal ends and a sixth argument of 257 are refused with different codes, so
    // these answers must stay distinct.
    EXPECT_EQ(t.insertEdge(v0, nullptr, 1, -1, &out, 0, p), 0);
    EXPECT_EQ(t.insertEdge(v0, v0, 1, -1, &out, 0, p), -1);
    EXPECT_EQ(t.insertEdge(v0, v2, 1, -1, &out, 257, p), -999);
}

TEST_F(TriangulationSquare, InsertEdgeFlipsAcrossTheDiagonal)
{
    Vertex* v1 = findVertex(t, 1, 0);
    Vertex* v3 = findVertex(t, 0, 1);
    // The segment from (1, 0) to (0, 1) crosses nothing but the diagonal, so the list holds one
    // entry, and element kind 2 marks it as an edge.
    int count = 0;
    Tri::overlapElementInfo* list = nullptr;
    ASSERT_EQ(t.getOverlappedElements(v1, v3, &count, &list, p), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].elementKind, 2);
    EXPECT_EQ(list[0].element, findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1)));
    EXPECT_EQ(t.getOverlappedElements(v1, v3, &count, &list, p), -99) << "the list must start empty";
    // The caller owns the list and releases it with std::free. The pointer is then reset, because
    // a call has to start with an empty list.
    std::free(list);
    list = nullptr;
    EXPECT_EQ(t.getOverlappedElements(v1, v1, &count, &list, p), -1);
    EXPECT_EQ(t.getOverlappedElements(v1, nullptr, &count, &list, p), 0);

    Edge* out = nullptr;
    // The diagonal in the way carries no flag, so it may be flipped; the flip itself produces the
    // wanted edge, and the old one disappears.
    ASSERT_EQ(t.insertEdge(v1, v3, 1, 3, &out, 0, p), 1);
    ASSERT_EQ(out, findEdge(t, v1, v3));
    EXPECT_EQ(out->flags, 1);
    EXPECT_EQ(out->id, 3);
    EXPECT_EQ(findEdge(t, findVertex(t, 0, 0), findVertex(t, 1, 1)), nullptr);
    EXPECT_TRUE(isSound(t));
}

// Both segments pass through (0.5, 0.5). Neither may be flipped away, as both carry flags, so the
// crossing has to become a new vertex that cuts each into two pieces.
TEST(TriangulationProcessor, ConstrainedEdgesSplitEachOther)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
    Vertex *a, *b, *c, *d;
    ASSERT_EQ(t.insertVertex(0.1, 0.4, &a, p), 1);
    ASSERT_EQ(t.insertVertex(0.9, 0.6, &b, p), 1);
    ASSERT_EQ(t.insertVertex(0.45, 0.05, &c, p), 1);
    ASSERT_EQ(t.insertVertex(0.55, 0.95, &d, p), 1);
    ASSERT_EQ(t.insertEdge(a, b, 1, 10, nullptr, 0, p), 1);
    Edge* out = nullptr;
    ASSERT_EQ(t.insertEdge(c, d, 4, 20, &out, 0, p), 1);
    Vertex* m = findVertex(t, 0.5, 0.5);
    // The crossing is computed, so its coordinates may be off by rounding; if the exact search
    // fails, the nearest match within 1e-12 is accepted.
    if (!m) {
        for (Vertex* x = t.vertexList; x; x = x->next)
            if (std::abs(x->u - 0.5) < 1e-12 && std::abs(x->v - 0.5) < 1e-12)
                m = x;
    }
    ASSERT_NE(m, nullptr) << "the crossing becomes a vertex";
    // When the inserted segment falls into pieces, the out pointer holds the last one, which ends
    // at the second vertex.
    EXPECT_EQ(out, findEdge(t, m, d));
    struct Piece {
        Vertex *from, *to;
        int flag, id;
    };
    // Both halves keep the flag and the id of the segment they come from, including the halves of
    // the edge that was there first.
    for (const Piece& piece : {Piece{a, m, 1, 10}, Piece{m, b, 1, 10}, Piece{c, m, 4, 20}, Piece{m, d, 4, 20}}) {
        Edge* e = findEdge(t, piece.from, piece.to);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->flags, piece.flag);
        EXPECT_EQ(e->id, piece.id);
    }
    EXPECT_TRUE(isSound(t));
}

// The three vertices share v = 0.5, so the segment from a to b runs through m. It must become the
// edges a–m and m–b, both flagged, rather than an edge that passes over a vertex.
TEST(TriangulationProcessor, InsertEdgeThroughAVertex)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(0, 0, 2, 1, p), 1);
    Vertex *a, *m, *b;
    ASSERT_EQ(t.insertVertex(0.2, 0.5, &a, p), 1);
    ASSERT_EQ(t.insertVertex(1, 0.5, &m, p), 1);
    ASSERT_EQ(t.insertVertex(1.8, 0.5, &b, p), 1);
    Edge* out = nullptr;
    ASSERT_EQ(t.insertEdge(a, b, 1, -1, &out, 0, p), 1);
    EXPECT_EQ(out, findEdge(t, m, b));
    ASSERT_NE(findEdge(t, a, m), nullptr);
    EXPECT_EQ(findEdge(t, a, m)->flags, 1);
    EXPECT_EQ(findEdge(t, m, b)->flags, 1);
    EXPECT_EQ(findEdge(t, a, b), nullptr);
    EXPECT_TRUE(isSound(t));
}

TEST(TriangulationProcessor, CopyKeepsOrderAndIsIndependent)
{
    Processor source(true);
    ASSERT_EQ(source.initialize(-1, -1, 1, 1, p), 1);
    Vertex *a, *b;
    ASSERT_EQ(source.insertVertex(-0.5, 0.2, &a, p), 1);
    ASSERT_EQ(source.insertVertex(0.6, -0.3, &b, p), 1);
    // An id and, further down, a face flag are set to values other than the defaults, so that a
    // copy which skipped them would show.
    a->id = 4;
    ASSERT_EQ(source.insertEdge(a, b, 1, 8, nullptr, 0, p), 1);
    source.faceList->flags = 0x10;

    Processor copy(false);
    // The target already holds another rectangle, so copyFrom has to replace contents and not just
    // fill an empty processor.
    ASSERT_EQ(copy.initialize(0, 0, 5, 5, p), 1);
    ASSERT_TRUE(copy.copyFrom(source));
    // The legalisation setting comes from the source, although the target was built with false.
    EXPECT_TRUE(copy.delaunay);
    EXPECT_EQ(copy.umin, -1);
    EXPECT_EQ(copy.vmax, 1);
    ASSERT_EQ(countOf(copy.vertexList), countOf(source.vertexList));
    ASSERT_EQ(countOf(copy.edgeList), countOf(source.edgeList));
    ASSERT_EQ(countOf(copy.faceList), countOf(source.faceList));
    // The two lists are walked in step, which is only possible because the counts were asserted
    // equal above. The records must be different objects with equal contents.
    for (Vertex *x = source.vertexList, *y = copy.vertexList; x; x = x->next, y = y->next) {
        EXPECT_NE(x, y);
        EXPECT_EQ(x->u, y->u);
        EXPECT_EQ(x->v, y->v);
        EXPECT_EQ(x->id, y->id);
    }
    for (Edge *x = source.edgeList, *y = copy.edgeList; x; x = x->next, y = y->next) {
        EXPECT_EQ(x->flags, y->flags);
        EXPECT_EQ(x->id, y->id);
        // Ends are compared by coordinates, since the links of the copy point to its own vertices.
        EXPECT_EQ(x->origin->u, y->origin->u);
        EXPECT_EQ(x->destination->v, y->destination->v);
    }
    for (Face *x = source.faceList, *y = copy.faceList; x; x = x->next, y = y->next)
        EXPECT_EQ(x->flags, y->flags);
    EXPECT_EQ(copy.borderEdge->origin->u, source.borderEdge->origin->u);
    EXPECT_EQ(copy.borderEdge->origin->v, source.borderEdge->origin->v);
    EXPECT_TRUE(isSound(copy));

    Collected fromSource, fromCopy;
    // Equal counts and equal corners in equal order show that the copy hands out its triangles in
    // the same sequence.
    ASSERT_EQ(source.processTriangles(collectTriangle, &fromSource), copy.processTriangles(collectTriangle, &fromCopy));
    EXPECT_EQ(fromSource.corners, fromCopy.corners);

    // Changing the copy must leave the source as it was: its vertex count stays one lower and it
    // is still sound.
    ASSERT_EQ(copy.insertVertex(0.1, 0.9, nullptr, p), 1);
    EXPECT_EQ(countOf(copy.vertexList), countOf(source.vertexList) + 1);
    EXPECT_TRUE(isSound(source));

    // Copying a processor onto itself must not destroy the contents before they are read.
    ASSERT_TRUE(copy.copyFrom(copy));
    EXPECT_TRUE(isSound(copy));

    // An empty source empties the target too, while its bounds and its legalisation setting are
    // still carried over.
    Processor empty(true);
    empty.umin = 3;
    ASSERT_TRUE(copy.copyFrom(empty));
    EXPECT_EQ(copy.vertexList, nullptr);
    EXPECT_EQ(copy.faceList, nullptr);
    EXPECT_EQ(copy.umin, 3);
    EXPECT_TRUE(copy.delaunay);
}

namespace {

// Flattens each call to six doubles: dimension, start u and v, end u and v, index. Entries 0 and 5
// of a recorded call are thus the dimension and the index.
struct RecordingSegments : mk::SegmentProcessor {
    void operator()(int dimension, double const* start, double const* end, int index) override
    {
        calls.push_back({double(dimension), start[0], start[1], end[0], end[1], double(index)});
    }
    std::vector<std::vector<double>> calls;
};

} // namespace

TEST_F(TriangulationSquare, Callbacks)
{
    // The vertex lies inside one of the two triangles and replaces it by three, which makes four.
    ASSERT_EQ(t.insertVertex(0.3, 0.6, nullptr, p), 1);
    {
        // The gathering starts without storage. After four triangles the capacity is 32, so room
        // is made ahead of the count.
        Tri::GeneratedTriangles gathered{0, 0, nullptr, 1};
        ASSERT_EQ(t.processTriangles(Tri::genTrianglesCB, &gathered), 4);
        EXPECT_EQ(gathered.count, 4);
        EXPECT_EQ(gathered.capacity, 32);
        EXPECT_EQ(gathered.status, 1);
        // The same walk with the plain collector gives the reference: the gathered array must hold
        // the same corners in the same order.
        Collected direct;
        t.processTriangles(collectTriangle, &direct);
        for (int i = 0; i < gathered.count; ++i)
            EXPECT_EQ(std::vector<double>(gathered.triangles[i].corners, gathered.triangles[i].corners + 6),
                      direct.corners[i]);
    }
    EXPECT_FALSE(Tri::genTrianglesCB(nullptr, nullptr));

    RecordingSegments segments;
    Tri::BorderSegments context{&segments, 2};
    EXPECT_EQ(t.processBorderEdges(Tri::genBorderSegmentsCB, &context), 4);
    ASSERT_EQ(segments.calls.size(), 4u);
    for (const auto& call : segments.calls) {
        EXPECT_EQ(call[0], 2);
        EXPECT_EQ(call[5], 2);
    }
    EXPECT_FALSE(Tri::genBorderSegmentsCB(nullptr, &context));
}

// ---------------------------------------------------------------------------------------------
// Soundness

namespace {

// Ends every list at its first repeated record, so that a list broken into a cycle can be freed.
template <class Record>
void endList(Record* head)
{
    std::set<Record*> seen;
    for (Record* r = head; r; r = r->next) {
        // The record is marked before its link is tested, so a record linked to itself is caught
        // as well. For 1→2→3→4→2 the cut is made at 4, and each record is then reached once.
        seen.insert(r);
        if (seen.count(r->next))
            r->next = nullptr;
    }
}

// Takes a plain function pointer, which cannot capture, so the centre is passed through to the
// test. Gives the first match in list order, or null.
Edge* edgeWhere(const Processor& t, bool (*wanted)(const Edge*, const Vertex*), const Vertex* centre)
{
    for (Edge* e = t.edgeList; e; e = e->next)
        if (wanted(e, centre))
            return e;
    return nullptr;
}

// A side of the rectangle has a face on one side only and fails this test. The vertex is unused;
// it is there to fit the signature edgeWhere expects.
bool isInner(const Edge* e, const Vertex*)
{
    return e->leftFace && e->rightFace;
}

bool missesCentre(const Edge* e, const Vertex* centre)
{
    return e->origin != centre && e->destination != centre;
}

} // namespace

TEST(TriangulationSoundness, EmptyAndFreshStructuresAreSound)
{
    Processor t(false);
    // A structure with no records at all satisfies the rules, both before the first initialize and
    // after a refused one.
    EXPECT_TRUE(isSound(t)) << "never initialised";
    ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
    EXPECT_TRUE(isSound(t));
    ASSERT_EQ(t.initialize(1, 0, 0, 1, p), 0);
    EXPECT_TRUE(isSound(t)) << "initialisation refused";
    EXPECT_STREQ(Processor::soundnessRule(99), "unknown rule");
}

TEST(TriangulationSoundness, AVertexOfThousandsOfEdgesIsSound)
{
    // Each vertex put on the top side joins the corner (0, 0): a ring of far more edges than a
    // fixed bound of a thousand would allow.
    Processor t(false);
    ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
    const int n = 1500;
    // The abscissae i / 1501 lie strictly between the two top corners, so each insertion splits a
    // piece of the top side.
    for (int i = 1; i <= n; ++i)
        ASSERT_EQ(t.insertVertex(static_cast<double>(i) / (n + 1), 1, nullptr, p), 1);
    int ring = 0;
    const Vertex* corner = findVertex(t, 0, 0);
    // The 1500 spokes, the two sides and the diagonal give 1503 edges at the corner; the check
    // needs just more than a thousand.
    for (Edge* e = t.edgeList; e; e = e->next)
        ring += e->origin == corner || e->destination == corner ? 1 : 0;
    EXPECT_GT(ring, 1000);
    EXPECT_TRUE(isSound(t));
}

TEST(TriangulationSoundness, EachBrokenRuleIsNamed)
{
    // One way to damage a sound structure and the rule that must be reported for it. The lambdas
    // capture nothing and so convert to function pointers; what they need comes in as the
    // processor and its inner vertex.
    struct Case {
        const char* name;
        int rule;
        void (*breakIt)(Processor&, Vertex* centre);
    };
    const Case cases[] = {
        {"a face list that runs in a cycle", Processor::kRecordListEndless,
         [](Processor& t, Vertex*) {
             Face* last = t.faceList;
             while (last->next)
                 last = last->next;
             // With four faces, the fourth now leads back to the second, so the end of the list is
             // never reached.
             last->next = t.faceList->next;
         }},
        {"a face walk that never comes back to its first edge", Processor::kFaceNotTriangle,
         [](Processor& t, Vertex*) {
             // The third edge is made to continue with the second one instead of the first. The
             // walk then goes first, second, third, second, third and never closes.
             Edge* e[3];
             int s[3];
             ASSERT_EQ(Tri::walkFace(t.faceList, nullptr, e, s, t.ringLimit()), 3);
             (s[2] == 0 ? e[2]->originNext : e[2]->destinationNext) = e[1];
         }},
        {"a face whose edge does not border it", Processor::kFaceNotTriangle,
         [](Processor& t, Vertex*) {
             // Looks for an edge that has the first face on neither side and makes it that face's
             // starting edge.
             Edge* other = t.edgeList;
             while (other->leftFace == t.faceList || other->rightFace == t.faceList)
                 other = other->next;
             t.faceList->edge = other;
         }},
        {"the whole structure mirrored", Processor::kFaceNotClockwise,
         [](Processor& t, Vertex*) {
             // Replacing u by 1 − u maps the rectangle onto itself and leaves the links alone, so
             // what changes is the turning direction of the triangles.
             for (Vertex* x = t.vertexList; x; x = x->next)
                 x->u = 1 - x->u;
         }},
        {"a vertex without an edge", Processor::kVertexRingOpen,
         [](Processor&, Vertex* centre) { centre->edge = nullptr; }},
        {"a vertex whose edge does not end at it", Processor::kVertexRingOpen,
         [](Processor& t, Vertex* centre) { centre->edge = edgeWhere(t, missesCentre, centre); }},
        {"no border edge", Processor::kBoundaryNotOneLoop, [](Processor& t, Vertex*) { t.borderEdge = nullptr; }},
        {"the border edge inside the rectangle", Processor::kBoundaryNotOneLoop,
         [](Processor& t, Vertex* centre) { t.borderEdge = edgeWhere(t, isInner, centre); }},
        {"an edge record nothing reaches", Processor::kEulerCharacteristic,
         [](Processor& t, Vertex* centre) {
             // The copy is put at the head of the edge list while no vertex, face or edge links to
             // it. The count becomes 5 − 9 + 4 = 0 where a sound structure has 5 − 8 + 4 = 1.
             Edge* stray = new Edge(*edgeWhere(t, isInner, centre));
             stray->next = t.edgeList;
             t.edgeList = stray;
         }},
        {"an edge left queued for a flip", Processor::kWorkMarkLeft,
         [](Processor& t, Vertex*) { t.edgeList->flags |= Tri::kQueuedForFlip; }},
        {"an edge left queued for legalisation", Processor::kWorkMarkLeft,
         [](Processor& t, Vertex*) { t.edgeList->next->flags |= Tri::kQueuedForLegalisation; }},
        {"a rectangle wider than its triangles", Processor::kRectangleNotTiled,
         [](Processor& t, Vertex*) { t.umax = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A square with a vertex inside it: four triangles.
        Processor t(false);
        ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
        Vertex* centre = nullptr;
        ASSERT_EQ(t.insertVertex(0.3, 0.6, &centre, p), 1);
        ASSERT_EQ(countOf(t.faceList), 4);
        // The structure is shown to be sound first, so the code found afterwards can only come
        // from the damage.
        ASSERT_TRUE(isSound(t));
        c.breakIt(t, centre);
        const int code = t.checkSoundness(p);
        // The exact rule is required, not just some failure, so the damage must not trip a rule
        // that is checked earlier.
        EXPECT_EQ(code, c.rule) << Processor::soundnessRule(code);
        EXPECT_STRNE(Processor::soundnessRule(code), "unknown rule");
        // Has to run before the processor goes out of scope, as one case leaves the face list
        // cyclic. For the other cases it changes nothing.
        endList(t.faceList);
    }
}

// ---------------------------------------------------------------------------------------------
// Properties over random input

namespace {

// The braces fix the order of the two draws, u before v, so a seed gives the same points under a
// given standard library.
std::vector<Point> randomPoints(unsigned seed, int n, double lo, double hi)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(lo, hi);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    return points;
}

} // namespace

TEST(TriangulationProperties, RandomInsertionsStaySound)
{
    for (bool delaunay : {false, true}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            Processor t(delaunay);
            ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
            // Points on the sides, on a grid (many on one line) and anywhere.
            std::vector<Point> points = randomPoints(seed, 60, -1, 1);
            // Odd i puts the point on the top side and even i on the bottom. For i = ±4 it is a
            // corner that already exists, which insertVertex must accept with 1 as well.
            for (int i = -4; i <= 4; ++i)
                points.push_back({i / 4.0, i % 2 ? 1.0 : -1.0});
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j)
                    points.push_back({i / 4.0, j / 4.0});
            // Shuffling mixes the three kinds of points, so points on edges also arrive when the
            // neighbourhood is already finely divided.
            std::shuffle(points.begin(), points.end(), std::mt19937(seed));
            for (std::size_t i = 0; i < points.size(); ++i) {
                ASSERT_EQ(t.insertVertex(points[i].first, points[i].second, nullptr, p), 1);
                // Checked after each insertion, so that a failure names the first point that broke
                // the structure.
                ASSERT_TRUE(isSound(t)) << "seed " << seed << " point " << i;
            }
            EXPECT_TRUE(isSound(t));
            if (!delaunay)
                continue;
            // Empty circles: no unconstrained inner edge can be flipped to a better one.
            for (Edge* e = t.edgeList; e; e = e->next) {
                // An edge with one face is a side of the rectangle and cannot be flipped.
                if (!e->leftFace || !e->rightFace)
                    continue;
                // C and D are the far corners of the two triangles that share the edge. No edge
                // was constrained in this test, so legalisation was free to flip any inner one.
                const Vertex* C = Tri::otherEnd(e->originNext, e->origin);
                const Vertex* D = Tri::otherEnd(e->destinationNext, e->destination);
                const double x[2] = {C->u, C->v}, a[2] = {e->origin->u, e->origin->v},
                             b[2] = {e->destination->u, e->destination->v}, d[2] = {D->u, D->v};
                EXPECT_NE(Tri::P2_isPointInCCT(x, a, b, d, p), 1);
            }
        }
    }
}

TEST(TriangulationProperties, LongConstraintsThroughRandomClouds)
{
    // Dozens of edges in the way: each flip that leaves its new diagonal across the segment
    // must flip that diagonal again later, or the insertion gets stuck.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Processor t(false);
        ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
        // The cloud stays away from the sides, where the two ends of the long segment are placed.
        for (const Point& q : randomPoints(seed, 40, -0.95, 0.95)) {
            ASSERT_EQ(t.insertVertex(q.first, q.second, nullptr, p), 1);
            ASSERT_TRUE(isSound(t)) << "seed " << seed;
        }
        Vertex *a = nullptr, *b = nullptr;
        // The ends lie on the bottom and the top side, so the nearly upright segment has to cut
        // through the whole cloud.
        ASSERT_EQ(t.insertVertex(0.14, -1, &a, p), 1);
        ASSERT_EQ(t.insertVertex(0.16, 1, &b, p), 1);
        ASSERT_TRUE(isSound(t)) << "seed " << seed;
        Edge* out = nullptr;
        ASSERT_EQ(t.insertEdge(a, b, 4, -1, &out, 0, p), 1) << "seed " << seed;
        // The result must be one edge from end to end, not the last of several pieces.
        EXPECT_EQ(out, findEdge(t, a, b));
        EXPECT_TRUE(isSound(t));
    }
}

TEST(TriangulationProperties, RandomConstraintsArePresent)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Processor t(seed % 2 == 0);
        ASSERT_EQ(t.initialize(0, 0, 1, 1, p), 1);
        std::vector<Vertex*> vertices;
        for (const Point& q : randomPoints(seed, 30, 0.02, 0.98)) {
            Vertex* v = nullptr;
            ASSERT_EQ(t.insertVertex(q.first, q.second, &v, p), 1);
            ASSERT_TRUE(isSound(t)) << "seed " << seed;
            vertices.push_back(v);
        }
        // Non-crossing chords: consecutive points of the insertion order.
        std::mt19937 random(seed);
        int inserted = 0;
        for (int k = 0; k < 12; ++k) {
            // Both ends are drawn at random, so a chord may meet earlier ones and be cut into
            // pieces.
            Vertex* a = vertices[random() % vertices.size()];
            Vertex* b = vertices[random() % vertices.size()];
            // Equal ends are skipped because insertEdge answers −1 for them.
            if (a == b)
                continue;
            Edge* out = nullptr;
            // The shift is 0 for even k and 2 for odd k, so the flags alternate between 1 and 4.
            int result = t.insertEdge(a, b, 1 << (k % 2 * 2), -1, &out, 0, p);
            ASSERT_EQ(result, 1) << "seed " << seed << " chord " << k;
            ASSERT_NE(out, nullptr);
            ASSERT_TRUE(isSound(t)) << "seed " << seed << " chord " << k;
            ++inserted;
        }
        // Guards against a run in which each draw was skipped and nothing was tested.
        EXPECT_GT(inserted, 0);
        EXPECT_TRUE(isSound(t));
        // Every constrained edge lies on one of the inserted chords and none crosses another.
        for (Edge* e = t.edgeList; e; e = e->next) {
            // The mask 5 is 1 | 4, the two flags used for the chords.
            if (!(e->flags & 5))
                continue;
            // Starting after e visits each pair once.
            for (Edge* g = e->next; g; g = g->next) {
                // Edges that share a vertex meet there rightfully and are left out.
                if (!(g->flags & 5) || g->origin == e->origin || g->origin == e->destination ||
                    g->destination == e->origin || g->destination == e->destination)
                    continue;
                const double a[2] = {e->origin->u, e->origin->v}, b[2] = {e->destination->u, e->destination->v};
                const double c[2] = {g->origin->u, g->origin->v}, d[2] = {g->destination->u, g->destination->v};
                int flags = 0;
                // Flags 0 means a proper crossing, which is the forbidden case; the other values
                // stand for touching or lying on one line.
                if (Tri::P2_segmentsIntersect(a, b, c, d, &flags, nullptr, p) == 1) {
                    EXPECT_NE(flags, 0) << "two constrained edges cross";
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Regions

namespace {

// The centroid lies strictly inside its triangle, so for a face that no boundary cuts through, one
// point decides the side of the whole face.
Point centroid(const Face* f)
{
    auto c = corners(f);
    return {(c[0]->u + c[1]->u + c[2]->u) / 3, (c[0]->v + c[1]->v + c[2]->v) / 3};
}

// Positive when x lies to the left of the direction from–to: for (0, −5) to (0, 5) and x = (−1, 0)
// it is 0 − 10 · (−1) = 10.
double sideOf(Point from, Point to, Point x)
{
    return (to.first - from.first) * (x.second - from.second) - (to.second - from.second) * (x.first - from.first);
}

// Even-odd rule by counting crossings of a ray towards +u.
bool insidePolygon(const std::vector<Point>& polygon, Point x)
{
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing side is included.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Point a = polygon[i], b = polygon[j];
        // One strict comparison for both ends counts a vertex at the height of the ray once, and
        // it skips horizontal sides, so the division is never by zero.
        if ((a.second > x.second) != (b.second > x.second) &&
            x.first < a.first + (x.second - a.second) * (b.first - a.first) / (b.second - a.second))
            inside = !inside;
    }
    return inside;
}

// Visits every step-th of n evenly spaced points: n = 5 and step = 2 gives 0, 2, 4, 1, 3, the
// pentagram. The turn of 0.1 keeps the corners of the square off the axes, along which some tests
// cut.
std::vector<Point> starPolygon(int n, int step, double radius)
{
    std::vector<Point> polygon;
    for (int i = 0; i < n; ++i) {
        double angle = 2 * M_PI * ((i * step) % n) / n + 0.1;
        polygon.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return polygon;
}

// Draws the polygon with polygon edges and fills it by the even-odd rule.
void fillPolygon(Processor& t, const std::vector<Point>& polygon)
{
    // The rectangle reaches from −2 to 2, so the polygon must fit into it. A fatal failure in this
    // helper ends the helper, not the test that called it.
    ASSERT_EQ(t.initialize(-2, -2, 2, 2, p), 1);
    std::vector<Vertex*> ring;
    for (const Point& q : polygon) {
        Vertex* v = nullptr;
        ASSERT_EQ(t.insertVertex(q.first, q.second, &v, p), 1);
        v->flags |= 1;
        ring.push_back(v);
    }
    for (std::size_t i = 0; i < ring.size(); ++i)
        ASSERT_EQ(t.insertEdge(ring[i], ring[(i + 1) % ring.size()], 1, -1, nullptr, 0, p), 1);
    // The zones are computed once the outline is closed, as the polygon edges decide where inside
    // changes to outside.
    ASSERT_TRUE(t.computeInsideZones());
    EXPECT_TRUE(isSound(t));
}

double insideArea(const Processor& t)
{
    // Inside means that both bits of 0x30 are set. The faces run clockwise and have negative
    // signed areas, hence the subtraction.
    double area = 0;
    for (Face* f = t.faceList; f; f = f->next)
        if ((f->flags & 0x30) == 0x30)
            area -= signedArea(corners(f));
    return area;
}

} // namespace

TEST(TriangulationRegions, AlgebraicLineEndPoints)
{
    double ua, va, ub, vb;
    // With a = b = 0 the sign of c decides alone. For −1 the line u = 2 runs downwards, with
    // smaller u on its right; for 1 it runs upwards and has them on its left.
    ASSERT_EQ(Tri::P2_AlgebraicLine2EndPoints(0, 0, -1, 1, ua, va, ub, vb, p), 1);
    EXPECT_EQ((std::vector<double>{ua, va, ub, vb}), (std::vector<double>{2, 1, 2, 0}));
    ASSERT_EQ(Tri::P2_AlgebraicLine2EndPoints(0, 0, 1, 1, ua, va, ub, vb, p), 1);
    EXPECT_EQ((std::vector<double>{ua, va, ub, vb}), (std::vector<double>{2, 0, 2, 1}));
    ASSERT_EQ(Tri::P2_AlgebraicLine2EndPoints(1, 0, 0, 1, ua, va, ub, vb, p), 1);
    EXPECT_EQ((std::vector<double>{ua, va, ub, vb}), (std::vector<double>{0, 1, 0, 0}));
    // No direction and no constant remain above the tolerance, so there is nothing to choose a
    // side by and the call is refused.
    EXPECT_EQ(Tri::P2_AlgebraicLine2EndPoints(0, 1e-13, 0, 1, ua, va, ub, vb, p), 0);

    // For any line, both points lie on it and a·u + b·v + c > 0 is on the left.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coefficient(-3, 3);
    for (int k = 0; k < 200; ++k) {
        double a = coefficient(random), b = coefficient(random), c = coefficient(random);
        // Three of four rounds set one coefficient to zero, which covers horizontal lines,
        // vertical lines and lines through the origin.
        if (k % 4 == 1)
            a = 0;
        if (k % 4 == 2)
            b = 0;
        if (k % 4 == 3)
            c = 0;
        ASSERT_EQ(Tri::P2_AlgebraicLine2EndPoints(a, b, c, 1, ua, va, ub, vb, p), 1);
        EXPECT_NEAR(a * ua + b * va + c, 0, 1e-9);
        EXPECT_NEAR(a * ub + b * vb + c, 0, 1e-9);
        // Turns the direction a quarter counter-clockwise, (du, dv) to (−dv, du), to get a point
        // on the left. For (0, 1) to (0, 0) this is (1, 1), where u > 0 holds.
        double leftU = ua - (vb - va), leftV = va + (ub - ua);
        EXPECT_GT(a * leftU + b * leftV + c, 0);
    }
}

TEST(TriangulationRegions, HalfSpaceKeepsTheLeftSide)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
    ASSERT_EQ(t.processHalfSpace(0, -5, 0, 5, Tri::kChannel1, nullptr, p), 1);
    // The line reaches far beyond the rectangle, but new vertices are expected only where it meets
    // the sides.
    Vertex* bottom = findVertex(t, 0, -1);
    Vertex* top = findVertex(t, 0, 1);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    Edge* cut = findEdge(t, bottom, top);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->flags, 4) << "the tracing mark is gone";
    // Channel 1 clears bit 0x10 to the right of the line and leaves 0x20 alone, so the removed
    // faces read 0x20 and the kept ones 0x30.
    for (Face* f = t.faceList; f; f = f->next)
        EXPECT_EQ(f->flags & 0x30, centroid(f).first > 0 ? 0x20 : 0x30);
    EXPECT_TRUE(isSound(t));
    std::vector<Tri::BorderEdge> border;
    t.processBorderEdges(collectBorder, &border);
    // The kept half is 1 wide and 2 high, so its outline measures 2 · (1 + 2) = 6, with the cut
    // itself as one of the sides.
    double length = 0;
    for (const auto& b : border)
        length += std::hypot(b.end[0] - b.start[0], b.end[1] - b.start[1]);
    EXPECT_DOUBLE_EQ(length, 6) << "the left half's outline";
}

TEST(TriangulationRegions, HalfSpaceCases)
{
    struct Case {
        const char* name;
        double pu, pv, qu, qv;
        int method, result, vertices, keptFaces, cutFlag;
    };
    // Channel 1 marks the cut with 4 and channel 0 with 8. A line that misses the rectangle still
    // succeeds, keeping either both faces or none. The two refused calls must leave the four
    // vertices and both inside faces as they were.
    const Case cases[] = {
        {"line beyond the rectangle, rectangle on its right", 2, 1, 2, 0, 1, 1, 4, 0, 0},
        {"line beyond the rectangle, rectangle on its left", 2, 0, 2, 1, 1, 1, 4, 2, 0},
        {"along the diagonal through two corners", -1, -1, 1, 1, 1, 1, 4, 1, 4},
        {"channel 0", -1, -1, 1, 1, 0, 1, 4, 1, 8},
        {"unknown method", 0, -5, 0, 5, 2, 0, 4, 2, 0},
        {"coincident points", 0.5, 0.5, 0.5, 0.5 + 1e-13, 1, 0, 4, 2, 0},
    };
    for (const Case& c : cases) {
        Processor t(false);
        ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
        t.edgeList->flags = 1; // the diagonal as a polygon edge
        EXPECT_EQ(t.processHalfSpace(c.pu, c.pv, c.qu, c.qv, static_cast<Tri::HalfSpaceMethod>(c.method), nullptr, p),
                  c.result)
            << c.name;
        EXPECT_EQ(countOf(t.vertexList), c.vertices) << c.name;
        int kept = 0;
        for (Face* f = t.faceList; f; f = f->next)
            kept += (f->flags & 0x30) == 0x30 ? 1 : 0;
        EXPECT_EQ(kept, c.keptFaces) << c.name;
        if (c.cutFlag) {
            // The cut runs along an edge that already is a polygon edge, so its flag is added to
            // the 1 and does not replace it.
            EXPECT_EQ(t.edgeList->flags & 0xF, c.cutFlag | 1) << c.name;
        }
        EXPECT_TRUE(isSound(t));
    }
}

TEST(TriangulationRegions, HalfSpaceDemotesPolygonEdgesItRemoves)
{
    Processor t(false);
    fillPolygon(t, starPolygon(4, 1, 1));
    ASSERT_EQ(t.processHalfSpace(0, -5, 0, 5, Tri::kChannel1, nullptr, p), 1);
    for (Edge* e = t.edgeList; e; e = e->next) {
        // Flag 1 is a polygon edge in force and flag 2 a demoted one; other edges are of no
        // interest here.
        if (!(e->flags & 3))
            continue;
        // The sum is twice the midpoint's u. The small margin keeps rounding from putting an edge
        // on the wrong side.
        bool rightOfLine = e->origin->u + e->destination->u > 1e-9;
        EXPECT_EQ(e->flags & 3, rightOfLine ? 2 : 1);
    }
    for (Face* f = t.faceList; f; f = f->next) {
        if (centroid(f).first > 0) {
            EXPECT_NE(f->flags & 0x30, 0x30);
        }
    }
}

TEST(TriangulationRegions, HalfSpaceAfterABorderWalk)
{
    // The border walk leaves its marks on every edge; a later cut must still remove the whole
    // right side, not just the face beside its line.
    Processor t(false);
    // The cloud gives both sides of the line many faces, so a removal that stopped at the first
    // marked edge would be seen.
    ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
    for (const Point& q : randomPoints(3, 40, -0.95, 0.95))
        ASSERT_EQ(t.insertVertex(q.first, q.second, nullptr, p), 1);
    std::vector<Tri::BorderEdge> chain;
    int count = 0;
    ASSERT_EQ(t.processBorderEdgeChains(count, collectBorder, &chain), 1);
    ASSERT_EQ(t.processHalfSpace(0.1, -5, 0.2, 5, Tri::kChannel1, nullptr, p), 1);
    EXPECT_TRUE(isSound(t));
    for (Face* f = t.faceList; f; f = f->next) {
        // Only bit 0x10 is compared, as this is the one that a cut in channel 1 clears.
        bool left = sideOf({0.1, -5}, {0.2, 5}, centroid(f)) > 0;
        EXPECT_EQ((f->flags & 0x10) != 0, left);
    }
}

TEST(TriangulationRegions, RandomHalfSpacesAndQuads)
{
    std::mt19937 random(11);
    // The range is wider than the rectangle, so the points that define a line can also lie outside
    // it.
    std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
    for (int k = 0; k < 40; ++k) {
        Processor t(k % 2 == 1);
        ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
        for (const Point& q : randomPoints(k, 15, -1, 1)) {
            ASSERT_EQ(t.insertVertex(q.first, q.second, nullptr, p), 1);
            ASSERT_TRUE(isSound(t)) << "case " << k;
        }
        Point P{coordinate(random), coordinate(random)}, Q{coordinate(random), coordinate(random)};
        Point R{coordinate(random), coordinate(random)}, S{coordinate(random), coordinate(random)};
        // The first twenty cases make two separate cuts, one per channel, and a face must lie to
        // the left of both. The rest use the pair of lines at once and keep the faces that are on
        // the same side of each.
        if (k < 20) {
            ASSERT_EQ(t.processHalfSpace(P.first, P.second, Q.first, Q.second, Tri::kChannel1, nullptr, p), 1);
            ASSERT_TRUE(isSound(t)) << "case " << k;
            ASSERT_EQ(t.processHalfSpace(R.first, R.second, S.first, S.second, Tri::kChannel0, nullptr, p), 1);
        } else {
            ASSERT_EQ(t.processTwoQuads(P.first, P.second, Q.first, Q.second, R.first, R.second, S.first, S.second,
                                        Tri::kChannel1, nullptr, nullptr, p),
                      1);
        }
        EXPECT_TRUE(isSound(t));
        for (Face* f = t.faceList; f; f = f->next) {
            Point c = centroid(f);
            // The expected answer is worked out from the lines alone, without looking at flags,
            // which makes it independent of the code under test.
            bool first = sideOf(P, Q, c) > 0, second = sideOf(R, S, c) > 0;
            bool kept = k < 20 ? first && second : first == second;
            EXPECT_EQ((f->flags & 0x30) == 0x30, kept) << "case " << k;
        }
    }
}

// To the left of the first line is u < 0, of the second v > 0. Faces with both or neither are
// kept, which are the upper left and the lower right quarter, each of area 1.
TEST(TriangulationRegions, TwoQuadsKeepOppositeAngles)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
    ASSERT_EQ(t.processTwoQuads(0, -1, 0, 1, -1, 0, 1, 0, Tri::kChannel1, nullptr, nullptr, p), 1);
    double kept = insideArea(t);
    EXPECT_NEAR(kept, 2, 1e-12);
    for (Face* f = t.faceList; f; f = f->next) {
        Point c = centroid(f);
        EXPECT_EQ((f->flags & 0x30) == 0x30, (c.first < 0) == (c.second > 0));
    }
    EXPECT_TRUE(isSound(t));

    int vertices = countOf(t.vertexList);
    // An unknown method and a first line with coincident points are both refused; the vertex count
    // shows that no cut was begun.
    EXPECT_EQ(t.processTwoQuads(0, -1, 0, 1, -1, 0, 1, 0, static_cast<Tri::HalfSpaceMethod>(2), nullptr, nullptr, p), 0);
    EXPECT_EQ(t.processTwoQuads(0, 0, 0, 0, -1, 0, 1, 0, Tri::kChannel1, nullptr, nullptr, p), 0);
    EXPECT_EQ(countOf(t.vertexList), vertices);
}

// The cut v = 0 crosses the polygon edge u = 0 within the insertion's tolerance of the edge's
// vertex (0, 1e-11), which then stands for the crossing although the side test sees it above the
// line: the triangles below the cut that have it as a corner are still removed.
TEST(TriangulationRegions, TwoQuadsJudgeAFaceByItsFarthestCorner)
{
    Processor t(false);
    ASSERT_EQ(t.initialize(-1, -1, 1, 1, p), 1);
    const double top[2] = {0, 1}, nearTheCut[2] = {0, 1e-11}, bottom[2] = {0, -1};
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    Vertex* c = nullptr;
    ASSERT_EQ(t.insertVertex(top[0], top[1], &a, p), 1);
    ASSERT_EQ(t.insertVertex(nearTheCut[0], nearTheCut[1], &b, p), 1);
    ASSERT_EQ(t.insertVertex(bottom[0], bottom[1], &c, p), 1);
    ASSERT_EQ(t.insertEdge(a, b, Tri::kRegionBorder, -1, nullptr, 0, p), 1);
    ASSERT_EQ(t.insertEdge(b, c, Tri::kRegionBorder, -1, nullptr, 0, p), 1);
    // Counted after the polygon edges are in, so that the difference below comes from the cuts.
    const int vertices = countOf(t.vertexList);

    // The first line lies beyond the rectangle with all of it on its left; the second keeps v > 0.
    ASSERT_EQ(t.processTwoQuads(3, 0, 3, 1, -2, 0, 2, 0, Tri::kChannel1, nullptr, nullptr, p), 1);
    // The two new vertices are the ends of the cut on the left and the right side of the
    // rectangle.
    EXPECT_EQ(countOf(t.vertexList), vertices + 2) << "the crossing at (0, 0) is the vertex near it";
    EXPECT_TRUE(isSound(t));
    for (Face* f = t.faceList; f; f = f->next)
        EXPECT_EQ((f->flags & 0x30) == 0x30, centroid(f).second > 0)
            << "face about (" << centroid(f).first << ", " << centroid(f).second << ")";
    // Half of the rectangle's area of 4. The margin covers the vertex that lies slightly above the
    // cut.
    EXPECT_NEAR(insideArea(t), 2, 1e-9);
}

TEST(TriangulationRegions, EvenOddFill)
{
    struct Case {
        const char* name;
        std::vector<Point> polygon;
    };
    // The cases range from simple outlines to ones that cross themselves or coincide with the
    // rectangle, where the polygon edges are its own sides.
    const Case cases[] = {
        {"square", starPolygon(4, 1, 1)},
        {"hexagon", starPolygon(6, 1, 1.5)},
        {"pentagram", starPolygon(5, 2, 1.5)},
        {"seven-pointed star", starPolygon(7, 3, 1.5)},
        {"square touching the rectangle", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}},
        {"bow tie", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {"random polygon", randomPoints(5, 12, -1.8, 1.8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Processor t(false);
        fillPolygon(t, c.polygon);
        // Each face is compared with a ray count on the original polygon, which uses nothing from
        // the triangulation.
        for (Face* f = t.faceList; f; f = f->next)
            EXPECT_EQ((f->flags & 0x30) == 0x30, insidePolygon(c.polygon, centroid(f)));
    }
    // The pentagram's central pentagon lies outside.
    Processor t(false);
    fillPolygon(t, starPolygon(5, 2, 1.5));
    // A ray from the centre crosses the outline twice, so the even-odd rule puts the central
    // pentagon outside and its bit 0x10 is cleared.
    EXPECT_EQ(t.locatePoint(0, 0, p).kind, Tri::PointLocation::kInFace);
    EXPECT_NE(t.locatePoint(0, 0, p).face->flags & 0x10, 0x10);
}

TEST(TriangulationRegions, EvenOddFillOfALargePolygon)
{
    // Thousands of faces in one flood: the fill must not nest per face on the call stack.
    Processor t(false);
    const std::vector<Point> polygon = starPolygon(2000, 1, 1.5);
    fillPolygon(t, polygon);
    // The shoelace sum is twice the area, and positive because the polygon runs counter-clockwise;
    // hence the halving below.
    double area = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        area += polygon[j].first * polygon[i].second - polygon[i].first * polygon[j].second;
    EXPECT_NEAR(insideArea(t), area / 2, 1e-9);
}

// Polygons of 5,000 vertices, built as the polygon builder builds them (each vertex, then the
// side to it): the corners of the rectangle and the polygon's vertices see far more than a
// thousand edges, and the walks around them are bounded by the structure's own size.
TEST(TriangulationRegions, PolygonsOfFiveThousandVertices)
{
    const int n = 5000;
    std::vector<Point> convex, star;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        convex.push_back({std::cos(angle), std::sin(angle)});
        // Alternating radii of 1 and 0.6 turn every other vertex into a notch.
        const double r = i % 2 ? 0.6 : 1.0;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    for (const auto& [name, polygon] : {std::pair{"convex", convex}, std::pair{"star", star}})
        for (bool delaunay : {false, true}) {
            SCOPED_TRACE(std::string(name) + (delaunay ? ", Delaunay" : ""));
            Processor t(delaunay);
            ASSERT_EQ(t.initialize(-2, -2, 2, 2, p), 1);
            Vertex* first = nullptr;
            ASSERT_EQ(t.insertVertex(polygon[0].first, polygon[0].second, &first, p), 1);
            // Each new vertex is joined to the previous one before the next is inserted, so the
            // structure already holds constrained edges while it grows.
            Vertex* previous = first;
            for (int i = 1; i <= n; ++i) {
                // In the last round, i = n, no vertex is inserted: v stays the first one and the
                // edge closes the polygon.
                Vertex* v = first;
                if (i < n) {
                    ASSERT_EQ(t.insertVertex(polygon[i].first, polygon[i].second, &v, p), 1) << i;
                }
                ASSERT_EQ(t.insertEdge(previous, v, 1, i - 1, nullptr, 0, p), 1) << i;
                previous = v;
            }
            ASSERT_TRUE(t.computeInsideZones());
            EXPECT_TRUE(isSound(t));
            double area = 0;
            for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                area += polygon[j].first * polygon[i].second - polygon[i].first * polygon[j].second;
            EXPECT_NEAR(insideArea(t), area / 2, 1e-9);
            // Counts the edges at the first vertex. Just the convex polygon without legalisation
            // is required to exceed a thousand, so that a long ring is really part of the test.
            int corners = 0;
            for (Edge* e = t.edgeList; e; e = e->next)
                corners += e->origin == first || e->destination == first;
            if (!delaunay && std::string(name) == "convex") {
                EXPECT_GT(corners, 1000) << "no ring as long as the old bound";
            }

            // A ring broken into an endless loop that never comes back to the vertex's edge: the
            // border walk still ends, with its failure code.
            Edge* e = first->edge;
            // The third edge around the vertex is linked back to the second, so the walk
            // alternates between these two and misses its starting edge. This comes last, as the
            // structure is no longer sound afterwards.
            Edge* second = Tri::nextAround(e, first);
            Edge* third = Tri::nextAround(second, first);
            (third->origin == first ? third->originNext : third->destinationNext) = second;
            int count = 0;
            std::vector<Tri::BorderEdge> chain;
            EXPECT_EQ(t.processBorderEdgeChains(count, collectBorder, &chain), -1);
        }
}
