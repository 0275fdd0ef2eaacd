#pragma once
// Actions run at once inside Start and then every interval, on the UI
// thread; the idle form skips ticks while work waits in the queue.
#include "KvelUITimerCore.h"

namespace KvelUI {

class KvelUITool;

class KvelUIRepeater : public KvelUITimedAction<KvelUITimerKind::kRepeater> {
public:
    // Seconds.
    explicit KvelUIRepeater(double interval) : KvelUITimedAction(interval) {}
};

class KvelUIIdleRepeater : public KvelUITimedAction<KvelUITimerKind::kIdleRepeater> {
public:
    explicit KvelUIIdleRepeater(double interval) : KvelUITimedAction(interval) {}
};

// Scrolls the pane of its tool (not owned) every 0.05 s while a drag lies
// beyond the pane's edges.
class KvelUIAutoScrollRepeater : public KvelUIRepeater {
public:
    explicit KvelUIAutoScrollRepeater(KvelUITool* owner) : KvelUIRepeater(0.05), fOwner(owner) {}
    void Fire() override;

private:
    KvelUITool* fOwner;
};

}  // namespace KvelUI
