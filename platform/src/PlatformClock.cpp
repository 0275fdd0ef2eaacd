#include "platform/PlatformClock.h"

#include <time.h>

namespace ovplatform {

namespace {

// The monotonic clock, or the calendar clock on a system without one. One
// clock for the whole process: readings of two different clocks cannot be
// subtracted.
clockid_t ChosenClock() {
    static const clockid_t chosen = [] {
        timespec probe;
        return clock_gettime(CLOCK_MONOTONIC, &probe) == 0 ? CLOCK_MONOTONIC : CLOCK_REALTIME;
    }();
    return chosen;
}

}  // namespace

double ClockSeconds() {
    timespec now{};
    if (clock_gettime(ChosenClock(), &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace ovplatform
