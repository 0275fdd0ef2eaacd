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

enum class KvelUITimerKind { kRepeater, kIdleRepeater, kOneShot, kOneShotOnIdle };

// What the repeaters and one-shot timers share: subclasses put the action
// into Fire. Each kind is a class of its own.
template <KvelUITimerKind Kind>
class KvelUITimedAction {
public:
    virtual ~KvelUITimedAction() = default;
    KvelUITimedAction(const KvelUITimedAction&) = delete;
    KvelUITimedAction& operator=(const KvelUITimedAction&) = delete;

    virtual bool CanStart() { return true; }
    // After Stop ended a running timer (not when a one-shot fires).
    virtual void Stopped() {}
    virtual void Fire() {}

    // False when running already or CanStart refuses.
    bool Start() { return !fCore.IsRunning() && CanStart() && fCore.Start(); }
    void Stop() {
        if (fCore.Stop()) Stopped();
    }
    bool IsRunning() const { return fCore.IsRunning(); }

protected:
    static constexpr bool kOneShot = Kind == KvelUITimerKind::kOneShot || Kind == KvelUITimerKind::kOneShotOnIdle;
    static constexpr bool kIdle = Kind == KvelUITimerKind::kIdleRepeater || Kind == KvelUITimerKind::kOneShotOnIdle;
    // One-shot timers look for their moment every 0.2 s after the delay;
    // repeaters tick at once and then every interval. The destructor stops
    // a running timer through the core, without the subclass's Stopped.
    explicit KvelUITimedAction(double seconds)
        : fCore(kOneShot ? 0.2 : seconds, kOneShot ? seconds : 0, kIdle, kOneShot, [this] { Fire(); }) {}

    KvelUITimerCore fCore;
};

}  // namespace KvelUI
