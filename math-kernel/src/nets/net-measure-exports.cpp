// The area and volume of nets, written into a Real.
#include "kx3mk/mk-nets.h"

#include "core/flat.h"
#include "kinds.h"
#include "nets/net-measures.h"

// Only mode 0 is known; a face that fails leaves the 0 written first.
MK_EXPORT int MKGetAreaOfPolynet3(const sMKNet3* net, int mode, sMKReal* area)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& out = mk::out(area);
        if (mode != 0)
            return -1;
        return n.getArea(out.value, mk::Epsilon);
    });
}

// Mode 0 answers the volume a builder stored, computing it only when none is; mode 1 always
// computes it from the faces as they are placed. Nothing computed is stored.
MK_EXPORT int MKGetVolumeOfPolynet3(const sMKNet3* net, int mode, sMKReal* volume)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& out = mk::out(volume);
        if (mode == 0 && n.volume >= 0) {
            out.value = n.volume;
            return 1;
        }
        if (mode != 0 && mode != 1)
            return -1;
        return n.getAlgebraicVolume(out.value, mk::Epsilon);
    });
}
