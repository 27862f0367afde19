// The inversion of points in space.
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using QS = mk::QuadraticSystems;

namespace {

constexpr int p = mk::Epsilon;

} // namespace

MK_EXPORT int MKGetPointImageByInversion3(const sMKPoint3* centre, const sMKReal* parameter, const sMKPoint3* source, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& c = mk::in(centre);
        const auto& k = mk::in(parameter);
        const auto& x = mk::in(source);
        return QS::pointImageByInversion(c, k.value, x, mk::out(out), p);
    });
}
