/*
 * Answers the engine's messages for a relation that makes one element of a support into an output
 * object; the class record supplies the attributes, rep length and text form. dispatch asks
 * protocol first, then the class's Behaviour, then the base proc. Picks and edge coordinates share
 * a pattern: check the arguments, kernel, rep and support, let the kernel put its find in a
 * temporary Rep, and change the relation's own rep only once the outcome is known. Operating later
 * reads that rep, so the stored number is what ties the output to the support.
 */
#include "sub-objects/sub-object.h"

#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/position-text.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <cwchar>
#include <vector>

namespace g3::sub_object {

// True means the condition did not hold, so callers leave on true. The line is passed in so that
// the report names the place of the check, not this function.
bool fails(const Class& c, bool condition, int line, const char* text)
{
    return DEFailsHere(condition ? 1 : 0, c.source, line, text) != 0;
}

bool registerClass(const Class& c, DEMessageProc proc, DEMessageProc& baseProc)
{
    // Set before the class is registered, because dispatch hands this proc the messages it does
    // not answer itself.
    baseProc = DEGetClassMessageProc(de::id::object);
    if (SUB_OBJECT_FAILS(c, baseProc != nullptr, "baseProc != 0"))
        return false;
    // The rep is sized by the class's words, not by sizeof(Rep): one word gives 4 bytes, two give
    // 8. Code that holds a Rep pointer from the engine must therefore not touch words[1] of a
    // one-word class.
    return DERegisterClass(c.id, de::id::object, c.words * int(sizeof(std::int32_t)), proc) > 0;
}

Rep* repOf(const Class& c, sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, c.id));
}

sDEObject* supportOf(const Class& c, sDEObject* relation, bool anyClass)
{
    // A class of 0 lifts the restriction to the support class, which the incidence test of edges
    // and faces uses.
    return DELookupAttributeElement(relation, c.supportAttribute, 0, 1, anyClass ? 0 : c.supportClass);
}

sDEObject* outputOf(const Class& c, sDEObject* relation)
{
    return DELookupAttributeElement(relation, c.outputAttribute, 0, 0, c.outputClass);
}

const DEMathKernel* kernel(const Class& c)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return SUB_OBJECT_FAILS(c, mk != nullptr, "mk != 0") ? nullptr : mk;
}

void forget(const Class& c, Rep& rep)
{
    // Stops at the class's words, since a one-word rep ends after words[0].
    for (int i = 0; i < c.words; ++i)
        rep.words[i] = -1;
}

void copyWords(const Class& c, const Rep& from, Rep& to)
{
    for (int i = 0; i < c.words; ++i)
        to.words[i] = from.words[i];
}

bool sameElement(const Class& c, const Rep& a, const Rep& b)
{
    // The second word is read only for two-word classes. Two reps with nothing chosen compare
    // equal, as both hold -1.
    return a.words[0] == b.words[0] && (c.words < 2 || a.words[1] == b.words[1]);
}

std::wstring positionText(const Class& c, const Rep& rep)
{
    switch (c.position) {
    case PositionText::pair:
        // A pair with nothing chosen is written as "(-1,-1)", as no form treats -1 specially.
        return L"(" + std::to_wstring(rep.words[0]) + L"," + std::to_wstring(rep.words[1]) + L")";
    case PositionText::parenthesized:
        return L"(" + std::to_wstring(rep.words[0]) + L")";
    case PositionText::bare:
        break;
    }
    return std::to_wstring(rep.words[0]);
}

int parsePosition(const Class& c, const wchar_t* text, Rep& rep)
{
    switch (c.position) {
    case PositionText::pair:
        // The reader writes straight into the rep, so a text that breaks off after the first
        // number fails with that word already replaced.
        return readPositionPair(text, rep.words[0], rep.words[1]) ? 1 : -1;
    case PositionText::parenthesized:
        return readPositionIndex(text, rep.words[0]) ? 1 : -1;
    case PositionText::bare:
        break;
    }
    return readLeadingInt(text, rep.words[0]) ? 1 : -1;
}

