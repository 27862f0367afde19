// reference_polynet_on_plane_by_face_center_and_point3: one of the kernel's reference solids put
// on a plane with its face 0 on the regular polygon about a centre through a vertex, the vertex an
// input point or a position the relation keeps. Dragging any vertex of the solid turns and scales
// it: the vertex's pick is first turned into a pick of the base polygon's vertex on the plane.
#include "constructions/circles.h"
#include "constructions/construction.h"
#include "constructions/kept-vertex.h"
#include "constructions/reference-solids.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::reference_polynet_on_plane_by_face_center_and_point3, G3_SOURCE,
                                     {id::out_polynet, id::polynet3},
                                     {{id::in_plane, 1, 0}, {id::in_center, 1, id::point3}, {id::in_point, 1, id::point3}},
                                     L"rpopbfcap3_description_string");

using TemporaryQuadric3 = de::Temporary<sMKQuadric3, &DEMathKernel::CreateQuadric3, &DEMathKernel::DestroyQuadric3>;
using TemporaryQuadricParameter3 =
    de::Temporary<sMKQuadricParameter3, &DEMathKernel::CreateQuadricParameter3, &DEMathKernel::DestroyQuadricParameter3>;

struct Rep {
    int symbol;
    KeptVertex kept;
    bool invert;
};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, kClass.id));
}

Step createRep(sDEObject* relation, void*)
{
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return kind::failed;
    rep->symbol = 1;
    rep->invert = false;
    return createKeptVertex(kClass, rep->kept) ? kind::toBase : kind::failed;
}

int operate(sDEObject* relation, void* data)
{
    return operateOnPlane<kClass, Rep, DEPolynet3Info>(
        relation, data, id::get_polynet3_info,
        [](const DEMathKernel& mk, Rep& rep, sDEObject* out, const DEPolynet3Info&, sMKPlane3* plane, sMKPoint3* centre,
           sMKPoint3* vertex) {
            TemporaryNet3 solid(&mk);
            const int type = buildSolid(mk, rep.symbol, solid.get());
            MKRegularPolygonSymbol face{0, 0};
            if (type < 1 || mk.GetNetFaceSymbol(solid.get(), 0, &face) < 1 || face.p < 3)
                return 0;
            TemporaryPlane3 basePlane(&mk);
            de::TemporaryPlaneSubset3 base(&mk);
            if (mk.GetRegularPolygonOnPlaneByCenterAndPoint3(&face, plane, centre, vertex, basePlane.get(), base.get())
                < 1)
                return 0;
            std::vector<std::unique_ptr<TemporaryPoint3>> corners;
            std::vector<sMKPoint3*> handles;
            for (int k = 0; k < face.p; ++k) {
                corners.push_back(std::make_unique<TemporaryPoint3>(&mk));
                if (!*corners.back())
                    return 0;
                handles.push_back(corners.back()->get());
            }
            if (mk.GetCoordinatesOfSubplaneVertices3(face.p, basePlane.get(), base.get(), handles.data()) < 1)
                return 0;
            sMKPoint3* const support[3] = {handles[0], handles[1], handles[2]};
            return placeSolid(mk, solid.get(), type, rep.symbol, 0, rep.invert, support, out);
        });
}

Step parseElement(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return kind::failed;
    Step position = parseVertexPosition(kClass, rep->kept, data);
    return position.passOn ? parseSolidElement(kClass, rep->symbol, rep->invert, data) : position;
}

int serializeElements(sDEObject* relation, int messageId, void* data)
{
    Rep* rep = repOf(relation);
    if (!rep || !appendSymbol(kClass, rep->symbol, data) || !serializeVertexPosition(kClass, relation, rep->kept, data)
        || !appendSide(kClass, rep->invert, data))
        return -1;
    return objectProc(relation, messageId, data);
}

