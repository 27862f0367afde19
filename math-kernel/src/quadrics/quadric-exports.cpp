// The exported functions of quadrics besides their life cycle: subsets reset, clipped and drawn,
// measures, polars and poles, lines meeting them, and picking. Every measure passes on its
// routine's answer; every negative code of the intersection is -1.
#include "core/flat.h"
#include "core/scalar.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "plane-subsets/subset-drawing-exports.h"
#include "quadrics/quadric3.h"
#include "subsets/polygonal-surface-subset.h"
#include "transformations/projective-transformation.h"

using QS = mk::QuadraticSystems;

namespace {

// The zero tests of the clip, measure, polar, intersection and picking calls below share this
// precision; resetting and drawing are not given it.
constexpr int p = mk::Epsilon;

} // namespace

// The same code as a plane subset's: every face full again, kind and vertex records kept.
MK_EXPORT int MKSetToFullQuadricSubset3(sMKQuadricSubset3* subset)
{
    return mk::flat::status([&] {
        mk::PlaneSubsets::setToFull(mk::out(subset));
        return 0;
    });
}

MK_EXPORT int MKClipQuadricSubset3(sMKQuadricSubset3* subset, const sMKQuadric3* quadric, const sMKTransfo3* view)
{
    return mk::flat::status([&] {
        auto& region = mk::out(subset);
        const auto& surface = mk::in(quadric);
        surface.clipPolygonal(mk::in(view).matrix, region, p);
        return 0;
    });
}

MK_EXPORT int MKDiscretizeGraphicQuadric3(const sMKQuadricSubset3* subset, const sMKQuadric3* quadric, const MKGraphicDevice* device)
{
    // A sphere or cone goes to the device whole, on a face 0 triangle whose second and third
    // corners have v ≤ 0, so clipping the subset does not trim the primitive.
    return mk::drawSurfaceSubset(subset, quadric, device);
}

MK_EXPORT int MKGetAreaOfQuadric3(const sMKQuadric3* quadric, sMKReal* out)
{
    return mk::flat::status([&] {
        const auto& surface = mk::in(quadric);
        // 1 comes with a finite area (16π for a sphere of radius 2), 0 with the largest number for
        // an unbounded quadric. Failures are negative and leave 0; an oblique cylinder has its own
        // codes, from -11 to -88.
        return surface.getArea(mk::out(out).value, p);
    });
}

MK_EXPORT int MKGetVolumeOfQuadric3(const sMKQuadric3* quadric, sMKReal* out)
{
    return mk::flat::status([&] {
        const auto& surface = mk::in(quadric);
        return surface.getVolume(mk::out(out).value, p);
    });
}

MK_EXPORT int MKGetPolarPlaneByPointAndQuadric3(const sMKPoint3* point, const sMKQuadric3* quadric, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        // Only spheres and cones have a polar here. A cone's apex gives false, since the matrix
        // maps it to zero.
        return QS::polarPlaneByPointAndQuadric(mk::in(point), mk::in(quadric), mk::out(out), p);
    });
}

MK_EXPORT int MKGetPolarPointByPlaneAndQuadric3(const sMKPlane3* plane, const sMKQuadric3* quadric, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        // The pole needs the matrix inverted, so a cone, singular at its apex, is refused although
        // it has polar planes.
        return QS::polarPointByPlaneAndQuadric(mk::in(plane), mk::in(quadric), mk::out(out), p);
    });
}

MK_EXPORT int MKGetPointsByLineAndQuadric3(const sMKLine3* line, const sMKQuadric3* quadric, sMKPoint3* first, sMKPoint3* second)
{
    return mk::flat::status([&] {
        const auto& l = mk::in(line);
        const auto& surface = mk::in(quadric);
        auto& a = mk::out(first);
        auto& b = mk::out(second);
        const int count = QS::getPointsByLineAndQuadric(l, surface, a, b, p);
        // With one point only the first output is written, with none neither. Two points return
        // the ordering step's own answer, so any negative code from it is folded into -1 here.
        return count < 0 ? -1 : count;
    });
}

MK_EXPORT int MKPickPointOnQuadric3(const sMKQuadric3* quadric, sMKPickingRay* ray, sMKQuadricParameter3* out)
{
    return mk::flat::truth([&] {
        const auto& surface = mk::in(quadric);
        auto& parameter = mk::out(out);
        // getPointOnSurface reads such a triple with u and v in [-1, 1] and faces 0 to 5 for a
        // sphere, 6 to 13 for a cone.
        return surface.pickPointOnSurface(ray, parameter.face, parameter.u, parameter.v, p);
    });
}
