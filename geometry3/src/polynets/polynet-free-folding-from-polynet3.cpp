// polynet_free_folding_from_polynet3: the net of a closed convex polyhedron, folded about its
// reference face by a kernel folding context that the relation owns and the document keeps. The
// arrow tool turns the faces: a drag on a face opens or closes every hinge together, or with
// Shift only the one under the pointer; Shift-click lays a hinge flat; hovering shows the circle
// the grabbed point would follow. A press on the reference face's corners is the source's own
// relation's to take.
#include "constructions/construction.h"
#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "polynets/free-folding.h"
#include "polynets/polynets.h"

#include <cmath>
#include <numbers>
#include <string>

namespace g3 {

namespace {

using namespace construction;

// The handlers below share this one record: its id is the key they give DEGetRep, and its output
// kind and attribute go to makeRelation when the constructor builds a relation.
constexpr Class kClass =
    polynet::solidClass(id::polynet_free_folding_from_polynet3, G3_SOURCE,
                        {{id::in_polynet, 1, 0}},
                        L"pfffp_description_string");

constexpr int constructorFlags = 0x401;
constexpr int manipulationFlags = 0x403;
// The opening given to a new folding, and the fallback when a context can't tell which opening it
// was built with.
constexpr double firstOpening = 0.1;
// Also the hinge angle of a face lying flat: Shift-click sets it, and a drag of all hinges treats
// it as fully open.
constexpr double pi = std::numbers::pi;

// These two are bits of the event's modifiers and are tested with &, so both can be down in one
// drag.
constexpr int shiftKey = 4;
constexpr int optionKey = 8;
// The event kinds handled here; processManipulatorInput answers 0 to any other value before it
// looks at the picking ray.
constexpr int click = 1;
constexpr int hover = 3;
constexpr int press = 4;
constexpr int drag = 5;
constexpr int release = 6;

struct Rep {
    // Owned by this rep: createRep makes it, destroyRep destroys it, and copyFrom copies its
    // contents, so two relations do not share one context.
    sMKNetFoldingContext3* context;
};

// What one drag keeps from its press to its release: the edge grabbed and its frame at the press,
// and the relation that took the press in its place with that relation's own state.
struct DragState {
    // Null when the press hit no hinge and was taken by the source's relation alone.
    sDEObject* picked;
    // Names the net, context and relation of the picked polynet. Updates go through these and not
    // through the relation handling the event, since the pick takes the first foldable polynet
    // hit.
    DEPolynet3FoldingInfo info;
    sMKNetFoldingEdge edge;
    sDEObject* forward;
    // Belongs to the forward relation. It is put in pmi->state before each call to that relation
    // and read back after it, because the call may change it.
    void* forwardState;
};

// All four indices are -1, so an edge that no pick has filled in cannot pass for face 0 or edge 0.
sMKNetFoldingEdge noEdge()
{
    sMKNetFoldingEdge edge{};
    edge.face = edge.edge = edge.parentFace = edge.parentEdge = -1;
    return edge;
}

// The rep with its context; null after a report.
Rep* repOf(sDEObject* relation)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, kClass.id));
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return nullptr;
    return CONSTRUCTION_FAILS(kClass, rep->context != nullptr, "rep->context != 0") ? nullptr : rep;
}

