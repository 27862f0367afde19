// What every construction relation shares: a relation of base `object` whose inputs and one
// output are engine attributes, recomputed by operate from its inputs through the kernel. A class
// describes itself once (its id, its source file, its output and its inputs in attribute order,
// its description key) and states its behaviour in a record (what it computes, which inputs lie on
// its output and which are its roots, how it takes picks); construction::dispatch answers every
// message from the two, and its own file keeps only its kernel work and what it answers its own
// way. Failed preconditions are reported against the class's source file.
#ifndef KX3DE_GEOMETRY3_CONSTRUCTION_H
#define KX3DE_GEOMETRY3_CONSTRUCTION_H

#include "de/de-barrier.h"
#include "de/de-class-registration.h"
#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"
#include "kinds/implicit-objects.h"
#include "kinds/kind-protocol.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace g3::construction {

using kind::Step;

struct Input {
    int attribute;
    int count;
    // The class an input is looked up with when the description names it; 0 for any.
    int describedAs;
};

struct Class {
    int id;
    // "src/" and the key with dashes.
    const char* source;
    int outputAttribute;
    int outputKind;
    Input inputs[4];
    int inputCount;
    const wchar_t* descriptionKey;
    // The key of the description is prefix, "_" and descriptionKey when the request has a prefix.
    bool prefixedDescription;
    // The elements of the output attribute (two for the intersection points).
    int outputCount = 1;
};

// The output of a class: its attribute, the kind of its elements and how many there are.
struct Output {
    int attribute;
    int kind;
    int count = 1;
};

// A class record from what is its own; the inputs in attribute order, each counted once.
constexpr Class classRecord(int id, const char* source, Output output, std::initializer_list<Input> inputs,
                            const wchar_t* descriptionKey, bool prefixedDescription = false)
{
    Class c{id, source, output.attribute, output.kind, {}, 0, descriptionKey, prefixedDescription, output.count};
    for (const Input& input : inputs)
        c.inputs[c.inputCount++] = input;
    return c;
}

// An attribute element: which attribute, its place in it, and the class it must have (0 for any).
struct Element {
    int attribute;
    int index;
    int classId;
};

// The first N elements of an attribute in order, each of the class (0 for any).
template <int N>
constexpr std::array<Element, N> elementsOf(int attribute, int classId)
{
    std::array<Element, N> elements{};
    for (int i = 0; i < N; ++i)
        elements[i] = {attribute, i, classId};
    return elements;
}

// A failed precondition, reported against the class's file; true when the caller must give up.
bool fails(const Class& c, bool condition, int line, const char* text);
#define CONSTRUCTION_FAILS(c, condition, text) (::g3::construction::fails((c), (condition), __LINE__, "" text))

// Whether an element of one of the class's input attributes, dereferenced, is there but not
// defined. An undefined object keeps whatever value it had when it stopped being defined, and a
// saved document does not hold that value: what is built on it must be undefined as well, or the
// figure would change each time it is saved and opened.
bool hasUndefinedInput(const Class& c, sDEObject* relation);

// operate of a relation with an undefined input: every output there is undefined and its
// observers hear of it, then the base answers; 0 without an output, as for a missing input.
int operateUndefined(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc);

inline const Class& relationOf(const Class& c)
{
    return c;
}

// The proc registered for a class: operate meets an undefined input here, before the class's
// own proc could read it; every other message goes to the class's proc. A family whose record
// holds the construction record (measures) supplies relationOf and operateUndefined for it.
template <DEMessageProc Proc, class Description>
struct Guarded {
    static inline const Description* description = nullptr;
    static inline DEMessageProc* baseProc = nullptr;

    static int proc(sDEObject* relation, int messageId, void* data)
    {
        if (messageId != de::id::operate || !relation || !description)
            return Proc(relation, messageId, data);
        return de::barrier(-1, [&] {
            if (hasUndefinedInput(relationOf(*description), relation))
                return operateUndefined(*description, relation, data, *baseProc);
            return Proc(relation, messageId, data);
        });
    }
};

