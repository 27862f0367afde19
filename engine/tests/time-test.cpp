/*
 * Checks that the millisecond clock does not run backwards and that a callback can take its place.
 */
#include "de/de.h"

#include <gtest/gtest.h>

namespace {

TEST(Time, TheClockNeverGoesBack)
{
    double previous = DEGetTimeInMS();
    for (int i = 0; i < 1000; ++i) {
        double now = DEGetTimeInMS();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TEST(Time, TestsDriveTimeThroughASource)
{
    double now = 1000.0;
    DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
    EXPECT_EQ(DEGetTimeInMS(), 1000.0);
    now += 600.5;
    EXPECT_EQ(DEGetTimeInMS(), 1600.5);

    // After a null source, readings are compared only with each other, not with 1600.5.
    DESetTimeSource(nullptr, &now);
    double a = DEGetTimeInMS();
    double b = DEGetTimeInMS();
    EXPECT_GE(b, a);
}

} // namespace
