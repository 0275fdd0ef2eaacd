#pragma once
// Actions run at once inside Start and then every interval, on the UI
// thread; the idle form skips ticks while work waits in the queue.
#include "KvelUITimerCore.h"

namespace KvelUI {

class KvelUIRepeater : public KvelUITimedAction<KvelUITimerKind::kRepeater> {
public:
    // Seconds.
    explicit KvelUIRepeater(double interval) : KvelUITimedAction(interval) {}
};

class KvelUIIdleRepeater : public KvelUITimedAction<KvelUITimerKind::kIdleRepeater> {
public:
    explicit KvelUIIdleRepeater(double interval) : KvelUITimedAction(interval) {}
};

}  // namespace KvelUI