// Registers the class on `object` with its proc behind the guard above; baseProc gets the
// base's proc for the class's default branch.
template <DEMessageProc Proc, class Description>
bool registerClass(const Description& d, int repBytes, DEMessageProc& baseProc)
{
    using G = Guarded<Proc, Description>;
    const Class& c = relationOf(d);
    // One proc stands for one class: a second class would take over the first one's record.
    if (CONSTRUCTION_FAILS(c, G::description == nullptr || G::description == &d, "one class per proc"))
        return false;
    G::description = &d;
    G::baseProc = &baseProc;
    return de::registerClassOnBase(c.id, de::id::object, repBytes, &G::proc, baseProc, c.source, __LINE__);
}

struct Answer {
    bool handled;
    int value;
};
// The messages every construction answers alike: link_attributes, query_attribute_arity and
// get_text_field, each passed on to the base proc as the protocol says. Any other message is not
// handled here.
Answer protocol(const Class& c, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The output, then the inputs, in the class's order.
void linkAttributes(const Class& c, sDEObject* relation);
Step queryAttributeArity(const Class& c, void* data);
// The field "desc": the description with the inputs, as stored, for its arguments.
Step getTextField(const Class& c, sDEObject* relation, void* data);

// The fields of a class of any number of inputs under one attribute: "desc", the description with
// their count n and an anchor to the output's parents, and "parents", the stored inputs one a line;
// nothing for any other field.
std::optional<Step> countedInputsField(const Class& c, sDEObject* relation, const DEGetTextField& gtf, int attribute,
                                       int n);

// The field "desc": the text of key with the elements, as stored, for its arguments in order;
// other fields go to the base.
Step describe(const Class& c, sDEObject* relation, void* data, const wchar_t* key, std::initializer_list<Element> args);
Step describe(const Class& c, sDEObject* relation, void* data, const wchar_t* key, std::span<const Element> args);

// The output as stored, of the output's kind; null when missing.
sDEObject* output(const Class& c, sDEObject* relation);
// An input element, dereferenced; null when missing or not of the class (0 for any).
sDEObject* input(sDEObject* relation, int attribute, int index = 0, int classId = 0);
// An element as stored (a reference stays a reference); null when missing or not of the class.
sDEObject* stored(sDEObject* relation, int attribute, int index = 0, int classId = 0);
const DEMathKernel* kernel(const Class& c);
// Sets or clears the output's defined bit and notifies its observers; false after a report.
bool setDefined(const Class& c, sDEObject* output, bool defined);

// The standard operate: without the output nothing changes and the answer is 0; otherwise
// compute(mk, output) answers 1 (defined), 0 (undefined) or -1 (failed, nothing set), the output
// takes its defined bit and the base proc answers.
template <class Compute>
int operate(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc, Compute&& compute)
{
    sDEObject* out = output(c, relation);
    if (!out)
        return 0;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    int defined = compute(*mk, out);
    if (defined < 0 || !setDefined(c, out, defined == 1))
        return -1;
    return baseProc(relation, de::id::operate, data);
}

// The kernel handle an object answers with get_kernel_handle (at least 0), or null.
template <class Handle>
Handle* kernelHandle(sDEObject* object)
{
    Handle* handle = nullptr;
    if (!object || DEProcessMessage(object, de::id::get_kernel_handle, &handle) < 0)
        return nullptr;
    return handle;
}

// The kernel value of a number whose status is sound and that hands exactly one kernel real, or
// null.
sMKReal* soundNumber(sDEObject* number);

// The info records of a line-like or plane-like output, or null when it does not answer with at
// least minimum.
sMKLine3* outputLine(sDEObject* output, int minimum);
sMKPlane3* outputPlane(sDEObject* output, int minimum);

// The kernel points of the inputs, dereferenced, into points in order; false when one is missing
// or does not answer.
bool inputPoints(sDEObject* relation, std::initializer_list<Element> elements, sMKPoint3** points);
bool inputPoints(sDEObject* relation, std::span<const Element> elements, sMKPoint3** points);
// The first count elements of an input attribute, dereferenced and of the class, appended to
// objects in order; false when one is missing or of another class.
bool inputObjects(sDEObject* relation, int attribute, int count, int classId, std::vector<sDEObject*>& objects);
// Hands each input, dereferenced, to the object stream of the message; -1 when one is missing.
int streamInputs(const Class& c, sDEObject* relation, void* data, std::span<const Element> inputs);
int streamInputs(const Class& c, sDEObject* relation, void* data, std::initializer_list<Element> inputs);
// Hands the root inputs to the record's roots and, when constrained, the relation to its
// constrained stream; 1, or -1 when an input is missing.
int getTranslationRoots(const Class& c, sDEObject* relation, void* data, std::span<const Element> roots,
                        bool constrained);
int getTranslationRoots(const Class& c, sDEObject* relation, void* data, std::initializer_list<Element> roots,
                        bool constrained);
// Answers of query_translation_constraint: a drag along the input line (in_line), within the
// input plane (in_plane) or along that plane's normal. 1 filled, 0 without a record or a usable
// input.
int alongInputLine(sDEObject* relation, void* data);
int withinInputPlane(sDEObject* relation, void* data);
int alongInputPlaneNormal(sDEObject* relation, void* data);

// Hands what the two inputs at the elements (dereferenced) hold in common by construction to the
// object stream of the message: 0, or -1 when either is missing.
int streamCommonObjects(const Class& c, std::span<const Element> pair, sDEObject* relation, void* data);
template <const Class& C, const auto& Pair>
int streamCommonObjectsOf(sDEObject* relation, void* data)
{
    return streamCommonObjects(C, Pair, relation, data);
}

// The objects that an object's stream_incident_objects hands over; false when it fails.
bool incidentObjects(sDEObject* object, std::vector<sDEObject*>& objects);
bool contains(const std::vector<sDEObject*>& objects, sDEObject* object);
bool handTo(sDEObjectStream* stream, sDEObject* object);
// Whether x holds the output by construction: at least minimum objects lie on both and every
// defining object is among them. 1, 0, or -1 when the output or a defining object is missing.
int holdsByCommonObjects(sDEObject* output, sDEObject* x, int minimum, std::initializer_list<sDEObject*> defining);
int holdsByCommonObjects(sDEObject* output, sDEObject* x, int minimum, std::span<sDEObject* const> defining);

// The relation controlling x when x is of the kind and made by a relation of the class, or null.
sDEObject* controllingRelationOf(sDEObject* x, int kindId, int classId);
// Whether two relations have the same object at the element (dereferenced): 1, 0, or -1 when
// either lacks it.
int sameInput(sDEObject* a, sDEObject* b, const Element& e);
// The same over elements: 1 when all are the same, else the first other answer.
int sameInputs(sDEObject* a, sDEObject* b, std::initializer_list<Element> elements);
int sameInputs(sDEObject* a, sDEObject* b, std::span<const Element> elements);
// The incidence of a class whose output only an equal construction holds: x holds it when x is of
// the output's kind and made by a relation of the class with the same inputs at the elements
// (sameInputs), 0 otherwise.
int sameConstruction(const Class& c, std::span<const Element> elements, sDEObject* relation, void* data);
// The same with the inputs at the elements in any order: each of the relation's is one of the
// other's; -1 when either lacks one.
int sameConstructionInAnyOrder(const Class& c, std::span<const Element> elements, sDEObject* relation, void* data);
// The two as members of a behaviour record, over an array of elements.
template <const Class& C, const auto& Elements>
int sameConstructionAs(sDEObject* relation, void* data)
{
    return sameConstruction(C, Elements, relation, data);
}
template <const Class& C, const auto& Elements>
int sameConstructionInAnyOrderAs(sDEObject* relation, void* data)
{
    return sameConstructionInAnyOrder(C, Elements, relation, data);
}

// Pick steps.
int promptOf(const wchar_t* key);
// The opening of every pick step: the record asserted and its prompt cleared; with no pick the
// prompt is the class's own id. An answer for the caller to give at once (-1, 1 with no pick, 0
// for a count below zero), or nothing when the picks are to be classified.
std::optional<int> opening(const Class& c, DEProcessConstructorInput* pci);
// The same, refusing (0) more than most picks.
std::optional<int> opening(const Class& c, DEProcessConstructorInput* pci, int most);
// The opening of a step that asks the kernel and takes at most `most` picks: as opening, then -1
// without the kernel (mk null) and 0 beyond those picks.
std::optional<int> openingWithKernel(const Class& c, DEProcessConstructorInput* pci, int most, const DEMathKernel*& mk);
// The answer of a query message without data, 0 for a null object.
int ask(sDEObject* object, int messageId);
bool isLineLike(sDEObject* object);
bool isPlaneLike(sDEObject* object);
// The pick at index, dereferenced.
sDEObject* pickAt(const DEProcessConstructorInput* pci, int index);
// A point pick that is neither the same object, the same output of an equivalent construction
// nor numerically the same point as any earlier pick.
bool differsFromEarlierPicks(const DEProcessConstructorInput* pci, int index);
bool isPoint(sDEObject* object);
bool isPlane(sDEObject* object);
bool isQuadric(sDEObject* object);
// The end of an open-ended pick step, once its picks make the figure: the relation made with the
// picks under attribute (a closing repeat of an earlier pick left out). Closed, or ended with
// Return, it goes to the created stream with the end prompt and the step answers 2; otherwise it
// goes to the hints as a preview and the step answers 1. -1 when it cannot be made.
int makeOpenEnded(const Class& c, DEProcessConstructorInput* pci, int attribute, bool closed, const wchar_t* endPrompt);

// A pick step of a construction of n distinct points (each a point3 that differs from every
// earlier pick): the prompt is cleared, then the class id before the first pick and prompts[i]
// after pick i + 1. -1 failed, 0 refused (also beyond n picks), 1 more picks needed, 2 when the
// n points are there and the caller completes.
int distinctPointsStep(const Class& c, DEProcessConstructorInput* pci, int n, std::initializer_list<const wchar_t*> prompts);

// Two picks that take one role each, in either order: their places in a and b, or false when the
// picks are not one of each.
template <class IsA, class IsB>
bool oneOfEach(const DEProcessConstructorInput* pci, IsA&& isA, IsB&& isB, int& a, int& b)
{
    sDEObject* first = pickAt(pci, 0);
    sDEObject* second = pickAt(pci, 1);
    if (isA(first) && isB(second)) {
        a = 0;
        b = 1;
        return true;
    }
    if (isB(first) && isA(second)) {
        a = 1;
        b = 0;
        return true;
    }
    return false;
}

// The picks of a point and a line-like object in either order, the prompt of the step before kept
// while a pick is refused: the places of the point and the line (-1 while not picked), or the
// step's answer when the picks end it here (-1 failed, 0 refused, 1 asks for the first).
std::optional<int> pointAndLinePicks(const Class& c, DEProcessConstructorInput* pci, int& point, int& line);

// Creates the relation of class relationClass and its output in the record's owner, sets the
// inputs, and hands the relation and then the output to the stream. 1, or -1 when an object
// could not be made (nothing is left behind then).
int make(sDEObject* owner, int relationClass, std::initializer_list<kind::Input> inputs, int outputKind,
         int outputAttribute, sDEObjectStream* to);
// The last pick step of the class: its relation and output, handed to created; 2, or -1.
int complete(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs);

// An input of a relation made by a pick step: its attribute and the picks it holds, as picked.
struct PickedInput {
    int attribute;
    std::vector<sDEObject*> objects;
};
// Sets the inputs on a relation being made, in their order.
void setInputs(sDEObject* relation, std::span<const PickedInput> inputs);
// The last pick step with the picks in their inputs: the relation and its output (of outputKind,
// the class's own by default), handed to created; 2, or -1 (nothing is left behind then).
int completeWith(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs);
int completeWith(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs, int outputKind);

constexpr int constructionFlags = 1921;

// The picks of a class described by their roles, as one routine takes them: each pick takes the
// first role not yet taken that takes it, so roles are picked in any order; a pick that no role
// takes, or one beyond the roles, is refused. The prompt follows the count of picks (byCount) or
// the role of the latest pick; once every role is taken, the step completes.
struct Role {
    // The input the pick goes to: a completed step sets the picks of each input in the class's
    // input order, each input's picks in role order.
    int attribute;
    // Whether the role takes the pick, dereferenced.
    bool (*takes)(sDEObject* pick);
    // The prompts by role: after a pick that took the role as the first pick, and as a later one.
    const wchar_t* first = nullptr;
    const wchar_t* later = nullptr;
};

// Which earlier picks a pick may not repeat: none, the same object, or (for points) the same
// object, an equivalent output or the same place (differsFromEarlierPicks).
enum class Distinct { no, objects, points };

struct Picks {
    std::span<const Role> roles;
    // The prompts after the first, the second... pick; empty for prompts by role.
    std::span<const wchar_t* const> byCount = {};
    Distinct distinct = Distinct::no;
    // A further test of the picks once each has a role (taken[r]: the pick that took role r, -1
    // while none): 1 taken, 0 refused, -1 failed.
    int (*accepts)(const Class& c, const DEProcessConstructorInput* pci, const int* taken) = nullptr;
    // What shows after the prompt is set (hints while the pointer hovers): 0, or -1 failed.
    int (*shows)(DEProcessConstructorInput* pci, const int* taken) = nullptr;
    // The completing step with the picks in their inputs; completeWith by default.
    int (*complete)(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs) = nullptr;
    // Whether the roles take, and distinct compares, the picks as stored (a reference as itself)
    // instead of dereferenced.
    bool asStored = false;
};

// The pick step of a class by its picks' roles: -1 failed, 0 refused, 1 more picks needed, else
// the completing step's answer.
int rolePicks(const Class& c, const Picks& p, sDEObject* prototype, void* data);

// Which kinds of object can hold an output by construction (the answer of a holder: 1, 0, or -1
// when x's record cannot be read).
int holdsLines(sDEObject* x);
int holdsPlanes(sDEObject* x);
// Lines, planes, segments and rays, and the flat pieces from half-planes to convex polygons: what
// can hold a segment.
int holdsSegments(sDEObject* x);
// The common-objects rule once x can hold the output: at least minimum objects lie on both and
// every input of onOutput is among them.
int holdsByInputs(const Class& c, sDEObject* relation, sDEObject* x, int minimum, std::span<const Element> onOutput);

// What a construction's own file supplies; dispatch answers each message from it and the class
// record, and leaves what a null member or an empty list does not answer to the base proc.
struct Behaviour {
    int (*operate)(sDEObject* relation, void* data) = nullptr;
    // is_incident_to, data the object asked about. Without it, a class that names the holders of
    // its output answers by the common-objects rule: x holds the output when x can hold it, at
    // least minimumCommon objects lie on both, and every input of onOutput is among them.
    int (*isIncidentTo)(sDEObject* relation, void* data) = nullptr;
    int (*canHold)(sDEObject* x) = nullptr;
    int minimumCommon = 0;
    // The inputs that lie on the output by construction: what stream_incident_objects hands over
    // unless the class streams its own.
    std::span<const Element> onOutput = {};
    int (*streamIncidentObjects)(sDEObject* relation, void* data) = nullptr;
    // get_translation_roots: the roots, and whether the relation itself is constrained.
    std::span<const Element> roots = {};
    bool constrained = false;
    // process_constructor_input (data the record, relation the tool's prototype); a class with it
    // answers get_constructor_flags as constructions do.
    int (*processConstructorInput)(sDEObject* prototype, void* data) = nullptr;
    int (*translationConstraint)(sDEObject* relation, void* data) = nullptr;
    // get_text_field, answered by the class (passing on to the base as it needs) instead of with
    // the description of its inputs in order.
    int (*textField)(sDEObject* relation, void* data) = nullptr;
    // The messages the class answers its own way, asked before any other.
    Answer (*own)(sDEObject* relation, int messageId, void* data) = nullptr;
};

int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The answer of a class to a message that it answers with 0 whatever it is asked: no object holds
// its output by construction, or none lies on it.
int answersNothing(sDEObject* relation, void* data);

// A family's function bound to the records it takes first, for a member of a behaviour record
// that is a function of the relation and the data: bound<rolePicks, kClass, kPicks>.
template <auto Function, const auto&... Records>
int bound(sDEObject* relation, void* data)
{
    return Function(Records..., relation, data);
}

// The dispatch of a class of any family whose record and behaviour the family's dispatch takes
// (found by the behaviour's namespace).
template <const auto& Description, const auto& B, DEMessageProc& BaseProc>
int dispatchOf(sDEObject* relation, int messageId, void* data)
{
    return dispatch(Description, B, BaseProc, relation, messageId, data);
}

// What a class file's register function answers: the class registered with its family's dispatch
// behind the barrier and the guard of registerClass above.
template <const auto& Description, const auto& B, DEMessageProc& BaseProc>
bool registerClass(int repBytes = 0)
{
    return registerClass<de::messageProc<dispatchOf<Description, B, BaseProc>>>(Description, repBytes, BaseProc);
}

// The proc of `object`, the base of every construction: what a construction leaves to its base
// goes there. Each registration sets it.
inline DEMessageProc objectProc = nullptr;

// The register function of a construction on `object`, with objectProc as its base proc.
template <const auto& Description, const auto& B>
bool registerClass(int repBytes = 0)
{
    return registerClass<Description, B, objectProc>(repBytes);
}

// The state of a class whose rep is one number of its own (an int), zero at creation and kept in
// the element of id `element`. read answers parse_element from the element's text and gives the
// number, kept unless the answer is -1; write gives the number's text, or nothing where that
// number writes no element (serialize_elements then answers 0 and passes nothing on).
struct Number {
    int element = 0;
    int (*read)(const wchar_t* text, int& value) = nullptr;
    std::optional<std::wstring> (*write)(int value) = nullptr;
};
// The rep of such a class, or null after a report against the class's file.
int* numberOf(const Class& c, sDEObject* relation);
// Its messages, each passed on to the base proc as the protocol says: create_rep zeroes the
// number, copy_from copies it, parse_element reads the class's element (any other goes to the
// base), serialize_elements writes it.
int createNumber(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data);
int copyNumber(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data);
int parseNumber(const Class& c, const Number& n, DEMessageProc baseProc, sDEObject* relation, void* data);
int serializeNumber(const Class& c, const Number& n, DEMessageProc baseProc, sDEObject* relation, void* data);
template <const Class& C>
int copyNumberOf(sDEObject* relation, void* data)
{
    return copyNumber(C, objectProc, relation, data);
}
// The text form of a signed whole number: leading spaces, then the digits.
int readInteger(const wchar_t* text, int& value);
std::optional<std::wstring> writeInteger(int value);

// Constructions of one input that a pick on it stands for (the line of a segment or a vector, the
// plane of a plane piece): the input is the class's only one, of its described class. They lie
// on x when x is of an accepted kind and the input lies on x by x's construction or by its own,
// and hand the input and what lies on it as their incident objects.
struct OfOneInput {
    // Whether a line3, not only a plane3, can hold the output.
    bool onLines;
    // Whether the input's own incidence answers first.
    bool asksInput;
};

int ofOneInputIsIncidentTo(const Class& c, const OfOneInput& o, sDEObject* relation, void* data);
int ofOneInputIncidentObjects(const Class& c, sDEObject* relation, void* data);

template <const Class& C, const OfOneInput& O>
constexpr Behaviour ofOneInput(int (*operate)(sDEObject*, void*))
{
    return {.operate = operate,
            .isIncidentTo = bound<ofOneInputIsIncidentTo, C, O>,
            .streamIncidentObjects = bound<ofOneInputIncidentObjects, C>};
}

} // namespace g3::construction

#endif
