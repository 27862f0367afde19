/*
 * Runs the toolbar configuration dialog on a document and checks its cell size, its window
 * geometry and what OK or Cancel leaves behind. The helper opens the dialog, hands it to a
 * callback and then presses a button to end it, so anything read from the dialog is copied into
 * locals inside the callback. The document's members and the messages it received are examined
 * once the run is over.
 */
#include "toolbar-configuration-fixture.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>

namespace deqt::test {
namespace {

class ToolbarDialogTest : public ToolbarConfigurationTest {
protected:
    // Runs the dialog and presses OK (accept) or Cancel after act.
    int runAnd(bool accept, const std::function<void(ToolbarConfigurationDialog*)>& act)
    {
        sDEObject* object = makeDialogObject();
        // The callback runs before the click, so its edits are what OK applies or Cancel drops.
        // The answer is 1 for either button in the tests below and doesn't tell which was pressed.
        const int answer = run(object, [&](ToolbarConfigurationDialog* dialog) {
            act(dialog);
            (accept ? dialog->buttonOk : dialog->buttonCancel)->click();
        });
        DEDestroyObject(object);
        return answer;
    }

    // The full toolbar of fourteen toolsets, one tool each, and the document's own toolbar of the
    // first: the other thirteen tools are hidden, in columns taller than the dialog's first size.
    void oneOfFourteenToolsShown()
    {
        wideFullToolbar(14);
        DEAssignSpecificID(toolbar(document, {{toolList[0]}}), DEGetStringIndex(L"embedded_toolbar", 1));
    }

    // Every shown menu's tools dropped on the hidden tools.
    static void hideEverything(ToolbarConfigurationDialog* dialog)
    {
        // The regions hold pointers to the menu count and array, so the loop sees the changes made
        // by a drop and its cleanup.
        ToolbarRegions regions = dialog->regions();
        // A move can reorder or remove menus, so the scan starts again from the first menu after
        // it, and ends with a pass that moves nothing.
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < *regions.nShownMenus && !moved; ++i) {
                toolMenu* menu = (*regions.shownMenus)[i];
                // An emptied menu has nothing left to move; without this skip it would be dropped
                // again and again and the loop would not end.
                if (!menu->isSeparator && menu->nItems == 0)
                    continue;
                dropOnTarget(regions, menu, nullptr,
                             {regions.hiddenToolsMenu, nullptr, menu->isSeparator ? kDropLeft : kDropBottom});
                cleanupMenus(regions.nShownMenus, regions.shownMenus, false);
                moved = true;
            }
        }
    }
};

TEST_F(ToolbarDialogTest, CellsFollowThePictureSizeSetting)
{
    // The sizes fit a picture w wide and 3/4 w high plus 2 each way: 32 gives 34 by 24 + 2 = 26.
    // Unset, non-numeric, zero and overflowing values all give 50 by 38, which is w = 48.
    const struct {
        const wchar_t* value;
        QSize cell;
    } cases[] = {{L"32", {34, 26}}, {nullptr, {50, 38}}, {L"abc", {50, 38}}, {L"0", {50, 38}},
                 {L"99999999999", {50, 38}}};
    for (const auto& c : cases) {
        // Removes the value of the row before, or the unset row would still see 32.
        strings.erase(L"app_settings/bitmaps_size");
        if (c.value)
            strings[L"app_settings/bitmaps_size"] = c.value;
        QSize seen;
        EXPECT_EQ(runAnd(false, [&](ToolbarConfigurationDialog* dialog) { seen = dialog->cellSize(); }), 1);
        EXPECT_EQ(seen, c.cell) << (c.value ? QString::fromWCharArray(c.value).toStdString() : "unset");
    }
}

TEST_F(ToolbarDialogTest, ADocumentWithoutToolbarOpensOnTheFullToolbar)
{
    // Both locals start with values the test rejects, so a callback that didn't run cannot pass.
    bool resetEnabled = true;
    int shownMenus = 0;
    runAnd(false, [&](ToolbarConfigurationDialog* dialog) {
        dialog->updateContent();
        resetEnabled = dialog->buttonReset->isEnabled();
        shownMenus = *dialog->regions().nShownMenus;
    });
    // Reset brings up the full toolbar, which is already on show here.
    EXPECT_FALSE(resetEnabled);
    EXPECT_EQ(shownMenus, 3);
}

