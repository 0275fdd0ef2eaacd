#pragma once
// The text layout's counted start and stop: only the first start and the
// last stop do work (the layout keeps no process-wide objects yet). Starts
// and stops come from the library's start-up and shut-down on one thread;
// the count has no lock.
#include <cstdint>

class GtxTextLayout {
public:
    static bool Start();
    // A stop without a matching start changes nothing.
    static void Stop();
    static int32_t GetStartCount();
};
