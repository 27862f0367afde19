/*
 * Each query reads the toolkit's current screen data; GetMBarHeight takes its height from the area
 * that availableWindowArea has already cut below the window stored by setApplicationStrip.
 */
#include "platform/platform.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

QPointer<const QWidget>& strip()
{
    // QPointer turns null once the widget is destroyed, so a deleted strip takes no space.
    static QPointer<const QWidget> window;
    return window;
}

constexpr double kFallbackDotsPerInch = 96.0;
constexpr double kCmPerInch = 2.54;

} // namespace

void setApplicationStrip(const QWidget* window)
{
    strip() = window;
}

QRect availableWindowArea(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    const QWidget* window = strip();
    if (window && window->isVisible() && window->screen() == screen) {
        QRect frame = window->frameGeometry();
        // Only a strip across the area's top edge counts: with area top 30, a frame from 30 to 89
        // moves it to 90.
        if (frame.top() <= area.top() && frame.bottom() >= area.top())
            area.setTop(frame.bottom() + 1);
    }
    return area;
}

int GetMBarHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // Global coordinates: the screen's own top need not be 0.
    return availableWindowArea(screen).top() - screen->geometry().top();
}

void displayPixelsPerCm(double* x, double* y)
{
    double perCmX = kFallbackDotsPerInch / kCmPerInch;
    double perCmY = perCmX;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSizeF mm = screen->physicalSize();
        const QSize pixels = screen->size();
        if (mm.width() > 0 && mm.height() > 0) {
            // Millimetres to centimetres first: 1920 pixels over 480 mm give 40.
            perCmX = pixels.width() / (mm.width() / 10.0);
            perCmY = pixels.height() / (mm.height() / 10.0);
        }
    }
    if (x)
        *x = perCmX;
    if (y)
        *y = perCmY;
}

} // namespace platform
