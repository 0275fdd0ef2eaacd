#pragma once
// The clock that the engine's stopwatches read.
namespace ovplatform {

// Seconds on a clock that never goes back (its zero point is arbitrary).
// The system's monotonic clock is chosen on first use and kept for the
// life of the process, so any two readings may be subtracted.
double ClockSeconds();

}  // namespace ovplatform
