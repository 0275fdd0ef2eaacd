/*
 * Calls a function periodically by tying a timer object to a platform run loop. Starting arms a
 * loop timer and records its identifier in a shared map; a platform tick finds the object there
 * and reaches the callback through the owner. The mutex guards only the map, so a timer's own
 * state belongs to one thread.
 */
#include "Timer.h"

#include <atomic>
#include <limits>
#include <map>
#include <mutex>

#include "platform/PlatformRunLoop.h"

namespace KvelSys {

namespace {

// Which timer a platform tick belongs to. Timers of several threads share
// it, so it is guarded; a tick runs without the guard held, on the timer's
// own thread, the only thread that stops or destroys it.
std::mutex& MapGuard() {
    static std::mutex guard;
    return guard;
}

std::map<uint64_t, TimerImpWin*>& TimerMap() {
    static std::map<uint64_t, TimerImpWin*> map;
    return map;
}

// Seconds to milliseconds, truncated toward zero and kept to 32 bits.
int32_t Milliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    // Written as a negation so that a NaN also gives 0; 0.0005 seconds is cut to 0 too and counts
    // as no delay.
    if (!(ms > 0)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ms);
}

}  // namespace

TimerImpWin::~TimerImpWin() { Stop(); }

uint64_t TimerImpWin::ArmTimer(int32_t periodMs) {
    fLoop = ovplatform::RunLoop::Current();
    const uint64_t timerId = fLoop->AddTimer(static_cast<uint32_t>(periodMs), &TimerImpWin::Tick);
    std::lock_guard<std::mutex> lock(MapGuard());
    TimerMap()[timerId] = this;
    return timerId;
}

void TimerImpWin::DisarmTimer(uint64_t timerId) {
    {
        // Erased before the loop timer is removed, so a late tick finds no entry and is ignored.
        std::lock_guard<std::mutex> lock(MapGuard());
        TimerMap().erase(timerId);
    }
    if (fLoop) fLoop->RemoveTimer(timerId);
}

bool TimerImpWin::HasPendingWork() { return fLoop && fLoop->HasPendingWork(); }

void TimerImpWin::Arm(int32_t periodMs) { fTimerId = ArmTimer(periodMs); }

void TimerImpWin::Start(double delay, double interval, bool idleOnly) {
    fIdleOnly = idleOnly;
    fIntervalMs = Milliseconds(interval);
    const int32_t delayMs = Milliseconds(delay);
    if (delayMs != 0) {
        fFirstTickPending = true;
        Arm(delayMs);
        return;
    }
    fFirstTickPending = false;
    // Armed before the first call, so that a callback which stops the timer finds an identifier to
    // disarm.
    Arm(fIntervalMs);
    RunTick();
}

void TimerImpWin::Stop() {
    if (fTimerId == 0) return;
    DisarmTimer(fTimerId);
    fTimerId = 0;
}

void TimerImpWin::Tick(uint64_t timerId) {
    TimerImpWin* timer = nullptr;
    {
        std::lock_guard<std::mutex> lock(MapGuard());
        auto found = TimerMap().find(timerId);
        if (found == TimerMap().end()) return;
        timer = found->second;
    }
    // Called with the guard released, because the callback may stop the timer and DisarmTimer
    // takes the same non-recursive mutex.
    timer->RunTick();
}

void TimerImpWin::RunTick() {
    // A skipped first tick stays pending, so the delay period runs again before the interval takes
    // over.
    if (fIdleOnly && HasPendingWork()) return;
    if (fFirstTickPending) {
        fFirstTickPending = false;
        Stop();
        Arm(fIntervalMs);
    }
    if (fOwner.IsRunning()) fOwner.Fire();
}

namespace {

std::atomic<TimerImpMaker> gTimerImpMaker{nullptr};

// Runs while the Timer is still being constructed, so a maker may keep the reference but must not
// rely on the owner's state.
std::unique_ptr<TimerImp> MakeTimerImp(Timer& owner) {
    const TimerImpMaker maker = gTimerImpMaker;
    if (maker) {
        if (std::unique_ptr<TimerImp> imp = maker(owner)) return imp;
    }
    return std::make_unique<TimerImpWin>(owner);
}

}  // namespace

void SetTimerImpMaker(TimerImpMaker maker) { gTimerImpMaker = maker; }

Timer::Timer(double interval) : fImp(MakeTimerImp(*this)), fInterval(interval) {}

Timer::~Timer() {
    if (fRunning) fImp->Stop();
    fImp.reset();
}

void Timer::SetIdleOnly(bool idleOnly) {
    fIdleOnly = idleOnly;
    fImp->SetIdleOnly(idleOnly);
}

void Timer::Start() {
    if (fRunning) return;
    // Set before the platform part starts, since a start without delay ticks at once and RunTick
    // fires only for a running owner.
    fRunning = true;
    fImp->Start(fDelay, fInterval, fIdleOnly);
}

void Timer::Stop() {
    if (!fRunning) return;
    fImp->Stop();
    fRunning = false;
}

void Timer::Fire() {
    if (fCallback) fCallback();
}

}  // namespace KvelSys