// Whether the pick ray looks along the plane's normal; false without a ray or a plane.
bool rayAlongNormal(const DEMathKernel& mk, const DEProcessConstructorInput* pci)
{
    const DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    sMKPlane3* plane = planeOfPick(pickAt(pci, 0));
    double abcd[4] = {};
    if (!pv || !pv->hasRay || !plane || mk.GetPlaneDoubleCoordinates3(plane, abcd) < 0)
        return false;
    return pv->direction[0] * abcd[0] + pv->direction[1] * abcd[1] + pv->direction[2] * abcd[2] > 0;
}

using Xyz = std::array<double, 3>;

// The affine coordinates of a kernel point; false at infinity.
bool affine(const DEMathKernel& mk, const sMKPoint3* p, Xyz& out)
{
    double h[4] = {};
    if (mk.GetPointDoubleCoordinates3(p, h) < 0 || isZero(h[3]))
        return false;
    out = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    return true;
}

double distance(const Xyz& a, const Xyz& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool setPoint(const DEMathKernel& mk, const Xyz& p, sMKPoint3* out)
{
    const double h[4] = {p[0], p[1], p[2], 1};
    return mk.SetPointDoubleCoordinates3(h, out) >= 0;
}

// The foot of p on the axis, through the plane perpendicular to the axis through p.
bool footOnAxis(const DEMathKernel& mk, const sMKLine3* axis, const sMKPoint3* p, Xyz& foot)
{
    TemporaryPlane3 across(&mk);
    TemporaryPoint3 f(&mk);
    return across && f && mk.GetPlanePerpendicularToLineByPoint3(axis, p, across.get()) == 1
        && mk.GetPointByLineAndPlane3(across.get(), axis, f.get()) == 1 && affine(mk, f.get(), foot);
}

// The point of the cone the ray from the origin along the direction hits first.
bool hitCone(const DEMathKernel& mk, const sMKQuadric3* cone, const double origin[3], const double direction[3],
             sMKPoint3* out)
{
    TemporaryQuadricParameter3 at(&mk);
    sMKPickingRay ray{origin, direction, 0.3, 200.0};
    return at && mk.PickPointOnQuadric3(cone, &ray, at.get()) == 1
        && mk.GetPointFromQuadricParameter3(at.get(), cone, out) == 1;
}

// Where the grab of a solid's vertex off the axis goes: the ray's hit on the cone about the axis
// through the vertex, brought to the base vertex's distance from the axis and dropped along the
// normal onto the plane. The hit nearer the vertex at the start is kept for the whole drag.
int pickOffAxis(const DEMathKernel& mk, const Rep& rep, sMKPoint3* centre, const sMKLine3* axis, const sMKPoint3* p,
                const double n[3], double offset, const DEPickVector& in, DEPickVector& out, int& mode)
{
    TemporaryConic3 circle(&mk);
    TemporaryQuadric3 cone(&mk);
    TemporaryPoint3 q1(&mk);
    TemporaryPoint3 q2(&mk);
    double v[3] = {};
    Xyz foot0{}, at{};
    if (!circle || !cone || !q1 || !q2 || mk.GetCircleByAxisAndPoint3(axis, p, circle.get()) != 1
        || mk.GetConeByConicAndPoint3(circle.get(), centre, cone.get()) != 1
        || mk.GetVectorDoubleCoordinates3(rep.kept.pointVec, v) < 0 || !footOnAxis(mk, axis, p, foot0)
        || !affine(mk, p, at))
        return 0;
    const double rV = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double rP = distance(at, foot0);
    Xyz first{}, second{};
    if (isZero(rP) || !hitCone(mk, cone.get(), in.origin, in.direction, q1.get()) || !affine(mk, q1.get(), first))
        return 0;
    const double from[3] = {first[0] + 1e-8 * in.direction[0], first[1] + 1e-8 * in.direction[1],
                            first[2] + 1e-8 * in.direction[2]};
    const bool both = hitCone(mk, cone.get(), from, in.direction, q2.get()) && affine(mk, q2.get(), second);
    if (both) {
        const double d1 = distance(first, at);
        const double d2 = distance(second, at);
        if (mode == 0)
            mode = d2 < d1 ? 2 : 1;
        if (std::fabs(d2 - d1) < 0.001)
            mode = mode == 1 ? 3 : mode == 2 ? 4 : mode;
        else
            mode = mode == 3 ? 1 : mode == 4 ? 2 : mode;
    } else {
        mode = mode == 2 ? 4 : 3;
    }
    const bool takesSecond = both && (mode == 2 || mode == 4);
    const Xyz s = takesSecond ? second : first;
    TemporaryPoint3 sPoint(&mk);
    Xyz foot{};
    if (!sPoint || !setPoint(mk, s, sPoint.get()) || !footOnAxis(mk, axis, sPoint.get(), foot))
        return 0;
    Xyz scaled{};
    for (int i = 0; i < 3; ++i)
        scaled[i] = foot[i] + (s[i] - foot[i]) * rV / rP;
    // The line through the scaled point along the normal meets the plane at its projection: the
    // ray goes there from whichever side the point lies on.
    const double above = n[0] * scaled[0] + n[1] * scaled[1] + n[2] * scaled[2] + offset;
    out = DEPickVector{};
    out.hasRay = true;
    for (int i = 0; i < 3; ++i) {
        out.origin[i] = scaled[i];
        out.direction[i] = above > 0 ? -n[i] : n[i];
    }
    return 1;
}

// Where the grab of the apex above the face centre goes: its height along the normal sets the
// distance of the base vertex from the centre, and the side of the plane it is on sets the side.
int pickOnAxis(const DEMathKernel& mk, const Rep& rep, const Xyz& c, const sMKLine3* axis, const double n[3],
               const DEPickVector& in, DEPickVector& out, bool& invert)
{
    double v[3] = {};
    if (mk.GetVectorDoubleCoordinates3(rep.kept.pointVec, v) < 0)
        return 0;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    TemporaryLineParameter3 along(&mk);
    TemporaryPoint3 a(&mk);
    sMKPickingRay ray{in.origin, in.direction, 0.3, 200.0};
    Xyz picked{};
    if (isZero(length) || !along || !a || mk.PickPointOnLine3(axis, &ray, along.get()) < 1
        || mk.GetPointFromLineParameter3(along.get(), axis, a.get()) < 1 || !affine(mk, a.get(), picked))
        return 0;
    double s = (picked[0] - c[0]) * n[0] + (picked[1] - c[1]) * n[1] + (picked[2] - c[2]) * n[2];
    invert = s < 0;
    s = std::fabs(s);
    out = DEPickVector{};
    out.hasRay = true;
    for (int i = 0; i < 3; ++i) {
        out.origin[i] = c[i] + s * v[i] / length - n[i];
        out.direction[i] = n[i];
    }
    return 1;
}

// Turns the pick of the solid's vertex (face, index) into a pick of the base polygon's vertex on
// the plane: 1 with out filled, 0 when it cannot be done.
int getPickVectorFromVertex(sDEObject* relation, int face, int vertex, const DEPickVector* in, DEPickVector& out,
                            int& mode, bool& invert)
{
    const DEMathKernel* mk = kernel(kClass);
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0") || CONSTRUCTION_FAILS(kClass, mk != nullptr, "mk != 0"))
        return -1;
    sDEObject* output = input(relation, id::out_polynet, 0, id::polynet3);
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center));
    DEPolynet3Info info{};
    if (!in || !in->hasRay || !output || !plane || !centre || DEProcessMessage(output, id::get_polynet3_info, &info) < 1
        || !info.handle)
        return 0;
    TemporaryPoint3 p(mk);
    if (!p || mk->GetNetVertex3(info.handle, face, vertex, p.get()) != 1)
        return 0;
    if (mk->IsPointOnPlane3(p.get(), plane) != 0) {
        out = *in;
        return 1;
    }
    double abcd[4] = {};
    TemporaryPoint3 normalAtInfinity(mk);
    TemporaryLine3 axis(mk);
    Xyz c{};
    if (!normalAtInfinity || !axis || mk->GetPolarPointAtInfinity3(plane, normalAtInfinity.get()) != 1
        || mk->GetLineByTwoPoints3(centre, normalAtInfinity.get(), axis.get()) != 1
        || mk->GetPlaneDoubleCoordinates3(plane, abcd) < 0 || !affine(*mk, centre, c))
        return 0;
    const double length = std::sqrt(abcd[0] * abcd[0] + abcd[1] * abcd[1] + abcd[2] * abcd[2]);
    if (isZero(length))
        return 0;
    const double n[3] = {abcd[0] / length, abcd[1] / length, abcd[2] / length};
    if (mk->IsPointOnLine3(p.get(), axis.get()) == 0)
        return pickOffAxis(*mk, *rep, centre, axis.get(), p.get(), n, abcd[3] / length, *in, out, mode);
    return pickOnAxis(*mk, *rep, c, axis.get(), n, *in, out, invert);
}

