/*
 * Checks the chart of the projective plane, which turns three homogeneous weights into a face
 * number with two parameters and back. The face is the index of the weight with the largest
 * magnitude, and the parameters are the next two weights, taken cyclically, divided by it. Fixed
 * tables pin down each direction, then random weights go through both in turn.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "linear/plane-chart.h"

using LS = mk::LinearSystems;

namespace {

constexpr int p = mk::Epsilon;

} // namespace

TEST(PlaneChart, WeightsToFaceAndParameters)
{
    // For (2, -4, 1) the second weight is largest, so the face is 1, u = 1 / -4 = -0.25 and v = 2
    // / -4 = -0.5. In (0, 3, -3) faces 1 and 2 tie and 1 wins.
    struct Case {
        double y[3];
        int face;
        double u, v;
    };
    // The face of the coordinate with the largest magnitude, the first on ties.
    const Case cases[] = {
        {{1, 1, 1}, 0, 1, 1},
        {{2, -4, 1}, 1, -0.25, -0.5},
        {{1, 2, -4}, 2, -0.25, -0.5},
        {{0, 3, -3}, 1, -1, 0},
        {{-2, 0, 2}, 0, 0, -1},
        {{0, 0, 5}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        int face = -7;
        double u = -7, v = -7;
        EXPECT_TRUE(LS::convertYToPOnPlane(c.y, face, u, v, p)) << c.face;
        EXPECT_EQ(face, c.face);
        // Exact comparison is sound since these quotients have exact binary values; a negative
        // zero, as from 0 / -2, also equals 0.
        EXPECT_EQ(u, c.u) << c.face;
        EXPECT_EQ(v, c.v) << c.face;
    }
}

TEST(PlaneChart, FaceParametersToWeights)
{
    double y[3];
    ASSERT_TRUE(LS::convertPToYOnPlane(0, 0.25, 0.5, y, p));
    EXPECT_EQ(y[0], 1);
    EXPECT_EQ(y[1], 0.25);
    EXPECT_EQ(y[2], 0.5);
    // The cyclic order wraps here: u goes to y[2] and v to y[0].
    ASSERT_TRUE(LS::convertPToYOnPlane(1, 0.25, 0.5, y, p));
    EXPECT_EQ(y[0], 0.5);
    EXPECT_EQ(y[1], 1);
    EXPECT_EQ(y[2], 0.25);
    ASSERT_TRUE(LS::convertPToYOnPlane(2, 0.25, 0.5, y, p));
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(y[1], 0.5);
    EXPECT_EQ(y[2], 1);
}

TEST(PlaneChart, FailuresLeaveTheOutputsUntouched)
{
    // The last weight is not exactly zero but falls below the tolerance p, so no face can be
    // chosen.
    const double zero[3] = {0, 0, 1e-13};
    int face = -7;
    double u = -7, v = -7;
    EXPECT_FALSE(LS::convertYToPOnPlane(zero, face, u, v, p));
    EXPECT_EQ(face, -7);
    EXPECT_EQ(u, -7);
    EXPECT_EQ(v, -7);

    for (int bad : {-1, 3, 4}) {
        double y[3] = {-7, -7, -7};
        EXPECT_FALSE(LS::convertPToYOnPlane(bad, 0.5, 0.5, y, p)) << bad;
        EXPECT_EQ(y[0], -7);
        EXPECT_EQ(y[1], -7);
        EXPECT_EQ(y[2], -7);
    }
}

// Weights → chart → weights gives back the same point, with parameters in [−1, 1]².
TEST(PlaneChart, RoundTripKeepsThePoint)
{
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (int round = 0; round < 500; ++round) {
        const double y[3] = {coordinate(engine), coordinate(engine), coordinate(engine)};
        int face = -1;
        double u = 0, v = 0;
        ASSERT_TRUE(LS::convertYToPOnPlane(y, face, u, v, p));
        // Dividing by the weight of largest magnitude keeps both quotients within 1.
        EXPECT_LE(std::fabs(u), 1.0);
        EXPECT_LE(std::fabs(v), 1.0);
        double back[3];
        ASSERT_TRUE(LS::convertPToYOnPlane(face, u, v, back, p));
        // The chart's own coordinate is 1, so y is back scaled by y[face].
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i] * y[face], y[i], 1e-12 * std::fabs(y[face])) << i;
    }
}
