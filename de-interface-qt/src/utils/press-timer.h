// The time after which a press not yet released counts as held, kept on the program's clock. A
// long paint holds that clock up while the window system goes on: the release of a click may then
// wait in the queue behind the time-out. So the first time-out gives what waits a short turn, and
// only a press still not released after it counts as held.
#ifndef KX3DE_INTERFACE_QT_PRESS_TIMER_H
#define KX3DE_INTERFACE_QT_PRESS_TIMER_H

#include <QObject>

#include <functional>

class QTimer;

namespace deqt {

class PressTimer : public QObject {
public:
    static constexpr int kQueuedInputTurnMs = 10;

    // held runs once a press started with start() has lasted heldMs and had its turn.
    PressTimer(int heldMs, std::function<void()> held, QObject* parent);

    void start();
    void stop();

private:
    void timedOut();

    QTimer* mTimer;
    int mHeldMs;
    std::function<void()> mHeld;
    bool mTurnGiven = false;
};

} // namespace deqt

#endif
