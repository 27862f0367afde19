// The cut of a closed net by the half-space on the side of a point.
#include "kx3mk/mk-nets.h"

#include "core/flat.h"
#include "kinds.h"
#include "linear/plane3.h"
#include "nets/net-cut.h"

// 1 when faces remain; 0, the net unchanged, for an open net or a point at infinity or on the
// plane, and 0 when nothing remains.
MK_EXPORT int MKIntersectNetWithHalfSpace3(sMKNet3* net, const sMKPlane3* plane, const sMKPoint3* point)
{
    return mk::flat::status([&] {
        auto& n = mk::out(net);
        const auto& bound = mk::in(plane);
        const auto& side = mk::in(point);
        const double kept[4] = {side.x, side.y, side.z, side.w};
        return n.intersectWithHalfSpace(bound.coefficients, kept, mk::Epsilon);
    });
}
