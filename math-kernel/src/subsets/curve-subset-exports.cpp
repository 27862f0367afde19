// Create, reset, copy and destroy of the curve subset kinds: one code for lines and conics, on
// the kind's topology.
#include <stdexcept>

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-sublines.h"
#include "subsets/curve-subset.h"

namespace {

// A new subset is full, on its kind's topology, which exists only once the library has started.
template <class Handle>
Handle* createSubset(const mk::CurveTopology* topology) noexcept
{
    Handle* subset = nullptr;
    mk::flat::status([&] {
        if (!topology)
            throw std::logic_error("the library is not started");
        subset = mk::toHandle<Handle>(new mk::ClassOf<Handle>(*topology));
        return 0;
    });
    return subset;
}

// Every edge of the subset's own topology, so a line subset passed as a conic one is reset too.
template <class Handle>
int setToFull(Handle* handle)
{
    return mk::flat::status([&] {
        for (auto& tree : mk::out(handle).trees)
            tree->setTo(true);
        return 0;
    });
}

} // namespace

MK_EXPORT sMKLineSubset2* MKCreateLineSubset2(void) { return createSubset<sMKLineSubset2>(mk::gLineTopology); }
MK_EXPORT sMKLineSubset3* MKCreateLineSubset3(void) { return createSubset<sMKLineSubset3>(mk::gLineTopology); }
MK_EXPORT sMKConicSubset2* MKCreateConicSubset2(void) { return createSubset<sMKConicSubset2>(mk::gConicTopology); }
MK_EXPORT sMKConicSubset3* MKCreateConicSubset3(void) { return createSubset<sMKConicSubset3>(mk::gConicTopology); }

MK_EXPORT int MKSetToFullLineSubset2(sMKLineSubset2* subset) { return setToFull(subset); }
MK_EXPORT int MKSetToFullLineSubset3(sMKLineSubset3* subset) { return setToFull(subset); }
MK_EXPORT int MKSetToFullConicSubset2(sMKConicSubset2* subset) { return setToFull(subset); }
MK_EXPORT int MKSetToFullConicSubset3(sMKConicSubset3* subset) { return setToFull(subset); }

MK_EXPORT int MKCopyLineSubset2(const sMKLineSubset2* source, sMKLineSubset2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyLineSubset3(const sMKLineSubset3* source, sMKLineSubset3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicSubset2(const sMKConicSubset2* source, sMKConicSubset2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyConicSubset3(const sMKConicSubset3* source, sMKConicSubset3* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyLineSubset2(sMKLineSubset2* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyLineSubset3(sMKLineSubset3* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyConicSubset2(sMKConicSubset2* subset) { return mk::flat::destroy(subset); }
MK_EXPORT int MKDestroyConicSubset3(sMKConicSubset3* subset) { return mk::flat::destroy(subset); }
