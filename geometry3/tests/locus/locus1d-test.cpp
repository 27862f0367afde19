/*
 * Checks how a curve is sampled into a block of points, from the point comparisons up to a locus
 * traced through a construction. The sampler calls a function of t, can refine until the pieces
 * are straight at a given scale, and marks points that are undefined or outside a box. The same
 * samples can go to a device as strips and end points. The last tests let a graph copy the
 * relations between a driver and a tracer, so that moving the driver's copy yields the curve while
 * the document keeps its own points.
 */
#include "geometry3-fixture.h"
#include "locus/locus1d.h"

#include <cmath>

namespace g3::test {
namespace {

using namespace g3::locus;

LocusPoint at(double x, double y, double z, int flags = 0)
{
    return LocusPoint{x, y, z, 1, 0, flags, 0};
}

TEST(LocusPointsTest, EqualMeansWithinHalfAUnitOfTheScale)
{
    // The limit is 0.5 / 40 = 0.0125: a distance of 0.012 is 0.48 units at scale 40, and 0.013 is
    // 0.52.
    EXPECT_TRUE(LPEqual(at(0, 0, 0), at(0.012, 0, 0), 40));
    EXPECT_FALSE(LPEqual(at(0, 0, 0), at(0.013, 0, 0), 40));
    EXPECT_FALSE(LPEqual(at(0, 0, 0, undefinedPoint), at(0, 0, 0), 40)) << "an undefined point equals nothing";
    EXPECT_FALSE(LPEqual(at(0, 0, 0), at(0, 0, 0, undefinedPoint), 40));
}

TEST(LocusPointsTest, CollinearMeansTheMiddleLiesBetweenAndOnTheLine)
{
    // The point under test comes first, followed by the two ends. An exact middle passes at each
    // of these scales.
    for (double s : {1.0, 40.0, 1e6})
        EXPECT_EQ(LPCollinear(at(1, 1, 1), at(0, 0, 0), at(2, 2, 2), s), 1) << s;
    // Off the line by 0.02, which is 0.8 units at scale 40.
    EXPECT_EQ(LPCollinear(at(1, 0.02, 0), at(0, 0, 0), at(2, 0, 0), 40), 0);
    EXPECT_EQ(LPCollinear(at(3, 0, 0), at(0, 0, 0), at(2, 0, 0), 40), 0) << "not between";
    EXPECT_EQ(LPCollinear(at(1, 0, 0), at(1, 0, 0), at(1, 0, 0), 40), 1) << "one place";
    double d = -1;
    EXPECT_EQ(proj(at(0, 3, 0), at(0, 0, 0), at(1, 0, 0), d), 1);
    // proj gives the squared distance from the line: 3 away gives 9.
    EXPECT_DOUBLE_EQ(d, 9);
    EXPECT_EQ(proj(at(0, 3, 0), at(1, 0, 0), at(1, 0, 0), d), 1);
    // When both ends coincide there is no line, and d is 0 although the point lies elsewhere. A d
    // of 0 therefore proves nothing until the ends are known to differ.
    EXPECT_EQ(d, 0);
}

TEST(LocusPointsTest, AFullBlockTakesNoMorePoints)
{
    auto block = std::make_unique<LocusBlock>();
    block->count = 0;
    for (int i = 0; i < locusBlockSize + 3; ++i)
        pushPoint(*block, at(i, 0, 0));
    EXPECT_EQ(block->count, locusBlockSize);
    // The x of each point is its index, so this shows that the three surplus points were dropped
    // and did not overwrite the last one.
    EXPECT_EQ(block->points[locusBlockSize - 1].x, locusBlockSize - 1);
}

constexpr double boxMin[3] = {-20, -20, -20};
constexpr double boxMax[3] = {20, 20, 20};

// The unit circle, and a curve undefined for t in (0.4, 0.6).
int circle(double t, double out[4], void*)
{
    // One full turn as t goes from 0 to 1, so the two ends of the curve meet.
    out[0] = std::cos(2 * M_PI * t);
    out[1] = std::sin(2 * M_PI * t);
    out[2] = 0;
    out[3] = 1;
    return 1;
}

int broken(double t, double out[4], void*)
{
    // Returning 0 says that there is no point at this t, and out is left unwritten. The bounds are
    // strict, so 0.4 and 0.6 themselves still have points.
    if (t > 0.4 && t < 0.6)
        return 0;
    out[0] = t;
    out[1] = t * t;
    out[2] = 0;
    out[3] = 1;
    return 1;
}

// Every piece between two defined neighbours is straight to within half a unit of the scale.
void expectFine(const LocusBlock& block, int (*f)(double, double*, void*), double s)
{
    for (int i = 0; i + 1 < block.count; ++i) {
        const LocusPoint& p = block.points[i];
        const LocusPoint& q = block.points[i + 1];
        // A flagged end is undefined or outside the box, so the piece is not held to the
        // straightness rule.
        if (p.flags || q.flags)
            continue;
        // The curve is evaluated halfway in t between the two ends, and that point is measured
        // against the chord.
        double mid[4];
        ASSERT_EQ(f((p.t + q.t) / 2, mid, nullptr), 1);
        LocusPoint m = at(mid[0], mid[1], mid[2]);
        double d = 0;
        proj(m, p, q, d);
        // d is a squared distance, so half a unit at scale s reads s * s * d <= 0.25. The 1e-9
        // allows for rounding.
        EXPECT_LE(s * s * d, 0.25 + 1e-9) << "between t " << p.t << " and " << q.t;
    }
}

TEST(LocusSamplerTest, RefiningMakesEveryPieceStraightAtTheScale)
{
    MKLocus1D sampler;
    LocusBlockPtr coarse = sampler.discretize(40, false, 40, boxMin, boxMax, circle, nullptr);
    ASSERT_NE(coarse, nullptr);
    // Without refining, the block holds exactly the number of points asked for.
    EXPECT_EQ(coarse->count, 40);
    EXPECT_EQ(coarse->status, 1);
    // A circle cut into 39 equal pieces bows 1 - cos(pi / 39), about 0.0032, away from each chord.
    // That is 0.13 units at scale 40 but 1.3 at scale 400, so more points are needed here.
    LocusBlockPtr fine = sampler.discretize(40, true, 400, boxMin, boxMax, circle, nullptr);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->status, 1);
    EXPECT_GT(fine->count, 40);
    expectFine(*fine, circle, 400);
    // A scale too fine for one block stops early.
    LocusBlockPtr tooFine = sampler.discretize(40, true, 1e7, boxMin, boxMax, circle, nullptr);
    ASSERT_NE(tooFine, nullptr);
    // Status 0 marks a block that ran out of room; the block itself is still returned. At this
    // scale the circle would need about 10000 pieces.
    EXPECT_EQ(tooFine->status, 0);
}

TEST(LocusSamplerTest, AGapInTheCurveIsKeptAsUndefinedPoints)
{
    MKLocus1D sampler;
    LocusBlockPtr block = sampler.discretize(40, true, 40, boxMin, boxMax, broken, nullptr);
    ASSERT_NE(block, nullptr);
    bool gap = false;
    for (int i = 0; i < block->count; ++i) {
        const LocusPoint& p = block->points[i];
        // The flags are bits that can be combined, so the undefined one is tested with a mask.
        if (p.flags & undefinedPoint)
            gap = true;
        else
            EXPECT_TRUE(p.t <= 0.4 || p.t >= 0.6) << p.t;
    }
    EXPECT_TRUE(gap);
    // Out of the box is flagged by side.
    const double smallMin[3] = {-1, -1, -1};
    const double smallMax[3] = {0.5, 0.5, 1};
    LocusBlockPtr boxed = sampler.discretize(3, false, 40, smallMin, smallMax, broken, nullptr);
    // The last of the three samples is t = 1, the point (1, 1, 0): x and y both exceed 0.5 while z
    // is within its range, so two bits are set together.
    EXPECT_EQ(boxed->points[2].flags, xAbove | yAbove);
}

using LocusDeviceTest = EngineTest;

TEST_F(LocusDeviceTest, TheDeviceGetsTheStripAndTheEnds)
{
    MKLocus1D sampler;
    // This form of discretize takes the function stored in the sampler and keeps the block there,
    // where points() finds it.
    sampler.setFunction(broken, nullptr);
    RecordingDevice device(3);
    EXPECT_EQ(sampler.discretize(device.device.mkDevice), 1);
    ASSERT_NE(sampler.points(), nullptr);
    // Strips that hold vertices; each undefined point closes one.
    int strips = 0, points = 0, inStrip = 0;
    bool inPoints = false;
    for (const auto& r : device.records) {
        // Kind 1 opens a group, with type 1 for single points, and kind 3 is a vertex.
        if (r.kind == 1) {
            inPoints = r.type == 1;
            inStrip = 0;
        }
        if (r.kind == 3 && inPoints)
            ++points;
        // A strip is counted at its first vertex, so groups that open and close empty do not add
        // to the number.
        if (r.kind == 3 && !inPoints && inStrip++ == 0)
            ++strips;
    }
    EXPECT_EQ(strips, 2) << "the gap breaks the strip";
    EXPECT_EQ(points, 4) << "both ends and both sides of the gap";
}

// Builds a small construction: a driver that slides on the segment from (0,0,0) to (4,0,0), a
// fixed point (0,4,0), and a scripted relation that puts the tracer in the middle of the two. With
// the driver at (d,0,0) the tracer is at (d/2,2,0).
class LocusGraphTest : public ModuleTest {
protected:
    static constexpr int kMidpoint = 9201;

    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(registerScripted<kMidpoint>(de::id::object));
        answer(kMidpoint, de::id::link_attributes, [](sDEObject* relation, void* data) {
            DELinkInputAttribute(relation, id::in_points);
            DELinkOutputAttribute(relation, id::out_point);
            // After linking its own attributes, the scripted class passes the message on to its
            // base class, whose handler it replaced.
            return scripted().bases.at(kMidpoint)(relation, de::id::link_attributes, data);
        });
        answer(kMidpoint, de::id::operate, [this](sDEObject* relation, void*) {
            sMKPoint3* a = pointHandle(DEGetAttributeElement(relation, id::in_points, 0));
            sMKPoint3* b = pointHandle(DEGetAttributeElement(relation, id::in_points, 1));
            sDEObject* out = DEGetAttributeElement(relation, id::out_point, 0);
            int s = mk->GetMiddleOfTwoPoints3(a, b, pointHandle(out));
            // The output is defined only if the middle could be computed; a negative result clears
            // the bit.
            DESetObjectStateBits(out, DE_STATE_DEFINED, s >= 0 ? DE_STATE_DEFINED : 0);
            return 1;
        });
        sDEObject* segment = DECreateObject(id::subline3, document, nullptr);
        DEElement ends{de::id::value, L"(0,0,0,1)(4,0,0,1)"};
        ASSERT_EQ(DEProcessMessage(segment, de::id::parse_element, &ends), 1);
        onSegment = DECreateObject(id::free_point_on_line3, document, nullptr);
        driver = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(onSegment, id::in_line, 1, &segment);
        DESetAttribute(onSegment, id::out_point, 1, &driver);
        DEProcessMessage(onSegment, de::id::link_attributes, nullptr);
        fixed = point(0, 4, 0);
        midpoint = DECreateObject(kMidpoint, document, nullptr);
        tracer = DECreateObject(id::point3, document, nullptr);
        sDEObject* inputs[] = {driver, fixed};
        DESetAttribute(midpoint, id::in_points, 2, inputs);
        DESetAttribute(midpoint, id::out_point, 1, &tracer);
        // Linking comes after both attributes are set, since the handler above links what they
        // hold.
        DEProcessMessage(midpoint, de::id::link_attributes, nullptr);
        for (sDEObject* o : {segment, onSegment, driver, fixed, midpoint, tracer})
            DEAssignID(o);
        // A plain object that will own the copies the graph makes.
        locus = DECreateObject(de::id::object, document, nullptr);
    }