sMKPickingRay pickingRay(const DEPickVector* pv)
{
    return {pv->origin, pv->direction, DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
}

sDEObject* source(sDEObject* relation)
{
    return input(relation, id::in_polynet, 0, id::polynet3);
}

// The net of the source when it is a closed convex solid.
bool closedSource(sDEObject* relation, DEPolynet3Info& info)
{
    // Cleared first, so a failed query leaves no handle from an earlier call behind.
    info = {};
    // The handle is tested as well as the query's answer, since the net is copied right after this
    // check.
    return de::getPolynet3Info(source(relation), &info) && info.handle && polynet::isClosedConvex(info.type);
}

// Copies the source into the output's net and places that copy by the context: the kernel's
// answer of the placement, or -1 when a step before it failed.
int placeCopy(const DEMathKernel& mk, const DEPolynet3Info& from, sMKNet3* net, sMKNetFoldingContext3* context)
{
    // The copy comes first because the mapping is set on the copied net. Failure of either step
    // gives -1, which keeps it apart from a 0 answered by the placement itself; repairContext
    // rebuilds the context only on 0.
    if (mk.CopyNet3(from.handle, net) < 0 || mk.SetNetFoldingContextMappingFromFaceMapping3(net, -1, context) < 1)
        return -1;
    return mk.OperateNetFoldingContext3(context, net);
}

// What operate and the repair of the context work on: the rep, the kernel, the output and its
// net. ready is -1 without the rep or the kernel, 0 without the output's net, else 1.
struct Folding {
    Rep* rep = nullptr;
    const DEMathKernel* mk = nullptr;
    sDEObject* out = nullptr;
    DEPolynet3Info own{};
    int ready = -1;
};

Folding foldingOf(sDEObject* relation)
{
    // Only the first two members are given, so ready keeps its default of -1 if the rep or the
    // kernel is missing.
    Folding f{repOf(relation), kernel(kClass)};
    if (!f.rep || !f.mk)
        return f;
    f.out = output(kClass, relation);
    f.ready = f.out && DEProcessMessage(f.out, id::get_polynet3_info, &f.own) >= 1 ? 1 : 0;
    return f;
}

// Folds a fresh copy of the source each time, so changes to the source and to the context both
// reach the output. A source that is missing, open or not convex makes the output undefined, which
// is not an error: the base operate still runs.
int operate(sDEObject* relation, void* data)
{
    Folding f = foldingOf(relation);
    if (f.ready < 1)
        return f.ready;
    DEPolynet3Info from{};
    bool defined = closedSource(relation, from) && placeCopy(*f.mk, from, f.own.handle, f.rep->context) >= 1;
    if (defined) {
        // Only the type changes to folded; the net handle and the symbol are the output's own, put
        // back as they were read.
        DEPolynet3Info folded{DE_POLYNET_FOLDED, f.own.handle, f.own.symbol};
        DEProcessMessage(f.out, id::set_polynet3_info, &folded);
    }
    if (!setDefined(kClass, f.out, defined))
        return -1;
    return objectProc(relation, de::id::operate, data);
}

// The opening the context was built with, or the first opening when it has none.
double contextOpening(const DEMathKernel& mk, const sMKNetFoldingContext3* context)
{
    double opening = firstOpening;
    // The opening is assigned again on failure, because a failed call need not have left it
    // untouched.
    if (mk.GetNetFoldingContextFirstFixedFace3(context, &opening) < 0)
        opening = firstOpening;
    return opening;
}

// Rebuilds the context from the current source, every hinge at one opening.
int resetContext(sDEObject* relation)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, kClass.id));
    const DEMathKernel* mk = kernel(kClass);
    // The rep is fetched without repOf, so a missing context gives -1 with no report.
    if (!rep || !rep->context || !mk)
        return -1;
    DEPolynet3Info from{};
    if (!de::getPolynet3Info(source(relation), &from) || !from.handle)
        return -1;
    // Must be read before the next call, which overwrites the context it comes from. Angles set on
    // single hinges are lost; only this common opening carries over.
    const double opening = contextOpening(*mk, rep->context);
    return mk->GetNetFoldingContextFromFace3(from.handle, -1, opening, rep->context) > 0 ? 1 : -1;
}

// Tries the stored context on the current source and replaces it only if it does not fit. A
// positive placement keeps the hinge angles as they are, 0 leads to a rebuild and a second try,
// and whatever still fails ends in a reset.
int repairContext(sDEObject* relation)
{
    Folding f = foldingOf(relation);
    if (f.ready < 1)
        return f.ready;
    DEPolynet3Info from{};
    int r = -1;
    if (de::getPolynet3Info(source(relation), &from) && from.handle) {
        r = placeCopy(*f.mk, from, f.own.handle, f.rep->context);
        // Only 0 is retried here. With -1 a step before the placement failed, and the reset below
        // deals with that.
        if (r == 0) {
            const double opening = contextOpening(*f.mk, f.rep->context);
            r = f.mk->GetNetFoldingContextFromFace3(from.handle, -1, opening, f.rep->context) > 0
                ? placeCopy(*f.mk, from, f.own.handle, f.rep->context)
                : -1;
        }
    }
    // Reached when the source has no net, when a step before the placement failed, or when the
    // rebuilt context did not work either. The reset places nothing; the operate scheduled next
    // does.
    if (r <= 0)
        DEProcessMessage(relation, id::reset_folding_context, nullptr);
    DEScheduleOperate(relation);
    return 1;
}

