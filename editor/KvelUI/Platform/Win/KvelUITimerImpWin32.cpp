#include "KvelUITimerImpWin32.h"

#include <iostream>
#include <limits>
#include <map>

#include "KvelUIApplication.h"

namespace KvelUI {

namespace {

// Thread timers are told apart by their identifiers only; UI thread only.
std::map<UINT_PTR, KvelUITimerImpWin32*>& Timers() {
    static std::map<UINT_PTR, KvelUITimerImpWin32*> timers;
    return timers;
}

UINT Milliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    if (!(ms > 0)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<UINT>(ms);
}

}  // namespace

std::unique_ptr<KvelSys::TimerImp> MakeTimerImpWin32(KvelSys::Timer& owner) {
    return std::make_unique<KvelUITimerImpWin32>(owner);
}

KvelUITimerImpWin32::~KvelUITimerImpWin32() { Stop(); }

void KvelUITimerImpWin32::SetIdleOnly(bool idleOnly) {
    fIdleOnly = idleOnly;
    fRunLoopImp.SetIdleOnly(idleOnly);
}

void KvelUITimerImpWin32::Arm(UINT milliseconds) {
    fTimerId = SetTimer(nullptr, 0, milliseconds, &TimerProc);
    if (fTimerId) Timers()[fTimerId] = this;
}

void KvelUITimerImpWin32::Start(double delay, double interval, bool idleOnly) {
    fOnRunLoop = !IsMainThread();
    if (fOnRunLoop) {
        fRunLoopImp.Start(delay, interval, idleOnly);
        return;
    }
    fIdleOnly = idleOnly;
    fIntervalMs = Milliseconds(interval);
    const UINT delayMs = Milliseconds(delay);
    if (delayMs != 0) {
        fFirstTickPending = true;
        Arm(delayMs);
        return;
    }
    fFirstTickPending = false;
    Arm(fIntervalMs);
    RunTick();
}

void KvelUITimerImpWin32::Stop() {
    if (fOnRunLoop) {
        fRunLoopImp.Stop();
        return;
    }
    if (fTimerId == 0) return;
    Timers().erase(fTimerId);
    KillTimer(nullptr, fTimerId);
    fTimerId = 0;
}

void CALLBACK KvelUITimerImpWin32::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = Timers().find(id);
    if (found == Timers().end()) return;
    // An exception must not leave the message loop's dispatch.
    try {
        found->second->RunTick();
    } catch (const std::exception& error) {
        std::clog << "KvelUI: a timer failed: " << error.what() << std::endl;
    } catch (...) {
        std::clog << "KvelUI: a timer failed" << std::endl;
    }
}

void KvelUITimerImpWin32::RunTick() {
    // An idle-only timer waits while input or posted work is queued.
    if (fIdleOnly && HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) != 0) return;
    if (fFirstTickPending) {
        fFirstTickPending = false;
        Stop();
        Arm(fIntervalMs);
    }
    if (fOwner.IsRunning()) fOwner.Fire();
}

}  // namespace KvelUI
