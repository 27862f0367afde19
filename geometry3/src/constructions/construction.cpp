/*
 * Runs the message handling shared by relation classes, each described by a Class record and a
 * table of callbacks in a Behaviour. dispatch offers a message to the behaviour's own handler,
 * then to the common protocol, then to the matching callback, and passes what is left to baseProc.
 * During construction the step functions check the picks and create the relation with its output;
 * they answer 1 while more picks are wanted, 2 when complete, 0 for a refused pick and a negative
 * value on failure. Later messages look the inputs up again through input or stored, so changed
 * attributes take effect without any cache to refresh.
 */
#include "constructions/construction.h"

#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace g3::construction {

// The failure is reported against c.source, the file of the class concerned, because this helper
// serves many classes. A true answer tells the caller to give up.
bool fails(const Class& c, bool condition, int line, const char* text)
{
    return DEFailsHere(condition ? 1 : 0, c.source, line, text) != 0;
}

// Goes by the attribute's actual size rather than the declared count, so open-ended inputs are
// covered in full. An element that does not resolve to an object is passed over and does not count
// as undefined.
bool hasUndefinedInput(const Class& c, sDEObject* relation)
{
    for (int i = 0; i < c.inputCount; ++i) {
        const int attribute = c.inputs[i].attribute;
        for (int k = 0, n = DEGetAttributeSize(relation, attribute); k < n; ++k)
            if (sDEObject* object = input(relation, attribute, k); object && !kind::isDefined(object))
                return true;
    }
    return false;
}

// Marks the outputs undefined and then lets baseProc finish the message. Without a first output
// the answer is 0 and baseProc is not called. A failed notification stops the loop with -1,
// leaving the earlier outputs already marked.
int operateUndefined(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc)
{
    if (!output(c, relation))
        return 0;
    for (int k = 0, n = DEGetAttributeSize(relation, c.outputAttribute); k < n; ++k)
        if (sDEObject* out = DELookupAttributeElement(relation, c.outputAttribute, k, 0, c.outputKind);
            out && !setDefined(c, out, false))
            return -1;
    return baseProc(relation, de::id::operate, data);
}

void linkAttributes(const Class& c, sDEObject* relation)
{
    DELinkOutputAttribute(relation, c.outputAttribute);
    for (int i = 0; i < c.inputCount; ++i)
        DELinkInputAttribute(relation, c.inputs[i].attribute);
}

Step queryAttributeArity(const Class& c, void* data)
{
    auto* qaa = static_cast<DEQueryAttributeArity*>(data);
    if (CONSTRUCTION_FAILS(c, qaa != nullptr, "qaa != 0"))
        return kind::failed;
    // Attribute and count must both match. A known attribute with another count is not refused
    // here but left to the base: an input declared with count 2 and queried with 3 ends at toBase.
    if (qaa->attribute == c.outputAttribute && qaa->count == c.outputCount)
        return {1, false};
    for (int i = 0; i < c.inputCount; ++i)
        if (qaa->attribute == c.inputs[i].attribute && qaa->count == c.inputs[i].count)
            return {1, false};
    return kind::toBase;
}

namespace {

// The word of what the relation makes: the output's own when it tells its subtype (a segment,
// a sphere), else the key of its class, else the key of the output kind; 0 without any.
int writeType(const Class& c, sDEObject* relation, sDEOutStream* out)
{
    std::wstring type;
    sDEObject* made = output(c, relation);
    if (!made || !de::appendTextFacet(made, L"type", type) || type.empty()) {
        const wchar_t* key = DEGetString(made ? DEGetClass(made) : c.outputKind);
        if (!key)
            return 0;
        type = key;
    }
    kind::write(out, type);
    return 1;
}

} // namespace

// Describes a list of inputs in two stages: desc gives their number and an anchor with the
// output's ID, and parents gives one ${ID} entry per input. Other fields yield nullopt, so the
// caller can treat them its own way. A negative n is shown as 0 and lists nothing; a missing
// object is written with ID 0.
std::optional<Step> countedInputsField(const Class& c, sDEObject* relation, const DEGetTextField& gtf, int attribute,
                                       int n)
{
    if (gtf.name && std::wcscmp(gtf.name, L"desc") == 0) {
        std::wstring text;
        de::appendStringValue(relation, c.descriptionKey, text);
        de::setStringArg(text, 0, std::to_wstring(n < 0 ? 0 : n));
        sDEObject* out = output(c, relation);
        text += L"<t3anchor index=" + std::to_wstring(out ? DEGetID(out) : 0) + L" facet=parents>[...]</t3anchor>";
        kind::write(gtf.out, text);
        return Step{1, false};
    }
    if (gtf.name && std::wcscmp(gtf.name, L"parents") == 0) {
        std::wstring text;
        for (int i = 0; i < n; ++i) {
            sDEObject* p = stored(relation, attribute, i);
            text += L"${" + std::to_wstring(p ? DEGetID(p) : 0) + L"}<br>";
        }
        kind::write(gtf.out, text);
        return Step{1, false};
    }
    return std::nullopt;
}

