#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "curves/curve-clipper.h"
#include "curves/curve-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/linear-constructions.h"
#include "linear/linear-test-support.h"
#include "subsets/polygonal-surface-subset.h"

using namespace linear_test;
using Clipper = mk::CurveClipper;

namespace {

// The values of the fields a receiver may read, copied while the record is valid.
struct Received {
    int kind;
    int type;
    int data;
    std::vector<double> point;
    std::vector<double> texture;
};

struct RecordingDevice {
    RecordingDevice(int flags, std::size_t pointSize) : pointSize(pointSize) { device.flags = flags; }

    std::vector<Received> records;
    std::size_t pointSize;
    // Texture numbers by vertex mark: triangle vertices carry three, edge ends one; a line sets
    // its own count.
    std::size_t textureSize[5] = {3, 0, 0, 0, 1};
    MKGraphicDevice device{640, 480, 20.0, 2.0, 0, &RecordingDevice::process, this};

    static void process(void* context, const MKGraphicDeviceData* r)
    {
        auto* self = static_cast<RecordingDevice*>(context);
        Received copy{r->kind, 0, 0, {}, {}};
        if (r->kind != 2) {
            copy.type = r->type;
            copy.data = r->data;
        }
        if (r->kind == 3) {
            copy.point.assign(r->point, r->point + self->pointSize);
            if (r->texture)
                copy.texture.assign(r->texture, r->texture + self->textureSize[r->type]);
        }
        self->records.push_back(copy);
    }

