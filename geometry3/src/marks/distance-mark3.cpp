// distance_mark3: a dimension line between the nearest points of a distance, with a tick at each
// end. The line is lifted off the segment along the part of the z axis perpendicular to it, so it
// stands clear of what is measured; a nearly vertical segment gets no lift.
#include "de/de-barrier.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "marks/mark.h"

#include <cmath>

namespace g3 {

namespace {

using Rep = DEDistanceMark3Info;

DEMessageProc baseProc = nullptr;
constexpr mark::Kind kKind{{id::distance_mark3, kind::curveCreationWord, nullptr, id::label_of_distance_mark3, 2},
                           id::get_distance_mark3_info,
                           id::set_distance_mark3_info};
// A tick's length as a multiple of the offset, and the offset's length.
constexpr double tickRatio = 1.2;
constexpr double arrowOffset = 0.8;
// From this slope on a segment counts as vertical.
constexpr double verticalSlope = 0.95;

double length(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void computeOffset(Rep& rep)
{
    for (double& o : rep.offset)
        o = 0;
    double d[3] = {rep.anchor1[0] - rep.anchor0[0], rep.anchor1[1] - rep.anchor0[1], rep.anchor1[2] - rep.anchor0[2]};
    const double n = length(d);
    if (isZero(n))
        return;
    for (double& c : d)
        c /= n;
    if (std::fabs(d[2]) >= verticalSlope)
        return;
    double offset[3] = {-d[2] * d[0], -d[2] * d[1], 1.0 - d[2] * d[2]};
    const double m = length(offset);
    for (int i = 0; i < 3; ++i)
        rep.offset[i] = (m != 0 ? offset[i] / m : offset[i]) * arrowOffset;
}

int render(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    if (!object || !kind::isDefined(object))
        return 0;
    Rep* rep = mark::repOf<Rep>(kKind, object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0"))
        return -1;
    const MKGraphicDevice& device = dev->mkDevice;
    if (!(device.flags & 2))
        return 0;
    const double* n = rep->offset;
    double ticks[2][3], line[2][3];
    const double* anchors[2] = {rep->anchor0, rep->anchor1};
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < 3; ++i) {
            ticks[end][i] = anchors[end][i] + tickRatio * n[i];
            line[end][i] = anchors[end][i] + n[i];
        }
    const double span[3] = {rep->anchor1[0] - rep->anchor0[0], rep->anchor1[1] - rep->anchor0[1],
                            rep->anchor1[2] - rep->anchor0[2]};
    constexpr int dimensionLine = 3;
    mark::begin(device, 2);
    for (int end = 0; end < 2; ++end) {
        mark::vertex(device, anchors[end], 0);
        mark::vertex(device, ticks[end], length(n));
    }
    mark::vertex(device, line[0], 0, dimensionLine);
    mark::vertex(device, line[1], length(span), dimensionLine);
    mark::end(device);
    return 0;
}

constexpr mark::Behaviour<Rep> kBehaviour{render, computeOffset};

} // namespace

bool registerDistanceMark3Class()
{
    return mark::registerKind<kKind, kBehaviour, baseProc>();
}

} // namespace g3
