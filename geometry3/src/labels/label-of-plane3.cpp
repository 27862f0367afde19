// label_of_plane3 and label_of_subplane3: a label that keeps its place as a parameter in the
// plane, and inside a triangle or convex polygon also as a polygon parameter, which it follows
// there. A label on a whole plane or half plane is pulled, as it operates, into the part of the
// plane inside the view's clipping volume (a member of the label), which moves its parameter; on
// other parts it only shows at the nearest point of the part. A ray that misses the plane, as
// when the plane is seen edge-on, still slides the label along it.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "labels/label.h"

#include <array>
#include <optional>

namespace g3 {

namespace {

struct Rep {
    sMKPlaneParameter3* planePrm;
    sMKPolygonParameter3* polygonPrm;
    sMKPoint3* labelPos;
};

using de::TemporaryPlaneSubset3;
using TemporaryTransfo3 = de::Temporary<sMKTransfo3, &DEMathKernel::CreateTransfo3, &DEMathKernel::DestroyTransfo3>;

// Placed by the polygon parameter.
bool followsPolygon(int type)
{
    return type == DE_SUBPLANE_TRIANGLE || type == DE_SUBPLANE_CONVEX_POLYGON;
}

bool isUnbounded(int type)
{
    return type == DE_SUBPLANE_PLANE || type == DE_SUBPLANE_HALF_PLANE;
}

bool create(const DEMathKernel& mk, Rep& rep)
{
    rep.labelPos = mk.CreatePoint3();
    rep.planePrm = mk.CreatePlaneParameter3();
    rep.polygonPrm = mk.CreatePolygonParameter3();
    return rep.labelPos && rep.planePrm && rep.polygonPrm && mk.ResetPolygonParameter3(rep.polygonPrm) >= 1;
}

void destroy(const DEMathKernel& mk, Rep& rep)
{
    if (rep.labelPos)
        mk.DestroyPoint3(rep.labelPos);
    if (rep.planePrm)
        mk.DestroyPlaneParameter3(rep.planePrm);
    if (rep.polygonPrm)
        mk.DestroyPolygonParameter3(rep.polygonPrm);
}

// The view's clipping volume, when the label has one.
sDEObject* clippingMember(sDEObject* label)
{
    const int key = DEGetStringIndex(L"default_surface_clipping_transfo3", 0);
    return key > 0 ? DEGetMemberByID(label, key) : nullptr;
}

// Moves the plane parameter into the part of the plane inside the clipping volume: false on a
// failure.
bool clip(const DEMathKernel& mk, sDEObject* member, const DESubplane3Info& info, Rep& rep)
{
    double matrix[16] = {};
    if (G3_FAILS(DEProcessMessage(member, id::get_transfo3_double_value, matrix) >= 0, "status >= 0"))
        return false;
    TemporaryTransfo3 clipTransfo(&mk);
    if (G3_FAILS(clipTransfo.get() != nullptr, "clipTransfo != 0")
        || mk.SetTransfoDoubleMatrix3(matrix, clipTransfo.get()) < 0)
        return false;
    TemporaryPlaneSubset3 subset(&mk);
    if (G3_FAILS(subset.get() != nullptr, "subset != 0")
        || G3_FAILS(mk.ClipPlaneSubset3(subset.get(), info.plane, clipTransfo.get()) >= 0, "status >= 0")
        || G3_FAILS(mk.ProjectParameterOnPlaneSubset3(rep.planePrm, subset.get(), info.plane) >= 0, "status >= 0"))
        return false;
    return mk.ResetPolygonParameter3(rep.polygonPrm) >= 1;
}

// labelPos at the nearest point of the part to the plane parameter, which stays where it is.
int showInPart(const DEMathKernel& mk, const DESubplane3Info& info, Rep& rep)
{
    TemporaryPlaneParameter3 tmpPrm(&mk);
    if (G3_FAILS(tmpPrm.get() != nullptr, "tmpPrm != 0")
        || G3_FAILS(mk.CopyPlaneParameter3(rep.planePrm, tmpPrm.get()) >= 0, "status >= 0"))
        return -1;
    int status = mk.ProjectParameterOnPlaneSubset3(tmpPrm.get(), info.subset, info.plane);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status < 1 || mk.GetPointFromPlaneParameter3(tmpPrm.get(), info.plane, rep.labelPos) < 1
        || mk.ResetPolygonParameter3(rep.polygonPrm) < 1)
        return -1;
    return 1;
}

int operate(sDEObject* label, void* data)
{
    const DEMathKernel* mk = label::kernel(G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    sDEObject* object = label::objectOf(label, de::id::geometric_object);
    if (!object)
        return label::baseProc(label, de::id::operate, data);
    DESubplane3Info info{};
    if (G3_FAILS(DEProcessMessage(object, id::get_subplane3_info, &info) >= 0, "status >= 0"))
        return -1;
    Rep* rep = label::repOf<Rep>(label);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (isUnbounded(info.type))
        if (sDEObject* member = clippingMember(label); member && !clip(*mk, member, info, *rep))
            return -1;
    if (followsPolygon(info.type)) {
        if (mk->GetPointFromPolygonParameter3(rep->polygonPrm, info.plane, info.subset, rep->labelPos) < 1)
            return -1;
    } else if (!info.subset) {
        if (mk->GetPointFromPlaneParameter3(rep->planePrm, info.plane, rep->labelPos) < 1)
            return -1;
    } else if (showInPart(*mk, info, *rep) < 0) {
        return -1;
    }
    return label::baseProc(label, de::id::operate, data);
}

// The affine coordinates of a kernel point, or nothing at infinity.
std::optional<std::array<double, 4>> affine(const DEMathKernel& mk, const sMKPoint3* point)
{
    std::array<double, 4> xyzw{};
    if (mk.GetPointDoubleCoordinates3(point, xyzw.data()) < 0 || !label::makeAffine(xyzw.data()))
        return std::nullopt;
    return xyzw;
}

// The ray misses the plane: the label slides in its plane from where it is, along the line where
// the plane meets the plane through the anchor across the ray. Any failing step leaves the
// parameter as it was.
void slide(const DEMathKernel& mk, const DESubplane3Info& info, Rep& rep, sMKPickingRay& ray)
{
    std::optional<std::array<double, 4>> anchor = affine(mk, rep.labelPos);
    if (!anchor)
        return;
    TemporaryPlane3 across(&mk);
    TemporaryLine3 rayLine(&mk);
    TemporaryLine3 meet(&mk);
    TemporaryPoint3 a(&mk);
    TemporaryPoint3 b(&mk);
    TemporaryLineParameter3 along(&mk);
    if (!across.get() || !rayLine.get() || !meet.get() || !a.get() || !b.get() || !along.get())
        return;
    const double origin[4] = {ray.origin[0], ray.origin[1], ray.origin[2], 1};
    const double direction[4] = {ray.direction[0], ray.direction[1], ray.direction[2], 0};
    if (mk.SetPointDoubleCoordinates3(origin, a.get()) < 0 || mk.SetPointDoubleCoordinates3(direction, b.get()) < 0
        || mk.GetLineByTwoPoints3(a.get(), b.get(), rayLine.get()) < 0
        || mk.SetPointDoubleCoordinates3(anchor->data(), a.get()) < 0
        || mk.GetPlanePerpendicularToLineByPoint3(rayLine.get(), a.get(), across.get()) < 0
        || mk.GetLineByTwoPlanes3(across.get(), info.plane, meet.get()) < 0
        || mk.PickPointOnLine3(meet.get(), &ray, along.get()) < 0
        || mk.GetPointFromLineParameter3(along.get(), meet.get(), a.get()) < 0
        || mk.GetPolarPointAtInfinity3(info.plane, b.get()) < 0)
        return;
    std::optional<std::array<double, 4>> picked = affine(mk, a.get());
    double normal[4] = {};
    if (!picked || mk.GetPointDoubleCoordinates3(b.get(), normal) < 0)
        return;
    sMKPickingRay down{picked->data(), normal, DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
    mk.PickPointOnPlane3(info.plane, &down, rep.planePrm);
}

int place(const DEMathKernel& mk, Rep& rep, sDEObject* object, sDEObject* label, const DEPickVector* pv)
{
    DESubplane3Info info{};
    if (G3_FAILS(DEProcessMessage(object, id::get_subplane3_info, &info) >= 0, "status >= 0"))
        return -1;
    sMKPickingRay ray = de::pickingRay(pv);
    if (mk.PickPointOnPlane3(info.plane, &ray, rep.planePrm) == 0)
        slide(mk, info, rep, ray);
    if (info.subset
        && G3_FAILS(mk.ProjectParameterOnPlaneSubset3(rep.planePrm, info.subset, info.plane) >= 0, "status >= 0"))
        return -1;
    if (mk.GetPointFromPlaneParameter3(rep.planePrm, info.plane, rep.labelPos) < 1)
        return -1;
    if (followsPolygon(info.type)) {
        if (mk.GetParameterFromPolygonPoint3(info.plane, info.subset, rep.labelPos, rep.polygonPrm) < 1)
            return -1;
    } else if (mk.ResetPolygonParameter3(rep.polygonPrm) < 1) {
        return 0;
    }
    DEScheduleOperate(label);
    return 1;
}

int parse(const DEMathKernel& mk, Rep& rep, const DEElement& element)
{
    if (element.id == id::label_anchor)
        return label::readParameter(mk, &DEMathKernel::ParsePlaneParameter3, rep.planePrm, element.text);
    if (element.id == id::label_poly_anchor)
        return label::readParameter(mk, &DEMathKernel::ParsePolygonParameter3, rep.polygonPrm, element.text);
    return label::notOwn;
}

// Both parameters, whatever the object's kind.
bool serialize(const DEMathKernel& mk, sDEObject*, Rep& rep, sDETreeRep* parent)
{
    return (!rep.planePrm
            || label::writeParameter(mk, &DEMathKernel::SerializePlaneParameter3, rep.planePrm, parent, id::label_anchor,
                                     G3_SOURCE, __LINE__))
        && (!rep.polygonPrm
            || label::writeParameter(mk, &DEMathKernel::SerializePolygonParameter3, rep.polygonPrm, parent,
                                     id::label_poly_anchor, G3_SOURCE, __LINE__));
}

constexpr label::Sliding<Rep> kSliding{
    create, destroy, operate, parse, serialize, label::placedOnObject<Rep, place>, false, G3_SOURCE};

} // namespace

bool registerLabelOfPlane3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_plane3, sizeof(Rep), __LINE__);
}

bool registerLabelOfSubplane3Class()
{
    return label::registerOnLabel<kSliding>(id::label_of_subplane3, sizeof(Rep), __LINE__);
}

} // namespace g3
