// What the two constructions that carry a number over as a distance share: a point placed at a
// signed distance from an origin along a straight support or a circle. Their one rep byte, the
// invert flag, reverses the direction, is stored in the document and set from the Alt key when
// the tool completes; while the pointer hovers, the tool shows a unit arrow from the origin in
// the direction the distance will be measured.
#ifndef KX3DE_GEOMETRY3_MEASURE_TRANSFERS_H
#define KX3DE_GEOMETRY3_MEASURE_TRANSFERS_H

#include "constructions/construction.h"
#include "helpers/kernel-temporaries.h"

namespace g3::construction {

// The modifier bit of the Alt key on an input event.
constexpr int altKey = 8;

// The invert flag of a relation of the class, or null.
unsigned char* invertOf(const Class& c, sDEObject* relation);

// The value to travel: the number's own, or its negation in negated when the relation's flag is
// set; null when the kernel cannot give it.
const sMKReal* travelled(const DEMathKernel& mk, const Class& c, sDEObject* relation, sMKReal* value,
                         TemporaryReal& negated);

// What a class gives its family: its kernel work, its description and its pick step; the family
// answers the rest alike, copy_from carrying the flag only when copiesFlag.
struct TransferMessages {
    int (*operate)(sDEObject* relation, void* data);
    Step (*describe)(sDEObject* relation, void* data);
    int (*pick)(DEProcessConstructorInput* pci);
    // The attribute of the support (in_line or in_conic).
    int supportAttribute;
    bool copiesFlag;
};
// The rep's messages: create_rep, copy_from, parse_element and serialize_elements.
Answer transferRep(const Class& c, const TransferMessages& m, DEMessageProc baseProc, sDEObject* relation, int messageId,
                   void* data);
int transferIsIncidentTo(const Class& c, const TransferMessages& m, sDEObject* relation, void* data);
int transferTextField(const TransferMessages& m, DEMessageProc baseProc, sDEObject* relation, void* data);
int transferPick(const TransferMessages& m, sDEObject* prototype, void* data);

template <const Class& C, const TransferMessages& M>
Answer transferOwn(sDEObject* relation, int messageId, void* data)
{
    return transferRep(C, M, objectProc, relation, messageId, data);
}

// No object lies on the point by construction.
template <const Class& C, const TransferMessages& M>
constexpr Behaviour transfer()
{
    return {.operate = M.operate,
            .isIncidentTo = bound<transferIsIncidentTo, C, M>,
            .streamIncidentObjects = answersNothing,
            .processConstructorInput = bound<transferPick, M>,
            .textField = bound<transferTextField, M, objectProc>,
            .own = transferOwn<C, M>};
}

// The pick step of both classes over the roles a class gives its picks. The support decides
// whether an origin is taken: a whole line or a circle does, a ray or a vector does not.
struct TransferPicks {
    // Whether the pick can be the support; takesOrigin tells whether it needs an origin.
    bool (*support)(sDEObject* pick, bool& takesOrigin);
    // Whether the point lies on the support.
    bool (*onSupport)(const DEMathKernel& mk, sDEObject* point, sDEObject* support);
    // The arrow shown while hovering, from the origin; false drops it.
    bool (*arrow)(const DEMathKernel& mk, sDEObject* support, sDEObject* origin, bool alt, double from[3],
                  double to[3]);
    // A point that does not lie on the support ends the classification instead of refusing
    // the step.
    bool offSupportEnds;
    // A real and a support without an origin leave the remaining picks unexamined.
    bool skipsAfterBoundedSupport;
};
int transferStep(const Class& c, const TransferPicks& t, DEProcessConstructorInput* pci);

// Hands the hover arrow from one point to another to the record's hints: the vector relation,
// its origin point, its end point and its vector, in that order. Nothing is left when one of
// them cannot be made.
void handArrow(sDEObject* owner, sDEObjectStream* hints, const double from[3], const double to[3]);

} // namespace g3::construction

#endif
