/*
 * Checks the functions that edit, lay out and hit-test the toolbar editor's lists of menus, with
 * no dialog or mouse. Lists are written as short patterns that MenuList builds through addMenu and
 * addItem; the functions under test change them in place through the addresses of their count and
 * array, and the result is read back as a pattern or as coordinates. Picking works on the cells
 * that buildMenusGeometry stored, so a layout has to come before it. Tools are made-up addresses
 * that serve for identity alone and must not be dereferenced.
 */
#include "interface-qt-fixture.h"
#include "toolbar-configuration/toolbar-editor-model.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace deqt::test {
namespace {

// A list of menus built from a pattern: 'T' a normal menu with one tool item per following
// letter 't' (a separator item 's'), up to the next space; 'S' a separator menu; 'E' an empty
// normal menu. Every record is owned by the list.
class MenuList {
public:
    explicit MenuList(const std::string& pattern = "")
    {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == ' ')
                continue;
            // A null first argument asks for a new record, and with no neighbour given it goes to
            // the end, so the menus keep the order of the pattern.
            toolMenu* menu = addMenu(nullptr, &count, &menus, nullptr, nullptr);
            menu->isSeparator = c == 'S';
            if (c != 'T')
                continue;
            // Looks one character ahead and consumes it only if it is an item, so the outer loop
            // resumes at the space: in "Tts E" this takes t and s and leaves the rest.
            while (i + 1 < pattern.size() && (pattern[i + 1] == 't' || pattern[i + 1] == 's')) {
                toolItem* item = addItem(nullptr, &menu->nItems, &menu->items, nullptr, nullptr);
                item->isSeparator = pattern[++i] == 's';
                // The counter runs across all menus, giving 0x1010, 0x1020 and so on, so that a
                // search by tool can match one item only.
                item->tool = reinterpret_cast<sDEObject*>(std::uintptr_t(0x1000 + 0x10 * ++tools));
            }
        }
    }
    ~MenuList()
    {
        // Whatever is still in the list is destroyed here, so a test that takes a record out has
        // to destroy it itself.
        for (int i = 0; i < count; ++i)
            destroyMenu(&menus[i]);
        std::free(menus);
    }

    // The list written back in the pattern's letters.
    std::string pattern() const
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (!text.empty())
                text += ' ';
            const toolMenu* menu = menus[i];
            text += menu->isSeparator ? 'S' : menu->nItems ? 'T' : 'E';
            for (int j = 0; j < menu->nItems; ++j)
                text += menu->items[j]->isSeparator ? 's' : 't';
        }
        return text;
    }

    int count = 0;
    toolMenu** menus = nullptr;
    int tools = 0;
};

using ToolbarEditorModelTest = EngineTest;

TEST_F(ToolbarEditorModelTest, CleanupKeepsWhatAUserCanSee)
{
    // Separators at the ends go and runs shrink when removeSeparators is set, though of two
    // trailing item separators one stays: "Ttss" gives "Tts", while the single one ending "Tsts"
    // is dropped. Without the flag only empty menus go. The result has at least one menu, so an
    // empty list, or one that loses everything, ends as "E".
    const struct {
        const char* before;
        bool removeSeparators;
        const char* after;
    } cases[] = {
        {"Ttss", true, "Tts"},
        {"Tsts", true, "Tt"},
        {"Ttsst", true, "Ttst"},
        {"S E Tt S S", true, "Tt S"},
        {"S E Tt S S", false, "S Tt S S"},
        {"Tss", true, "E"},
        {"", true, "E"},
        {"E", false, "E"},
        {"S", false, "S"},
        {"S", true, "E"},
    };
    for (const auto& c : cases) {
        MenuList list(c.before);
        EXPECT_EQ(cleanupMenus(&list.count, &list.menus, c.removeSeparators), 1);
        EXPECT_EQ(list.pattern(), c.after) << c.before << (c.removeSeparators ? " without separators" : "");
    }
    EXPECT_EQ(cleanupMenus(nullptr, nullptr, true), 0);
}