TEST_F(ToolbarDialogTest, TheWindowGrowsWithItsEditingAreaWithinTheScreen)
{
    // The full toolbar is wider than the dialog's first size.
    oneOfFourteenToolsShown();

    struct Look {
        int areaMinimum;
        bool holdsArea;
    };
    const auto look = [](ToolbarConfigurationDialog* dialog) {
        // Lets pending layout and resize events take effect before the geometry is read; the
        // second look comes right after the click on Reset.
        QApplication::processEvents();
        const QWidget* shown = dialog->drawingScroll;
        // The area must lie inside the window and also not be squeezed below its own minimum
        // width.
        return Look{shown->minimumWidth(),
                    dialog->rect().contains(shown->geometry()) && shown->width() >= shown->minimumWidth()};
    };
    Look own{};
    Look full{};
    runAnd(false, [&](ToolbarConfigurationDialog* dialog) {
        own = look(dialog);
        dialog->buttonReset->click();
        full = look(dialog);
    });
    EXPECT_EQ(own.areaMinimum, 500);
    EXPECT_TRUE(own.holdsArea);
    EXPECT_GT(full.areaMinimum, 600) << "Reset shows the full toolbar";
    // Growth stops at 95 % of the available width, for example 760 on a screen 800 wide.
    EXPECT_LE(full.areaMinimum, QGuiApplication::primaryScreen()->availableGeometry().width() * 95 / 100);
    EXPECT_TRUE(full.holdsArea) << "the window grew with its editing area";
}

// Pictures so large that the hidden tools' columns, eleven cells long, would leave the buttons no
// room within 95 % of the screen: the columns wrap after fewer cells, each inside the editing area,
// and the window keeps its buttons within the screen.
TEST_F(ToolbarDialogTest, ColumnsTooLongForTheScreenWrapAndTheButtonsStayOnIt)
{
    oneOfFourteenToolsShown();
    strings[L"app_settings/bitmaps_size"] = L"96";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottom() is top + height - 1, so a height of 800 gives 799 * 95 / 100 = 759.
    const int limit = (screen.bottom() - screen.top()) * 95 / 100;
    int cellHeight = 0;
    int rows = 0;
    bool cellsInArea = true;
    int height = 0;
    bool buttonsInWindow = false;
    runAnd(false, [&](ToolbarConfigurationDialog* dialog) {
        QApplication::processEvents();
        cellHeight = dialog->cellSize().height();
        const toolMenu* hidden = dialog->regions().hiddenToolsMenu;
        const QWidget* area = dialog->drawingArea;
        for (int j = 0; j < hidden->nItems; ++j) {
            const toolItem* item = hidden->items[j];
            cellsInArea = cellsInArea && item->y + item->height <= area->height();
            // Items sharing the first item's x form the first column, so this counts the cells
            // before the wrap.
            rows += item->x == hidden->items[0]->x ? 1 : 0;
        }
        height = dialog->height();
        buttonsInWindow = dialog->rect().contains(dialog->buttonOk->geometry())
                          && dialog->rect().contains(dialog->buttonCancel->geometry());
    });
    // A precondition: on a screen tall enough for eleven cells nothing would have to wrap, and the
    // test would prove nothing.
    ASSERT_GT(11 * cellHeight, limit) << "eleven cells one below the other reach past the screen";
    EXPECT_LT(rows, 11) << "the first column wraps early";
    EXPECT_TRUE(cellsInArea);
    EXPECT_LE(height, limit);
    EXPECT_TRUE(buttonsInWindow);
}

