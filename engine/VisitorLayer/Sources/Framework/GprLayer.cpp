#include "GprLayer.h"

#include "GOVSupportLayer.h"

namespace {
int32_t gGprLayerCount = 0;
}

bool GprLayerStart() {
    if (gGprLayerCount == 0 && !GOVSupportLayerStart()) return false;
    ++gGprLayerCount;
    return true;
}

void GprLayerStop() {
    if (gGprLayerCount <= 0) return;
    if (--gGprLayerCount == 0) GOVSupportLayerStop();
}

int32_t GprLayerCount() { return gGprLayerCount; }
