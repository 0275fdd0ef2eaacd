#pragma once
// A hook into the framework's start-up for tests: it is called before each
// step, and a hook that throws makes that step fail.
#include <cstdint>

enum class GBaseStartupStep : int32_t {
    kPlatform = 1,
    kGlyphTables,
    kDelimiters,
    kSignals,
    kSingletons,
    kStringTables,
    kPreferences,
    kFileTypes,
    kIdleManager,
    kIPC,
};

using GBaseStartupStepHook = void (*)(GBaseStartupStep step);

// Installs the hook (null removes it).
void GBaseSetStartupStepHook(GBaseStartupStepHook hook);