TEST_F(ToolbarDialogTest, OkWritesTheEditedToolbarIntoTheDocument)
{
    // The document's own toolbar: separators at the start, doubled and at the end.
    sDEObject* own = toolbar(document, {{}, {toolList[1]}, {}, {}, {toolList[2]}, {}});
    DEAssignSpecificID(own, DEGetStringIndex(L"embedded_toolbar", 1));
    // Drops the messages caused by the setup, so that those counted below come from the dialog.
    forgetReceived();
    EXPECT_EQ(runAnd(true, [](ToolbarConfigurationDialog*) {}), 1);
    sDEObject* written = member(document, L"embedded_toolbar");
    ASSERT_NE(written, nullptr);
    EXPECT_NE(written, own);
    using Sets = std::vector<std::vector<int>>;
    // The leading separator is gone, the doubled one is single and the last one stays. Tool 0,
    // absent from the document's toolbar, is put before tool 1.
    EXPECT_EQ(shape(written), (Sets{{0, 1}, {}, {2}, {}})) << "the arrow tool cannot be hidden";
    // Compared by pointer: the separator in the new toolbar is the shared separator toolset
    // itself.
    EXPECT_EQ(DEGetAttributeElement(written, id::toolsets, 1), separatorToolset);
    sDEObject* reference = member(document, L"document_toolbar");
    ASSERT_NE(reference, nullptr) << "made when missing";
    EXPECT_EQ(DEDereference(reference), written);

    std::vector<int> sent;
    // Keeps the document's messages numbered from activate_document upwards; the rest play no part
    // in the order checked here.
    for (const auto& r : scripted().received)
        if (r.object == document && r.message >= id::activate_document)
            sent.push_back(r.message);
    // The order counts: the toolbar is reloaded and set in the window before a tool is activated,
    // and the document is marked dirty last.
    const std::vector<int> expected{id::reload_document_toolbar, id::set_window_toolbar, id::activate_tool,
                                    id::set_document_dirty};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(receivedBy(document, id::activate_tool)[0].data, toolList[0]);
    // The flag travels as the data pointer's own value, not as an address to read from.
    EXPECT_EQ(receivedBy(document, id::set_document_dirty)[0].data, reinterpret_cast<void*>(1));

    // Every tool hidden: the arrow tool comes back alone.
    EXPECT_EQ(runAnd(true, hideEverything), 1);
    EXPECT_EQ(shape(member(document, L"embedded_toolbar")), (Sets{{0}}));
}

TEST_F(ToolbarDialogTest, CancelWritesNothingButTheWindowGeometry)
{
    // The name is tied to the dialog's id first, because the geometry settings are searched for by
    // this name below.
    ASSERT_GT(DESetStringIndex(L"toolbar_configuration_dialog", id::toolbar_configuration_dialog), 0);
    forgetReceived();
    // Hiding everything makes a real change, so the checks below show that Cancel discards it.
    EXPECT_EQ(runAnd(false, hideEverything), 1);
    EXPECT_TRUE(receivedBy(document, id::set_document_dirty).empty());
    EXPECT_EQ(member(document, L"embedded_toolbar"), nullptr);
    bool geometry = false;
    // Looks for the name anywhere in a key and leaves the stored value unchecked.
    for (const auto& [key, value] : settings)
        geometry = geometry || key.find(L"toolbar_configuration_dialog") != std::wstring::npos;
    EXPECT_TRUE(geometry);
}

TEST_F(ToolbarDialogTest, WithoutArrowToolAnEmptiedToolbarIsNotApplied)
{
    // Giving the first tool another ID leaves the dialog without an arrow tool to put back once
    // everything is hidden.
    DEAssignSpecificID(toolList[0], DEGetStringIndex(L"not_the_arrow", 1));
    sDEObject* old = toolbar(document, {{toolList[1]}});
    int applied = -1;
    runAnd(false, [&](ToolbarConfigurationDialog* dialog) {
        hideEverything(dialog);
        // Called directly so that its answer can be seen; Cancel then closes the dialog without
        // applying again.
        applied = dialog->applyChanges();
    });
    // 0 reports that nothing was applied; the initial -1 tells this apart from a callback that
    // didn't run.
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(shape(old), (std::vector<std::vector<int>>{{1}})) << "the document keeps its toolbar objects";
    EXPECT_EQ(member(document, L"embedded_toolbar"), nullptr);
    EXPECT_TRUE(receivedBy(document, id::set_document_dirty).empty());
}

} // namespace
} // namespace deqt::test
