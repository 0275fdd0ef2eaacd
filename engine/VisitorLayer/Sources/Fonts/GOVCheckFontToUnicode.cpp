#include "GOVCheckFontToUnicode.h"

#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GFCMapCID.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GUnicodeEncoding.h"

namespace {

constexpr int32_t kGOVToUnicodeMessage = 4301071;
constexpr int32_t kGOVToUnicodeNotCheckableMessage = 4301072;

// A descendant of one of the predefined character collections, whose CIDs
// have known characters.
bool GOVHasPredefinedCollection(GOType0FontResource& font) {
    GADict descendant, info;
    if (!font.GetDescendant(descendant) || !gofont::GetDictOf(descendant, "CIDSystemInfo", info)) return false;
    const std::string ordering = GOVFontFacts::TextOf(info, "Ordering");
    return GOVFontFacts::TextOf(info, "Registry") == "Adobe" &&
           (ordering == "GB1" || ordering == "CNS1" || ordering == "Japan1" || ordering == "Korea1");
}

bool GOVKnownGlyphName(GOSimpleFontResource& font, uint32_t code) {
    const std::string name = font.GetGlyphName(static_cast<int32_t>(code));
    if (name.empty() || name == ".notdef") return false;
    GCharCode unicode;
    GUnicodeEncoding::Instance()->CodeOfGlyphName(GBuffer(name.c_str()), unicode);
    return !unicode.IsEmpty() && unicode.Value() != 0;
}

// A symbolic TrueType font without an Encoding selects its glyphs by the
// program's own cmap: its codes have no glyph names to take characters from,
// whatever names a fallback encoding would give them.
bool GOVCodesAreUnnamed(GOSimpleFontResource& font) {
    if (font.GetFontType() != GOFontResource::kTrueType) return false;
    const GADict dict(font.GetObject());
    if (dict.Has(GName("Encoding"))) return false;
    GADict descriptor;
    if (!gofont::GetDictOf(dict, "FontDescriptor", descriptor)) return false;
    GAObject flags;
    descriptor.Get(flags, GName("Flags"));
    return flags.GetType() == kGANumber && (GANumber(flags).GetInt64() & 4) != 0;
}

bool GOVAllowedValue(const std::vector<uint16_t>& units, bool strict) {
    if (units.empty()) return false;
    if (!strict) return true;
    for (uint16_t unit : units)
        if (unit == 0 || unit == 0xFEFF || unit == 0xFFFE) return false;
    return true;
}

}  // namespace

GOVCheckFontToUnicode::GOVCheckFontToUnicode(int32_t level)
    : GOVPDFALevelCheck(kIdentity, kGOVToUnicodeMessage, kGOVToUnicodeNotCheckableMessage, level) {}

void GOVCheckFontToUnicode::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontToUnicode(1)); }

GOVisitorBase* GOVCheckFontToUnicode::Clone() const { return new GOVCheckFontToUnicode(*this); }

int32_t GOVCheckFontToUnicode::Judge(GOFontResource* font, GOTextBase* text) {
    const int32_t level = GetPDFALevel();
    if (!font || !text || (level != 0 && level != 2 && level != 4)) return kPass;
    const bool strict = level == 4;
    const GFCMapCID* toUnicode = Shown().ToUnicode(font);
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (composite && !toUnicode) return GOVHasPredefinedCollection(*composite) ? kPass : kHit;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!Shown().Read(font, text, shown)) return composite && GOVHasPredefinedCollection(*composite) ? kPass : kNotCheckable;
    const bool unnamed = simple && GOVCodesAreUnnamed(*simple);
    std::vector<uint16_t> units;
    for (const GOVShownGlyphs::Shown& code : shown) {
        if (toUnicode && toUnicode->GetUnicode(code.code, units)) {
            if (!GOVAllowedValue(units, strict)) return kHit;
            continue;
        }
        if (composite && GOVHasPredefinedCollection(*composite)) continue;
        if (simple && !unnamed && GOVKnownGlyphName(*simple, code.code.value)) continue;
        return kHit;
    }
    return kPass;
}