namespace {

int parseElement(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (SUB_OBJECT_FAILS(c, element != nullptr, "element != 0"))
        return -1;
    // Other elements belong to the base proc; the position is consumed here and not passed on.
    if (element->id != id::position)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(c, relation);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
        return -1;
    return parsePosition(c, element->text, *rep);
}

int serializeElements(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (SUB_OBJECT_FAILS(c, parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(c, relation);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
        return -1;
    // The position is appended before the base proc adds its elements, so it precedes them in the
    // parent.
    if (SUB_OBJECT_FAILS(c, kind::appendTextElement(parent, id::position, positionText(c, *rep)) == Written::yes,
                         "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// The rep of an output's controlling relation of this class with a support; null otherwise.
struct Owner {
    Rep* rep;
    sDEObject* support;
};

std::optional<Owner> ownerOf(const Class& c, sDEObject* output)
{
    sDEObject* relation = output ? DEGetControllingRelation(output) : nullptr;
    // The class must match exactly; a relation of another class numbers its elements in its own
    // way, and its rep would not fit.
    if (!relation || DEGetClass(relation) != c.id)
        return std::nullopt;
    // Either member may still be null, and the callers test them before use.
    return Owner{repOf(c, relation), supportOf(c, relation)};
}

int areObjectsEquivalent(const Class& c, void* data)
{
    auto* objects = static_cast<sDEObject**>(data);
    if (SUB_OBJECT_FAILS(c, objects != nullptr, "aoe != 0"))
        return -1;
    std::optional<Owner> owners[2];
    for (int i = 0; i < 2; ++i) {
        owners[i] = ownerOf(c, objects[i]);
        // An output not controlled by this class is simply not equivalent (0), while a relation
        // without its rep is an error (-1). The first object is settled before the second is
        // looked at.
        if (!owners[i])
            return 0;
        if (!owners[i]->rep)
            return -1;
        if (!owners[i]->support)
            return 0;
    }
    // Outputs for elements (2,5) and (2,5) of one support answer 1; (2,5) and (2,6), or equal
    // numbers on two supports, answer 0.
    return owners[0]->support == owners[1]->support && sameElement(c, *owners[0]->rep, *owners[1]->rep) ? 1 : 0;
}

int copyFrom(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (SUB_OBJECT_FAILS(c, source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(c, relation);
    // Looked up with this class's id, so the source has to carry a rep of the same class.
    Rep* from = repOf(c, source);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0") || SUB_OBJECT_FAILS(c, from != nullptr, "xrep != 0"))
        return -1;
    copyWords(c, *from, *rep);
    return baseProc(relation, de::id::copy_from, data);
}

} // namespace

std::optional<int> protocol(const Class& c, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    // A returned number, 0 and -1 included, ends the message; only nullopt lets dispatch go on to
    // the Behaviour.
    switch (messageId) {
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, c.outputAttribute);
        DELinkInputAttribute(relation, c.supportAttribute);
        return baseProc(relation, messageId, data);
    case de::id::create_rep: {
        Rep* rep = repOf(c, relation);
        if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
            return -1;
        // Sets every word to -1 before the base proc runs, so a new relation does not start out
        // naming element 0.
        forget(c, *rep);
        return baseProc(relation, messageId, data);
    }
    case de::id::copy_from:
        // Without copying, dispatch finds no case for this message either and the base proc
        // answers alone, leaving the chosen element out of the copy made here.
        if (!c.copies)
            return std::nullopt;
        return copyFrom(c, baseProc, relation, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (SUB_OBJECT_FAILS(c, qaa != nullptr, "qaa != 0"))
            return -1;
        // Exactly one support and one output are accepted here; for other counts or attributes the
        // base proc decides.
        if ((qaa->attribute == c.supportAttribute || qaa->attribute == c.outputAttribute) && qaa->count == 1)
            return 1;
        return baseProc(relation, messageId, data);
    }
    case de::id::parse_element:
        return parseElement(c, baseProc, relation, data);
    case de::id::serialize_elements:
        return serializeElements(c, baseProc, relation, data);
    case de::id::get_support: {
        sDEObject* support = supportOf(c, relation);
        auto* gs = static_cast<DEGetSupport*>(data);
        if (!support || !gs)
            return 0;
        gs->support = support;
        return 1;
    }
    case de::id::are_objects_equivalent:
        return areObjectsEquivalent(c, data);
    default:
        return std::nullopt;
    }
}

int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    // Since protocol comes first, a Behaviour cannot override the messages protocol answers.
    if (std::optional<int> answer = protocol(c, baseProc, relation, messageId, data))
        return *answer;
    switch (messageId) {
    case de::id::operate:
        if (b.compute)
            return operate(c, baseProc, relation, data, b.compute);
        break;
    case de::id::set_position_from_pick_vector:
        if (b.setPositionFromPickVector)
            return b.setPositionFromPickVector(relation, static_cast<const DEPickVector*>(data));
        break;
    case de::id::set_position_from_coordinates:
        if (b.setPositionFromCoordinates)
            return b.setPositionFromCoordinates(relation, static_cast<const double*>(data));
        break;
    case de::id::is_incident_to:
        if (b.isIncidentTo)
            return b.isIncidentTo(relation, static_cast<sDEObject*>(data));
        break;
    case de::id::get_text_field:
        // A class's own textField wins over typeKey; with neither, the request goes to the base
        // proc.
        if (b.textField)
            return b.textField(relation, data);
        if (b.typeKey)
            return getTextField(c, relation, data, b.typeKey, c.descriptionKey);
        break;
    case de::id::get_constructor_flags:
        if (b.constructorFlags)
            return b.constructorFlags;
        break;
    default:
        break;
    }
    return baseProc(relation, messageId, data);
}

int getTextField(const Class& c, sDEObject* relation, void* data, const wchar_t* typeKey, const wchar_t* descriptionKey)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (SUB_OBJECT_FAILS(c, gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    Rep* rep = repOf(c, relation);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
        return -1;
    if (!gtf->name)
        return 0;
    if (std::wcscmp(gtf->name, L"type") == 0) {
        kind::write(gtf->out, typeKey);
        return 1;
    }
    if (std::wcscmp(gtf->name, L"desc") != 0)
        return 0;
    std::wstring key = descriptionKey;
    // A prefix "x" with the key "eopn3_description_string" looks up "x_eopn3_description_string".
    if (gtf->prefix)
        key = std::wstring(gtf->prefix) + L"_" + key;
    std::wstring text;
    de::appendStringValue(relation, key.c_str(), text);
    de::setDescriptionStringArg(text, 0, DEGetAttributeElement(relation, c.supportAttribute, 0));
    // Argument 0 is the support, so rep words start at 1: edge (2,5) of a net fills argument 1
    // with 2 and argument 2 with 5.
    for (int i = 0; i < c.describedWords; ++i)
        de::setStringArg(text, i + 1, std::to_wstring(rep->words[i]));
    kind::write(gtf->out, text);
    return 1;
}

PickStart startPick(const Class& c, sDEObject* relation, const DEPickVector* pv)
{
    if (!pv || !pv->hasRay)
        return {std::nullopt, 0};
    // The kernel is checked before the support, so a missing kernel answers -1 even when there is
    // no support. None of these early exits changes the rep.
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return {std::nullopt, -1};
    sDEObject* support = supportOf(c, relation);
    if (!support)
        return {std::nullopt, 0};
    Rep* rep = repOf(c, relation);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
        return {std::nullopt, -1};
    return {Picking{mk, support, rep, de::pickingRay(pv)}, 0};
}

CoordinatesStart startCoordinates(const Class& c, sDEObject* relation, bool given)
{
    if (SUB_OBJECT_FAILS(c, given, "x != 0"))
        return {nullptr, nullptr, -1};
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return {nullptr, nullptr, -1};
    // The support may be null here with answer 0, so callers test the support and not the kernel
    // to know whether to go on.
    return {mk, supportOf(c, relation), 0};
}

int keepPick(const Class& c, Rep& rep, int status, const sMKPickingRay& ray, bool refusesBehindEye, Rep found)
{
    if (SUB_OBJECT_FAILS(c, status >= 0, "status >= 0"))
        return -1;
    // The depth is read after the kernel's pick. With status 1 and depth -0.5 a vertex is
    // forgotten and answers 0, while an edge or face is still stored.
    if (status > 0 && (!refusesBehindEye || ray.depth >= 0.0)) {
        copyWords(c, found, rep);
        return 1;
    }
    forget(c, rep);
    return 0;
}

namespace {

// The pick of an element of the support: pick(p, found) answers the kernel's status with the
// element in found, or kInfoFailed after a report.
template <class Pick>
int pickElement(const Class& c, sDEObject* relation, const DEPickVector* pv, NetElement kind, Pick&& pick)
{
    PickStart start = startPick(c, relation, pv);
    if (!start.picking)
        return start.answer;
    Picking& p = *start.picking;
    // Starts at -1 in both words, so a pick that fills only the first leaves no stray value in the
    // second.
    Rep found{{-1, -1}};
    const int status = pick(p, found);
    // kInfoFailed is caught before keepPick, which would take it for a negative kernel status and
    // report the same failure again.
    return status == kInfoFailed ? -1 : keepPick(c, *p.rep, status, p.ray, kind == netVertex, found);
}

} // namespace

int pickNetElement(const Class& c, sDEObject* relation, const DEPickVector* pv, NetElement kind)
{
    return pickElement(c, relation, pv, kind, [&](Picking& p, Rep& found) {
        DEPolynet3Info info{};
        if (SUB_OBJECT_FAILS(c, DEProcessMessage(p.support, id::get_polynet3_info, &info) >= 0, "status >= 0"))
            return kInfoFailed;
        sMKNetElement element{-1, -1};
        const int status = p.mk->PickNetElement3(info.handle, kind, &p.ray, &element);
        // Both numbers are handed on whatever the class; copyWords then keeps just the face for a
        // one-word class such as face_of_polynet3.
        found = {{element.face, element.element}};
        return status;
    });
}

int pickSubplaneElement(const Class& c, sDEObject* relation, const DEPickVector* pv, NetElement kind)
{
    return pickElement(c, relation, pv, kind, [&](Picking& p, Rep& found) {
        DESubplane3Info info{};
        if (SUB_OBJECT_FAILS(c, DEProcessMessage(p.support, id::get_subplane3_info, &info) >= 0, "status >= 0"))
            return kInfoFailed;
        return p.mk->PickSubplaneElement3(info.plane, info.subset, kind, &p.ray, &found.words[0]);
    });
}

bool placePoint(const Class& c, const DEMathKernel& mk, const double* xyzw, sMKPoint3* point, const char* text)
{
    if (SUB_OBJECT_FAILS(c, point != nullptr, "pt != 0"))
        return false;
    // Calls fails directly because SUB_OBJECT_FAILS joins its text to a literal and cannot take a
    // pointer.
    return !fails(c, mk.SetPointDoubleCoordinates3(xyzw, point) >= 0, __LINE__, text);
}

sMKPoint3* pointOf(sDEObject* output)
{
    return construction::kernelHandle<sMKPoint3>(output);
}

int edgeFromCoordinates(const Class& c, sDEObject* relation, const double* x, const char* argumentText,
                        const char* statusText,
                        int (*nearest)(const DEMathKernel& mk, sDEObject* support, const sMKPoint3* a,
                                       const sMKPoint3* b, Rep& found))
{
    if (fails(c, x != nullptr, __LINE__, argumentText))
        return -1;
    const DEMathKernel* mk = kernel(c);
    Rep* rep = repOf(c, relation);
    if (!mk || SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0"))
        return -1;
    sDEObject* support = supportOf(c, relation);
    // The support must also be defined, since nearest asks the kernel about its current geometry.
    if (!support || DECheckObjectStateBits(support, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
        return -1;
    TemporaryPoint3 a(mk);
    TemporaryPoint3 b(mk);
    if (!a.get() || !b.get())
        return -1;
    mk->SetPointDoubleCoordinates3(x, a.get());
    // The first point takes x[0] to x[3], the second x[4] to x[7], so the caller must supply eight
    // doubles.
    mk->SetPointDoubleCoordinates3(x + 4, b.get());
    Rep found{{-1, -1}};
    int status = nearest(*mk, support, a.get(), b.get(), found);
    // Already reported by nearest; it must leave here, or the next check would report it again and
    // answer 0 instead of -1.
    if (status == kInfoFailed)
        return -1;
    if (fails(c, status > 0, __LINE__, statusText))
        return 0;
    copyWords(c, found, *rep);
    // Storing the number does not touch the output; the scheduled operate recomputes it from the
    // new element.
    DEScheduleOperate(relation);
    return 1;
}

int setSegment(sDEObject* output, sMKPoint3* a, sMKPoint3* b)
{
    sMKPoint3* ends[2] = {a, b};
    // Line and subset stay null: the edge classes have the kernel write those in place before they
    // call this, so only the kind and the two ends are sent.
    DESubline3Info segment{nullptr, nullptr, DE_SUBLINE_SEGMENT, 0, 2, ends};
    return DEProcessMessage(output, id::set_subline3_info, &segment);
}

std::optional<int> vertexSupportAnswer(int answer)
{
    // A failure of the support ends a vertex's test with -1; an answer of 0 still lets the later
    // steps decide.
    if (answer < 0)
        return -1;
    if (answer == 1)
        return 1;
    return std::nullopt;
}

std::optional<int> partSupportAnswer(int answer)
{
    // Unlike for a vertex, a negative answer is not final here, and the test goes on to compare
    // elements.
    if (answer == 1)
        return 1;
    return std::nullopt;
}

std::optional<int> incidence(const Class& c, sDEObject* relation, sDEObject* other, bool anySupportClass,
                             std::optional<int> (*supportAnswers)(int), bool vertex)
{
    sDEObject* support = supportOf(c, relation, anySupportClass);
    if (!support)
        return -1;
    // Tested before the support is asked, so the support is not sent a question about itself.
    if (other == support)
        return 1;
    if (std::optional<int> answer = supportAnswers(DEProcessMessage(support, de::id::is_incident_to, other)))
        return answer;
    Rep* rep = repOf(c, relation);
    if (DEIsA(other, c.outputClass) > 0 && rep) {
        std::optional<Owner> owner = ownerOf(c, other);
        if (owner && owner->rep && owner->support == support) {
            if (sameElement(c, *owner->rep, *rep))
                return 1;
            // For a vertex another number on the same support settles it, even if the two points
            // coincide. Edges and faces fall through, and partIsIncidentTo turns the missing
            // answer into 0.
            if (vertex)
                return 0;
        }
    }
    return std::nullopt;
}

} // namespace g3::sub_object
