#pragma once
// Actions run once, on the UI thread, a delay after Start (0: inside
// Start): subclasses put them into Fire. Ticks come through the run loop of
// the thread that started the timer.
#include "KvelUITimerCore.h"

namespace KvelUI {

class KvelUIOneShotTimer : public KvelUITimedAction<KvelUITimerKind::kOneShot> {
public:
    // Seconds.
    explicit KvelUIOneShotTimer(double delay) : KvelUITimedAction(delay) {}
};

// The same, fired only at a tick (every 0.2 s) that finds no work waiting
// in the UI thread's queue once the delay has passed.
class KvelUIOneShotOnIdleTime : public KvelUITimedAction<KvelUITimerKind::kOneShotOnIdle> {
public:
    explicit KvelUIOneShotOnIdleTime(double delay) : KvelUITimedAction(delay) {}
    // Stops a running timer (with Stopped); the next Start waits this long.
    void SetDelay(double seconds) {
        Stop();
        fCore.SetDelay(seconds);
    }
};

}  // namespace KvelUI
