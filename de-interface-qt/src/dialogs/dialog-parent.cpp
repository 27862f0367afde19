/*
 * Finds the Qt window a dialog should belong to by asking the engine object passed as creation
 * data for its child window data; success can still leave a null parent.
 */
#include "dialogs/dialog-parent.h"

#include "ids/ids.h"
#include "utils/failure.h"

#include <QWidget>

namespace deqt {

bool dialogParent(void* creationData, QWidget** parent)
{
    auto* parentWindow = static_cast<sDEObject*>(creationData);
    if (DQ_FAILS(parentWindow != nullptr, "parentWindow != 0"))
        return false;
    DEWindowCreationData wcd{};
    const int status = DEProcessMessage(parentWindow, id::get_child_window_creation_data, &wcd);
    if (DQ_FAILS(status >= 0, "status >= 0"))
        return false;
    auto* widget = static_cast<QWidget*>(wcd.parent);
    *parent = widget ? widget->window() : nullptr;
    return true;
}

} // namespace deqt
