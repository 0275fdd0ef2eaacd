#pragma once
// An action run once, on the UI thread, a delay after Start: subclasses put
// it into Fire. Ticks come through the run loop of the thread that started
// the timer.
#include "Timer.h"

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
    bool IsRunning() const { return fTimer.IsRunning(); }

private:
    void Tick();
    KvelSys::Timer fTimer;
};

}  // namespace KvelUI
