#include "KvelUITimerImpWin32.h"

#include <iostream>
#include <map>

#include "KvelUIApplication.h"

namespace KvelUI {

namespace {

// Thread timers are told apart by their identifiers only; UI thread only.
std::map<UINT_PTR, KvelUITimerImpWin32*>& Timers() {
    static std::map<UINT_PTR, KvelUITimerImpWin32*> timers;
    return timers;
}

}  // namespace

std::unique_ptr<KvelSys::TimerImp> MakeTimerImpWin32(KvelSys::Timer& owner) {
    return std::make_unique<KvelUITimerImpWin32>(owner);
}

KvelUITimerImpWin32::~KvelUITimerImpWin32() { Stop(); }

void KvelUITimerImpWin32::Start(double delay, double interval, bool idleOnly) {
    // A timer is started only while stopped: its kind of timer holds until
    // it is stopped again.
    fOnUIThread = IsMainThread();
    TimerImpWin::Start(delay, interval, idleOnly);
}

uint64_t KvelUITimerImpWin32::ArmTimer(int32_t periodMs) {
    if (!fOnUIThread) return TimerImpWin::ArmTimer(periodMs);
    const UINT_PTR timerId = SetTimer(nullptr, 0, static_cast<UINT>(periodMs), &TimerProc);
    if (timerId) Timers()[timerId] = this;
    return timerId;
}

void KvelUITimerImpWin32::DisarmTimer(uint64_t timerId) {
    if (!fOnUIThread) {
        TimerImpWin::DisarmTimer(timerId);
        return;
    }
    Timers().erase(static_cast<UINT_PTR>(timerId));
    KillTimer(nullptr, static_cast<UINT_PTR>(timerId));
}

bool KvelUITimerImpWin32::HasPendingWork() {
    if (!fOnUIThread) return TimerImpWin::HasPendingWork();
    return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) != 0;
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

}  // namespace KvelUI