Step getTextField(const Class& c, sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    std::wstring key = c.descriptionKey;
    // With prefix "a" and key "b" the string looked up is "a_b". gtf may still be null here, since
    // describe is the one that tests and reports it.
    if (gtf && c.prefixedDescription && gtf->prefix)
        key = std::wstring(gtf->prefix) + L"_" + key;
    // The arguments are numbered by input and then by element, and the description string depends
    // on that order. Inputs with counts 2 and 1 fill places 0 and 1 from the first attribute and
    // place 2 from the second.
    std::vector<Element> args;
    for (int i = 0; i < c.inputCount; ++i)
        for (int k = 0; k < c.inputs[i].count; ++k)
            args.push_back({c.inputs[i].attribute, k, c.inputs[i].describedAs});
    return describe(c, relation, data, key.c_str(), args);
}

Step describe(const Class& c, sDEObject* relation, void* data, const wchar_t* key, std::initializer_list<Element> args)
{
    return describe(c, relation, data, key, std::span<const Element>(args.begin(), args.size()));
}

Step describe(const Class& c, sDEObject* relation, void* data, const wchar_t* key, std::span<const Element> args)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (CONSTRUCTION_FAILS(c, gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return kind::failed;
    if (gtf->name && std::wcscmp(gtf->name, L"type") == 0)
        return {writeType(c, relation, gtf->out), false};
    if (!gtf->name || std::wcscmp(gtf->name, L"desc") != 0)
        return kind::toBase;
    std::wstring text;
    de::appendStringValue(relation, key, text);
    int n = 0;
    // The objects are not dereferenced, so the text refers to what the attribute itself holds. An
    // element without an object still uses up its number, which keeps the later arguments in their
    // places.
    for (const Element& e : args)
        de::setDescriptionStringArg(text, n++, stored(relation, e.attribute, e.index, e.classId));
    kind::write(gtf->out, text);
    return {1, false};
}

// Covers the messages that the Class record alone can settle. dispatch must look at handled and
// not at the value, since 0 is also a possible final answer.
Answer protocol(const Class& c, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::link_attributes:
        // The class's own attributes are linked before the base sees the message. linkAttributes
        // reports nothing, so the base's answer stands for both.
        linkAttributes(c, relation);
        return {true, baseProc(relation, messageId, data)};
    case de::id::query_attribute_arity:
        return {true, kind::answer(queryAttributeArity(c, data), baseProc, relation, messageId, data)};
    case de::id::get_text_field:
        return {true, kind::answer(getTextField(c, relation, data), baseProc, relation, messageId, data)};
    default:
        return {false, 0};
    }
}

sDEObject* output(const Class& c, sDEObject* relation)
{
    // The flag 0 leaves the output undereferenced: callers such as operateUndefined change the
    // state of the object this relation holds, not of one it may stand for.
    return DELookupAttributeElement(relation, c.outputAttribute, 0, 0, c.outputKind);
}

sDEObject* input(sDEObject* relation, int attribute, int index, int classId)
{
    // The flag 1 asks for the dereferenced object, where stored passes 0. Comparisons between
    // relations need this form, because two attributes can hold different objects that lead to the
    // same one.
    return DELookupAttributeElement(relation, attribute, index, 1, classId);
}

sDEObject* stored(sDEObject* relation, int attribute, int index, int classId)
{
    return DELookupAttributeElement(relation, attribute, index, 0, classId);
}

const DEMathKernel* kernel(const Class& c)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return CONSTRUCTION_FAILS(c, mk != nullptr, "mk != 0") ? nullptr : mk;
}