// Takes exactly one pick, a closed convex polynet. The answer is 2 once the relation is made, 0
// for picks that don't fit and -1 for a failure.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    // Cleared before the checks, so a refused pick leaves no prompt from an earlier call.
    pci->prompt = 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    if (pci->nInput != 1)
        return 0;
    sDEObject* net = pickAt(pci, 0);
    if (CONSTRUCTION_FAILS(kClass, net != nullptr, "net != 0"))
        return 0;
    DEPolynet3Info from{};
    if (DEIsA(net, id::polynet3) <= 0 || !de::getPolynet3Info(net, &from) || !polynet::isClosedConvex(from.type))
        return 0;
    pci->prompt = promptOf(L"pfffp_net_of_x_string");
    kind::Made made = kind::makeRelation(pci->owner, kClass.id, {{id::in_polynet, {pci->input[0]}}}, kClass.outputKind,
                                         kClass.outputAttribute);
    if (!made.relation)
        return -1;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    auto* rep = static_cast<Rep*>(DEGetRep(made.relation, kClass.id));
    // The context has to exist already, as createRep makes it; the constructor only fills it.
    if (!rep || !rep->context)
        return -1;
    // Until this call the new context knows nothing of the source. Later operates reuse it, so the
    // hinges keep their angles when the source moves.
    mk->GetNetFoldingContextFromFace3(from.handle, -1, firstOpening, rep->context);
    return 2;
}

// The circle the grabbed point of the hovered face would follow, with its axis and the point, as
// hints in the record's owner; nothing when one cannot be made.
void showHinge(const DEMathKernel& mk, DEProcessManipulatorInput* pmi, const sMKNetFoldingEdge& edge)
{
    // Each object is made only if the one before it was, so a non-null conic means that all three
    // exist.
    sDEObject* line = DECreateObject(id::line3, pmi->owner, nullptr);
    sDEObject* point = line ? DECreateObject(id::point3, pmi->owner, nullptr) : nullptr;
    sDEObject* conic = point ? DECreateObject(id::conic3, pmi->owner, nullptr) : nullptr;
    // Skips the nulls, so it serves both a creation that stopped halfway and a later failure with
    // all three made.
    auto destroyAll = [&] {
        for (sDEObject* o : {conic, point, line})
            if (o)
                DEDestroyObject(o);
    };
    if (!conic) {
        destroyAll();
        return;
    }
    DESubline3Info axis{};
    DEConic3Info circle{};
    sMKPoint3* grabbed = nullptr;
    int status = DEProcessMessage(line, id::get_subline3_info, &axis);
    bool made = !CONSTRUCTION_FAILS(kClass, status > 0, "status > 0");
    // From here on each step runs only while made holds. Otherwise status gets a failing value and
    // the && skips the check, so only the first failure is reported.
    status = made ? DEProcessMessage(point, de::id::get_kernel_handle, &grabbed) : -1;
    made = made && !CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0");
    status = made ? DEProcessMessage(conic, id::get_conic3_info, &circle) : -1;
    made = made && !CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0");
    TemporaryPoint3 a(&mk), b(&mk);
    if (made && a && b) {
        status = std::min(mk.SetPointDoubleCoordinates3(edge.start, a.get()), mk.SetPointDoubleCoordinates3(edge.end, b.get()));
        made = !CONSTRUCTION_FAILS(kClass, status >= 0, "status>=0");
        status = made ? mk.GetLineByTwoPoints3(a.get(), b.get(), axis.line) : 0;
        made = made && !CONSTRUCTION_FAILS(kClass, status > 0, "status>0");
    } else {
        made = false;
    }
    if (made) {
        double p[3] = {};
        double c[3] = {};
        const double* s = edge.start;
        const double* e = edge.end;
        // The ends are homogeneous, so each coordinate is divided by the fourth before use: (4, 0,
        // 0, 2) stands for the point (2, 0, 0).
        const double ab[3] = {e[0] / e[3] - s[0] / s[3], e[1] / e[3] - s[1] / s[3], e[2] / e[3] - s[2] / s[3]};
        // The point of the hinge beside the grab: along is 0 at the start and 1 at the end, so 0.5
        // between x = 0 and x = 2 gives x = 1.
        for (int i = 0; i < 3; ++i)
            p[i] = (1 - edge.along) * s[i] / s[3] + edge.along * e[i] / e[3];
        // The cross product of the hinge and the normal, square to both: the direction in which
        // the grabbed point lies at edge.distance from the hinge.
        c[0] = ab[1] * edge.normal[2] - ab[2] * edge.normal[1];
        c[1] = ab[2] * edge.normal[0] - ab[0] * edge.normal[2];
        c[2] = ab[0] * edge.normal[1] - ab[1] * edge.normal[0];
        const double norm = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        // A hinge of no length or a zero normal gives a zero vector; the scale of 1 avoids
        // dividing by zero and leaves the point practically on the hinge.
        const double scale = isZero(norm) ? 1.0 : 1.0 / norm;
        // With p = (1, 0, 0), hinge (2, 0, 0), normal (0, 0, 1) and distance 3, c is (0, -2, 0),
        // its scale is 0.5 and the point is (1, -3, 0).
        const double at[4] = {p[0] + edge.distance * c[0] * scale, p[1] + edge.distance * c[1] * scale,
                              p[2] + edge.distance * c[2] * scale, 1};
        status = mk.SetPointDoubleCoordinates3(at, grabbed);
        made = !CONSTRUCTION_FAILS(kClass, status >= 0, "status>=0");
        status = made ? mk.GetCircleByAxisAndPoint3(axis.line, grabbed, circle.conic) : 0;
        made = made && !CONSTRUCTION_FAILS(kClass, status > 0, "status>0");
    }
    if (!made) {
        destroyAll();
        return;
    }
    // Marked defined and handed over only after every step has worked, so no half-made hint is
    // shown.
    for (sDEObject* o : {line, point, conic}) {
        DESetObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED);
        handTo(pmi->hints, o);
    }
}

