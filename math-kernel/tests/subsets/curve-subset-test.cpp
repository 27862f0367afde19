/*
 * Tests the interval tree on [-1, 1], the curve subsets that hold one such tree per edge, and the
 * processors that take a subset's intervals. A tree is cut with combineSegment and read back in
 * two ways, by asking for the position of a parameter and by having getSegments hand its intervals
 * to a callable. The processor tests mostly skip the tree and call that same operator themselves
 * with a dimension, two parameter addresses and an edge. Their curve is a line whose points are
 * known in closed form, so the expected lengths and distances can be worked by hand.
 */
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "curves/bsp-tree1.h"
#include "curves/curve-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-curve-subsets.h"
#include "processors/barycenter-processor.h"
#include "processors/edge-interval-clipper-processor.h"
#include "processors/edge-interval-projection-processor.h"
#include "processors/endpoints-processor.h"
#include "processors/length-processor.h"
#include "subsets/curve-subset.h"

namespace {

using Tree = mk::BSPTree1;

// The index is only passed through and comes back as the first field of each interval, so
// expectations made with the default carry 0 there, whichever edge the tree belongs to. Comparing
// the dimensions with a vector of ones checks that every interval was handed over with dimension
// 1.
std::vector<Interval> segmentsOf(const Tree& tree, int index = 0)
{
    CollectIntervals collect;
    tree.getSegments(collect, index);
    EXPECT_EQ(collect.dimensions, std::vector<int>(collect.intervals.size(), 1));
    return collect.intervals;
}

// Each pair is a parameter and its expected position: 0 outside, 1 inside, 2 on a border of the
// inside part.
void expectPositions(const Tree& tree, const std::vector<std::pair<double, int>>& cases)
{
    for (const auto& [t, position] : cases)
        EXPECT_EQ(tree.getPointPosition(t, 39), position) << "at " << t;
}

} // namespace

TEST(BSPTree1, FullAndEmpty)
{
    Tree tree;
    // The ends of the range count as border while the tree is full; beyond them the answer is
    // outside.
    expectPositions(tree, {{0, 1}, {0.999, 1}, {1, 2}, {-1, 2}, {1.5, 0}, {-1.5, 0}});
    EXPECT_EQ(segmentsOf(tree, 3), (std::vector<Interval>{{3, -1, 1}}));

    tree.setTo(false);
    // With nothing inside, -1 and 1 are no longer border and answer 0 like the rest.
    expectPositions(tree, {{0, 0}, {1, 0}, {-1, 0}, {1.5, 0}});
    EXPECT_TRUE(segmentsOf(tree).empty());
}

TEST(BSPTree1, FullMinusAnInterval)
{
    Tree tree;
    tree.combineSegment(0, 0.5, Tree::kDifference, 39);
    expectPositions(tree, {{-0.5, 1}, {0, 2}, {0.25, 0}, {0.5, 2}, {0.75, 1}, {1, 2}, {-1, 2}});
    // A parameter within the tolerance of a split is on it.
    expectPositions(tree, {{1e-13, 2}, {0.5 - 1e-13, 2}});
    EXPECT_EQ(segmentsOf(tree), (std::vector<Interval>{{0, -1, 0}, {0, 0.5, 1}}));
}

TEST(BSPTree1, SegmentBeyondTheRangeActsOnTheRange)
{
    Tree tree;
    tree.combineSegment(-3, 3, Tree::kDifference, 39);
    // The segment covers the whole range, so the root must become a plain outside leaf without
    // children, not a chain of splits at -3, 3 or the ends.
    ASSERT_EQ(tree.root->nodeType, Tree::NodeInfo::kOutside);
    EXPECT_EQ(tree.root->below, nullptr);
    // Ends that miss -1 and 1 by 1e-13 are within the tolerance, so the root is again a single
    // leaf.
    tree.combineSegment(-1 - 1e-13, 1 + 1e-13, Tree::kUnion, 39);
    EXPECT_EQ(tree.root->nodeType, Tree::NodeInfo::kInside);
}

TEST(BSPTree1, CopiesAreDeep)
{
    Tree tree;
    tree.combineSegment(-0.5, 0, Tree::kDifference, 39);
    Tree copy(tree);
    Tree assigned(false);
    assigned = tree;
    // Cut only the original after both copies exist: nodes shared with either one would show the
    // new hole from 0.25 to 0.75 there.
    tree.combineSegment(0.25, 0.75, Tree::kDifference, 39);
    const std::vector<Interval> before{{0, -1, -0.5}, {0, 0, 1}};
    EXPECT_EQ(segmentsOf(copy), before);
    EXPECT_EQ(segmentsOf(assigned), before);
    const Tree& same = assigned;
    // Self-assignment must keep the content, so the old nodes may not be lost before they are
    // copied.
    assigned = same;
    EXPECT_EQ(segmentsOf(assigned), before);
}

