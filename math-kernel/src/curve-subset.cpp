/*
 * Keeps the selected part of a curve as one interval tree per edge of its topology. Construction
 * selects everything, and assignment copies tree by tree between subsets of the same topology. The
 * exported copy and destroy calls go through the same two templates with CurveSubset as the object
 * type and differ only in their handles.
 */
#include "curve-subset.h"

#include <stdexcept>

#include "kx3mk/mk-curve-subsets.h"

namespace mk {

CurveSubset::CurveSubset(const CurveTopology& topology)
    : topology(&topology)
{
    trees.reserve(static_cast<std::size_t>(topology.edgeCount));
    for (int edge = 0; edge < topology.edgeCount; ++edge)
        trees.push_back(std::make_unique<BSPTree1>(true));
}

CurveSubset& CurveSubset::operator=(const CurveSubset& other)
{
    // Topologies are compared by address, so two equal but separate ones are refused. The test
    // precedes the loop, which relies on both sides having the same number of trees, and a refusal
    // changes nothing.
    if (other.topology != topology)
        throw std::invalid_argument("curve subsets of different topologies");
    for (std::size_t edge = 0; edge < trees.size(); ++edge)
        *trees[edge] = *other.trees[edge];
    return *this;
}

} // namespace mk

MK_EXPORT int MKCopyLineSubset2(const sMKLineSubset2* source, sMKLineSubset2* destination)
{
    return mk::copyObject<mk::CurveSubset>(source, destination);
}

MK_EXPORT int MKCopyLineSubset3(const sMKLineSubset3* source, sMKLineSubset3* destination)
{
    return mk::copyObject<mk::CurveSubset>(source, destination);
}

MK_EXPORT int MKCopyConicSubset2(const sMKConicSubset2* source, sMKConicSubset2* destination)
{
    return mk::copyObject<mk::CurveSubset>(source, destination);
}

MK_EXPORT int MKCopyConicSubset3(const sMKConicSubset3* source, sMKConicSubset3* destination)
{
    return mk::copyObject<mk::CurveSubset>(source, destination);
}

MK_EXPORT int MKDestroyLineSubset2(sMKLineSubset2* subset)
{
    return mk::destroyObject<mk::CurveSubset>(subset);
}

MK_EXPORT int MKDestroyLineSubset3(sMKLineSubset3* subset)
{
    return mk::destroyObject<mk::CurveSubset>(subset);
}

MK_EXPORT int MKDestroyConicSubset2(sMKConicSubset2* subset)
{
    return mk::destroyObject<mk::CurveSubset>(subset);
}

MK_EXPORT int MKDestroyConicSubset3(sMKConicSubset3* subset)
{
    return mk::destroyObject<mk::CurveSubset>(subset);
}