// The grabbed polynet to the record and the cursor of a drag: 1.
int dragging(DEProcessManipulatorInput* pmi, sDEObject* picked)
{
    pmi->object = picked;
    pmi->event->cursor = DE_CURSOR_DRAG;
    return 1;
}

// Looks for two takers of the press: a hinge under the ray, and the source's relation if the ray
// meets this folding's own net. Both may be kept, and Shift then chooses between them at each drag
// event. With neither, the answer is 0 and no state remains.
int startDrag(sDEObject* relation, DEProcessManipulatorInput* pmi, const DEMathKernel& mk)
{
    sDEObject* out = input(relation, id::out_polynet, 0, id::polynet3);
    if (!out)
        return 0;
    DEPolynet3Info own{};
    const int status = DEProcessMessage(out, id::get_polynet3_info, &own);
    if (CONSTRUCTION_FAILS(kClass, status > 0, "status > 0"))
        return -1;
    const DEPickVector* pv = pmi->event->pickVector;
    auto* state = new DragState{nullptr, {}, noEdge(), nullptr, nullptr};
    state->picked = folding::pickFoldingEdge(pv, &state->info, &state->edge);
    sMKPickingRay ray = pickingRay(pv);
    sMKNetElement corner{-1, 0};
    sDEObject* sourceRelation = DEGetControllingRelation(stored(relation, id::in_polynet));
    if (mk.PickNetFaceElement3(own.handle, 1, &ray, &corner) == 1 && sourceRelation) {
        // The source's relation must start without a state; what it leaves in pmi->state is saved
        // as its own before ours goes in.
        pmi->state = nullptr;
        if (DEProcessMessage(sourceRelation, de::id::process_manipulator_input, pmi) > 0) {
            state->forward = sourceRelation;
            state->forwardState = pmi->state;
        }
    }
    // The hinge picked belongs to the very face the second pick found. Such a press is dropped
    // unless the source's relation took it.
    const bool onReferenceFace = state->picked && state->edge.face == corner.face;
    if (!state->forward && (!state->picked || onReferenceFace)) {
        delete state;
        pmi->state = nullptr;
        return 0;
    }
    // From here the record carries the state from event to event, and the release branch is what
    // deletes it.
    pmi->state = state;
    return 1;
}

// Hands the record to the relation that took the press, with that relation's own state in it.
int forward(DEProcessManipulatorInput* pmi, DragState* state, bool restore)
{
    // The other relation must find its own state in the record, not a DragState, which it would
    // misread.
    pmi->state = state->forwardState;
    const int answer = DEProcessMessage(state->forward, de::id::process_manipulator_input, pmi);
    state->forwardState = pmi->state;
    // A drag goes on, so our state must be back for the next event. A release passes false because
    // the caller deletes the state and clears the pointer itself.
    if (restore)
        pmi->state = state;
    return answer;
}

