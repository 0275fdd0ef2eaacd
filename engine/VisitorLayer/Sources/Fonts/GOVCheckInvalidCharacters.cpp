/*
 * Looks for shown codes that end at .notdef, in the four kinds of font that flags switch on.
 * KindOf turns a font into a flag index, Judge drops kinds that are off and reads the shown codes,
 * and ShowsNotdef decides on each code until one hits. The same index order links fFlags, the
 * parameter names and the stored keys, so a change of order must be made in all of them and in
 * KindOf.
 */
#include "GOVCheckInvalidCharacters.h"

#include <string>
#include <vector>

#include "GAStream.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GOValueDict.h"

namespace {

constexpr int32_t kGOVNotdefMessage = 4301074;
constexpr int32_t kGOVNotdefNotCheckableMessage = 4301075;
constexpr const char* kGOVFlagParameters[4] = {"CheckType1", "CheckCompositeType1", "CheckTrueType",
                                               "CheckCompositeTrueType"};

}  // namespace

int32_t GOVCheckInvalidCharacters::KindOf(GOFontResource* font) {
    switch (font->GetFontType()) {
        case GOFontResource::kType1:
        case GOFontResource::kMMType1: return 0;
        case GOFontResource::kTrueType: return 2;
        case GOFontResource::kType0:
            if (GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeType1)) return 1;
            if (GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeTrueType)) return 3;
            // A composite font over neither kind of program has no flag, so Judge passes it.
            return -1;
        default: return -1;
    }
}

bool GOVCheckInvalidCharacters::ShowsNotdef(GOFontResource* font, const GOVShownGlyphs::Shown& code, bool embedded) {
    // Glyph 0 counts only with an embedded program. A simple font without one is judged by the
    // glyph name alone, and a composite one by its CID: CID 0 is a hit, CID 5 is not.
    if (auto* simple = dynamic_cast<GOSimpleFontResource*>(font))
        return simple->GetGlyphName(static_cast<int32_t>(code.code.value)) == ".notdef" || (embedded && code.glyph == 0);
    return !code.hasCID || code.cid == 0 || (embedded && code.glyph == 0);
}

GOVCheckInvalidCharacters::GOVCheckInvalidCharacters(int32_t type1, int32_t compositeType1, int32_t trueType,
                                                     int32_t compositeTrueType)
    : GOVFontCheck(kIdentity, kGOVNotdefMessage, kGOVNotdefNotCheckableMessage),
      fFlags{type1, compositeType1, trueType, compositeTrueType} {
    PublishParameters();
}

void GOVCheckInvalidCharacters::Register() { GOVRegistry::RegisterPrototype(new GOVCheckInvalidCharacters(1, 1, 1, 1)); }

GOVisitorBase* GOVCheckInvalidCharacters::Clone() const { return new GOVCheckInvalidCharacters(*this); }

void GOVCheckInvalidCharacters::SaveParameters(GOValueDict& stored) {
    for (int32_t i = 0; i < 4; ++i) stored.PutLong(i, fFlags[i]);
}

void GOVCheckInvalidCharacters::LoadParameters(const GOValueDict& stored) {
    for (int32_t i = 0; i < 4; ++i) stored.GetLong(i, fFlags[i]);
    // The parameters were published with the constructor's flags, so they have to be replaced
    // after loading.
    UpdateParameters();
}

void GOVCheckInvalidCharacters::Publish(bool replace) {
    for (int32_t i = 0; i < 4; ++i) GOVFontFacts::PublishSetting(*this, kGOVFlagParameters[i], fFlags[i], true, replace);
}

void GOVCheckInvalidCharacters::PublishParameters() { Publish(false); }

void GOVCheckInvalidCharacters::UpdateParameters() { Publish(true); }

void GOVCheckInvalidCharacters::ApplyParameters() {
    for (int32_t i = 0; i < 4; ++i) GOVFontFacts::ApplySetting(*this, kGOVFlagParameters[i], fFlags[i], true);
}

int32_t GOVCheckInvalidCharacters::Judge(GOFontResource* font, GOTextBase* text) {
    if (!font || !text) return kPass;
    const int32_t flag = KindOf(font);
    // The negative index must be ruled out before fFlags is read with it.
    if (flag < 0 || fFlags[flag] == 0) return kPass;
    GAStream file;
    const bool embedded = font->GetFontFileStream(file);
    // Only an embedded program has to be usable; a font without one goes on and is judged by names
    // or CIDs.
    if (embedded && !GOVShownGlyphs::HasProgram(font)) return kNotCheckable;
    std::vector<GOVShownGlyphs::Shown> shown;
    // Codes that cannot be read give no verdict, which is not the same as a text without .notdef.
    if (!Shown().Read(font, text, shown)) return kNotCheckable;
    for (const GOVShownGlyphs::Shown& code : shown)
        if (ShowsNotdef(font, code, embedded)) return kHit;
    return kPass;
}
