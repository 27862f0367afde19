// trace_of_object3: the relation that makes a trace follow an object. Each recomputation pushes a
// snapshot of the traced object into the trace: always without a controlling number, otherwise
// only while the number's absolute value is within the threshold (0.1 unless the document says
// otherwise, read once from its default member and then kept). It is also the trace tool's class.
#include "de/de-barrier.h"
#include "de/de-geometry-records.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace g3 {

namespace {

// Feeds a trace from an object, optionally gated by a number, and builds that pair from the user's
// picks. processConstructorInput checks the picks and makeTrace creates and links the relation and
// trace; from then on operate pushes snapshots and sets whether the trace is defined. The Rep
// holds only the gate's threshold, which comes from a parsed element or the document's default and
// is written back by serializeElements. dispatch routes the messages, and most handlers finish by
// calling baseProc.
struct Rep {
    // True once the threshold came from the document. While false, operate keeps looking for the
    // default member and serializeElements writes no threshold.
    bool thresholdSet;
    double threshold;
};

// The procedure the handlers pass messages on to. It is null until registration, which hands it to
// registerKind.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::trace_of_object3;
constexpr double defaultThreshold = 0.1;
constexpr int constructorFlags = 0x501;
// get_real_status leaves this when the number does not answer.
constexpr int noStatus = 2;

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, classId));
}

bool isTraceable(sDEObject* object)
{
    return object && DEProcessMessage(object, id::query_trace3_source, nullptr) == 1;
}

// A real whose status is 0: a number that may control a trace.
bool isUsableReal(sDEObject* object)
{
    if (!object || DEIsA(object, de::id::real) <= 0)
        return false;
    // Starting from noStatus rather than 0 keeps a number that ignores the message from passing as
    // usable.
    int status = noStatus;
    DEProcessMessage(object, de::id::get_real_status, &status);
    return status == 0;
}

// Looks in the topmost owner, so the member is shared by all relations under it. Null when the
// name has no positive index.
sDEObject* member(sDEObject* relation, const wchar_t* name)
{
    const int nameId = DEGetStringIndex(name, 0);
    return nameId > 0 ? DEGetMemberByID(DEGetTopOwner(relation), nameId) : nullptr;
}

// The value of a defined number with a kernel value and status 0; false otherwise.
bool numberValue(const DEMathKernel& mk, sDEObject* r, double& value)
{
    if (!kind::isDefined(r))
        return false;
    sMKReal* handle = nullptr;
    if (DEProcessMessage(r, de::id::get_kernel_handle, &handle) != 1 || !handle)
        return false;
    int status = noStatus;
    DEProcessMessage(r, de::id::get_real_status, &status);
    return status == 0 && mk.GetRealDoubleValue(handle, &value) >= 0;
}

// Rep owns no memory, so plain assignment is a full copy; thresholdSet travels along, and a copy
// of a set threshold does not go back to the default.
int copyFrom(sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(relation);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr && from != nullptr, "xrep != 0"))
        return -1;
    *rep = *from;
    return baseProc(relation, de::id::copy_from, data);
}