bool setDefined(const Class& c, sDEObject* output, bool defined)
{
    // Only the DE_STATE_DEFINED bit is in the mask, so other state bits keep their values. The bit
    // is set before the observers are told, so that they find the new state; it stays changed even
    // when the notification fails and the answer is false.
    DESetObjectStateBits(output, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    int status = DENotifyObservers(output, 1);
    return !CONSTRUCTION_FAILS(c, status >= 0, "status >= 0");
}

sMKReal* soundNumber(sDEObject* number)
{
    // A number that does not answer keeps the error status it starts with.
    int status = 2;
    if (!number || DEProcessMessage(number, de::id::get_real_status, &status) < 0 || status != 0)
        return nullptr;
    sMKReal* value = nullptr;
    // Exactly 1 is required, so a number that answers 0 gives null even if it wrote a pointer.
    return DEProcessMessage(number, de::id::get_kernel_handle, &value) == 1 ? value : nullptr;
}

sMKLine3* outputLine(sDEObject* output, int minimum)
{
    DESubline3Info info{};
    // minimum sets how strict the read is. With 1 an answer of 0 gives null, while with 0 the line
    // is returned all the same. outputPlane works the same way.
    return DEProcessMessage(output, id::get_subline3_info, &info) >= minimum ? info.line : nullptr;
}

sMKPlane3* outputPlane(sDEObject* output, int minimum)
{
    DESubplane3Info info{};
    return DEProcessMessage(output, id::get_subplane3_info, &info) >= minimum ? info.plane : nullptr;
}

// The result only tells whether there was a callback to call; what the callback answers is
// dropped. Many callers ignore the result, which makes an absent stream a quiet no-op.
bool handTo(sDEObjectStream* stream, sDEObject* object)
{
    if (!stream || !stream->process)
        return false;
    stream->process(stream->data, object);
    return true;
}

bool inputPoints(sDEObject* relation, std::initializer_list<Element> elements, sMKPoint3** points)
{
    return inputPoints(relation, std::span<const Element>(elements.begin(), elements.size()), points);
}

bool inputPoints(sDEObject* relation, std::span<const Element> elements, sMKPoint3** points)
{
    // points moves on with each element and is written before the test. On false the array
    // therefore holds the handles found so far and then a null, with the rest untouched. It needs
    // room for as many pointers as there are elements.
    for (const Element& e : elements)
        if (!(*points++ = kernelHandle<sMKPoint3>(input(relation, e.attribute, e.index, e.classId))))
            return false;
    return true;
}

// Appends without clearing the vector first. When an object is missing, those found before it stay
// in the vector.
bool inputObjects(sDEObject* relation, int attribute, int count, int classId, std::vector<sDEObject*>& objects)
{
    for (int i = 0; i < count; ++i) {
        sDEObject* object = input(relation, attribute, i, classId);
        if (!object)
            return false;
        objects.push_back(object);
    }
    return true;
}

int streamInputs(const Class& c, sDEObject* relation, void* data, std::initializer_list<Element> inputs)
{
    return streamInputs(c, relation, data, std::span<const Element>(inputs.begin(), inputs.size()));
}

namespace {

// Hands each input, dereferenced, to the stream in order; false at the first one missing.
bool handInputs(sDEObject* relation, std::span<const Element> inputs, sDEObjectStream* to)
{
    for (const Element& e : inputs) {
        sDEObject* object = input(relation, e.attribute, e.index, e.classId);
        if (!object)
            return false;
        // Objects leave one at a time, so those before a missing input have already reached the
        // stream when the answer is false.
        handTo(to, object);
    }
    return true;
}

} // namespace

int streamInputs(const Class& c, sDEObject* relation, void* data, std::span<const Element> inputs)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    return handInputs(relation, inputs, os) ? 0 : -1;
}

int getTranslationRoots(const Class& c, sDEObject* relation, void* data, std::initializer_list<Element> roots,
                        bool constrained)
{
    return getTranslationRoots(c, relation, data, std::span<const Element>(roots.begin(), roots.size()), constrained);
}

int getTranslationRoots(const Class& c, sDEObject* relation, void* data, std::span<const Element> roots,
                        bool constrained)
{
    auto* ftr = static_cast<DEFreeTranslateRoots*>(data);
    // ftr is tested first because the second operand reads its roots stream.
    if (CONSTRUCTION_FAILS(c, ftr != nullptr, "ftr != 0") || !handInputs(relation, roots, ftr->roots))
        return -1;
    // The relation itself is handed over only once all the roots were found. A missing root leaves
    // the constrained stream untouched.
    if (constrained)
        handTo(ftr->constrained, relation);
    return 1;
}

// Leaves the work on the query to the helper and reduces its reply to 1 or 0. A null query answers
// 0 before the line is looked up. withinInputPlane and alongInputPlaneNormal follow the same
// pattern with in_plane.
int alongInputLine(sDEObject* relation, void* data)
{
    auto* q = static_cast<DEQueryFreeTranslate*>(data);
    return q && de::getLineTranslationConstraint(input(relation, id::in_line), nullptr, q) ? 1 : 0;
}

int withinInputPlane(sDEObject* relation, void* data)
{
    auto* q = static_cast<DEQueryFreeTranslate*>(data);
    return q && de::getPlaneTranslationConstraint(input(relation, id::in_plane), nullptr, q) ? 1 : 0;
}

int alongInputPlaneNormal(sDEObject* relation, void* data)
{
    auto* q = static_cast<DEQueryFreeTranslate*>(data);
    return q && de::getNormalToPlaneTranslationConstraint(input(relation, id::in_plane), q) ? 1 : 0;
}

bool incidentObjects(sDEObject* object, std::vector<sDEObject*>& objects)
{
    // toObjects has to outlive the message, since the stream made from it delivers into objects.
    // After a false answer the vector may be partly filled.
    DEObjectStreamToVector toObjects(objects);
    sDEObjectStream stream = toObjects.stream();
    return DEProcessMessage(object, de::id::stream_incident_objects, &stream) >= 0;
}

