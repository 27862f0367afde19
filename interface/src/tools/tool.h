// The base class of every tool. A tool is named by its engine id: the id's key is the stem of the
// keys of its title, picture and help, which are members of the tool object.
#ifndef KX3DE_INTERFACE_TOOL_H
#define KX3DE_INTERFACE_TOOL_H

namespace ui {

bool registerToolClass();

} // namespace ui

#endif
