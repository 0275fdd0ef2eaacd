#pragma once
// The rendering tools' counted start and stop: the first start also starts
// the support layer, the last stop also stops it. Starts and stops come from
// start-up and shut-down on one thread.
#include <cstdint>

// False, with nothing counted, when the support layer does not start.
bool GprLayerStart();
// A stop without a matching start changes nothing.
void GprLayerStop();
int32_t GprLayerCount();
