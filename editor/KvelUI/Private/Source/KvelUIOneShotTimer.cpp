#include "KvelUIOneShotTimer.h"

namespace KvelUI {

namespace {
// One-shot timers look for their moment every 0.2 s.
constexpr double kOneShotInterval = 0.2;
}  // namespace

// The destructors stop a running timer through the core: a subclass is
// gone by then, and this class's own Stopped does nothing.

KvelUIOneShotTimer::KvelUIOneShotTimer(double delay)
    : fCore(kOneShotInterval, delay, false, true, [this] { Fire(); }) {}
KvelUIOneShotTimer::~KvelUIOneShotTimer() = default;
bool KvelUIOneShotTimer::Start() { return !fCore.IsRunning() && CanStart() && fCore.Start(); }
void KvelUIOneShotTimer::Stop() {
    if (fCore.Stop()) Stopped();
}

KvelUIOneShotOnIdleTime::KvelUIOneShotOnIdleTime(double delay)
    : fCore(kOneShotInterval, delay, true, true, [this] { Fire(); }) {}
KvelUIOneShotOnIdleTime::~KvelUIOneShotOnIdleTime() = default;
bool KvelUIOneShotOnIdleTime::Start() { return !fCore.IsRunning() && CanStart() && fCore.Start(); }
void KvelUIOneShotOnIdleTime::Stop() {
    if (fCore.Stop()) Stopped();
}
void KvelUIOneShotOnIdleTime::SetDelay(double seconds) {
    Stop();
    fCore.SetDelay(seconds);
}

}  // namespace KvelUI
