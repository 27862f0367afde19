#include "x-input.h"

#include <QGuiApplication>

#include <dlfcn.h>
#include <QTest>

// The X headers define names the toolkit uses (FocusIn, KeyPress): they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace deqt::test::xinput {

namespace {

constexpr int kSettleMs = 40;

// Mesa unloads its driver when the last context goes, with blocks that only the driver still
// points at; kept loaded, the leak check sees them held.
[[maybe_unused]] const bool kDriverKept = dlopen(TIVRA_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_NODELETE) != nullptr;

Display* display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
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

void click(QPoint global, unsigned button)
{
    moveTo(global);
    press(button);
    release(button);
}

void key(const char* name)
{
    const KeyCode code = XKeysymToKeycode(display(), XStringToKeysym(name));
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    settle();
}

} // namespace deqt::test::xinput
