// regular_polygon_by_axis_and_point3: the regular polygon of the relation's symbol centred on an
// axis, through a vertex, in the plane through that vertex perpendicular to the axis. Moving it
// slides it along the axis.
#include "constructions/construction.h"
#include "constructions/kept-vertex.h"
#include "constructions/regular-polygons.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <array>

namespace g3 {

namespace {

using namespace construction;

// An axis and a vertex are the two inputs. The axis entry has class 0 where the vertex names
// point3, and isAxis decides at the pick what serves as an axis.
constexpr Class kClass = classRecord(id::regular_polygon_by_axis_and_point3, G3_SOURCE,
                                     {id::out_subplane, id::subplane3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"rpbaap3_description_string");

constexpr Element kVertex{id::in_point, 0, id::point3};

// Answers -1 when the rep is missing, 0 when the polygon is undefined and 1 when it is defined.
// The inputs are read afresh on each run, so nothing computed is kept in the relation.
int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        MKRegularPolygonSymbol* symbol = symbolOf(kClass, relation);
        if (CONSTRUCTION_FAILS(kClass, symbol != nullptr, "rep != 0"))
            return -1;
        sMKLine3* axis = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* vertex = de::getMKPoint3(input(relation, id::in_point));
        DESubplane3Info info{};
        if (DEProcessMessage(out, id::get_subplane3_info, &info) < 0 || !axis || !vertex)
            return 0;
        // The kernel writes into the plane and subset obtained from the output itself; publish
        // then has only the kind and symbol to deliver.
        int kind = mk.GetRegularPolygonByAxisAndPoint3(symbol, axis, vertex, info.plane, info.subset);
        // Publishing comes before the test of kind, so the output also learns of a result that is
        // not positive.
        publish(out, kind, *symbol);
        return kind > 0 ? 1 : 0;
    });
}

// Accepts an object by whether it yields a kernel line, not by its class.
bool isAxis(sDEObject* object)
{
    return de::getMKLine3(object) != nullptr;
}

