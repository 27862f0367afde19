// Trees of objects, as the document writer makes them, read back into objects. Members are made
// as DECreateObject makes them (the owner may refuse one: its element is then skipped), each
// value element goes to the object's parse_element, and attributes are set once every object of
// the tree exists. A read into a new object or of a fragment has the objects made and those whose
// attributes were set linked in the next task step. A read is partial when an element was not taken (an unknown or failed
// value element, a member that could not be made, a reference that leads nowhere); what was read
// stays.
#ifndef KX3DE_DOCUMENT_READER_H
#define KX3DE_DOCUMENT_READER_H

#include "engine.h"

namespace de {

struct ReadOutcome {
    // DEParseObjectElements: below 0 when the tree cannot apply to the object.
    int answer = 0;
    bool partial = false;
};

// A new object of the root element's class in owner (which may be null), with its members; null
// when the root's class is not registered, the owner refuses it or it cannot be made.
sDEObject* parseNewObject(Engine& engine, const sDETreeRep* tree, sDEObject* owner, bool& partial);

// The tree applied to an existing object of the root's class (or of a class derived from it): a
// member element whose id names a member of the same class updates that member, one marked
// removed destroys it, any other member element makes a new member, a value element marked
// removed is taken back (take_back_element), and an order element puts members in order
// (delta-trees.h). Only here are members named by their place (member-ordinals.h): the other
// reads take such a name for no id. The objects made or given attributes are linked before it
// returns. The stream, when given, receives each object that an element reached and that is
// still alive, in the order they were first reached.
ReadOutcome applyTree(Engine& engine, const sDETreeRep* tree, sDEObject* object, sDEObjectStream* changed);

// The members of a fragment (a tree whose root stands for owner's class, as copying writes one)
// made new members of owner with ids of their own; references among them lead to the new
// members, others as from any member of owner. The stream, when given, receives each new member.
ReadOutcome parseFragment(Engine& engine, const sDETreeRep* tree, sDEObject* owner, sDEObjectStream* created);

} // namespace de

#endif
