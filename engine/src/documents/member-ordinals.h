// Members without an id named by place, for serialisations that must name them alike from one
// state of a document to the next (undo): the k-th member without an id among the written
// members (state bit 512 clear) of one class, in member order. The ordinal token of
// document-tokens.h spells it.
#ifndef KX3DE_MEMBER_ORDINALS_H
#define KX3DE_MEMBER_ORDINALS_H

#include "documents/document-tokens.h"
#include "graph/object-graph.h"

#include <optional>

namespace de {

// None for an object with an id, without an owner or left out.
std::optional<Ordinal> ordinalOf(const sDEObject* object);
sDEObject* memberAtOrdinal(const sDEObject* owner, Ordinal ordinal);

} // namespace de

#endif
