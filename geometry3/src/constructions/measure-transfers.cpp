/*
 * Shared work of the relations that lay off a number along a support, such as a line, a circle or
 * a ray, to get a point. The rep holds one flag, whether to travel backwards: completeTransfer
 * sets it from the Alt key, transferRep carries it through creation, copying, reading and writing,
 * and travelled applies it by negating the number. transferStep sorts the picks into number,
 * support and origin afresh on each call and makes the relation once they suffice. What differs
 * between the classes comes in through Class, TransferMessages and TransferPicks.
 */
#include "constructions/measure-transfers.h"

#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <vector>

namespace g3::construction {

// The flag is the first byte of the rep kept under the class's id. Null without such a rep, which
// callers must test; it is also used on other relations of the same class, when copying and when
// comparing.
unsigned char* invertOf(const Class& c, sDEObject* relation)
{
    return static_cast<unsigned char*>(DEGetRep(relation, c.id));
}

// The result is either value itself or the handle inside negated, so the caller must keep both
// alive while using it and must not destroy it separately. With the flag set, 2.5 comes back as
// -2.5 in negated and value stays unchanged. A missing rep counts as not inverted; null means the
// negation failed.
const sMKReal* travelled(const DEMathKernel& mk, const Class& c, sDEObject* relation, sMKReal* value,
                         TemporaryReal& negated)
{
    const unsigned char* invert = invertOf(c, relation);
    if (!invert || *invert == 0)
        return value;
    double v = 0;
    if (!negated || mk.GetRealDoubleValue(value, &v) < 0 || mk.SetRealDoubleValue(-v, negated.get()) < 0)
        return nullptr;
    return negated.get();
}

namespace {

// Both reps are checked before the flag is written, so a failed check leaves this relation
// unchanged and the base is not called.
int copyFrom(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (CONSTRUCTION_FAILS(c, source != nullptr, "xobject != 0"))
        return -1;
    unsigned char* invert = invertOf(c, relation);
    if (CONSTRUCTION_FAILS(c, invert != nullptr, "rep != 0"))
        return -1;
    const unsigned char* from = invertOf(c, source);
    if (CONSTRUCTION_FAILS(c, from != nullptr, "xrep != 0"))
        return -1;
    *invert = *from;
    return baseProc(relation, de::id::copy_from, data);
}

// "true" and "false" set the flag; any other word keeps it and is still taken.
Step parseInvert(const Class& c, sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
        return kind::failed;
    // An invert element without text goes to the base as well. A document that lacks the element
    // leaves the flag at the 0 set by create_rep.
    if (element->id != id::invert || !element->text)
        return kind::toBase;
    unsigned char* invert = invertOf(c, relation);
    if (CONSTRUCTION_FAILS(c, invert != nullptr, "rep != 0"))
        return kind::failed;
    if (DEParseWord(element->text, nullptr, L"true") > 0)
        *invert = 1;
    else if (DEParseWord(element->text, nullptr, L"false") > 0)
        *invert = 0;
    return {1, false};
}

int serializeInvert(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    const unsigned char* invert = invertOf(c, relation);
    if (CONSTRUCTION_FAILS(c, invert != nullptr, "rep != 0"))
        return -1;
    // Both values are written, not just the set flag, and the words must stay the ones parseInvert
    // recognises.
    sDETreeRep* element = DECreateTreeRep(id::invert, *invert ? L"true" : L"false");
    if (CONSTRUCTION_FAILS(c, element != nullptr, "ve != 0"))
        return -1;
    DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), element);
    return baseProc(relation, de::id::serialize_elements, data);
}

// Only a duplicate is reported: a point made by a relation of the class on the same support,
// number and origin, with the same flag. Without an origin (a ray or a vector) nothing is.
int isDuplicate(const Class& c, int supportAttribute, sDEObject* relation, sDEObject* x)
{
    if (!x)
        return -1;
    sDEObject* other = controllingRelationOf(x, id::point3, c.id);
    if (!other)
        return 0;
    for (int attribute : {supportAttribute, static_cast<int>(id::in_real), static_cast<int>(id::in_origin)})
        if (sameInput(relation, other, {attribute, 0, 0}) != 1)
            return 0;
    // Equal inputs with opposite flags travel opposite ways from the origin, so they are no
    // duplicates. Comparing the bytes directly works because this code stores only 0 or 1.
    const unsigned char* mine = invertOf(c, relation);
    const unsigned char* theirs = invertOf(c, other);
    return mine && theirs && *mine == *theirs ? 1 : 0;
}

} // namespace

