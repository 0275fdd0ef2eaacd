#pragma once
// Measures wall time in seconds, over any number of runs: Stop keeps what
// the run measured, Start adds a new run to it, Restart drops it.
//
// The clock is the platform's monotonic clock, so a measurement never goes
// back when the calendar time is changed. A stopwatch may be given another
// clock (a function returning seconds), which lets callers and tests drive
// it by hand.
class GStopwatch {
public:
    using Clock = double (*)();

    // Not running, nothing measured.
    GStopwatch();
    explicit GStopwatch(Clock clock);

    // Begins a run; nothing when one is running already.
    void Start();
    // Ends the run and keeps its time; nothing when none is running.
    void Stop();
    // Drops everything measured and begins a new run.
    void Restart();
    // The time of the finished runs plus that of the running one.
    double Elapsed() const;

private:
    double fStart;        // clock reading when the current run began
    double fAccumulated;  // seconds of the finished runs
    bool fRunning;
    Clock fClock;
};
