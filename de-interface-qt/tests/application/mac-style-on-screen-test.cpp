// The application style as the application window's class messages install it, on two docks of
// a main window: their title bars, their close boxes under the pointer and the bar between them.
#include "interface-qt-fixture.h"
#include "x-input.h"

#include "application/mac-style.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

namespace deqt::test {
namespace {

// Each test starts from a shown main window with two docks in its right area, made after the class
// message has installed the style, so the widgets are drawn by it from the start. The tests then
// grab widgets into images and compare pixels with font metrics, fixed colours or an earlier grab,
// while the real X pointer drives the close box. Teardown destroys the window, sends the unload
// message and checks that the earlier style is back.
class MacStyleTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The name has to be read before the class message replaces the style. It is kept as text
        // because the application may delete the old style object when a new one is set.
        previousStyle = QApplication::style()->name();
        ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QLabel(QStringLiteral("document")));
        for (QDockWidget*& dock : docks) {
            dock = new QDockWidget(window.get());
            dock->setWidget(new QLabel(QStringLiteral("palette")));
            window->addDockWidget(Qt::RightDockWidgetArea, dock);
        }
        docks[0]->setWindowTitle(QStringLiteral("HHHH"));
        docks[1]->setWindowTitle(QStringLiteral("Second"));
        window->setGeometry(100, 100, 700, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        xinput::settle();
    }

    void TearDown() override
    {
        window.reset();
        ASSERT_EQ(DEProcessClassMessage(id::application_window, id::unload_application_constants, application), 1);
        EXPECT_EQ(QApplication::style()->name(), previousStyle);
        EXPECT_EQ(qobject_cast<Tivra3MacStyle*>(QApplication::style()), nullptr);
        LibraryTest::TearDown();
    }

    static QImage shown(QAbstractButton* button)
    {
        // QImage equality also compares the pixel format, so one fixed format makes the grabs
        // differ by their pixels alone.
        return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QString previousStyle;
    std::unique_ptr<QMainWindow> window;
    std::array<QDockWidget*, 2> docks{};
};

TEST_F(MacStyleTest, TheStyleIsTheApplicationsUntilItGoes)
{
    EXPECT_NE(qobject_cast<Tivra3MacStyle*>(QApplication::style()), nullptr);
    EXPECT_EQ(window->style(), QApplication::style());
}

TEST_F(MacStyleTest, TheCaptionStandsAtTwoAndItsAscentInTheTitleBar)
{
    const QImage picture = docks[0]->grab().toImage();
    // The caption is drawn in the highlighted text's colour on the title bar's shade.
    const QColor ink = docks[0]->palette().color(QPalette::Active, QPalette::HighlightedText);
    const QFontMetrics metrics(QApplication::font("QDockWidgetTitle"));
    const int barHeight = metrics.height();
    QRect inked;
    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x < picture.width() / 2; ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The distance is the largest difference of the three channels. With white ink, a
            // pixel of (200, 210, 220) is 55 away and counts as caption, while (190, 210, 220) is
            // 65 away and does not. The margin lets softened glyph edges count.
            const int away = std::max({std::abs(c.red() - ink.red()), std::abs(c.green() - ink.green()),
                                       std::abs(c.blue() - ink.blue())});
            if (away < 60)
                inked |= QRect(x, y, 1, 1);
        }
    // The tight rectangle is relative to the baseline, so its top is negative. With an ascent of
    // 11, a rectangle from -9 to -1 becomes rows 3 to 11.
    const QRect expected = metrics.tightBoundingRect(QStringLiteral("HHHH")).translated(2, metrics.ascent() + 1);
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_LE(std::abs(inked.left() - expected.left()), 1) << inked.left() << " " << expected.left();
    EXPECT_LE(std::abs(inked.bottom() - expected.bottom()), 1) << inked.bottom() << " " << expected.bottom();
    EXPECT_LE(std::abs(inked.top() - expected.top()), 1) << inked.top() << " " << expected.top();
}

TEST_F(MacStyleTest, TheCloseBoxRollsOverIsPressedAndComesBackWhenThePointerLeaves)
{
    auto* button = docks[0]->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(button, nullptr);
    // A negative x lies left of the button, so the pointer starts and ends without hovering over
    // it.
    const QPoint away = button->mapToGlobal(QPoint(-20, button->height() / 2));
    xinput::moveTo(away);
    const QImage active = shown(button);
    xinput::moveTo(button->mapToGlobal(button->rect().center()));
    const QImage rollover = shown(button);
    xinput::press();
    const QImage pressed = shown(button);
    // All three pairs are compared, since two unequal neighbours would still allow the pressed box
    // to look like the idle one.
    EXPECT_NE(rollover, active);
    EXPECT_NE(pressed, rollover);
    EXPECT_NE(pressed, active);
    // Released off the button: the dock stays, and the box shows as before.
    xinput::moveTo(away);
    // A Qt button counts as clicked only when the release falls inside it, so this one must not
    // close the dock.
    xinput::release();
    EXPECT_EQ(shown(button), active);
    EXPECT_TRUE(docks[0]->isVisible());
    EXPECT_EQ(shown(button), active);
}

TEST_F(MacStyleTest, TheBarBetweenTheDocksIsGreyWithADarkOutline)
{
    const QRect upper = docks[0]->geometry();
    const QRect lower = docks[1]->geometry();
    ASSERT_LT(upper.bottom(), lower.top());
    // QRect::bottom() is the last row inside the rectangle. With the upper dock ending at row 249
    // and the lower starting at 255, the bar starts at 250 and is 5 high.
    const QRect bar(upper.left(), upper.bottom() + 1, upper.width(), lower.top() - upper.bottom() - 1);
    // Two outline rows and at least one row between them are needed, or the loop below would check
    // nothing.
    ASSERT_GE(bar.height(), 3);
    const QImage picture = window->grab().toImage();
    // The middle column keeps clear of the outline at the bar's sides, which the last check looks
    // at separately.
    const int x = bar.center().x();
    EXPECT_EQ(picture.pixelColor(x, bar.top()), QColor(90, 90, 90));
    EXPECT_EQ(picture.pixelColor(x, bar.bottom()), QColor(90, 90, 90));
    for (int y = bar.top() + 1; y < bar.bottom(); ++y)
        EXPECT_EQ(picture.pixelColor(x, y), QColor(200, 200, 200)) << y;
    EXPECT_EQ(picture.pixelColor(bar.left(), bar.center().y()), QColor(90, 90, 90));
}

} // namespace
} // namespace deqt::test
