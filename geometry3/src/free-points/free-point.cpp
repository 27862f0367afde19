/*
 * Answers the messages that points bound to a support handle alike, with onSupport as the hub: it
 * routes each message through the function table of the class and passes unrecognised ones to
 * baseProc. Creation makes the relation and sends it set_position_from_pick_vector, which comes
 * back through the table's placeByRay. A drag step calls the same function and then schedules the
 * relation, whose operate step reports through publish. Nothing is kept here between calls.
 */
#include "free-points/free-point.h"

#include "constructions/construction.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "kinds/implicit-objects.h"
#include "kinds/kind-protocol.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace g3::free_point {

const DEMathKernel* kernel()
{
    // A missing kernel is reported here, so callers need only test for null and return their own
    // failure value.
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return G3_FAILS(mk != nullptr, "mk != 0") ? nullptr : mk;
}

bool carriesRay(const DEPickVector* pv)
{
    // The order matters: a null vector is never read, and origin and direction count only when
    // hasRay is set.
    return pv && pv->hasRay && areFinite(pv->origin, 3) && areFinite(pv->direction, 3);
}

bool isRayParameterInRange(const sMKPickingRay& ray)
{
    // Both ends are included. With a direction of length 2, the limit of 1000 lies 2000 units from
    // the origin. A NaN depth fails both comparisons and is out of range.
    return ray.depth >= 0 && ray.depth <= farthestRayParameter;
}

