// Create, copy and destroy of the plane and quadric subset kinds.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-surface-subsets.h"
#include "subsets/polygonal-surface-subset.h"

namespace {

// A subset is built on its kind's topology, which exists only once the library has started.
template <class Handle>
Handle* createSubset(const mk::SurfaceTopology* topology) noexcept
{
    try {
        if (!topology)
            return nullptr;
        return mk::toHandle<Handle>(new mk::ClassOf<Handle>(*topology, mk::Epsilon));
    } catch (...) {
        return nullptr;
    }
}

// The kinds share a class, so the topologies tell a plane subset from a quadric one.
template <class Handle>
int copySubset(const Handle* source, Handle* destination)
{
    return mk::flat::status([&] {
        const auto& from = mk::in(source);
        auto& to = mk::out(destination);
        if (from.topology != to.topology)
            return -1;
        to = from;
        return 0;
    });
}

} // namespace

MK_EXPORT sMKPlaneSubset3* MKCreatePlaneSubset3(void) { return createSubset<sMKPlaneSubset3>(mk::gPlaneTopology); }
MK_EXPORT sMKQuadricSubset3* MKCreateQuadricSubset3(void) { return createSubset<sMKQuadricSubset3>(mk::gQuadricTopology); }

MK_EXPORT int MKCopyPlaneSubset3(const sMKPlaneSubset3* source, sMKPlaneSubset3* destination) { return copySubset(source, destination); }
MK_EXPORT int MKCopyQuadricSubset3(const sMKQuadricSubset3* source, sMKQuadricSubset3* destination) { return copySubset(source, destination); }

MK_EXPORT int MKDestroyPlaneSubset3(sMKPlaneSubset3* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyQuadricSubset3(sMKQuadricSubset3* subset) { return mk::flat::destroy(subset); }
