#pragma once
// An action run once, on the UI thread, a delay after Start: subclasses put
// it into Fire. Ticks come through the run loop of the thread that started
// the timer.
#include "KvelUITimerCore.h"

namespace KvelUI {

class KvelUIOneShotTimer {
public:
    // Seconds; 0 fires inside Start.
    explicit KvelUIOneShotTimer(double delay);
    virtual ~KvelUIOneShotTimer();
    KvelUIOneShotTimer(const KvelUIOneShotTimer&) = delete;
    KvelUIOneShotTimer& operator=(const KvelUIOneShotTimer&) = delete;

    virtual bool CanStart() { return true; }
    // After Stop ended a pending timer (not when it fires).
    virtual void Stopped() {}
    virtual void Fire() {}

    // False when running already or CanStart refuses.
    bool Start();
    void Stop();
    bool IsRunning() const { return fCore.IsRunning(); }

private:
    KvelUITimerCore fCore;
};

// The same, fired only at a tick (every 0.2 s) that finds no work waiting
// in the UI thread's queue once the delay has passed.
class KvelUIOneShotOnIdleTime {
public:
    explicit KvelUIOneShotOnIdleTime(double delay);
    virtual ~KvelUIOneShotOnIdleTime();
    KvelUIOneShotOnIdleTime(const KvelUIOneShotOnIdleTime&) = delete;
    KvelUIOneShotOnIdleTime& operator=(const KvelUIOneShotOnIdleTime&) = delete;

    virtual bool CanStart() { return true; }
    virtual void Stopped() {}
    virtual void Fire() {}

    bool Start();
    void Stop();
    bool IsRunning() const { return fCore.IsRunning(); }
    // Stops a running timer (with Stopped); the next Start waits this long.
    void SetDelay(double seconds);

private:
    KvelUITimerCore fCore;
};

}  // namespace KvelUI
