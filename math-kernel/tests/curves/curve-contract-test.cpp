// The promises of the curve interface, one test body each, run over every curve kind and every
// sample its factory makes: a point's parameter gives the point back, edges the curve does not
// have are refused with the outputs kept, picked and drawn points lie on the curve, and clipping
// keeps exactly what lies inside the view box.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "curves/contract-test-support.h"
#include "curves/curve-clipper.h"
#include "kernel-fixture.h"
#include "conics/conic-kinds.h"
#include "linear/linear-kinds.h"
#include "processors/edge-interval-clipper-processor.h"
#include "subsets/curve-subset.h"

using namespace contract;

namespace {

// Every curve kind; a new kind joins with its line here.
std::vector<CurveKind> curveKinds()
{
    return {
        linear_test::line2Kind(),
        linear_test::line3Kind(),
        conic_test::conic2Kind(),
        conic_test::conic3Kind(),
    };
}

class CurveContract : public StartedKernel, public ::testing::WithParamInterface<CurveKind> {
protected:
    const CurveKind& kind() const { return GetParam(); }
    int n() const { return GetParam().pointSize; }
};

constexpr int kNoEdge = -5;
constexpr double kNoParameter = 99;

// Parameters over a whole edge, its ends included.
std::vector<double> edgeParameters()
{
    std::vector<double> out;
    for (int k = -20; k <= 20; ++k)
        out.push_back(k / 20.0);
    return out;
}

// Whether the n numbers of x are a point at infinity.
bool atInfinity(int n, const double* x) { return std::fabs(x[n - 1]) <= 1e-12 * norm(n, x); }

// Whether the arc of the edge from t0 to t1 runs through a point at infinity: its weight vanishes
// or changes sign somewhere along it.
bool passesInfinity(const mk::Curve& curve, int n, int edge, double t0, double t1)
{
    double previous = 0;
    for (int k = 0; k <= 64; ++k) {
        double x[4];
        if (!curve.getPointOnCurve(edge, t0 + (t1 - t0) * k / 64, x, p) || atInfinity(n, x))
            return true;
        const double w = x[n - 1] / norm(n, x);
        if (k > 0 && (w > 0) != (previous > 0))
            return true;
        previous = w;
    }
    return false;
}

// The points over every enabled edge of the sample.
std::vector<std::vector<double>> pointsOver(const CurveSample& sample, int n)
{
    std::vector<std::vector<double>> out;
    for (int edge : sample.enabledEdges)
        for (double t : edgeParameters()) {
            std::vector<double> x(static_cast<std::size_t>(n));
            EXPECT_TRUE(sample.curve->getPointOnCurve(edge, t, x.data(), p));
            out.push_back(x);
        }
    return out;
}

} // namespace

TEST_P(CurveContract, TopologyAndEnabledEdges)
{
    const mk::CurveTopology& topology = kind().topology();
    for (const CurveSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(&s.curve->getTopology(), &topology);
        for (int edge = 0; edge < topology.edgeCount; ++edge)
            EXPECT_EQ(s.curve->isEdgeEnabled(edge), contains(s.enabledEdges, edge)) << edge;
        for (int edge : disabledParts(topology.edgeCount, s.enabledEdges))
            EXPECT_FALSE(s.curve->isEdgeEnabled(edge)) << edge;
    }
}

