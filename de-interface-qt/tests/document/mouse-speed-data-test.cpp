#include "interface-qt-fixture.h"

#include "interface-qt/mouse-speed-data.h"

namespace deqt::test {
namespace {

double gNow = 0.0;

double clock(void*)
{
    return gNow;
}

// The engine's clock stands for when the program reads a sample; a sample's own time is when the
// pointer was there.
class MouseSpeedTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DESetTimeSource(clock, nullptr);
        // Ten pixels a centimetre, for round numbers.
        speed.setDpCm(10.0, 10.0);
    }

    void TearDown() override
    {
        DESetTimeSource(nullptr, nullptr);
        EngineTest::TearDown();
    }

    void sample(double time, int x, int y)
    {
        gNow = time;
        speed.calculateMouseSpeed(x, y, time);
    }

    MouseSpeedData speed;
};

TEST_F(MouseSpeedTest, TheSpeedRunsFromTheOldestOfThreeSamplesUntilThePointerRests)
{
    sample(0, 0, 0);
    sample(100, 5, 0);
    EXPECT_EQ(speed.speedX, 0.0);
    sample(200, 5, 0);
    // Right and up are positive: 5 cm right and 1 cm up over 0.5 s.
    sample(500, 50, -10);
    EXPECT_DOUBLE_EQ(speed.speedX, 10.0);
    EXPECT_DOUBLE_EQ(speed.speedY, 2.0);

    // Still at the newest sample: moving for 500 ms, resting after that.
    MouseSpeedData still = speed;
    still.calculateMouseSpeed(50, -10, 1000);
    EXPECT_GT(still.speedX, 0.0);
    speed.calculateMouseSpeed(50, -10, 1001);
    EXPECT_EQ(speed.speedX, 0.0);
    EXPECT_EQ(speed.speedY, 0.0);
}

// A flick's last moves, 100 pixels 20 ms apart, then its release read 700 ms after the last move,
// behind a long paint: the release's own time decides whether the pointer rested.
TEST_F(MouseSpeedTest, AReleaseReadLateKeepsTheSpeedOfWhenItWasMade)
{
    struct Case {
        const char* what;
        double madeAfterLastMove;
        bool fast;
    };
    const Case cases[] = {
        {"made 1 ms after the last move", 1.0, true},
        {"made 700 ms after the last move", 700.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseSpeedData flick;
        flick.setDpCm(10.0, 10.0);
        for (int step = 0; step < 3; ++step)
            flick.calculateMouseSpeed(100 * step, 0, 20.0 * step);
        gNow = 40.0 + 700.0;
        flick.calculateMouseSpeed(200, 0, 40.0 + c.madeAfterLastMove);
        EXPECT_EQ(flick.checkCurrentMouseSpeed(), c.fast ? 1 : 0) << "speed " << flick.speedX;
        if (c.fast) {
            EXPECT_GT(flick.speedX, 18.0) << "the fastest spin's flick";
        }
    }
}

TEST_F(MouseSpeedTest, ASampleAtTheSameTimeReplacesTheNewest)
{
    sample(0, 0, 0);
    sample(100, 10, 0);
    sample(100, 20, 0);
    EXPECT_EQ(speed.count, 2);
    EXPECT_EQ(speed.xs[1], 20.0);
    sample(200, 30, 0);
    sample(300, 40, 0);
    EXPECT_EQ(speed.count, 3);
    EXPECT_EQ(speed.xs[0], 20.0);
    speed.resetMouseSpeed();
    EXPECT_EQ(speed.count, 0);
}

TEST_F(MouseSpeedTest, BetweenTheThresholdsTheStateStaysWhatItWas)
{
    EXPECT_EQ(speed.low, 0.04);
    EXPECT_EQ(speed.high, 0.16);
    struct Step {
        double speed;
        int fast;
    };
    const Step steps[] = {{0.1, 0}, {0.2, 1}, {0.1, 1}, {0.16, 1}, {0.03, 0}, {0.1, 0}, {0.04, 0}};
    for (const Step& s : steps) {
        speed.speedX = s.speed;
        speed.speedY = 0.0;
        EXPECT_EQ(speed.checkCurrentMouseSpeed(), s.fast) << s.speed;
    }
    speed.setRange(0.5, 0.2);
    EXPECT_EQ(speed.low, 0.2);
    EXPECT_EQ(speed.high, 0.5);
}

} // namespace
} // namespace deqt::test
