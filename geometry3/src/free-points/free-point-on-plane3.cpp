// free_point_on_plane3: a point the user places on a plane or on a region of one and drags within
// it. It keeps its plane parameter and, on a triangle or a convex polygon, a parameter relative
// to the polygon, so that it keeps its place inside the polygon when the corners move. A
// translation projects the moved point back onto the plane along its normal; typed coordinates
// are offered only on the free ground plane z = 0.
#include "de/de-message-proc.h"
#include "de/de-streams.h"
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <cmath>
#include <string>

namespace g3 {

namespace {

using free_point::kernel;
using kind::recordOf;

struct Rep {
    sMKPlaneParameter3* pos;
    sMKPolygonParameter3* polypos;
};

constexpr int classId = id::free_point_on_plane3;
constexpr construction::Class kRelation = free_point::relationOnSupport(classId, G3_SOURCE, id::in_plane);
// Below this a coefficient of the ground plane's equation counts as zero.
constexpr double groundTolerance = 1e-11;

// Made without a position, as a document without one makes it, the point is at the plane's first
// place: the kernel's empty parameter is no place and would not read back.
bool startAtFirstPlace(const DEMathKernel& mk, Rep& rep, void*)
{
    return !G3_FAILS(mk.ResetPolygonParameter3(rep.polypos) >= 0, "status >= 0")
        && !G3_FAILS(mk.ParsePlaneParameter3(rep.pos, L"(0,0,1)", nullptr) >= 0, "status >= 0");
}

constexpr auto kRecord = free_point::parameterRecord(
    classId,
    kind::handleFields(kind::field(&Rep::pos, kind::planeParameter3Handle, "rep->pos != 0"),
                       kind::field(&Rep::polypos, kind::polygonParameter3Handle, "rep->polypos != 0")),
    startAtFirstPlace);
constexpr auto kPosition = free_point::element(&Rep::pos, id::position, &DEMathKernel::ParsePlaneParameter3,
                                              &DEMathKernel::SerializePlaneParameter3);
constexpr auto kPolygonPosition = free_point::element(&Rep::polypos, id::poly_position, &DEMathKernel::ParsePolygonParameter3,
                                                     &DEMathKernel::SerializePolygonParameter3);

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_plane, 0, 1, 0);
}

// Triangles and convex polygons place the point by its polygon parameter.
bool isPolygonal(const DESubplane3Info& info)
{
    return info.type == DE_SUBPLANE_TRIANGLE || info.type == DE_SUBPLANE_CONVEX_POLYGON;
}

