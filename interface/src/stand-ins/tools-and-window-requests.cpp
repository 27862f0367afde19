// The document's tools, toolbars and window geometry requests stand in until they are built
// (issue 20): each message is left unhandled and changes nothing.
#include "document/document.h"

namespace ui {

// activate_tool, get_toolbars_info, load_window_info, notify_document_activated,
// notify_document_deactivated, notify_language_changed, notify_tool_activated,
// notify_tool_highlighted, reload_document_toolbar, reset_document_state, save_window_info,
// set_document_toolbar, set_window_title, update_workspace_layout.
int Document::toolsAndWindowMessage(int, void*)
{
    return 0;
}

} // namespace ui
