// The toolbar editor's model: a row of menus (one per toolset, or a separator between toolsets),
// each holding items (one per tool, or a separator line inside a toolset's popup). Lists are a
// count and a heap array grown one slot at a time; a list owns the records it holds, but taking a
// record out of a list never destroys it. Geometry is in pixels of the editing area.
#ifndef KX3DE_INTERFACE_QT_TOOLBAR_EDITOR_MODEL_H
#define KX3DE_INTERFACE_QT_TOOLBAR_EDITOR_MODEL_H

#include "de/de.h"

namespace deqt {

// Display-state bits of menus and items. Hover and drop sides move together (kHoverAndDrop);
// the drag-source bit is cleared only when a drag ends.
enum ToolEditorFlag : int {
    kDropLeft = 1,
    kDropRight = 2,
    kDropTop = 4,
    kDropBottom = 8,
    kHover = 0x10,
    kDragSource = 0x20,
    kHoverAndDrop = 0x1f,
};

struct toolItem {
    sDEObject* tool;
    // What the tool answers to get_tool_info: its name (a string object) and picture (a bitmap).
    sDEObject* caption;
    sDEObject* bitmap;
    int isSeparator;
    int x, y, width, height;
    int flags;
};

struct toolMenu {
    int nItems;
    toolItem** items;
    int x, y, width, height;
    int flags;
    // A separator between two toolsets; it holds no items.
    int isSeparator;
};

// A zero-filled record, or null when memory runs out.
toolMenu* newMenu();
toolItem* newItem();
// Each zero-fills and frees the record and nulls the pointer; a menu takes its items with it.
void destroyItem(toolItem** item);
void destroyMenu(toolMenu** menu);
// Moves src's fields into dst and zero-fills src.
void transferItem(toolItem* dst, toolItem* src);

// Inserts the record (a new one when null) before `before` or after `after`, at the end when
// neither is given or found; a record that is its own neighbour is answered unchanged. Null when
// both neighbours are given or memory runs out; the list is then as it was.
toolMenu* addMenu(toolMenu* menu, int* nMenus, toolMenu*** menus, toolMenu* before, toolMenu* after);
toolItem* addItem(toolItem* item, int* nItems, toolItem*** items, toolItem* before, toolItem* after);
// Takes every entry equal to the record out of the list; 1 when the list could be searched.
int removeMenu(toolMenu* menu, int* nMenus, toolMenu*** menus);
int removeItem(toolItem* item, int* nItems, toolItem*** items);
int removeItemFromMenus(toolItem* item, int* nMenus, toolMenu*** menus);

toolItem* findItemFromTool(sDEObject* tool, int nMenus, toolMenu** menus);
toolMenu* findMenuFromItem(toolItem* item, int nMenus, toolMenu** menus);
// The entries before and after the menu in the list (null at the ends); 0 when it is not there.
int getNeighbourMenus(toolMenu* menu, int nMenus, toolMenu** menus, toolMenu** prev, toolMenu** next);

// Drops empty normal menus and null entries and, with removeSeparators, separator items at either
// end of a menu or after another, and separator menus at the start or after another. The list is
// never left empty: it then holds one new empty menu.
int cleanupMenus(int* nMenus, toolMenu*** menus, bool removeSeparators);
// Lays the menus out in a row from x0, y0, each menu's items in columns of at most maxRows below
// its header. A menu that would reach past maxRight starts a new band of the row, at x0 below the
// band before, unless it is the first of its band (no bands when maxRight is below 1).
int buildMenusGeometry(int maxRows, int nMenus, toolMenu** menus, int x0, int y0, int cellWidth, int cellHeight,
                       int maxRight);

// The edge of the rectangle nearest to the point among the edges in mask (left, right, top,
// bottom win ties in that order); 0 when the mask holds none.
void getPickBit(int x, int y, int w, int h, int px, int py, int mask, int* bit);
toolMenu* pickMenu(int nMenus, toolMenu** menus, int px, int py, int mask, int* bit);
toolItem* pickItem(int nMenus, toolMenu** menus, int px, int py, int mask, int* bit);

} // namespace deqt

#endif
