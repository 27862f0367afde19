/*
 * Flat C entry points for the vector from a to b, in the plane and in space, at the tolerance
 * mk::Epsilon; a zero weight in either point gives a false answer.
 */
#include "linear/vector-by-two-points.h"

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-linear-algebra.h"

using mk::LinearSystems;

MK_EXPORT int MKGetVectorByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKVector2* out)
{
    return mk::flat::truth([&] {
        return LinearSystems::vectorByTwoPoints(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetVectorByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKVector3* out)
{
    return mk::flat::truth([&] {
        return LinearSystems::vectorByTwoPoints(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon);
    });
}