// Moves pos onto the support's region and, on a polygon, sets polypos from it: 1 placed, 0 not,
// -1 failed.
int fitToRegion(const DEMathKernel& mk, const DESubplane3Info& info, Rep& rep)
{
    if (!info.subset)
        return 1;
    if (G3_FAILS(mk.ProjectParameterOnPlaneSubset3(rep.pos, info.subset, info.plane) >= 0, "status >= 0"))
        return -1;
    if (!isPolygonal(info))
        return G3_FAILS(mk.ResetPolygonParameter3(rep.polypos) >= 0, "status >= 0") ? -1 : 1;
    TemporaryPoint3 n(&mk);
    if (G3_FAILS(n.get() != nullptr, "m != 0"))
        return -1;
    int status = mk.GetPointFromPlaneParameter3(rep.pos, info.plane, n.get());
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    status = mk.GetParameterFromPolygonPoint3(info.plane, info.subset, n.get(), rep.polypos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    return status != 0 ? 1 : 0;
}

int placeAtRay(const DEMathKernel& mk, sDEObject* relation, const DEPickVector* pv)
{
    DESubplane3Info info{};
    if (!de::getSubplane3Info(supportOf(relation), &info))
        return 0;
    return free_point::placeAtPick(
        mk, relation, kRecord, pv, false,
        [&](sMKPickingRay& ray, Rep& trial) { return mk.PickPointOnPlane3(info.plane, &ray, trial.pos); },
        [&](Rep& trial) { return fitToRegion(mk, info, trial); });
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    return free_point::placeAtCoordinates<DESubplane3Info>(
        relation, xyzw, kRecord,
        [relation](DESubplane3Info& info) { return de::getSubplane3Info(supportOf(relation), &info); },
        [](const DEMathKernel& mk, const sMKPoint3* p, const DESubplane3Info& info, Rep& rep) {
            return mk.GetParameterFromPlanePoint3(p, info.plane, rep.pos);
        },
        fitToRegion);
}

bool computePoint(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point)
{
    sMKPlane3* plane = de::getMKPlane3(support);
    DESubplane3Info info{};
    if (!plane || DEProcessMessage(support, id::get_subplane3_info, &info) < 0)
        return false;
    switch (info.type) {
    case DE_SUBPLANE_HALF_PLANE:
    case DE_SUBPLANE_SECTOR:
    case DE_SUBPLANE_PLANE:
        return mk.GetPointFromPlaneParameter3(rep.pos, plane, point) >= 1;
    case DE_SUBPLANE_TRIANGLE:
    case DE_SUBPLANE_CONVEX_POLYGON:
        return mk.GetPointFromPolygonParameter3(rep.polypos, plane, info.subset, point) >= 1;
    default:
        return false;
    }
}

// x, y, z and w of a kernel point.
bool readPoint(const DEMathKernel& mk, const sMKPoint3* point, double* h)
{
    return mk.GetPointDoubleCoordinates3(point, h) >= 0;
}

// The point moves to the orthogonal projection of the moved point on the plane.
int translate(sDEObject* relation, void* data)
{
    auto* delta = static_cast<const double*>(data);
    if (G3_FAILS(delta != nullptr, "delta != 0"))
        return -1;
    Rep* rep = recordOf(kRecord, relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!free_point::areFinite(delta, 3))
        return 0;
    sDEObject* support = supportOf(relation);
    sMKPlane3* plane = de::getMKPlane3(support);
    if (!plane)
        return 0;
    DESubplane3Info info{};
    if (G3_FAILS(DEProcessMessage(support, id::get_subplane3_info, &info) >= 0, "status >= 0"))
        return -1;
    double h[4];
    double normal[4];
    {
        TemporaryPoint3 n(mk);
        if (!n.get() || mk->GetPointFromPlaneParameter3(rep->pos, plane, n.get()) < 0 || !readPoint(*mk, n.get(), h)
            || mk->GetPolarPointAtInfinity3(plane, n.get()) < 0 || !readPoint(*mk, n.get(), normal))
            return 1;
    }
    if (isZero(h[3]))
        return 1;
    const double target[3] = {h[0] / h[3] + delta[0], h[1] / h[3] + delta[1], h[2] / h[3] + delta[2]};
    sMKPickingRay ray = de::pickingRay(target, normal);
    int status = mk->PickPointOnPlane3(plane, &ray, rep->pos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    info.plane = plane;
    if (fitToRegion(*mk, info, *rep) < 0)
        return -1;
    DEScheduleOperate(relation);
    return 1;
}

// Typed coordinates are offered only on a free plane whose equation is z = 0.
int offersTypedCoordinates(sDEObject* relation)
{
    const DEMathKernel* mk = kernel();
    if (!mk)
        return -1;
    sDEObject* support = supportOf(relation);
    if (!support)
        return -1;
    if (DEGetControllingRelation(support))
        return 0;
    sMKPlane3* plane = de::getMKPlane3(support);
    double abcd[4];
    if (!plane || mk->GetPlaneDoubleCoordinates3(plane, abcd) < 0)
        return -1;
    if (std::fabs(abcd[2]) < groundTolerance)
        return 0;
    for (int i : {0, 1, 3})
        if (std::fabs(abcd[i] / abcd[2]) > groundTolerance)
            return 0;
    return 1;
}

constexpr free_point::OnSupport kPoint{
    classId, id::in_plane, L"fpop3_point_on_x_string", supportOf, free_point::carriesDereferenced<de::getMKPlane3>,
    free_point::carries<de::getMKPlane3>, true, free_point::placeByRay<placeAtRay>, setPositionFromCoordinates,
    false};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::translate:
        return translate(relation, data);
    case de::id::query_free_translate:
        return free_point::queryFreeTranslate(relation, data, supportOf(relation), de::getPlaneTranslationConstraint);
    case id::query_set_affine_double_coordinates_target:
        return offersTypedCoordinates(relation);
    case id::set_affine_double_coordinates:
        return free_point::setAffineDoubleCoordinates(relation, data, setPositionFromCoordinates);
    default:
        return free_point::dispatchOnSupport(kPoint, kRecord, relation, messageId, data, computePoint,
                                             kPosition, kPolygonPosition);
    }
}

} // namespace

bool registerFreePointOnPlane3Class()
{
    return free_point::registerOnSupport<dispatch>(kRelation, sizeof(Rep));
}

} // namespace g3
