/*
 * One single-shot timer runs twice for a press: first for the held time, then for the short turn
 * in which a waiting stop() can still prevent the callback.
 */
#include "utils/press-timer.h"

#include <QTimer>

namespace deqt {

PressTimer::PressTimer(int heldMs, std::function<void()> held, QObject* parent)
    : QObject(parent)
    , mTimer(new QTimer(this))
    , mHeldMs(heldMs)
    , mHeld(std::move(held))
{
    mTimer->setSingleShot(true);
    mTimer->setTimerType(Qt::PreciseTimer);
    connect(mTimer, &QTimer::timeout, this, &PressTimer::timedOut);
}

void PressTimer::start()
{
    // A press stopped between the two time-outs leaves this set; the next one needs its own turn.
    mTurnGiven = false;
    mTimer->start(mHeldMs);
}

void PressTimer::stop()
{
    mTimer->stop();
}

void PressTimer::timedOut()
{
    if (!mTurnGiven) {
        mTurnGiven = true;
        mTimer->start(kQueuedInputTurnMs);
        return;
    }
    mHeld();
}

} // namespace deqt
