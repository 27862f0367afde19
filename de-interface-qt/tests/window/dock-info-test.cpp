// A dock's place in its area, as the window geometry records it and puts it back: its index in
// the area and whether it starts a new line. Docks fill their lines, so the extra offset is
// neither read nor kept.
#include "interface-qt-fixture.h"

#include "window/window.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>

#include <array>
#include <memory>

namespace deqt::test {
namespace {

enum State { normal = 1, dockedLeft = 4, dockedRight = 5 };

// A main window with three docks of the given titles, shown and laid out.
struct Docks {
    QMainWindow window;
    std::array<QDockWidget*, 3> docks{};

    Docks()
    {
        window.setCentralWidget(new QLabel(QStringLiteral("document")));
        for (std::size_t i = 0; i < docks.size(); ++i) {
            docks[i] = new QDockWidget(QStringLiteral("dock %1").arg(i), &window);
            docks[i]->setWidget(new QLabel(QStringLiteral("palette %1").arg(i)));
        }
        window.resize(800, 600);
    }

    void show()
    {
        window.show();
        QCoreApplication::processEvents();
    }

    DEWindowInfo info(std::size_t i) const
    {
        DEWindowInfo found{};
        WindowGetInfo(docks[i], &found, false);
        return found;
    }
};

using DockInfoTest = LibraryTest;

TEST_F(DockInfoTest, ADocksIndexAndNewLineAreRecorded)
{
    Docks d;
    // Two docks in the first column of the right area, the third in a column of its own.
    d.window.addDockWidget(Qt::RightDockWidgetArea, d.docks[0]);
    d.window.splitDockWidget(d.docks[0], d.docks[1], Qt::Vertical);
    d.window.addDockWidget(Qt::RightDockWidgetArea, d.docks[2], Qt::Horizontal);
    d.show();
    const int expected[] = {0, 1 << 1, (2 << 1) | 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.info(i).state, dockedRight) << i;
        EXPECT_EQ(d.info(i).dockinfo, expected[i]) << i;
    }
    // A floating dock has no place in an area.
    d.docks[1]->setFloating(true);
    EXPECT_EQ(d.info(1).state, normal);
    EXPECT_EQ(d.info(1).dockinfo, 0);
}

TEST_F(DockInfoTest, PlacesComeBackInWhateverOrderTheDocksAreRestored)
{
    Docks saved;
    saved.window.addDockWidget(Qt::LeftDockWidgetArea, saved.docks[0]);
    saved.window.addDockWidget(Qt::LeftDockWidgetArea, saved.docks[1], Qt::Horizontal);
    saved.window.splitDockWidget(saved.docks[1], saved.docks[2], Qt::Vertical);
    saved.show();
    std::array<DEWindowInfo, 3> infos{};
    for (std::size_t i = 0; i < 3; ++i)
        infos[i] = saved.info(i);
    ASSERT_EQ(infos[1].dockinfo & 1, 1);

    for (const std::array<std::size_t, 3>& order : {std::array<std::size_t, 3>{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}) {
        Docks restored;
        // They start elsewhere: all in the right area, in another order.
        for (std::size_t i : {2, 0, 1})
            restored.window.addDockWidget(Qt::RightDockWidgetArea, restored.docks[i]);
        restored.show();
        for (std::size_t i : order) {
            // Only the place: no size, and the visibility as it is.
            DEWindowInfo place = infos[i];
            place.width = 0;
            place.height = 0;
            WindowSetInfo(restored.docks[i], &place, false);
        }
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2] << ", dock " << i);
            EXPECT_EQ(restored.info(i).state, dockedLeft);
            EXPECT_EQ(restored.info(i).dockinfo, infos[i].dockinfo);
            EXPECT_TRUE(restored.docks[i]->isVisible());
        }
    }
}

TEST_F(DockInfoTest, AnOffsetIsIgnoredAndAHiddenDockStaysHidden)
{
    Docks d;
    for (QDockWidget* dock : d.docks)
        d.window.addDockWidget(Qt::RightDockWidgetArea, dock);
    d.show();
    d.docks[2]->hide();
    DEWindowInfo place{0, 0, 0, 0, dockedLeft, 1, 5 << 16};
    WindowSetInfo(d.docks[2], &place, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.docks[2]->isHidden());
    EXPECT_EQ(d.window.dockWidgetArea(d.docks[2]), Qt::LeftDockWidgetArea);
    EXPECT_EQ(d.info(2).dockinfo, 0);
    EXPECT_EQ(d.info(2).hidden, 1);
}

} // namespace
} // namespace deqt::test
