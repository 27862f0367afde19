// The browser's events reach the plug-in's widgets as Qt events, and printing draws the widget.
#include "plugin-fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace testbrowser {
namespace {

// What reached a widget: its presses with their places, its moves, and key texts.
class Recorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Presses are noted before the check of keepClicks, so a kept click is still recorded.
        // Positions are relative to the watched widget.
        if (event->type() == QEvent::MouseButtonPress) {
            presses.append(static_cast<QMouseEvent*>(event)->position().toPoint());
            modifiers.append(static_cast<QMouseEvent*>(event)->modifiers());
        }
        // Returning true ends the event here, and the watched widget never sees it.
        if (keepClicks && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
            return true;
        if (event->type() == QEvent::MouseMove)
            ++moves;
        // The check of the type makes the cast to QWidget below valid. Releases are not recorded,
        // so each entry in keys is one press.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            keys.append(static_cast<QKeyEvent*>(event)->text());
            receivers.append(static_cast<QWidget*>(watched));
        }
        return false;
    }
    QList<QPoint> presses;
    QList<Qt::KeyboardModifiers> modifiers;
    // Clicks kept from the area, so that a secondary click opens no menu.
    bool keepClicks = false;
    int moves = 0;
    QStringList keys;
    QList<QWidget*> receivers;
};

// Builds an event at a place on the screen, not in the page. Modifiers and message stay zero
// unless a test sets them afterwards.
NPEvent eventAt(std::uint16_t what, const QPoint& global, const char* text = nullptr)
{
    NPEvent event{};
    event.what = what;
    event.where = {global.x(), global.y()};
    event.text = text;
    return event;
}

class EventsTest : public PluginTest {
protected:
    // The base must go first, as it shows the page and makes the browser. The document is streamed
    // before the lookup because the rendering area lies inside the document window. With "data"
    // given, the widget asks for no document itself.
    void SetUp() override
    {
        PluginTest::SetUp();
        instance = embed({{"data", "document.kx3"}});
        ASSERT_NE(streamDocument(instance), nullptr);
        area = renderingArea();
        ASSERT_NE(area, nullptr);
        area->installEventFilter(&recorder);
        centre = area->mapToGlobal(area->rect().center());
    }

    Instance* instance = nullptr;
    QWidget* area = nullptr;
    // As a member of the derived class it is destroyed before the base's page; Qt then drops it
    // from the filters of any object it still watches.
    Recorder recorder;
    QPoint centre;
};

TEST_F(EventsTest, MousePressesReachTheAreaUnderThePointerOnlyOnceTheInstanceHasFocus)
{
    // Without focus the press is answered with 0, not taken, and the area sees nothing.
    EXPECT_EQ(browser->event(instance, eventAt(NPEventMouseDown, centre)), 0);
    EXPECT_TRUE(recorder.presses.isEmpty());
    EXPECT_EQ(browser->event(instance, eventAt(NPEventFocusGained, centre)), 1);
    EXPECT_EQ(browser->event(instance, eventAt(NPEventMouseDown, centre)), 1);
    // The event carried the centre in screen coordinates; arriving as the area's own centre shows
    // that it was mapped back into the widget.
    EXPECT_EQ(recorder.presses, QList<QPoint>{area->rect().center()});
    EXPECT_EQ(browser->event(instance, eventAt(NPEventMouseUp, centre)), 1);
    EXPECT_EQ(browser->event(instance, eventAt(NPEventFocusLost, centre)), 1);
    EXPECT_EQ(browser->event(instance, eventAt(NPEventMouseDown, centre)), 0);
    // The press after the loss of focus adds nothing: still the one from before.
    EXPECT_EQ(recorder.presses.size(), 1);
}

// Command and Control both give the secondary action; nothing gives Meta, which stands for Option
// in the rendering area.
TEST_F(EventsTest, ThePagesModifierKeysReachTheAreaAsTheKeysTheyMean)
{
    struct Case {
        std::uint16_t keys;
        Qt::KeyboardModifiers expected;
    };
    // The flags are combined, not counted: Command with Control gives the same single Control
    // modifier as either alone.
    const Case cases[] = {
        {0, Qt::NoModifier},
        {NPModShift, Qt::ShiftModifier},
        {NPModOption, Qt::AltModifier},
        {NPModControl, Qt::ControlModifier},
        {NPModCommand, Qt::ControlModifier},
        {NPModCommand | NPModControl, Qt::ControlModifier},
        {NPModShift | NPModOption | NPModCommand, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier},
    };
    recorder.keepClicks = true;
    browser->event(instance, eventAt(NPEventFocusGained, centre));
    for (const Case& c : cases) {
        NPEvent press = eventAt(NPEventMouseDown, centre);
        press.modifiers = c.keys;
        browser->event(instance, press);
        // Each press gets its release, with the same keys, so no button stays down into the next
        // case.
        NPEvent release = eventAt(NPEventMouseUp, centre);
        release.modifiers = c.keys;
        browser->event(instance, release);
        // Taking the last entry from an empty list is not allowed. As each case removes its own
        // entry, a press that never arrived is caught here and not compared with an earlier one.
        ASSERT_FALSE(recorder.modifiers.isEmpty());
        EXPECT_EQ(recorder.modifiers.takeLast(), c.expected) << "browser modifiers " << c.keys;
    }
}

