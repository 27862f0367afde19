// What the constructions of intersection points share. Each owns two output points (slot 0 and
// slot 1 of out_points) whose kernel values it rewrites on every operate and marks defined or
// not: a point already known to lie on both inputs by construction is not made again, a single
// remaining point always sits in slot 0, and two separately built intersections recognise their
// common points. A class supplies the computation of its points and the rules of its picks.
#ifndef KX3DE_GEOMETRY3_INTERSECTIONS_H
#define KX3DE_GEOMETRY3_INTERSECTIONS_H

#include "constructions/construction.h"
#include "ids/ids.h"

#include <functional>

namespace g3::construction {

// The working values of one operate.
struct Slots {
    sDEObject* out[2] = {nullptr, nullptr};
    sMKPoint3* point[2] = {nullptr, nullptr};
    bool flag[2] = {false, false};
    // How many points the kernel wrote; the known-point step looks at count of them.
    int n = 0;
    int count = 2;
};

enum class Computed { failed, undefined, flagged };

struct PairSteps {
    // Known points are cleared and a single point moved into slot 0.
    bool knownPoints = true;
    // A single point (a tangent) is given in both slots.
    bool tangentRule = false;
};

// The operate of an intersection: the slots are looked up (0 when one is missing), their kernel
// points obtained, then compute fills them and sets the flags. What follows is shared: known
// points, the tangent rule, the slot order, the defined bits and the notifications.
int operatePair(const Class& c, sDEObject* relation, void* data, DEMessageProc baseProc, const PairSteps& steps,
                sDEObject* first, sDEObject* second,
                const std::function<Computed(const DEMathKernel&, Slots&)>& compute);

// Flags the first n points (n of 1 or 2; none otherwise).
void flagFirst(Slots& s, int n);

// The points of s whose parameter on the line lies outside its subset lose their flag; false
// when a parameter cannot be found.
bool keepInLineSubset(const DEMathKernel& mk, Slots& s, const DESubline3Info& line);
bool keepInConicSubset(const DEMathKernel& mk, Slots& s, const DESubconic3Info& conic);

// Whether dobt[1] is the output of an equivalent relation standing for the same point as
// dobt[0]: the other relation's inputs, as stored, are this one's, dereferenced, in the same
// order; slot i pairs with slot i.
int sameSlotInOrder(const Class& c, std::span<const Element> inputs, sDEObject* relation, void* data);
template <const Class& C, const auto& Inputs>
int sameSlotInOrderAs(sDEObject* relation, void* data)
{
    return sameSlotInOrder(C, Inputs, relation, data);
}
// The same for two circles, which may be given in either order: slot i pairs with the partner's
// slot i + shift, or its slot 0 when that one is missing or undefined.
int sameSlotOfCircles(const Class& c, sDEObject* relation, void* data);

// The last pick step: the relation and two points made in the owner with the picks (as picked)
// in the input attributes, handed to created; the defined points common to both picks go to
// existing. 2, or -1 when an object could not be made (nothing is left then).
int completePair(const Class& c, DEProcessConstructorInput* pci, std::initializer_list<kind::Input> inputs,
                 sDEObject* firstPick, sDEObject* secondPick);
int completePair(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs,
                 sDEObject* firstPick, sDEObject* secondPick);
// The same for a step by the picks' roles, the first two picks as picked.
int completePairOfPicks(const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs);

// Whether an object passes the circle test of the intersections: its subconic record tells a
// circle, a circular conic or an arc of a circle.
bool isCircle(sDEObject* object);
// The same test, leaving the record it read in info for the caller's computation.
bool isCircle(sDEObject* object, DESubconic3Info& info);
// A conic or a conic piece that passes it.
bool isCircleOrArc(sDEObject* object);
bool isSphere(sDEObject* object);

// Incidence on the inputs, in attribute order: x is one of them or lies on one.
int pairIsIncidentTo(const Class& c, sDEObject* relation, void* data);

// is_output_incident_to, which an intersection answers by its pairing of the slots.
template <int (*OutputIncidentTo)(sDEObject*, void*)>
Answer outputIncidence(sDEObject* relation, int messageId, void* data)
{
    if (messageId != de::id::is_output_incident_to)
        return {false, 0};
    return {true, OutputIncidentTo(relation, data)};
}

// The behaviour of an intersection class: its operate, incidence on the inputs, what it answers
// its own way (the output's incidence at least) and its pick steps (null for a class that takes
// no picks).
template <const Class& C>
constexpr Behaviour pairBehaviour(int (*operate)(sDEObject*, void*), Answer (*own)(sDEObject*, int, void*),
                                  int (*pick)(sDEObject*, void*))
{
    return {.operate = operate, .isIncidentTo = bound<pairIsIncidentTo, C>, .processConstructorInput = pick, .own = own};
}

// The behaviour of an intersection whose picks are described by their roles; OutputIncidentTo
// answers the output's incidence (as sameSlotInOrderAs<kClass, kInputs>).
template <const Class& C, const Picks& P, int (*OutputIncidentTo)(sDEObject*, void*)>
constexpr Behaviour pairOfPicks(int (*operate)(sDEObject*, void*))
{
    return pairBehaviour<C>(operate, outputIncidence<OutputIncidentTo>, bound<rolePicks, C, P>);
}

} // namespace g3::construction

#endif