int dragEdge(DEProcessManipulatorInput* pmi, DragState* state, const DEMathKernel& mk)
{
    const DEInputEvent* event = pmi->event;
    const bool alone = (event->modifiers & shiftKey) != 0;
    const bool fine = (event->modifiers & optionKey) != 0;
    // Without Shift a forwarded press stays with the source's relation, even if a hinge was picked
    // too; with Shift the drag turns that hinge.
    if (!alone && state->forward)
        return forward(pmi, state, true);
    if (!state->picked)
        return 0;
    sMKNetFoldingEdge& edge = state->edge;
    // The hinge's angle when fully folded, the zero of the common opening computed below.
    const double rest = edge.foldedAngle;
    if (alone) {
        // The answer is not needed: when the ray gives no angle, edge.angle keeps its last value
        // and the hinge stays where it was.
        folding::setAngleFromRay(event->pickVector->origin, event->pickVector->direction, &edge);
        edge.angle = folding::roundAngle(edge.angle, fine);
        mk.UpdateNetFoldingContextEdge3(state->info.net, &edge, state->info.foldingContext);
        DEScheduleOperate(state->info.relation);
    } else if (std::fabs(pi - rest) >= 1e-5) {
        // A hinge folded at almost pi has no range to open, and the division below would blow up.
        // Such a drag is still taken but moves nothing.
        folding::setAngleFromRay(event->pickVector->origin, event->pickVector->direction, &edge);
        const double angle = folding::roundAngle(edge.angle, fine);
        // Turns the angle into a share of the way from folded to flat, which suits hinges with
        // different folded angles. Folded at pi/2 and dragged to 3pi/4 gives (pi/4)/(pi/2) = 0.5,
        // so the hinges are half open.
        mk.UpdateNetFoldingContextGlobal3(state->info.net, (angle - rest) / (pi - rest), state->info.foldingContext);
        DEScheduleOperate(state->info.relation);
    }
    return dragging(pmi, state->picked);
}

// Sorts the events: click and hover finish in one call, while press, drag and release share a
// DragState through pmi->state. An answer of 0 leaves the event to others.
int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pmi != nullptr, "pmi != 0"))
        return -1;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk || !repOf(relation))
        return -1;
    // A missing event becomes kind 0, which the next test refuses, so the event can be read freely
    // after it.
    const int kind = pmi->event ? pmi->event->kind : 0;
    if (kind != click && kind != hover && kind != press && kind != drag && kind != release)
        return 0;
    const DEPickVector* pv = pmi->event->pickVector;
    // A release is let through without a ray, because it must still end the drag and free its
    // state.
    if (kind != release && (!pv || !pv->hasRay))
        return 0;
    auto* state = static_cast<DragState*>(pmi->state);
    switch (kind) {
    case click: {
        if (!(pmi->event->modifiers & shiftKey))
            return 0;
        DEPolynet3FoldingInfo info{};
        sMKNetFoldingEdge edge = noEdge();
        if (!folding::pickFoldingEdge(pv, &info, &edge))
            return 0;
        edge.angle = pi;
        // Changes only the picked hinge. The context and relation come from the pick, so the
        // folding that was clicked is the one recomputed.
        mk->UpdateNetFoldingContextEdge3(info.net, &edge, info.foldingContext);
        DEScheduleOperate(info.relation);
        return 1;
    }
    case hover: {
        DEPolynet3FoldingInfo info{};
        sMKNetFoldingEdge edge = noEdge();
        sDEObject* picked = folding::pickFoldingEdge(pv, &info, &edge);
        if (!picked)
            return 0;
        // The circle is built only if the caller collects hints; the cursor and the tooltip are
        // set either way.
        if (pmi->hints)
            showHinge(*mk, pmi, edge);
        pmi->event->cursor = DE_CURSOR_POINTING_HAND;
        pmi->object = picked;
        pmi->tooltipKey = promptOf(L"arrow_hover_manipulation_string");
        return 1;
    }
    case press:
        return startDrag(relation, pmi, *mk);
    case drag:
        return state ? dragEdge(pmi, state, *mk) : 0;
    // Only release gets here, as other kinds were refused above. The forwarded relation hears of
    // it first, so that it can end its own drag, and picked is read before the state is deleted.
    default: {
        if (!state)
            return 0;
        if (state->forward)
            forward(pmi, state, false);
        const int answer = dragging(pmi, state->picked);
        delete state;
        pmi->state = nullptr;
        return answer;
    }
    }
}

