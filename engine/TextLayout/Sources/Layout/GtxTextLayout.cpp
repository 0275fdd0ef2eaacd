#include "GtxTextLayout.h"

#include "GBuffer.h"
#include "GOVLayer.h"
#include "GStringTable.h"
#include "GtxLayoutFactory.h"

namespace {

int32_t gCount = 0;

// The names of the text layout's visitors.
const GStringTableItem kGtxTextLayoutStrings[] = {
    {410150, "Change position"},
    {4068, "Stop"},
    {11020, "Join the characters of one line"},
    {11021, "Join the characters of several lines"},
};

}  // namespace

bool GtxTextLayout::Start() {
    if (gCount == 0) {
        // A failed start is not counted, so no stop is owed for it.
        if (!GOVLayerStart()) return false;
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGtxTextLayoutStrings,
                                 static_cast<int32_t>(sizeof(kGtxTextLayoutStrings) / sizeof(kGtxTextLayoutStrings[0])));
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
