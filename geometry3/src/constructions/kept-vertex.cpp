#include "constructions/kept-vertex.h"

#include "constructions/circles.h"
#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <cmath>
#include <string>

namespace g3::construction {

namespace {

// Pick kinds of an entry: a point made on a surface, and a free point in space.
constexpr int pickOnSurface = 25;
constexpr int pickInSpace = 30;
// The farthest along the picking ray a position of the plane is taken.
constexpr double farthestPick = 1000.0;
// Below this the grab is taken at the centre and the kept vertex follows the mouse directly.
constexpr double grabbedAtCentre = 1e-10;
// Below this the mouse is at the centre and the figure keeps its size and turn.
constexpr double mouseAtCentre = 1e-8;
constexpr Element kCenter{id::in_center, 0, id::point3};
constexpr Element kVertex{id::in_point, 0, id::point3};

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

// The grabbed position and vector of the pick, and d, the grabbed vector's coordinates: 1, 0 when
// the pick meets the plane nowhere it may be grabbed, -1 failed.
int readGrab(const Class& c, const DEMathKernel& mk, sDEObject* relation, PlaneDrag& state, const DEPickVector* pv,
             double d[3])
{
    int status = getPositionFromPickVector(c, relation, pv, state.draggedPos);
    if (CONSTRUCTION_FAILS(c, status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    status = getVector(c, relation, state.draggedPos, state.draggedVec);
    if (CONSTRUCTION_FAILS(c, status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    status = mk.GetVectorDoubleCoordinates3(state.draggedVec, d);
    return CONSTRUCTION_FAILS(c, status >= 0, "status >= 0") ? -1 : 1;
}

// Moves the vertex input to the kept position: a free point in space takes the coordinates, any
// other free point the ray that meets its support there along the plane's normal.
int moveVertexInput(const DEMathKernel& mk, sDEObject* relation, const KeptVertex& kept, const PlaneDrag& state)
{
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    sDEObject* freePoint = DEGetControllingRelation(input(relation, id::in_point));
    if (!plane || !freePoint)
        return 1;
    TemporaryPoint3 p(&mk);
    double xyzw[4] = {};
    if (mk.GetPointFromPlaneParameter3(kept.pointPos, plane, p.get()) < 1
        || mk.GetPointDoubleCoordinates3(p.get(), xyzw) < 0 || isZero(xyzw[3]))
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

} // namespace

bool createKeptVertex(const Class& c, KeptVertex& kept)
{
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return false;
    kept.pointPos = mk->CreatePlaneParameter3();
    kept.pointVec = mk->CreateVector3();
    return !CONSTRUCTION_FAILS(c, kept.pointPos != nullptr, "rep->pointPos != 0")
        && !CONSTRUCTION_FAILS(c, kept.pointVec != nullptr, "rep->pointVec != 0");
}

void destroyKeptVertex(KeptVertex& kept)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk)
        return;
    if (kept.pointPos)
        mk->DestroyPlaneParameter3(kept.pointPos);
    if (kept.pointVec)
        mk->DestroyVector3(kept.pointVec);
    kept.pointPos = nullptr;
    kept.pointVec = nullptr;
}

bool hasVertexInput(sDEObject* relation)
{
    return DEGetAttributeSize(relation, id::in_point) > 0;
}

Step describeOnPlane(const Class& c, sDEObject* relation, void* data, const OnPlaneDescriptions& keys)
{
    constexpr Element plane{id::in_plane, 0, 0};
    if (!hasVertexInput(relation))
        return describe(c, relation, data, keys.withoutVertex, {plane, kCenter});
    const bool piece = DEIsA(input(relation, id::in_plane), id::subplane3) > 0;
    return describe(c, relation, data, piece ? keys.onPiece : keys.onPlane, {plane, kCenter, kVertex});
}

int getOnPlaneTranslationRoots(const Class& c, sDEObject* relation, void* data)
{
    if (hasVertexInput(relation))
        return getTranslationRoots(c, relation, data, {kVertex, kCenter}, true);
    return getTranslationRoots(c, relation, data, {kCenter}, true);
}

int streamOnPlaneIncidentObjects(const Class& c, sDEObject* relation, void* data)
{
    if (!hasVertexInput(relation))
        return -1;
    return streamInputs(c, relation, data, {kVertex});
}

namespace {

// Computes through a point of the relation's frame: 1 when compute(mk, frame, point) holds, 0
// without a frame, -1 without the kernel.
template <class Compute>
int inFrame(const Class& c, sDEObject* relation, Compute&& compute)
{
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    Frame f = frameOf(relation);
    if (!f.centre)
        return 0;
    TemporaryPoint3 p(mk);
    return compute(*mk, f, p.get()) ? 1 : 0;
}

} // namespace

int getVector(const Class& c, sDEObject* relation, const sMKPlaneParameter3* position, sMKVector3* out)
{
    return inFrame(c, relation, [&](const DEMathKernel& mk, const Frame& f, sMKPoint3* p) {
        return mk.GetPointFromPlaneParameter3(position, f.plane, p) >= 1 && mk.GetVectorByTwoPoints3(f.centre, p, out) >= 1;
    });
}

int getPosition(const Class& c, sDEObject* relation, const sMKVector3* vector, sMKPlaneParameter3* out)
{
    return inFrame(c, relation, [&](const DEMathKernel& mk, const Frame& f, sMKPoint3* p) {
        return mk.GetPointSumOfPointAndVector3(f.centre, vector, p) >= 1 && mk.GetParameterFromPlanePoint3(p, f.plane, out) >= 1;
    });
}

int getPositionFromPickVector(const Class& c, sDEObject* relation, const DEPickVector* pv, sMKPlaneParameter3* out)
{
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    if (!pv || !pv->hasRay || !plane)
        return 0;
    sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
    // The kernel places the point wherever the ray's line meets the plane: a position behind the
    // eye or too far ahead must not replace the one the caller holds.
    TemporaryPlaneParameter3 met(mk);
    int status = met ? mk->PickPointOnPlane3(plane, &ray, met.get()) : -1;
    if (CONSTRUCTION_FAILS(c, status >= 0, "status >= 0"))
        return -1;
    if (status == 0 || ray.depth < 0 || ray.depth > farthestPick)
        return 0;
    return mk->CopyPlaneParameter3(met.get(), out) >= 0 ? status : -1;
}

sMKPoint3* vertexForOperate(const Class& c, const DEMathKernel& mk, sDEObject* relation, KeptVertex& kept,
                            sMKPlane3* plane, sMKPoint3* centre, sMKPoint3* temporary)
{
    if (!plane || !centre)
        return nullptr;
    if (hasVertexInput(relation)) {
        sMKPoint3* vertex = de::getMKPoint3(input(relation, id::in_point));
        if (vertex)
            mk.GetVectorByTwoPoints3(centre, vertex, kept.pointVec);
        return vertex;
    }
    if (!temporary || mk.GetPointSumOfPointAndVector3(centre, kept.pointVec, temporary) < 1)
        return nullptr;
    int onPlane = mk.IsPointOnPlane3(temporary, plane);
    if (onPlane > 0) {
        getPosition(c, relation, kept.pointVec, kept.pointPos);
        return temporary;
    }
    if (onPlane < 0 || mk.GetPointFromPlaneParameter3(kept.pointPos, plane, temporary) < 1)
        return nullptr;
    getVector(c, relation, kept.pointPos, kept.pointVec);
    return temporary;
}

Step parseVertexPosition(const Class& c, KeptVertex& kept, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
        return kind::failed;
    if (element->id != id::vertex_position || !element->text)
        return kind::toBase;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return kind::failed;
    const wchar_t* rest = nullptr;
    if (mk->ParsePlaneParameter3(kept.pointPos, element->text, &rest) < 0 || !rest)
        return {0, false};
    return {mk->ParseVector3(kept.pointVec, rest, nullptr) < 0 ? 0 : 1, false};
}

bool serializeVertexPosition(const Class& c, sDEObject* relation, const KeptVertex& kept, void* data)
{
    if (hasVertexInput(relation))
        return true;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return false;
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    // A position that is not finite could not be read back.
    if (mk->SerializePlaneParameter3(kept.pointPos, &stream) < 0 || text.find(L"inf") != std::wstring::npos
        || text.find(L"nan") != std::wstring::npos)
        return false;
    // A vertex never placed (a relation read without a position and never computed) has no
    // position the reader takes: written, it made the document read back only in part. It is left
    // out, and the relation reads back as it was.
    TemporaryPlaneParameter3 readBack(mk);
    const wchar_t* rest = nullptr;
    if (readBack && (mk->ParsePlaneParameter3(readBack.get(), text.c_str(), &rest) < 0 || !rest))
        return true;
    return kind::isWritten(kind::appendValueText(*mk, kept.pointVec, kind::vector3Value, text))
        && kind::isWritten(kind::appendTextElement(static_cast<sDETreeRep*>(data), id::vertex_position, text));
}

namespace {

int planeStep(const Class& c, DEProcessConstructorInput* pci, const PlaneStepPrompts& prompts, bool& implicit)
{
    implicit = false;
    if (pci->nInput == 0) {
        pci->prompt = c.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    if (int step = planeCentreAndPointPicks(*mk, pci, prompts); step < 2)
        return step;
    int taken = implicitVertex(pci, pickAt(pci, 0));
    if (taken < 0)
        return 0;
    implicit = taken > 0;
    return 2;
}

int makeOnPlane(const Class& c, DEProcessConstructorInput* pci, bool implicit, kind::Made& made,
                KeptVertex* (*keptOf)(sDEObject*))
{
    made = implicit ? kind::makeRelation(pci->owner, c.id, {{id::in_plane, {pci->input[0]}}, {id::in_center, {pci->input[1]}}},
                                         c.outputKind, c.outputAttribute)
                    : kind::makeRelation(pci->owner, c.id,
                                         {{id::in_plane, {pci->input[0]}},
                                          {id::in_center, {pci->input[1]}},
                                          {id::in_point, {pci->input[2]}}},
                                         c.outputKind, c.outputAttribute);
    if (!made.relation)
        return -1;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    if (implicit) {
        KeptVertex* kept = keptOf(made.relation);
        if (!kept || getPositionFromPickVector(c, made.relation, pci->event->pickVector, kept->pointPos) < 0
            || getVector(c, made.relation, kept->pointPos, kept->pointVec) < 0)
            return -1;
        pci->flags = 1;
    }
    return 2;
}

} // namespace

int onPlaneStep(const Class& c, const OnPlane& o, DEProcessConstructorInput* pci, kind::Made& made)
{
    bool implicit = false;
    const int step = planeStep(c, pci, o.prompts, implicit);
    return step == 2 ? makeOnPlane(c, pci, implicit, made, o.kept) : step;
}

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
        return o && DEIsObjectInSet(set, o) > 0 && DECheckObjectStateBits(o, axisDragObjectBits, axisDragObjectBits) <= 0;
    };
    const bool carried = holdsBack(centre) || holdsBack(plane);
    DEDestroyObjectSet(set);
    if (carried)
        return 0;
    return de::isFreePointRelation(DEGetControllingRelation(vertex)) ? 1 : 0;
}

bool unitNormal(const DEMathKernel& mk, sDEObject* relation, double n[3])
{
    sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
    double abcd[4] = {};
    if (!plane || mk.GetPlaneDoubleCoordinates3(plane, abcd) < 0)
        return false;
    const double length = std::sqrt(abcd[0] * abcd[0] + abcd[1] * abcd[1] + abcd[2] * abcd[2]);
    if (isZero(length))
        return false;
    for (int i = 0; i < 3; ++i)
        n[i] = abcd[i] / length;
    return true;
}

namespace {

void releasePlaneDrag(const DEMathKernel& mk, DEProcessManipulatorInput* pmi)
{
    auto* state = static_cast<PlaneDrag*>(pmi->state);
    if (!state)
        return;
    if (state->draggedPos)
        mk.DestroyPlaneParameter3(state->draggedPos);
    if (state->draggedVec)
        mk.DestroyVector3(state->draggedVec);
    delete state;
    pmi->state = nullptr;
}

// Creates the state in word 3, for a solid with the vertex picked; null after a report.
PlaneDrag* createPlaneDrag(const Class& c, const DEMathKernel& mk, DEProcessManipulatorInput* pmi, const double n[3],
                           int face, int vertex)
{
    auto* state = new PlaneDrag{mk.CreatePlaneParameter3(), mk.CreateVector3(), {n[0], n[1], n[2]}, 1, 0, face, vertex, 0};
    pmi->state = state;
    if (CONSTRUCTION_FAILS(c, state->draggedPos != nullptr && state->draggedVec != nullptr,
                           "draggedPos != 0 && draggedVec != 0")) {
        releasePlaneDrag(mk, pmi);
        return nullptr;
    }
    return state;
}

// Measures the kept vertex against the grab of the pick vector. 1, 0 when the pick meets the plane
// nowhere it may be grabbed, -1 failed.
int measureGrab(const Class& c, const DEMathKernel& mk, sDEObject* relation, const KeptVertex& kept, PlaneDrag& state,
                const DEPickVector* grab)
{
    double d[3] = {};
    double v[3] = {};
    if (int grabbed = readGrab(c, mk, relation, state, grab, d); grabbed < 1)
        return grabbed;
    if (CONSTRUCTION_FAILS(c, mk.GetVectorDoubleCoordinates3(kept.pointVec, v) >= 0, "status >= 0"))
        return -1;
    double w[3];
    cross(state.n, d, w);
    const double dd = dot(d, d);
    if (dd >= grabbedAtCentre) {
        state.a = dot(d, v) / dd;
        state.b = dot(w, v) / dd;
    }
    return 1;
}

// The kept vertex turned and scaled with the grab, then the relation or its free vertex point
// scheduled. 1, 0 when the pick meets the plane nowhere it may be grabbed (nothing moves), -1
// failed.
int followPlaneDrag(const Class& c, const DEMathKernel& mk, sDEObject* relation, KeptVertex& kept, PlaneDrag& state,
                    const DEPickVector* grab)
{
    double d[3] = {};
    if (int grabbed = readGrab(c, mk, relation, state, grab, d); grabbed < 1)
        return grabbed;
    double w[3];
    cross(state.n, d, w);
    if (std::sqrt(dot(d, d)) > mouseAtCentre) {
        const double turned[3] = {state.a * d[0] + state.b * w[0], state.a * d[1] + state.b * w[1],
                                  state.a * d[2] + state.b * w[2]};
        mk.SetVectorDoubleCoordinates3(turned, kept.pointVec);
        getPosition(c, relation, kept.pointVec, kept.pointPos);
    }
    if (!hasVertexInput(relation)) {
        DEScheduleOperate(relation);
        return 1;
    }
    return moveVertexInput(mk, relation, kept, state);
}

// The press: the figure grabbed, the state made and the kept vertex measured against the grab.
// 1, 0 when nothing is grabbed (no state is left), -1 failed.
int startPlaneDrag(const Class& c, const OnPlane& o, sDEObject* relation, const DEMathKernel& mk,
                   DEProcessManipulatorInput* pmi, const DEPickVector* pv)
{
    KeptVertex* kept = o.kept(relation);
    int face = -1;
    int vertex = -1;
    const int grabbed = kept ? o.grab(relation, mk, pv, face, vertex) : 0;
    if (grabbed < 0)
        return -1;
    double n[3];
    if (grabbed == 0 || !unitNormal(mk, relation, n))
        return 0;
    PlaneDrag* state = createPlaneDrag(c, mk, pmi, n, face, vertex);
    if (!state)
        return -1;
    DEPickVector onPlane{};
    int answer = o.pickOnPlane ? o.pickOnPlane(relation, *state, pv, onPlane, false) : 1;
    if (answer == 1)
        answer = measureGrab(c, mk, relation, *kept, *state, o.pickOnPlane ? &onPlane : pv);
    if (answer < 1)
        releasePlaneDrag(mk, pmi);
    return answer;
}

int followPlaneDragInput(const Class& c, const OnPlane& o, sDEObject* relation, const DEMathKernel& mk,
                         DEProcessManipulatorInput* pmi, const DEPickVector* pv)
{
    auto* state = static_cast<PlaneDrag*>(pmi->state);
    KeptVertex* kept = o.kept(relation);
    if (CONSTRUCTION_FAILS(c, state != nullptr, "rpmd != 0") || !kept)
        return -1;
    if (!pv || !pv->hasRay)
        return 0;
    if (!o.pickOnPlane)
        return followPlaneDrag(c, mk, relation, *kept, *state, pv);
    DEPickVector onPlane{};
    if (int converted = o.pickOnPlane(relation, *state, pv, onPlane, true); converted < 1)
        return converted;
    return followPlaneDrag(c, mk, relation, *kept, *state, &onPlane);
}

// process_manipulator_input of such a figure: the record asserted and the guard asked, then a
// press with a ray starts the drag, a move follows it and a release ends it.
int planeDragInput(const Class& c, const OnPlane& o, sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (CONSTRUCTION_FAILS(c, pmi != nullptr && pmi->event != nullptr, "pmi != 0"))
        return -1;
    if (int may = vertexMayMove(relation); may < 1)
        return may;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    const DEPickVector* pv = pmi->event->pickVector;
    switch (pmi->event->kind) {
    case 4:
        return pv && pv->hasRay ? startPlaneDrag(c, o, relation, *mk, pmi, pv) : 0;
    case 5:
        return followPlaneDragInput(c, o, relation, *mk, pmi, pv);
    case 6:
        if (CONSTRUCTION_FAILS(c, pmi->state != nullptr, "rpmd != 0"))
            return -1;
        releasePlaneDrag(*mk, pmi);
        return 1;
    default:
        return 0;
    }
}

} // namespace

Answer onPlaneMessages(const Class& c, const OnPlane& o, DEMessageProc baseProc, sDEObject* relation, int messageId,
                       void* data)
{
    switch (messageId) {
    case de::id::get_text_field:
        return {true, kind::answer(describeOnPlane(c, relation, data, o.descriptions), baseProc, relation, messageId, data)};
    case de::id::create_rep:
        return {true, kind::answer(o.createRep(relation, data), baseProc, relation, messageId, data)};
    case de::id::destroy_rep:
        if (KeptVertex* kept = o.kept(relation))
            destroyKeptVertex(*kept);
        return {true, baseProc(relation, messageId, data)};
    case de::id::parse_element:
        return {true, kind::answer(o.parseElement(relation, data), baseProc, relation, messageId, data)};
    case de::id::serialize_elements:
        return {true, o.serializeElements(relation, messageId, data)};
    case de::id::get_translation_roots:
        return {true, getOnPlaneTranslationRoots(c, relation, data)};
    case de::id::process_manipulator_input:
        return {true, planeDragInput(c, o, relation, data)};
    case de::id::get_manipulation_flags:
        return {true, 2};
    default:
        return {false, 0};
    }
}

} // namespace g3::construction
