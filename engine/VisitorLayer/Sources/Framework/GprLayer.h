#pragma once
// The rendering tools' counted start and stop: the first start also starts
// the support layer, registers the tools' texts and installs the engine's
// colour conversions as the tools' colour services; the last stop removes
// them and stops the support layer. Starts and stops come from start-up and shut-down on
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
