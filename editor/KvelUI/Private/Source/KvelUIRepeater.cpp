#include "KvelUIRepeater.h"

namespace KvelUI {

// A tick of a repeater fires at once when it starts and then every
// interval; the destructors stop a running timer without the subclass's
// Stopped.

KvelUIRepeater::KvelUIRepeater(double interval) : fCore(interval, 0, false, false, [this] { Fire(); }) {}
KvelUIRepeater::~KvelUIRepeater() = default;
bool KvelUIRepeater::Start() { return !fCore.IsRunning() && CanStart() && fCore.Start(); }
void KvelUIRepeater::Stop() {
    if (fCore.Stop()) Stopped();
}

KvelUIIdleRepeater::KvelUIIdleRepeater(double interval) : fCore(interval, 0, true, false, [this] { Fire(); }) {}
KvelUIIdleRepeater::~KvelUIIdleRepeater() = default;
bool KvelUIIdleRepeater::Start() { return !fCore.IsRunning() && CanStart() && fCore.Start(); }
void KvelUIIdleRepeater::Stop() {
    if (fCore.Stop()) Stopped();
}

}  // namespace KvelUI
