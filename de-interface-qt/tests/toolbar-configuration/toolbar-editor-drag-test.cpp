// Dragging on the editing area with the mouse, as Qt delivers a user's events to it.
#include "toolbar-configuration-fixture.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace deqt::test {
namespace {

class ToolbarDragTest : public ToolbarConfigurationTest {
protected:
    // The shown menus as lists of tool indexes; a separator menu is {-2}.
    std::vector<std::vector<int>> shown(ToolbarConfigurationDialog* dialog)
    {
        ToolbarRegions regions = dialog->regions();
        std::vector<std::vector<int>> menus;
        for (int i = 0; i < *regions.nShownMenus; ++i) {
            const toolMenu* menu = (*regions.shownMenus)[i];
            std::vector<int> tools;
            if (menu->isSeparator)
                tools.push_back(-2);
            for (int j = 0; j < menu->nItems; ++j) {
                int index = -1;
                for (std::size_t k = 0; k < toolList.size(); ++k)
                    if (toolList[k] == menu->items[j]->tool)
                        index = int(k);
                tools.push_back(index);
            }
            menus.push_back(tools);
        }
        return menus;
    }

    static toolMenu* menuAt(ToolbarConfigurationDialog* dialog, int i) { return (*dialog->regions().shownMenus)[i]; }
    static toolItem* itemAt(ToolbarConfigurationDialog* dialog, int i, int j) { return menuAt(dialog, i)->items[j]; }

    // Points of a cell, in area pixels as the pointer gives them (the pick point is 2 up left).
    static QPoint centre(int x, int y, int w, int h) { return {x + w / 2 + 2, y + h / 2 + 2}; }
    static QPoint lowerHalf(const toolItem* i) { return {i->x + i->width / 2 + 2, i->y + i->height * 3 / 4 + 2}; }
    static QPoint upperHalf(const toolItem* i) { return {i->x + i->width / 2 + 2, i->y + i->height / 4 + 2}; }
    static QPoint leftEdge(const toolMenu* m) { return {m->x + 3, m->y + m->height / 2 + 2}; }
    static QPoint middle(const toolItem* i) { return centre(i->x, i->y, i->width, i->height); }
    static QPoint middle(const toolMenu* m) { return centre(m->x, m->y, m->width, m->height); }

    static void press(ToolbarConfigurationDialog* dialog, QPoint from)
    {
        // Qt drops a move to where the pointer already is: arrive from one pixel off.
        QTest::mouseMove(dialog->drawingArea, from + QPoint(1, 0));
        QTest::mouseMove(dialog->drawingArea, from);
        QTest::mousePress(dialog->drawingArea, Qt::LeftButton, {}, from);
    }

    static void drag(ToolbarConfigurationDialog* dialog, QPoint from, QPoint to)
    {
        press(dialog, from);
        QTest::mouseMove(dialog->drawingArea, to);
        QTest::mouseRelease(dialog->drawingArea, Qt::LeftButton, {}, to);
    }

    // Runs the dialog with act and cancels it; the full toolbar's menus are
    // {0, 1, 2}, {separator, 3}, {4, 5}.
    void withDialog(const std::function<void(ToolbarConfigurationDialog*)>& act)
    {
        sDEObject* object = makeDialogObject();
        EXPECT_EQ(run(object, act), 1);
        DEDestroyObject(object);
    }

    using Menus = std::vector<std::vector<int>>;
};

TEST_F(ToolbarDragTest, AToolLandsBeforeOrAfterTheToolItIsDroppedOn)
{
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        drag(dialog, middle(itemAt(dialog, 0, 0)), lowerHalf(itemAt(dialog, 0, 1)));
        EXPECT_EQ(shown(dialog), (Menus{{1, 0, 2}, {-1, 3}, {4, 5}}));
        drag(dialog, middle(itemAt(dialog, 0, 2)), upperHalf(itemAt(dialog, 0, 0)));
        EXPECT_EQ(shown(dialog), (Menus{{2, 1, 0}, {-1, 3}, {4, 5}}));
    });
}

