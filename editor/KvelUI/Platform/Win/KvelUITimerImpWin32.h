#pragma once
// The Win32 platform part of the base library's timers: a timer started on
// the UI thread ticks through Win32 thread timers (WM_TIMER of the message
// loop); one started on another thread keeps that thread's run loop.
#include <windows.h>

#include <memory>

#include "Timer.h"

namespace KvelUI {

class KvelUITimerImpWin32 : public KvelSys::TimerImp {
public:
    explicit KvelUITimerImpWin32(KvelSys::Timer& owner) : fOwner(owner), fRunLoopImp(owner) {}
    ~KvelUITimerImpWin32() override;
    void SetIdleOnly(bool idleOnly) override;
    void Start(double delay, double interval, bool idleOnly) override;
    void Stop() override;

private:
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    void Arm(UINT milliseconds);
    void RunTick();

    KvelSys::Timer& fOwner;
    // Used when the timer starts off the UI thread.
    KvelSys::TimerImpWin fRunLoopImp;
    bool fOnRunLoop = false;
    UINT_PTR fTimerId = 0;
    bool fIdleOnly = false;
    bool fFirstTickPending = false;
    UINT fIntervalMs = 0;
};

std::unique_ptr<KvelSys::TimerImp> MakeTimerImpWin32(KvelSys::Timer& owner);

}  // namespace KvelUI
