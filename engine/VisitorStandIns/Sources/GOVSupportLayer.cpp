/*
 * Counts successful starts and pairs each counted one with a GOTerminate; a failed start is not
 * counted.
 */
#include "GOVSupportLayer.h"

#include "GOInitialize.h"

namespace {
int32_t gGOVSupportLayerCount = 0;
}

bool GOVSupportLayerStart() {
    if (!GOInitialize()) return false;
    ++gGOVSupportLayerCount;
    return true;
}

void GOVSupportLayerStop() {
    if (gGOVSupportLayerCount <= 0) return;
    --gGOVSupportLayerCount;
    GOTerminate();
}

int32_t GOVSupportLayerCount() { return gGOVSupportLayerCount; }
