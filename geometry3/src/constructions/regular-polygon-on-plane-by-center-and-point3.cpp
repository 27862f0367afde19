// regular_polygon_on_plane_by_center_and_point3: the regular polygon of the relation's symbol in a
// plane, about a centre, through a vertex. Without a vertex input the relation keeps the vertex
// itself, as a position in the plane's coordinates and as the vector from the centre, and keeps
// both consistent: a moved centre carries the polygon, a moved plane keeps the position.
#include "constructions/circles.h"
#include "constructions/construction.h"
#include "constructions/regular-polygons.h"
#include "de/de-barrier.h"
#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <cmath>
#include <string>

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::regular_polygon_on_plane_by_center_and_point3,
                       G3_SOURCE,
                       id::out_subplane,
                       id::subplane3,
                       {{id::in_plane, 1, 0}, {id::in_center, 1, id::point3}, {id::in_point, 1, id::point3}},
                       3,
                       L"rpopbcap3_description_string",
                       false};

constexpr Element kCenter{id::in_center, 0, id::point3};
constexpr Element kVertex{id::in_point, 0, id::point3};

// Pick kinds of an entry: a point made on a surface, and a free point in space.
constexpr int pickOnSurface = 25;
constexpr int pickInSpace = 30;
// The farthest along the picking ray a position of the plane is taken.
constexpr double farthestPick = 1000.0;

struct Rep {
    MKRegularPolygonSymbol symbol;
    sMKPlaneParameter3* pointPos;
    sMKVector3* pointVec;
};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, kClass.id));
}

bool hasVertexInput(sDEObject* relation)
{
    return DEGetAttributeSize(relation, id::in_point) > 0;
}

Step createRep(sDEObject* relation, void* data)
{
    Step symbol = createSymbol(kClass, relation, data);
    if (symbol.answer < 0)
        return symbol;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return kind::failed;
    rep->pointPos = mk->CreatePlaneParameter3();
    rep->pointVec = mk->CreateVector3();
    if (CONSTRUCTION_FAILS(kClass, rep->pointPos != nullptr, "rep->pointPos != 0")
        || CONSTRUCTION_FAILS(kClass, rep->pointVec != nullptr, "rep->pointVec != 0"))
        return kind::failed;
    return kind::toBase;
}

void destroyRep(sDEObject* relation)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!rep || !mk)
        return;
    if (rep->pointPos)
        mk->DestroyPlaneParameter3(rep->pointPos);
    if (rep->pointVec)
        mk->DestroyVector3(rep->pointVec);
    rep->pointPos = nullptr;
    rep->pointVec = nullptr;
}

// The centre and the plane a position is measured from; both null without either.
struct Frame {
    sMKPoint3* centre;
    sMKPlane3* plane;
};

Frame frameOf(sDEObject* relation)
{
    Frame f{de::getMKPoint3(input(relation, id::in_center)), de::getMKPlane3(input(relation, id::in_plane))};
    return f.centre && f.plane ? f : Frame{nullptr, nullptr};
}

// The vector from the centre to the point of the plane at the position: 1, 0 without centre or
// plane or when the kernel cannot, -1 without the kernel.
int getVector(sDEObject* relation, const sMKPlaneParameter3* position, sMKVector3* out)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    Frame f = frameOf(relation);
    if (!f.centre)
        return 0;
    TemporaryPoint3 p(mk);
    return mk->GetPointFromPlaneParameter3(position, f.plane, p.get()) >= 1
            && mk->GetVectorByTwoPoints3(f.centre, p.get(), out) >= 1
        ? 1
        : 0;
}

// The position in the plane of centre + vector; answers as getVector.
int getPosition(sDEObject* relation, const sMKVector3* vector, sMKPlaneParameter3* out)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    Frame f = frameOf(relation);
    if (!f.centre)
        return 0;
    TemporaryPoint3 p(mk);
    return mk->GetPointSumOfPointAndVector3(f.centre, vector, p.get()) >= 1
            && mk->GetParameterFromPlanePoint3(p.get(), f.plane, out) >= 1
        ? 1
        : 0;
}

