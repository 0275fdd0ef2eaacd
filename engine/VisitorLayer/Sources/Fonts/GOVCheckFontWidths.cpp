/*
 * Compares, code by code, the width the font dictionary gives with the advance the embedded
 * program gives for the same glyph. Judge first sorts out fonts it cannot compare, then lets
 * Shown().Read turn the text into codes, CIDs and glyphs, and stops at the first code whose two
 * widths disagree.
 */
#include "GOVCheckFontWidths.h"

#include <cmath>
#include <vector>

#include "GFException.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"

namespace {

constexpr int32_t kGOVWidthsMessage = 4301062;
constexpr int32_t kGOVWidthsNotCheckableMessage = 4301063;
// Widths are written rounded to whole units of 1/1000 em.
constexpr double kGOVWidthTolerance = 1.0;

}  // namespace

GOVCheckFontWidths::GOVCheckFontWidths()
    : GOVFontCheck(kIdentity, kGOVWidthsMessage, kGOVWidthsNotCheckableMessage) {}

void GOVCheckFontWidths::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontWidths()); }

GOVisitorBase* GOVCheckFontWidths::Clone() const { return new GOVCheckFontWidths(*this); }

int32_t GOVCheckFontWidths::Judge(GOFontResource* font, GOTextBase* text) {
    if (!font || !text || font->GetFontType() == GOFontResource::kType3) return kPass;
    GAStream program;
    // No program at all is a pass; a program that is there but cannot be used is not checkable, so
    // the two tests stay apart and in this order.
    if (!font->GetFontFileStream(program)) return kPass;
    if (!GOVShownGlyphs::HasProgram(font)) return kNotCheckable;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!Shown().Read(font, text, shown)) return kNotCheckable;
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (!composite && !simple) return kNotCheckable;
    const GFGlyphMetrics metrics(font->GetFont());
    try {
        for (const GOVShownGlyphs::Shown& code : shown) {
            if (code.glyph == 0) continue;
            double advance = 0, w1y = 0, vx = 0, vy = 0;
            metrics.Get(code.glyph, advance, w1y, vx, vy);
            // Composite widths are looked up by CID, simple ones by the character code itself.
            const double width =
                composite ? composite->GetWidth(code.cid) : simple->GetWidth(static_cast<int32_t>(code.code.value));
            // A dictionary width of 500 against an advance of 501 passes; against 501.5 it is a
            // hit.
            if (std::fabs(width - advance) > kGOVWidthTolerance) return kHit;
        }
    } catch (const GFException&) {
        return kNotCheckable;
    }
    return kPass;
}