bool contains(const std::vector<sDEObject*>& objects, sDEObject* object)
{
    // Null never counts as contained, even if the list holds one, so a failed lookup cannot pass
    // for a match.
    return object && std::ranges::find(objects, object) != objects.end();
}

int promptOf(const wchar_t* key)
{
    return DEGetStringIndex(key, 0);
}

// Settles the cases that need no look at the picks; nullopt tells the caller to go on, and nInput
// is then at least 1. The prompt is cleared first, so that a refused step does not keep an earlier
// one. With no picks the class id serves as the prompt.
std::optional<int> opening(const Class& c, DEProcessConstructorInput* pci)
{
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (pci->nInput == 0) {
        pci->prompt = c.id;
        return 1;
    }
    // A count below zero would index before the picks.
    if (pci->nInput < 0)
        return 0;
    return std::nullopt;
}

// After nullopt, nInput lies between 1 and most, so the caller can index the picks without testing
// the count again.
std::optional<int> opening(const Class& c, DEProcessConstructorInput* pci, int most)
{
    if (std::optional<int> early = opening(c, pci))
        return early;
    if (pci->nInput > most)
        return 0;
    return std::nullopt;
}

std::optional<int> openingWithKernel(const Class& c, DEProcessConstructorInput* pci, int most, const DEMathKernel*& mk)
{
    mk = nullptr;
    if (std::optional<int> early = opening(c, pci))
        return early;
    // The kernel is fetched before the upper limit is tested, so a missing kernel answers -1 even
    // with too many picks. With no picks the function has already returned, and mk stays null.
    mk = kernel(c);
    if (!mk)
        return -1;
    if (pci->nInput > most)
        return 0;
    return std::nullopt;
}

// No data goes along, so this suits messages that answer through their return value alone. A null
// object gives the same 0 as a plain no.
int ask(sDEObject* object, int messageId)
{
    return object ? DEProcessMessage(object, messageId, nullptr) : 0;
}

bool isLineLike(sDEObject* object)
{
    return de::getMKLine3(object) != nullptr;
}

bool isPlaneLike(sDEObject* object)
{
    return de::getMKPlane3(object) != nullptr;
}

bool isPoint(sDEObject* object)
{
    return DEIsA(object, id::point3) > 0;
}

bool isPlane(sDEObject* object)
{
    return DEIsA(object, id::plane3) > 0;
}

bool isQuadric(sDEObject* object)
{
    return DEIsA(object, id::quadric3) > 0;
}

sDEObject* pickAt(const DEProcessConstructorInput* pci, int index)
{
    // A missing input array gives null, but index must already lie within nInput; the opening
    // functions settle that for their callers.
    return pci->input ? DEDereference(pci->input[index]) : nullptr;
}

// Makes a fresh relation on each call, because the number of picks is open. Until the list is
// finished, the relation and its output go to hints and the answer is 1; the finishing call sends
// them to created and answers 2.
int makeOpenEnded(const Class& c, DEProcessConstructorInput* pci, int attribute, bool closed, const wchar_t* endPrompt)
{
    // The event kind the document sends when the user presses Return or Enter.
    constexpr int finishEvent = 12;
    kind::Made made = kind::makeRelation(pci->owner, c.id, {}, c.outputKind, c.outputAttribute);
    if (!made.relation)
        return -1;
    // closed means that the last pick only ends the list, so 4 picks store 3 inputs, where an open
    // list stores all 4. The picks go in as they came; input dereferences them when they are read.
    DESetAttribute(made.relation, attribute, closed ? pci->nInput - 1 : pci->nInput, pci->input);
    const bool finished = closed || (pci->event && pci->event->kind == finishEvent);
    sDEObjectStream* to = pci->hints;
    if (finished) {
        pci->prompt = promptOf(endPrompt);
        to = pci->created;
    }
    handTo(to, made.relation);
    handTo(to, made.output);
    return finished ? 2 : 1;
}

bool differsFromEarlierPicks(const DEProcessConstructorInput* pci, int index)
{
    sDEObject* pick = pickAt(pci, index);
    for (int earlier = 0; earlier < index; ++earlier) {
        sDEObject* other = pickAt(pci, earlier);
        // Either helper must answer exactly 1 to make the pick a repeat. An answer of 0 or an
        // error lets the two count as different.
        if (pick == other || de::areOutputsEqual(pick, other) == 1 || de::sameNumericalObjects(pick, other) == 1)
            return false;
    }
    return true;
}

