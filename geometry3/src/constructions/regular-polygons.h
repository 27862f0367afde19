// What the regular polygons share: their symbol {p, q}, kept first in the rep, set from the
// creation data, read and written as the element `symbol`, and named in the kind of their output.
#ifndef KX3DE_GEOMETRY3_REGULAR_POLYGONS_H
#define KX3DE_GEOMETRY3_REGULAR_POLYGONS_H

#include "constructions/construction.h"

namespace g3::construction {

// The symbol of a relation of the class, or null.
MKRegularPolygonSymbol* symbolOf(const Class& c, sDEObject* relation);
// create_rep: {3, 1}, or a copy of the creation data when there is one.
Step createSymbol(const Class& c, sDEObject* relation, void* data);
// parse_element of `symbol`: 1 read, 0 unreadable or out of bounds; other elements to the base.
Step parseSymbol(const Class& c, sDEObject* relation, void* data);
// Appends the element `symbol` to the tree of serialize_elements; false after a failure.
bool serializeSymbol(const Class& c, sDEObject* relation, void* data);
// Publishes the kind the kernel gave and the symbol to the output.
void publish(sDEObject* output, int kind, const MKRegularPolygonSymbol& symbol);
// The prompt word naming the output of a tool member's symbol, "out_p/q_rgon3_string".
int outputNameOf(const MKRegularPolygonSymbol& symbol);
// The opening of a regular polygon's pick step, before its picks are read: the record and the
// tool's symbol asserted, the prompt cleared and prompt2 naming the tool's polygon; false after
// a report.
bool openPolygonStep(const Class& c, DEProcessConstructorInput* pci, const MKRegularPolygonSymbol* toolSymbol);

} // namespace g3::construction

#endif