// The position of the plane the picking ray meets, not behind the eye nor too far ahead.
int getPositionFromPickVector(sDEObject* relation, const DEPickVector* pv, sMKPlaneParameter3* out)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    if (!pv || !pv->hasRay || !plane)
        return 0;
    sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
    int status = mk->PickPointOnPlane3(plane, &ray, out);
    if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
        return -1;
    return status != 0 && ray.depth >= 0 && ray.depth <= farthestPick ? status : 0;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        Rep* rep = repOf(relation);
        if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
            return -1;
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center));
        const bool kept = !hasVertexInput(relation);
        TemporaryPoint3 keptVertex(&mk);
        sMKPoint3* vertex = kept ? keptVertex.get() : de::getMKPoint3(input(relation, id::in_point));
        DESubplane3Info info{};
        if (!plane || !centre || !vertex || DEProcessMessage(out, id::get_subplane3_info, &info) < 0)
            return 0;
        if (!kept) {
            mk.GetVectorByTwoPoints3(centre, vertex, rep->pointVec);
        } else {
            if (mk.GetPointSumOfPointAndVector3(centre, rep->pointVec, vertex) < 1)
                return 0;
            int onPlane = mk.IsPointOnPlane3(vertex, plane);
            if (onPlane > 0) {
                getPosition(relation, rep->pointVec, rep->pointPos);
            } else {
                if (onPlane < 0 || mk.GetPointFromPlaneParameter3(rep->pointPos, plane, vertex) < 1)
                    return 0;
                getVector(relation, rep->pointPos, rep->pointVec);
            }
        }
        int kind = mk.GetRegularPolygonOnPlaneByCenterAndPoint3(&rep->symbol, plane, centre, vertex, info.plane,
                                                                info.subset);
        publish(out, kind, rep->symbol);
        return kind > 0 ? 1 : 0;
    });
}

Step parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(kClass, element != nullptr, "element != 0"))
        return kind::failed;
    if (element->id != id::vertex_position || !element->text)
        return parseSymbol(kClass, relation, data);
    const DEMathKernel* mk = kernel(kClass);
    Rep* rep = repOf(relation);
    if (!mk || CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return kind::failed;
    const wchar_t* rest = nullptr;
    if (mk->ParsePlaneParameter3(rep->pointPos, element->text, &rest) < 0 || !rest)
        return {0, false};
    return {mk->ParseVector3(rep->pointVec, rest, nullptr) < 0 ? 0 : 1, false};
}

int serializeElements(sDEObject* relation, int messageId, void* data)
{
    if (!serializeSymbol(kClass, relation, data))
        return -1;
    if (!hasVertexInput(relation)) {
        const DEMathKernel* mk = kernel(kClass);
        Rep* rep = repOf(relation);
        if (!mk || !rep)
            return -1;
        std::wstring text;
        MKOutStreamToString toText(text);
        sMKOutStream stream = toText.stream();
        // A position that is not finite could not be read back.
        if (mk->SerializePlaneParameter3(rep->pointPos, &stream) < 0 || text.find(L"inf") != std::wstring::npos
            || text.find(L"nan") != std::wstring::npos
            || !kind::isWritten(kind::appendValueText(*mk, rep->pointVec, kind::vector3Value, text))
            || !kind::isWritten(kind::appendTextElement(static_cast<sDETreeRep*>(data), id::vertex_position, text)))
            return -1;
    }
    return baseProc(relation, messageId, data);
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* plane = input(relation, id::in_plane);
    if (!plane)
        return -1;
    return plane == x || DEProcessMessage(plane, de::id::is_incident_to, x) == 1 ? 1 : 0;
}

// Whether the current pick is a point on the plane pick made by the pick itself: the relation then
// keeps its position. -1 when the pick would make a free point in space, which is refused.
int implicitVertex(const DEProcessConstructorInput* pci, sDEObject* planePick)
{
    const DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    if (!pv || pci->pickIndex < 0 || pci->pickIndex >= pv->n || !pv->entries)
        return 0;
    const DEPickInfo& entry = pv->entries[pci->pickIndex];
    if (entry.kind == pickInSpace)
        return -1;
    if (entry.kind != pickOnSurface)
        return 0;
    sDEObject* onPlane = controllingRelationOf(entry.implicit[0], id::point3, id::free_point_on_plane3);
    sDEObject* itsPlane = onPlane ? input(onPlane, id::in_plane) : nullptr;
    return itsPlane && (itsPlane == planePick || de::areOutputsEqual(itsPlane, planePick) > 0) ? 1 : 0;
}

