// The exported constructions of quadrics, of the conics cut from them, and what is read off
// quadrics as numbers and planes. The output handle is cast first, then the inputs from the last
// to the first (the cone casts its inputs first), so a bad handle answers -1 before anything is
// written.
#include "conics/conic3.h"
#include "core/flat.h"
#include "core/optional-handle.h"
#include "core/scalar.h"
#include "curves/topology.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

using QS = mk::QuadraticSystems;

namespace {

// One tolerance for each construction below, so the output of one call is judged by the same
// measure when it is fed to the next.
constexpr int p = mk::Epsilon;

// mode 1 for a ray, 2 for a segment.
int cylinderBySubline(int mode, const sMKLine3* axis, const sMKLineSubset3* subline, const sMKPoint3* point,
                      sMKQuadric3* out)
{
    // The wrapper follows the result type: truth takes the constructions that answer yes or no,
    // status those whose integer tells a sphere (1) from a plane (0) and from failure (-1).
    return mk::flat::truth([&] {
        auto& cylinder = mk::out(out);
        const auto& through = mk::in(point);
        const auto& part = mk::in(subline);
        const auto& line = mk::in(axis);
        // The subset's ends are evaluated on this axis by edge and parameter, so the axis must be
        // the line that the subset belongs to.
        return QS::cylinderBySublineAndPoint(mode, line, part, through, cylinder, p);
    });
}

} // namespace

MK_EXPORT int MKGetConicByQuadricAndPlane3(const sMKQuadric3* quadric, const sMKPlane3* plane, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& section = mk::out(out);
        const auto& cut = mk::in(plane);
        const auto& surface = mk::in(quadric);
        // A sphere of radius 5 cut at distance 3 gives 25 − 9 = 16, a circle of radius 4; at
        // distance 6 the rest is −11 and the call fails. A cone section can write its frame before
        // it fails, so the output counts only on success.
        return QS::conicByQuadricAndPlane(surface, cut, section, p);
    });
}

MK_EXPORT int MKGetCircleByTwoSpheres3(const sMKQuadric3* first, const sMKQuadric3* second, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& circle = mk::out(out);
        const auto& b = mk::in(second);
        const auto& a = mk::in(first);
        return QS::getCircleByTwoSpheres(a, b, circle, p);
    });
}

MK_EXPORT int MKGetSphereByFourPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, sMKQuadric3* out)
{
    return mk::flat::status([&] {
        auto& sphere = mk::out(out);
        const auto& p3 = mk::in(d);
        const auto& p2 = mk::in(c);
        const auto& p1 = mk::in(b);
        const auto& p0 = mk::in(a);
        // The first point is the common end of the three chords. For (0,0,0), (2,0,0), (0,2,0),
        // (0,0,2) the bisecting planes x = 1, y = 1, z = 1 meet at (1,1,1), and the radius is √3.
        // A point at infinity answers -1.
        return QS::sphereByFourPoints(p0, p1, p2, p3, sphere, p);
    });
}

MK_EXPORT int MKGetSphereByCenterAndPoint3(const sMKPoint3* centre, const sMKPoint3* point, sMKQuadric3* out)
{
    return mk::flat::status([&] {
        auto& sphere = mk::out(out);
        const auto& on = mk::in(point);
        const auto& at = mk::in(centre);
        // Equal points, or both at infinity, answer -1; if just one is at infinity the result is a
        // plane and the answer 0.
        return QS::sphereByCenterAndPoint(at, on, sphere, p);
    });
}

MK_EXPORT int MKGetSphereByCenterAndRadius3(const sMKPoint3* centre, const sMKReal* radius, sMKQuadric3* out)
{
    return mk::flat::truth([&] {
        auto& sphere = mk::out(out);
        const double r = mk::in(radius).value;
        const auto& at = mk::in(centre);
        // A centre at infinity fails here, where the construction by centre and point would give a
        // plane. An infinite radius fails too.
        return QS::sphereByCenterAndRadius(at, r, sphere, p);
    });
}