// Random unions, differences and symmetric differences on a grid of eighths of [-1, 1], against a set of
// sixteen cells: positions inside cells and the intervals handed out must agree.
TEST(BSPTree1, AgreesWithACellModel)
{
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distribution's algorithm is left to the library.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> grid(-8, 8), operation(0, 2);
    for (int round = 0; round < 200; ++round) {
        Tree tree(round % 2 == 0);
        // Cell i covers (i - 8) / 8 to (i - 7) / 8, so cell 0 is [-1, -0.875] and cell 15 is
        // [0.875, 1]. Even rounds start full, odd ones empty, in the tree and the model alike.
        std::vector<bool> cells(16, round % 2 == 0);
        for (int step = 0; step < 12; ++step) {
            int a = grid(random), b = grid(random);
            if (a == b)
                continue;
            if (a > b)
                std::swap(a, b);
            // The draw from 0 to 2 stands for the operation constants; what is neither kUnion nor
            // kDifference toggles the cells below.
            const int op = operation(random);
            // Eighths are exact in binary, which is why the intervals can later be compared
            // without a tolerance.
            tree.combineSegment(a / 8.0, b / 8.0, op, 39);
            for (int cell = 0; cell < 16; ++cell) {
                const int lo = cell - 8;
                // A cell changes only if it lies wholly within the segment: a = -2, b = 1 touches
                // cells 6, 7 and 8.
                if (lo >= a && lo + 1 <= b)
                    cells[cell] = op == Tree::kUnion ? true : op == Tree::kDifference ? false : !cells[cell];
            }
        }
        std::vector<Interval> expected;
        for (int cell = 0; cell < 16; ++cell) {
            // Cell centres such as -0.9375 never fall on a grid point, so the border answer 2
            // cannot occur here.
            EXPECT_EQ(tree.getPointPosition((cell - 7.5) / 8.0, 39), cells[cell] ? 1 : 0);
            if (!cells[cell])
                continue;
            // Neighbouring inside cells join into one interval: cells 6 to 8 give -0.25 to 0.125.
            // The tree must therefore not report a leftover split between two inside parts.
            if (cell > 0 && cells[cell - 1])
                expected.back().end = (cell - 7) / 8.0;
            else
                expected.push_back({0, (cell - 8) / 8.0, (cell - 7) / 8.0});
        }
        ASSERT_EQ(segmentsOf(tree), expected) << "round " << round;
    }
}

class CurveSubsets : public StartedKernel {};

TEST_F(CurveSubsets, NewSubsetIsFullOnEveryEdge)
{
    mk::CurveSubset subset(*mk::gConicTopology);
    ASSERT_EQ(subset.trees.size(), 8u);
    for (const auto& tree : subset.trees)
        EXPECT_EQ(segmentsOf(*tree), (std::vector<Interval>{{0, -1, 1}}));
}

TEST_F(CurveSubsets, CopyIsDeepAndKeepsTheTrees)
{
    auto* source = new mk::CurveSubset(*mk::gLineTopology);
    auto* destination = new mk::CurveSubset(*mk::gLineTopology);
    source->trees[1]->combineSegment(0, 1, Tree::kDifference, 39);
    // The address of the destination's tree is kept to check that copying fills the existing tree
    // instead of replacing it.
    const Tree* kept = destination->trees[1].get();
    auto* from = mk::toHandle<sMKLineSubset3>(source);
    auto* to = mk::toHandle<sMKLineSubset3>(destination);

    EXPECT_EQ(MKCopyLineSubset3(from, to), 0);
    EXPECT_EQ(destination->trees[1].get(), kept);
    // Emptying the source afterwards must leave the copied half, -1 to 0, in the destination.
    source->trees[1]->setTo(false);
    EXPECT_EQ(segmentsOf(*destination->trees[1]), (std::vector<Interval>{{0, -1, 0}}));
    // The 2D function accepts the same object as the 3D one, and copying a subset onto itself
    // succeeds without changing it.
    EXPECT_EQ(MKCopyLineSubset2(reinterpret_cast<sMKLineSubset2*>(to), reinterpret_cast<sMKLineSubset2*>(to)), 0);
    EXPECT_EQ(segmentsOf(*destination->trees[1]), (std::vector<Interval>{{0, -1, 0}}));

    EXPECT_EQ(MKDestroyLineSubset3(from), 0);
    EXPECT_EQ(MKDestroyLineSubset2(reinterpret_cast<sMKLineSubset2*>(to)), 0);
    EXPECT_EQ(MKDestroyLineSubset3(nullptr), -1);
}