int processConstructorInput(sDEObject* member, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    Rep* symbol = repOf(member);
    if (CONSTRUCTION_FAILS(kClass, symbol != nullptr, "rep != 0"))
        return -1;
    pci->prompt2 = outputNameOf(symbol->symbol);
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sDEObject* planePick = pickAt(pci, 0);
    sMKPlane3* plane = (DEIsA(planePick, id::plane3) > 0 || DEIsA(planePick, id::subplane3) > 0)
        ? planeOfPick(planePick)
        : nullptr;
    if (!plane)
        return 0;
    for (int i = 1; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !pointOnPlanePick(*mk, pickAt(pci, i), planePick, plane))
            return 0;
    if (pci->nInput == 3 && !differsFromEarlierPicks(pci, 2))
        return 0;
    switch (pci->nInput) {
    case 1:
        pci->prompt = promptOf(DEIsA(planePick, id::subplane3) > 0
                                   ? L"rpopbcap3_regular_polygon_in_the_support_plane_of_x_string"
                                   : L"rpopbcap3_regular_polygon_in_x_string");
        return 1;
    case 2:
        pci->prompt = promptOf(L"rpopbcap3_centered_on_x_string");
        return 1;
    default:
        pci->prompt = promptOf(L"rpopbcap3_by_x_string");
        break;
    }
    int implicit = implicitVertex(pci, planePick);
    if (implicit < 0)
        return 0;
    kind::Made made =
        implicit ? kind::makeRelation(pci->owner, kClass.id, {{id::in_plane, {pci->input[0]}}, {id::in_center, {pci->input[1]}}},
                                      kClass.outputKind, kClass.outputAttribute)
                 : kind::makeRelation(pci->owner, kClass.id,
                                      {{id::in_plane, {pci->input[0]}},
                                       {id::in_center, {pci->input[1]}},
                                       {id::in_point, {pci->input[2]}}},
                                      kClass.outputKind, kClass.outputAttribute);
    if (!made.relation)
        return -1;
    Rep* rep = repOf(made.relation);
    rep->symbol = symbol->symbol;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    if (implicit) {
        if (getPositionFromPickVector(made.relation, pci->event->pickVector, rep->pointPos) < 0
            || getVector(made.relation, rep->pointPos, rep->pointVec) < 0)
            return -1;
        pci->flags = 1;
    }
    return 2;
}

// The drag state: the grabbed position and its vector from the centre, the plane's unit normal,
// and the kept vertex vector in the frame {grabbed vector, normal x grabbed vector}.
struct DragState {
    sMKPlaneParameter3* draggedPos;
    sMKVector3* draggedVec;
    double n[3];
    double a;
    double b;
};

// Below this the grab is taken at the centre and the kept vertex follows the mouse directly.
constexpr double grabbedAtCentre = 1e-10;
// Below this the mouse is at the centre and the polygon keeps its size and turn.
constexpr double mouseAtCentre = 1e-8;

// The state bits of the objects an axis polygon's drag makes.
constexpr int dragObjectBits = 0x700;

// A vertex input that is a free point and on which neither the centre nor the plane depends.
int vertexMayMove(sDEObject* relation)
{
    if (!hasVertexInput(relation))
        return 1;
    sDEObject* vertex = input(relation, id::in_point);
    if (!vertex)
        return 0;
    sDEObjectSet* set = DECreateObjectSet();
    if (!set)
        return -1;
    DEInsertObjectInSet(set, vertex);
    DEExtendSetToOutputs(set);
    sDEObject* centre = stored(relation, id::in_center);
    sDEObject* plane = stored(relation, id::in_plane);
    // The set follows every linked relation, so it reaches the centre and plane that an axis
    // polygon's drag builds from the vertex for this polygon: those, marked by their state bits,
    // do not hold the vertex back.
    auto holdsBack = [&](sDEObject* o) {
        return o && DEIsObjectInSet(set, o) > 0 && DECheckObjectStateBits(o, dragObjectBits, dragObjectBits) <= 0;
    };
    const bool carried = holdsBack(centre) || holdsBack(plane);
    DEDestroyObjectSet(set);
    if (carried)
        return 0;
    return de::isFreePointRelation(DEGetControllingRelation(vertex)) ? 1 : 0;
}

