// Where a pointer over the toolbar editor's area points, and what a drop there does. The edited
// toolbar, the separator source and the hidden tools are three regions of one model; during a
// drag the element under the pointer becomes a drop target only when dropping there changes
// something, so a drop mark always promises a change.
#ifndef KX3DE_INTERFACE_QT_TOOLBAR_EDITOR_DROP_H
#define KX3DE_INTERFACE_QT_TOOLBAR_EDITOR_DROP_H

#include "toolbar-configuration/toolbar-editor-model.h"

namespace deqt {

struct ToolbarRegions {
    int* nShownMenus;
    toolMenu*** shownMenus;
    // Holds the tools the edited toolbar does not show.
    toolMenu* hiddenToolsMenu;
    // The source of new separator menus.
    toolMenu* hiddenSeparatorMenu;
};

// A menu or an item (at most one), and the side a drop would take (0: none, kHover outside a
// drag).
struct DragTarget {
    toolMenu* menu;
    toolItem* item;
    int side;

    bool operator==(const DragTarget&) const = default;
};

// The element at px, py (the pointer less the grab offset): without a drag (both sources null)
// what the pointer hovers, during one the drop target with its side.
DragTarget findDragTarget(const ToolbarRegions& regions, toolMenu* dragMenu, toolItem* dragItem, int px, int py);

// Carries out the drop of the source (a menu or an item) on the target. Menus it empties stay in
// the list for the normalisation that follows every drop.
void dropOnTarget(const ToolbarRegions& regions, toolMenu* dragMenu, toolItem* dragItem, const DragTarget& target);

} // namespace deqt

#endif
