// Planar maps built from arbitrary bytes decoded as contours: one option
// byte, then per contour a fill-rule byte, a point count and that many
// points of two signed 16-bit coordinates, scaled by a per-input factor,
// at most 512 points in all. A build either finishes or ends in the
// kernel's exception.
#include <cstddef>
#include <cstdint>

#include "TException.h"
#include "TGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static GeoMapper::TOpaqueElementAttribute opaque;
    static GeoMapper::TTransparentElementAttribute clear;
    static const int32_t kRules[8] = {10, 11, 12, 13, 100, 101, 102, 103};
    const uint8_t options = data[0];
    const int32_t scale = 1 << (data[1] % 14);
    size_t at = 2;
    int32_t points = 0;
    try {
        GeoMapper::Input::TStack stack;
        while (at + 2 <= size && points < 512) {
            GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(data[at] & 8 ? static_cast<const GeoMapper::TElementAttribute*>(&clear) : &opaque);
            path->fillRule = kRules[data[at] & 7];
            int32_t n = data[at + 1] % 16;
            at += 2;
            for (int32_t i = 0; i < n && at + 4 <= size && points < 512; ++i, ++points, at += 4) {
                const int32_t x = int16_t(data[at] | data[at + 1] << 8) * scale;
                const int32_t y = int16_t(data[at + 2] | data[at + 3] << 8) * scale;
                if (i == 0)
                    path->MoveTo(x, y);
                else
                    path->LineTo(x, y);
            }
        }
        GeoMapper::TGraphOptions o;
        o.noChainMerge = options & 1;
        o.secondStage = (options >> 1) & 1;
        o.neckMode = (options >> 2) & 1;
        o.neckWidth = options & 8 ? 1.0 : 0.0;
        GeoMapper::TGraph graph(stack, &o);
    } catch (const ADT::TException&) {
    }
    return 0;
}
