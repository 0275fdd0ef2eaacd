#pragma once
// A run loop per thread: the thread's timers and the work posted to it. A
// timer's ticks and posted work run only on the loop's own thread, while
// that thread runs the loop; any thread may post work to a loop.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace ovplatform {

class RunLoop {
public:
    using TimerId = uint64_t;
    // Shortest period a timer ticks at; shorter periods are raised to it.
    static constexpr uint32_t kMinimumPeriodMs = 10;

    // The calling thread's loop, made on first use.
    static std::shared_ptr<RunLoop> Current();

    // Any thread: queues work for the loop's thread and wakes its loop.
    void Post(std::function<void()> work);
    // Whether posted work waits to be run.
    bool HasPendingWork() const;

    // A timer that calls `tick` with its identifier every period, the first
    // time one period from now; never 0.
    TimerId AddTimer(uint32_t periodMs, std::function<void(TimerId)> tick);
    // Its ticks end, also one already due in the current pass of the loop.
    void RemoveTimer(TimerId id);

    // The loop's thread: runs posted work and due ticks until the time has
    // passed, waiting in between.
    void RunFor(std::chrono::milliseconds time);
    // Runs the posted work waiting now and the ticks due now, without waiting.
    void RunPending();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    RunLoop() = default;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::chrono::milliseconds period;
        Clock::time_point due;
        std::function<void(TimerId)> tick;
    };
    // One pass: posted work, then due ticks; the time of the next due tick.
    Clock::time_point RunPass();

    mutable std::mutex fGuard;
    std::condition_variable fWake;
    std::deque<std::function<void()>> fWork;
    std::map<TimerId, Entry> fTimers;
    TimerId fNextId = 1;
};

}  // namespace ovplatform
