/*
 * Gives the measure classes their shared message handling and builds their objects when a pick
 * step completes. In dispatch a message goes first to protocol, which relies on linkAttributes,
 * queryAttributeArity and typeField, then to the class's Behaviour callbacks, and what neither
 * takes goes to the base proc. The relation ties it together: complete stores the number, mark and
 * inputs under the attributes linked earlier, and operate reads the number and mark back from
 * there.
 */
#include "measures/measure.h"

#include "helpers/zero.h"

#include <cwchar>

namespace g3::measure {

using namespace construction;

void sendDimension(const Class& m, sDEObject* number)
{
    // The message gets a mutable copy because the class record is constant; a length power of 3 is
    // sent as {0, 3, 0}.
    int dimension[3] = {m.dimension[0], m.dimension[1], m.dimension[2]};
    DEProcessMessage(number, de::id::set_real_dimension, dimension);
}

void linkAttributes(const Class& m, sDEObject* relation)
{
    DELinkOutputAttribute(relation, m.relation.outputAttribute);
    if (m.markAttribute)
        DELinkOutputAttribute(relation, m.markAttribute);
    for (int i = 0; i < m.relation.inputCount; ++i)
        DELinkInputAttribute(relation, m.relation.inputs[i].attribute);
}

Step queryAttributeArity(const Class& m, void* data)
{
    auto* qaa = static_cast<DEQueryAttributeArity*>(data);
    // The relation's own record doesn't hold the mark, so its arity is answered here; a count
    // other than 1 falls through to the construction's check.
    if (qaa && m.markAttribute && qaa->attribute == m.markAttribute && qaa->count == 1)
        return {1, false};
    return construction::queryAttributeArity(m.relation, data);
}

Step typeField(const Class& m, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    // Requests lacking a record, buffer or name are passed on too, so describe can receive null
    // data from protocol.
    if (!gtf || !gtf->out || !gtf->name || std::wcscmp(gtf->name, L"type") != 0)
        return kind::toBase;
    kind::write(gtf->out, m.typeText);
    return {1, false};
}

int operateUndefined(const Class& m, sDEObject* relation, void* data, DEMessageProc baseProc)
{
    // The number exists once this callback runs, since operate returns earlier without one. The
    // noValue outcome clears the defined bits of number and mark, yet the number's observers are
    // still notified.
    return operate(m, relation, data, baseProc, [&](const DEMathKernel*, sMKReal*, sDEObject*) {
        // A class that tells the unit before computing tells it whatever its input holds.
        if (m.dimensionFirst)
            sendDimension(m, output(m.relation, relation));
        return Outcome{noValue, false};
    });
}

int dispatch(const Class& m, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(m, baseProc, relation, messageId, data, b.describe); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return b.operate(relation, data);
    case de::id::process_constructor_input:
        return b.processConstructorInput(data);
    case de::id::is_incident_to:
        if (b.isIncidentTo)
            return b.isIncidentTo(relation, data);
        break;
    case de::id::stream_incident_objects:
        if (b.streamsNothing)
            return 0;
        break;
    default:
        break;
    }
    return baseProc(relation, messageId, data);
}

sDEObject* sameKindOfMeasure(sDEObject* relation, sDEObject* other)
{
    if (DEIsA(other, de::id::real) <= 0)
        return nullptr;
    sDEObject* measure = DEGetControllingRelation(other);
    return measure && DEGetClass(measure) == DEGetClass(relation) ? measure : nullptr;
}

int isIncidentToSame(sDEObject* relation, void* data, bool (*same)(sDEObject* relation, sDEObject* other))
{
    if (!data)
        return -1;
    sDEObject* other = sameKindOfMeasure(relation, static_cast<sDEObject*>(data));
    return other && same(relation, other) ? 1 : 0;
}

std::optional<int> opening(const Class& m, DEProcessConstructorInput* pci, int most)
{
    return construction::opening(m.relation, pci, most);
}

int complete(const Class& m, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs,
             sDEObject* anchor, bool anchorOnMark)
{
    const construction::Class& c = m.relation;
    sDEObject* relation = DECreateObject(c.id, pci->owner, nullptr);
    sDEObject* number = DECreateObject(de::id::real, pci->owner, nullptr);
    sDEObject* mark = m.markKind ? DECreateObject(m.markKind, pci->owner, nullptr) : nullptr;
    // Nothing has reached the created stream yet, so destroying whichever objects were made undoes
    // the whole step.
    if (!relation || !number || (m.markKind && !mark)) {
        for (sDEObject* o : {mark, number, relation})
            if (o)
                DEDestroyObject(o);
        return -1;
    }
    for (const kind::Input& input : inputs) {
        std::vector<sDEObject*> objects(input.objects);
        DESetAttribute(relation, input.attribute, static_cast<int>(objects.size()), objects.data());
    }
    DESetAttribute(relation, c.outputAttribute, 1, &number);
    if (mark)
        DESetAttribute(relation, m.markAttribute, 1, &mark);
    handTo(pci->created, relation);
    handTo(pci->created, number);
    if (mark)
        handTo(pci->created, mark);
    // The objects are already in the created stream, so a failed label answers 0 without removing
    // them. With anchorOnMark and no mark the anchor is null, whatever the caller passed.
    return de::instanciateRealLabel(pci, relation, number, anchorOnMark ? mark : anchor, promptOf(m.labelKey)) ? 2 : 0;
}

bool affine(const DEMathKernel& mk, const sMKPoint3* point, double xyz[3])
{
    double xyzw[4];
    if (!point || mk.GetPointDoubleCoordinates3(point, xyzw) < 0)
        return false;
    int exponent = 0;
    // Zero needs its own test because frexp gives it exponent 0. frexp scales the fraction to at
    // least 0.5, so a weight of 2^-40 has exponent -39 and passes, while 2^-41 has -40 and is
    // refused; the sign plays no part.
    if (xyzw[3] == 0 || (std::frexp(xyzw[3], &exponent), exponent < -39))
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = xyzw[i] / xyzw[3];
    return true;
}

} // namespace g3::measure