TEST_F(ToolbarEditorModelTest, InsertionAndRemovalKeepTheListsOwnership)
{
    MenuList list("Ttt");
    toolMenu* menu = list.menus[0];
    toolItem* first = menu->items[0];
    toolItem* second = menu->items[1];
    // The fourth argument is the item to insert before, the fifth the one to insert after. Naming
    // the item as its own neighbour leaves the list alone, and naming both neighbours is refused
    // with a report.
    EXPECT_EQ(addItem(first, &menu->nItems, &menu->items, first, nullptr), first) << "its own neighbour";
    EXPECT_EQ(menu->nItems, 2);
    EXPECT_EQ(addItem(nullptr, &menu->nItems, &menu->items, first, second), nullptr);
    EXPECT_TRUE(console.reported(L"(before==0) || (after==0)"));

    // Entered twice, removed twice; the last removal frees the array.
    toolItem* twice = addItem(second, &menu->nItems, &menu->items, first, nullptr);
    ASSERT_EQ(twice, second);
    ASSERT_EQ(menu->nItems, 3);
    EXPECT_EQ(menu->items[0], second);
    // One call removes every entry of the item: the list second, first, second drops from three
    // entries to one.
    EXPECT_EQ(removeItem(second, &menu->nItems, &menu->items), 1);
    EXPECT_EQ(menu->nItems, 1);
    EXPECT_EQ(removeItem(first, &menu->nItems, &menu->items), 1);
    EXPECT_EQ(menu->nItems, 0);
    EXPECT_EQ(menu->items, nullptr);
    EXPECT_EQ(removeItem(first, &menu->nItems, &menu->items), 0);
    // Removal only took the items out of the array; the records are still the test's to destroy,
    // and destroyItem also clears the pointer it is given.
    destroyItem(&first);
    destroyItem(&second);
    EXPECT_EQ(first, nullptr);

    // A menu before one not in the list, or into an empty list, goes to the end.
    MenuList empty;
    toolMenu* stranger = newMenu();
    toolMenu* added = addMenu(nullptr, &empty.count, &empty.menus, stranger, nullptr);
    ASSERT_NE(added, nullptr);
    toolMenu* next = addMenu(nullptr, &empty.count, &empty.menus, stranger, nullptr);
    EXPECT_EQ(empty.menus[1], next);
    toolMenu* prev = nullptr;
    toolMenu* after = nullptr;
    // For the last menu the following neighbour is null. For a menu not in the list the call
    // answers 0 and clears the outputs, so prev does not keep its earlier value.
    EXPECT_EQ(getNeighbourMenus(next, empty.count, empty.menus, &prev, &after), 1);
    EXPECT_EQ(prev, added);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(getNeighbourMenus(stranger, empty.count, empty.menus, &prev, &after), 0);
    EXPECT_EQ(prev, nullptr);
    destroyMenu(&stranger);
}

TEST_F(ToolbarEditorModelTest, FindingAndTransferring)
{
    MenuList list("Tt Ttt");
    toolItem* last = list.menus[1]->items[1];
    EXPECT_EQ(findItemFromTool(last->tool, list.count, list.menus), last);
    EXPECT_EQ(findMenuFromItem(last, list.count, list.menus), list.menus[1]);
    // Address 8 lies below the first made-up tool, so it matches no item.
    EXPECT_EQ(findItemFromTool(reinterpret_cast<sDEObject*>(8), list.count, list.menus), nullptr);

    // A move between menus takes three steps: a new item in the target, the tool handed over,
    // which leaves the source's null, and the emptied source removed and destroyed.
    toolItem* moved = addItem(nullptr, &list.menus[0]->nItems, &list.menus[0]->items, nullptr, nullptr);
    sDEObject* tool = last->tool;
    transferItem(moved, last);
    EXPECT_EQ(moved->tool, tool);
    EXPECT_EQ(last->tool, nullptr);
    EXPECT_EQ(removeItemFromMenus(last, &list.count, &list.menus), 1);
    destroyItem(&last);
    EXPECT_EQ(list.pattern(), "Ttt Tt");
}

