#pragma once
#include "KvelUITimerCore.h"

namespace KvelUI {

// An action run at once inside Start and then every interval, on the UI
// thread; the idle form skips ticks while work waits in the queue.
class KvelUIRepeater {
public:
    explicit KvelUIRepeater(double interval);
    virtual ~KvelUIRepeater();
    KvelUIRepeater(const KvelUIRepeater&) = delete;
    KvelUIRepeater& operator=(const KvelUIRepeater&) = delete;

    virtual bool CanStart() { return true; }
    virtual void Stopped() {}
    virtual void Fire() {}

    bool Start();
    void Stop();
    bool IsRunning() const { return fCore.IsRunning(); }

private:
    KvelUITimerCore fCore;
};

class KvelUIIdleRepeater {
public:
    explicit KvelUIIdleRepeater(double interval);
    virtual ~KvelUIIdleRepeater();
    KvelUIIdleRepeater(const KvelUIIdleRepeater&) = delete;
    KvelUIIdleRepeater& operator=(const KvelUIIdleRepeater&) = delete;

    virtual bool CanStart() { return true; }
    virtual void Stopped() {}
    virtual void Fire() {}

    bool Start();
    void Stop();
    bool IsRunning() const { return fCore.IsRunning(); }

private:
    KvelUITimerCore fCore;
};

}  // namespace KvelUI
