#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "conics/clip-axis-segment-processor.h"
#include "conics/conic-test-support.h"
#include "conics/length-and-angle-of-circle-arc-processor.h"
#include "curves/parameters.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-quadrics.h"
#include "kx3mk/mk-surface-subsets.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

using namespace conic_test;

namespace {

mk::CurveSubset& subsetOf(sMKConicSubset3* handle) { return *mk::mk_cast<mk::CurveSubset>(handle); }
mk::CurveParameter& parameterOf(sMKConicParameter3* handle) { return *mk::mk_cast<mk::CurveParameter>(handle); }

// Handles of one circle and of a subset of it, with a parameter to move about.
struct CircleArcs {
    CircleArcs()
        : conic(MKCreateConic3()), subset(MKCreateConicSubset3()), parameter(MKCreateConicParameter3())
    {
        *mk::mk_cast<Conic3>(conic) = circle3(0, 0, 0, 1);
        parameterOf(parameter) = {};
    }
    ~CircleArcs()
    {
        MKDestroyConic3(conic);
        MKDestroyConicSubset3(subset);
        MKDestroyConicParameter3(parameter);
    }

    int isInside(int edge, double t)
    {
        parameterOf(parameter).edge = edge;
        parameterOf(parameter).t = t;
        return MKIsParameterInConicSubset3(parameter, conic, subset);
    }

    sMKConic3* conic;
    sMKConicSubset3* subset;
    sMKConicParameter3* parameter;
};

} // namespace

TEST(ConicSubsetsStopped, NoSubsetBeforeTheLibraryStarts)
{
    EXPECT_EQ(MKCreateConicSubset2(), nullptr);
    EXPECT_EQ(MKCreateConicSubset3(), nullptr);
}

class ConicSubsets : public StartedKernel {};

// A new subset and a reset one hold every parameter of the eight edges; an edge the topology
// does not have is outside, not an error.
TEST_F(ConicSubsets, FullSubsetsAndEdgesOutsideTheTopology)
{
    CircleArcs arcs;
    ASSERT_NE(arcs.subset, nullptr);
    EXPECT_EQ(subsetOf(arcs.subset).topology, mk::gConicTopology);
    auto check = [&](const char* what) {
        for (int edge = 0; edge < 8; ++edge)
            for (double t : {-1.0, -0.3, 0.0, 1.0})
                EXPECT_EQ(arcs.isInside(edge, t), 1) << what << ": edge " << edge << ", t " << t;
    };
    check("created");
    for (auto& tree : subsetOf(arcs.subset).trees)
        tree->combineSegment(-0.5, 0.5, mk::BSPTree1::kDifference, p);
    EXPECT_EQ(arcs.isInside(3, 0), 0);
    ASSERT_EQ(MKSetToFullConicSubset3(arcs.subset), 0);
    check("reset");

    EXPECT_EQ(arcs.isInside(-1, 0), 0);
    EXPECT_EQ(arcs.isInside(8, 0), 0);
    EXPECT_EQ(MKIsParameterInConicSubset3(arcs.parameter, nullptr, arcs.subset), -1);
    EXPECT_EQ(MKSetToFullConicSubset2(nullptr), -1);

    sMKConicSubset2* plane = MKCreateConicSubset2();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(MKSetToFullConicSubset2(plane), 0);
    EXPECT_EQ(MKDestroyConicSubset2(plane), 0);
}

// Outside the subset [0, 0.5] of edge 0, a parameter moves to the end nearer in space; inside, or
// with a full subset, it stays. A parameter without a point stays and the answer is 0.
TEST_F(ConicSubsets, ProjectedParameters)
{
    CircleArcs arcs;
    auto project = [&](int edge, double t) {
        parameterOf(arcs.parameter).edge = edge;
        parameterOf(arcs.parameter).t = t;
        const int answer = MKProjectParameterOnConicSubset3(arcs.parameter, arcs.subset, arcs.conic);
        return std::tuple{answer, parameterOf(arcs.parameter).edge, parameterOf(arcs.parameter).t};
    };
    EXPECT_EQ(project(1, 0.7), std::tuple(1, 1, 0.7)) << "full subset";

    auto& trees = subsetOf(arcs.subset).trees;
    for (auto& tree : trees)
        tree->setTo(false);
    trees[0]->combineSegment(0.0, 0.5, mk::BSPTree1::kUnion, p);
    EXPECT_EQ(project(0, 0.25), std::tuple(1, 0, 0.25));
    EXPECT_EQ(project(0, 0.8), std::tuple(1, 0, 0.5));
    EXPECT_EQ(project(0, -0.3), std::tuple(1, 0, 0.0));
    EXPECT_EQ(project(1, -0.9), std::tuple(1, 0, 0.5)) << "edge 1 at −0.9 lies just past edge 0 at 1";
    EXPECT_EQ(project(5, 0.0), std::tuple(0, 5, 0.0)) << "a proper conic has no edge 5";

    for (auto& tree : trees)
        tree->setTo(false);
    EXPECT_EQ(project(0, 0.3), std::tuple(1, 0, 0.3)) << "an empty subset leaves the parameter";
    EXPECT_EQ(MKProjectParameterOnConicSubset3(arcs.parameter, arcs.subset, nullptr), -1);
}

