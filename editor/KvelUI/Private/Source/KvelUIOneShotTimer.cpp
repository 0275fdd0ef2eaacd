#include "KvelUIOneShotTimer.h"

namespace KvelUI {

KvelUIOneShotTimer::KvelUIOneShotTimer(double delay) : fTimer(0.2) {
    fTimer.SetDelay(delay);
    fTimer.SetCallback([this] { Tick(); });
}

// A subclass is gone by now: only this class's own Stopped would run, and
// it does nothing.
KvelUIOneShotTimer::~KvelUIOneShotTimer() { fTimer.Stop(); }

bool KvelUIOneShotTimer::Start() {
    if (fTimer.IsRunning() || !CanStart()) return false;
    fTimer.Start();
    return true;
}

void KvelUIOneShotTimer::Stop() {
    if (!fTimer.IsRunning()) return;
    fTimer.Stop();
    Stopped();
}

void KvelUIOneShotTimer::Tick() {
    fTimer.Stop();
    Fire();
}

}  // namespace KvelUI
