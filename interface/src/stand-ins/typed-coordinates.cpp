// Typed coordinates of the selection stand in until they are built: each message is left
// unhandled.
#include "document/document.h"

namespace ui {

// query_set_affine_double_coordinates_values, get_edition_coordinates, link_coordinates_window,
// set_edition_coordinates.
int Document::editionCoordinatesMessage(int, void*)
{
    return 0;
}

} // namespace ui
