#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "curves/curve-clipper.h"
#include "curves/curve-test-support.h"
#include "kernel-fixture.h"
#include "processors/edge-interval-clipper-processor.h"
#include "subsets/curve-subset.h"

namespace {

using Clipper = mk::CurveClipper;

std::vector<Interval> clippedEdges(const Clipper& clipper)
{
    CollectIntervals collect;
    clipper.getClippedEdges(collect);
    EXPECT_EQ(collect.dimensions, std::vector<int>(collect.intervals.size(), 1));
    return collect.intervals;
}

// A space line through the box on edge 0 of the line topology, crossing each pair of box planes;
// edge 1 (the part through infinity) stays outside.
void crossTheBox(Clipper& clipper)
{
    clipper.insertClippingTransition(0, 0.5, Clipper::kLeave, 0);
    clipper.insertClippingTransition(0, -0.6, Clipper::kEnter, 1);
    clipper.insertClippingTransition(0, -0.5, Clipper::kEnter, 0);
    clipper.insertClippingTransition(0, 0.7, Clipper::kLeave, 2);
    clipper.insertClippingTransition(0, 0.6, Clipper::kLeave, 1);
    clipper.insertClippingTransition(0, -0.7, Clipper::kEnter, 2);
}

// Edge k runs from vertex k to vertex k + 1; with the edges visited in index order, a state
// known at the far end of the chain moves back by one edge per iteration.
mk::CurveTopology chain(int edges)
{
    std::vector<mk::CurveTopology::Edge> list;
    for (int k = 0; k < edges; ++k)
        list.push_back({k, k + 1});
    return mk::CurveTopology(edges + 1, list);
}

} // namespace

class CurveClipperOnLines : public StartedKernel {};

TEST(CurveClipper, EventOrderAtOneParameter)
{
    const int insertion[] = {Clipper::kEdgeEnd, Clipper::kEnter, Clipper::kLeave, Clipper::kPosition,
                             Clipper::kEdgeStart, Clipper::kLeave};
    std::list<Clipper::ClippingStateInfo> events;
    int axis = 0;
    for (int kind : insertion)
        events.push_back({0.0, axis++, kind, {2, 2, 2}});
    events.push_back({-0.5, 9, Clipper::kEdgeEnd, {2, 2, 2}});
    events.sort(Clipper::StateInfoCompare());

    std::vector<int> kinds, axes;
    for (const auto& event : events) {
        kinds.push_back(event.eventKind);
        axes.push_back(event.axis);
    }
    EXPECT_EQ(kinds, (std::vector<int>{3, 2, 4, 1, 0, 0, 3}));
    // Enter and leave are equivalent: they keep the order they were inserted in.
    EXPECT_EQ(axes, (std::vector<int>{9, 4, 3, 1, 2, 5, 0}));
}

TEST_F(CurveClipperOnLines, LineThroughTheBox)
{
    Clipper clipper(*mk::gLineTopology);
    crossTheBox(clipper);
    ASSERT_TRUE(clipper.buildClippingState());
    EXPECT_EQ(clippedEdges(clipper), (std::vector<Interval>{{0, -1, -0.5}, {0, 0.5, 1}, {1, -1, 1}}));

    const std::vector<std::vector<short>> statesAfter = {
        {1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    std::vector<std::vector<short>> states;
    for (const auto& event : clipper.stateLists[0])
        if (event.eventKind != Clipper::kEdgeEnd)
            states.push_back({event.axisStates[0], event.axisStates[1], event.axisStates[2]});
    EXPECT_EQ(states, statesAfter);
}

// The clipper's outside intervals, removed from a full subset, leave the part inside the box.
TEST_F(CurveClipperOnLines, CutsASubsetToTheBox)
{
    Clipper clipper(*mk::gLineTopology);
    crossTheBox(clipper);
    ASSERT_TRUE(clipper.buildClippingState());
    mk::CurveSubset subset(*mk::gLineTopology);
    mk::EdgeIntervalClipperProcessor clip(&subset, 39);
    clipper.getClippedEdges(clip);

    CollectIntervals inside;
    for (int edge = 0; edge < 2; ++edge)
        subset.trees[static_cast<std::size_t>(edge)]->getSegments(inside, edge);
    EXPECT_EQ(inside.intervals, (std::vector<Interval>{{0, -0.5, 0.5}}));
}

TEST_F(CurveClipperOnLines, PositionsSpreadOverTheTopology)
{
    struct Case {
        const char* name;
        short state;
        std::vector<Interval> outside;
    };
    const Case cases[] = {
        {"inside", Clipper::kIn, {}},
        {"outside", Clipper::kOut, {{0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {3, -1, 1}, {4, -1, 1}, {5, -1, 1},
                                    {6, -1, 1}, {7, -1, 1}}},
    };
    for (const Case& c : cases) {
        Clipper clipper(*mk::gConicTopology);
        for (int axis = 0; axis < 3; ++axis)
            clipper.insertClippingPosition(axis == 2 ? 0 : 1, 0.25, c.state, axis);
        // The groups of the conic topology share no vertex: each needs its own positions.
        for (int edge : {2, 6})
            for (int axis = 0; axis < 3; ++axis)
                clipper.insertClippingPosition(edge, -0.5, c.state, axis);
        ASSERT_TRUE(clipper.buildClippingState()) << c.name;
        EXPECT_EQ(clippedEdges(clipper), c.outside) << c.name;
    }
}

// Undecided states count as outside: a plane curve marked inside on z only stays hidden.
TEST_F(CurveClipperOnLines, UndecidedCountsAsOutside)
{
    Clipper clipper(*mk::gLineTopology);
    clipper.insertClippingPosition(0, 0.0, Clipper::kIn, 2);
    ASSERT_TRUE(clipper.buildClippingState());
    EXPECT_EQ(clippedEdges(clipper), (std::vector<Interval>{{0, -1, 1}, {1, -1, 1}}));
    EXPECT_EQ(clipper.stateLists[1].front().axisStates[2], Clipper::kIn);
}

TEST_F(CurveClipperOnLines, ContradictionsAnswerFalse)
{
    Clipper leavingTwice(*mk::gLineTopology);
    leavingTwice.insertClippingTransition(0, -0.5, Clipper::kLeave, 0);
    leavingTwice.insertClippingTransition(0, 0.5, Clipper::kLeave, 0);
    EXPECT_FALSE(leavingTwice.buildClippingState());

    Clipper againstPosition(*mk::gLineTopology);
    againstPosition.insertClippingTransition(0, 0.0, Clipper::kEnter, 1);
    againstPosition.insertClippingPosition(0, 0.5, Clipper::kOut, 1);
    EXPECT_FALSE(againstPosition.buildClippingState());
}

TEST(CurveClipper, IterationLimitIsTwenty)
{
    for (int edges : {19, 20}) {
        const mk::CurveTopology topology = chain(edges);
        Clipper clipper(topology);
        clipper.insertClippingPosition(edges - 1, 0.0, Clipper::kIn, 2);
        EXPECT_EQ(clipper.buildClippingState(), edges < 20) << edges << " edges";
    }
    const mk::CurveTopology none(0, {});
    Clipper empty(none);
    EXPECT_TRUE(empty.buildClippingState());
    EXPECT_TRUE(clippedEdges(empty).empty());
}