// Starts with a usable threshold but leaves it unset, so the document's default can still replace
// it.
int createRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = Rep{false, defaultThreshold};
    return baseProc(relation, de::id::create_rep, data);
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* t = DELookupAttributeElement(relation, id::out_trace, 0, 0, 0);
    if (!t)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    sDEObject* o = DELookupAttributeElement(relation, id::in_object, 0, 0, 0);
    bool defined = false;
    if (isTraceable(o)) {
        sDEObject* r = DELookupAttributeElement(relation, id::in_real, 0, 0, de::id::real);
        if (!r) {
            defined = DEProcessMessage(t, id::push_object_in_trace3, o) >= 0;
        } else {
            Rep* rep = repOf(relation);
            if (G3_FAILS(rep != nullptr, "rep != 0"))
                return -1;
            double fromDocument = 0;
            // The default is looked up only when a number controls the trace. If the member is
            // missing or gives no value, the present threshold is used and the next recomputation
            // looks again. A negative default counts by its absolute value.
            if (!rep->thresholdSet)
                if (sDEObject* m = member(relation, L"trace_of_object3_threshold_default");
                    m && DEProcessMessage(m, de::id::get_double_value, &fromDocument) == 1) {
                    rep->threshold = std::abs(fromDocument);
                    rep->thresholdSet = true;
                }
            double v = 0;
            // With threshold 0.1, a value of -0.05 pushes a snapshot and 0.3 does not. A closed
            // gate, or a number without a value, still leaves the trace defined, so what it has
            // recorded stays visible; here only a failed push makes it undefined.
            defined = !(numberValue(*mk, r, v) && std::abs(v) <= rep->threshold)
                      || DEProcessMessage(t, id::push_object_in_trace3, o) >= 0;
        }
    }
    // Set after the push, so observers are notified with both the new snapshot and the new state
    // in place. An untraceable object arrives here with defined still false.
    DESetObjectStateBits(t, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    if (G3_FAILS(DENotifyObservers(t, 1) >= 0, "status >= 0"))
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::threshold)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    double value = 0;
    // Unreadable or negative text is ignored: the element still counts as handled and the earlier
    // threshold stays. An accepted value sets thresholdSet, which stops operate from overwriting
    // it with the default.
    if (element->text && DEParseDouble(element->text, nullptr, &value) == 1 && value >= 0) {
        rep->threshold = value;
        rep->thresholdSet = true;
    }
    return 1;
}

int serializeElements(sDEObject* relation, void* data)
{
    auto [parent, rep] = kind::recordAndRep<sDETreeRep, repOf>(relation, data, "value != 0");
    if (!rep)
        return -1;
    // A threshold that was never set is left out, so a reopened document looks up its default
    // again instead of fixing the built-in value.
    if (rep->thresholdSet && DELookupAttributeElement(relation, id::in_real, 0, 0, de::id::real)) {
        Written written = appendFixedElement(parent, id::threshold, rep->threshold, 8);
        if (G3_FAILS(written != Written::notFinite, "value is finite") || G3_FAILS(written != Written::noElement, "ve != 0"))
            return -1;
    }
    return baseProc(relation, de::id::serialize_elements, data);
}

// The same object traced under the same number (or both without one).
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* o = static_cast<sDEObject*>(data);
    if (!o)
        return 0;
    // The candidate is judged by the relation that controls it, so what is compared is how two
    // traces were made, not their snapshots.
    sDEObject* other = DEGetControllingRelation(o);
    if (!other || DEIsA(other, classId) <= 0)
        return 0;
    sDEObject* object = DELookupAttributeElement(relation, id::in_object, 0, 0, 0);
    // Two relations that both lack an object do not match, whereas two that both lack a number do,
    // because the comparison below accepts null with null.
    if (!object || object != DELookupAttributeElement(other, id::in_object, 0, 0, 0))
        return 0;
    return DELookupAttributeElement(relation, id::in_real, 0, 0, 0) == DELookupAttributeElement(other, id::in_real, 0, 0, 0)
               ? 1
               : 0;
}

int getTextField(sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    // Only the description is worded here; a request for another field, or one without a name,
    // goes to the base.
    if (!gtf->name || std::wcscmp(gtf->name, L"desc") != 0)
        return baseProc(relation, de::id::get_text_field, data);
    sDEObject* r = DELookupAttributeElement(relation, id::in_real, 0, 0, 0);
    std::wstring text;
    de::appendStringValue(relation, r ? L"toon3_description_string" : L"too3_description_string", text);
    de::setDescriptionStringArg(text, 0, DELookupAttributeElement(relation, id::in_object, 0, 0, 0));
    if (r)
        de::setDescriptionStringArg(text, 1, r);
    kind::write(gtf->out, text);
    return 1;
}

