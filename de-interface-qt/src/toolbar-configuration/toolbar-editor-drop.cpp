#include "toolbar-configuration/toolbar-editor-drop.h"

#include <vector>

namespace deqt {

namespace {

struct Drag {
    const ToolbarRegions& regions;
    toolMenu* menu;
    toolItem* item;

    int nShown() const { return *regions.nShownMenus; }
    toolMenu** shown() const { return *regions.shownMenus; }

    // The menu that holds the dragged item, among the shown menus and the hidden tools.
    toolMenu* itemMenu() const
    {
        if (toolMenu* menu = findMenuFromItem(item, nShown(), shown()))
            return menu;
        toolMenu* hidden = regions.hiddenToolsMenu;
        return findMenuFromItem(item, 1, &hidden);
    }

    // The toolbar is one empty normal menu: a drop left of its right edge goes into it.
    toolMenu* lonelyEmptyMenu() const
    {
        if (nShown() != 1 || !shown()[0])
            return nullptr;
        toolMenu* menu = shown()[0];
        return !menu->isSeparator && menu->nItems == 0 ? menu : nullptr;
    }
};

bool isNeighbourOnSide(const Drag& drag, toolMenu* own, const DragTarget& target)
{
    toolMenu* prev = nullptr;
    toolMenu* next = nullptr;
    getNeighbourMenus(own, drag.nShown(), drag.shown(), &prev, &next);
    return (prev && target.menu == prev && target.side == kDropRight)
        || (next && target.menu == next && target.side == kDropLeft);
}

bool allSeparatorItems(const toolMenu* menu)
{
    if (menu->isSeparator || menu->nItems == 0)
        return false;
    for (int j = 0; j < menu->nItems; ++j)
        if (menu->items[j] && !menu->items[j]->isSeparator)
            return false;
    return true;
}

int indexOf(const toolMenu* menu, const toolItem* item)
{
    for (int j = 0; j < menu->nItems; ++j)
        if (menu->items[j] == item)
            return j;
    return -1;
}

// One rule of the drop targets: it may change the side, and answers false to refuse the target.
using TargetRule = bool (*)(const Drag&, DragTarget&);

constexpr TargetRule kTargetRules[] = {
    // The hidden tools take items and menus at their head and separator menus to be removed; the
    // separator source dropped there would change nothing.
    [](const Drag& drag, DragTarget& target) {
        if (target.menu != drag.regions.hiddenToolsMenu)
            return true;
        if (drag.item)
            target.side = kDropBottom;
        else if (drag.menu == drag.regions.hiddenSeparatorMenu)
            target.side = 0;
        else
            target.side = drag.menu->isSeparator ? kDropLeft : kDropBottom;
        return true;
    },
    [](const Drag& drag, DragTarget& target) { return target.menu != drag.regions.hiddenSeparatorMenu; },
    // A separator bar takes drops at its sides only.
    [](const Drag& drag, DragTarget& target) {
        const bool takesTools = drag.item || (drag.menu && !drag.menu->isSeparator);
        if (target.menu && target.menu->isSeparator && takesTools && target.side == kDropBottom)
            target.side = 0;
        return true;
    },
    [](const Drag& drag, DragTarget& target) {
        return !(drag.menu && drag.menu->isSeparator && (target.side == kDropBottom || target.item));
    },
    [](const Drag& drag, DragTarget& target) {
        if (target.menu && drag.lonelyEmptyMenu())
            target.side = kDropBottom;
        return true;
    },
    // A menu dropped beside itself stays where it is.
    [](const Drag& drag, DragTarget& target) {
        return !(drag.menu && (target.menu == drag.menu || isNeighbourOnSide(drag, drag.menu, target)));
    },
    [](const Drag& drag, DragTarget& target) {
        if (!drag.item || !target.menu)
            return true;
        if (drag.item->isSeparator && target.menu->isSeparator)
            return false;
        return !(target.side == kDropBottom && target.menu->nItems > 0 && target.menu->items[0] == drag.item);
    },
    [](const Drag& drag, DragTarget&) { return !(drag.menu && allSeparatorItems(drag.menu)); },
    [](const Drag& drag, DragTarget& target) {
        if (drag.item && drag.item->isSeparator && target.menu && target.menu != drag.regions.hiddenToolsMenu)
            target.side = kDropBottom;
        return true;
    },
    // The only item of a menu dropped beside that menu stays where it is.
    [](const Drag& drag, DragTarget& target) {
        if (!drag.item || !target.menu)
            return true;
        toolMenu* own = drag.itemMenu();
        if (!own || own->nItems != 1)
            return true;
        return !(target.menu == own || isNeighbourOnSide(drag, own, target));
    },
    // An item dropped next to itself stays where it is; a menu does not go into itself.
    [](const Drag& drag, DragTarget& target) {
        if (!target.item)
            return true;
        if (drag.menu)
            return indexOf(drag.menu, target.item) < 0;
        if (target.item == drag.item)
            return false;
        toolMenu* own = drag.itemMenu();
        const int at = own ? indexOf(own, drag.item) : -1;
        if (at < 0)
            return true;
        const bool before = at > 0 && own->items[at - 1] == target.item && target.side == kDropBottom;
        const bool after = at + 1 < own->nItems && own->items[at + 1] == target.item && target.side == kDropTop;
        return !(before || after);
    },
};

// The first hit under the pick point, with the nearest edge each region allows.
DragTarget candidateAt(const ToolbarRegions& regions, int px, int py)
{
    DragTarget found{};
    toolMenu* hidden = regions.hiddenToolsMenu;
    toolMenu* separator = regions.hiddenSeparatorMenu;
    if ((found.menu = pickMenu(*regions.nShownMenus, *regions.shownMenus, px, py, kDropLeft | kDropRight | kDropBottom,
                               &found.side)))
        return found;
    if (hidden && (found.menu = pickMenu(1, &hidden, px, py, kDropBottom, &found.side)))
        return found;
    if (separator && (found.menu = pickMenu(1, &separator, px, py, kDropBottom, &found.side)))
        return found;
    if ((found.item = pickItem(*regions.nShownMenus, *regions.shownMenus, px, py, kDropTop | kDropBottom, &found.side)))
        return found;
    if (hidden && (found.item = pickItem(1, &hidden, px, py, kDropTop | kDropBottom, &found.side)))
        return found;
    return {};
}

// Empty space: right of the separator source it is the hidden tools; a toolbar emptied to one
// menu takes drops left of that menu's right edge.
DragTarget emptySpaceTarget(const Drag& drag, int px)
{
    const ToolbarRegions& regions = drag.regions;
    const toolMenu* boundary = regions.hiddenSeparatorMenu ? regions.hiddenSeparatorMenu : regions.hiddenToolsMenu;
    if (boundary && px >= boundary->x && regions.hiddenToolsMenu)
        return {regions.hiddenToolsMenu, nullptr, drag.menu && drag.menu->isSeparator ? kDropLeft : kDropBottom};
    if (toolMenu* lonely = drag.lonelyEmptyMenu(); lonely && px <= lonely->x + lonely->width)
        return {lonely, nullptr, kDropBottom};
    return {};
}

// The item moves to the place: a new record there takes its fields, and the emptied record leaves
// every region and is destroyed.
toolItem* moveItem(const ToolbarRegions& regions, toolItem* item, toolMenu* into, toolItem* before, toolItem* after)
{
    toolItem* moved = addItem(nullptr, &into->nItems, &into->items, before, after);
    if (!moved)
        return nullptr;
    transferItem(moved, item);
    removeItemFromMenus(item, regions.nShownMenus, regions.shownMenus);
    removeItem(item, &regions.hiddenToolsMenu->nItems, &regions.hiddenToolsMenu->items);
    destroyItem(&item);
    return moved;
}

// The source menu's items move into the menu, in their order, before `before` or after `after`
// (at the head when neither is given).
void moveItems(const ToolbarRegions& regions, toolMenu* source, toolMenu* into, toolItem* before, toolItem* after)
{
    const std::vector<toolItem*> items(source->items, source->items + source->nItems);
    if (!before && !after && into->nItems > 0)
        before = into->items[0];
    for (toolItem* item : items) {
        if (!item)
            continue;
        toolItem* moved = moveItem(regions, item, into, before, after);
        // The next one follows the one just moved.
        if (moved) {
            before = nullptr;
            after = moved;
        }
    }
}

toolMenu* menuOfTarget(const ToolbarRegions& regions, const DragTarget& target)
{
    if (target.menu)
        return target.menu;
    if (toolMenu* menu = findMenuFromItem(target.item, *regions.nShownMenus, *regions.shownMenus))
        return menu;
    toolMenu* hidden = regions.hiddenToolsMenu;
    return findMenuFromItem(target.item, 1, &hidden);
}

} // namespace

DragTarget findDragTarget(const ToolbarRegions& regions, toolMenu* dragMenu, toolItem* dragItem, int px, int py)
{
    const Drag drag{regions, dragMenu, dragItem};
    DragTarget target = candidateAt(regions, px, py);
    if (!dragMenu && !dragItem) {
        if (target.menu && !target.menu->isSeparator && target.menu->nItems == 0)
            return {};
        if (target.menu || target.item)
            target.side = kHover;
        return target;
    }
    if (!target.menu && !target.item)
        target = emptySpaceTarget(drag, px);
    if (!target.menu && !target.item)
        return {};
    for (TargetRule rule : kTargetRules)
        if (!rule(drag, target))
            return {};
    return target;
}

void dropOnTarget(const ToolbarRegions& regions, toolMenu* dragMenu, toolItem* dragItem, const DragTarget& target)
{
    const int side = target.side & (kDropLeft | kDropRight | kDropTop | kDropBottom);
    if ((!dragMenu && !dragItem) || (!target.menu && !target.item) || side == 0)
        return;
    toolMenu* into = menuOfTarget(regions, target);
    if (!into)
        return;
    const bool beforeSide = side == kDropLeft || side == kDropTop;
    if (target.item) {
        toolItem* before = beforeSide ? target.item : nullptr;
        toolItem* after = beforeSide ? nullptr : target.item;
        if (dragItem)
            moveItem(regions, dragItem, into, before, after);
        else
            moveItems(regions, dragMenu, into, before, after);
        return;
    }
    if (side == kDropBottom) {
        if (dragItem)
            moveItem(regions, dragItem, into, into->nItems > 0 ? into->items[0] : nullptr, nullptr);
        else
            moveItems(regions, dragMenu, into, nullptr, nullptr);
        return;
    }
    if (into == regions.hiddenToolsMenu) {
        // Only separator menus leave the toolbar this way.
        if (dragMenu && dragMenu->isSeparator && dragMenu != regions.hiddenSeparatorMenu) {
            removeMenu(dragMenu, regions.nShownMenus, regions.shownMenus);
            destroyMenu(&dragMenu);
        }
        return;
    }
    toolMenu* made = addMenu(nullptr, regions.nShownMenus, regions.shownMenus, beforeSide ? into : nullptr,
                             beforeSide ? nullptr : into);
    if (!made)
        return;
    if (dragItem) {
        moveItem(regions, dragItem, made, nullptr, nullptr);
    } else if (dragMenu == regions.hiddenSeparatorMenu) {
        made->isSeparator = 1;
    } else {
        *made = *dragMenu;
        *dragMenu = toolMenu{};
    }
}

} // namespace deqt