TEST_F(ToolbarEditorModelTest, LayoutPutsItemsInColumnsBelowTheirHeaders)
{
    MenuList list("Ttttttttttttt S Ttstt");
    // Eleven rows to a column, origin 13, 5, cells 50 by 38, and a maxRight of 0 for no limit.
    // Items start at 5 + 38 + 4 = 47 and step by 42; the twelfth opens a column at 13 + 50 + 4 =
    // 67. Menus stand 12 apart, so the separator is at 67 + 50 + 12 = 129 and the next menu at 129
    // + 7 + 12 = 148.
    ASSERT_EQ(buildMenusGeometry(11, list.count, list.menus, 13, 5, 50, 38, 0), 1);
    const toolMenu* tools = list.menus[0];
    for (int j = 0; j < 11; ++j) {
        EXPECT_EQ(tools->items[j]->x, 13);
        EXPECT_EQ(tools->items[j]->y, 47 + 42 * j);
    }
    EXPECT_EQ(tools->items[11]->x, 67);
    EXPECT_EQ(tools->items[11]->y, 47);
    EXPECT_EQ(list.menus[1]->x, 129);
    EXPECT_EQ(list.menus[1]->width, 7);
    const toolMenu* last = list.menus[2];
    EXPECT_EQ(last->x, 148);
    EXPECT_EQ(last->items[1]->y, 89);
    EXPECT_EQ(last->items[1]->height, 6);
    EXPECT_EQ(last->items[2]->y, 99);

    // A menu reaching past maxRight starts a band below the lowest cell of the band before (the
    // first menu's eleventh tool, at 467), at x0, its cells as they were but for the move; one
    // ending at maxRight stays, and the first menu of a band never moves.
    ASSERT_EQ(buildMenusGeometry(11, list.count, list.menus, 13, 5, 50, 38, 198), 1);
    EXPECT_EQ(last->x, 148);
    ASSERT_EQ(buildMenusGeometry(11, list.count, list.menus, 13, 5, 50, 38, 197), 1);
    EXPECT_EQ(std::pair(last->x, last->y), std::pair(13, 467 + 38 + 12));
    EXPECT_EQ(last->items[1]->y, 89 + 512);
    EXPECT_EQ(last->items[2]->y, 99 + 512);
    EXPECT_EQ(list.menus[1]->x, 129);
    ASSERT_EQ(buildMenusGeometry(11, list.count, list.menus, 13, 5, 50, 38, 1), 1);
    EXPECT_EQ(std::pair(tools->x, tools->items[11]->x), std::pair(13, 67)) << "alone in its band";
    EXPECT_EQ(list.menus[1]->y, 517);
    EXPECT_EQ(buildMenusGeometry(11, 0, nullptr, 13, 5, 50, 38, 0), 0);
}

TEST_F(ToolbarEditorModelTest, HitTestsFindTheNearestAllowedEdge)
{
    int bit = -1;
    // The point is the middle of the box, 10 from each edge, so the tie goes to the left edge, or
    // to the top when the mask 12 rules out the sides. At y 29 the bottom is only 1 away. A mask
    // without any edge yields 0.
    getPickBit(10, 10, 20, 20, 20, 20, 15, &bit);
    EXPECT_EQ(bit, kDropLeft);
    getPickBit(10, 10, 20, 20, 20, 20, 12, &bit);
    EXPECT_EQ(bit, kDropTop);
    getPickBit(10, 10, 20, 20, 20, 29, 15, &bit);
    EXPECT_EQ(bit, kDropBottom);
    getPickBit(10, 10, 20, 20, 20, 20, 0x30, &bit);
    EXPECT_EQ(bit, 0);

    MenuList list("Tt E");
    buildMenusGeometry(11, list.count, list.menus, 13, 5, 50, 38, 0);
    const toolMenu* menu = list.menus[0];
    // The header takes points up to 6 pixels beyond its sides and 2 beyond its top and bottom,
    // half the gaps of 12 and 4 that the layout leaves. Each pair holds the last point inside and
    // the first outside.
    const struct {
        int px, py;
        bool hit;
    } headerPoints[] = {{menu->x - 6, 20, true},  {menu->x - 7, 20, false}, {menu->x + 56, 20, true},
                        {menu->x + 57, 20, false}, {30, menu->y - 2, true},  {30, menu->y - 3, false},
                        {30, menu->y + 40, true},  {30, menu->y + 41, false}};
    for (const auto& p : headerPoints)
        EXPECT_EQ(pickMenu(list.count, list.menus, p.px, p.py, 15, &bit) == menu, p.hit) << p.px << ", " << p.py;

    const toolItem* item = menu->items[0];
    // Two pixels left of the item still counts as on it; 30 down a cell 38 high is nearer the
    // bottom. Twenty pixels above the item is the menu's header, which pickItem ignores, clearing
    // the bit.
    EXPECT_EQ(pickItem(list.count, list.menus, item->x - 2, item->y + 30, 12, &bit), item);
    EXPECT_EQ(bit, kDropBottom);
    EXPECT_EQ(pickItem(list.count, list.menus, item->x + 5, item->y - 20, 12, &bit), nullptr) << "above the item";
    EXPECT_EQ(bit, 0);
}

} // namespace
} // namespace deqt::test
