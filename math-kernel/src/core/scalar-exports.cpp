// The exported functions of the Real kind.
#include "core/flat.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kx3mk/mk-core.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::Real;

MK_EXPORT sMKReal* MKCreateReal(void)
{
    return mk::flat::create<sMKReal, Real>();
}

MK_EXPORT int MKCopyReal(const sMKReal* source, sMKReal* destination)
{
    return mk::copyObject<Real>(source, destination);
}

MK_EXPORT int MKDestroyReal(sMKReal* real)
{
    return mk::destroyObject<Real>(real);
}

MK_EXPORT int MKSetRealDoubleValue(double value, sMKReal* destination)
{
    return mk::flat::status([&] {
        mk_cast<Real>(destination)->value = value;
        return 0;
    });
}

MK_EXPORT int MKGetRealDoubleValue(const sMKReal* real, double* value)
{
    return mk::flat::status([&] {
        *value = mk_ccast<Real>(real)->value;
        return 0;
    });
}

MK_EXPORT int MKIsRealZero(const sMKReal* real)
{
    return mk::flat::truth([&] { return mk::Traits::isZero(mk_ccast<Real>(real)->value, mk::Epsilon); });
}

MK_EXPORT int MKIsRealInfinity(const sMKReal* real)
{
    return mk::flat::truth([&] { return mk::Traits::isInfinite(mk_ccast<Real>(real)->value); });
}

MK_EXPORT int MKAreRealsEqual(const sMKReal* a, const sMKReal* b)
{
    return mk::flat::truth([&] {
        return mk::Traits::areEqual(mk_ccast<Real>(a)->value, mk_ccast<Real>(b)->value, mk::Epsilon);
    });
}