// The press grabs the vertex of the solid the ray picks.
int grab(sDEObject* relation, const DEMathKernel& mk, const DEPickVector* pv, int& face, int& vertex)
{
    sDEObject* out = output(kClass, relation);
    DEPolynet3Info info{};
    if (!out || DEProcessMessage(out, id::get_polynet3_info, &info) < 1 || !info.handle)
        return 0;
    sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
    sMKNetElement picked{-1, -1};
    int status = mk.PickNetElement3(info.handle, 1, &ray, &picked);
    if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
        return -1;
    face = picked.face;
    vertex = picked.element;
    return status == 0 ? 0 : 1;
}

// The grabbed vertex's pick turned into one on the plane; while following, the side the apex's
// height chose is kept.
int pickOnPlane(sDEObject* relation, PlaneDrag& state, const DEPickVector* pv, DEPickVector& onPlane, bool following)
{
    // The family has read the kept vertex of this rep.
    Rep* rep = repOf(relation);
    if (following) {
        sDEObject* freePoint =
            hasVertexInput(relation) ? DEGetControllingRelation(input(relation, id::in_point)) : nullptr;
        // The solid the vertex was picked on must be the one on screen before it moves again.
        if (DEOperateScheduled(relation) == 1 || (freePoint && DEOperateScheduled(freePoint) == 1))
            return 0;
    }
    bool invert = rep->invert;
    int converted = getPickVectorFromVertex(relation, state.face, state.vertex, pv, onPlane, state.mode, invert);
    if (converted == 1 && following)
        rep->invert = invert;
    return converted;
}