// Makes the context before the base handler runs, so the rep is complete by then. The context is
// still empty of any net; the constructor, a parse or a copy fills it.
int createRep(sDEObject* relation, void* data)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, kClass.id));
    const DEMathKernel* mk = kernel(kClass);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0") || !mk)
        return -1;
    rep->context = mk->CreateNetFoldingContext3();
    if (CONSTRUCTION_FAILS(kClass, rep->context != nullptr, "rep->context != 0"))
        return -1;
    return objectProc(relation, de::id::create_rep, data);
}

int destroyRep(sDEObject* relation, void* data)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, kClass.id));
    // Fetched directly, so destroying without a kernel is not reported and the base handler still
    // runs.
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (rep && rep->context && mk) {
        const int s = mk->DestroyNetFoldingContext3(rep->context);
        // Cleared even if the kernel reports a failure, so the same context cannot be destroyed
        // twice.
        rep->context = nullptr;
        static_cast<void>(CONSTRUCTION_FAILS(kClass, s >= 0, "s >= 0"));
    }
    return objectProc(relation, de::id::destroy_rep, data);
}

int copyFrom(sDEObject* relation, void* data)
{
    auto* from = static_cast<sDEObject*>(data);
    if (CONSTRUCTION_FAILS(kClass, from != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(relation);
    Rep* other = repOf(from);
    const DEMathKernel* mk = kernel(kClass);
    // Copies into the context this relation already has. Both relations need one, and the base
    // copy runs only if this succeeds.
    if (!rep || !other || !mk || mk->CopyNetFoldingContext3(other->context, rep->context) < 0)
        return -1;
    return objectProc(relation, de::id::copy_from, data);
}

int parseElement(sDEObject* relation, const DEElement& element)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel(kClass);
    if (!rep || !mk)
        return -1;
    // Missing or unreadable text answers 0, while a missing rep or kernel answers -1.
    return element.text && mk->ParseNetFoldingContext3(rep->context, element.text, nullptr) >= 0 ? 1 : 0;
}

// Writes the context as one text element, the one parseElement reads back, and then lets the base
// add its own. If the kernel cannot write it, no element is appended.
int serializeElements(sDEObject* relation, sDETreeRep& parent)
{
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel(kClass);
    if (!rep || !mk)
        return -1;
    std::wstring text;
    // Wraps text as a kernel stream, so what the kernel writes ends up in that string, which must
    // outlive the stream.
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if (mk->SerializeNetFoldingContext3(rep->context, &stream) < 0)
        return -1;
    if (CONSTRUCTION_FAILS(kClass, kind::appendTextElement(&parent, id::folding_state, text) == Written::yes,
                           "ve != 0"))
        return -1;
    return objectProc(relation, de::id::serialize_elements, &parent);
}

// Hands out the pointer itself, not a copy. The context still belongs to the rep and is gone after
// destroyRep, so a caller must not destroy or keep it.
int getFoldingContext(sDEObject* relation, void* data)
{
    auto** context = static_cast<sMKNetFoldingContext3**>(data);
    Rep* rep = repOf(relation);
    if (!rep || CONSTRUCTION_FAILS(kClass, context != nullptr, "data != 0"))
        return -1;
    *context = rep->context;
    return 1;
}

int getTranslationRoots(sDEObject* relation, void* data)
{
    // The output follows its source, so the roots to translate are looked up from the source and
    // not from the folding.
    return polynet::rootsOfBase(source(relation), data);
}

// The folding's own messages: it is a manipulator too, and its context is asked for, reset and
// repaired by name.
construction::Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_constructor_flags:
        return {true, constructorFlags};
    case de::id::get_manipulation_flags:
        return {true, manipulationFlags};
    case de::id::process_manipulator_input:
        return {true, processManipulatorInput(relation, data)};
    case id::get_folding_context:
        return {true, getFoldingContext(relation, data)};
    case id::reset_folding_context:
        return {true, resetContext(relation)};
    case id::compatibility_repair_folding_context:
        return {true, repairContext(relation)};
    default:
        return {false, 0};
    }
}