TEST_F(EventsTest, NullEventsMoveThePointerOnlyWhenItMovedAndOnlyWithFocus)
{
    EXPECT_EQ(browser->event(instance, eventAt(NPEventNull, centre)), 0);
    browser->event(instance, eventAt(NPEventFocusGained, centre));
    // The first null event with focus may or may not count as a move, so its result is only the
    // baseline for the counts that follow.
    browser->event(instance, eventAt(NPEventNull, centre));
    const int first = recorder.moves;
    // A null event at the same place is still answered with 1 but makes no move.
    EXPECT_EQ(browser->event(instance, eventAt(NPEventNull, centre)), 1);
    EXPECT_EQ(recorder.moves, first);
    // Five pixels right and three down make one move, not one for each direction.
    browser->event(instance, eventAt(NPEventNull, centre + QPoint(5, 3)));
    EXPECT_EQ(recorder.moves, first + 1);
}

TEST_F(EventsTest, KeysReachTheFocusWidgetWithTheirTextWithOrWithoutFocus)
{
    // Unlike a mouse press, a key is taken before the instance has gained focus.
    EXPECT_EQ(browser->event(instance, eventAt(NPEventKeyDown, centre, "é")), 1);
    browser->event(instance, eventAt(NPEventFocusGained, centre));
    EXPECT_EQ(browser->event(instance, eventAt(NPEventKeyDown, centre, "é")), 1);
    EXPECT_EQ(browser->event(instance, eventAt(NPEventKeyUp, centre, "é")), 1);
    EXPECT_EQ(QApplication::focusWidget(), area);
    // The two entries are the presses before and after the focus; the key release adds none.
    ASSERT_EQ(recorder.keys.size(), 2);
    for (qsizetype i = 0; i < recorder.keys.size(); ++i) {
        // The letter takes two bytes in UTF-8, so this also shows that the text is decoded as a
        // whole and not byte by byte.
        EXPECT_EQ(recorder.keys[i], QStringLiteral("é"));
        EXPECT_EQ(recorder.receivers[i], area);
    }
    // A repeated key is answered with 0, although the same key pressed was taken.
    EXPECT_EQ(browser->event(instance, eventAt(NPEventAutoKey, centre, "é")), 0);
}

TEST_F(EventsTest, EmbeddedPrintingDrawsTheWidgetIntoThePaintersArea)
{
    // The sheet is half the widget's 400 by 300 in both directions, so the drawing must be scaled.
    // The magenta fill marks every pixel that printing leaves untouched.
    QImage sheet(200, 150, QImage::Format_RGB32);
    sheet.fill(Qt::magenta);
    QPainter painter(&sheet);
    NPPrint print{};
    print.mode = NP_EMBED;
    print.print.embedPrint.window.width = 200;
    print.print.embedPrint.window.height = 150;
    // The platform's print pointer carries the painter, which must stay active until the call
    // returns.
    print.print.embedPrint.platformPrint = &painter;
    browser->plugin().print(&instance->npp, &print);
    painter.end();
    int magenta = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            magenta += sheet.pixel(x, y) == QColor(Qt::magenta).rgb();
    EXPECT_EQ(magenta, 0);
    // The expected picture is the widget's own, scaled to the sheet. Only the pixel at the middle
    // is compared; the count above covers the rest of the area.
    const QImage expected = pluginWidget()->grab().toImage().scaled(200, 150).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(sheet.pixel(100, 75), expected.pixel(100, 75));

    NPPrint full{};
    full.mode = NP_FULL;
    // Set to true beforehand so that the false below can only have been written by the plug-in. It
    // tells the browser that the plug-in did not print the page itself, which leaves the browser
    // to print it embedded.
    full.print.fullPrint.pluginPrinted = true;
    browser->plugin().print(&instance->npp, &full);
    EXPECT_FALSE(full.print.fullPrint.pluginPrinted);
}

} // namespace
} // namespace testbrowser