// Makes no object: 2 only reports that all n points are in, and creating the relation is left to
// the caller. All picks are checked again on each call, not just the newest.
int distinctPointsStep(const Class& c, DEProcessConstructorInput* pci, int n, std::initializer_list<const wchar_t*> prompts)
{
    if (std::optional<int> early = opening(c, pci))
        return *early;
    // The second test keeps the index nInput - 1 inside the prompts when fewer than n of them are
    // given.
    if (pci->nInput > n || pci->nInput > static_cast<int>(prompts.size()))
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    pci->prompt = promptOf(prompts.begin()[pci->nInput - 1]);
    return pci->nInput == n ? 2 : 1;
}

// Sorts one or two picks into a point and a line in either order. point and line receive indices
// into the picks, with -1 for one not picked yet, and are set only when nullopt is returned. The
// prompt is then left alone, so the caller has to set it.
std::optional<int> pointAndLinePicks(const Class& c, DEProcessConstructorInput* pci, int& point, int& line)
{
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return -1;
    if (pci->nInput == 0) {
        pci->prompt = c.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 2)
        return 0;
    point = -1;
    line = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        // The point is tried first. A second point reaches the line test and is refused unless it
        // also yields a line.
        if (point < 0 && isPoint(pick))
            point = i;
        else if (line < 0 && isLineLike(pick))
            line = i;
        else
            return 0;
    }
    return std::nullopt;
}

int make(sDEObject* owner, int relationClass, std::initializer_list<kind::Input> inputs, int outputKind,
         int outputAttribute, sDEObjectStream* to)
{
    kind::Made made = kind::makeRelation(owner, relationClass, inputs, outputKind, outputAttribute);
    if (!made.relation)
        return -1;
    // The relation is handed over first and its output second, the order makeOpenEnded and
    // completeWith keep as well.
    handTo(to, made.relation);
    handTo(to, made.output);
    return 1;
}

int complete(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs)
{
    // Turns make's 1 into 2, the step answer for a finished construction.
    return make(pci->owner, c.id, inputs, c.outputKind, c.outputAttribute, pci->created) == 1 ? 2 : -1;
}

// Sets each entry in one call with its whole list of objects, following the order of inputs.
// completeWith relies on this for the order in which attributes are written.
void setInputs(sDEObject* relation, std::span<const PickedInput> inputs)
{
    for (const PickedInput& in : inputs) {
        std::vector<sDEObject*> objects(in.objects);
        DESetAttribute(relation, in.attribute, static_cast<int>(objects.size()), objects.data());
    }
}

int completeWith(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs)
{
    return completeWith(c, pci, inputs, c.outputKind);
}

int completeWith(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs, int outputKind)
{
    // The inputs go in before the output, as in every relation made from picks: the attributes
    // are written in the order they were set.
    kind::Made made{DECreateObject(c.id, pci->owner, nullptr), nullptr};
    if (made.relation)
        made.output = DECreateObject(outputKind, pci->owner, nullptr);
    // Both objects must exist before either is linked or streamed. On failure the pair is given to
    // destroy and the caller's streams have received nothing.
    if (!made.relation || !made.output) {
        kind::destroy(made);
        return -1;
    }
    setInputs(made.relation, inputs);
    DESetAttribute(made.relation, c.outputAttribute, 1, &made.output);
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

namespace {

// The picks of each input, in the class's input order and each input's picks in role order.
std::vector<PickedInput> pickedInputs(const Class& c, const Picks& p, const DEProcessConstructorInput* pci,
                                      const int* taken)
{
    std::vector<PickedInput> inputs;
    for (int i = 0; i < c.inputCount; ++i) {
        PickedInput in{c.inputs[i].attribute, {}};
        // taken maps a role to the index of its pick, so the order of the roles decides and not
        // the order of picking. If roles 0 and 1 belong to attribute A, role 2 to B, and taken is
        // {2, 0, 1}, then A gets picks 2 and 0 and B gets pick 1. The stored object is the pick as
        // it came, even when the role was tested on the dereferenced one.
        for (std::size_t r = 0; r < p.roles.size(); ++r)
            if (p.roles[r].attribute == in.attribute)
                in.objects.push_back(pci->input[taken[r]]);
        if (!in.objects.empty())
            inputs.push_back(std::move(in));
    }
    return inputs;
}

sDEObject* pickOf(const Picks& p, const DEProcessConstructorInput* pci, int index)
{
    return p.asStored ? pci->input[index] : pickAt(pci, index);
}

bool repeatsEarlierPick(const Picks& p, const DEProcessConstructorInput* pci, int index)
{
    // Distinct::objects compares identity alone, so two separate objects with equal geometry pass.
    // Distinct::points also refuses picks that are equal as outputs or numerically, and works on
    // dereferenced picks whatever asStored says.
    switch (p.distinct) {
    case Distinct::objects:
        for (int earlier = 0; earlier < index; ++earlier)
            if (pickOf(p, pci, earlier) == pickOf(p, pci, index))
                return true;
        return false;
    case Distinct::points:
        return !differsFromEarlierPicks(pci, index);
    default:
        return false;
    }
}

} // namespace

// Works out the assignment afresh from all picks on each call. A pick goes to the first free role
// that takes it, and earlier choices are not revised, so narrow roles belong before wide ones. If
// role 0 takes lines and segments and role 1 only lines, a line picked first fills role 0 and a
// segment picked next is refused.
int rolePicks(const Class& c, const Picks& p, sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(c, pci))
        return *early;
    const int roleCount = static_cast<int>(p.roles.size());
    if (pci->nInput > roleCount)
        return 0;
    std::vector<int> taken(p.roles.size(), -1);
    int latest = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickOf(p, pci, i);
        latest = -1;
        for (int r = 0; r < roleCount && latest < 0; ++r)
            if (taken[r] < 0 && p.roles[r].takes(pick))
                latest = r;
        if (latest < 0 || repeatsEarlierPick(p, pci, i))
            return 0;
        taken[latest] = i;
    }
    // accepts is also called on incomplete picks, so it must expect -1 in taken for roles still
    // free. An answer other than 1 ends the step and is returned unchanged.
    if (p.accepts)
        if (int accepted = p.accepts(c, pci, taken.data()); accepted != 1)
            return accepted;
    // latest is a valid index here: opening returned early for fewer than one pick, and a pick
    // that fitted no role has ended the step.
    const Role& role = p.roles[latest];
    // byCount, when given, goes by the number of picks and needs an entry for each count up to
    // roleCount. Otherwise the role filled last supplies the prompt, first after one pick and
    // later after more.
    pci->prompt = promptOf(!p.byCount.empty() ? p.byCount[pci->nInput - 1] : pci->nInput == 1 ? role.first : role.later);
    if (p.shows && p.shows(pci, taken.data()) < 0)
        return -1;
    if (pci->nInput < roleCount)
        return 1;
    // There are now as many picks as roles, each in a role of its own, so taken has no -1 left.
    // pickedInputs needs this because it uses the entries as indices.
    const std::vector<PickedInput> inputs = pickedInputs(c, p, pci, taken.data());
    return p.complete ? p.complete(c, pci, inputs) : completeWith(c, pci, inputs);
}

