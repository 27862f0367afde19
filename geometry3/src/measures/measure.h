// Measures: relations of base `object` that write what they measure into a number (class real,
// out_real) with its status (0 usable, 1 the measured object answered 0, 2 no value) and its
// dimension (powers of the angle and length units), and, for a distance or an angle between
// picked objects, into a mark that shows what is measured. The tool step that completes a measure
// also makes its label, so the value shows in the view at once. Only the number's observers hear
// of a recomputation; the mark is the number's companion.
#ifndef KX3DE_GEOMETRY3_MEASURE_H
#define KX3DE_GEOMETRY3_MEASURE_H

#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3::measure {

using construction::Element;
using construction::Step;

enum Status { usable = 0, answeredZero = 1, noValue = 2 };

struct Class {
    // The relation as every construction states itself: out_real and the inputs in linking order.
    construction::Class relation;
    // The mark output and its kind, 0 for none.
    int markAttribute;
    int markKind;
    // Powers of the angle and length units, and a third that every measure leaves 0.
    int dimension[3];
    // The circle-arc angle tells its number the dimension before computing, whenever it has an arc.
    bool dimensionFirst;
    // The length, area and volume leave the kernel to the measured object.
    bool usesKernel;
    const wchar_t* typeText;
    const wchar_t* labelKey;
};

// The number's class filter: the distance, dot product and angles look it up as a real.
constexpr construction::Class relationClass(int id, const char* source, int realFilter,
                                            std::initializer_list<construction::Input> inputs)
{
    construction::Class c{id, source, de::id::out_real, realFilter, {}, 0, nullptr, false};
    for (const construction::Input& input : inputs)
        c.inputs[c.inputCount++] = input;
    return c;
}

void sendDimension(const Class& m, sDEObject* number);
void linkAttributes(const Class& m, sDEObject* relation);
Step queryAttributeArity(const Class& m, void* data);
// The field "type"; toBase for any other.
Step typeField(const Class& m, void* data);

struct Outcome {
    // A status, or -1 after a failed precondition (nothing is set then).
    int status;
    // The mark's record was set; it is defined then only.
    bool marked;
};

// operate: without the number the answer is 0 and nothing changes; otherwise compute(mk, value,
// mark) gives the outcome from the number's kernel value (null when it has none) and the mark (null
// when there is none); the number gets its status, its dimension when it has a value, its defined
// bit, and its observers hear of it; the mark gets its defined bit. mk is null for a class that
// does not use the kernel.
template <class Compute>
int operate(const Class& m, sDEObject* relation, void* data, DEMessageProc baseProc, Compute&& compute)
{
    const construction::Class& c = m.relation;
    sDEObject* number = construction::output(c, relation);
    if (!number)
        return 0;
    const DEMathKernel* mk = nullptr;
    if (m.usesKernel && !(mk = construction::kernel(c)))
        return -1;
    sDEObject* mark = m.markAttribute ? construction::stored(relation, m.markAttribute, 0, m.markKind) : nullptr;
    Outcome o = compute(mk, construction::kernelHandle<sMKReal>(number), mark);
    if (o.status < 0)
        return -1;
    int status = o.status;
    DEProcessMessage(number, de::id::set_real_status, &status);
    if (status != noValue && !m.dimensionFirst)
        sendDimension(m, number);
    DESetObjectStateBits(number, DE_STATE_DEFINED, status != noValue ? DE_STATE_DEFINED : 0);
    if (mark)
        DESetObjectStateBits(mark, DE_STATE_DEFINED, o.marked ? DE_STATE_DEFINED : 0);
    if (CONSTRUCTION_FAILS(c, DENotifyObservers(number, 1) >= 0, "status >= 0"))
        return -1;
    return baseProc(relation, de::id::operate, data);
}

// What registration guards a measure with: its relation's record, and for an undefined input
// the number with no value and no mark.
inline const construction::Class& relationOf(const Class& m)
{
    return m.relation;
}
int operateUndefined(const Class& m, sDEObject* relation, void* data, DEMessageProc baseProc);

// The messages every measure answers alike: link_attributes (the number, the mark, then the
// inputs), query_attribute_arity, get_constructor_flags, and get_text_field with "type" from the
// class and "desc" from describe(relation, data). Any other message is not handled here.
template <class Describe>
construction::Answer protocol(const Class& m, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data,
                              Describe&& describe)
{
    switch (messageId) {
    case de::id::link_attributes:
        linkAttributes(m, relation);
        return {true, baseProc(relation, messageId, data)};
    case de::id::query_attribute_arity:
        return {true, kind::answer(queryAttributeArity(m, data), baseProc, relation, messageId, data)};
    case de::id::get_text_field:
        if (Step s = typeField(m, data); !s.passOn)
            return {true, s.answer};
        return {true, kind::answer(describe(relation, data), baseProc, relation, messageId, data)};
    case de::id::get_constructor_flags:
        return {true, construction::constructionFlags};
    default:
        return {false, 0};
    }
}

// What a measure's own file supplies. A measure that answers is_incident_to and streamsNothing
// answers stream_incident_objects with 0 and streams nothing; a null isIncidentTo leaves both
// messages to the base.
struct Behaviour {
    int (*operate)(sDEObject* relation, void* data);
    Step (*describe)(sDEObject* relation, void* data);
    int (*processConstructorInput)(void* data);
    int (*isIncidentTo)(sDEObject* relation, void* data);
    bool streamsNothing;
};
int dispatch(const Class& m, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

// The proc of `object`, the base every measure is registered on.
inline DEMessageProc baseProc = nullptr;

// What a class file's register function answers: the class with the family's dispatch.
template <const Class& M, const Behaviour& B>
bool registerClass()
{
    return construction::registerClass<M, B, baseProc>();
}

// is_incident_to: the other number's measure when the other object is a number measured by a
// relation of this class, else null (the caller answers 0).
sDEObject* sameKindOfMeasure(sDEObject* relation, sDEObject* other);

// is_incident_to of a measure that lies on the number of another of its class when
// same(relation, that relation) holds: -1 without the object asked about, else 1 or 0.
int isIncidentToSame(sDEObject* relation, void* data, bool (*same)(sDEObject* relation, sDEObject* other));
template <bool (*Same)(sDEObject* relation, sDEObject* other)>
int incidentWhenSame(sDEObject* relation, void* data)
{
    return isIncidentToSame(relation, data, Same);
}

// The opening of a measure's pick step (construction::opening), refusing more than most picks.
std::optional<int> opening(const Class& m, DEProcessConstructorInput* pci, int most);

// The completed step: the relation, its number and its mark (when the class has one) made in the
// step's owner with the inputs and handed to the created stream in that order, then the label,
// anchored on the mark when anchorOnMark, else on anchor (null: placed at the pointer). 2 when the
// label was made, 0 when not, -1 when an object could not be made (nothing is left behind then).
int complete(const Class& m, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs,
             sDEObject* anchor, bool anchorOnMark);

// Affine coordinates of a kernel point: false at infinity (a weight of 0 or of a base-2 exponent
// below -39).
bool affine(const DEMathKernel& mk, const sMKPoint3* point, double xyz[3]);

} // namespace g3::measure

#endif
