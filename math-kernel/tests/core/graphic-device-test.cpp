/*
 * Exercises the drawing path from both ends. GraphicStream turns begin, vertex and end calls into
 * callback records, and RecordingDevice catches them by handing its own address to the device as
 * context. The two processors are driven the other way: they get a fake curve or surface that logs
 * the arc or patch it was asked to draw, so the arguments are checked without real geometry.
 * Pointers are compared by address throughout, so the arrays a test passes in must stay alive
 * until its last check.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/graphic-stream.h"
#include "curves/curve-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-graphic-device.h"
#include "processors/edge-interval-graphic-processor.h"
#include "processors/face-triangle-graphic-processor.h"

namespace {

// Copies of the fields a receiver may read for each record's kind, and the record's address.
struct Received {
    int kind;
    int type;
    int data;
    const double* point;
    const double* texture;
    const MKGraphicDeviceData* record;

    // Compares the pointers themselves, not the numbers behind them, so an expected entry has to
    // name the very array that was sent.
    bool operator==(const Received&) const = default;
};

// The device stores the address of this object as its context, so a copied or moved recorder would
// still deliver to the old one. Flags 7 sets the bits of points, curves and surfaces together.
struct RecordingDevice {
    std::vector<Received> records;
    MKGraphicDevice device{640, 480, 20.0, 2.0, 7, &RecordingDevice::process, this};

    static void process(void* context, const MKGraphicDeviceData* r)
    {
        // Fields that the record's kind does not define stay 0 or null here, so comparisons do not
        // depend on what an earlier use left in the reused record.
        Received copy{r->kind, 0, 0, nullptr, nullptr, r};
        if (r->kind == 1) {
            copy.type = r->type;
            copy.data = r->data;
        } else if (r->kind == 3) {
            copy.type = r->type;
            copy.point = r->point;
            copy.texture = r->texture;
        }
        static_cast<RecordingDevice*>(context)->records.push_back(copy);
    }
};

} // namespace

// Designated initialisers must follow declaration order: this fails to compile if the caller
// records' fields move.
TEST(GraphicDevice, RecordFieldsInTheirOrder)
{
    const double origin[3] = {0, 0, 5}, direction[3] = {0, 0, -1};
    sMKPickingRay ray{.origin = origin, .direction = direction, .distance = 1.5, .depth = 2.5};
    MKGraphicDevice device{.viewportWidth = 1, .viewportHeight = 2, .sizeA = 20.0, .sizeB = 2.0, .flags = 4,
                           .process = nullptr, .context = nullptr};
    MKGraphicDeviceData record{.kind = 3, .type = 4, .data = 0, .point = origin, .texture = nullptr};
    EXPECT_EQ(ray.direction[2], -1.0);
    EXPECT_EQ(device.flags, 4);
    EXPECT_EQ(record.point, origin);
}

TEST(GraphicDevice, StreamSendsOneReusedRecord)
{
    RecordingDevice receiver;
    mk::GraphicStream stream(&receiver.device);
    const double a[4] = {0, 0, 0, 1}, b[4] = {1, 0, 0, 1};
    const double ta = 0, tb = 1;
    stream.begin(2);
    stream.vertex(a, &ta);
    stream.vertex(b, &tb, 4);
    stream.end();
    stream.begin(3, 17);
    stream.end();

    ASSERT_EQ(receiver.records.size(), 6u);
    // Expecting the first record's address in all six entries is what proves the reuse: a stream
    // filling a second record elsewhere would differ in this field alone.
    const MKGraphicDeviceData* record = receiver.records[0].record;
    const std::vector<Received> expected = {
        {1, 2, 0, nullptr, nullptr, record}, {3, 0, 0, a, &ta, record},      {3, 4, 0, b, &tb, record},
        {2, 0, 0, nullptr, nullptr, record}, {1, 3, 17, nullptr, nullptr, record}, {2, 0, 0, nullptr, nullptr, record},
    };
    EXPECT_EQ(receiver.records, expected);
}

TEST(GraphicDevice, StreamWantsTheFlaggedGroups)
{
    RecordingDevice receiver;
    using S = mk::GraphicStream;
    struct Case {
        int flags;
        bool points, curves, surfaces;
    };
    // The flags are a bit set: 1 for points, 2 for curves, 4 for surfaces. So 6 = 2 + 4 wants
    // curves and surfaces but no points.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                          {4, false, false, true},  {6, false, true, true},  {7, true, true, true}};
    for (const Case& c : cases) {
        // Set before the stream is built, so the result holds whether the stream reads the flags
        // at construction or on each question.
        receiver.device.flags = c.flags;
        const S stream(&receiver.device);
        EXPECT_EQ(stream.wants(S::kPoints), c.points) << c.flags;
        EXPECT_EQ(stream.wants(S::kCurves), c.curves) << c.flags;
        EXPECT_EQ(stream.wants(S::kSurfaces), c.surfaces) << c.flags;
    }

    // Without a device or a receiver nothing is wanted and nothing is sent.
    receiver.device.process = nullptr;
    const MKGraphicDevice* devices[] = {nullptr, &receiver.device};
    for (const MKGraphicDevice* device : devices) {
        S stream(device);
        EXPECT_FALSE(stream.wants(S::kPoints | S::kCurves | S::kSurfaces));
        stream.begin(1);
        stream.end();
    }
    EXPECT_TRUE(receiver.records.empty());
}

TEST(GraphicDevice, EdgeIntervalDrawsTheArc)
{
    mk::CurveTopology topology(2, {{0, 1}, {1, 0}});
    FakeCurve curve(topology);
    RecordingDevice receiver;
    mk::EdgeIntervalGraphicProcessor processor(&curve, &receiver.device, 39);
    // A negative start must arrive unchanged: the arc is expected at -0.25, not wrapped or
    // clamped.
    const double start = -0.25, end = 0.5;
    processor(1, &start, &end, 1);
    ASSERT_EQ(curve.arcs.size(), 1u);
    EXPECT_EQ(curve.arcs[0].edge, 1);
    EXPECT_EQ(curve.arcs[0].t0, -0.25);
    EXPECT_EQ(curve.arcs[0].t1, 0.5);
    EXPECT_EQ(curve.arcs[0].device, &receiver.device);
    EXPECT_EQ(curve.arcs[0].p, 39);
}

TEST(GraphicDevice, FaceTriangleFlagsBordersAndOutlineCorners)
{
    mk::SurfaceTopology topology({{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}});
    FakeSurface surface(topology);
    RecordingDevice receiver;
    mk::FaceTriangleGraphicProcessor processor(&surface, &receiver.device, 29);
    // Three corners as flat pairs, so corner k starts at corners + 2k, which is where the patch's
    // a, b and c must point.
    const double corners[6] = {0, 0, 1, 0, 0, 1};
    struct Case {
        int edgeKinds[3];
        int vertexIds[3];
        // Bit k is set when edge k is an outline edge, bit 3 + k when vertex k has an id of 0 or
        // more. Ids {0, -1, 7} set bits 3 and 5, giving 0b101000; edge kinds {4, 0, 2} set bit 2
        // alone, giving 0b000100.
        int flags;
    };
    // Only region borders (1) and channel-1 cuts (2) are outline edges.
    const Case cases[] = {
        {{0, 0, 0}, {-1, -1, -1}, 0},
        {{1, 2, 3}, {-1, -1, -1}, 0b000011},
        {{4, 0, 2}, {-1, -1, -1}, 0b000100},
        {{0, 0, 0}, {0, -1, 7}, 0b101000},
        {{1, 1, 1}, {3, 4, 5}, 0b111111},
    };
    for (const Case& c : cases) {
        mk::Triangle triangle{2, corners, {c.vertexIds[0], c.vertexIds[1], c.vertexIds[2]}, {0, 1, 2},
                              {c.edgeKinds[0], c.edgeKinds[1], c.edgeKinds[2]}};
        processor.process3(&triangle, mk::faceData(2));
        // Keeps back() from reading an empty list on the first case. The patches pile up over the
        // loop, so the count after it is what shows a case that drew nothing.
        ASSERT_FALSE(surface.patches.empty());
        const FakeSurface::Patch& patch = surface.patches.back();
        EXPECT_EQ(patch.edgeFlags, c.flags);
        EXPECT_EQ(patch.face, 2);
        EXPECT_EQ(patch.a, corners);
        EXPECT_EQ(patch.b, corners + 2);
        EXPECT_EQ(patch.c, corners + 4);
        EXPECT_EQ(patch.device, &receiver.device);
        EXPECT_EQ(patch.p, 29);
    }
    EXPECT_EQ(surface.patches.size(), std::size(cases));

    // Triangles of homogeneous points are not chart triangles.
    const double points[12] = {};
    // The leading 4 is the number of coordinates per point, against 2 above. All edges are of kind
    // 1, which would be flagged on a chart triangle, yet the patch count must not grow.
    mk::Triangle spatial{4, points, {0, 1, 2}, {0, 1, 2}, {1, 1, 1}};
    processor.process3(&spatial, mk::faceData(0));
    EXPECT_EQ(surface.patches.size(), std::size(cases));
}
