// What the kinds share to turn a pick on them into the object the pick stands for: a new relation
// and its output, made in the record's owner and checked by operating the relation.
#ifndef KX3DE_GEOMETRY3_IMPLICIT_OBJECTS_H
#define KX3DE_GEOMETRY3_IMPLICIT_OBJECTS_H

#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

namespace g3::kind {

// The record's pick; null, after reporting, when the record cannot be read.
DEPickInfo* pickOf(DECreateImplicitObjects* cio);

// create_implicit_objects of a kind that answers by what was picked: ByPick(object, cio, pick)
// once the pick is read, -1 when it cannot be.
template <int (*ByPick)(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)>
int byPick(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = pickOf(cio);
    return pick ? ByPick(object, cio, pick) : -1;
}

struct Input {
    int attribute;
    std::initializer_list<sDEObject*> objects;
};

struct Made {
    sDEObject* relation;
    sDEObject* output;
};

// The relation and then its output (a point3 or line3 as outputAttribute), both owned by owner,
// with the inputs set. Null members when either could not be made; nothing is left behind then.
Made makeRelation(sDEObject* owner, int relationClass, std::initializer_list<Input> inputs, int outputClass,
                  int outputAttribute);
void destroy(Made made);

// A relation with two point outputs (as out_points) made for a pick, operated through
// de::operateAndCheckImplicitPointSequence, which fills the pick's first three slots: its answer,
// or -1 when an object could not be made (nothing is left behind then).
int pointPair(DECreateImplicitObjects* cio, int relationClass, std::initializer_list<Input> inputs);

// Places a new free point at the pick: 1 placed; otherwise the point and its relation are gone and
// the answer is 0 (no position) or -1.
int placeAtPick(Made made, DEPickVector* pv);

// A relation of one input made for a pick, its output operated (and for a free point first placed
// at the pick): the answer of de::operateAndCheckImplicit, 0 while the relation's class is not
// built or the placing found no position, -1 when an object could not be made.
int implicitOutput(DECreateImplicitObjects* cio, DEPickInfo* pick, int relationClass, Input input, int outputClass,
                   int outputAttribute, bool placed);

// A pick on a kind that stands for a relation of one input, the picked object: the pick's kind,
// the relation's class and the attribute the object goes to, the output's class and attribute,
// and whether a free point is placed at the pick.
struct OneInputPick {
    int pickKind;
    int relationClass;
    int inputAttribute;
    int outputClass;
    int outputAttribute;
    bool placed;
};

// The relation of the row of the pick's kind made on object (implicitOutput); nothing when no
// row is of that kind.
std::optional<int> oneInputPick(std::span<const OneInputPick> rows, sDEObject* object, DECreateImplicitObjects* cio,
                                DEPickInfo* pick);

// What a kind makes of the picks its rows do not name: an answer, or nothing to leave the pick to
// the kind's base.
using OtherPicks = std::optional<int> (*)(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick);

// create_implicit_objects of a kind described by its rows: the row of the pick's kind, else what
// Others makes of the pick, else the base's answer; -1 when the pick cannot be read.
template <const auto& Rows, OtherPicks Others, DEMessageProc& BaseProc>
int byPickTable(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = pickOf(cio);
    if (!pick)
        return -1;
    if (std::optional<int> made = oneInputPick(Rows, object, cio, pick))
        return *made;
    if (std::optional<int> made = Others(object, cio, pick))
        return *made;
    return BaseProc(object, de::id::create_implicit_objects, cio);
}

// Kind 19's second step: a free point (of freePointClass, its curve as inputAttribute) placed on
// the curve that the pick's first two slots hold, just operated. Placed, the curve's pair moves to
// the third and fourth slots and the point is operated: its answer; a point that is not defined
// takes the curve's pair with it. Not placed (0 or -1, the answer), the curve and its relation go
// and the first two slots get back what they held before the curve (saved).
int pointOnImplicitCurve(DECreateImplicitObjects* cio, DEPickInfo* pick, int freePointClass, int inputAttribute,
                         std::array<sDEObject*, 2> saved);

// A part of a region or a net that a pick stands for: an edge (a subline3) or a face (a subplane3),
// made by relationClass from the whole as wholeAttribute.
struct Part {
    int relationClass;
    int wholeAttribute;
    bool face;
};

// Picks on an edge (kinds 9, 10, 13, 15 and 17) or a face (11, 22, 24 and 26) of whole: the part,
// placed at the pick and operated, then what the pick makes of it and other, the other picked
// object: a crossing with other, its line or plane, or a free point on it. The part then moves to
// later slots of the pick, marked as picked (but for a face's plane), and goes when what follows
// is not defined. 0 when the part and other make nothing.
int partPick(sDEObject* whole, Part part, DECreateImplicitObjects* cio, DEPickInfo* pick, sDEObject* other);

// Pick kind 7: whether the first two picked objects have line handles, and the point where they
// cross.
bool areBothLines(const DEPickInfo* pick);
int crossingOfTwoLines(DECreateImplicitObjects* cio, DEPickInfo* pick);
// The other picks of a line-like kind: the crossing of two lines; nothing for any other pick.
std::optional<int> linesCrossing(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick);

} // namespace g3::kind

#endif
