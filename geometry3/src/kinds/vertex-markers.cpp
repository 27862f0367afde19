#include "kinds/vertex-markers.h"

namespace g3::kind {

void drawVertexMarkers(const DEMathKernel& mk, DEGraphicDevice& dev, const std::vector<sMKPoint3*>& vertices)
{
    if (!(dev.mkDevice.flags & 1) || !dev.mkDevice.process)
        return;
    const MKGraphicDeviceData begin{1, 1, 0, nullptr, nullptr};
    dev.mkDevice.process(dev.mkDevice.context, &begin);
    for (sMKPoint3* vertex : vertices) {
        double h[4];
        if (mk.ClipPoint3(vertex, dev.curveClip) <= 0 || mk.GetPointDoubleCoordinates3(vertex, h) < 0)
            continue;
        const MKGraphicDeviceData record{3, 0, 0, h, nullptr};
        dev.mkDevice.process(dev.mkDevice.context, &record);
    }
    const MKGraphicDeviceData end{2, 0, 0, nullptr, nullptr};
    dev.mkDevice.process(dev.mkDevice.context, &end);
}

} // namespace g3::kind