    // kind·10 + type of each record (type 0 for end records).
    std::vector<int> shape() const
    {
        std::vector<int> out;
        for (const Received& r : records)
            out.push_back(r.kind * 10 + r.type);
        return out;
    }
};

struct Event {
    double t;
    int axis;
    int kind;
    short state; // of the event's slab, for positions
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << "{t " << e.t << ", axis " << e.axis << ", kind " << e.kind << ", state " << e.state << "}";
}

// The events the line inserted on one edge, without the edge's own start and end.
std::vector<Event> events(const Clipper& clipper, int edge)
{
    std::vector<Event> out;
    for (const auto& e : clipper.stateLists[static_cast<std::size_t>(edge)]) {
        if (e.eventKind == Clipper::kEdgeStart || e.eventKind == Clipper::kEdgeEnd)
            continue;
        short state = 2;
        int axis = e.axis;
        if (e.eventKind == Clipper::kPosition)
            for (int a = 0; a < 3; ++a)
                if (e.axisStates[a] != 2) {
                    axis = a;
                    state = e.axisStates[a];
                }
        out.push_back({e.t, axis, e.eventKind, state});
    }
    return out;
}

std::array<double, 4> dehomogenised(const std::vector<double>& x)
{
    return {x[0] / x[3], x[1] / x[3], x[2] / x[3], 1.0};
}

// Row-major 4 × 4: X' = X·M.
using Matrix4 = std::array<double, 16>;
constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

class LinearClipping : public StartedKernel {};

TEST_F(LinearClipping, TransitionsOfOneSlab)
{
    struct Case {
        double xa, wa, xb, wb;
        std::vector<Event> edge0, edge1;
    };
    // A at x = −2, B at x = 2: entering at x = −1 (3A + B, edge 0, t = 1/3) and leaving at
    // x = 1 (A + 3B, edge 1, t = −1/3). Edge 0 runs from A − B through A to A + B, so it enters
    // the slab whichever side A lies on; moving B out of the slab turns the second crossing round.
    const Case cases[] = {
        {-2, 1, 2, 1, {{1.0 / 3, 0, Clipper::kEnter, 2}}, {{-1.0 / 3, 0, Clipper::kLeave, 2}}},
        {2, 1, -2, 1, {{1.0 / 3, 0, Clipper::kEnter, 2}}, {{-1.0 / 3, 0, Clipper::kLeave, 2}}},
        // A at x = −2, B at x = −4: the slab lies on edge 0 between A − 0.6·B (x = 1) and
        // A − B/3 (x = −1); the lower bound is inserted first.
        {-2, 1, -4, 1, {{-1.0 / 3, 0, Clipper::kLeave, 2}, {-0.6, 0, Clipper::kEnter, 2}}, {}},
        // Parallel to the slab: one position at t = 0.4 of edge 0.
        {0.5, 1, 1, 2, {{0.4, 0, Clipper::kPosition, Clipper::kIn}}, {}},
        {1, 1, 1, 1, {{0.4, 0, Clipper::kPosition, Clipper::kIn}}, {}},
        {3, 2, 6, 4, {{0.4, 0, Clipper::kPosition, Clipper::kOut}}, {}},
        {1, 0, 2, 0, {{0.4, 0, Clipper::kPosition, Clipper::kOut}}, {}},
    };
    for (const Case& c : cases) {
        Clipper clipper(*mk::gLineTopology);
        EXPECT_TRUE(LS::insertLineClippingTransitions(c.xa, c.wa, c.xb, c.wb, -1.0, 1.0, clipper, 0, 0, 1, p));
        const std::vector<Event> edge0 = events(clipper, 0), edge1 = events(clipper, 1);
        ASSERT_EQ(edge0.size(), c.edge0.size()) << c.xa << " " << c.xb;
        ASSERT_EQ(edge1.size(), c.edge1.size()) << c.xa << " " << c.xb;
        for (std::size_t i = 0; i < edge0.size(); ++i) {
            EXPECT_NEAR(edge0[i].t, c.edge0[i].t, kTolerance);
            EXPECT_EQ((Event{0, edge0[i].axis, edge0[i].kind, edge0[i].state}),
                      (Event{0, c.edge0[i].axis, c.edge0[i].kind, c.edge0[i].state}));
        }
        for (std::size_t i = 0; i < edge1.size(); ++i) {
            EXPECT_NEAR(edge1[i].t, c.edge1[i].t, kTolerance);
            EXPECT_EQ(edge1[i].kind, c.edge1[i].kind);
        }
    }

    // The clipper's edge numbers stand in for the chart's.
    mk::CurveTopology four(2, {{0, 1}, {1, 0}, {0, 1}, {1, 0}});
    Clipper clipper(four);
    EXPECT_TRUE(LS::insertLineClippingTransitions(-2.0, 1.0, 2.0, 1.0, -1.0, 1.0, clipper, 2, 2, 3, p));
    EXPECT_EQ(events(clipper, 2).size(), 1u);
    EXPECT_EQ(events(clipper, 3).size(), 1u);
    EXPECT_EQ(events(clipper, 2)[0].axis, 2);
}

// The clip matrix is read row by row: a translation in its last row moves the box.
TEST_F(LinearClipping, SpaceLineInTheBox)
{
    const Line3 line = line3(point3(-2, 0, 0, 1), point3(2, 0, 0, 1));
    struct Case {
        Matrix4 clip;
        std::vector<Interval> outside;
    };
    Matrix4 shifted = kIdentity;
    shifted[12] = 0.5; // x' = x + w/2: the box is −1.5 ≤ x ≤ 0.5
    const Case cases[] = {
        {kIdentity, {{0, -1, 1.0 / 3}, {1, -1.0 / 3, 1}}},
        {shifted, {{0, -1, 1.0 / 7}, {1, -0.6, 1}}},
    };
    for (const Case& c : cases) {
        Clipper clipper(*mk::gLineTopology);
        line.insertAllClippingTransitions(c.clip.data(), clipper, p);
        ASSERT_TRUE(clipper.buildClippingState());
        CollectIntervals outside;
        clipper.getClippedEdges(outside);
        ASSERT_EQ(outside.intervals.size(), c.outside.size());
        for (std::size_t i = 0; i < c.outside.size(); ++i) {
            EXPECT_EQ(outside.intervals[i].edge, c.outside[i].edge);
            EXPECT_NEAR(outside.intervals[i].start, c.outside[i].start, kTolerance);
            EXPECT_NEAR(outside.intervals[i].end, c.outside[i].end, kTolerance);
        }
    }
}

TEST_F(LinearClipping, PlaneLineDeclaresItsThirdSlabInside)
{
    Line2 line;
    ASSERT_TRUE(LS::lineByTwoPoints(point2(-2, 0.5, 1), point2(2, 0.5, 1), line, p));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Clipper clipper(*mk::gLineTopology);
    line.insertAllClippingTransitions(identity, clipper, p);
    const std::vector<Event> edge0 = events(clipper, 0);
    ASSERT_EQ(edge0.size(), 3u);
    EXPECT_EQ(edge0.back(), (Event{0.2, 2, Clipper::kPosition, Clipper::kIn}));
    EXPECT_EQ(edge0[1], (Event{0.4, 1, Clipper::kPosition, Clipper::kIn}));
}

TEST_F(LinearClipping, LinesDrawTheirArc)
{
    const Line3 line = line3(point3(0, 1, 0, 1), point3(2, 1, 0, 1)); // d points from B to A: −x
    RecordingDevice device(2, 4);
    device.textureSize[0] = 2;
    line.discretizeArcGraphic(0, -0.5, 0.5, &device.device, p);
    ASSERT_EQ(device.shape(), (std::vector<int>{12, 30, 30, 20}));
    double expected[4];
    ASSERT_TRUE(line.getPointOnCurve(0, 0.5, expected, p));
    EXPECT_EQ(device.records[2].point, std::vector<double>(expected, expected + 4));
    for (int k : {1, 2}) {
        const auto x = dehomogenised(device.records[static_cast<std::size_t>(k)].point);
        const std::vector<double>& texture = device.records[static_cast<std::size_t>(k)].texture;
        ASSERT_EQ(texture.size(), 2u);
        EXPECT_NEAR(texture[0], -x[0], kTolerance);
        EXPECT_EQ(texture[0], texture[1]);
    }

    Line2 planeLine;
    ASSERT_TRUE(LS::lineByTwoPoints(point2(0, 1, 1), point2(2, 1, 1), planeLine, p));
    RecordingDevice plane(2, 3);
    plane.textureSize[0] = 1;
    planeLine.discretizeArcGraphic(1, -0.5, 0.5, &plane.device, p);
    ASSERT_EQ(plane.shape(), (std::vector<int>{12, 30, 30, 20}));
    for (int k : {1, 2}) {
        const Received& r = plane.records[static_cast<std::size_t>(k)];
        ASSERT_EQ(r.texture.size(), 1u);
        EXPECT_NEAR(std::fabs(r.texture[0]), std::fabs(r.point[0] / r.point[2]), kTolerance);
    }
}

TEST_F(LinearClipping, PlaneTrianglesInGroups)
{
    const Plane3 plane = plane3(0, 0, 1, -1);
    const double a[2] = {0, 0}, b[2] = {0.5, 0}, c[2] = {0, 0.5};

    RecordingDevice all(7, 4);
    plane.discretizePolygonGraphic3(0, a, b, c, &all.device, 63, p);
    EXPECT_EQ(all.shape(), (std::vector<int>{13, 30, 30, 30, 20, 12, 34, 34, 34, 34, 34, 34, 20, 11, 30, 30, 30, 20}));
    for (std::size_t k = 1; k <= 3; ++k) {
        const Received& vertex = all.records[k];
        EXPECT_EQ(vertex.point[3], 1.0);
        EXPECT_EQ(vertex.texture[2], 1.0);
        EXPECT_EQ(vertex.texture[0], vertex.point[0]); // across the z axis: (x, y)
        EXPECT_EQ(vertex.texture[1], vertex.point[1]);
    }
    // Each edge's ends carry their positions along the edge's direction, its largest component
    // made positive.
    for (std::size_t k = 6; k < 12; k += 2) {
        const Received &from = all.records[k], &to = all.records[k + 1];
        double D[3], length = 0;
        for (int i = 0; i < 3; ++i) {
            D[i] = to.point[static_cast<std::size_t>(i)] - from.point[static_cast<std::size_t>(i)];
            length += D[i] * D[i];
        }
        int largest = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(D[i]) > std::fabs(D[largest]))
                largest = i;
        EXPECT_NEAR(to.texture[0] - from.texture[0], (D[largest] > 0 ? 1 : -1) * std::sqrt(length), kTolerance);
    }

