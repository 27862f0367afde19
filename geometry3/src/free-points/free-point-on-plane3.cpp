// free_point_on_plane3: a point the user places on a plane or on a region of one and drags within
// it. It keeps its plane parameter and, on a triangle or a convex polygon, a parameter relative
// to the polygon, so that it keeps its place inside the polygon when the corners move. A
// translation projects the moved point back onto the plane along its normal; typed coordinates
// are offered only on the free ground plane z = 0.
#include "de/de-barrier.h"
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

struct Rep {
    sMKPlaneParameter3* pos;
    sMKPolygonParameter3* polypos;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_point_on_plane3;
// The relation as its registration guards it: the point, placed on its support.
constexpr construction::Class kRelation{classId, G3_SOURCE, id::out_point, id::point3,
                                        {{id::in_plane, 1, 0}}, 1, nullptr, false};
// Below this a coefficient of the ground plane's equation counts as zero.
constexpr double groundTolerance = 1e-11;

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, classId));
}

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

bool createParameters(const DEMathKernel& mk, Rep& rep)
{
    rep.pos = mk.CreatePlaneParameter3();
    rep.polypos = mk.CreatePolygonParameter3();
    return rep.pos && rep.polypos;
}

// Copies both parameters; false when the kernel refuses.
bool copyParameters(const DEMathKernel& mk, const Rep& from, Rep& to)
{
    return mk.CopyPlaneParameter3(from.pos, to.pos) >= 0 && mk.CopyPolygonParameter3(from.polypos, to.polypos) >= 0;
}

void destroyParameters(const DEMathKernel& mk, Rep& rep)
{
    if (rep.pos)
        mk.DestroyPlaneParameter3(rep.pos);
    if (rep.polypos)
        mk.DestroyPolygonParameter3(rep.polypos);
}

int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    if (!free_point::carriesRay(pv))
        return 0;
    const DEMathKernel* mk = kernel();
    if (!mk)
        return -1;
    DESubplane3Info info{};
    if (!de::getSubplane3Info(supportOf(relation), &info))
        return 0;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return free_point::placeKept(*mk, *rep, [&](Rep& trial) {
        sMKPickingRay ray = de::pickingRay(pv);
        int status = mk->PickPointOnPlane3(info.plane, &ray, trial.pos);
        if (G3_FAILS(status >= 0, "status >= 0"))
            return -1;
        if (status == 0 || !free_point::isRayParameterInRange(ray))
            return 0;
        return fitToRegion(*mk, info, trial);
    });
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    if (!xyzw || !free_point::areFinite(xyzw, 4))
        return 0;
    const DEMathKernel* mk = kernel();
    Rep* rep = repOf(relation);
    if (!mk || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    DESubplane3Info info{};
    if (!de::getSubplane3Info(supportOf(relation), &info))
        return 0;
    TemporaryPoint3 p(mk);
    if (G3_FAILS(p.get() != nullptr, "pt != 0") || G3_FAILS(mk->SetPointDoubleCoordinates3(xyzw, p.get()) >= 0, "status >= 0"))
        return -1;
    int status = mk->GetParameterFromPlanePoint3(p.get(), info.plane, rep->pos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    return fitToRegion(*mk, info, *rep);
}

int createRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    rep->pos = mk->CreatePlaneParameter3();
    rep->polypos = mk->CreatePolygonParameter3();
    if (G3_FAILS(rep->pos != nullptr, "rep->pos != 0") || G3_FAILS(rep->polypos != nullptr, "rep->polypos != 0")
        || G3_FAILS(mk->ResetPolygonParameter3(rep->polypos) >= 0, "status >= 0")
        // Made without a position, as a document without one makes it, the point is at the
        // plane's first place: the kernel's empty parameter is no place and would not read back.
        || G3_FAILS(mk->ParsePlaneParameter3(rep->pos, L"(0,0,1)", nullptr) >= 0, "status >= 0"))
        return -1;
    return baseProc(relation, de::id::create_rep, data);
}

int destroyRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (rep && mk) {
        int s1 = rep->pos ? mk->DestroyPlaneParameter3(rep->pos) : 0;
        int s2 = rep->polypos ? mk->DestroyPolygonParameter3(rep->polypos) : 0;
        rep->pos = nullptr;
        rep->polypos = nullptr;
        static_cast<void>(G3_FAILS((s1 >= 0) && (s2 >= 0), "(s1 >= 0) && (s2 >=0)"));
    }
    return baseProc(relation, de::id::destroy_rep, data);
}