TEST_F(ToolbarDragTest, DroppingAToolOnItsOwnPlaceShowsNoMarkAndChangesNothing)
{
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        toolItem* first = itemAt(dialog, 0, 0);
        toolItem* second = itemAt(dialog, 0, 1);
        toolItem* third = itemAt(dialog, 0, 2);
        for (QPoint onto : {middle(second), lowerHalf(first), upperHalf(third)}) {
            press(dialog, middle(second));
            QTest::mouseMove(dialog->drawingArea, onto);
            for (const toolItem* item : {first, third})
                EXPECT_EQ(item->flags & kHoverAndDrop, 0) << "a drop mark";
            QTest::mouseRelease(dialog->drawingArea, Qt::LeftButton, {}, onto);
            EXPECT_EQ(shown(dialog), (Menus{{0, 1, 2}, {-1, 3}, {4, 5}}));
            second = itemAt(dialog, 0, 1);
            first = itemAt(dialog, 0, 0);
            third = itemAt(dialog, 0, 2);
        }
    });
}

TEST_F(ToolbarDragTest, MenusMoveAsOneBodyAndSeparatorsComeAndGo)
{
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        // A tool on a menu's left edge starts a menu of its own.
        drag(dialog, middle(itemAt(dialog, 2, 0)), leftEdge(menuAt(dialog, 0)));
        EXPECT_EQ(shown(dialog), (Menus{{4}, {0, 1, 2}, {-1, 3}, {5}}));
        // A menu on the upper half of another's tool: its tools before that tool, the menu gone.
        drag(dialog, middle(menuAt(dialog, 0)), upperHalf(itemAt(dialog, 1, 1)));
        EXPECT_EQ(shown(dialog), (Menus{{0, 4, 1, 2}, {-1, 3}, {5}}));
        // The separator source left of a menu makes a separator menu there.
        drag(dialog, middle(dialog->regions().hiddenSeparatorMenu), leftEdge(menuAt(dialog, 2)));
        EXPECT_EQ(shown(dialog), (Menus{{0, 4, 1, 2}, {-1, 3}, {-2}, {5}}));
        // Dropped at or right of the source, on empty space, it goes again.
        const toolMenu* source = dialog->regions().hiddenSeparatorMenu;
        drag(dialog, middle(menuAt(dialog, 2)), QPoint(source->x + 4, source->y + 400));
        EXPECT_EQ(shown(dialog), (Menus{{0, 4, 1, 2}, {-1, 3}, {5}}));
    });
}

// Toolbars of twenty-four toolsets are wider than the screen (800 x 600 offscreen), at either
// picture size: toolsets of one tool wrap into bands within the window, and toolsets of eleven
// tools, whose bands the screen is too low for, stand in one band that the area scrolls across.
// Either way every toolset lies within the area, all of which the scroll bars reach, and the
// window stays on the screen.
TEST_F(ToolbarDragTest, EveryToolsetOfAToolbarWiderThanTheScreenIsWithinReach)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        std::size_t toolsEach;
        bool scrolls;
    } toolbars[] = {{1, false}, {11, true}};
    for (const auto& t : toolbars) {
        wideFullToolbar(24, t.toolsEach);
        for (const wchar_t* size : {L"32", L"48"}) {
            strings[L"app_settings/bitmaps_size"] = size;
            const std::string what = std::to_string(t.toolsEach) + " tools each, pictures of "
                                     + QString::fromWCharArray(size).toStdString();
            withDialog([&](ToolbarConfigurationDialog* dialog) {
                QApplication::processEvents();
                EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << what;
                const QRect area = dialog->drawingArea->rect();
                const int count = *dialog->regions().nShownMenus;
                ASSERT_EQ(count, 24) << what;
                for (int i = 0; i < count; ++i) {
                    const toolMenu* menu = menuAt(dialog, i);
                    const toolItem* last = menu->items[menu->nItems - 1];
                    EXPECT_TRUE(area.contains(QRect(menu->x, menu->y, menu->width, menu->height))
                                && area.contains(QRect(last->x, last->y, last->width, last->height)))
                        << what << ", toolset " << i;
                }
                const QScrollArea* scroll = dialog->drawingScroll;
                const QSize shown = scroll->viewport()->size();
                EXPECT_EQ(scroll->horizontalScrollBar()->maximum() + shown.width(), area.width()) << what;
                EXPECT_EQ(scroll->verticalScrollBar()->maximum() + shown.height(), area.height()) << what;
                EXPECT_EQ(scroll->horizontalScrollBar()->maximum() > 0, t.scrolls) << what;
            });
        }
    }
}

