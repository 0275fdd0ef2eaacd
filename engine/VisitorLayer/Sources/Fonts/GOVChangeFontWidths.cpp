#include "GOVChangeFontWidths.h"

#include <cmath>
#include <map>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GException.h"
#include "GFFont.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"

namespace {

constexpr int32_t kGOVWidthsWrittenMessage = 4301081;
constexpr int32_t kGOVWidthsNoProgramMessage = 4301082;
constexpr int32_t kGOVWidthsCompositeMessage = 4301083;
// As the widths check: whole units of 1/1000 em.
constexpr double kGOVFixWidthTolerance = 1.0;

// The Widths array of a simple font by code.
std::map<int32_t, double> GOVReadWidths(const GADict& font) {
    std::map<int32_t, double> out;
    GAArray widths;
    double first = 0;
    if (!gofont::GetArrayOf(font, "Widths", widths)) return out;
    gofont::GetNumberOf(font, "FirstChar", first);
    for (int32_t i = 0; i < widths.GetCount() && i < 256; ++i) {
        GAObject w;
        widths.Get(w, i);
        const int64_t code = static_cast<int64_t>(first) + i;
        if (code < 0 || code > 255) continue;
        out[static_cast<int32_t>(code)] = w.GetType() == kGANumber ? GANumber(w).GetValue() : 0;
    }
    return out;
}

void GOVWriteWidths(const GADict& font, const std::map<int32_t, double>& widths) {
    const GADoc document = font.GetDoc();
    const int32_t first = widths.begin()->first;
    const int32_t last = widths.rbegin()->first;
    GAArray array(document, kGADirect);
    for (int32_t code = first; code <= last; ++code) {
        auto found = widths.find(code);
        array.Append(GANumber(document, found == widths.end() ? 0 : found->second, kGADirect));
    }
    font.Put(GName("FirstChar"), GANumber(document, first, kGADirect));
    font.Put(GName("LastChar"), GANumber(document, last, kGADirect));
    font.Put(GName("Widths"), array);
}

}  // namespace

GOVChangeFontWidths::GOVChangeFontWidths()
    : GOVFontFix(kIdentity, kGOVWidthsWrittenMessage, {kGOVWidthsNoProgramMessage, kGOVWidthsCompositeMessage}) {}

void GOVChangeFontWidths::Register() { GOVRegistry::RegisterPrototype(new GOVChangeFontWidths()); }

GOVisitorBase* GOVChangeFontWidths::Clone() const { return new GOVChangeFontWidths(*this); }

int32_t GOVChangeFontWidths::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    if (font->GetFontType() == GOFontResource::kType3) return kUnchanged;
    GAStream program;
    // Without a program the widths are the only metrics there are.
    if (!font->GetFontFileStream(program)) return kUnchanged;
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (!simple) {
        leftMessage = kGOVWidthsCompositeMessage;
        return kLeft;
    }
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!GOVShownGlyphs::HasProgram(font) || !Shown().Read(font, text, shown)) {
        leftMessage = kGOVWidthsNoProgramMessage;
        return kLeft;
    }
    const GADict dict(font->GetObject());
    std::map<int32_t, double> widths = GOVReadWidths(dict);
    const GFGlyphMetrics metrics(font->GetFont());
    bool changed = false;
    try {
        for (const GOVShownGlyphs::Shown& code : shown) {
            if (code.glyph == 0) continue;
            double advance = 0, w1y = 0, vx = 0, vy = 0;
            metrics.Get(code.glyph, advance, w1y, vx, vy);
            const int32_t byte = static_cast<int32_t>(code.code.value & 0xFF);
            if (std::fabs(simple->GetWidth(byte) - advance) <= kGOVFixWidthTolerance) continue;
            widths[byte] = std::round(advance);
            changed = true;
        }
    } catch (const GException&) {
        leftMessage = kGOVWidthsNoProgramMessage;
        return kLeft;
    }
    if (!changed) return kUnchanged;
    GOVWriteWidths(dict, widths);
    return kFixed;
}
