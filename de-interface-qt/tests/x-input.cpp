#include "x-input.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <QTest>

// The X headers define names the toolkit uses (FocusIn, KeyPress): they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace deqt::test::xinput {

namespace {

constexpr int kSettleMs = 40;
// Far above what a loaded machine takes to map and focus a window, far below the test's timeout.
constexpr int kFocusWaitMs = 10000;
constexpr int kFocusPollMs = 20;

// Mesa unloads its driver when the last context goes, with blocks that only the driver still
// points at; kept loaded, the leak check sees them held.
[[maybe_unused]] const bool kDriverKept = dlopen(TIVRA_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_NODELETE) != nullptr;

bool hasKeyboardFocus(QWidget* window)
{
    const QWidget* focus = QApplication::focusWidget();
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed()
        && window->isActiveWindow() && focus && focus->window() == window;
}

Display* display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

KeyCode keyCode(const char* name)
{
    return XKeysymToKeycode(display(), XStringToKeysym(name));
}

} // namespace

void settle()
{
    XSync(display(), False);
    QTest::qWait(kSettleMs);
}

void moveTo(QPoint global)
{
    XTestFakeMotionEvent(display(), -1, global.x(), global.y(), CurrentTime);
    settle();
}

void press(unsigned button)
{
    XTestFakeButtonEvent(display(), button, True, CurrentTime);
    settle();
}

void release(unsigned button)
{
    XTestFakeButtonEvent(display(), button, False, CurrentTime);
    settle();
}

void releaseLater(int afterMs, unsigned button)
{
    XTestFakeButtonEvent(display(), button, False, static_cast<unsigned long>(afterMs));
    XFlush(display());
}

void click(QPoint global, unsigned button)
{
    moveTo(global);
    press(button);
    release(button);
}

void key(const char* name)
{
    const KeyCode code = keyCode(name);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    settle();
}

void keyDown(const char* name)
{
    XTestFakeKeyEvent(display(), keyCode(name), True, CurrentTime);
    settle();
}

void keyUp(const char* name)
{
    XTestFakeKeyEvent(display(), keyCode(name), False, CurrentTime);
    settle();
}

::testing::AssertionResult waitForKeyboardFocus(QWidget* window)
{
    const QDeadlineTimer deadline(kFocusWaitMs);
    while (!hasKeyboardFocus(window)) {
        if (deadline.hasExpired()) {
            const QWidget* focus = QApplication::focusWidget();
            return ::testing::AssertionFailure()
                << "the window " << window->metaObject()->className() << " \""
                << window->windowTitle().toStdString() << "\" never got the keyboard focus in "
                << kFocusWaitMs << " ms (visible " << window->isVisible() << ", exposed "
                << (window->windowHandle() && window->windowHandle()->isExposed()) << ", active "
                << window->isActiveWindow() << ", focus on "
                << (focus ? focus->metaObject()->className() : "nothing") << ")";
        }
        // An activation asked for while the window was still being mapped can be lost: ask until it holds.
        if (window->isVisible() && !window->isActiveWindow())
            window->activateWindow();
        QTest::qWait(kFocusPollMs);
    }
    return ::testing::AssertionSuccess();
}

} // namespace deqt::test::xinput
