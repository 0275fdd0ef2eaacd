#pragma once
// The Win32 platform part of the base library's timers: a timer started on
// the UI thread ticks through Win32 thread timers (WM_TIMER of the message
// loop); one started on another thread keeps that thread's run loop.
#include <windows.h>

#include <memory>

#include "Timer.h"

namespace KvelUI {

class KvelUITimerImpWin32 : public KvelSys::TimerImpWin {
public:
    explicit KvelUITimerImpWin32(KvelSys::Timer& owner) : TimerImpWin(owner) {}
    ~KvelUITimerImpWin32() override;
    void Start(double delay, double interval, bool idleOnly) override;

protected:
    uint64_t ArmTimer(int32_t periodMs) override;
    void DisarmTimer(uint64_t timerId) override;
    // Input or posted messages wait in the UI thread's queue.
    bool HasPendingWork() override;

private:
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    bool fOnUIThread = false;
};

std::unique_ptr<KvelSys::TimerImp> MakeTimerImpWin32(KvelSys::Timer& owner);

}  // namespace KvelUI
