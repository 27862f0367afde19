// Members found by the key of their id. Objects that a document and its windows share (the
// toolbar's separators and pictures) are members of the application: they are found from any of
// its members by looking upward through the owners.
#ifndef KX3DE_INTERFACE_QT_MEMBERS_H
#define KX3DE_INTERFACE_QT_MEMBERS_H

#include "de/de.h"

namespace deqt {

// The member under the key of the object or of its nearest owner that has one; null when none
// has, or when the key is not registered.
sDEObject* memberUpward(sDEObject* object, const wchar_t* key);

} // namespace deqt

#endif
