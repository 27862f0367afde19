// The pointer's speed over the last three samples, in centimetres per second (upwards positive),
// and whether it counts as fast. The state keeps a band between the two thresholds in which it does
// not change, so that a pointer slowing down or speeding up does not flicker between the two.
// Samples are timed by when the pointer was there, not by when the program read it: a release
// read late behind a long paint keeps the speed of the flick that it ended.
#ifndef KX3DE_INTERFACE_QT_MOUSE_SPEED_DATA_H
#define KX3DE_INTERFACE_QT_MOUSE_SPEED_DATA_H

namespace deqt {

struct MouseSpeedData {
    static constexpr int kSamples = 3;

    double dpcmX = 96.0 / 2.54;
    double dpcmY = 96.0 / 2.54;
    double low = 0.04;
    double high = 0.16;
    double times[kSamples] = {};
    double xs[kSamples] = {};
    double ys[kSamples] = {};
    int count = 0;
    int fast = 0;
    double speedX = 0.0;
    double speedY = 0.0;

    void setDpCm(double x, double y);
    // The smaller becomes the low threshold.
    void setRange(double a, double b);
    // Adds the sample made at time (ms) and updates the speed from the oldest one kept.
    void calculateMouseSpeed(int x, int y, double time);
    int checkCurrentMouseSpeed();
    void resetMouseSpeed();
};

} // namespace deqt

#endif
