// Value elements that the library's classes append to their element on serialize_elements, and
// members they find by the name of their id.
#ifndef KX3DE_INTERFACE_TREE_ELEMENTS_H
#define KX3DE_INTERFACE_TREE_ELEMENTS_H

#include "de/de.h"

#include <optional>
#include <string>

namespace ui {

// A new element {id, text} appended to the parent's children; false when the engine made none, or
// when the text is missing (a number with no text).
bool appendElement(sDETreeRep* parent, int id, const wchar_t* text);
bool appendElement(sDETreeRep* parent, int id, const std::optional<std::wstring>& text);

// The owner's member whose id is the id of the name; null when the name is not registered or no
// member has its id.
sDEObject* memberNamed(sDEObject* owner, const wchar_t* name);
sDEObject* memberNamed(sDEObject* owner, const std::wstring& name);

} // namespace ui

#endif
