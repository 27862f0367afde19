// Relations that make one element of another object (its support) into an object of its own: a
// vertex as a point3, an edge as a subline3, a face as a subplane3. The rep holds which element,
// as one or two int32 words (face and element of a net); every word is -1 while none is chosen.
// The element is chosen once, from a pick or from coordinates, and kept by its number: the output
// follows the support's element of that number and is undefined while the support has none.
// A class describes itself once and states its behaviour in a record that dispatch answers from;
// its file keeps how it computes, picks and answers incidence.
#ifndef KX3DE_GEOMETRY3_SUB_OBJECT_H
#define KX3DE_GEOMETRY3_SUB_OBJECT_H

#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"

#include <cstdint>
#include <optional>
#include <string>

namespace g3::sub_object {

// How the rep is written into and read from the element `position`.
enum class PositionText {
    pair,          // "(face,element)"
    parenthesized, // "(index)"
    bare,          // "index"; reading takes the leading integer and ignores the rest
};

struct Class {
    int id;
    // "src/" and the key with dashes.
    const char* source;
    int supportAttribute;
    int supportClass;
    int outputAttribute;
    int outputClass;
    // 1 or 2 rep words.
    int words;
    PositionText position;
    // The key of the description is prefix, "_" and descriptionKey when the request has a prefix.
    const wchar_t* descriptionKey;
    // How many rep words the description shows, as placeholders 1 and 2 after the support.
    int describedWords;
    // Whether copy_from copies the rep.
    bool copies;
};

struct Rep {
    std::int32_t words[2];
};

bool fails(const Class& c, bool condition, int line, const char* text);
#define SUB_OBJECT_FAILS(c, condition, text) (::g3::sub_object::fails((c), (condition), __LINE__, "" text))

// Registers the class on `object` with a rep of c.words words.
bool registerClass(const Class& c, DEMessageProc proc, DEMessageProc& baseProc);

Rep* repOf(const Class& c, sDEObject* relation);
// The support, dereferenced, of the class's support class (any class when anyClass).
sDEObject* supportOf(const Class& c, sDEObject* relation, bool anyClass = false);
sDEObject* outputOf(const Class& c, sDEObject* relation);
const DEMathKernel* kernel(const Class& c);
void forget(const Class& c, Rep& rep);
// A rep is only as long as its class's words: copy no more.
void copyWords(const Class& c, const Rep& from, Rep& to);
bool sameElement(const Class& c, const Rep& a, const Rep& b);

// The messages every such relation answers alike: link_attributes, create_rep, copy_from (when the
// class copies), query_attribute_arity, parse_element, serialize_elements, get_support and
// are_objects_equivalent. Nothing for any other message.
std::optional<int> protocol(const Class& c, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The field "type" gives typeKey, "desc" the description of the support and the described rep
// words under descriptionKey; other fields answer 0.
int getTextField(const Class& c, sDEObject* relation, void* data, const wchar_t* typeKey, const wchar_t* descriptionKey);

// What a class's own file supplies; dispatch answers each message from it and the class record
// after the protocol above, and leaves what a null member does not answer to the base proc.
struct Behaviour {
    // operate: whether the output could be set from the support's element (see operate below).
    bool (*compute)(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output) = nullptr;
    int (*setPositionFromPickVector)(sDEObject* relation, const DEPickVector* pv) = nullptr;
    int (*setPositionFromCoordinates)(sDEObject* relation, const double* x) = nullptr;
    int (*isIncidentTo)(sDEObject* relation, sDEObject* other) = nullptr;
    // get_text_field: getTextField with typeKey and the class's description key, unless the class
    // answers it with textField.
    const wchar_t* typeKey = nullptr;
    int (*textField)(sDEObject* relation, void* data) = nullptr;
    // get_constructor_flags; 0 leaves it to the base.
    int constructorFlags = 0;
};

int dispatch(const Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

template <const Class& C, const Behaviour& B, DEMessageProc& BaseProc>
int dispatchOf(sDEObject* relation, int messageId, void* data)
{
    return dispatch(C, B, BaseProc, relation, messageId, data);
}

// The proc of `object`, the base every such relation is registered on.
inline DEMessageProc baseProc = nullptr;

// What a class file's register function answers: the class with its dispatch behind the barrier.
template <const Class& C, const Behaviour& B>
bool registerClass()
{
    return registerClass(C, de::messageProc<dispatchOf<C, B, baseProc>>, baseProc);
}

// Operate: without the output 0 and nothing else; otherwise compute(mk, support, rep, output)
// says whether the output is defined (a null support counts as not), the output takes the bit,
// its observers are told and the base proc answers.
template <class Compute>
int operate(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data, Compute&& compute)
{
    sDEObject* output = outputOf(c, relation);
    if (!output)
        return 0;
    Rep* rep = repOf(c, relation);
    const DEMathKernel* mk = kernel(c);
    if (SUB_OBJECT_FAILS(c, rep != nullptr, "rep != 0") || !mk)
        return -1;
    sDEObject* support = supportOf(c, relation);
    const bool defined = support && compute(*mk, support, *rep, output);
    DESetObjectStateBits(output, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    if (DENotifyObservers(output, 1) < 0)
        return -1;
    return baseProc(relation, de::id::operate, data);
}

// What a pick works with once its preamble passed.
struct Picking {
    const DEMathKernel* mk;
    sDEObject* support;
    Rep* rep;
    sMKPickingRay ray;
};

// The opening of set_position_from_pick_vector: no pick vector, no ray or no support answer 0; a
// missing rep or kernel -1. The ray starts at the pick's origin with the module's tolerance and
// depth; it points into pv, which must outlive the picking.
struct PickStart {
    std::optional<Picking> picking;
    int answer;
};
PickStart startPick(const Class& c, sDEObject* relation, const DEPickVector* pv);

// The opening of set_position_from_coordinates: the arguments asserted (given is the class's test
// of them), then the kernel and the support. Without the support it is null and the answer says
// why: -1 failed, 0 no support.
struct CoordinatesStart {
    const DEMathKernel* mk;
    sDEObject* support;
    int answer;
};
CoordinatesStart startCoordinates(const Class& c, sDEObject* relation, bool given);

// The end of a kernel pick that answered status with the element found: negative fails (-1, the
// rep unchanged); above 0, and for a vertex only when the hit is not behind the eye, the element
// is stored (1); otherwise the rep is forgotten (0).
int keepPick(const Class& c, Rep& rep, int status, const sMKPickingRay& ray, bool refusesBehindEye, Rep found);

// set_position_from_pick_vector of an element of a polyhedral net or a polygon: the kernel's pick
// of an element of the kind (netVertex, netEdge, netFace), kept as its face and its element of
// that face, or as a polygon's corner or side; a vertex behind the eye is not taken.
enum NetElement { netVertex = 1, netEdge = 2, netFace = 3 };
int pickNetElement(const Class& c, sDEObject* relation, const DEPickVector* pv, NetElement kind);
template <const Class& C, NetElement Kind>
int netElementFromPick(sDEObject* relation, const DEPickVector* pv)
{
    return pickNetElement(C, relation, pv, Kind);
}
int pickSubplaneElement(const Class& c, sDEObject* relation, const DEPickVector* pv, NetElement kind);
template <const Class& C, NetElement Kind>
int subplaneElementFromPick(sDEObject* relation, const DEPickVector* pv)
{
    return pickSubplaneElement(C, relation, pv, Kind);
}

// Sets a temporary kernel point made for the message to homogeneous coordinates: false, after a
// report (text), when it is missing or the kernel refuses them.
bool placePoint(const Class& c, const DEMathKernel& mk, const double* xyzw, sMKPoint3* point, const char* text);

// The kernel value of an output point, or null.
sMKPoint3* pointOf(sDEObject* output);

// Incidence steps shared by all: no support -1; the support itself 1; otherwise other's controlling
// relation of this class on the same support with the same element 1 (for a vertex, a different
// element 0). supportAnswers(answer) turns the support's own incidence answer into a final one, or
// nothing to go on. Nothing when the class's own test decides.
std::optional<int> incidence(const Class& c, sDEObject* relation, sDEObject* other, bool anySupportClass,
                             std::optional<int> (*supportAnswers)(int), bool vertex);
std::optional<int> vertexSupportAnswer(int answer);
std::optional<int> partSupportAnswer(int answer);

// is_incident_to of a vertex: only its own support class counts, and another vertex of the same
// support is a different point.
template <const Class& C>
int vertexIsIncidentTo(sDEObject* relation, sDEObject* other)
{
    return incidence(C, relation, other, false, vertexSupportAnswer, true).value_or(0);
}

// is_incident_to of an edge or a face: a support of any class counts.
template <const Class& C>
int partIsIncidentTo(sDEObject* relation, sDEObject* other)
{
    return incidence(C, relation, other, true, partSupportAnswer, false).value_or(0);
}

// What nearest answers when the support's info failed (after a report): the setter fails.
constexpr int kInfoFailed = -1000;

// The flags of the edge and face relations.
constexpr int partConstructorFlags = 0x401;

// set_position_from_coordinates of an edge, given two homogeneous points (eight doubles), the
// wished ends: a missing or undefined support fails (-1); nearest(mk, support, a, b, found) asks
// the kernel for the side nearest them, and an answer above 0 stores found and schedules the
// relation (1); otherwise the failure is reported with statusText and nothing changes (0).
int edgeFromCoordinates(const Class& c, sDEObject* relation, const double* x, const char* argumentText,
                        const char* statusText,
                        int (*nearest)(const DEMathKernel& mk, sDEObject* support, const sMKPoint3* a,
                                       const sMKPoint3* b, Rep& found));

// The output's subline as a segment between the two points; the output's own answer.
int setSegment(sDEObject* output, sMKPoint3* a, sMKPoint3* b);

// The rep's element as a document shows it ("(2,5)", "(1)", "3").
std::wstring positionText(const Class& c, const Rep& rep);
// Reads the text into the rep: 1, or -1 at the first missing character or number (the words read
// before it stay).
int parsePosition(const Class& c, const wchar_t* text, Rep& rep);

} // namespace g3::sub_object

#endif
