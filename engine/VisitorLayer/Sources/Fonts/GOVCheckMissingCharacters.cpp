/*
 * Walks the strings of the text and looks for a character that the embedded font has no glyph for.
 * Judge passes fonts that are not embedded and sends the others to one of two helpers:
 * GOVJudgeComposite decodes codes through the CMap to CIDs and glyphs, and GOVJudgeSimple takes
 * the bytes one at a time. Both return at the first missing glyph. The one setting is stored under
 * key 0 and mirrored in a published parameter.
 */
#include "GOVCheckMissingCharacters.h"

#include <vector>

#include "GFEncoding.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"

namespace {

constexpr const char* kGOVSubsettingParameter = "CheckRemovedBySubsetting";
constexpr int32_t kGOVMissingMessage = 4310281;
constexpr int32_t kGOVNotCheckableMessage = 4310282;

int32_t GOVJudgeComposite(GOType0FontResource& font, const GOTextBase& text) {
    // Without its CMap (a predefined one the engine does not carry) the
    // codes cannot be turned into CIDs, so nothing can be told.
    if (!font.GetCMap().IsLoaded() || font.GetFont().IsEmpty()) return GOVFontCheck::kNotCheckable;
    const GFEncodingComposite& encoding = font.GetCompositeEncoding();
    // Given up here, before a code that this fallback cannot map is taken for a missing character.
    if (encoding.GetCMapName() == GFEncodingComposite::kEmptyFallbackCMapName) return GOVFontCheck::kNotCheckable;
    GBuffer bytes;
    std::vector<GFCMapCID::Code> codes;
    for (int32_t i = 0; i < text.GetStringCount(); ++i) {
        text.GetString(i, bytes);
        // The vector is reused from string to string, so it is emptied before each decoding.
        codes.clear();
        // Bytes that do not split into codes of the CMap count as a missing character, not as an
        // uncheckable font.
        if (!encoding.Decode(bytes, codes)) return GOVFontCheck::kHit;
        for (const GFCMapCID::Code& code : codes) {
            uint32_t cid = 0;
            // The order matters: cid is only meaningful once GetCID has succeeded. A code without
            // a CID and a CID that leads to glyph 0 are both hits.
            if (!encoding.GetCID(code, cid) || encoding.GetGlyph(cid) == 0) return GOVFontCheck::kHit;
        }
    }
    return GOVFontCheck::kPass;
}

int32_t GOVJudgeSimple(GOSimpleFontResource& font, const GOTextBase& text) {
    // A Type 3 font's glyphs are its own procedures; the others need a
    // program that parses.
    if (font.GetFontType() != GOFontResource::kType3 && font.GetFont().IsEmpty()) return GOVFontCheck::kNotCheckable;
    GBuffer bytes;
    for (int32_t i = 0; i < text.GetStringCount(); ++i) {
        text.GetString(i, bytes);
        // In a simple font each byte is one code, so no decoding is needed; an empty string adds
        // nothing to the verdict.
        for (int32_t at = 0; at < bytes.Length(); ++at)
            if (font.IsGlyphMissing(bytes[at])) return GOVFontCheck::kHit;
    }
    return GOVFontCheck::kPass;
}

}  // namespace

GOVCheckMissingCharacters::GOVCheckMissingCharacters()
    : GOVFontCheck(kIdentity, kGOVMissingMessage, kGOVNotCheckableMessage) {
    PublishParameters();
}

void GOVCheckMissingCharacters::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMissingCharacters()); }

GOVisitorBase* GOVCheckMissingCharacters::Clone() const { return new GOVCheckMissingCharacters(*this); }

void GOVCheckMissingCharacters::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fCheckRemovedBySubsetting); }

void GOVCheckMissingCharacters::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fCheckRemovedBySubsetting);
    // The constructor published the default, so the loaded value has to replace it.
    UpdateParameters();
}

void GOVCheckMissingCharacters::PublishParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVSubsettingParameter, fCheckRemovedBySubsetting, true, false);
}

void GOVCheckMissingCharacters::UpdateParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVSubsettingParameter, fCheckRemovedBySubsetting, true, true);
}

void GOVCheckMissingCharacters::ApplyParameters() {
    GOVFontFacts::ApplySetting(*this, kGOVSubsettingParameter, fCheckRemovedBySubsetting, true);
}

int32_t GOVCheckMissingCharacters::Judge(GOFontResource* font, GOTextBase* text) {
    // The null tests come first because IsEmbedded and the helpers work on the objects themselves.
    // A font without a program passes, since there are no glyphs to look for.
    if (!font || !text || !GOVFontFacts::IsEmbedded(font)) return kPass;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) return GOVJudgeComposite(*composite, *text);
    if (auto* simple = dynamic_cast<GOSimpleFontResource*>(font)) return GOVJudgeSimple(*simple, *text);
    // A font that is neither composite nor simple has no helper here, so no verdict is given.
    return kNotCheckable;
}
