// Members without an id named for serialisations that must name them alike from one state of a
// document to the next (undo): by an ordinal that the owner gives the member the first time one
// names it and never gives again, with the member's class. Only written members (state bit 512
// clear) are named so. The ordinal token of document-tokens.h spells it.
#ifndef KX3DE_MEMBER_ORDINALS_H
#define KX3DE_MEMBER_ORDINALS_H

#include "documents/document-tokens.h"
#include "graph/object-graph.h"

#include <optional>

namespace de {

// None for an object with an id, without an owner or left out.
std::optional<Ordinal> ordinalOf(sDEObject* object);
sDEObject* memberAtOrdinal(sDEObject* owner, Ordinal ordinal);
// A member made again from a state keeps the ordinal that state gave it.
void restoreOrdinal(sDEObject* object, Ordinal ordinal);

} // namespace de

#endif
