#pragma once
// The rendering tools' counted start and stop: the first start also starts
// the support layer and registers the tools' texts, the last stop also stops
// the support layer. Starts and stops come from start-up and shut-down on
// one thread.
#include <cstdint>

// False, with nothing counted, when the support layer does not start.
bool GprLayerStart();
// A stop without a matching start changes nothing.
void GprLayerStop();
int32_t GprLayerCount();

// The same start and stop, as the engine's start-up and shut-down call them.
struct GprRenderingLibrary {
    static void Initialize() { GprLayerStart(); }
    static void Terminate() { GprLayerStop(); }
};
