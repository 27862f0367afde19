// The exported functions of the Real kind.
#include "core/flat.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-core.h"


MK_EXPORT sMKReal* MKCreateReal(void) { return mk::flat::create<sMKReal>(); }

MK_EXPORT int MKCopyReal(const sMKReal* source, sMKReal* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyReal(sMKReal* real) { return mk::flat::destroy(real); }

MK_EXPORT int MKSetRealDoubleValue(double value, sMKReal* destination)
{
    return mk::flat::status([&] {
        mk::out(destination).value = value;
        return 0;
    });
}

MK_EXPORT int MKGetRealDoubleValue(const sMKReal* real, double* value)
{
    return mk::flat::status([&] {
        *value = mk::in(real).value;
        return 0;
    });
}

MK_EXPORT int MKIsRealZero(const sMKReal* real)
{
    // Epsilon is 53 * 3 / 4 = 39 in integer arithmetic, so a magnitude below 2^-39, about 1.8e-12,
    // counts as zero.
    return mk::flat::truth([&] { return mk::Traits::isZero(mk::in(real).value, mk::Epsilon); });
}

MK_EXPORT int MKIsRealInfinity(const sMKReal* real)
{
    // No precision takes part here, and a large finite value such as 1e48 already counts as
    // infinite because it exceeds 2^159.
    return mk::flat::truth([&] { return mk::Traits::isInfinite(mk::in(real).value); });
}

MK_EXPORT int MKAreRealsEqual(const sMKReal* a, const sMKReal* b)
{
    // The tolerance applies to the difference, whatever the size of the operands, so 1e-13 and
    // 3e-13 count as equal.
    return mk::flat::truth([&] { return mk::Traits::areEqual(mk::in(a).value, mk::in(b).value, mk::Epsilon); });
}
