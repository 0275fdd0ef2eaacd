/*
 * Puts start, stop and tick rules around one timer, whose callback holds a raw this, so the
 * destructor stops the timer before the members go.
 */
#include "KvelUITimerCore.h"

namespace KvelUI {

KvelUITimerCore::KvelUITimerCore(double interval, double delay, bool idleOnly, bool oneShot,
                                 std::function<void()> action)
    : fTimer(interval), fOneShot(oneShot), fAction(std::move(action)) {
    fTimer.SetDelay(delay);
    fTimer.SetIdleOnly(idleOnly);
    fTimer.SetCallback([this] { Tick(); });
}

KvelUITimerCore::~KvelUITimerCore() {
    *fAlive = false;
    fTimer.Stop();
}

bool KvelUITimerCore::Start() {
    if (fTimer.IsRunning()) return false;
    fTimer.Start();
    return true;
}

bool KvelUITimerCore::Stop() {
    if (!fTimer.IsRunning()) return false;
    fTimer.Stop();
    return true;
}

void KvelUITimerCore::Tick() {
    if (fOneShot) {
        fTimer.Stop();
        fAction();
        return;
    }
    if (!fTimer.IsRunning() || fInAction) return;
    // A copy on the stack keeps the flag readable after the action has deleted the core, when
    // fAlive itself is gone.
    const std::shared_ptr<bool> alive = fAlive;
    fInAction = true;
    fAction();
    if (*alive) fInAction = false;
}

}  // namespace KvelUI
