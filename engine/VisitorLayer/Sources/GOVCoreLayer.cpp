/*
 * A plain counter of starts less stops; a stop at zero changes nothing.
 */
#include "GOVCoreLayer.h"

namespace {
int32_t gGOVCoreLayerCount = 0;
}

bool GOVCoreLayerStart() {
    ++gGOVCoreLayerCount;
    return true;
}

void GOVCoreLayerStop() {
    if (gGOVCoreLayerCount > 0) --gGOVCoreLayerCount;
}

int32_t GOVCoreLayerCount() { return gGOVCoreLayerCount; }
