// What the line-like kinds (line, segment or ray, vector) share: the distance between two of
// them, and the ratio of the lengths of two pieces of lines.
#ifndef KX3DE_GEOMETRY3_LINE_LIKE_H
#define KX3DE_GEOMETRY3_LINE_LIKE_H

#include "de/de-geometry-records.h"
#include "helpers/failure.h"

namespace g3::kind {

bool isLineLike(sDEObject* object);

// compute_distance3 from a line-like object to another: the kernel's answer, -1 when a field of
// the record is missing or the other object is not line-like.
int lineDistance(sDEObject* object, const DEComputeDistance3& record);

// compute_distance3 of a line-like kind: lineDistance once the record is there; -1 after a report
// without it. K, the kind's description, makes the routine the kind's own, so that a failed check
// names the kind's file.
template <const auto& K>
int computeDistance(sDEObject* object, void* data)
{
    auto* acd = static_cast<DEComputeDistance3*>(data);
    if (G3_FAILS(acd != nullptr, "acd != 0"))
        return -1;
    return lineDistance(object, *acd);
}

// The factor |a| / |b| of two pieces of lines into factor: 1, 0 when either length is zero, -1
// when the kernel fails.
int writeLengthRatio(const sMKLine3* lineA, const sMKLineSubset3* subsetA, const sMKLine3* lineB,
                     const sMKLineSubset3* subsetB, sMKReal* factor);

} // namespace g3::kind

#endif
