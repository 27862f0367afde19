/*
 * Estimates pointer velocity, in centimetres per second, across a sliding window of kSamples
 * positions, and turns it into a fast flag that needs two thresholds to flip.
 */
#include "interface-qt/mouse-speed-data.h"

#include <algorithm>

namespace deqt {

namespace {

// A pointer resting longer than this on its newest sample is still.
constexpr double kRestMs = 500.0;

} // namespace

void MouseSpeedData::setDpCm(double x, double y)
{
    dpcmX = x;
    dpcmY = y;
}

void MouseSpeedData::setRange(double a, double b)
{
    low = std::min(a, b);
    high = std::max(a, b);
}

void MouseSpeedData::calculateMouseSpeed(int x, int y, double now)
{
    speedX = 0.0;
    speedY = 0.0;
    if (count == kSamples) {
        const int newest = kSamples - 1;
        // Until the window is full, or while the pointer rests, the speed stays zero.
        const bool resting = xs[newest] == x && ys[newest] == y && now - times[newest] > kRestMs;
        const double seconds = (now - times[0]) / 1000.0;
        if (!resting && seconds > 0.0) {
            speedX = ((x - xs[0]) / dpcmX) / seconds;
            // Screen y grows downward, so the sign is turned to make upward motion positive.
            speedY = -((y - ys[0]) / dpcmY) / seconds;
        }
    }
    // A second sample at the same instant replaces the newest one.
    if (count > 0 && times[count - 1] == now) {
        xs[count - 1] = x;
        ys[count - 1] = y;
        return;
    }
    if (count < kSamples) {
        ++count;
    } else {
        std::copy(times + 1, times + kSamples, times);
        std::copy(xs + 1, xs + kSamples, xs);
        std::copy(ys + 1, ys + kSamples, ys);
    }
    times[count - 1] = now;
    xs[count - 1] = x;
    ys[count - 1] = y;
}

int MouseSpeedData::checkCurrentMouseSpeed()
{
    const double s2 = speedX * speedX + speedY * speedY;
    // Between low and high the previous answer stands: with 2 and 5, a speed of 3 changes nothing.
    if (s2 > high * high)
        fast = 1;
    else if (s2 < low * low)
        fast = 0;
    return fast;
}

void MouseSpeedData::resetMouseSpeed()
{
    count = 0;
    speedX = 0.0;
    speedY = 0.0;
}

} // namespace deqt
