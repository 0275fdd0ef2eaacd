#include "GtxTextLayout.h"

#include "GOVLayer.h"
#include "GtxLayoutFactory.h"

namespace {

int32_t gCount = 0;

}  // namespace

bool GtxTextLayout::Start() {
    if (gCount == 0) {
        // A failed start is not counted, so no stop is owed for it.
        if (!GOVLayerStart()) return false;
    }
    ++gCount;
    return true;
}

void GtxTextLayout::Stop() {
    if (gCount == 0) return;
    if (--gCount == 0) {
        GtxLayoutFactory::DeleteInstance();
        GOVLayerStop();
    }
}

int32_t GtxTextLayout::Count() { return gCount; }
