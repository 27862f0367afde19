/*
 * Runs the measures whose number the measured object computes itself, each described by an Extent
 * record of messages, words and relation class. dispatch is the way in: it serves the computation
 * method's storage first, then lets the shared measure protocol answer, then handles computing,
 * comparing and picking, and leaves the rest to baseProc. The method lives in the relation's
 * MethodRep, from where compute passes it to the object. Picking and computing put the same target
 * query to the object.
 */
#include "measures/extent.h"

#include "de/de-streams.h"

#include <string>

namespace g3::extent {

namespace {

using namespace construction;
using namespace measure;

// The position in this table is the stored computationMethod. Writing indexes it and parsing
// assigns 0 and 1 to match, so reordering the words would change the meaning of saved relations.
constexpr const wchar_t* kMethods[] = {L"geometric", L"algebraic"};

const construction::Class& relationOf(const Extent& e)
{
    return e.measure.relation;
}

// Null means the failure has already been reported, so callers just return -1.
MethodRep* repOf(const Extent& e, sDEObject* relation)
{
    auto* rep = static_cast<MethodRep*>(DEGetRep(relation, relationOf(e).id));
    return CONSTRUCTION_FAILS(relationOf(e), rep != nullptr, "rep != 0") ? nullptr : rep;
}

// What the object measures as it names it, or the extent's own word; false when the object
// cannot be measured.
bool measuredWord(const Extent& e, sDEObject* object, std::wstring& word)
{
    // The object writes its word through the stream while it answers the query. One that answers 1
    // without writing is still measurable and gets the extent's own word.
    word.clear();
    DEOutStreamToString toWord(word);
    sDEOutStream out = toWord.stream();
    if (!object || DEProcessMessage(object, e.targetQuery, &out) != 1)
        return false;
    if (word.empty())
        word = e.word;
    return true;
}

int compute(const Extent& e, sDEObject* relation, sDEObject* object, sMKReal* value)
{
    // A length request carries no method, so this path never touches the MethodRep and works for a
    // relation without one.
    if (e.computeMessage == id::compute_length3) {
        DEComputeLength3 request{value};
        return DEProcessMessage(object, e.computeMessage, &request);
    }
    MethodRep* rep = repOf(e, relation);
    if (!rep)
        return -1;
    // The area's and the volume's records are alike.
    DEComputeArea3 request{rep->computationMethod, value};
    return DEProcessMessage(object, e.computeMessage, &request);
}

int operate(const Extent& e, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return measure::operate(e.measure, relation, data, baseProc, [&](const DEMathKernel*, sMKReal* value, sDEObject*) {
        sDEObject* object = input(relation, de::id::in_object);
        // The query from picking is put again at each computation, so an object that has stopped
        // answering 1 yields noValue and is not asked to compute.
        if (!object || ask(object, e.targetQuery) != 1 || !value)
            return Outcome{noValue, false};
        const int answer = compute(e, relation, object, value);
        // Three cases: a negative answer, including the -1 for an absent rep, gives noValue; 0
        // gives answeredZero; 1 or more gives usable.
        return Outcome{answer < 0 ? noValue : answer == 0 ? answeredZero : usable, false};
    });
}

Step describe(const Extent& e, sDEObject* relation, void* data)
{
    std::wstring word;
    // A missing or refusing object still needs a text, so the extent's own word steps in. With
    // prefix aoo3_ and word area the key is aoo3_area_description_string.
    if (!measuredWord(e, input(relation, de::id::in_object), word))
        word = e.word;
    const std::wstring key = e.prefix + word + L"_description_string";
    return construction::describe(relationOf(e), relation, data, key.c_str(), {{de::id::in_object, 0, 0}});
}

// Two measures of the same object, as stored.
int isIncidentTo(sDEObject* relation, void* data)
{
    sDEObject* other = sameKindOfMeasure(relation, static_cast<sDEObject*>(data));
    sDEObject* object = stored(relation, de::id::in_object);
    // A relation with no stored object matches nothing, so two empty measures do not count as the
    // same.
    return other && object && stored(other, de::id::in_object) == object ? 1 : 0;
}

int processConstructorInput(const Extent& e, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(relationOf(e), pci))
        return *early;
    std::wstring word;
    // The word is fetched together with the test because the prompt's key is built from it: a
    // refused object ends here, before any prompt is set.
    if (pci->nInput != 1 || !measuredWord(e, pickAt(pci, 0), word))
        return 0;
    pci->prompt = promptOf((e.prefix + word + L"_of_x_string").c_str());
    return de::instanciateMeasureRelation(pci, relationOf(e).id, promptOf(e.measure.labelKey)) ? 2 : 0;
}

int createRep(const Extent& e, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    MethodRep* rep = repOf(e, relation);
    if (!rep)
        return -1;
    // A new relation starts with method 0, geometric, so serializing it unchanged finds a valid
    // index.
    rep->computationMethod = 0;
    return baseProc(relation, de::id::create_rep, data);
}

int copyFrom(const Extent& e, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (CONSTRUCTION_FAILS(relationOf(e), source != nullptr, "xobject != 0"))
        return -1;
    MethodRep* rep = repOf(e, relation);
    if (!rep)
        return -1;
    // The source's rep is looked up with this extent's class id, so the source must be a relation
    // of the same class; without that rep the copy stops before anything is changed.
    auto* from = static_cast<MethodRep*>(DEGetRep(source, relationOf(e).id));
    if (CONSTRUCTION_FAILS(relationOf(e), from != nullptr, "xrep != 0"))
        return -1;
    rep->computationMethod = from->computationMethod;
    return baseProc(relation, de::id::copy_from, data);
}

int serializeElements(const Extent& e, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (CONSTRUCTION_FAILS(relationOf(e), parent != nullptr, "value != 0"))
        return -1;
    MethodRep* rep = repOf(e, relation);
    if (!rep)
        return -1;
    const int method = rep->computationMethod;
    // Any number but 0 or 1 fails the check before an element is written, and the base
    // serialization is then skipped too.
    const bool known = method == 0 || method == 1;
    if (CONSTRUCTION_FAILS(relationOf(e),
                           known && kind::appendTextElement(parent, id::computation_method, kMethods[known ? method : 0])
                               == Written::yes,
                           "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// A method word that is neither leaves the relation undefined, for its observers to see.
int parseElement(const Extent& e, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(relationOf(e), element != nullptr, "element != 0"))
        return -1;
    MethodRep* rep = repOf(e, relation);
    if (!rep)
        return -1;
    // Elements with another id, and a method element without text, go to the base handler.
    if (element->id != id::computation_method || !element->text)
        return baseProc(relation, de::id::parse_element, data);
    bool recognised = true;
    if (DEParseWord(element->text, nullptr, kMethods[0]) == 1)
        rep->computationMethod = 0;
    else if (DEParseWord(element->text, nullptr, kMethods[1]) == 1)
        rep->computationMethod = 1;
    else
        recognised = false;
    // An unknown word clears the defined bit but keeps the earlier method, and the element still
    // counts as handled. Thus algebraic sets method 1 and marks the relation defined, while an
    // unlisted word leaves the number alone and marks it undefined. Observers are told either way.
    DESetObjectStateBits(relation, DE_STATE_DEFINED, recognised ? DE_STATE_DEFINED : 0);
    DENotifyObservers(relation, 1);
    return 1;
}

} // namespace

// The order of the stages matters: the four storage messages must be caught before the protocol
// and baseProc see them, or the method would not be set, copied, saved or read. The handlers call
// baseProc themselves where its part is still needed. For an extent without a method these
// messages take the common path.
int dispatch(const Extent& e, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    if (e.hasMethod) {
        switch (messageId) {
        case de::id::create_rep:
            return createRep(e, baseProc, relation, data);
        case de::id::copy_from:
            return copyFrom(e, baseProc, relation, data);
        case de::id::serialize_elements:
            return serializeElements(e, baseProc, relation, data);
        case de::id::parse_element:
            return parseElement(e, baseProc, relation, data);
        default:
            break;
        }
    }
    auto describeExtent = [&](sDEObject* r, void* d) { return describe(e, r, d); };
    // The protocol has the first say; the switch below sees only what it left unhandled.
    if (Answer a = measure::protocol(e.measure, baseProc, relation, messageId, data, describeExtent); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(e, baseProc, relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(e, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace g3::extent