// A line subset has two edges, a conic subset eight: a copy across the two would write past
// the destination's trees, so it is refused.
TEST_F(CurveSubsets, CopyAcrossCurveFamiliesIsRefused)
{
    auto* line = mk::toHandle<sMKLineSubset3>(new mk::CurveSubset(*mk::gLineTopology));
    auto* conic = mk::toHandle<sMKConicSubset3>(new mk::CurveSubset(*mk::gConicTopology));
    auto* other = mk::toHandle<sMKConicSubset2>(new mk::CurveSubset(*mk::gConicTopology));
    EXPECT_EQ(MKCopyConicSubset3(reinterpret_cast<sMKConicSubset3*>(line), conic), -1);
    EXPECT_EQ(MKCopyLineSubset3(reinterpret_cast<sMKLineSubset3*>(conic), line), -1);
    // Both subsets here have the conic topology, so the copy passes although one handle was made
    // as 3D and the other as 2D.
    EXPECT_EQ(MKCopyConicSubset2(reinterpret_cast<sMKConicSubset2*>(conic), other), 0);
    EXPECT_EQ(MKCopyConicSubset3(nullptr, conic), -1);
    EXPECT_EQ(MKDestroyConicSubset3(reinterpret_cast<sMKConicSubset3*>(other)), 0);
    EXPECT_EQ(MKDestroyConicSubset2(reinterpret_cast<sMKConicSubset2*>(conic)), 0);
    EXPECT_EQ(MKDestroyLineSubset3(line), 0);
}

namespace {

// The plane line x = t on edge 0; edge 1 reaches infinity at t = 1 and has no point at t = -1.
bool linePoint(int edge, double t, double* point)
{
    if (edge == 1 && t == -1)
        return false;
    // Points are homogeneous with the weight last. Edge 0 gives 2t / 2 = t, and its weight of 2
    // exposes a processor that forgets to divide. Edge 1 gives 2t / (1 - t), which is 0.5 at t =
    // 0.2.
    point[0] = 2 * t;
    point[1] = 0;
    point[2] = edge == 0 ? 2 : 1 - t;
    return true;
}

} // namespace

class CurveSubsetProcessors : public ::testing::Test {
protected:
    // Must stay declared before curve, which is constructed from it.
    mk::CurveTopology topology{2, {{0, 1}, {1, 0}}};
    FakeCurve curve{topology};
    // Members rather than literals because the processors take both ends of an interval by
    // address.
    const double lo = -1, mid = 0, half = 0.5, hi = 1;

    void SetUp() override { curve.pointAt = linePoint; }
};

TEST_F(CurveSubsetProcessors, EndpointsKeepTheFirstThree)
{
    mk::EndpointsProcessor none(&curve, 3, 39);
    // A processor that received no interval reports the full curve, with a count of 0.
    EXPECT_TRUE(none.full);
    EXPECT_EQ(none.count, 0);

    mk::EndpointsProcessor two(&curve, 3, 39);
    two(1, &lo, &mid, 0);
    two(1, &half, &hi, 1);
    EXPECT_FALSE(two.full);
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(two.intervals[1].edge, 1);
    EXPECT_EQ(two.intervals[1].start, 0.5);

    Tree tree;
    // Four holes of width 0.2 leave five intervals: -1 to -0.85, -0.65 to -0.35, -0.15 to 0.15,
    // 0.35 to 0.65 and 0.85 to 1.
    for (double t : {-0.75, -0.25, 0.25, 0.75})
        tree.combineSegment(t - 0.1, t + 0.1, Tree::kDifference, 39);
    mk::EndpointsProcessor four(&curve, 3, 39);
    tree.getSegments(four, 0);
    // Five intervals set full again, and count still runs to 5, so it must not be used as the
    // number of stored entries.
    EXPECT_TRUE(four.full);
    EXPECT_EQ(four.count, 5);
    EXPECT_EQ(four.intervals[0].start, -1);
    EXPECT_DOUBLE_EQ(four.intervals[1].end, -0.35);
    EXPECT_DOUBLE_EQ(four.intervals[2].end, 0.15);
}

