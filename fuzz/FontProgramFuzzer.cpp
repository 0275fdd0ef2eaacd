// Font programs as embedded font files carry them: parsing with FreeType,
// then the metrics, boxes and outlines of the first glyphs and the glyph
// lookups of simple fonts; last the program in its font-file form and its
// subset of the first glyphs (CIDs of a CID-keyed CFF program).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "GException.h"
#include "GFException.h"
#include "GFFont.h"
#include "GFFontFile.h"
#include "GFInitialize.h"
#include "GFSubset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    GFInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        GFFont font = GFFont::FromBuffer(GBuffer(data, static_cast<int32_t>(size)));
        GFGlyphMetrics metrics(font);
        std::vector<GFPathOp> outline;
        const uint32_t count = static_cast<uint32_t>(font.GetGlyphCount());
        for (uint32_t glyph = 0; glyph < count && glyph < 8; ++glyph) {
            try {
                double w0, w1y, vx, vy, box[4];
                metrics.Get(glyph, w0, w1y, vx, vy);
                metrics.GetBox(glyph, box);
                font.GetOutline(glyph, outline);
            } catch (const GFException&) {
            }
        }
        font.GlyphByName("A");
        font.GlyphByUnicode('A');
        font.GlyphByCode(65);
        GFFontCFF(font).GetCIDOfGlyph(1);
    } catch (const GFException&) {
    }
    try {
        const GFFontFile file = GFFontFile::FromProgram(GBuffer(data, static_cast<int32_t>(size)));
        GFFontFile subset;
        GFSubsetFontFile(file, {1, 2, 3, 10, 20}, subset);
    } catch (const GException&) {
    }
    return 0;
}
