/*
 * Sums clock differences over separate runs, reading the clock when a run begins or ends and in
 * Elapsed during one.
 */
#include "GStopwatch.h"

#include "platform/PlatformClock.h"

GStopwatch::GStopwatch() : GStopwatch(&ovplatform::ClockSeconds) {}

GStopwatch::GStopwatch(Clock clock)
    : fStart(0.0), fAccumulated(0.0), fRunning(false), fClock(clock ? clock : &ovplatform::ClockSeconds) {}

void GStopwatch::Start() {
    if (fRunning) return;
    fStart = fClock();
    fRunning = true;
}

void GStopwatch::Stop() {
    if (!fRunning) return;
    fAccumulated += fClock() - fStart;
    fRunning = false;
}

void GStopwatch::Restart() {
    fAccumulated = 0.0;
    fStart = fClock();
    fRunning = true;
}

// With 2 s kept, a start at 10 and a reading of 13, this gives 5.
double GStopwatch::Elapsed() const { return fRunning ? fClock() - fStart + fAccumulated : fAccumulated; }
