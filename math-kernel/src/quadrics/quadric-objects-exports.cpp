// Create, copy and destroy of the quadric kind and its parameter, and the conversions between
// parameters and points. A copy takes every field, derived ones included. The conversions write
// straight into their output, so one that answers 0 may have written part of it.
#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using QS = mk::QuadraticSystems;

namespace {

constexpr int p = mk::Epsilon;

} // namespace

MK_EXPORT sMKQuadric3* MKCreateQuadric3(void) { return mk::flat::create<sMKQuadric3>(); }
MK_EXPORT sMKQuadricParameter3* MKCreateQuadricParameter3(void) { return mk::flat::create<sMKQuadricParameter3>(); }
MK_EXPORT int MKCopyQuadric3(const sMKQuadric3* source, sMKQuadric3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKDestroyQuadric3(sMKQuadric3* quadric) { return mk::flat::destroy(quadric); }

MK_EXPORT int MKGetPointFromQuadricParameter3(const sMKQuadricParameter3* parameter, const sMKQuadric3* quadric, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& at = mk::in(parameter);
        const auto& surface = mk::in(quadric);
        auto& point = mk::out(out);
        double x[4];
        mk::loadPoint(point, x);
        const bool found = surface.getPointOnSurface(at.face, at.u, at.v, x, p);
        mk::storePoint(x, point);
        return found;
    });
}

MK_EXPORT int MKGetParameterFromQuadricPoint3(const sMKPoint3* point, const sMKQuadric3* quadric, sMKQuadricParameter3* out)
{
    return mk::flat::truth([&] {
        const auto& from = mk::in(point);
        const auto& surface = mk::in(quadric);
        auto& parameter = mk::out(out);
        return QS::getQuadricParameter(from, surface, parameter.face, parameter.u, parameter.v, p);
    });
}