bool areFinite(const double* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

namespace {

void appendTo(void* data, const wchar_t* text, int length)
{
    // The stream may deliver its text in pieces, so this appends; the explicit length means no
    // terminator is needed.
    static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

// The support's type name ("line3", "segment3" ...), asked of whom answers first.
int supportType(sDEObject* support, bool askRelationFirst, std::wstring& type)
{
    sDEOutStream toType{appendTo, &type};
    DEGetTextField request{};
    request.name = L"type";
    request.out = &toType;
    // Starting at 0 makes the support itself be asked when the relation is not wanted or does not
    // exist.
    int answer = 0;
    if (askRelationFirst)
        if (sDEObject* relation = DEGetControllingRelation(support))
            answer = DEProcessMessage(relation, de::id::get_text_field, &request);
    if (answer < 1) {
        // A relation that gave no answer may still have written something, which would otherwise
        // end up in front of the support's type.
        type.clear();
        answer = DEProcessMessage(support, de::id::get_text_field, &request);
    }
    return answer;
}

} // namespace

int getTextField(sDEObject* relation, DEGetTextField* gtf, const wchar_t* descKey, sDEObject* storedSupport,
                 bool usable, bool askRelationFirst)
{
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    // Answered before usable is looked at, so a point on an unusable support still has a
    // description.
    if (gtf->name && std::wcscmp(gtf->name, L"desc") == 0) {
        std::wstring text;
        de::appendStringValue(relation, descKey, text);
        de::setDescriptionStringArg(text, 0, storedSupport);
        kind::write(gtf->out, text);
        return 1;
    }
    // -2 keeps an unknown field apart from failure (-1) and from no text (0); onSupport turns it
    // into a call of the base proc.
    if (!gtf->name || std::wcscmp(gtf->name, L"implicit_def") != 0)
        return -2;
    if (!usable)
        return 0;
    std::wstring key = L"free_point_on_";
    std::wstring type;
    int answer = supportType(DEDereference(storedSupport), askRelationFirst, type);
    if (answer < 1)
        return answer;
    // For the type "segment3" the key becomes "free_point_on_segment3_implicit_string".
    key += type + L"_implicit_string";
    std::wstring out;
    if (!de::appendStringValue(relation, key.c_str(), out))
        return 0;
    kind::write(gtf->out, out);
    return 1;
}

int processConstructorInput(DEProcessConstructorInput* pci, int classId, int supportAttribute,
                            const wchar_t* promptKey, bool (*accepts)(sDEObject* picked))
{
    if (G3_FAILS(pci != nullptr, "pci != 0"))
        return -1;
    // Cleared ahead of the early returns, so that a refused step leaves no earlier prompt
    // standing.
    pci->prompt = 0;
    DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    // Even the first step, which uses no ray yet, is refused without a finite one.
    if (!carriesRay(pv))
        return 0;
    if (pci->nInput == 0) {
        pci->prompt = classId;
        return 1;
    }
    if (pci->nInput != 1 || !pci->input || !accepts(pci->input[0]))
        return 0;
    pci->prompt = construction::promptOf(promptKey);
    kind::Made made = kind::makeRelation(pci->owner, classId, {{supportAttribute, {pci->input[0]}}}, id::point3,
                                         id::out_point);
    if (!made.relation)
        return -1;
    // Both objects are handed over before the placing, so they are already in the created stream
    // when a failed placing answers -1.
    construction::handTo(pci->created, made.relation);
    construction::handTo(pci->created, made.output);
    if (G3_FAILS(DEProcessMessage(made.relation, de::id::set_position_from_pick_vector, pv) >= 0, "status >= 0"))
        return -1;
    return 2;
}

int queryFreeTranslate(sDEObject* relation, void* data, sDEObject* support,
                       bool (*constrain)(sDEObject* support, sDEObject* point, DEQueryFreeTranslate* q))
{
    auto* q = static_cast<DEQueryFreeTranslate*>(data);
    sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
    // Neither support nor point is checked here, so constrain must cope with null for both.
    return q && constrain(support, point, q) ? 1 : 0;
}

int areObjectsEquivalent(void* data)
{
    auto* pair = static_cast<sDEObject**>(data);
    if (G3_FAILS(pair != nullptr, "aoe != 0"))
        return -1;
    // Two nulls answer 0: an absent object is equivalent to nothing.
    return pair[0] && pair[0] == pair[1] ? 1 : 0;
}

int processManipulatorInput(sDEObject* relation, void* data, bool hasRep, PlaceByRay place, bool scheduleUnplaced)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (G3_FAILS(pmi != nullptr && pmi->event != nullptr, "pmi != 0"))
        return -1;
    if (G3_FAILS(hasRep, "rep != 0"))
        return -1;
    switch (pmi->event->kind) {
    case 4:
    case 6:
        return 1;
    case 5: {
        int placed = place(relation, pmi->event->pickVector);
        if (G3_FAILS(placed >= 0, "status >= 0"))
            return -1;
        // With scheduleUnplaced a miss recomputes the point, yet the step still answers 0.
        if (placed > 0 || scheduleUnplaced)
            DEScheduleOperate(relation);
        return placed > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

int setAffineDoubleCoordinates(sDEObject* relation, void* data, PlaceAt placeAt)
{
    auto* xyz = static_cast<const double*>(data);
    if (G3_FAILS(xyz != nullptr, "coords != 0"))
        return -1;
    // Refused rather than answered as done: the point did not move.
    if (!areFinite(xyz, 3))
        return 0;
    const double xyzw[4] = {xyz[0], xyz[1], xyz[2], 1};
    // Only a negative answer stops here; 0 from placeAt still schedules the relation and answers
    // 1.
    if (placeAt(relation, xyzw) < 0)
        return -1;
    DEScheduleOperate(relation);
    return 1;
}

int isIncidentTo(sDEObject* support, sDEObject* other)
{
    if (!other || !support)
        return -1;
    // Only an answer of exactly 1 counts, so a support that fails the message reads as not
    // incident.
    return other == support || DEProcessMessage(support, de::id::is_incident_to, other) == 1 ? 1 : 0;
}

int publish(sDEObject* point, bool defined)
{
    // The bit is written before the observers are told, so one that reads the point sees the new
    // state. They are told of an undefined point too.
    DESetObjectStateBits(point, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    return G3_FAILS(DENotifyObservers(point, 1) >= 0, "status >= 0") ? -1 : 0;
}

int onSupport(const OnSupport& point, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    // Through dispatchOnSupport, the record's life cycle, operate and the parameter elements are
    // dealt with earlier and do not arrive here.
    switch (messageId) {
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_point);
        DELinkInputAttribute(relation, point.supportAttribute);
        return baseProc(relation, messageId, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        // A count other than 1 is not refused here but left to the base.
        return (qaa->attribute == id::out_point || qaa->attribute == point.supportAttribute) && qaa->count == 1
            ? 1
            : baseProc(relation, messageId, data);
    }
    case de::id::is_incident_to:
        // Without a support this answers -1; a class wanting another answer must catch the message
        // before handing over.
        return isIncidentTo(point.support(relation), static_cast<sDEObject*>(data));
    case de::id::get_text_field: {
        sDEObject* support = point.support(relation);
        const bool usable = point.usable ? point.usable(support) : support != nullptr;
        // The description names the element as stored in the attribute, while usable was judged on
        // what point.support returned.
        int answer = getTextField(relation, static_cast<DEGetTextField*>(data), L"fpox3_description_string",
                                  DEGetAttributeElement(relation, point.supportAttribute, 0), usable,
                                  point.askRelationFirst);
        return answer == -2 ? baseProc(relation, messageId, data) : answer;
    }
    case de::id::process_constructor_input:
        return processConstructorInput(static_cast<DEProcessConstructorInput*>(data), point.classId,
                                       point.supportAttribute, point.promptKey, point.accepts);
    case de::id::process_manipulator_input:
        return processManipulatorInput(relation, data, DEGetRep(relation, point.classId) != nullptr, point.placeByRay,
                                       point.scheduleUnplaced);
    case de::id::get_constructor_flags:
        return constructorFlags;
    case de::id::get_manipulation_flags:
        return manipulationFlags;
    case de::id::set_position_from_coordinates:
        return point.placeAt ? point.placeAt(relation, static_cast<const double*>(data))
                             : baseProc(relation, messageId, data);
    case de::id::set_position_from_pick_vector:
        // Places without scheduling a recomputation, unlike the drag step above.
        return point.placeByRay(relation, static_cast<const DEPickVector*>(data));
    case de::id::are_objects_equivalent:
        return areObjectsEquivalent(data);
    case id::query_accept_locked_bit:
        return 1;
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace g3::free_point
