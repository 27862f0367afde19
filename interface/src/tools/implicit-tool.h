// The implicit tool makes in one click an implicit object the pick offers (a point on a line, an
// intersection, a vertex); the redefinition tool puts a constructed point's place in the figure
// into another point's hands.
#ifndef KX3DE_INTERFACE_IMPLICIT_TOOL_H
#define KX3DE_INTERFACE_IMPLICIT_TOOL_H

namespace ui {

// False for the picks of existing objects (direct picks and existing doubles), true for picks
// that offer an object to be made.
bool isImplicitPickType(int kind);

bool registerImplicitToolClass();
bool registerRedefinitionToolClass();

} // namespace ui

#endif
