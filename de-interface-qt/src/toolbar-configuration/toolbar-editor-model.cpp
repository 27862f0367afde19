/*
 * Holds the toolbar editor's menus and items as heap records in counted pointer arrays, edits
 * those arrays, lays the records out in pixels and finds the one under a point. Removing a record
 * from a list and freeing it are separate steps, so a caller takes it out of the lists that hold
 * it before destroying it. After edits, cleanupMenus brings the menu list back to a normal form.
 * buildMenusGeometry then writes positions into the records, and the pick functions read them
 * back, so picking needs a layout of the current list first.
 */
#include "toolbar-configuration/toolbar-editor-model.h"

#include "utils/failure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace deqt {

namespace {

// A zeroed record is a valid empty one: no items array, a count of 0, no tool and not a separator.
// Null when memory runs out.
template <class Record>
Record* newRecord()
{
    return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

// Frees the record alone and nulls the caller's pointer. What its fields point to is left as it
// is, so destroyMenu has to free the items and their array first.
template <class Record>
void freeRecord(Record** record)
{
    if (!record || !*record)
        return;
    std::memset(*record, 0, sizeof(Record));
    std::free(*record);
    *record = nullptr;
}

// Takes the entry at index out of the list; the array goes when the list becomes empty.
template <class Record>
void takeOut(int index, int* count, Record*** array)
{
    // With 4 entries and index 1, the 2 pointers behind it move down one place; for the last entry
    // nothing moves. The record taken out is not freed.
    std::memmove(*array + index, *array + index + 1, sizeof(Record*) * std::size_t(*count - index - 1));
    if (--*count == 0) {
        std::free(*array);
        *array = nullptr;
    }
}

// The record goes before `before` or after `after`, of which at most one may be given, and to the
// end when neither is given or found. A null record asks for a new one. An existing record is not
// taken out of its old place; that is up to the caller.
template <class Record>
Record* insert(Record* record, int* count, Record*** array, Record* before, Record* after, const char* nullEntryText)
{
    if (!count || !array)
        return nullptr;
    if (DQ_FAILS(before == nullptr || after == nullptr, "(before==0) || (after==0)"))
        return nullptr;
    const bool created = record == nullptr;
    if (created && !(record = newRecord<Record>()))
        return nullptr;
    // Placing a record beside itself changes nothing; going on would put its pointer into the list
    // twice.
    if (!created && (record == before || record == after))
        return record;
    auto** grown = static_cast<Record**>(std::realloc(*array, sizeof(Record*) * std::size_t(*count + 1)));
    // A failed realloc leaves the old array valid and *array still pointing to it, so the list is
    // unchanged and only a record created here has to go.
    if (!grown) {
        if (created)
            freeRecord(&record);
        return nullptr;
    }
    *array = grown;
    int index = *count;
    if (before || after)
        for (int i = 0; i < *count; ++i) {
            Record* entry = grown[i];
            if (DEFailsHere(entry != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, nullEntryText) != 0)
                continue;
            if (entry == before || entry == after) {
                index = entry == before ? i : i + 1;
                break;
            }
        }
    // In a list A, B, C an insert after A gives index 1: B and C move up and the list becomes A,
    // new, B, C.
    std::memmove(grown + index + 1, grown + index, sizeof(Record*) * std::size_t(*count - index));
    grown[index] = record;
    ++*count;
    return record;
}

// Drops every occurrence of the pointer without freeing the record. The result 1 means that there
// was a list to search, not that the record was in it.
template <class Record>
int remove(Record* record, int* count, Record*** array)
{
    if (!record || !count || !array || !*array)
        return 0;
    for (int i = 0; i < *count;) {
        if ((*array)[i] == record)
            takeOut(i, count, array);
        else
            ++i;
    }
    return 1;
}

bool inside(int x, int y, int w, int h, int margin, int verticalMargin, int px, int py)
{
    return x - margin <= px && px <= x + w + margin && y - verticalMargin <= py && py <= y + h + verticalMargin;
}

// Separator items that lead, end a menu or follow another go; null items go in every case.
void cleanupItems(toolMenu* menu, bool removeSeparators)
{
    for (int j = 0; j < menu->nItems;) {
        toolItem* theItem = menu->items[j];
        if (DQ_FAILS(theItem != nullptr, "theItem!=0")) {
            takeOut(j, &menu->nItems, &menu->items);
            continue;
        }
        const bool straySeparator = removeSeparators && theItem->isSeparator
            && (j == 0 || j == menu->nItems - 1 || (menu->items[j - 1] && menu->items[j - 1]->isSeparator));
        if (straySeparator) {
            takeOut(j, &menu->nItems, &menu->items);
            destroyItem(&theItem);
            continue;
        }
        ++j;
    }
}

} // namespace

toolMenu* newMenu()
{
    return newRecord<toolMenu>();
}

toolItem* newItem()
{
    return newRecord<toolItem>();
}

void destroyItem(toolItem** item)
{
    freeRecord(item);
}

// Does not touch the menu list, so the menu must already be out of it, as cleanupMenus ensures
// with removeMenu.
void destroyMenu(toolMenu** menu)
{
    if (!menu || !*menu)
        return;
    for (int i = 0; i < (*menu)->nItems; ++i)
        destroyItem(&(*menu)->items[i]);
    std::free((*menu)->items);
    freeRecord(menu);
}

void transferItem(toolItem* dst, toolItem* src)
{
    if (!dst || !src)
        return;
    *dst = *src;
    std::memset(src, 0, sizeof(toolItem));
}

toolMenu* addMenu(toolMenu* menu, int* nMenus, toolMenu*** menus, toolMenu* before, toolMenu* after)
{
    return insert(menu, nMenus, menus, before, after, "(*menus)[i]!=0");
}

toolItem* addItem(toolItem* item, int* nItems, toolItem*** items, toolItem* before, toolItem* after)
{
    return insert(item, nItems, items, before, after, "(*items)[i]!=0");
}

int removeMenu(toolMenu* menu, int* nMenus, toolMenu*** menus)
{
    return remove(menu, nMenus, menus);
}

int removeItem(toolItem* item, int* nItems, toolItem*** items)
{
    return remove(item, nItems, items);
}

// A menu that loses its last item stays in the list, empty, until cleanupMenus removes it.
int removeItemFromMenus(toolItem* item, int* nMenus, toolMenu*** menus)
{
    if (!item || !nMenus || !menus || !*menus)
        return 0;
    for (int i = 0; i < *nMenus; ++i)
        if (toolMenu* menu = (*menus)[i])
            removeItem(item, &menu->nItems, &menu->items);
    return 1;
}

toolItem* findItemFromTool(sDEObject* tool, int nMenus, toolMenu** menus)
{
    if (!tool || !menus || nMenus < 1 || !menus[0])
        return nullptr;
    for (int i = 0; i < nMenus; ++i)
        if (toolMenu* menu = menus[i])
            for (int j = 0; j < menu->nItems; ++j)
                if (menu->items[j] && menu->items[j]->tool == tool)
                    return menu->items[j];
    return nullptr;
}

// A single region can be searched too, by passing the address of its menu pointer with a count of
// 1; that pointer may be null.
toolMenu* findMenuFromItem(toolItem* item, int nMenus, toolMenu** menus)
{
    if (!item || !menus || nMenus < 1 || !menus[0])
        return nullptr;
    for (int i = 0; i < nMenus; ++i)
        if (toolMenu* menu = menus[i])
            for (int j = 0; j < menu->nItems; ++j)
                if (menu->items[j] == item)
                    return menu;
    return nullptr;
}

// Both outputs are cleared first, so they stay null at the ends of the list and when the menu is
// not in it. Separator menus count as neighbours.
int getNeighbourMenus(toolMenu* menu, int nMenus, toolMenu** menus, toolMenu** prev, toolMenu** next)
{
    if (prev)
        *prev = nullptr;
    if (next)
        *next = nullptr;
    if (!menu || !menus || nMenus < 1)
        return 0;
    for (int i = 0; i < nMenus; ++i) {
        if (menus[i] != menu)
            continue;
        if (prev && i > 0)
            *prev = menus[i - 1];
        if (next && i + 1 < nMenus)
            *next = menus[i + 1];
        return 1;
    }
    return 0;
}

int cleanupMenus(int* nMenus, toolMenu*** menus, bool removeSeparators)
{
    if (!nMenus || !menus)
        return 0;
    if (*nMenus > 0 && !*menus)
        *nMenus = 0;
    if (*nMenus == 0 && *menus) {
        std::free(*menus);
        *menus = nullptr;
    }
    for (int i = 0; i < *nMenus;) {
        toolMenu* theMenu = (*menus)[i];
        if (DQ_FAILS(theMenu != nullptr, "theMenu!=0")) {
            takeOut(i, nMenus, menus);
            continue;
        }
        if (theMenu->nItems > 0)
            cleanupItems(theMenu, removeSeparators);
        const bool emptyMenu = !theMenu->isSeparator && theMenu->nItems == 0;
        // The entry before i is not null here, because the loop has already taken out null entries
        // up to i.
        const bool straySeparator = removeSeparators && theMenu->isSeparator && (i == 0 || (*menus)[i - 1]->isSeparator);
        if (emptyMenu || straySeparator) {
            removeMenu(theMenu, nMenus, menus);
            destroyMenu(&theMenu);
            // Removing a menu can make its neighbours stray separators: look again from the start.
            i = 0;
            continue;
        }
        ++i;
    }
    // An emptied toolbar keeps one empty menu, so there is still a place to drop on. That menu is
    // itself replaced by a new one at the next cleanup, so pointers to it do not last.
    if (*nMenus == 0)
        addMenu(nullptr, nMenus, menus, nullptr, nullptr);
    return 1;
}

namespace {

// The pick margins are half of these gaps, 2 of 4 and 6 of 12, so the reach of neighbours meets
// without a dead strip between them.
constexpr int kGap = 4;
constexpr int kMenuGap = 12;
constexpr int kSeparatorWidth = 7;
constexpr int kSeparatorItemHeight = 6;

struct MenuExtent {
    int right;
    int bottom;
};

// The menu's header at (x, top) and its items in columns below it, a column ending columnEnd
// below top when maxRows is above 0.
MenuExtent placeMenu(toolMenu* menu, int x, int top, int maxRows, int columnEnd, int cellWidth, int cellHeight)
{
    menu->x = x;
    menu->y = top;
    menu->width = menu->isSeparator ? kSeparatorWidth : cellWidth;
    menu->height = cellHeight;
    MenuExtent extent{x + menu->width, top + cellHeight};
    if (menu->isSeparator)
        return extent;
    const int firstY = top + cellHeight + kGap;
    toolItem* previous = nullptr;
    for (int j = 0; j < menu->nItems; ++j) {
        toolItem* item = menu->items[j];
        if (!item)
            continue;
        int y = previous ? previous->y + previous->height + kGap : firstY;
        // The limit is a height, not a count of rows. With cells 24 high, maxRows 3 and y0 10,
        // columnEnd is 110: items start 28, 56 and 84 below top, and the fourth, at 112, opens a
        // new column.
        if (maxRows > 0 && y - top > columnEnd) {
            x += cellWidth + kGap;
            y = firstY;
        }
        item->x = x;
        item->y = y;
        item->width = cellWidth;
        item->height = item->isSeparator ? kSeparatorItemHeight : cellHeight;
        extent.right = std::max(extent.right, x + cellWidth);
        extent.bottom = std::max(extent.bottom, y + item->height);
        previous = item;
    }
    return extent;
}

} // namespace

int buildMenusGeometry(int maxRows, int nMenus, toolMenu** menus, int x0, int y0, int cellWidth, int cellHeight,
                       int maxRight)
{
    if (nMenus == 0 || !menus)
        return 0;
    // Every column ends where one of the first band ends.
    const int columnEnd = cellHeight * (maxRows + 2) - y0;
    int x = x0;
    int top = y0;
    int bandBottom = y0;
    for (int i = 0; i < nMenus; ++i) {
        toolMenu* menu = menus[i];
        if (!menu)
            continue;
        MenuExtent extent = placeMenu(menu, x, top, maxRows, columnEnd, cellWidth, cellHeight);
        // The menu is placed first to learn its width, then placed again at the start of a new
        // band if it reaches too far. With x0 10, cells 24 wide and maxRight 100, menus end at 34,
        // 70 and 106, so the third wraps. The first menu of a band never wraps, however wide, as a
        // new band would give it no more room.
        if (maxRight > 0 && x > x0 && extent.right > maxRight) {
            top = bandBottom + kMenuGap;
            x = x0;
            extent = placeMenu(menu, x, top, maxRows, columnEnd, cellWidth, cellHeight);
        }
        bandBottom = std::max(bandBottom, extent.bottom);
        x = extent.right + kMenuGap;
    }
    return 1;
}

// Of the edges the mask allows, the nearest wins, and a tie goes to the earlier one in the table.
// In a 24 by 24 cell at 0, 0, the point 5, 20 is 4 from the bottom and 5 from the left: it gives
// kDropBottom, or kDropLeft if the mask leaves the bottom out.
void getPickBit(int x, int y, int w, int h, int px, int py, int mask, int* bit)
{
    if (!bit)
        return;
    *bit = 0;
    const struct {
        int bit;
        int distance;
    } edges[] = {{kDropLeft, std::abs(px - x)},
                 {kDropRight, std::abs(x + w - px)},
                 {kDropTop, std::abs(py - y)},
                 {kDropBottom, std::abs(y + h - py)}};
    int nearest = 0;
    for (const auto& edge : edges)
        if ((mask & edge.bit) && (*bit == 0 || edge.distance < nearest)) {
            *bit = edge.bit;
            nearest = edge.distance;
        }
}

// Only the menu's header cell is tested, not the items below it. Where the margins of two menus
// touch, the earlier in the list wins.
toolMenu* pickMenu(int nMenus, toolMenu** menus, int px, int py, int mask, int* bit)
{
    if (bit)
        *bit = 0;
    if (nMenus < 1 || !menus)
        return nullptr;
    for (int i = 0; i < nMenus; ++i) {
        toolMenu* menu = menus[i];
        if (menu && inside(menu->x, menu->y, menu->width, menu->height, 6, 2, px, py)) {
            getPickBit(menu->x, menu->y, menu->width, menu->height, px, py, mask, bit);
            return menu;
        }
    }
    return nullptr;
}

toolItem* pickItem(int nMenus, toolMenu** menus, int px, int py, int mask, int* bit)
{
    if (bit)
        *bit = 0;
    if (nMenus < 1 || !menus)
        return nullptr;
    for (int i = 0; i < nMenus; ++i) {
        toolMenu* menu = menus[i];
        if (!menu)
            continue;
        for (int j = 0; j < menu->nItems; ++j) {
            toolItem* item = menu->items[j];
            if (item && inside(item->x, item->y, item->width, item->height, 2, 2, px, py)) {
                getPickBit(item->x, item->y, item->width, item->height, px, py, mask, bit);
                return item;
            }
        }
    }
    return nullptr;
}

} // namespace deqt
