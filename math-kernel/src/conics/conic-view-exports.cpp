// Conic subsets cut to the view and drawn, and conics picked.
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "plane-subsets/subset-drawing-exports.h"
#include "processors/curve-subset-clipping.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

namespace {

constexpr int p = mk::Epsilon;

// Plane and space conics share this body; the handle types pick the objects that the casts yield.
// The subset is both input and result, so a caller who needs the uncut one must keep a copy.
template <class SubsetHandle, class ConicHandle, class TransfoHandle>
int clip(SubsetHandle* subsetHandle, const ConicHandle* conicHandle, const TransfoHandle* viewHandle)
{
    return mk::flat::status([&] {
        auto& subset = mk::out(subsetHandle);
        const auto& conic = mk::in(conicHandle);
        const auto& view = mk::in(viewHandle);
        mk::clipToView(conic, view.matrix, subset, p);
        // Nothing is reported back by the clipping, so a subset cut down to nothing also answers
        // 0.
        return 0;
    });
}

// The ray is handed on as the caller gave it.
template <class ConicHandle, class ParameterHandle>
int pick(const ConicHandle* conicHandle, sMKPickingRay* ray, ParameterHandle* out)
{
    return mk::flat::truth([&] {
        const auto& conic = mk::in(conicHandle);
        auto& parameter = mk::out(out);
        // The caller's edge and t are bound by reference, and both conic classes assign them only
        // on a hit, so a miss leaves them unchanged. A null ray or origin is turned down by the
        // conic, not here.
        return conic.pickPointOnCurve(ray, parameter.edge, parameter.t, p);
    });
}

} // namespace

MK_EXPORT int MKClipConicSubset2(sMKConicSubset2* subset, const sMKConic2* conic, const sMKTransfo2* view)
{
    return clip(subset, conic, view);
}

MK_EXPORT int MKClipConicSubset3(sMKConicSubset3* subset, const sMKConic3* conic, const sMKTransfo3* view)
{
    return clip(subset, conic, view);
}

// Any curve subset will do: a line subset's intervals are drawn on the conic's edges 0 and 1.
MK_EXPORT int MKDiscretizeGraphicConic2(const sMKConicSubset2* subset, const sMKConic2* conic, const MKGraphicDevice* device)
{
    return mk::drawCurveSubset(subset, conic, device);
}

MK_EXPORT int MKDiscretizeGraphicConic3(const sMKConicSubset3* subset, const sMKConic3* conic, const MKGraphicDevice* device)
{
    return mk::drawCurveSubset(subset, conic, device);
}

// For a proper conic the distance left in the ray is squared, so a point 3 units away gives 9,
// while a degenerate conic leaves its line's plain distance.
MK_EXPORT int MKPickPointOnConic2(const sMKConic2* conic, sMKPickingRay* ray, sMKConicParameter2* out)
{
    return pick(conic, ray, out);
}

MK_EXPORT int MKPickPointOnConic3(const sMKConic3* conic, sMKPickingRay* ray, sMKConicParameter3* out)
{
    return pick(conic, ray, out);
}