constexpr polynet::Behaviour kBehaviour{
    .construction = {.operate = operate, .processConstructorInput = processConstructorInput, .own = own},
    .translationRoots = getTranslationRoots,
    .createRep = createRep,
    .destroyRep = destroyRep,
    .copyFrom = copyFrom,
    .element = id::folding_state,
    .parseElement = parseElement,
    .serializeElements = serializeElements};

} // namespace

namespace folding {

// Goes through the picked entries in order and returns the first foldable polynet with a hinge
// under the ray. Both info and edge must be non-null, and may have been written even when the
// result is null, so use them only after a hit.
sDEObject* pickFoldingEdge(const DEPickVector* pv, DEPolynet3FoldingInfo* info, sMKNetFoldingEdge* edge)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk || !pv)
        return nullptr;
    for (int i = 0; i < pv->n; ++i) {
        sDEObject* picked = pv->entries[i].implicit[0];
        if (DEIsA(picked, id::polynet3) <= 0 || !de::getPolynet3FoldingInfo(picked, info))
            continue;
        sMKPickingRay ray = pickingRay(pv);
        if (mk->PickNetFoldingEdge3(info->net, &ray, edge) > 0)
            return picked;
    }
    return nullptr;
}

// Cuts the ray with the plane through the grabbed point of the hinge and square to it, then
// measures the angle of that cut around the hinge. When there is no usable cut it answers 0 and
// leaves edge->angle alone.
int setAngleFromRay(const double* origin, const double* direction, sMKNetFoldingEdge* edge)
{
    if (!DEGetMathKernelInstance() || !origin || !direction || !edge)
        return 0;
    auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto normalise = [&](double* v) {
        const double norm = std::sqrt(dot(v, v));
        if (isZero(norm))
            return false;
        for (int i = 0; i < 3; ++i)
            v[i] /= norm;
        return true;
    };
    const double* a = edge->start;
    const double* b = edge->end;
    double p[3];
    double u[3];
    double n[3] = {edge->normal[0], edge->normal[1], edge->normal[2]};
    for (int i = 0; i < 3; ++i) {
        p[i] = (1 - edge->along) * a[i] / a[3] + edge->along * b[i] / b[3];
        u[i] = b[i] / b[3] - a[i] / a[3];
    }
    if (!normalise(n) || !normalise(u))
        return 0;
    // The direction of angle 0, square to the hinge and the normal. With u = (1, 0, 0) and n = (0,
    // 0, 1) it is (0, -1, 0).
    double w[3] = {u[1] * n[2] - u[2] * n[1], u[2] * n[0] - u[0] * n[2], u[0] * n[1] - u[1] * n[0]};
    if (!normalise(w))
        return 0;
    const double k = dot(direction, u);
    // The ray runs almost within the plane square to the hinge, so the cut would be undefined or
    // very far off.
    if (std::fabs(k) < 1e-6)
        return 0;
    double v[3] = {origin[0] - p[0], origin[1] - p[1], origin[2] - p[2]};
    const double along = dot(v, u) / k;
    // Moves v along the ray until its part along u is zero, which puts the point in the plane
    // square to the hinge.
    for (int i = 0; i < 3; ++i)
        v[i] -= along * direction[i];
    // The ray passes through the hinge point itself, where no angle exists.
    if (!normalise(v))
        return 0;
    // Angles grow from w towards -n. With the axes above, a cut at (0, 0, -1) gives pi/2, and one
    // at (0, 0, 1) gives -pi/2, which becomes 3pi/2 below.
    double angle = std::atan2(-dot(n, v), dot(w, v));
    if (angle < 0)
        angle += 2 * pi;
    edge->angle = angle;
    return 1;
}

// With fine the angle always goes to the nearest 15 degrees, so 50 becomes 45. Without it the
// angle is free except within 4 degrees of a multiple of 180: 177 becomes 180, while 170 stays.
double roundAngle(double angle, bool fine)
{
    const double step = fine ? pi / 12 : pi;
    const double k = std::floor(angle / step + 0.5);
    return fine || std::fabs(angle - k * step) < pi / 45 ? k * step : angle;
}

} // namespace folding

// The size of Rep is passed along because the handlers read what DEGetRep returns as a Rep.
bool registerPolynetFreeFoldingFromPolynet3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(Rep));
}

} // namespace g3
