#pragma once
// The timer behind the UI's repeaters and one-shot timers: a KvelSys::Timer
// whose ticks reach the owner's action on the UI thread. A repeating core
// skips a tick that arrives while the action runs (an action that runs a
// modal loop would otherwise be entered again from inside it); a one-shot
// core stops before the action, which may start it again.
#include <functional>
#include <memory>

#include "Timer.h"

namespace KvelUI {

class KvelUITimerCore {
public:
    // Seconds; idle only: ticks are skipped while work waits in the queue.
    KvelUITimerCore(double interval, double delay, bool idleOnly, bool oneShot, std::function<void()> action);
    ~KvelUITimerCore();
    KvelUITimerCore(const KvelUITimerCore&) = delete;
    KvelUITimerCore& operator=(const KvelUITimerCore&) = delete;

    // False when running already.
    bool Start();
    // True when it was running (and is stopped now).
    bool Stop();
    bool IsRunning() const { return fTimer.IsRunning(); }
    // For the next Start.
    void SetDelay(double seconds) { fTimer.SetDelay(seconds); }

private:
    void Tick();

    KvelSys::Timer fTimer;
    bool fOneShot;
    std::function<void()> fAction;
    bool fInAction = false;
    // Cleared by the destructor, so a tick whose action destroyed its owner
    // touches nothing afterwards.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

}  // namespace KvelUI
