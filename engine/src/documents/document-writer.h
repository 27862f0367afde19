// An object and its members as a tree of elements. The object's element has the object's class id
// and holds, in this order: object_id (the id token, and a label when something refers to the
// object by one), the elements its classes append on serialize_elements, object_state (the state
// bits worth keeping), object_attributes (one element per attribute, holding one reference per
// slot) and one element per member whose state bit 512 is clear, in member order. A reference is
// written relative to the referring object's owner, so that it also reaches objects outside the
// written tree (the owner's members, say) when the tree is read into an owner of the same shape;
// an object inside the tree that no id path reaches is referred to by its label.
// For undo, members without an id carry their ordinal token as their id and are reached by it
// (member-ordinals.h), so that two serialisations of one document name every written member
// alike; no labels are written then.
#ifndef KX3DE_DOCUMENT_WRITER_H
#define KX3DE_DOCUMENT_WRITER_H

#include "engine.h"

namespace de {

enum class Serialisation { document, undo };

// The tree of the object, or null when it cannot be made.
sDETreeRep* serializeObject(Engine& engine, sDEObject* root, Serialisation kind = Serialisation::document);

} // namespace de

#endif