// A kind that does not locate its points refuses every one and keeps the outputs.
TEST_P(CurveContract, PointsComeBackFromTheirParameters)
{
    for (const CurveSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int edge : s.enabledEdges)
            for (double t : edgeParameters()) {
                SCOPED_TRACE(::testing::Message() << "edge " << edge << ", t " << t);
                double x[4];
                ASSERT_TRUE(s.curve->getPointOnCurve(edge, t, x, p));
                EXPECT_TRUE(liesOn(s.offset, n(), x));
                if (!kind().reachesInfinity && atInfinity(n(), x))
                    continue;
                int e = kNoEdge;
                double u = kNoParameter;
                const bool located = s.curve->getPointParameter(x, e, u, p);
                if (!kind().locatesPoints) {
                    EXPECT_FALSE(located);
                    EXPECT_EQ(e, kNoEdge);
                    EXPECT_EQ(u, kNoParameter);
                    continue;
                }
                ASSERT_TRUE(located);
                EXPECT_TRUE(s.curve->isEdgeEnabled(e)) << e;
                EXPECT_LE(std::fabs(u), 1.0);
                double back[4];
                ASSERT_TRUE(s.curve->getPointOnCurve(e, u, back, p));
                EXPECT_TRUE(samePoint(n(), back, x));
            }

        // The zero vector is no point.
        const double zero[4] = {0, 0, 0, 0};
        int e = kNoEdge;
        double u = kNoParameter;
        EXPECT_FALSE(s.curve->getPointParameter(zero, e, u, p));
        EXPECT_EQ(e, kNoEdge);
        EXPECT_EQ(u, kNoParameter);
    }
}

TEST_P(CurveContract, DisabledEdgesAreRefusedWithOutputsKept)
{
    for (const CurveSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int edge : disabledParts(kind().topology().edgeCount, s.enabledEdges)) {
            double x[4] = {7, 7, 7, 7};
            EXPECT_FALSE(s.curve->getPointOnCurve(edge, 0.5, x, p)) << edge;
            EXPECT_EQ(std::vector<double>(x, x + 4), std::vector<double>(4, 7.0)) << edge;
            // Not even an unfinished primitive.
            DrawnPrimitives drawn(n(), 7);
            s.curve->discretizeArcGraphic(edge, -0.5, 0.5, &drawn.device, p);
            if (contains(s.alsoDrawnEdges, edge)) {
                EXPECT_TRUE(drawn.wellFormed()) << edge;
            } else {
                EXPECT_EQ(drawn.records, 0u) << edge;
            }
        }
    }
}

// Picking measures a plane curve as seen from above; either way the picked point is the curve's
// nearest to the ray, and a refused pick leaves the ray and the outputs as they were.
TEST_P(CurveContract, PickedPointsLieOnTheCurve)
{
    for (const CurveSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        const std::vector<std::vector<double>> grid = pointsOver(s, n());
        int picked = 0;
        for (const Ray& ray : rays()) {
            SCOPED_TRACE(::testing::Message() << "ray from (" << ray.origin[0] << ", " << ray.origin[1] << ", "
                                              << ray.origin[2] << ")");
            sMKPickingRay r{ray.origin, ray.direction, 123.0, -77.0};
            int edge = kNoEdge;
            double t = kNoParameter;
            if (!s.curve->pickPointOnCurve(&r, edge, t, p)) {
                EXPECT_EQ(r.distance, 123.0);
                EXPECT_EQ(r.depth, -77.0);
                EXPECT_EQ(edge, kNoEdge);
                EXPECT_EQ(t, kNoParameter);
                continue;
            }
            ++picked;
            EXPECT_TRUE(s.curve->isEdgeEnabled(edge)) << edge;
            EXPECT_LE(std::fabs(t), 1.0);
            double x[4];
            ASSERT_TRUE(s.curve->getPointOnCurve(edge, t, x, p));
            EXPECT_TRUE(liesOn(s.offset, n(), x));
            const double distance = distanceToRay(n(), x, ray.origin, ray.direction);
            ASSERT_TRUE(std::isfinite(distance)) << "picked a point at infinity";
            if (!kind().picksNearest)
                continue;
            double nearest = INFINITY;
            for (const auto& y : grid)
                nearest = std::fmin(nearest, distanceToRay(n(), y.data(), ray.origin, ray.direction));
            EXPECT_LE(distance, nearest + 1e-9 * (1 + nearest));
        }
        if (!s.atInfinity) {
            EXPECT_GT(picked, 0) << "no ray picked a finite curve";
        }

        int edge = kNoEdge;
        double t = kNoParameter;
        EXPECT_FALSE(s.curve->pickPointOnCurve(nullptr, edge, t, p));
        EXPECT_EQ(edge, kNoEdge);
        EXPECT_EQ(t, kNoParameter);
    }
}

