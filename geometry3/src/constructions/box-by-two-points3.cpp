// box_by_two_points3: the box with faces parallel to the axes whose opposite corners are two
// points. The arrow tool drags a vertex of the box: the drag never changes the box itself but
// moves the defining points that give the vertex its coordinates, each along its own support,
// horizontally or, with Shift, vertically.
#include "constructions/construction.h"
#include "constructions/vectors.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <array>
#include <cmath>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::box_by_two_points3, G3_SOURCE, {id::out_polynet, id::polynet3},
                                     {{id::in_points, 2, 0}}, L"bbtp3_description_string");

constexpr Element kPoints[] = {{id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}};

// For each vertex of the kernel's box net (face × 4 + position in the face), the defining point
// (0 or 1) that gives it its x, its y and its z. A corner shared by several faces is reported on
// its lowest one, so the rows beyond the third are never read for a box.
using Targets = std::array<int, 24>;
constexpr Targets kXTarget{1, 0, 0, 1, 0, 1, 1, 0};
constexpr Targets kYTarget{1, 1, 1, 1};
constexpr Targets kZTarget{1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

int getXTarget(int face, int vertex)
{
    return kXTarget[face * 4 + vertex];
}

int getYTarget(int face, int vertex)
{
    return kYTarget[face * 4 + vertex];
}

int getZTarget(int face, int vertex)
{
    return kZTarget[face * 4 + vertex];
}

// The vertex grabbed at the press and the defining point that gives it each coordinate, kept in
// the manipulator input until the release.
struct DragState {
    int face;
    int vertex;
    int target[3];
};

constexpr int kPress = 4;
constexpr int kDrag = 5;
constexpr int kRelease = 6;
constexpr int kShift = 4;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* a = de::getMKPoint3(input(relation, id::in_points, 0, id::point3));
        sMKPoint3* b = de::getMKPoint3(input(relation, id::in_points, 1, id::point3));
        DEPolynet3Info info{};
        if (!a || !b || a == b || DEProcessMessage(out, id::get_polynet3_info, &info) < 0)
            return 0;
        int r = mk.GetXYZBoxByTwoPoints3(a, b, info.handle);
        DEPolynet3Info record{r, nullptr, 0};
        DEProcessMessage(out, id::set_polynet3_info, &record);
        return r == DE_POLYNET_BOX || r == DE_POLYNET_FLAT ? 1 : 0;
    });
}

// Moving a free point that gives the vertex its x or y must not drag the other corner along.
bool movesAlone(sDEObject* freeRelation, sDEObject* otherCorner)
{
    sDEObjectSet* dependants = DECreateObjectSet();
    if (!dependants)
        return false;
    DEInsertObjectInSet(dependants, freeRelation);
    DEExtendSetToOutputs(dependants);
    const bool alone = DEIsObjectInSet(dependants, otherCorner) <= 0;
    DEDestroyObjectSet(dependants);
    return alone;
}

// Each coordinate of the vertex comes from the defining point that has it. The kernel's face order
// does not always match the tables, so the tables only decide where both points have the
// coordinate, as in a flat box.
bool vertexTargets(sDEObject* relation, const DEPolynet3Info& info, const DEMathKernel& mk, DragState& state)
{
    const int fromTables[3] = {getXTarget(state.face, state.vertex), getYTarget(state.face, state.vertex),
                               getZTarget(state.face, state.vertex)};
    double corners[2][3] = {};
    double vertex[3] = {};
    TemporaryPoint3 v(&mk);
    for (int j = 0; j < 2; ++j) {
        sMKPoint3* corner = de::getMKPoint3(input(relation, id::in_points, j, id::point3));
        if (!corner || !affineCoordinates(mk, corner, corners[j]))
            return false;
    }
    if (!v || mk.GetNetVertex3(info.handle, state.face, state.vertex, v.get()) < 0 || !affineCoordinates(mk, v.get(), vertex))
        return false;
    for (int k = 0; k < 3; ++k) {
        const double to0 = std::fabs(vertex[k] - corners[0][k]);
        const double to1 = std::fabs(vertex[k] - corners[1][k]);
        state.target[k] = to0 < to1 ? 0 : to1 < to0 ? 1 : fromTables[k];
    }
    return true;
}

