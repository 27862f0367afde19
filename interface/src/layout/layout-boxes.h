// The layout boxes that pages and views add under their own box: sizes in centimetres turned into
// pixels, truncated toward zero, and linked as the parent's children in order.
#ifndef KX3DE_INTERFACE_LAYOUT_BOXES_H
#define KX3DE_INTERFACE_LAYOUT_BOXES_H

#include "de/de.h"

#include <optional>

namespace ui {

// The value truncated toward zero; none when it is not finite or lies beyond an int.
std::optional<int> truncatedToInt(double value);

// A new box for object under parent; null when the engine makes none or a value does not fit in
// an int.
DEBoxHierarchy* createBox(double x, double y, double width, double height, sDEObject* object, DEBoxHierarchy* parent);

// Appends box after last among parent's children (as the first child when last is null); last
// then names box.
void linkChildBox(DEBoxHierarchy* parent, DEBoxHierarchy*& last, DEBoxHierarchy* box);

} // namespace ui

#endif
