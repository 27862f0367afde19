// Qt input events as the engine's modifier bits and key records, engine font records as QFonts,
// and the display's resolution.
#ifndef KX3DE_INTERFACE_QT_EVENTS_H
#define KX3DE_INTERFACE_QT_EVENTS_H

#include "de/de.h"

#include <QFont>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace deqt {

// 2 the secondary action (right button, or Control), 4 Shift, 8 Option. Option is Alt or Super (the
// toolkit's Meta): window managers that take Alt with a click or a drag leave Super to the program,
// and those that take Super leave Alt.
int getMouseModifierFlags(const QMouseEvent* event);
// The Shift (4) and Option (8) bits held once a modifier key went down or up, which a drag or a
// move under way takes; 0 for null.
int getKeyModifierFlags(const QKeyEvent* event);
// 1 when out holds a usable key, else 0.
int convertKeyEvent(const QKeyEvent* event, DEKeyEvent* out);
QFont convertDEFont(const DEFontInfo* info);
// Gives the font the point size unless Qt takes none such (0 or below, or no number at all: a
// zoom of a window not laid out yet), which leaves the font as it is; whether the size was set.
bool setPointSizeWhereValid(QFont& font, double size);
// Pixels per centimetre of the main display; the widget does not change the result.
void getScreenResolution(const QWidget* widget, double* x, double* y);

} // namespace deqt

#endif
