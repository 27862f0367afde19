/*
 * Sends primitives to a graphic device through its process callback, one record at a time: a begin
 * record, the vertices in homogeneous coordinates, then an end record.
 */
#include "kinds/vertex-markers.h"

#include <cmath>

namespace g3::kind {

void drawVertexMarkers(const DEMathKernel& mk, DEGraphicDevice& dev, const std::vector<sMKPoint3*>& vertices)
{
    if (!(dev.mkDevice.flags & 1) || !dev.mkDevice.process)
        return;
    const MKGraphicDeviceData begin{1, 1, 0, nullptr, nullptr};
    dev.mkDevice.process(dev.mkDevice.context, &begin);
    for (sMKPoint3* vertex : vertices) {
        double h[4];
        // A failing vertex is skipped alone; begin and end are still sent when no vertex is left.
        if (mk.ClipPoint3(vertex, dev.curveClip) <= 0 || mk.GetPointDoubleCoordinates3(vertex, h) < 0)
            continue;
        const MKGraphicDeviceData record{3, 0, 0, h, nullptr};
        dev.mkDevice.process(dev.mkDevice.context, &record);
    }
    const MKGraphicDeviceData end{2, 0, 0, nullptr, nullptr};
    dev.mkDevice.process(dev.mkDevice.context, &end);
}

void drawVector(const DEMathKernel& mk, const MKGraphicDevice& device, const sMKPoint3* origin, const sMKVector3* vector)
{
    if (!device.process)
        return;
    double p[4] = {};
    double v[3] = {};
    mk.GetPointDoubleCoordinates3(origin, p);
    mk.GetVectorDoubleCoordinates3(vector, v);
    // Scaling v by the weight adds it in affine terms: p = (2,4,6,2) is the point (1,2,3), and v =
    // (1,0,0) gives e = (4,4,6,2), the point (2,2,3).
    const double e[4] = {p[0] + v[0] * p[3], p[1] + v[1] * p[3], p[2] + v[2] * p[3], p[3]};
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double zero = 0.0;
    // The segment comes first, then the points; only the segment's tip carries the length.
    const MKGraphicDeviceData records[] = {
        {1, 2, 0, nullptr, nullptr}, {3, 0, 0, p, &zero}, {3, 2, 0, e, &length}, {2, 0, 0, nullptr, nullptr},
        {1, 1, 0, nullptr, nullptr}, {3, 0, 0, p, &zero}, {3, 0, 0, e, &zero},   {2, 0, 0, nullptr, nullptr},
    };
    for (const MKGraphicDeviceData& record : records)
        device.process(device.context, &record);
}

} // namespace g3::kind
