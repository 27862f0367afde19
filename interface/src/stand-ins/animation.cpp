// Animation stands in until it is built: nothing animates and each message is left unhandled.
#include "document/document.h"

namespace ui {

// animation_step, auto_rotation_step, query_can_animate, get_document_animation_data,
// get_selection_animation_data, set_document_animation_data, set_selection_animation_data.
int Document::animationMessage(int, void*)
{
    return 0;
}

} // namespace ui