void handTo(sDEObjectStream* stream, sDEObject* object)
{
    if (stream && stream->process)
        stream->process(stream->data, object);
}

// The relation and its trace, recording the pick object (as picked) under the number pick (may be
// null).
int makeTrace(DEProcessConstructorInput& pci, sDEObject* object, sDEObject* number)
{
    sDEObject* relation = DECreateObject(classId, pci.owner, nullptr);
    sDEObject* t = relation ? DECreateObject(id::trace3, pci.owner, nullptr) : nullptr;
    if (!t) {
        // The trace failed after the relation was made, so the relation is destroyed rather than
        // left without an output.
        if (relation)
            DEDestroyObject(relation);
        return -1;
    }
    DESetAttribute(relation, id::in_object, 1, &object);
    // A count of 0 leaves the attribute empty, which operate takes as permission to record at
    // every recomputation.
    DESetAttribute(relation, id::in_real, number ? 1 : 0, number ? &number : nullptr);
    DESetAttribute(relation, id::out_trace, 1, &t);
    handTo(pci.created, relation);
    handTo(pci.created, t);
    // Binds the trace to the object's class and prepares its ring before the first push, which
    // fails for an object of another class.
    DEProcessMessage(t, id::initialize_classid_trace3, object);
    return 2;
}

bool isPickable(sDEObject* o)
{
    return o && DEGetID(o) < 0;
}

// Answers 2 once the relation and trace exist, 1 while another input is wanted, 0 for unsuitable
// input and -1 on failure. Tests run on the dereferenced objects, but the picked ones are passed
// on.
int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (G3_FAILS(pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    switch (pci->nInput) {
    case 0:
        pci->prompt = classId;
        return 1;
    case 1: {
        sDEObject* p = pci->input ? pci->input[0] : nullptr;
        sDEObject* o = p ? DEDereference(p) : nullptr;
        if (!isPickable(o))
            return 0;
        // Tested before the number case, so an object that is both traceable and a usable number
        // is traced at once instead of becoming a control.
        if (isTraceable(o)) {
            pci->prompt = DEGetStringIndex(L"too3_trace_of_x_string", 0);
            return makeTrace(*pci, p, nullptr);
        }
        if (isUsableReal(o)) {
            pci->prompt = DEGetStringIndex(L"too3_trace_controlled_by_x_string", 0);
            return 1;
        }
        return 0;
    }
    case 2: {
        sDEObject* p0 = pci->input ? pci->input[0] : nullptr;
        sDEObject* p1 = pci->input ? pci->input[1] : nullptr;
        if (!p0 || !p1)
            return 0;
        sDEObject* r = DEDereference(p0);
        sDEObject* o = DEDereference(p1);
        if (!isPickable(o) || !isUsableReal(r) || !isTraceable(o))
            return 0;
        pci->prompt = DEGetStringIndex(L"too3_of_x_string", 0);
        // The number is picked first and the object second, the reverse of makeTrace's parameters.
        return makeTrace(*pci, p1, p0);
    }
    default:
        return 0;
    }
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(relation, data);
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_trace);
        DELinkInputAttribute(relation, id::in_object);
        DELinkInputAttribute(relation, id::in_real);
        return baseProc(relation, messageId, data);
    case de::id::create_rep:
        return createRep(relation, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::parse_element:
        return parseElement(relation, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        const bool own = qaa->attribute == id::in_object || qaa->attribute == id::in_real || qaa->attribute == id::out_trace;
        // One object per attribute is accepted here; other counts, such as an empty in_real, are
        // left to the base.
        return own && qaa->count == 1 ? 1 : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::get_text_field:
        return getTextField(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructorFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerTraceOfObject3Class()
{
    // sizeof(Rep) must match the type repOf casts to, since both refer to the block kept under
    // classId.
    return kind::registerKind(classId, de::id::object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
