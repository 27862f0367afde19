// The graphic attributes and numerical precision of the selection stand in until they are built:
// each message is left unhandled.
#include "document/document.h"

namespace ui {

// engine_message_2038, engine_message_2136, get_selection_numerical_precision,
// set_selection_numerical_precision.
int Document::selectionAttributesMessage(int, void*)
{
    return 0;
}

} // namespace ui
