// The coordinates tool's label: a label relation of the target's label class and a text that
// shows the named field of the target as a live value.
#ifndef KX3DE_INTERFACE_COORDINATES_TOOL_H
#define KX3DE_INTERFACE_COORDINATES_TOOL_H

#include "de/de.h"

#include <string>

namespace ui {

// Makes the label for the step's pick and hands the relation, then the text, to the step's
// created stream; false when the target has no label class or nothing could be made.
bool instanciateCoordLabel(DEProcessConstructorInput* pci, sDEObject* target, const std::wstring& coordFacet);

bool registerCoordinatesToolClass();

} // namespace ui

#endif