int holdsLines(sDEObject* x)
{
    return DEIsA(x, id::plane3) > 0 || DEIsA(x, id::line3) > 0 ? 1 : 0;
}

int holdsPlanes(sDEObject* x)
{
    return DEIsA(x, id::plane3) > 0 ? 1 : 0;
}

// Says whether x is of a kind that can hold a segment: 1 or 0, or -1 when its record cannot be
// read. A subline counts only as a segment or a ray.
int holdsSegments(sDEObject* x)
{
    if (DEIsA(x, id::line3) > 0 || DEIsA(x, id::plane3) > 0)
        return 1;
    if (DEIsA(x, id::subline3) > 0) {
        DESubline3Info info{};
        if (DEProcessMessage(x, id::get_subline3_info, &info) < 0)
            return -1;
        return info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_RAY ? 1 : 0;
    }
    if (DEIsA(x, id::subplane3) > 0) {
        DESubplane3Info info{};
        if (DEProcessMessage(x, id::get_subplane3_info, &info) < 0)
            return -1;
        // This range test depends on the order of the DE_SUBPLANE constants; a type inserted
        // between the two ends would be accepted too.
        return info.type >= DE_SUBPLANE_HALF_PLANE && info.type <= DE_SUBPLANE_CONVEX_POLYGON ? 1 : 0;
    }
    return 0;
}

namespace {

int commonObjectsRule(const Class& c, const Behaviour& b, sDEObject* relation, sDEObject* x)
{
    // Both a refusal and an error from canHold are final, and no common objects are looked up for
    // them.
    if (int holds = b.canHold(x); holds != 1)
        return holds;
    return holdsByInputs(c, relation, x, b.minimumCommon, b.onOutput);
}

} // namespace

int streamCommonObjects(const Class& c, std::span<const Element> pair, sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* first = input(relation, pair[0].attribute, pair[0].index, pair[0].classId);
    sDEObject* second = input(relation, pair[1].attribute, pair[1].index, pair[1].classId);
    std::vector<sDEObject*> common;
    // The common objects are gathered in full before the first is handed over, so a failed search
    // leaves the stream untouched. pair must hold at least two elements.
    if (!first || !second || de::getCommonObjects(first, second, common) < 0)
        return -1;
    for (sDEObject* object : common)
        handTo(os, object);
    return 0;
}

int holdsByInputs(const Class& c, sDEObject* relation, sDEObject* x, int minimum, std::span<const Element> onOutput)
{
    std::vector<sDEObject*> defining;
    for (const Element& e : onOutput)
        defining.push_back(input(relation, e.attribute, e.index, e.classId));
    return holdsByCommonObjects(input(relation, c.outputAttribute), x, minimum, defining);
}