// The grabbed position and vector of the event, and d, the grabbed vector's coordinates.
bool readGrab(sDEObject* relation, const DEMathKernel& mk, DragState& state, const DEPickVector* pv, double d[3])
{
    int status = getPositionFromPickVector(relation, pv, state.draggedPos);
    if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
        return false;
    status = getVector(relation, state.draggedPos, state.draggedVec);
    if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
        return false;
    status = mk.GetVectorDoubleCoordinates3(state.draggedVec, d);
    return !CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0");
}

void cross(const double u[3], const double v[3], double out[3])
{
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

double dot(const double u[3], const double v[3])
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

void releaseState(const DEMathKernel& mk, DEProcessManipulatorInput* pmi)
{
    auto* state = static_cast<DragState*>(pmi->state);
    if (state->draggedPos)
        mk.DestroyPlaneParameter3(state->draggedPos);
    if (state->draggedVec)
        mk.DestroyVector3(state->draggedVec);
    delete state;
    pmi->state = nullptr;
}

int startDrag(sDEObject* relation, const DEMathKernel& mk, DEProcessManipulatorInput* pmi, const DEPickVector* pv)
{
    Rep* rep = repOf(relation);
    sDEObject* out = output(kClass, relation);
    DESubplane3Info info{};
    if (!out || DEProcessMessage(out, id::get_subplane3_info, &info) < 0 || !rep)
        return 0;
    sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
    int vertexIndex = -1;
    int picked = mk.PickSubplaneElement3(info.plane, info.subset, 1, &ray, &vertexIndex);
    if (CONSTRUCTION_FAILS(kClass, picked >= 0, "status >= 0"))
        return -1;
    if (picked == 0 || ray.depth < 0)
        return 0;
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    double abcd[4] = {};
    if (!plane || mk.GetPlaneDoubleCoordinates3(plane, abcd) < 0)
        return 0;
    const double length = std::sqrt(abcd[0] * abcd[0] + abcd[1] * abcd[1] + abcd[2] * abcd[2]);
    if (isZero(length))
        return 0;
    auto* state = new DragState{mk.CreatePlaneParameter3(), mk.CreateVector3(),
                                {abcd[0] / length, abcd[1] / length, abcd[2] / length}, 1, 0};
    pmi->state = state;
    if (CONSTRUCTION_FAILS(kClass, state->draggedPos != nullptr && state->draggedVec != nullptr,
                           "draggedPos != 0 && draggedVec != 0")) {
        releaseState(mk, pmi);
        return -1;
    }
    double d[3] = {};
    double v[3] = {};
    if (!readGrab(relation, mk, *state, pv, d)
        || CONSTRUCTION_FAILS(kClass, mk.GetVectorDoubleCoordinates3(rep->pointVec, v) >= 0, "status >= 0")) {
        releaseState(mk, pmi);
        return -1;
    }
    double w[3];
    cross(state->n, d, w);
    const double dd = dot(d, d);
    if (dd >= grabbedAtCentre) {
        state->a = dot(d, v) / dd;
        state->b = dot(w, v) / dd;
    }
    return 1;
}

// Moves the vertex input to the kept position: a free point in space takes the coordinates, any
// other free point the ray that meets its support there along the plane's normal.
int moveVertexInput(sDEObject* relation, const DEMathKernel& mk, const Rep& rep, const DragState& state)
{
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    sDEObject* freePoint = DEGetControllingRelation(input(relation, id::in_point));
    if (!plane || !freePoint)
        return 1;
    TemporaryPoint3 p(&mk);
    double xyzw[4] = {};
    if (mk.GetPointFromPlaneParameter3(rep.pointPos, plane, p.get()) < 1 || mk.GetPointDoubleCoordinates3(p.get(), xyzw) < 0
        || isZero(xyzw[3]))
        return 1;
    double xyz[3] = {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
    if (DEIsA(freePoint, id::free_point_in_space3) > 0) {
        DEProcessMessage(freePoint, id::set_affine_double_coordinates, xyz);
    } else {
        DEPickVector along{};
        along.hasRay = true;
        for (int i = 0; i < 3; ++i) {
            along.origin[i] = xyz[i];
            along.direction[i] = state.n[i];
        }
        DEProcessMessage(freePoint, de::id::set_position_from_pick_vector, &along);
    }
    DEScheduleOperate(freePoint);
    return 1;
}

int drag(sDEObject* relation, const DEMathKernel& mk, DEProcessManipulatorInput* pmi, const DEPickVector* pv)
{
    auto* state = static_cast<DragState*>(pmi->state);
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, state != nullptr, "rpmd != 0") || !rep)
        return -1;
    if (!pv || !pv->hasRay)
        return 0;
    double d[3] = {};
    if (!readGrab(relation, mk, *state, pv, d))
        return -1;
    double w[3];
    cross(state->n, d, w);
    if (std::sqrt(dot(d, d)) > mouseAtCentre) {
        const double kept[3] = {state->a * d[0] + state->b * w[0], state->a * d[1] + state->b * w[1],
                                state->a * d[2] + state->b * w[2]};
        mk.SetVectorDoubleCoordinates3(kept, rep->pointVec);
        getPosition(relation, rep->pointVec, rep->pointPos);
    }
    if (!hasVertexInput(relation)) {
        DEScheduleOperate(relation);
        return 1;
    }
    return moveVertexInput(relation, mk, *rep, *state);
}