    struct Case {
        int deviceFlags, flags;
        std::vector<int> shape;
    };
    const Case cases[] = {
        {2, 0, {12, 20}},             // the line group is sent even without edges
        {2, 2, {12, 34, 34, 20}},     // only the edge b–c
        {1, 7, {}},                   // no corner flagged: no point group
        {1, 32, {11, 30, 20}},        // the corner c
        {4, 63, {13, 30, 30, 30, 20}},
    };
    for (const Case& e : cases) {
        RecordingDevice device(e.deviceFlags, 4);
        plane.discretizePolygonGraphic3(0, a, b, c, &device.device, e.flags, p);
        EXPECT_EQ(device.shape(), e.shape) << e.deviceFlags << " " << e.flags;
    }

    // A plane is drawn by triangles only.
    RecordingDevice quads(7, 4);
    plane.discretizePolygonGraphic4(0, a, b, c, c, &quads.device, 63, p);
    EXPECT_TRUE(quads.records.empty());
}

// On face 1 of z = 1 a corner's weight is its v: a first corner with v < 0 reverses the triangle,
// and its edge and corner flags follow the corners.
TEST_F(LinearClipping, TriangleBehindTheEyeIsReversed)
{
    const Plane3 plane = plane3(0, 0, 1, -1);
    const double a[2] = {0.25, -0.5}, b[2] = {0.5, 0.5}, c[2] = {-0.5, 0.5};
    auto pointAt = [&plane](const double* corner) {
        double x[4];
        EXPECT_TRUE(plane.getPointOnSurface(1, corner[0], corner[1], x, p));
        return std::vector<double>{x[0] / x[3], x[1] / x[3], x[2] / x[3], 1.0};
    };

    RecordingDevice device(7, 4);
    plane.discretizePolygonGraphic3(1, a, b, c, &device.device, 1 | 16, p);
    ASSERT_EQ(device.shape(), (std::vector<int>{13, 30, 30, 30, 20, 12, 34, 34, 20, 11, 30, 20}));
    const std::vector<double> A = pointAt(a), B = pointAt(b), C = pointAt(c);
    auto near = [](const std::vector<double>& x, const std::vector<double>& y) {
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(x[i], y[i], kTolerance) << i;
    };
    near(device.records[1].point, A);
    near(device.records[2].point, C);
    near(device.records[3].point, B);
    // Edge flag 1 became 4, the edge from the third corner (b) back to the first.
    near(device.records[6].point, B);
    near(device.records[7].point, A);
    // Corner flag 16 became 32: the third corner, b.
    near(device.records[10].point, B);

    // A negative weight on a later corner is only negated.
    RecordingDevice later(4, 4);
    plane.discretizePolygonGraphic3(1, b, a, c, &later.device, 0, p);
    ASSERT_EQ(later.shape(), (std::vector<int>{13, 30, 30, 30, 20}));
    near(later.records[1].point, B);
    near(later.records[2].point, A);
}

