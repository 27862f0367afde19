// Pointer and keyboard input made by the X server itself, as a user's would be: the server
// tracks the buttons held and the pointer's place, so the toolkit sees exactly what a hand makes.
// Each call returns once the toolkit has handled what it caused.
#ifndef KX3DE_INTERFACE_QT_TESTS_X_INPUT_H
#define KX3DE_INTERFACE_QT_TESTS_X_INPUT_H

#include <QPoint>

#include <gtest/gtest.h>

class QWidget;

namespace deqt::test::xinput {

// Buttons as X numbers them: 1 left, 3 right.
void moveTo(QPoint global);
void press(unsigned button = 1);
void release(unsigned button = 1);
void click(QPoint global, unsigned button = 1);
// A release that the X server makes afterMs from now, while the caller goes on at once: a test
// that then keeps the toolkit busy has it read the release late, as a long paint would.
void releaseLater(int afterMs, unsigned button = 1);
// A key by its X name ("Return", "Escape", "x"), pressed and released.
void key(const char* name);
// A key held down or let go, by its X name ("Shift_L", "Super_L").
void keyDown(const char* name);
void keyUp(const char* name);
void settle();

// Keys go to the window that holds the server's keyboard focus: a test types only once window is
// shown, exposed and active with a focused widget inside it. Waits a bounded time, asking again for
// the activation, and says what was missing when the focus never came.
::testing::AssertionResult waitForKeyboardFocus(QWidget* window);

} // namespace deqt::test::xinput

#endif
