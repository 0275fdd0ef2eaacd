#pragma once
// Trims the pooled allocator's caches whenever the host gives the engine idle
// time (signal 100). The framework keeps one of them between start-up and
// shut-down.
#include <cstdint>

#include "GEmptyMessage.h"
#include "GReceiver.h"

class GAllocatorIdler : public GReceiver<GEmptyMessage> {
public:
    static constexpr int32_t kIdleSignal = 100;

    // Connects to the idle signal.
    GAllocatorIdler();
    ~GAllocatorIdler() override;

    // Runs the allocator's bounded idle purge.
    void Receive(int32_t id, const GEmptyMessage& message) override;

    // The kept idler, or null.
    static GAllocatorIdler* Installed();
    // Keeps `idler` (null: none); an idler kept before is deleted first.
    static void Install(GAllocatorIdler* idler);
    // Makes a new idler and keeps it in place of any previous one.
    static void Create();
    // Deletes the kept idler.
    static void Delete();
};
