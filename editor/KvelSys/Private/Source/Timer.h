#pragma once
// A function called again and again on the thread that started the timer:
// first after a delay (at once, inside Start, without one), then at a fixed
// interval. Ticks come through that thread's run loop, so they arrive only
// while the thread runs its loop.
#include <cstdint>
#include <functional>
#include <memory>

namespace ovplatform {
class RunLoop;
}

namespace KvelSys {

class Timer;

class TimerImp {
public:
    virtual ~TimerImp() = default;
    virtual void SetIdleOnly(bool idleOnly) = 0;
    virtual void Start(double delay, double interval, bool idleOnly) = 0;
    virtual void Stop() = 0;
};

// The platform part: a timer of the starting thread's run loop. An idle-only
// timer skips its ticks while work is posted to that loop. A platform with
// timers of its own derives it and replaces the three timer hooks.
class TimerImpWin : public TimerImp {
public:
    explicit TimerImpWin(Timer& owner) : fOwner(owner) {}
    // A derived part stops the timer in its own destructor, while its
    // hooks are still its own.
    ~TimerImpWin() override;
    void SetIdleOnly(bool idleOnly) override { fIdleOnly = idleOnly; }
    void Start(double delay, double interval, bool idleOnly) override;
    void Stop() override;

    // The platform's tick of a timer identifier; one that no timer holds any
    // longer is ignored.
    static void Tick(uint64_t timerId);

protected:
    // A timer that ticks every periodMs, with its identifier (0: none);
    // the timer of that identifier ended; whether work waits that an
    // idle-only timer lets go first.
    virtual uint64_t ArmTimer(int32_t periodMs);
    virtual void DisarmTimer(uint64_t timerId);
    virtual bool HasPendingWork();
    // One tick of the platform's timer.
    void RunTick();

private:
    void Arm(int32_t periodMs);

    Timer& fOwner;
    uint64_t fTimerId = 0;
    bool fIdleOnly = false;
    bool fFirstTickPending = true;
    int32_t fIntervalMs = 0;
    std::shared_ptr<ovplatform::RunLoop> fLoop;
};

// The user interface's choice of platform part for the timers made after
// it is installed (null: the run loop's, as without one).
using TimerImpMaker = std::unique_ptr<TimerImp> (*)(Timer& owner);
void SetTimerImpMaker(TimerImpMaker maker);

class Timer {
public:
    // Seconds between ticks.
    explicit Timer(double interval);
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetCallback(std::function<void()> callback) { fCallback = std::move(callback); }
    // For the next Start; a running timer keeps its delay.
    void SetDelay(double seconds) { fDelay = seconds; }
    // Takes effect at the next tick.
    void SetIdleOnly(bool idleOnly);
    // A running timer is left as it is.
    void Start();
    void Stop();
    bool IsRunning() const { return fRunning; }

    // Each tick: calls the callback when one is set.
    virtual void Fire();

private:
    std::unique_ptr<TimerImp> fImp;
    bool fRunning = false;
    double fInterval;
    double fDelay = 0;
    bool fIdleOnly = false;
    std::function<void()> fCallback;
};

}  // namespace KvelSys
