// The arrow tool: selection, drags and the keys of the selection.
#ifndef KX3DE_INTERFACE_ARROW_TOOL_H
#define KX3DE_INTERFACE_ARROW_TOOL_H

namespace ui {

bool registerArrowToolClass();

} // namespace ui

#endif
