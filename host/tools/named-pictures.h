// The pictures the data files name: a tool's, a menu's or a cursor's picture under its name, or a
// parameterised one ("regular:5/2", "solid_on_plane:cube"), drawn on a canvas.
#ifndef TIVRA_TOOLS_NAMED_PICTURES_H
#define TIVRA_TOOLS_NAMED_PICTURES_H

#include "picture-canvas.h"

#include <string_view>

namespace host::data {

// False for a shape it does not know.
bool drawPicture(Canvas& c, std::wstring_view shape);

} // namespace host::data

#endif