// The order of the tests is the order of precedence: own can take over any message, including
// those protocol would handle. A callback left empty is no error; the message goes on to baseProc.
int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    if (b.own)
        if (Answer a = b.own(relation, messageId, data); a.handled)
            return a.value;
    // This has to come before protocol, which handles get_text_field itself and would leave
    // b.textField unreached.
    if (messageId == de::id::get_text_field && b.textField)
        return b.textField(relation, data);
    if (Answer a = protocol(c, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        if (b.operate)
            return b.operate(relation, data);
        break;
    case de::id::is_incident_to:
        if (b.isIncidentTo)
            return b.isIncidentTo(relation, data);
        // The common-objects rule applies only without an isIncidentTo callback. For this message
        // data is the object being asked about, not a record.
        if (b.canHold)
            return commonObjectsRule(c, b, relation, static_cast<sDEObject*>(data));
        break;
    case de::id::stream_incident_objects:
        if (b.streamIncidentObjects)
            return b.streamIncidentObjects(relation, data);
        // onOutput serves twice: these inputs are streamed as lying on the output, and the rule
        // for is_incident_to requires them among the common objects.
        if (!b.onOutput.empty())
            return streamInputs(c, relation, data, b.onOutput);
        break;
    case de::id::get_translation_roots:
        if (!b.roots.empty())
            return getTranslationRoots(c, relation, data, b.roots, b.constrained);
        break;
    case de::id::process_constructor_input:
        if (b.processConstructorInput)
            return b.processConstructorInput(relation, data);
        break;
    case de::id::get_constructor_flags:
        // The flags are answered only when there is a pick step behind them; other classes take
        // the base's answer.
        if (b.processConstructorInput)
            return constructionFlags;
        break;
    case de::id::query_translation_constraint:
        if (b.translationConstraint)
            return b.translationConstraint(relation, data);
        break;
    default:
        break;
    }
    return baseProc(relation, messageId, data);
}

// Setting this as a callback ends the message with 0. Leaving the callback empty would let other
// rules or baseProc answer instead.
int answersNothing(sDEObject*, void*)
{
    return 0;
}

int holdsByCommonObjects(sDEObject* output, sDEObject* x, int minimum, std::initializer_list<sDEObject*> defining)
{
    return holdsByCommonObjects(output, x, minimum, std::span<sDEObject* const>(defining.begin(), defining.size()));
}

// Judges whether x holds the output by the objects incident to both. With minimum 2 and defining
// objects {A, B}, the common objects {A, B, C} give 1 and {A, C} give 0. {A} alone gives 0 before
// defining is looked at, even if that list holds a null.
int holdsByCommonObjects(sDEObject* output, sDEObject* x, int minimum, std::span<sDEObject* const> defining)
{
    if (!output)
        return -1;
    std::vector<sDEObject*> common;
    int n = de::getCommonObjects(output, x, common);
    if (n < 0)
        return -1;
    if (n < minimum)
        return 0;
    // Nulls are sought in a loop of their own, so that a missing object gives -1 wherever it
    // stands. In a single loop, an earlier object that is not common would answer 0 first.
    for (sDEObject* object : defining)
        if (!object)
            return -1;
    for (sDEObject* object : defining)
        if (!contains(common, object))
            return 0;
    return 1;
}

sDEObject* controllingRelationOf(sDEObject* x, int kindId, int classId)
{
    if (DEIsA(x, kindId) <= 0)
        return nullptr;
    sDEObject* other = DEGetControllingRelation(x);
    // The relation's class must equal classId, while the kind of x is tested with DEIsA. A
    // relation of a derived class is therefore not returned.
    return other && DEGetClass(other) == classId ? other : nullptr;
}

int sameInput(sDEObject* a, sDEObject* b, const Element& e)
{
    sDEObject* mine = input(a, e.attribute, e.index, e.classId);
    sDEObject* theirs = input(b, e.attribute, e.index, e.classId);
    if (!mine || !theirs)
        return -1;
    // Identity after dereferencing decides; two inputs that merely coincide in space count as
    // different.
    return mine == theirs ? 1 : 0;
}

int sameInputs(sDEObject* a, sDEObject* b, std::initializer_list<Element> elements)
{
    return sameInputs(a, b, std::span<const Element>(elements.begin(), elements.size()));
}

int sameInputs(sDEObject* a, sDEObject* b, std::span<const Element> elements)
{
    // The first element that is not the same ends the comparison, so a difference found early
    // hides an input missing later on. An empty list answers 1.
    for (const Element& e : elements)
        if (int same = sameInput(a, b, e); same != 1)
            return same;
    return 1;
}

int sameConstruction(const Class& c, std::span<const Element> elements, sDEObject* relation, void* data)
{
    sDEObject* other = controllingRelationOf(static_cast<sDEObject*>(data), c.outputKind, c.id);
    return other ? sameInputs(relation, other, elements) : 0;
}