// Each interval of a circle is measured counterclockwise about the normal from its start to its
// end, so the two edges of the whole circle make one turn whichever way the normal points.
TEST_F(ConicSubsets, ArcsOfACircle)
{
    const Conic3 circle = circle3(1, -1, 2, 2);
    QS::Point3 centre = linear_test::point3(1, -1, 2, 1);
    mk::CurveSubset full(*mk::gConicTopology);
    for (double side : {1.0, -1.0}) {
        const double normal[3] = {0, 0, side};
        QS::LengthAndAngleOfCircleArcProcessor arcs(&circle, centre, normal, p);
        mk::visitIntervals(full, arcs);
        ASSERT_TRUE(arcs.ok);
        EXPECT_NEAR(arcs.angle, 2 * std::numbers::pi, 1e-12) << "normal " << side;
        EXPECT_NEAR(arcs.length, 4 * std::numbers::pi, 1e-12) << "normal " << side;
    }

    // One interval against the turn between the affine points of its ends.
    const double t0 = -0.2, t1 = 0.6;
    Vec4 a{}, b{};
    ASSERT_TRUE(circle.getPointOnCurve(0, t0, a.data(), p));
    ASSERT_TRUE(circle.getPointOnCurve(0, t1, b.data(), p));
    a = affine(a);
    b = affine(b);
    double turn = std::atan2(b[1] + 1, b[0] - 1) - std::atan2(a[1] + 1, a[0] - 1);
    if (turn < 0)
        turn += 2 * std::numbers::pi;
    const double up[3] = {0, 0, 1};
    QS::LengthAndAngleOfCircleArcProcessor arc(&circle, centre, up, p);
    arc(1, &t0, &t1, 0);
    arc(1, &t0, &t1, 4); // not an edge of the circle: passed over
    ASSERT_TRUE(arc.ok);
    EXPECT_NEAR(arc.angle, turn, 1e-12);
    EXPECT_NEAR(arc.length, 2 * turn, 1e-12);

    // An end at the centre cannot be measured: ok is cleared and nothing more is added.
    QS::Point3 onTheCircle = linear_test::point3(a[0], a[1], a[2], 1);
    QS::LengthAndAngleOfCircleArcProcessor broken(&circle, onTheCircle, up, p);
    broken(1, &t0, &t1, 0);
    EXPECT_FALSE(broken.ok);
    broken(1, &t1, &t0, 1);
    EXPECT_EQ(broken.angle, 0);
    EXPECT_EQ(broken.length, 0);
    QS::LengthAndAngleOfCircleArcProcessor unbound(&circle, centre, up, p);
    unbound(1, nullptr, &t1, 0);
    EXPECT_FALSE(unbound.ok);
}

TEST_F(ConicSubsets, ClipAxisSegmentProcessorCountsEveryInterval)
{
    QS::ClipAxisSegmentProcessor intervals;
    for (int k = 0; k < 5; ++k) {
        const double t0 = -1 + 0.1 * k, t1 = t0 + 0.05;
        intervals(1, &t0, &t1, k);
    }
    EXPECT_EQ(intervals.count, 5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(intervals.slots[k].edge, k);
        EXPECT_DOUBLE_EQ(intervals.slots[k].t0, -1 + 0.1 * k);
    }
}

// A quadric subset is reset as a plane subset is, over the quadric topology's 23 faces.
TEST_F(ConicSubsets, QuadricSubsetsResetFull)
{
    sMKQuadricSubset3* subset = MKCreateQuadricSubset3();
    ASSERT_NE(subset, nullptr);
    auto& region = *mk::mk_cast<mk::PolygonalSurfaceSubset>(subset);
    region.faceTriangulations[4].reset();
    ASSERT_EQ(MKSetToFullQuadricSubset3(subset), 0);
    EXPECT_EQ(region.faceTriangulations.size(), 23u);
    for (const auto& face : region.faceTriangulations)
        EXPECT_NE(face, nullptr);
    EXPECT_EQ(MKSetToFullQuadricSubset3(nullptr), -1);
    MKDestroyQuadricSubset3(subset);
}
