#include "idle-answers.h"

#include "app-instance.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr char kAtomName[] = "_TIVRA_IDLE";
// Often enough that a test waits little for an answer, seldom enough to cost nothing.
constexpr int kCheckMs = 10;
// The first step after a question may run before the events in front of it are delivered.
constexpr std::uint64_t kStepsAfterQuestion = 2;
// How long a host whose windows have no keyboard focus waits for the window manager to give one
// of them the focus, under which the engine's steps run again, before it answers without them.
constexpr qint64 kFocusWaitMs = 1000;
// A window's single-shot timer set this far ahead at most holds back the effect of what came
// before the question (a press handed to the view once held, a pick made again after a fast move,
// a tool button's list, a picker's opening); one set further ahead waits for the user instead.
constexpr int kPendingTimerMs = 1000;

std::uint64_t gSteps = 0;
int gLastPending = 0;

int countedProcessTasks(double budgetInMS)
{
    const int pending = tivra::realEngine().processTasks(budgetInMS);
    ++gSteps;
    gLastPending = pending;
    return pending;
}

tivra::EngineCalls countingEngine()
{
    tivra::EngineCalls calls = tivra::realEngine();
    calls.processTasks = countedProcessTasks;
    return calls;
}

xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A window that is shown but not yet mapped and drawn (a dialog just opened) is work to come.
bool everyShownWindowDrawn()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const QWindow* window = widget->windowHandle();
        if (widget->isVisible() && !widget->isMinimized() && window && !window->isExposed())
            return false;
    }
    return true;
}

bool noTimerPending()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        for (const QTimer* timer : widget->findChildren<QTimer*>())
            if (timer->isActive() && timer->isSingleShot() && timer->interval() <= kPendingTimerMs)
                return false;
    }
    return true;
}

} // namespace

IdleAnswers::IdleAnswers()
{
    static const tivra::EngineCalls counting = countingEngine();
    tivra::Tivra3Instance::setEngine(&counting);
    mCheck.setSingleShot(true);
    connect(&mCheck, &QTimer::timeout, this, &IdleAnswers::check);
    xcb_connection_t* c = connection();
    if (!c)
        return;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(kAtomName), kAtomName), nullptr), &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!atom || !screen)
        return;
    mAtom = atom->atom;
    mRoot = screen->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

IdleAnswers::~IdleAnswers()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool IdleAnswers::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A message sent by another client carries the sent-event bit.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* question = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (question->type != mAtom || question->format != 32)
        return false;
    mSerial = question->data.data32[0];
    mStepsAtQuestion = gSteps;
    mAsked = true;
    mRestedOnce = false;
    mWithoutFocus.invalidate();
    mCheck.start(kCheckMs);
    return true;
}

void IdleAnswers::started()
{
    mStarted = true;
}

void IdleAnswers::check()
{
    if (!mAsked)
        return;
    bool stepsDone = false;
    if (QApplication::focusWidget()) {
        mWithoutFocus.invalidate();
        stepsDone = gSteps >= mStepsAtQuestion + kStepsAfterQuestion && gLastPending == 0;
    } else if (!mWithoutFocus.isValid()) {
        mWithoutFocus.start();
    } else {
        stepsDone = mWithoutFocus.elapsed() >= kFocusWaitMs;
    }
    if (mStarted && stepsDone && noTimerPending() && everyShownWindowDrawn()) {
        // What the last step asked to be drawn is drawn before this check comes again.
        if (mRestedOnce) {
            answer();
            return;
        }
        mRestedOnce = true;
    } else {
        mRestedOnce = false;
    }
    mCheck.start(kCheckMs);
}

void IdleAnswers::answer()
{
    mAsked = false;
    xcb_connection_t* c = connection();
    if (!c)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mRoot, mAtom, XCB_ATOM_CARDINAL, 32, 1, &mSerial);
    xcb_flush(c);
}

} // namespace host