Answer transferRep(const Class& c, const TransferMessages& m, DEMessageProc baseProc, sDEObject* relation, int messageId,
                   void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        if (unsigned char* invert = invertOf(c, relation))
            *invert = 0;
        return {true, baseProc(relation, messageId, data)};
    case de::id::copy_from:
        // Without copiesFlag the copy leaves this relation's own flag as it was.
        return {true, m.copiesFlag ? copyFrom(c, baseProc, relation, data) : baseProc(relation, messageId, data)};
    case de::id::parse_element:
        return {true, kind::answer(parseInvert(c, relation, data), baseProc, relation, messageId, data)};
    case de::id::serialize_elements:
        return {true, serializeInvert(c, baseProc, relation, data)};
    default:
        return {false, 0};
    }
}

int transferIsIncidentTo(const Class& c, const TransferMessages& m, sDEObject* relation, void* data)
{
    return isDuplicate(c, m.supportAttribute, relation, static_cast<sDEObject*>(data));
}

int transferTextField(const TransferMessages& m, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return kind::answer(m.describe(relation, data), baseProc, relation, de::id::get_text_field, data);
}

int transferPick(const TransferMessages& m, sDEObject*, void* data)
{
    return m.pick(static_cast<DEProcessConstructorInput*>(data));
}

