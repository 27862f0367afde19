#include "linear/vector-by-two-points.h"

#include "core/flat.h"
#include "kx3mk/mk-linear-algebra.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::LinearSystems;
using mk::LinearAlgebra::Vector2;
using mk::LinearAlgebra::Vector3;

MK_EXPORT int MKGetVectorByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKVector2* out)
{
    return mk::flat::truth([&] {
        return LinearSystems::vectorByTwoPoints(*mk_ccast<LinearSystems::Point2>(a), *mk_ccast<LinearSystems::Point2>(b),
                                                *mk_cast<Vector2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetVectorByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKVector3* out)
{
    return mk::flat::truth([&] {
        return LinearSystems::vectorByTwoPoints(*mk_ccast<LinearSystems::Point3>(a), *mk_ccast<LinearSystems::Point3>(b),
                                                *mk_cast<Vector3>(out), mk::Epsilon);
    });
}