TEST_P(CurveContract, DrawnVerticesLieOnTheCurve)
{
    const double intervals[][2] = {{-1, 1}, {-0.5, 0.25}, {0.9, -0.3}};
    for (const CurveSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int edge : s.enabledEdges)
            for (const auto& interval : intervals) {
                SCOPED_TRACE(::testing::Message() << "edge " << edge << " from " << interval[0] << " to "
                                                  << interval[1]);
                if (!kind().reachesInfinity && passesInfinity(*s.curve, n(), edge, interval[0], interval[1]))
                    continue;
                DrawnPrimitives drawn(n(), 2);
                s.curve->discretizeArcGraphic(edge, interval[0], interval[1], &drawn.device, p);
                ASSERT_TRUE(drawn.wellFormed());
                ASSERT_GE(drawn.vertexCount(), 2u);
                for (std::size_t k = 0; k < drawn.primitives.size(); ++k)
                    for (std::size_t i = 0; i < drawn.primitives[k].size(); ++i)
                        if (!isControlPoint(drawn.types[k], i)) {
                            EXPECT_TRUE(liesOn(s.offset, n(), drawn.primitives[k][i].data()));
                        }
                double start[4], end[4];
                ASSERT_TRUE(s.curve->getPointOnCurve(edge, interval[0], start, p));
                ASSERT_TRUE(s.curve->getPointOnCurve(edge, interval[1], end, p));
                EXPECT_TRUE(samePoint(n(), drawn.primitives.front().front().data(), start));
                EXPECT_TRUE(samePoint(n(), drawn.primitives.back().back().data(), end));

                DrawnPrimitives noCurves(n(), 1 | 4);
                s.curve->discretizeArcGraphic(edge, interval[0], interval[1], &noCurves.device, p);
                if (kind().heedsCurveFlag) {
                    EXPECT_EQ(noCurves.records, 0u);
                }
            }
    }
}

// The clipper's outside intervals, cut from a full subset, leave every point inside the box and
// none outside it.
TEST_P(CurveContract, ClippingKeepsWhatLiesInsideTheBox)
{
    const mk::CurveTopology& topology = kind().topology();
    int inside = 0;
    for (const View& view : views(n()))
        for (const CurveSample& s : kind().samples()) {
            SCOPED_TRACE(view.name + " view, " + s.name);
            mk::CurveClipper clipper(topology);
            s.curve->insertAllClippingTransitions(view.matrix.data(), clipper, p);
            ASSERT_TRUE(clipper.buildClippingState());
            mk::CurveSubset subset(topology);
            mk::EdgeIntervalClipperProcessor cut(&subset, p);
            clipper.getClippedEdges(cut);

            for (int edge : s.enabledEdges)
                for (double t : edgeParameters()) {
                    double x[4];
                    ASSERT_TRUE(s.curve->getPointOnCurve(edge, t, x, p));
                    const Side side = sideOfTheBox(n(), x, view.matrix);
                    if (side == Side::kOnTheBorder)
                        continue;
                    inside += side == Side::kInside ? 1 : 0;
                    const bool kept = subset.trees[static_cast<std::size_t>(edge)]->getPointPosition(t, p)
                                      != mk::BSPTree1::kOut;
                    EXPECT_EQ(kept, side == Side::kInside) << "edge " << edge << ", t " << t;
                }
        }
    EXPECT_GT(inside, 0) << "no sample crosses a box";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CurveContract, ::testing::ValuesIn(curveKinds()),
                         [](const ::testing::TestParamInfo<CurveKind>& info) { return info.param.name; });