MK_EXPORT int MKGetConeByConicAndPoint3(const sMKConic3* base, const sMKPoint3* apex, sMKQuadric3* out)
{
    return mk::flat::truth([&] {
        const auto& conic = mk::in(base);
        const auto& top = mk::in(apex);
        auto& cone = mk::out(out);
        // The flag true leaves the bounds to be derived from the cone itself; the cylinders
        // replace them with their own planes afterwards.
        return QS::coneByConicAndPoint(conic, top, cone, true, p);
    });
}

MK_EXPORT int MKGetCylinderProductOfConicByLine3(const sMKConic3* base, const sMKLine3* line, sMKQuadric3* out)
{
    return mk::flat::truth([&] {
        auto& cylinder = mk::out(out);
        const auto& along = mk::in(line);
        const auto& conic = mk::in(base);
        // Only the line's direction shapes the surface, but its position places the bounds: the
        // line x = 3, y = 4 is nearest the origin at (3,4,0), so they lie at z = 8 and z = −8.
        return QS::cylinderByConicAndLine(conic, along, cylinder, p);
    });
}

MK_EXPORT int MKGetCylinderProductOfConicByVector3(const sMKConic3* base, const sMKVector3* vector, sMKQuadric3* out)
{
    return mk::flat::truth([&] {
        auto& cylinder = mk::out(out);
        const auto& along = mk::in(vector);
        const auto& conic = mk::in(base);
        // Here the vector's length matters: a base plane (0,0,1,0) moved by (0,0,5) gets the last
        // coefficient 0 − 5, the plane z = 5.
        return QS::cylinderByConicAndVector(conic, along, cylinder, p);
    });
}

MK_EXPORT int MKGetCylinderBySegmentAndPoint3(const sMKLine3* axis, const sMKLineSubset3* segment, const sMKPoint3* point, sMKQuadric3* out)
{
    return cylinderBySubline(2, axis, segment, point, out);
}

MK_EXPORT int MKGetCylinderByRayAndPoint3(const sMKLine3* axis, const sMKLineSubset3* ray, const sMKPoint3* point, sMKQuadric3* out)
{
    return cylinderBySubline(1, axis, ray, point, out);
}

// Around the whole axis: a subset that holds every point of it, for the call only.
MK_EXPORT int MKGetCylinderByAxisAndPoint3(const sMKLine3* axis, const sMKPoint3* point, sMKQuadric3* out)
{
    return mk::flat::truth([&] {
        auto& cylinder = mk::out(out);
        const auto& through = mk::in(point);
        const auto& line = mk::in(axis);
        // Mode 0 never reads the subset, which only fills the parameter. The line topology must
        // already exist, as it is dereferenced here.
        const mk::CurveSubset whole(*mk::gLineTopology);
        return QS::cylinderBySublineAndPoint(0, line, whole, through, cylinder, p);
    });
}

// A null subset stands for the whole quadric.
MK_EXPORT int MKGetQuadricBarycenter(const sMKQuadric3* quadric, const sMKQuadricSubset3* subset, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        auto& centre = mk::out(out);
        // A plain cast would reject the null that has a meaning here.
        const mk::PolygonalSurfaceSubset* part = mk::inOrNull(subset);
        const auto& surface = mk::in(quadric);
        return QS::getQuadricBarycenter(surface, part, centre, p);
    });
}

MK_EXPORT int MKGetSphereDoubleCoordinates3(const sMKQuadric3* quadric, double* out)
{
    return mk::flat::status([&] {
        const auto& surface = mk::in(quadric);
        // The output is a bare array with room for five numbers, not a handle, hence its own null
        // test. Centre (1,2,3) and radius 4 give 1, 2, 3, 1, 4; a plane gives its four
        // coefficients and 0, with the answer 0.
        return out ? QS::sphereCoordinates(surface, out) : -1;
    });
}

MK_EXPORT int MKGetPlaneOfDegeneratedQuadric3(const sMKQuadric3* quadric, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        auto& plane = mk::out(out);
        const auto& surface = mk::in(quadric);
        // Only a quadric of the plane kind passes, such as a sphere construction leaves when it
        // answers 0.
        return QS::planeOfFlatQuadric(surface, plane, p);
    });
}
