// Attributes and the links they carry. Every slot of an attribute is counted in the referrers of
// the object it holds, under the attribute's link kind, so an object knows at once which
// relations take it as input and which relations control it, and links always follow content.
#ifndef KX3DE_LINKS_H
#define KX3DE_LINKS_H

#include "graph/object-graph.h"

#include <cstdint>
#include <span>
#include <vector>

namespace de {

// Grows with every change of what links reach: a slot set, an attribute linked, an object's
// links forgotten or its destruction begun. What is worked out from the links may be kept for
// as long as it stays the same.
std::uint64_t linksGeneration();
void linksChanged();

Attribute* findAttribute(sDEObject* object, int attributeId);
// Replaces the attribute's elements; the attribute keeps its link.
void setAttribute(sDEObject* object, int attributeId, std::span<sDEObject* const> elements);
// Makes the attribute, empty when it is new, an input or an output of the relation.
void linkAttribute(sDEObject* relation, int attributeId, LinkKind link);
// Every slot that holds from holds to instead; answers the relations that now read to in place of
// from, in the order they were found.
std::vector<sDEObject*> redirectLinks(sDEObject* from, sDEObject* to);
// For an object about to be freed: the slots that held it become null and its own attributes go.
void forgetLinks(sDEObject* object);

// The relations that take the object as input, oldest first.
template <class Visit>
void forEachDependant(const sDEObject* object, Visit&& visit)
{
    for (const Referral& referral : object->referrers)
        if (referral.inputs > 0)
            visit(referral.from);
}

// The relations that have the object among their outputs, oldest first.
template <class Visit>
void forEachController(const sDEObject* object, Visit&& visit)
{
    for (const Referral& referral : object->referrers)
        if (referral.outputs > 0)
            visit(referral.from);
}

// The oldest relation that has the object among its outputs and that accept takes; null when
// none. It stops there: an object that many relations read has as many referrers, and its
// controller is asked for each time one of them recomputes.
template <class Accept>
sDEObject* findController(const sDEObject* object, Accept&& accept)
{
    for (const Referral& referral : object->referrers)
        if (referral.outputs > 0 && accept(referral.from))
            return referral.from;
    return nullptr;
}

// The non-null elements of the object's attributes of one link kind, in attribute and slot order;
// an object held twice is visited twice.
template <class Visit>
void forEachLinked(const sDEObject* object, LinkKind link, Visit&& visit)
{
    for (const Attribute& a : object->attributes)
        if (a.link == link)
            for (sDEObject* element : a.elements)
                if (element)
                    visit(element);
}

// The object's inputs: the objects of its input attributes, and the relations that control it.
template <class Visit>
void forEachInput(const sDEObject* object, Visit&& visit)
{
    forEachLinked(object, inputLink, visit);
    forEachController(object, visit);
}

// What the object's change reaches directly: the relations that take it as input and, for a
// relation, its outputs.
template <class Visit>
void forEachSuccessor(const sDEObject* object, Visit&& visit)
{
    forEachDependant(object, visit);
    forEachLinked(object, outputLink, visit);
}

} // namespace de

#endif
