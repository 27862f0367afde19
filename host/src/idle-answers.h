// What a window test asks the host before it judges what an action did: whether the host has
// taken every event sent before the question and done the work they caused, so that a slow
// action is not taken for a lost one, and a lost one is seen at once instead of after a bound.
//
// The test sends a client message of the type _TIVRA_IDLE, a serial in its first word, to a window
// of the host. It arrives behind the test's input events, which the toolkit has therefore read when
// it hands the message over. The host answers by writing the serial into the root window's property
// of the same name once the engine has run two task steps since (the first may run before those
// events are delivered), the last of them left no work, no window that shows waits for its first
// picture, and no timer of a shown window holds back what the events caused (a press the view
// takes once held, a pick made again after a fast move, a tool button's list); the check after
// that step's drawing answers. A view that turns or animates does so in every step, so the steps
// since the question have moved it. A host whose windows have no keyboard focus runs no steps,
// and no turn or animation moves: it answers without them once none has had the focus for a second
// (the window manager gives a window shown the focus a moment later). A starting host answers once
// it has begun to open its documents, which it may stop at to ask something.
#ifndef TIVRA_HOST_IDLE_ANSWERS_H
#define TIVRA_HOST_IDLE_ANSWERS_H

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace host {

class IdleAnswers : public QObject, public QAbstractNativeEventFilter {
public:
    // Counts the engine's steps through the instance's table of engine calls: made before the
    // instance starts. Without an X11 display no question can come, and the host answers none.
    IdleAnswers();
    ~IdleAnswers() override;

    // The host has shown its windows and begins to open its documents.
    void started();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void check();
    void answer();

    std::uint32_t mAtom = 0;
    std::uint32_t mRoot = 0;
    std::uint32_t mSerial = 0;
    std::uint64_t mStepsAtQuestion = 0;
    bool mAsked = false;
    bool mRestedOnce = false;
    bool mStarted = false;
    QElapsedTimer mWithoutFocus;
    QTimer mCheck;
};

} // namespace host

#endif
