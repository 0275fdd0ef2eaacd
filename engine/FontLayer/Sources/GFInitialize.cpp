#include "GFInitialize.h"

namespace {
int32_t gGFStartCount = 0;
}

bool GFInitialize() {
    ++gGFStartCount;
    return true;
}

void GFTerminate() {
    if (gGFStartCount > 0) --gGFStartCount;
}

int32_t GFInitializeCount() { return gGFStartCount; }
