// The emitting side of the drawing record stream: one record, reused for every call to the
// device, as receivers read only the fields of each record's kind.
#pragma once

#include "kx3mk/mk-graphic-device.h"

namespace mk {

class GraphicStream {
public:
    // Bits of the device's flags: which groups of primitives the caller wants.
    enum Group { kPoints = 1, kCurves = 2, kSurfaces = 4 };
    enum Kind { kBegin = 1, kEnd = 2, kVertex = 3 };

    explicit GraphicStream(MKGraphicDevice const* device);

    // A device without a receiver wants nothing, and nothing is sent to it.
    bool wants(int group) const;

    void begin(int type, int data = 0);
    // mark: 0 plain, 4 triangle edge or conic control point, 8 a net edge without twin.
    void vertex(double const* point, double const* texture, int mark = 0);
    // One record of count items whose layout the primitive's type tells, all their numbers in
    // the two arrays.
    void items(int count, double const* points, double const* texture);
    void end();

private:
    void send();

    MKGraphicDevice const* device;
    MKGraphicDeviceData record{};
};

} // namespace mk
