/*
 * Gives each thread a loop of posted work and repeating timers that moves on only while a pass is
 * run. A pass runs the queued work, then the due timers, and hands back the earliest next due
 * time, which bounds the sleep in RunFor. fGuard protects both the queue and the timer table, and
 * it is released before any work or tick is called, so these may themselves post work and add or
 * remove timers.
 */
#include "platform/PlatformRunLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ovplatform {

std::shared_ptr<RunLoop> RunLoop::Current() {
    thread_local std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>();
    return loop;
}

void RunLoop::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(fGuard);
        fWork.push_back(std::move(work));
    }
    fWake.notify_all();
}

bool RunLoop::HasPendingWork() const {
    std::lock_guard<std::mutex> lock(fGuard);
    return !fWork.empty();
}

RunLoop::TimerId RunLoop::AddTimer(uint32_t periodMs, std::function<void(TimerId)> tick) {
    const std::chrono::milliseconds period(std::max(periodMs, kMinimumPeriodMs));
    std::lock_guard<std::mutex> lock(fGuard);
    const TimerId id = fNextId++;
    fTimers[id] = Entry{period, Clock::now() + period, std::move(tick)};
    return id;
}

void RunLoop::RemoveTimer(TimerId id) {
    std::lock_guard<std::mutex> lock(fGuard);
    fTimers.erase(id);
}

RunLoop::Clock::time_point RunLoop::RunPass() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(fGuard);
        // Swapping out the whole queue means that work posted by a running item waits for the next
        // pass.
        work.swap(fWork);
    }
    for (auto& item : work) item();

    // Each due timer ticks once a pass; a timer removed by an earlier tick
    // of the same pass is looked up again and so not reached.
    const Clock::time_point now = Clock::now();
    std::vector<TimerId> due;
    {
        std::lock_guard<std::mutex> lock(fGuard);
        for (auto& [id, entry] : fTimers)
            if (entry.due <= now) due.push_back(id);
    }
    for (const TimerId id : due) {
        std::function<void(TimerId)> tick;
        {
            std::lock_guard<std::mutex> lock(fGuard);
            auto found = fTimers.find(id);
            if (found == fTimers.end()) continue;
            Entry& entry = found->second;
            // Late ticks are not made up for: the next one is a period on.
            entry.due = std::max(entry.due + entry.period, now);
            // A copy is run, so a tick may remove its own timer without destroying the function
            // being executed.
            tick = entry.tick;
        }
        tick(id);
    }

    std::lock_guard<std::mutex> lock(fGuard);
    // Stays at the maximum when there are no timers; RunFor then sleeps until its end.
    Clock::time_point next = Clock::time_point::max();
    for (auto& [id, entry] : fTimers) next = std::min(next, entry.due);
    return next;
}

void RunLoop::RunPending() { RunPass(); }

void RunLoop::RunFor(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    for (;;) {
        const Clock::time_point next = RunPass();
        // Checked after the pass, so even a time of zero runs one pass.
        if (Clock::now() >= end) return;
        std::unique_lock<std::mutex> lock(fGuard);
        fWake.wait_until(lock, std::min(next, end), [this] { return !fWork.empty(); });
    }
}

}  // namespace ovplatform
