#include "GOVCheckFontToUnicode.h"

#include <string>
#include <vector>

#include "GADict.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GFCMapCID.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVPDFALevel.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GOValueDict.h"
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

bool GOVAllowedValue(const std::vector<uint16_t>& units, bool strict) {
    if (units.empty()) return false;
    if (!strict) return true;
    for (uint16_t unit : units)
        if (unit == 0 || unit == 0xFEFF || unit == 0xFFFE) return false;
    return true;
}

}  // namespace

GOVCheckFontToUnicode::GOVCheckFontToUnicode(int32_t level)
    : GOVFontCheck(kIdentity, kGOVToUnicodeMessage, kGOVToUnicodeNotCheckableMessage), fLevel(level) {
    PublishParameters();
}

void GOVCheckFontToUnicode::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontToUnicode(1)); }

GOVisitorBase* GOVCheckFontToUnicode::Clone() const { return new GOVCheckFontToUnicode(*this); }

void GOVCheckFontToUnicode::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fLevel); }

void GOVCheckFontToUnicode::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fLevel);
    UpdateParameters();
}

void GOVCheckFontToUnicode::PublishParameters() {
    GOVFontFacts::PublishSetting(*this, GOVPDFALevel::kParameter, fLevel, false, false);
}

void GOVCheckFontToUnicode::UpdateParameters() {
    GOVFontFacts::PublishSetting(*this, GOVPDFALevel::kParameter, fLevel, false, true);
}

void GOVCheckFontToUnicode::ApplyParameters() {
    GOVFontFacts::ApplySetting(*this, GOVPDFALevel::kParameter, fLevel, false);
}

int32_t GOVCheckFontToUnicode::Judge(GOFontResource* font, GOTextBase* text) {
    if (!font || !text || (fLevel != 0 && fLevel != 2 && fLevel != 4)) return kPass;
    const bool strict = fLevel == 4;
    const GFCMapCID* toUnicode = Shown().ToUnicode(font);
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (composite && !toUnicode) return GOVHasPredefinedCollection(*composite) ? kPass : kHit;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!Shown().Read(font, text, shown)) return composite && GOVHasPredefinedCollection(*composite) ? kPass : kNotCheckable;
    std::vector<uint16_t> units;
    for (const GOVShownGlyphs::Shown& code : shown) {
        if (toUnicode && toUnicode->GetUnicode(code.code, units)) {
            if (!GOVAllowedValue(units, strict)) return kHit;
            continue;
        }
        if (composite && GOVHasPredefinedCollection(*composite)) continue;
        if (simple && GOVKnownGlyphName(*simple, code.code.value)) continue;
        return kHit;
    }
    return kPass;
}
