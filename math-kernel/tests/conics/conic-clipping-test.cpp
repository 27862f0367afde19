/*
 * Checks how plane and space conics are clipped to the band from −1 to 1 on each axis, and how a
 * point of a plane conic is picked near a given position. Clipping tests fill a clipper with a
 * conic's transitions and positions, flatten its per-edge lists into plain events, and compare
 * these with coordinates computed from the conic's own points. Later tests go through the exported
 * handle functions, where the outcome is a subset with one tree per edge. Picking tests read back
 * an edge and a parameter, turn them into a point again, and check the distance written into the
 * ray.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "curves/curve-clipper.h"
#include "curves/parameters.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-graphic-device.h"
#include "kx3mk/mk-quadrics.h"
#include "kx3mk/mk-surface-subsets.h"
#include "kx3mk/mk-transformations.h"
#include "processors/curve-subset-clipping.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"
#include "transformations/projective-transformation.h"

using namespace conic_test;
using Clipper = mk::CurveClipper;

namespace {

// One clipper entry reduced to a single axis. A transition keeps its own axis and leaves the state
// undecided; a position takes axis and state from its decided entry in axisStates.
struct Event {
    int edge;
    double t;
    int kind;  // a transition's direction, or kPosition
    int axis;
    short state; // of a position
};

// The events a conic gave the clipper, edge by edge in the order given, without the edges'
// own start and end.
std::vector<Event> eventsOf(const Clipper& clipper)
{
    std::vector<Event> out;
    for (int edge = 0; edge < static_cast<int>(clipper.stateLists.size()); ++edge)
        for (const auto& e : clipper.stateLists[static_cast<std::size_t>(edge)]) {
            if (e.eventKind == Clipper::kEdgeStart || e.eventKind == Clipper::kEdgeEnd)
                continue;
            Event event{edge, e.t, e.eventKind, e.axis, Clipper::kUndecided};
            if (e.eventKind == Clipper::kPosition)
                for (int a = 0; a < 3; ++a)
                    if (e.axisStates[a] != Clipper::kUndecided) {
                        // If several axes were decided in one entry, the last would win, so this
                        // flattening suits entries that decide one axis each. Tests that need all
                        // three states read stateLists directly.
                        event.axis = a;
                        event.state = e.axisStates[a];
                    }
            out.push_back(event);
        }
    return out;
}

// Keeps the order of the input, so the first element is the axis's earliest event by edge and then
// by place in that edge's list.
std::vector<Event> onAxis(const std::vector<Event>& events, int axis)
{
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.axis == axis)
            out.push_back(e);
    return out;
}

// The circle of radius r about (cx, cy) of the plane, with P0 at angle 3π/4.
Conic2 circle2(double cx, double cy, double r)
{
    // P0 sits s to the left of and s above the centre, and 2s² = r² puts it on the circle. For r =
    // 1, s is about 0.707.
    const double s = r / std::sqrt(2.0);
    // Expanding (x − cx)² + (y − cy)² − r² gives these entries; the halves of −2cx and −2cy sit on
    // either side of the diagonal, so the matrix stays symmetric. The three points must satisfy
    // it.
    const Matrix3 M = {{{1, 0, -cx}, {0, 1, -cy}, {-cx, -cy, cx * cx + cy * cy - r * r}}};
    return conic2(QS::kProperConic, {{{cx - s, cy + s, 1}, {cx + r, cy, 1}, {cx, cy - r, 1}}}, M);
}

// y² = x·w: a parabola opening along x.
Conic2 parabola2()
{
    // The −0.5 pair adds up to −x·w, so the form is y² − x·w. The points below fulfil it: 1 = 1,
    // (−2)² = 4 and 0.5² = 0.25.
    const Matrix3 M = {{{0, 0, -0.5}, {0, 1, 0}, {-0.5, 0, 0}}};
    return conic2(QS::kProperConic, {{{1, 1, 1}, {4, -2, 1}, {0.25, 0.5, 1}}}, M);
}

// Affine coordinate of the conic's point at (edge, t). The division needs a nonzero weight, so the
// parameter must not hit a point at infinity, which the parabola has.
double coordinate(const Conic2& conic, int edge, double t, int axis)
{
    std::array<double, 3> x{};
    EXPECT_TRUE(conic.getPointOnCurve(edge, t, x.data(), p));
    return x[static_cast<std::size_t>(axis)] / x[2];
}

} // namespace

// The clippers and subsets are built on gConicTopology, which exists once the kernel has started,
// so the fixture has to start it first.
class ConicClipping : public StartedKernel {};

// The crossings of x = bound found on the edges are points of the conic with that coordinate.
TEST_F(ConicClipping, CrossingsOfOneCoordinate)
{
    // With the centre off the origin the two axes give different answers: bound 1.5 touches the
    // circle in x (0.5 + 1) and counts once, while in y it misses. Bound 1.25 cuts twice in x and
    // not at all in y.
    const Conic2 circle = circle2(0.5, 0, 1);
    for (int axis = 0; axis < 2; ++axis)
        for (double bound : {-0.25, 0.0, 1.25, 1.5, 3.0}) {
            // One affine coordinate is a ratio of two quadratics in t, so the record pairs the
            // frame's column for this axis with its weight column, and both share the conic's
            // coefficients.
            const QS::sConicCoordinate record{
                {circle.frame[0][axis], circle.frame[1][axis], circle.frame[2][axis]},
                {circle.frame[0][2], circle.frame[1][2], circle.frame[2][2]},
                circle.coefficients[0], circle.coefficients[1], circle.coefficients[2]};
            int edges[2];
            double t[2];
            const int count = QS::findConic1DTransitions(record, bound, edges, t, p);
            const double centre = axis == 0 ? 0.5 : 0;
            EXPECT_EQ(count, std::fabs(bound - centre) < 1 ? 2 : std::fabs(bound - centre) == 1 ? 1 : 0)
                << "axis " << axis << ", bound " << bound;
            for (int k = 0; k < count; ++k) {
                EXPECT_LE(std::fabs(t[k]), 1);
                // Evaluating the conic at the returned parameter checks the root independently of
                // the formula that produced it.
                EXPECT_NEAR(coordinate(circle, edges[k], t[k], axis), bound, 1e-12);
            }
        }
    // Both output arrays are required: if either is null the answer is −1, distinct from 0 for no
    // crossing.
    const QS::sConicCoordinate any{{1, 0, -1}, {1, 1, 1}, -1, -2, -1};
    double t[2];
    int edges[2];
    EXPECT_EQ(QS::findConic1DTransitions(any, 0, nullptr, t, p), -1);
    EXPECT_EQ(QS::findConic1DTransitions(any, 0, edges, nullptr, p), -1);
}

// Just after an entering crossing the conic is inside the band, just after a leaving one it is
// outside; a conic that never crosses an axis gets one position at t = −1 of edge 0 instead.
TEST_F(ConicClipping, TransitionDirectionsAndPositions)
{
    // The mix covers both outcomes. The circle about the origin lies inside on both axes, the one
    // about (3, 0.25) spans x from 2.5 to 3.5 and so stays outside in x but inside in y, and the
    // parabola crosses both.
    const Conic2 conics[] = {circle2(1, 0, 1), circle2(0, 0, 0.5), circle2(3, 0.25, 0.5), circle2(-0.2, 1.3, 1),
                             parabola2()};
    for (const Conic2& conic : conics) {
        Clipper clipper(*mk::gConicTopology);
        ASSERT_EQ(QS::insertConicClippingTransitions(conic.mapping(), clipper, p), 0);
        const auto events = eventsOf(clipper);
        for (int axis = 0; axis < 2; ++axis) {
            const auto own = onAxis(events, axis);
            ASSERT_FALSE(own.empty()) << "axis " << axis;
            // An axis has either a single position or transitions, not a mixture; a position
            // beside a crossing would state the same thing twice.
            if (own[0].kind == Clipper::kPosition) {
                ASSERT_EQ(own.size(), 1u);
                EXPECT_EQ(own[0].edge, 0);
                EXPECT_EQ(own[0].t, -1);
                const bool inside = std::fabs(coordinate(conic, 0, own[0].t, axis)) < 1;
                EXPECT_EQ(own[0].state, inside ? Clipper::kIn : Clipper::kOut) << "axis " << axis;
                continue;
            }
            for (const Event& e : own) {
                ASSERT_NE(e.kind, Clipper::kPosition);
                // The step goes towards larger t, the direction in which entering and leaving are
                // defined. It is large enough to clear rounding at the crossing and small enough
                // not to reach the next one.
                const double after = coordinate(conic, e.edge, e.t + 1e-6, axis);
                EXPECT_EQ(std::fabs(after) < 1, e.kind == Clipper::kEnter)
                    << "axis " << axis << ", edge " << e.edge << ", t " << e.t;
            }
        }
    }
}

// The unit circle touches x = ±1 and y = ±1 only: no transition, and for each axis a position
// inside, taken where the circle does not touch the bound (its edge 0 starts at the touching
// point (0, −1)). Clipped, it is shown whole.
TEST_F(ConicClipping, InscribedCircleIsShownWhole)
{
    // Two parametrizations of the same circle, so the result must not depend on where the frame
    // points lie.
    for (const Conic2& circle : {circle2(0, 0, 1), unitCircle2()}) {
        Clipper clipper(*mk::gConicTopology);
        ASSERT_EQ(QS::insertConicClippingTransitions(circle.mapping(), clipper, p), 0);
        const auto events = eventsOf(clipper);
        ASSERT_EQ(events.size(), 2u);
        for (const Event& e : events) {
            EXPECT_EQ(e.kind, Clipper::kPosition);
            EXPECT_EQ(e.state, Clipper::kIn) << "axis " << e.axis << " at t " << e.t;
        }
    }

    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mk::CurveSubset subset(*mk::gConicTopology);
    mk::clipToView(unitCircle2(), identity, subset, p);
    // The step 0.125 is exact in binary, so t reaches 1 without drift and both ends of each edge
    // are sampled. An answer on the boundary is accepted too; what must not appear is outside.
    for (int edge = 0; edge < 2; ++edge)
        for (double t = -1; t <= 1; t += 0.125)
            EXPECT_NE(subset.trees[static_cast<std::size_t>(edge)]->getPointPosition(t, p), mk::BSPTree1::kOut)
                << "edge " << edge << ", t " << t;
}

// Degenerate conics are clipped as their lines, each on its own pair of edges; a kind that is no
// curve gives nothing.
TEST_F(ConicClipping, LinesOfDegenerateConics)
{
    // P0P1 runs through (3, 0.5) and P0P2 through (0.5, 3), so each line crosses the sides of the
    // square; P0P1, for example, meets x = 1 at y = 1/6.
    Conic2 pair = conic2(QS::kLinePair, {{{0, 0, 1}, {3, 0.5, 1}, {0.5, 3, 1}}}, {});
    std::vector<int> edges;
    Clipper clipper(*mk::gConicTopology);
    ASSERT_EQ(QS::insertConicClippingTransitions(pair.mapping(), clipper, p), 0);
    for (const Event& e : eventsOf(clipper))
        edges.push_back(e.edge);
    for (int edge : edges)
        EXPECT_TRUE(edge >= 2 && edge <= 5) << edge;
    // Which edge of a line's pair holds a crossing depends on its parametrization, so either one
    // is enough.
    const auto has = [&](int edge) { return std::find(edges.begin(), edges.end(), edge) != edges.end(); };
    EXPECT_TRUE(has(2) || has(3)) << "the line P0P1";
    EXPECT_TRUE(has(4) || has(5)) << "the line P0P2";

    pair.kind = QS::kDoubleLine;
    Clipper line(*mk::gConicTopology);
    ASSERT_EQ(QS::insertConicClippingTransitions(pair.mapping(), line, p), 0);
    for (const Event& e : eventsOf(line))
        EXPECT_TRUE(e.edge == 6 || e.edge == 7) << e.edge;

    // A kind outside the known ones must be refused with −3 before anything is inserted.
    pair.kind = 7;
    Clipper none(*mk::gConicTopology);
    EXPECT_EQ(QS::insertConicClippingTransitions(pair.mapping(), none, p), -3);
    EXPECT_TRUE(eventsOf(none).empty());
}

// A plane conic marks the third axis inside on its own edges and every axis outside on the
// others; a space conic marks the others first. Without a matrix nothing is given.
TEST_F(ConicClipping, CurveKindsFeedTheClipper)
{
    const double identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Conic2 plane = circle2(0, 0, 0.5);
    Clipper empty(*mk::gConicTopology);
    // A null matrix is a quiet no-op here, as the method reports no status.
    plane.insertAllClippingTransitions(nullptr, empty, p);
    EXPECT_TRUE(eventsOf(empty).empty());

    Clipper clipper(*mk::gConicTopology);
    plane.insertAllClippingTransitions(identity3, clipper, p);
    for (int edge = 0; edge < 8; ++edge) {
        std::vector<std::pair<int, short>> marks;
        // Selecting t = 0.75 separates the marks from the crossing results, which for this small
        // circle are positions at t = −1. The value is exact in binary, so comparing with == is
        // sound.
        for (const Event& e : eventsOf(clipper))
            if (e.edge == edge && e.t == 0.75)
                marks.push_back({e.axis, e.state});
        if (edge < 2)
            EXPECT_EQ(marks, (std::vector<std::pair<int, short>>{{2, Clipper::kIn}})) << edge;
        else
            EXPECT_EQ(marks, (std::vector<std::pair<int, short>>{{0, Clipper::kOut}, {1, Clipper::kOut},
                                                                  {2, Clipper::kOut}}))
                << edge;
    }

    const double identity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Conic3 space = circle3(0, 0, 0, 2);
    Clipper spaceClipper(*mk::gConicTopology);
    space.insertAllClippingTransitions(identity4, spaceClipper, p);
    for (int edge = 2; edge < 8; ++edge) {
        const auto& list = spaceClipper.stateLists[static_cast<std::size_t>(edge)];
        std::vector<std::pair<double, int>> marks;
        // Packs the three axis states into one decimal number, one digit per axis with x in the
        // units. The expected 221, 212 and 122 show each axis in turn decided with state 1 while
        // the other two hold 2.
        for (const auto& e : list)
            if (e.eventKind == Clipper::kPosition)
                marks.push_back({e.t, e.axisStates[0] + 10 * e.axisStates[1] + 100 * e.axisStates[2]});
        EXPECT_EQ(marks, (std::vector<std::pair<double, int>>{{0.1, 1 + 20 + 200}, {0.1, 2 + 10 + 200},
                                                              {0.1, 2 + 20 + 100}}))
            << edge;
    }
    bool crossed = false;
    for (const Event& e : eventsOf(spaceClipper))
        crossed = crossed || (e.edge < 2 && e.kind != Clipper::kPosition);
    EXPECT_TRUE(crossed) << "a circle of radius 2 crosses the box";
}

// After clipping, a parameter is kept exactly where its point lies in the view square (away from
// the square's sides, where rounding may go either way).
TEST_F(ConicClipping, ClippedSubsetsKeepWhatTheViewShows)
{
    sMKConic2* conic = MKCreateConic2();
    *mk::mk_cast<Conic2>(conic) = circle2(0.75, 0.1, 1);
    sMKConicSubset2* subset = MKCreateConicSubset2();
    sMKTransfo2* view = MKCreateTransfo2();
    // Points are multiplied as rows, so the translation stands in the last row: x becomes 0.8x +
    // 0.1 and y becomes 0.8y. Transposed, the 0.1 would end up in the weight.
    const double scale[9] = {0.8, 0, 0, 0, 0.8, 0, 0.1, 0, 1};
    auto& matrix = mk::mk_cast<mk::ProjectiveTransformations::ProjectiveTransformation2>(view)->matrix;
    std::copy(scale, scale + 9, matrix);
    ASSERT_EQ(MKClipConicSubset2(subset, conic, view), 0);

    const Conic2& circle = *mk::mk_ccast<Conic2>(conic);
    const auto& kept = *mk::mk_ccast<mk::CurveSubset>(subset);
    int inside = 0, outside = 0;
    for (int edge = 0; edge < 2; ++edge)
        for (double t = -0.99; t < 1; t += 0.02) {
            const double x = 0.8 * coordinate(circle, edge, t, 0) + 0.1, y = 0.8 * coordinate(circle, edge, t, 1);
            // Signed distance to the square in the larger coordinate, negative inside. The
            // circle's x reaches 1.75, which maps to 1.5, and its y stays within −0.72 and 0.88,
            // so it is cut at x = 1 alone, where the circle's own x is 1.125.
            const double margin = std::max(std::fabs(x), std::fabs(y)) - 1;
            if (std::fabs(margin) < 1e-3)
                continue;
            const bool shown = kept.trees[static_cast<std::size_t>(edge)]->getPointPosition(t, p) > 0;
            EXPECT_EQ(shown, margin < 0) << "edge " << edge << ", t " << t << " at (" << x << ", " << y << ")";
            (margin < 0 ? inside : outside) += 1;
        }
    // Guards against a pass in which nearly all samples fell on one side and the comparison proved
    // little.
    EXPECT_GT(inside, 10);
    EXPECT_GT(outside, 10);
    // A proper conic uses edges 0 and 1, so the trees of the other six must come out empty.
    for (int edge = 2; edge < 8; ++edge)
        EXPECT_EQ(kept.trees[static_cast<std::size_t>(edge)]->getPointPosition(0, p), 0) << "edge " << edge;
    EXPECT_EQ(MKClipConicSubset2(subset, nullptr, view), -1);

    MKDestroyConic2(conic);
    MKDestroyConicSubset2(subset);
    MKDestroyTransfo2(view);
}

// The call reports success with valid handles yet leaves the subset as it was: the face objects
// are the same by address and the subset kind is still 0. A null transformation still gives −1.
TEST_F(ConicClipping, QuadricSubsetsAreNotClipped)
{
    sMKQuadric3* quadric = MKCreateQuadric3();
    *mk::mk_cast<Quadric3>(quadric) = sphere({0, 0, 0}, 40);
    sMKQuadricSubset3* subset = MKCreateQuadricSubset3();
    sMKTransfo3* view = MKCreateTransfo3();
    auto& region = *mk::mk_cast<mk::PolygonalSurfaceSubset>(subset);
    std::vector<const void*> faces;
    for (const auto& face : region.faceTriangulations)
        faces.push_back(face.get());
    EXPECT_EQ(MKClipQuadricSubset3(subset, quadric, view), 0);
    for (std::size_t k = 0; k < faces.size(); ++k)
        EXPECT_EQ(region.faceTriangulations[k].get(), faces[k]);
    EXPECT_EQ(region.subsetKind, 0);
    EXPECT_EQ(MKClipQuadricSubset3(subset, quadric, nullptr), -1);
    MKDestroyQuadric3(quadric);
    MKDestroyQuadricSubset3(subset);
    MKDestroyTransfo3(view);
}

TEST_F(ConicClipping, FixedClippingSphere)
{
    struct Case {
        Vec3 centre;
        double radius;
        int answer;
        double sphereRadius;
    };
    // The cases sit around two limits. Radius 5.99 gets no sphere and 6 gets one. The centre (3,
    // 4, 0) is 5 from the origin, so radius 7 reaches 12 and gets 12, while 7.5 reaches 12.5 and
    // gets 20.
    const Case cases[] = {
        {{0, 0, 0}, 5.99, 0, -1}, {{10, 0, 0}, 6, 1, 20}, {{0, 0, 0}, 6, 1, 12}, {{3, 4, 0}, 7, 1, 12},
        {{3, 4, 0}, 7.5, 1, 20},
    };
    for (const Case& c : cases) {
        // Starting values that no answer uses: with answer 0 the radius must still be −1.
        double centre[3] = {7, 7, 7}, radius = -1;
        EXPECT_EQ(Quadric3::getAdHocClippingSphere(c.centre.data(), c.radius, centre, &radius), c.answer);
        EXPECT_EQ(radius, c.sphereRadius);
        if (c.answer == 1) {
            EXPECT_EQ(std::vector<double>(centre, centre + 3), (std::vector<double>{0, 0, 0}));
        }
    }
}

// ----------------------------------------------------------------------------- picking

class ConicPicking : public StartedKernel {};

// The candidates lie on the vertical and the horizontal line through the pick point; the
// distance written is squared, and the first of equally near candidates stays.
TEST_F(ConicPicking, ProperPlaneConic)
{
    const Conic2 circle = unitCircle2();
    struct Case {
        double x, y;
        Vec3 picked;
        double distance;
    };
    // From (2, 0) the vertical line misses and the horizontal one gives (±1, 0), the nearer at
    // squared distance 1. From (0.5, 0.5) both lines offer a point about 0.366 away, and the
    // expected one lies on the vertical line, so that line's candidates come first.
    const Case cases[] = {
        {2, 0, {1, 0, 1}, 1},
        {0.5, 0.5, {0.5, std::sqrt(0.75), 1}, (0.5 - std::sqrt(0.75)) * (0.5 - std::sqrt(0.75))},
        {0, -3, {0, -1, 1}, 4},
    };
    for (const Case& c : cases) {
        // The third coordinate is 10 but does not enter the expected distances: picking happens in
        // the plane.
        const double origin[3] = {c.x, c.y, 10};
        sMKPickingRay ray{origin, nullptr, 123, 456};
        int edge = -1;
        double t = 0;
        ASSERT_TRUE(circle.pickPointOnCurve(&ray, edge, t, p)) << c.x << ", " << c.y;
        std::array<double, 3> x{};
        ASSERT_TRUE(circle.getPointOnCurve(edge, t, x.data(), p));
        EXPECT_TRUE(sameAffinePoint(x, c.picked)) << c.x << ", " << c.y;
        EXPECT_NEAR(ray.distance, c.distance, 1e-12);
        EXPECT_EQ(ray.depth, 456) << "depth is left alone";
    }
    const double far[3] = {5, 5, 0};
    sMKPickingRay ray{far, nullptr, 1, 1};
    int edge = -1;
    double t = 0;
    EXPECT_FALSE(circle.pickPointOnCurve(&ray, edge, t, p)) << "neither line meets the circle";
    EXPECT_FALSE(circle.pickPointOnCurve(nullptr, edge, t, p));
    sMKPickingRay noOrigin{nullptr, nullptr, 1, 1};
    EXPECT_FALSE(circle.pickPointOnCurve(&noOrigin, edge, t, p));
    // After three failed picks the edge still has its starting value, so a failure leaves it
    // unwritten.
    EXPECT_EQ(edge, -1);
}

// The lines of a pair are picked with their plain distances; the nearer wins, the second on a
// tie, and when the first wins the ray gets its distance back.
TEST_F(ConicPicking, LinePairsAndDoubleLines)
{
    // Lines y = 0 (P0P1) and x = 0 (P0P2) through the double point at the origin.
    Conic2 pair = conic2(QS::kLinePair, {{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}, {});
    struct Case {
        double x, y;
        std::vector<int> edges;
        double distance;
    };
    // From (3, 1) the lines are 1 and 3 away: the first wins, and the ray must end with 1, not
    // with the 3 measured for the second. At (2, 2) both are 2 away, and the unsquared 2 is
    // expected.
    const Case cases[] = {
        {3, 1, {2, 3}, 1},
        {1, 3, {4, 5}, 1},
        {2, 2, {4, 5}, 2},
    };
    for (const Case& c : cases) {
        const double origin[3] = {c.x, c.y, 0};
        sMKPickingRay ray{origin, nullptr, 99, 7};
        int edge = -1;
        double t = 0;
        ASSERT_TRUE(pair.pickPointOnCurve(&ray, edge, t, p));
        EXPECT_NE(std::find(c.edges.begin(), c.edges.end(), edge), c.edges.end()) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(ray.distance, c.distance);
        EXPECT_EQ(ray.depth, 7);
    }

    pair.kind = QS::kDoubleLine;
    const double origin[3] = {2, 5, 0};
    // The ray enters with distance 0 and the pick still succeeds at 5, so the incoming distance is
    // no upper limit. The 5 is measured to y = 0, the line P0P1; x = 0 would give 2.
    sMKPickingRay ray{origin, nullptr, 0, 0};
    int edge = -1;
    double t = 0;
    ASSERT_TRUE(pair.pickPointOnCurve(&ray, edge, t, p));
    EXPECT_TRUE(edge == 6 || edge == 7);
    EXPECT_DOUBLE_EQ(ray.distance, 5);
    pair.kind = 9;
    EXPECT_FALSE(pair.pickPointOnCurve(&ray, edge, t, p));
}

TEST_F(ConicPicking, ExportedPicks)
{
    sMKConic2* conic = MKCreateConic2();
    *mk::mk_cast<Conic2>(conic) = unitCircle2();
    sMKConicParameter2* parameter = MKCreateConicParameter2();
    const double origin[3] = {2, 0, 0};
    sMKPickingRay ray{origin, nullptr, 0, 0};
    ASSERT_EQ(MKPickPointOnConic2(conic, &ray, parameter), 1);
    const auto& picked = *mk::mk_ccast<mk::CurveParameter>(parameter);
    std::array<double, 3> x{};
    ASSERT_TRUE(mk::mk_ccast<Conic2>(conic)->getPointOnCurve(picked.edge, picked.t, x.data(), p));
    EXPECT_TRUE(sameAffinePoint(x, {1, 0, 1}));
    EXPECT_EQ(ray.distance, 1);
    // A null ray counts as nothing picked, 0, whereas a null conic is an argument error, −1.
    EXPECT_EQ(MKPickPointOnConic2(conic, nullptr, parameter), 0);
    EXPECT_EQ(MKPickPointOnConic2(nullptr, &ray, parameter), -1);
    MKDestroyConic2(conic);
    MKDestroyConicParameter2(parameter);
}
