#pragma once
// One flattening run at a time in a process. The paint model's single
// objects, the engine's comparison tolerance and the spatial database's
// iteration flag are process-wide and unlocked, so a run that overlapped
// another would mix their state. A run holds a scope for as long as it
// works; a second scope made meanwhile, on any thread, is refused.
#include <stdexcept>

class PaintRunBusy : public std::runtime_error {
public:
    PaintRunBusy();
};

class PaintRunScope {
public:
    // Throws PaintRunBusy when another scope is alive.
    PaintRunScope();
    ~PaintRunScope();
    PaintRunScope(const PaintRunScope&) = delete;
    PaintRunScope& operator=(const PaintRunScope&) = delete;

    static bool IsRunning();
};