TEST_F(LinearClipping, PlaneSubsetCutToTheBox)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    mk::PolygonalSurfaceSubset subset(*mk::gPlaneTopology, p);
    Matrix4 half = kIdentity; // the box |x|, |y|, |z| ≤ 2
    half[0] = half[5] = half[10] = 0.5;
    plane.clipPolygonal(half.data(), subset, p);

    struct Case {
        Point3 point;
        std::array<double, 3> nearest;
        double tolerance;
    };
    const Case cases[] = {
        {point3(1.5, -1.2, 5, 1), {1.5, -1.2, 0}, kTolerance},
        {point3(3, 0.5, 1, 1), {2, 0.5, 0}, 1e-6},
        {point3(-9, 9, 0, 1), {-2, 2, 0}, 1e-6},
    };
    for (const Case& c : cases) {
        Point3 out;
        double distance = 0;
        ASSERT_TRUE(LS::projectPointOnPlane(c.point, plane, &subset, out, distance, p));
        EXPECT_NEAR(out.x / out.w, c.nearest[0], c.tolerance);
        EXPECT_NEAR(out.y / out.w, c.nearest[1], c.tolerance);
        EXPECT_NEAR(out.z / out.w, c.nearest[2], c.tolerance);
    }
}

TEST_F(LinearClipping, PlaneAtInfinityOfTheClipEmptiesTheSubset)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    mk::PolygonalSurfaceSubset subset(*mk::gPlaneTopology, p);
    Matrix4 flat = kIdentity;
    flat[15] = 0; // every point gets clip weight 0
    plane.clipPolygonal(flat.data(), subset, p);
    for (const auto& face : subset.faceTriangulations) {
        EXPECT_EQ(face->faceList, nullptr);
        EXPECT_EQ(face->vertexList, nullptr);
        EXPECT_EQ(face->borderEdge, nullptr);
        EXPECT_EQ(face->umax, 0.0);
    }
}