int sameConstructionInAnyOrder(const Class& c, std::span<const Element> elements, sDEObject* relation, void* data)
{
    sDEObject* other = controllingRelationOf(static_cast<sDEObject*>(data), c.outputKind, c.id);
    if (!other)
        return 0;
    std::vector<sDEObject*> mine;
    std::vector<sDEObject*> theirs;
    for (const Element& e : elements) {
        mine.push_back(input(relation, e.attribute, e.index, e.classId));
        theirs.push_back(input(other, e.attribute, e.index, e.classId));
        if (!mine.back() || !theirs.back())
            return -1;
    }
    for (sDEObject* object : mine)
        if (!contains(theirs, object))
            return 0;
    return 1;
}

int* numberOf(const Class& c, sDEObject* relation)
{
    // The number lives in the relation's own rep under c.id, and the pointer leads straight into
    // it, so writing through it changes the relation.
    auto* number = static_cast<int*>(DEGetRep(relation, c.id));
    return CONSTRUCTION_FAILS(c, number != nullptr, "rep != 0") ? nullptr : number;
}

int createNumber(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    int* number = numberOf(c, relation);
    if (!number)
        return -1;
    *number = 0;
    // The number has its value before the base handles its part of the message. copyNumber keeps
    // the same order.
    return baseProc(relation, de::id::create_rep, data);
}

int copyNumber(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (CONSTRUCTION_FAILS(c, source != nullptr, "xobject != 0"))
        return -1;
    int* number = numberOf(c, relation);
    // The source is searched under this class's id, so it must be a relation that carries the same
    // kind of number.
    auto* from = static_cast<int*>(DEGetRep(source, c.id));
    if (!number || CONSTRUCTION_FAILS(c, from != nullptr, "xrep != 0"))
        return -1;
    *number = *from;
    return baseProc(relation, de::id::copy_from, data);
}

int parseNumber(const Class& c, const Number& n, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
        return -1;
    // Elements with another id are left to the base, which keeps their parsing apart from the
    // number's.
    if (element->id != n.element)
        return baseProc(relation, de::id::parse_element, data);
    int* number = numberOf(c, relation);
    if (!number)
        return -1;
    int value = 0;
    const int answer = n.read(element->text, value);
    // n.read works on a local value, so text that fails to parse leaves the stored number as it
    // was, and the negative answer is passed on.
    if (answer >= 0)
        *number = value;
    return answer;
}

int serializeNumber(const Class& c, const Number& n, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (CONSTRUCTION_FAILS(c, parent != nullptr, "value != 0"))
        return -1;
    int* number = numberOf(c, relation);
    if (!number)
        return -1;
    const std::optional<std::wstring> text = n.write(*number);
    if (!text)
        return 0;
    // The number's element is appended before baseProc gets the message, so it precedes whatever
    // the base writes.
    if (CONSTRUCTION_FAILS(c, kind::appendTextElement(parent, n.element, *text) == Written::yes, "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

int readInteger(const wchar_t* text, int& value)
{
    // Skipping spaces moves text itself, so parsing starts at the first character that is not a
    // space. The answer is 1 or -1, and value counts only with 1.
    if (!text || DESkipSpaces(text, &text) < 0 || DEParseInt(text, nullptr, &value) != 1)
        return -1;
    return 1;
}

std::optional<std::wstring> writeInteger(int value)
{
    return std::to_wstring(value);
}

// Decides whether x holds the output of a relation with one input, x being a plane or, with
// onLines, also a line. The tests go from direct to indirect: x made by the same class from the
// same input, then the input's own word if asksInput is set, then the objects the output and x
// have in common.
int ofOneInputIsIncidentTo(const Class& c, const OfOneInput& o, sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0 && !(o.onLines && DEIsA(x, id::line3) > 0))
        return 0;
    const int attribute = c.inputs[0].attribute;
    sDEObject* in = input(relation, attribute);
    if (!in)
        return -1;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, c.id) > 0 && input(other, attribute) == in)
        return 1;
    // Any answer other than 0 is final, errors included. A 0 only means that the input cannot
    // tell, so the common objects are still examined.
    if (o.asksInput)
        if (int answer = DEProcessMessage(in, de::id::is_incident_to, x); answer != 0)
            return answer;
    sDEObject* out = input(relation, c.outputAttribute);
    std::vector<sDEObject*> common;
    if (!out || de::getCommonObjects(out, x, common) < 0)
        return -1;
    return contains(common, in) ? 1 : 0;
}

int ofOneInputIncidentObjects(const Class& c, sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* in = input(relation, c.inputs[0].attribute, 0, c.inputs[0].describedAs);
    if (!in)
        return -1;
    // The input goes out before the objects it streams itself. If that second part fails, the
    // answer is -1 although the input has already been handed over.
    handTo(os, in);
    return DEProcessMessage(in, de::id::stream_incident_objects, os) >= 0 ? 0 : -1;
}

} // namespace g3::construction
