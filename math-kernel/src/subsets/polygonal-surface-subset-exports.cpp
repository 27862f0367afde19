// Create, copy and destroy of the plane and quadric subset kinds.
#include "core/flat.h"
#include "kx3mk/mk-surface-subsets.h"
#include "subsets/polygonal-surface-subset.h"

namespace {

using mk::PolygonalSurfaceSubset;

template <class Handle>
Handle* createSubset(const mk::SurfaceTopology* topology) noexcept
{
    try {
        if (!topology)
            return nullptr;
        return mk::toHandle<Handle>(new PolygonalSurfaceSubset(*topology, mk::Epsilon));
    } catch (...) {
        return nullptr;
    }
}

int copySubset(const void* source, void* destination)
{
    return mk::flat::status([&] {
        const auto* from = mk::mk_ccast<PolygonalSurfaceSubset>(source);
        auto* to = mk::mk_cast<PolygonalSurfaceSubset>(destination);
        if (from->topology != to->topology)
            return -1;
        *to = *from;
        return 0;
    });
}

} // namespace

MK_EXPORT sMKPlaneSubset3* MKCreatePlaneSubset3(void)
{
    return createSubset<sMKPlaneSubset3>(mk::gPlaneTopology);
}

MK_EXPORT sMKQuadricSubset3* MKCreateQuadricSubset3(void)
{
    return createSubset<sMKQuadricSubset3>(mk::gQuadricTopology);
}

MK_EXPORT int MKCopyPlaneSubset3(const sMKPlaneSubset3* source, sMKPlaneSubset3* destination)
{
    return copySubset(source, destination);
}

MK_EXPORT int MKCopyQuadricSubset3(const sMKQuadricSubset3* source, sMKQuadricSubset3* destination)
{
    return copySubset(source, destination);
}

MK_EXPORT int MKDestroyPlaneSubset3(sMKPlaneSubset3* subset)
{
    return mk::destroyObject<PolygonalSurfaceSubset>(subset);
}

MK_EXPORT int MKDestroyQuadricSubset3(sMKQuadricSubset3* subset)
{
    return mk::destroyObject<PolygonalSurfaceSubset>(subset);
}