namespace {

// Whether the current pick stands for an object the click would make (a crossing, a point on a
// surface) rather than one that exists.
bool currentPickIsImplicit(DEProcessConstructorInput* pci)
{
    // The pick index must lie within the entries of the pick vector before the implicit test is
    // asked. Without an event the pick counts as an existing object.
    const DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    return pv && pv->entries && pci->pickIndex >= 0 && pci->pickIndex < pv->n && de::isPickedObjectImplicit(pci);
}

// A pick keeps none when the scan in transferStep stops before giving it a role; the switch there
// refuses when the last pick has it.
enum class PickRole { none, number, support, origin };

int completeTransfer(const Class& c, DEProcessConstructorInput* pci, int numberAt, int supportAt, int originAt,
                     bool takesOrigin)
{
    // Relies on each class listing its support as the first input of its record.
    const int supportAttribute = c.inputs[0].attribute;
    sDEObject* number = pci->input[numberAt];
    sDEObject* support = pci->input[supportAt];
    kind::Made made = originAt >= 0
        ? kind::makeRelation(pci->owner, c.id,
                             {{id::in_real, {number}}, {supportAttribute, {support}}, {id::in_origin, {pci->input[originAt]}}},
                             c.outputKind, c.outputAttribute)
        : kind::makeRelation(pci->owner, c.id, {{id::in_real, {number}}, {supportAttribute, {support}}, {id::in_origin, {}}},
                             c.outputKind, c.outputAttribute);
    if (!made.relation)
        return -1;
    unsigned char* invert = invertOf(c, made.relation);
    // Nothing has been handed to the construction stream yet, so relation and output must be
    // destroyed here.
    if (CONSTRUCTION_FAILS(c, invert != nullptr, "rep != 0")) {
        kind::destroy(made);
        return -1;
    }
    // Only a whole line or a circle has two directions to choose from.
    *invert = takesOrigin && pci->event && (pci->event->modifiers & altKey) != 0 ? 1 : 0;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

} // namespace

// Answers -1 failed, 0 refused, 1 more picks needed, 2 made. Number, line, origin gives 1, 1, 2,
// while number and ray already give 2 at the second pick, since a ray takes no origin.
int transferStep(const Class& c, const TransferPicks& t, DEProcessConstructorInput* pci)
{
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    if (std::optional<int> early = opening(c, pci))
        return *early;
    const int n = pci->nInput;
    std::vector<PickRole> roles(n, PickRole::none);
    int numberAt = -1;
    int supportAt = -1;
    int originAt = -1;
    bool takesOrigin = false;
    bool examinedAll = true;
    for (int i = 0; i < n && examinedAll; ++i) {
        sDEObject* pick = pickAt(pci, i);
        // The number may come at any place, so it is tried first. Any other pick is tried as the
        // support until there is one, which means an origin can only follow its support.
        if (numberAt < 0 && DEIsA(pick, de::id::real) > 0) {
            if (!soundNumber(pick))
                return 0;
            numberAt = i;
            roles[i] = PickRole::number;
        } else if (supportAt < 0) {
            // Sets takesOrigin as well, which later picks depend on. Only the last pick can be the
            // current one, so the implicit test is limited to it.
            if (!t.support(pick, takesOrigin) || (i == n - 1 && currentPickIsImplicit(pci)))
                return 0;
            supportAt = i;
            roles[i] = PickRole::support;
        } else if (t.skipsAfterBoundedSupport && numberAt >= 0 && !takesOrigin) {
            // Stopping the scan leaves the last pick without a role, so the arrow is skipped and
            // the switch answers 0.
            examinedAll = false;
        } else if (originAt >= 0) {
            return 0;
        } else if (isPoint(pick) && t.onSupport(*mk, pick, pickAt(pci, supportAt))) {
            originAt = i;
            roles[i] = PickRole::origin;
        } else if (t.offSupportEnds) {
            examinedAll = false;
        } else {
            return 0;
        }
    }
    // The arrow needs no number: support and origin are enough to show the direction. Alt is read
    // as in completeTransfer, so the preview matches the flag that would be stored.
    if (examinedAll && takesOrigin && originAt >= 0 && pci->hover && pci->hints) {
        double from[3];
        double to[3];
        const bool alt = pci->event && (pci->event->modifiers & altKey) != 0;
        if (t.arrow(*mk, pickAt(pci, supportAt), pickAt(pci, originAt), alt, from, to))
            handArrow(pci->owner, pci->hints, from, to);
    }
    const PickRole last = roles[n - 1];
    const bool all = numberAt >= 0 && supportAt >= 0 && (originAt >= 0 || !takesOrigin);
    switch (n) {
    case 1:
        if (last == PickRole::none || last == PickRole::origin)
            return 0;
        pci->prompt = promptOf(last == PickRole::number ? L"pbrax3_measurement_transfer_of_x_string"
                                                    : L"pbrax3_measurement_transfer_on_x_string");
        return 1;
    case 2:
        if (last == PickRole::none)
            return 0;
        // The first pick was then the support, so the number is still to come.
        if (last == PickRole::origin) {
            pci->prompt = promptOf(L"pbrax3_with_x_as_origin_string");
            return 1;
        }
        pci->prompt = promptOf(last == PickRole::number ? L"pbrax3_of_x_string" : L"pbrax3_on_x_string");
        // One of the two picks is the number and the other the support, so both indices are set;
        // originAt is still -1.
        return takesOrigin ? 1 : completeTransfer(c, pci, numberAt, supportAt, originAt, takesOrigin);
    case 3:
        if (last != PickRole::number && last != PickRole::origin)
            return 0;
        pci->prompt = promptOf(last == PickRole::number ? L"pbrax3_of_x_string" : L"pbrax3_with_x_as_origin_string");
        // A support that takes no origin was complete with two picks, so a third is refused.
        return takesOrigin && all ? completeTransfer(c, pci, numberAt, supportAt, originAt, takesOrigin) : 0;
    default:
        return 0;
    }
}

void handArrow(sDEObject* owner, sDEObjectStream* hints, const double from[3], const double to[3])
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    // The relation starts without inputs; the two ends are attached only after both have been
    // placed.
    kind::Made made = kind::makeRelation(owner, id::vector_by_two_points3, {}, id::vector3, id::out_vector);
    sDEObject* ends[2] = {made.relation ? DECreateObject(id::point3, owner, nullptr) : nullptr,
                          made.relation ? DECreateObject(id::point3, owner, nullptr) : nullptr};
    bool placed = mk && ends[0] && ends[1];
    for (int i = 0; placed && i < 2; ++i) {
        const double* at = i == 0 ? from : to;
        // Homogeneous coordinates with weight 1: (1, 2, 3) becomes {1, 2, 3, 1}.
        const double xyzw[4] = {at[0], at[1], at[2], 1};
        sMKPoint3* p = kernelHandle<sMKPoint3>(ends[i]);
        placed = p && mk->SetPointDoubleCoordinates3(xyzw, p) >= 0;
    }
    // Until the hints receive them, the objects belong to this function. A missing kernel also
    // ends here, and the step simply goes on without an arrow.
    if (!placed) {
        for (sDEObject* end : ends)
            if (end)
                DEDestroyObject(end);
        kind::destroy(made);
        return;
    }
    // No relation computes these two points, so they have to be marked as defined by hand.
    for (sDEObject* end : ends)
        DESetObjectStateBits(end, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DESetAttribute(made.relation, id::in_origin, 1, &ends[0]);
    DESetAttribute(made.relation, id::in_end, 1, &ends[1]);
    handTo(hints, made.relation);
    handTo(hints, ends[0]);
    handTo(hints, ends[1]);
    handTo(hints, made.output);
}

} // namespace g3::construction