int press(sDEObject* relation, DEProcessManipulatorInput* pmi, const DEMathKernel& mk)
{
    sDEObject* box = input(relation, id::out_polynet, 0, id::polynet3);
    DEPolynet3Info info{};
    const DEPickVector* pv = pmi->event ? pmi->event->pickVector : nullptr;
    if (!box || !de::getPolynet3Info(box, &info) || !pv || !pv->hasRay)
        return 0;
    sMKPickingRay ray = de::pickingRay(pv);
    sMKNetElement element{};
    int status = mk.PickNetElement3(info.handle, 1, &ray, &element);
    if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
        return -1;
    if (status == 0 || element.face < 0 || element.face >= 6 || element.element < 0 || element.element >= 4)
        return 0;
    DragState picked{element.face, element.element, {}};
    if (!vertexTargets(relation, info, mk, picked))
        return 0;
    bool movable = false;
    for (int j = 0; j < 2; ++j) {
        sDEObject* corner = input(relation, id::in_points, j, id::point3);
        sDEObject* other = input(relation, id::in_points, 1 - j, id::point3);
        if (!corner || !other)
            return 0;
        sDEObject* r = DEGetControllingRelation(corner);
        if (!r)
            continue;
        if ((picked.target[0] == j || picked.target[1] == j) && de::isFreePointRelation(r)) {
            if (!movesAlone(r, other))
                return 0;
            movable = true;
        }
        if (picked.target[2] == j && DEIsA(r, id::free_point_in_space3) > 0)
            movable = true;
    }
    if (!movable)
        return 0;
    pmi->state = new DragState(picked);
    return 1;
}

// Where the picking ray meets the vertical line through the vertex, or the horizontal plane.
bool pickedPosition(const DEMathKernel& mk, const double (&vertex)[3], sMKPickingRay& ray, bool vertical, double (&at)[3])
{
    TemporaryPoint3 v(&mk), beside(&mk), across(&mk), picked(&mk);
    if (!v || !beside || !across || !picked)
        return false;
    const double xyzw[4] = {vertex[0], vertex[1], vertex[2], 1};
    if (mk.SetPointDoubleCoordinates3(xyzw, v.get()) != 0)
        return false;
    if (vertical) {
        const double up[4] = {vertex[0], vertex[1], vertex[2] + 1.0, 1};
        TemporaryLine3 line(&mk);
        TemporaryLineParameter3 parameter(&mk);
        if (!line || !parameter || mk.SetPointDoubleCoordinates3(up, beside.get()) != 0
            || mk.GetLineByTwoPoints3(v.get(), beside.get(), line.get()) != 1
            || mk.PickPointOnLine3(line.get(), &ray, parameter.get()) != 1
            || mk.GetPointFromLineParameter3(parameter.get(), line.get(), picked.get()) != 1)
            return false;
    } else {
        const double east[4] = {vertex[0] + 1.0, vertex[1], vertex[2], 1};
        const double north[4] = {vertex[0], vertex[1] + 1.0, vertex[2], 1};
        TemporaryPlane3 plane(&mk);
        TemporaryPlaneParameter3 parameter(&mk);
        if (!plane || !parameter || mk.SetPointDoubleCoordinates3(east, beside.get()) != 0
            || mk.SetPointDoubleCoordinates3(north, across.get()) != 0
            || mk.GetPlaneByThreePoints3(v.get(), beside.get(), across.get(), plane.get()) < 1
            || mk.PickPointOnPlane3(plane.get(), &ray, parameter.get()) != 1
            || mk.GetPointFromPlaneParameter3(parameter.get(), plane.get(), picked.get()) != 1)
            return false;
    }
    return affineCoordinates(mk, picked.get(), at);
}