// Answers one pick step: 1 accepts the picks so far, 0 refuses them, 2 reports a finished
// construction and -1 a failure. The two picks may come in either order, so each prompt depends on
// what the latest pick is.
int processConstructorInput(sDEObject* member, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    MKRegularPolygonSymbol* symbol = symbolOf(kClass, member);
    if (!openPolygonStep(kClass, pci, symbol))
        return -1;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    if (pci->nInput == 1) {
        sDEObject* pick = pickAt(pci, 0);
        if (isAxis(pick)) {
            pci->prompt = promptOf(L"rpbaap3_regular_polygon_around_x_string");
            return 1;
        }
        if (isPoint(pick)) {
            pci->prompt = promptOf(L"rpbaap3_regular_polygon_by_x_string");
            return 1;
        }
        return 0;
    }
    int line = 0;
    int point = 0;
    if (pci->nInput != 2 || !oneOfEach(pci, isAxis, isPoint, line, point))
        return 0;
    pci->prompt = promptOf(line == 1 ? L"rpbaap3_around_x_string" : L"rpbaap3_by_x_string");
    kind::Made made = kind::makeRelation(pci->owner, kClass.id,
                                         {{id::in_line, {pci->input[line]}}, {id::in_point, {pci->input[point]}}},
                                         kClass.outputKind, kClass.outputAttribute);
    if (!made.relation)
        return -1;
    // The new relation takes the symbol of the tool member, so a tool for 5/2 makes a 5/2 polygon.
    if (MKRegularPolygonSymbol* made_symbol = symbolOf(kClass, made.relation))
        *made_symbol = *symbol;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

// The objects a drag works through: a plane perpendicular to the axis through the vertex, the
// centre where it meets the axis, and a regular polygon in that plane about that centre through
// the vertex, which takes the drag itself. They carry the drag's state bits and live as long as it.
struct DragState {
    sDEObject* plane;
    sDEObject* centre;
    sDEObject* subplane;
    // What the inner polygon stored in pmi->state at its press. It belongs to that polygon, and
    // this class only carries it between events.
    void* polygonState;
};

void destroyMadeBy(sDEObject* object)
{
    if (!object)
        return;
    // The relation is looked up through the object, so this must happen before the object is
    // destroyed.
    if (sDEObject* relation = DEGetControllingRelation(object))
        DEDestroyObject(relation);
    DEDestroyObject(object);
}

// Brings a newly wired relation up to date at once. The operate message is sent directly because
// the next relation in startDrag takes this one's output as its input.
void settle(sDEObject* relation)
{
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEScheduleUpdateActivity(relation);
    DEProcessMessage(relation, de::id::operate, nullptr);
}

// Builds three chained relations with their outputs and passes the press to the last one. It
// answers 1 only if that polygon accepts the press; otherwise all six objects are destroyed and
// pmi->state is not replaced by a DragState.
int startDrag(sDEObject* relation, DEProcessManipulatorInput* pmi)
{
    const DEPickVector* pv = pmi->event->pickVector;
    sDEObject* axis = input(relation, id::in_line);
    sDEObject* vertex = input(relation, id::in_point, 0, id::point3);
    MKRegularPolygonSymbol* symbol = symbolOf(kClass, relation);
    if (!pv || !pv->hasRay || !axis || !vertex || !symbol)
        return 0;
    // Outputs sit at the even places and the relation controlling each follows at the next odd
    // place. Starting from null lets destroyAll skip whatever was not created.
    sDEObject* made[6] = {};
    const int classes[5] = {id::plane3, id::plane_perpendicular_to_line_by_point3, id::point3, id::point_by_line_and_plane3,
                            id::subplane3};
    bool complete = true;
    for (int i = 0; i < 5 && complete; ++i)
        complete = (made[i] = DECreateObject(classes[i], pmi->owner, nullptr)) != nullptr;
    // The symbol goes along as creation data, which the other class copies into its rep, so the
    // helper polygon has the same shape as the dragged one.
    if (complete)
        complete = (made[5] = DECreateObject(id::regular_polygon_on_plane_by_center_and_point3, pmi->owner, symbol)) != nullptr;
    // Running backwards destroys each relation before its output, and the polygon before the
    // centre and plane it depends on.
    auto destroyAll = [&] {
        for (int i = 5; i >= 0; --i)
            if (made[i])
                DEDestroyObject(made[i]);
    };
    if (!complete) {
        destroyAll();
        return 0;
    }
    for (sDEObject* o : made)
        DESetObjectStateBits(o, axisDragObjectBits, axisDragObjectBits);
    auto [plane, perpendicular, centre, meeting, subplane, polygon] =
        std::array<sDEObject*, 6>{made[0], made[1], made[2], made[3], made[4], made[5]};
    // The order of the three blocks matters: the centre needs the finished plane, and the polygon
    // needs both. Each is settled before the next is wired.
    DESetAttribute(perpendicular, id::in_line, 1, &axis);
    DESetAttribute(perpendicular, id::in_point, 1, &vertex);
    DESetAttribute(perpendicular, id::out_plane, 1, &plane);
    settle(perpendicular);
    DESetAttribute(meeting, id::in_line, 1, &axis);
    DESetAttribute(meeting, id::in_plane, 1, &plane);
    DESetAttribute(meeting, id::out_point, 1, &centre);
    settle(meeting);
    DESetAttribute(polygon, id::in_center, 1, &centre);
    DESetAttribute(polygon, id::in_plane, 1, &plane);
    DESetAttribute(polygon, id::in_point, 1, &vertex);
    DESetAttribute(polygon, id::out_subplane, 1, &subplane);
    settle(polygon);
    // An undefined subplane, for instance when the vertex lies on the axis and leaves no radius,
    // ends the attempt before the press is sent.
    if (kind::isDefined(subplane) && DEProcessMessage(polygon, de::id::process_manipulator_input, pmi) > 0) {
        // The initializer reads the polygon's state from pmi before the assignment replaces it
        // with the wrapper.
        pmi->state = new DragState{plane, centre, subplane, pmi->state};
        return 1;
    }
    destroyAll();
    return 0;
}

// Lends pmi to the inner polygon with that polygon's own state in it, then saves whatever state it
// leaves. On return pmi->state is still the inner one, so the caller must put its own value back.
int forward(DragState& state, DEProcessManipulatorInput* pmi)
{
    pmi->state = state.polygonState;
    // DragState does not store the polygon relation; it is found again as the relation controlling
    // the subplane.
    int answer = DEProcessMessage(DEGetControllingRelation(state.subplane), de::id::process_manipulator_input, pmi);
    state.polygonState = pmi->state;
    return answer;
}

int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pmi != nullptr && pmi->event != nullptr, "pmi != 0"))
        return -1;
    auto* state = static_cast<DragState*>(pmi->state);
    // Event 4 creates the drag state, 5 uses it and 6 frees it. A 5 or 6 without a state is
    // reported and answered with -1.
    switch (pmi->event->kind) {
    case 4:
        return startDrag(relation, pmi);
    case 5: {
        if (CONSTRUCTION_FAILS(kClass, state != nullptr, "md != 0"))
            return -1;
        int answer = forward(*state, pmi);
        // Without this the next event would take the polygon's private state for a DragState.
        pmi->state = state;
        return answer;
    }
    case 6: {
        if (CONSTRUCTION_FAILS(kClass, state != nullptr, "md != 0"))
            return -1;
        // The polygon gets the last event while its objects still exist. They are then removed
        // from the dependent end: subplane, centre, plane, each with its relation.
        int answer = forward(*state, pmi);
        destroyMadeBy(state->subplane);
        destroyMadeBy(state->centre);
        destroyMadeBy(state->plane);
        delete state;
        pmi->state = nullptr;
        return answer;
    }
    default:
        return 0;
    }
}

int serializeElements(sDEObject* relation, int messageId, void* data)
{
    if (!serializeSymbol(kClass, relation, data))
        return -1;
    return objectProc(relation, messageId, data);
}

constexpr Element kRoots[] = {kVertex};

// The first member of the answer says whether the message was handled here; false leaves it to the
// shared behaviour.
Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return {true, kind::answer(createSymbol(kClass, relation, data), objectProc, relation, messageId, data)};
    case de::id::parse_element:
        return {true, kind::answer(parseSymbol(kClass, relation, data), objectProc, relation, messageId, data)};
    case de::id::serialize_elements:
        return {true, serializeElements(relation, messageId, data)};
    case de::id::translate:
        return {true, 1};
    case de::id::process_manipulator_input:
        return {true, processManipulatorInput(relation, data)};
    case de::id::get_manipulation_flags:
        return {true, 2};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .onOutput = kRoots,
                               .roots = kRoots,
                               .constrained = true,
                               .processConstructorInput = processConstructorInput,
                               .translationConstraint = alongInputLine,
                               .own = own};

} // namespace

bool registerRegularPolygonByAxisAndPoint3Class()
{
    // The rep is the bare symbol, which is why its size is registered and symbolOf can cast the
    // rep directly.
    return construction::registerClass<kClass, kBehaviour>(sizeof(MKRegularPolygonSymbol));
}

} // namespace g3