constexpr OnPlane kOnPlane{
    {L"rpopbfc3_description_string", L"rpospbfcap3_description_string", L"rpopbfcap3_description_string"},
    {L"rpopbfcap3_reference_polynet_on_the_support_plane_of_x_string", L"rpopbfcap3_reference_polynet_on_x_string",
     L"rpopbfcap3_with_a_face_centered_on_x_string", L"rpopbfcap3_by_x_string"},
    createRep, keptIn<kClass, Rep>, parseElement, serializeElements, grab, pickOnPlane};

int processConstructorInput(sDEObject* member, void* data)
{
    auto [pci, tool, mk] = openSolidStepOf<kClass, Rep>(member, data);
    if (!mk)
        return -1;
    kind::Made made{};
    int answer = onPlaneStep(kClass, kOnPlane, pci, made);
    if (made.relation) {
        Rep* rep = repOf(made.relation);
        rep->symbol = tool->symbol;
        rep->invert = sideOf(pci, rayAlongNormal(*mk, pci));
    }
    return answer;
}

constexpr Behaviour kBehaviour = onPlane<kClass, kOnPlane>(operate, answersNothing, processConstructorInput);

} // namespace

bool registerReferencePolynetOnPlaneByFaceCenterAndPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(Rep));
}

} // namespace g3