    sDEObject* onSegment = nullptr;
    sDEObject* driver = nullptr;
    sDEObject* fixed = nullptr;
    sDEObject* midpoint = nullptr;
    sDEObject* tracer = nullptr;
    sDEObject* locus = nullptr;
};

TEST_F(LocusGraphTest, TheTracerOfTheMiddleDrawsALineWithoutTouchingTheDocument)
{
    EXPECT_TRUE(DELocusGraph::isDriverCandidate(driver));
    // The fixed point has no relation that moves it along a line, so it can neither drive nor
    // trace.
    EXPECT_FALSE(DELocusGraph::isDriverCandidate(fixed));
    EXPECT_TRUE(DELocusGraph::isDrivenByDriver(tracer, driver));
    EXPECT_TRUE(DELocusGraph::isTracerCandidate(tracer));
    EXPECT_FALSE(DELocusGraph::isTracerCandidate(fixed));

    DELocusGraph graph;
    ASSERT_EQ(graph.init(locus, driver, tracer), 1);
    // The copies are linked in the next task step.
    DEProcessTasks(0);

    // The graph works on a copy owned by the locus, which is what lets sampling move things
    // without changing the document.
    EXPECT_NE(graph.tracer(), tracer);
    EXPECT_EQ(DEGetOwner(graph.tracer()), locus);
    // Taken before sampling, to be compared with the same point afterwards.
    const auto before = coordinates(tracer);
    MKLocus1D sampler;
    getLocus1DFromDELocus(sampler, graph);
    LocusBlockPtr block = sampler.discretize(40, true, 40, boxMin, boxMax, LocusOfPoint3_function, &graph);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->status, 1);
    ASSERT_GE(block->count, 2);
    for (int i = 0; i < block->count; ++i) {
        EXPECT_EQ(block->points[i].flags, 0) << i;
        // The driver's copy runs over x from 0 to 4, so the middle runs from (0,2,0) to (2,2,0).
        EXPECT_NEAR(block->points[i].y, 2, 1e-12) << i;
        EXPECT_NEAR(block->points[i].z, 0, 1e-12) << i;
    }
    EXPECT_NEAR(block->points[0].x, 0, 1e-12);
    EXPECT_NEAR(block->points[block->count - 1].x, 2, 1e-12);
    EXPECT_EQ(coordinates(tracer), before) << "the document's tracer stays";
    graph.clear();
    // The document still has its members, so the empty list below is due to the copies being gone
    // and not to an emptied document.
    EXPECT_TRUE(members().size() > 0);
    std::vector<sDEObject*> copies;
    DEObjectStreamToVector toCopies(copies);
    sDEObjectStream stream = toCopies.stream();
    DEGetMembersMatchingClass(locus, 0, &stream);
    EXPECT_TRUE(copies.empty()) << "clearing destroys the copies";
}

TEST_F(LocusGraphTest, ATracerOutsideTheDriversReachIsRefused)
{
    DELocusGraph graph;
    // The fixed point does not depend on the driver: init answers 0 and the graph holds neither
    // tracer nor relations.
    EXPECT_EQ(graph.init(locus, driver, fixed), 0);
    EXPECT_EQ(graph.tracer(), nullptr);
    EXPECT_TRUE(graph.relations().empty());
    // Unsuitable arguments get -1 instead of 0: here one point is both driver and tracer, and
    // below the driver cannot move along anything.
    EXPECT_EQ(graph.init(locus, driver, driver), -1);
    EXPECT_EQ(graph.init(locus, fixed, tracer), -1) << "no driver";
}

} // namespace
} // namespace g3::test
