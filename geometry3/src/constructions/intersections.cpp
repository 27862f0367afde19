/*
 * Computes, compares and creates constructions that yield up to two intersection points. In
 * operatePair a Slots record carries the output points' kernel handles, the solution count and a
 * flag for each point: compute fills it, finish may rearrange it, and the flags end as the points'
 * defined state. flagFirst and the two subset filters edit the same flags. The slot questions
 * recognise equal points of two relations by inputs and slot number, so they depend on the order
 * that finish leaves. completePair creates a relation with both its points at once, before it is
 * known how many will be defined.
 */
#include "constructions/intersections.h"

#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <vector>

namespace g3::construction {

namespace {

// Known points, the tangent rule and the slot order; false leaves both slots undefined, and
// failed set when the swap point cannot be made.
bool finish(const DEMathKernel& mk, const Class& c, const PairSteps& steps, sDEObject* first, sDEObject* second,
            Slots& s, bool& failed)
{
    // Remembered before known points lose their flags, so that the swap below serves only a slot 0
    // emptied here, not one that compute had already left empty.
    const bool held = s.flag[0];
    // Four coordinates for each point: slot 0 fills entries 0 to 3, slot 1 entries 4 to 7.
    double xyzw[8] = {};
    for (int k = 0; k < 2; ++k)
        if (mk.GetPointDoubleCoordinates3(s.point[k], xyzw + 4 * k) < 0)
            return false;
    if (de::undefineKnownIntersectionPoints(first, second, 4, s.count, xyzw, s.flag) < 0)
        return false;
    // A single solution is copied so that both slots are defined. Testing the flag after the known
    // points are removed keeps an already known tangent point from coming back through slot 1.
    if (steps.tangentRule && s.n == 1 && s.flag[0]) {
        if (mk.CopyPoint3(s.point[0], s.point[1]) < 0)
            return false;
        s.flag[1] = true;
    }
    // If only slot 0 was a known point, the remaining one moves down to slot 0: flags {true, true}
    // become {false, true} above and {true, false} here. The coordinates are exchanged through a
    // temporary, because each copy overwrites its target.
    if (held && s.flag[1] && !s.flag[0]) {
        TemporaryPoint3 swap(&mk);
        if (CONSTRUCTION_FAILS(c, static_cast<bool>(swap), "ip != 0")) {
            failed = true;
            return false;
        }
        if (mk.CopyPoint3(s.point[0], swap.get()) < 0 || mk.CopyPoint3(s.point[1], s.point[0]) < 0
            || mk.CopyPoint3(swap.get(), s.point[1]) < 0)
            return false;
        s.flag[0] = true;
        s.flag[1] = false;
    }
    return true;
}

} // namespace

// A count of 1 flags slot 0 and 2 flags both; zero, negative or larger counts flag none, so a
// kernel failure code can be passed in directly. The raw count stays in s.n, where the tangent
// rule reads it.
void flagFirst(Slots& s, int n)
{
    s.n = n;
    for (int k = 0; k < 2; ++k)
        s.flag[k] = (n == 1 || n == 2) && k < n;
}

int operatePair(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc, const PairSteps& steps,
                sDEObject* first, sDEObject* second,
                const std::function<Computed(const DEMathKernel&, Slots&)>& compute)
{
    Slots s;
    // A missing output point ends the run with 0 before any state is changed.
    for (int k = 0; k < 2; ++k)
        if (!(s.out[k] = DELookupAttributeElement(relation, id::out_points, k, 0, id::point3)))
            return 0;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    bool failed = false;
    // These are the output points' own handles, so whatever is written through the slots lands in
    // the outputs directly.
    bool ok = (s.point[0] = kernelHandle<sMKPoint3>(s.out[0])) && (s.point[1] = kernelHandle<sMKPoint3>(s.out[1]));
    if (ok) {
        Computed computed = compute(*mk, s);
        // Only Computed::failed turns into -1, leaving the defined states untouched. Any other
        // unflagged result is an ordinary outcome: both points become undefined and the message
        // still goes on to baseProc.
        failed = computed == Computed::failed;
        ok = computed == Computed::flagged;
    }
    if (ok && steps.knownPoints)
        ok = finish(*mk, c, steps, first, second, s, failed);
    if (failed)
        return -1;
    if (!ok)
        s.flag[0] = s.flag[1] = false;
    // Both states are set before either point's observers are notified, so an observer reacting to
    // the first does not meet an outdated state on the second.
    for (int k = 0; k < 2; ++k)
        DESetObjectStateBits(s.out[k], DE_STATE_DEFINED, s.flag[k] ? DE_STATE_DEFINED : 0);
    for (int k = 0; k < 2; ++k)
        if (CONSTRUCTION_FAILS(c, DENotifyObservers(s.out[k], 1) >= 0, "status >= 0"))
            return -1;
    return baseProc(relation, de::id::operate, data);
}

namespace {

// The flagged points of s whose parameter (parameterOf, into a Parameter) is not in the subset
// (isIn) lose their flag; false when a parameter cannot be found.
template <class Parameter, class ParameterOf, class IsIn>
bool keepIn(const DEMathKernel& mk, Slots& s, ParameterOf&& parameterOf, IsIn&& isIn)
{
    // A failure at slot 1 may come after slot 0 has been filtered, so after false the flags must
    // not be used.
    Parameter parameter(&mk);
    if (!parameter)
        return false;
    for (int k = 0; k < 2; ++k) {
        if (!s.flag[k])
            continue;
        if (parameterOf(s.point[k], parameter.get()) < 1)
            return false;
        int in = isIn(parameter.get());
        if (in < 0)
            return false;
        // The count in s.n is left alone: two solutions with one cut off by the subset must not
        // pass for a tangent.
        s.flag[k] = in > 0;
    }
    return true;
}

} // namespace

// Without a subset the whole line counts, so the flags stay as they are and the kernel is not
// asked.
bool keepInLineSubset(const DEMathKernel& mk, Slots& s, const DESubline3Info& line)
{
    return !line.subset
        || keepIn<TemporaryLineParameter3>(
               mk, s, [&](sMKPoint3* p, sMKLineParameter3* t) { return mk.GetParameterFromLinePoint3(p, line.line, t); },
               [&](sMKLineParameter3* t) { return mk.IsParameterInLineSubset3(t, line.line, line.subset); });
}

bool keepInConicSubset(const DEMathKernel& mk, Slots& s, const DESubconic3Info& conic)
{
    return !conic.subset
        || keepIn<TemporaryConicParameter3>(
               mk, s, [&](sMKPoint3* p, sMKConicParameter3* t) { return mk.GetParameterFromConicPoint3(p, conic.conic, t); },
               [&](sMKConicParameter3* t) { return mk.IsParameterInConicSubset3(t, conic.conic, conic.subset); });
}

namespace {

// The other relation of an is_output_incident_to question, of the same class; null when none.
// status is -1 for a missing record or element.
sDEObject* partner(const Class& c, void* data, sDEObject**& dobt, int& status)
{
    dobt = static_cast<sDEObject**>(data);
    status = 0;
    if (CONSTRUCTION_FAILS(c, dobt != nullptr, "dobt != 0") || CONSTRUCTION_FAILS(c, dobt[0] != nullptr, "dobt[0] != 0")
        || CONSTRUCTION_FAILS(c, dobt[1] != nullptr, "dobt[1] != 0")) {
        status = -1;
        return nullptr;
    }
    // A null partner with status 0 lets the caller answer "not the same" instead of reporting a
    // failure.
    if (DEIsA(dobt[1], id::point3) <= 0)
        return nullptr;
    sDEObject* other = DEGetControllingRelation(dobt[1]);
    return other && DEGetClass(other) == c.id ? other : nullptr;
}

} // namespace

// Two output points are the same if their relations share the inputs place by place and the points
// sit in the same slot; slot 0 here against slot 1 there gives 0.
int sameSlotInOrder(const Class& c, std::span<const Element> inputs, sDEObject* relation, void* data)
{
    sDEObject** dobt = nullptr;
    int status = 0;
    sDEObject* other = partner(c, data, dobt, status);
    if (!other)
        return status;
    for (const Element& e : inputs) {
        sDEObject* mine = input(relation, e.attribute, e.index, e.classId);
        if (!mine)
            return -1;
        // Only this relation's missing input is a failure; one missing in the other simply
        // differs.
        if (stored(other, e.attribute, e.index, e.classId) != mine)
            return 0;
    }
    for (int i = 0; i < 2; ++i)
        if (DEGetAttributeElement(relation, id::out_points, i) == dobt[0]
            && DEGetAttributeElement(other, id::out_points, i) == dobt[1])
            return 1;
    return 0;
}

int sameSlotOfCircles(const Class& c, sDEObject* relation, void* data)
{
    sDEObject** dobt = nullptr;
    int status = 0;
    sDEObject* other = partner(c, data, dobt, status);
    if (!other)
        return status;
    sDEObject* mine[2] = {input(relation, id::in_circles, 0), input(relation, id::in_circles, 1)};
    if (!mine[0] || !mine[1])
        return -1;
    sDEObject* theirs[2] = {stored(other, id::in_circles, 0), stored(other, id::in_circles, 1)};
    // Circles given in the opposite order number their points the other way round, so with a shift
    // of 1, slot 0 here answers to slot 1 there and slot 1 to slot 0.
    int shift = 0;
    if (theirs[0] == mine[0] && theirs[1] == mine[1])
        shift = 0;
    else if (theirs[0] == mine[1] && theirs[1] == mine[0])
        shift = 1;
    else
        return 0;
    for (int i = 0; i < 2; ++i) {
        if (DEGetAttributeElement(relation, id::out_points, i) != dobt[0])
            continue;
        sDEObject* e = DEGetAttributeElement(other, id::out_points, (i + shift) % 2);
        if (e == dobt[1])
            return 1;
        // If the counterpart is absent or undefined, the other relation's slot 0 is accepted
        // instead, which is where finish puts a sole remaining point.
        if ((!e || DECheckObjectStateBits(e, DE_STATE_DEFINED, DE_STATE_DEFINED) < 1)
            && DEGetAttributeElement(other, id::out_points, 0) == dobt[1])
            return 1;
    }
    return 0;
}

int completePair(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs,
                 sDEObject* firstPick, sDEObject* secondPick)
{
    std::vector<PickedInput> picked;
    for (const kind::Input& in : inputs)
        picked.push_back({in.attribute, std::vector<sDEObject*>(in.objects)});
    return completePair(c, pci, picked, firstPick, secondPick);
}

int completePair(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs,
                 sDEObject* firstPick, sDEObject* secondPick)
{
    sDEObject* relation = DECreateObject(c.id, pci->owner, nullptr);
    sDEObject* points[2] = {relation ? DECreateObject(id::point3, pci->owner, nullptr) : nullptr,
                            relation ? DECreateObject(id::point3, pci->owner, nullptr) : nullptr};
    // Until they are handed to pci->created the new objects belong to this function, so a partial
    // set is destroyed here, the points before their relation.
    if (!relation || !points[0] || !points[1]) {
        for (sDEObject* made : {points[0], points[1], relation})
            if (made)
                DEDestroyObject(made);
        return -1;
    }
    setInputs(relation, inputs);
    DESetAttribute(relation, id::out_points, 2, points);
    for (sDEObject* made : {relation, points[0], points[1]})
        handTo(pci->created, made);
    // Defined points the two picks already have in common are offered beside the new ones.
    if (pci->existing) {
        std::vector<sDEObject*> common;
        de::getCommonObjects(firstPick, secondPick, common);
        for (sDEObject* object : common)
            if (DEIsA(object, id::point3) > 0 && DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0)
                handTo(pci->existing, object);
    }
    return 2;
}

// Needs at least two picks in pci; their picking order is independent of how inputs is arranged.
int completePairOfPicks(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs)
{
    return completePair(c, pci, inputs, pci->input[0], pci->input[1]);
}

bool isCircle(sDEObject* object, DESubconic3Info& info)
{
    // For a conic that is not circular, info is still filled in although the answer is false.
    if (!object || DEProcessMessage(object, id::get_subconic3_info, &info) < 0)
        return false;
    return info.type == DE_CONIC_CIRCLE || info.type == DE_CONIC_CIRCULAR || info.arcType == 1;
}

bool isCircle(sDEObject* object)
{
    DESubconic3Info info{};
    return isCircle(object, info);
}

bool isCircleOrArc(sDEObject* object)
{
    return (DEIsA(object, id::conic3) > 0 || DEIsA(object, id::subconic3) > 0) && isCircle(object);
}

bool isSphere(sDEObject* object)
{
    DEQuadric3Info info{};
    return DEIsA(object, id::quadric3) > 0 && DEProcessMessage(object, id::get_quadric3_info, &info) >= 0
        && info.type == DE_QUADRIC_SPHERE;
}

// An object belongs to the result if it is one of the inputs or if one of the inputs reports it as
// incident.
int pairIsIncidentTo(const Class& c, sDEObject* relation, void* data)
{
    std::vector<Element> inputs;
    // An attribute with a count of 2 contributes two elements, indices 0 and 1.
    for (int i = 0; i < c.inputCount; ++i)
        for (int k = 0; k < c.inputs[i].count; ++k)
            inputs.push_back({c.inputs[i].attribute, k, 0});
    auto* x = static_cast<sDEObject*>(data);
    std::vector<sDEObject*> found;
    for (const Element& e : inputs) {
        sDEObject* in = input(relation, e.attribute, e.index, e.classId);
        if (!in)
            return -1;
        if (in == x)
            return 1;
        found.push_back(in);
    }
    for (sDEObject* in : found) {
        int answer = DEProcessMessage(in, de::id::is_incident_to, x);
        // The first failing input ends the search, even if a later one would have said yes.
        if (answer < 0)
            return c.id == id::points_by_three_surfaces3 ? -1 : answer;
        // Surfaces hold their points on any positive answer.
        if (answer == 1 || (answer > 0 && c.id == id::points_by_three_surfaces3))
            return 1;
    }
    return 0;
}

} // namespace g3::construction