TEST_F(CurveSubsetProcessors, LengthSumsFiniteIntervals)
{
    mk::LengthProcessor length(&curve, 3, 39);
    length(1, &lo, &mid, 0);
    length(1, &half, &hi, 0);
    // On edge 0 length equals the parameter difference: 1 + 0.5.
    EXPECT_DOUBLE_EQ(length.length, 1.5);
    EXPECT_FALSE(length.infinite);
    // No point at the start: the interval is passed over.
    length(1, &lo, &mid, 1);
    EXPECT_DOUBLE_EQ(length.length, 1.5);
    EXPECT_FALSE(length.infinite);
    // An end at infinity makes the length infinite, and nothing is added afterwards.
    length(1, &mid, &hi, 1);
    EXPECT_TRUE(length.infinite);
    length(1, &lo, &hi, 0);
    EXPECT_DOUBLE_EQ(length.length, 1.5);
}

TEST_F(CurveSubsetProcessors, BarycenterWeighsByLength)
{
    mk::BarycenterProcessor barycenter(&curve, 3, 39);
    barycenter(1, &lo, &mid, 0);
    barycenter(1, &half, &hi, 0);
    EXPECT_DOUBLE_EQ(barycenter.totalLength, 1.5);
    // The sum holds midpoints times lengths, to be divided by the total: (-0.5 + 0.375) / 1.5.
    EXPECT_DOUBLE_EQ(barycenter.sum[0] / barycenter.totalLength, (-0.5 * 1 + 0.75 * 0.5) / 1.5);
    EXPECT_EQ(barycenter.sum[1], 0);

    mk::BarycenterProcessor atInfinity(&curve, 3, 39);
    atInfinity(1, &lo, &mid, 0);
    atInfinity(1, &mid, &hi, 1);
    EXPECT_TRUE(atInfinity.infinite);
    // The end at infinity, (2, 0, 0), replaces the sum gathered so far, and later finite intervals
    // leave it alone.
    EXPECT_EQ(atInfinity.sum[0], 2);
    EXPECT_EQ(atInfinity.sum[2], 0);
    atInfinity(1, &lo, &mid, 0);
    EXPECT_EQ(atInfinity.sum[0], 2);
}

TEST_F(CurveSubsetProcessors, ProjectionKeepsTheNearestEnd)
{
    mk::CurveParameter result;
    result.edge = -1;
    result.t = 9;
    mk::EdgeIntervalProjectionProcessor projection(&curve, &result, 3, 39);
    projection(1, &lo, &hi, 0);
    // Until active is set the processor ignores intervals, so the marker values in result survive.
    EXPECT_EQ(result.edge, -1);

    projection.active = true;
    // The target x = 0.4 lies in the gap between the two intervals. The first offers ends at
    // distances 1.4 and 0.4, the second at 0.1 and 0.6, so t goes from 0 to 0.5.
    projection.target[0] = 0.4;
    projection.target[2] = 1;
    projection(1, &lo, &mid, 0);
    EXPECT_EQ(result.t, 0);
    projection(1, &half, &hi, 0);
    EXPECT_EQ(result.t, 0.5);
    EXPECT_DOUBLE_EQ(projection.bestDistance, 0.1);
    // Ends that cannot be computed or lie at infinity are passed over.
    projection(1, &lo, &hi, 1);
    EXPECT_EQ(result.edge, 0);
    // Edge 1 at 0.2 is the same point as edge 0 at 0.5: only a strictly nearer end replaces it.
    const double same = 0.2;
    projection(1, &same, &hi, 1);
    EXPECT_EQ(result.edge, 0);
    EXPECT_EQ(result.t, 0.5);
}

TEST_F(CurveSubsetProcessors, ClipperProcessorRemovesIntervals)
{
    mk::CurveSubset subset(topology);
    mk::EdgeIntervalClipperProcessor clip(&subset, 39);
    // The last argument selects the tree to cut: edge 1 loses 0 to 0.5 and edge 0 stays full.
    clip(1, &mid, &half, 1);
    EXPECT_EQ(segmentsOf(*subset.trees[0]), (std::vector<Interval>{{0, -1, 1}}));
    EXPECT_EQ(segmentsOf(*subset.trees[1]), (std::vector<Interval>{{0, -1, 0}, {0, 0.5, 1}}));
}
