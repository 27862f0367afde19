// A 3D view's device whose sink only counts records, as one frame of a view does before OpenGL,
// with identity clipping; the benchmarks that draw share it.
#ifndef KX3DE_GEOMETRY3_BENCH_COUNTING_DEVICE_H
#define KX3DE_GEOMETRY3_BENCH_COUNTING_DEVICE_H

#include "de/de-geometry-records.h"

namespace bench {

constexpr double frameBudgetSeconds = 1.0 / 60;

inline void count(void* context, const MKGraphicDeviceData*)
{
    ++*static_cast<long*>(context);
}

class CountingDevice {
public:
    explicit CountingDevice(const DEMathKernel& mk) : mk_(mk)
    {
        device.mkDevice.flags = 1 | 2 | 4;
        device.mkDevice.process = count;
        device.mkDevice.context = &records;
        device.curveClip = mk.CreateTransfo3();
        device.surfaceClip = mk.CreateTransfo3();
        mk.SetTransfoToIdentity3(device.curveClip);
        mk.SetTransfoToIdentity3(device.surfaceClip);
    }
    CountingDevice(const CountingDevice&) = delete;
    CountingDevice& operator=(const CountingDevice&) = delete;
    ~CountingDevice()
    {
        mk_.DestroyTransfo3(device.curveClip);
        mk_.DestroyTransfo3(device.surfaceClip);
    }

    DEGraphicDevice device{};
    long records = 0;

private:
    const DEMathKernel& mk_;
};

} // namespace bench

#endif