int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pmi != nullptr && pmi->event != nullptr, "pmi != 0"))
        return -1;
    if (int may = vertexMayMove(relation); may < 1)
        return may;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    const DEPickVector* pv = pmi->event->pickVector;
    switch (pmi->event->kind) {
    case 4:
        return pv && pv->hasRay ? startDrag(relation, *mk, pmi, pv) : 0;
    case 5:
        return drag(relation, *mk, pmi, pv);
    case 6:
        if (CONSTRUCTION_FAILS(kClass, pmi->state != nullptr, "rpmd != 0"))
            return -1;
        releaseState(*mk, pmi);
        return 1;
    default:
        return 0;
    }
}

int getTranslationRoots(sDEObject* relation, void* data)
{
    if (hasVertexInput(relation))
        return construction::getTranslationRoots(kClass, relation, data, {kVertex, kCenter}, true);
    return construction::getTranslationRoots(kClass, relation, data, {kCenter}, true);
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (!hasVertexInput(relation))
        return -1;
    return streamInputs(kClass, relation, data, {kVertex});
}

Step describe(sDEObject* relation, void* data)
{
    constexpr Element plane{id::in_plane, 0, 0};
    if (!hasVertexInput(relation))
        return construction::describe(kClass, relation, data, L"rpopbc3_description_string", {plane, kCenter});
    const bool piece = DEIsA(input(relation, id::in_plane), id::subplane3) > 0;
    return construction::describe(kClass, relation, data,
                                  piece ? L"rpospbcap3_description_string" : L"rpopbcap3_description_string",
                                  {plane, kCenter, kVertex});
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::link_attributes:
        linkAttributes(kClass, relation);
        return baseProc(relation, messageId, data);
    case de::id::query_attribute_arity:
        return kind::answer(queryAttributeArity(kClass, data), baseProc, relation, messageId, data);
    case de::id::get_text_field:
        return kind::answer(describe(relation, data), baseProc, relation, messageId, data);
    case de::id::create_rep:
        return kind::answer(createRep(relation, data), baseProc, relation, messageId, data);
    case de::id::destroy_rep:
        destroyRep(relation);
        return baseProc(relation, messageId, data);
    case de::id::parse_element:
        return kind::answer(parseElement(relation, data), baseProc, relation, messageId, data);
    case de::id::serialize_elements:
        return serializeElements(relation, messageId, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::query_translation_constraint:
        return withinInputPlane(relation, data);
    case de::id::get_translation_roots:
        return getTranslationRoots(relation, data);
    case de::id::stream_incident_objects:
        return streamIncidentObjects(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(relation, data);
    case de::id::process_manipulator_input:
        return processManipulatorInput(relation, data);
    case de::id::get_manipulation_flags:
        return 2;
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int regularPolygonOnPlaneByCenterAndPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerRegularPolygonOnPlaneByCenterAndPoint3Class()
{
    return construction::registerClass(kClass, sizeof(Rep), regularPolygonOnPlaneByCenterAndPoint3MessageProc, baseProc);
}

} // namespace g3
