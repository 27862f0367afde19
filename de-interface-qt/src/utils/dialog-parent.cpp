/*
 * Asks the engine window for its child creation data and answers the top-level widget above the
 * parent given there; parent is written only on success.
 */
#include "utils/dialog-parent.h"

#include "ids/ids.h"

#include <QWidget>

namespace deqt {

bool dialogParent(void* creationData, QWidget** parent, const char* sourceFile)
{
    auto* parentWindow = static_cast<sDEObject*>(creationData);
    if (DEFailsHere(parentWindow != nullptr ? 1 : 0, sourceFile, __LINE__, "parentWindow != 0") != 0)
        return false;
    // Zero-filled, so the parent reads as null if the window answers without setting one.
    DEWindowCreationData wcd{};
    const int status = DEProcessMessage(parentWindow, id::get_child_window_creation_data, &wcd);
    if (DEFailsHere(status >= 0 ? 1 : 0, sourceFile, __LINE__, "status >= 0") != 0)
        return false;
    auto* widget = static_cast<QWidget*>(wcd.parent);
    *parent = widget ? widget->window() : nullptr;
    return true;
}

} // namespace deqt
