// The construction tool: prototype constructions as members, each offered every step in turn.
#ifndef KX3DE_INTERFACE_CONSTRUCTION_TOOL_H
#define KX3DE_INTERFACE_CONSTRUCTION_TOOL_H

namespace ui {

bool registerConstructionToolClass();

} // namespace ui

#endif
