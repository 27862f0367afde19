/*
 * Checks the chart that maps a line's two weights to an edge and a parameter t, and the way back.
 * Edge 0 has t = y1/y0 and edge 1 has t = -y0/y1, so dividing by the larger weight keeps t within
 * [-1, 1]: the weights (-4, 1) give edge 0 with t = -0.25, and (0.5, 1) give edge 1 with t = -0.5.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "linear/line-chart.h"

using LS = mk::LinearSystems;

namespace {

constexpr int p = mk::Epsilon;

} // namespace

TEST(LineChart, WeightsToEdgeAndParameter)
{
    struct Case {
        double y[2];
        int edge;
        double t;
    };
    // Each edge takes the weights whose own coordinate is the larger; the ends where the two
    // edges meet go to edge 0.
    const Case cases[] = {
        {{1, 1}, 0, 1},
        {{1, -1}, 0, -1},
        {{-2, 2}, 0, -1},
        {{0.5, 1}, 1, -0.5},
        {{-0.5, 1}, 1, 0.5},
        {{0, -3}, 1, 0},
        {{4, 0}, 0, 0},
        {{-4, 1}, 0, -0.25},
    };
    for (const Case& c : cases) {
        int edge = -7;
        double t = -7;
        EXPECT_TRUE(LS::convertYToPOnLine(c.y, edge, t, p)) << c.y[0] << ", " << c.y[1];
        EXPECT_EQ(edge, c.edge) << c.y[0] << ", " << c.y[1];
        EXPECT_EQ(t, c.t) << c.y[0] << ", " << c.y[1];
    }
}

TEST(LineChart, FailuresLeaveTheOutputsUntouched)
{
    // The second weight is not exactly 0 but is small enough to count as 0 at this precision.
    const double zero[2] = {0, 1e-13};
    int edge = -7;
    double t = -7;
    EXPECT_FALSE(LS::convertYToPOnLine(zero, edge, t, p));
    EXPECT_EQ(edge, -7);
    EXPECT_EQ(t, -7);

    for (int bad : {-1, 2, 3}) {
        double y[2] = {-7, -7};
        EXPECT_FALSE(LS::convertPToYOnLine(bad, 0.5, y, p)) << bad;
        EXPECT_EQ(y[0], -7);
        EXPECT_EQ(y[1], -7);
    }
}

// Weights → chart → weights gives back the same point, with a parameter in [−1, 1].
TEST(LineChart, RoundTripKeepsThePoint)
{
    // The fixed seed repeats the same points in each run.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (int round = 0; round < 500; ++round) {
        const double y[2] = {coordinate(engine), coordinate(engine)};
        int edge = -1;
        double t = 0;
        ASSERT_TRUE(LS::convertYToPOnLine(y, edge, t, p));
        EXPECT_LE(std::fabs(t), 1.0);
        double back[2];
        ASSERT_TRUE(LS::convertPToYOnLine(edge, t, back, p));
        // Weights that differ by a factor, even a negative one, mean the same point, so the cross
        // product is tested instead of the coordinates.
        EXPECT_NEAR(y[0] * back[1] - y[1] * back[0], 0.0, 1e-12 * std::hypot(y[0], y[1]));
    }
}
