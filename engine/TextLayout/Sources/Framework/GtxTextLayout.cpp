/*
 * Keeps one process-wide start count, which surplus stops cannot push below zero.
 */
#include "GtxTextLayout.h"

namespace {

int32_t gTextLayoutStarts = 0;

}  // namespace

bool GtxTextLayout::Start() {
    ++gTextLayoutStarts;
    return true;
}

void GtxTextLayout::Stop() {
    if (gTextLayoutStarts > 0) --gTextLayoutStarts;
}

int32_t GtxTextLayout::GetStartCount() { return gTextLayoutStarts; }