int copyFrom(sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(relation);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(from != nullptr, "xrep != 0"))
        return -1;
    const DEMathKernel* mk = kernel();
    if (!mk || !copyParameters(*mk, *from, *rep))
        return -1;
    return baseProc(relation, de::id::copy_from, data);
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

int operate(sDEObject* relation, void* data)
{
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    if (!point)
        return 0;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    sMKPoint3* handle = nullptr;
    const bool defined = DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 && handle
        && computePoint(*mk, supportOf(relation), *rep, handle);
    if (free_point::publish(point, defined) < 0)
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::position && element->id != id::poly_position)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!element->text)
        return 0;
    const int status = element->id == id::position ? mk->ParsePlaneParameter3(rep->pos, element->text, nullptr)
                                                   : mk->ParsePolygonParameter3(rep->polypos, element->text, nullptr);
    return status >= 0 ? 1 : 0;
}

template <class Handle>
bool appendParameter(int (*DEMathKernel::*serialize)(const Handle*, sMKOutStream*), const DEMathKernel& mk,
                     const Handle* handle, sDETreeRep* parent, int elementId)
{
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if ((mk.*serialize)(handle, &stream) < 0)
        return false;
    return !G3_FAILS(kind::appendTextElement(parent, elementId, text) == Written::yes, "ve != 0");
}

int serializeElements(sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!appendParameter(&DEMathKernel::SerializePlaneParameter3, *mk, rep->pos, parent, id::position)
        || !appendParameter(&DEMathKernel::SerializePolygonParameter3, *mk, rep->polypos, parent, id::poly_position))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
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
    Rep* rep = repOf(relation);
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

bool acceptsSupport(sDEObject* picked)
{
    return de::getMKPlane3(DEDereference(picked)) != nullptr;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(relation, data);
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_point);
        DELinkInputAttribute(relation, id::in_plane);
        return baseProc(relation, messageId, data);
    case de::id::create_rep:
        return createRep(relation, data);
    case de::id::destroy_rep:
        return destroyRep(relation, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::parse_element:
        return parseElement(relation, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        return (qaa->attribute == id::out_point || qaa->attribute == id::in_plane) && qaa->count == 1
            ? 1
            : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::translate:
        return translate(relation, data);
    case de::id::is_incident_to:
        return free_point::isIncidentTo(supportOf(relation), static_cast<sDEObject*>(data));
    case de::id::get_text_field: {
        int answer = free_point::getTextField(relation, static_cast<DEGetTextField*>(data), L"fpox3_description_string",
                                              DEGetAttributeElement(relation, id::in_plane, 0),
                                              de::getMKPlane3(supportOf(relation)) != nullptr, true);
        return answer == -2 ? baseProc(relation, messageId, data) : answer;
    }
    case de::id::process_constructor_input:
        return free_point::processConstructorInput(static_cast<DEProcessConstructorInput*>(data), classId, id::in_plane,
                                                   L"fpop3_point_on_x_string", acceptsSupport);
    case de::id::process_manipulator_input:
        return free_point::processManipulatorInput(relation, data, repOf(relation) != nullptr, setPositionFromPickVector);
    case de::id::get_constructor_flags:
        return free_point::constructorFlags;
    case de::id::query_free_translate: {
        auto* q = static_cast<DEQueryFreeTranslate*>(data);
        sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
        return q && de::getPlaneTranslationConstraint(supportOf(relation), point, q) ? 1 : 0;
    }
    case de::id::get_manipulation_flags:
        return free_point::manipulationFlags;
    case de::id::set_position_from_coordinates:
        return setPositionFromCoordinates(relation, static_cast<const double*>(data));
    case de::id::set_position_from_pick_vector:
        return setPositionFromPickVector(relation, static_cast<const DEPickVector*>(data));
    case de::id::are_objects_equivalent:
        return free_point::areObjectsEquivalent(data);
    case id::query_accept_locked_bit:
        return 1;
    case id::query_set_affine_double_coordinates_target:
        return offersTypedCoordinates(relation);
    case id::set_affine_double_coordinates:
        return free_point::setAffineDoubleCoordinates(relation, data, setPositionFromCoordinates);
    default:
        return baseProc(relation, messageId, data);
    }
}

int freePointOnPlane3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerFreePointOnPlane3Class()
{
    return construction::registerClass<freePointOnPlane3MessageProc>(kRelation, sizeof(Rep), baseProc);
}

} // namespace g3
