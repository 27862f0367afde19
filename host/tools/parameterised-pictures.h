// Pictures whose name carries a parameter after a colon, read by their own parser: regular
// polygons by their symbol and the kernel's reference solids by their name.
#ifndef TIVRA_TOOLS_PARAMETERISED_PICTURES_H
#define TIVRA_TOOLS_PARAMETERISED_PICTURES_H

#include "picture-canvas.h"

#include <string_view>

namespace host::data {

// "regular:p/q" and "axis_regular:p/q", a regular polygon in a plane or about an axis;
// "solid_on_polygon:name" and "solid_on_plane:name", a reference solid. False for a shape without
// a parameter, of another kind, or whose parameter does not read.
bool drawParameterised(Canvas& c, std::wstring_view shape);

// The reference solid's faces that turn towards the eye, their edges drawn into the square at left,
// top of the side; the first face shaded when asked; its vertices dotted when asked. False when the
// kernel does not make the solid.
bool drawSolid(Canvas& c, std::wstring_view name, double left, double top, double side, bool shadeFirst, bool withDots);

} // namespace host::data

#endif