// A drag held at the left edge of the area's visible part scrolls the area back under it, so that
// the last toolset's tool reaches the first toolset.
TEST_F(ToolbarDragTest, ADragHeldAtTheEdgeOfTheVisibleAreaScrollsIt)
{
    wideFullToolbar(24, 11);
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        QApplication::processEvents();
        QScrollBar* across = dialog->drawingScroll->horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0) << "the area does not scroll";
        across->setValue(across->maximum());
        const int count = *dialog->regions().nShownMenus;
        sDEObject* last = itemAt(dialog, count - 1, 0)->tool;
        const QPoint from = middle(itemAt(dialog, count - 1, 0));
        press(dialog, from);
        QTest::mouseMove(dialog->drawingArea, {across->value() + 2, from.y()});
        for (int waited = 0; across->value() > 0 && waited < 10000; waited += 20)
            QTest::qWait(20);
        EXPECT_EQ(across->value(), 0) << "the drag did not scroll back";
        const QPoint onto = lowerHalf(itemAt(dialog, 0, 0));
        QTest::mouseMove(dialog->drawingArea, onto);
        QTest::mouseRelease(dialog->drawingArea, Qt::LeftButton, {}, onto);
        ASSERT_EQ(menuAt(dialog, 0)->nItems, 2);
        EXPECT_EQ(itemAt(dialog, 0, 1)->tool, last);
    });
}

TEST_F(ToolbarDragTest, EscapeEndsADragAndWithoutOneCancelsTheDialog)
{
    bool openAfterDragEscape = false;
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        press(dialog, middle(itemAt(dialog, 0, 0)));
        QTest::mouseMove(dialog->drawingArea, lowerHalf(itemAt(dialog, 0, 2)));
        QTest::keyClick(dialog, Qt::Key_Escape);
        openAfterDragEscape = dialog->isVisible();
        QTest::mouseRelease(dialog->drawingArea, Qt::LeftButton, {}, lowerHalf(itemAt(dialog, 0, 2)));
        EXPECT_EQ(shown(dialog), (Menus{{0, 1, 2}, {-1, 3}, {4, 5}}));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(openAfterDragEscape);
    EXPECT_EQ(DEGetMemberByID(document, DEGetStringIndex(L"embedded_toolbar", 1)), nullptr);
}

TEST_F(ToolbarDragTest, HoveringNamesTheToolAndAnEmptyMenuHighlightsNothing)
{
    withDialog([&](ToolbarConfigurationDialog* dialog) {
        QTest::mouseMove(dialog->drawingArea, middle(itemAt(dialog, 0, 1)));
        EXPECT_EQ(itemAt(dialog, 0, 1)->flags & kHoverAndDrop, kHover);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("Tool 1"); }, 2000))
            << QToolTip::text().toStdString();

        // Emptied to one menu, the toolbar's header hovers as nothing.
        for (int i = 0; i < 3; ++i) {
            const toolMenu* source = dialog->regions().hiddenSeparatorMenu;
            drag(dialog, middle(menuAt(dialog, 0)), QPoint(source->x + 4, source->y + 400));
        }
        ASSERT_EQ(shown(dialog), (Menus{{}}));
        QTest::mouseMove(dialog->drawingArea, middle(menuAt(dialog, 0)));
        EXPECT_EQ(menuAt(dialog, 0)->flags, 0);
        // A tool dropped anywhere left of its right edge goes into it.
        drag(dialog, middle(dialog->regions().hiddenToolsMenu->items[1]), QPoint(menuAt(dialog, 0)->x + 4, 300));
        EXPECT_EQ(shown(dialog).size(), 1u);
        EXPECT_EQ(menuAt(dialog, 0)->nItems, 1);
    });
}

} // namespace
} // namespace deqt::test