// A defining point goes to its new place: a free point in space exactly, any other along its
// support, where the vertical through the new place meets it.
void moveCorner(sDEObject* corner, double (&xyz)[3])
{
    sDEObject* r = DEGetControllingRelation(corner);
    if (!r)
        return;
    if (DEIsA(r, id::free_point_in_space3) > 0) {
        DEProcessMessage(r, id::set_affine_double_coordinates, xyz);
    } else {
        DEPickVector pv{};
        pv.hasRay = true;
        pv.origin[0] = xyz[0];
        pv.origin[1] = xyz[1];
        pv.origin[2] = xyz[2] - 100.0;
        pv.direction[2] = 1.0;
        DEProcessMessage(r, de::id::set_position_from_pick_vector, &pv);
    }
    DEScheduleOperate(r);
}

void showVerticalMove(DEProcessManipulatorInput* pmi, const double (&at)[3])
{
    if (!pmi->hints)
        return;
    sDEObject* hint = DECreateObject(id::arrowhint3, pmi->owner, nullptr);
    if (!hint)
        return;
    DEArrowhintInfo arrow{{at[0], at[1], at[2]}, {0, 0, 1}};
    DEProcessMessage(hint, id::set_arrowhint_info, &arrow);
    handTo(pmi->hints, hint);
}

int drag(sDEObject* relation, DEProcessManipulatorInput* pmi, const DEMathKernel& mk)
{
    auto* state = static_cast<DragState*>(pmi->state);
    if (CONSTRUCTION_FAILS(kClass, state != nullptr, "bbtpmd != 0"))
        return -1;
    const DEPickVector* pv = pmi->event ? pmi->event->pickVector : nullptr;
    sDEObject* corners[2] = {input(relation, id::in_points, 0, id::point3), input(relation, id::in_points, 1, id::point3)};
    sMKPoint3* handles[2] = {de::getMKPoint3(corners[0]), de::getMKPoint3(corners[1])};
    sDEObject* box = input(relation, id::out_polynet, 0, id::polynet3);
    DEPolynet3Info info{};
    if (!pv || !pv->hasRay || !handles[0] || !handles[1] || !box || !de::getPolynet3Info(box, &info))
        return 0;
    double xyz[2][3] = {};
    double vertex[3] = {};
    TemporaryPoint3 v(&mk);
    if (!affineCoordinates(mk, handles[0], xyz[0]) || !affineCoordinates(mk, handles[1], xyz[1]) || !v
        || mk.GetNetVertex3(info.handle, state->face, state->vertex, v.get()) < 0 || !affineCoordinates(mk, v.get(), vertex))
        return 0;
    sMKPickingRay ray = de::pickingRay(pv);
    const bool vertical = (pmi->event->modifiers & kShift) != 0;
    double at[3] = {};
    if (!pickedPosition(mk, vertex, ray, vertical, at))
        return 0;
    if (vertical) {
        const int z = state->target[2];
        if (DEIsA(DEGetControllingRelation(corners[z]), id::free_point_in_space3) <= 0)
            return 0;
        xyz[z][2] = at[2];
        const double moved[3] = {vertex[0], vertex[1], at[2]};
        showVerticalMove(pmi, moved);
    } else {
        xyz[state->target[0]][0] = at[0];
        xyz[state->target[1]][1] = at[1];
    }
    moveCorner(corners[0], xyz[0]);
    moveCorner(corners[1], xyz[1]);
    return 1;
}

int release(DEProcessManipulatorInput* pmi)
{
    auto* state = static_cast<DragState*>(pmi->state);
    if (CONSTRUCTION_FAILS(kClass, state != nullptr, "bbtpmd != 0"))
        return -1;
    delete state;
    pmi->state = nullptr;
    return 1;
}

int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pmi != nullptr, "pmi != 0"))
        return -1;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    switch (pmi->event ? pmi->event->kind : 0) {
    case kPress:
        return press(relation, pmi, *mk);
    case kDrag:
        return drag(relation, pmi, *mk);
    case kRelease:
        return release(pmi);
    default:
        return 0;
    }
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"bbtp3_box_by_x_string", L"bbtp3_and_by_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_manipulation_flags:
        return {true, 2};
    case de::id::process_manipulator_input:
        return {true, processManipulatorInput(relation, data)};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionInAnyOrderAs<kClass, kPoints>,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .own = own};

} // namespace

bool registerBoxByTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
