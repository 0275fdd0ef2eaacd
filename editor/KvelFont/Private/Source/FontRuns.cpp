// Text set in a font as runs of codes, each with a font that can show it,
// and the edit permission of fonts resolved from the user's answers.
#include <map>

#include "FontImpl.h"
#include "FontManager.h"
#include "FontManagerImpl.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"

namespace KvelFont {

namespace {

const KvelSys::TraceSwitch& FontSwitchbox() {
    static KvelSys::TraceSwitch font("Font", "Fonts", &KvelSys::GetRootSwitch());
    static KvelSys::TraceSwitch switchbox("Font switchbox", "Text runs with font fallback", &font);
    return switchbox;
}
// Registered at start-up; nothing writes to it.
const KvelSys::TraceSwitch& gFontSwitchbox = FontSwitchbox();

// The presentation forms that are split into their letters when no font
// shows them.
const std::map<char16_t, KvelSys::Core::uni16string>& LigatureTable() {
    static const std::map<char16_t, KvelSys::Core::uni16string> table = {
        {0xFB00, u"ff"}, {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"},
        {0xFB04, u"ffl"}, {0xFB05, u"ft"}, {0xFB06, u"st"},
    };
    return table;
}

// Whether the font has a glyph for the code: the resource does not report
// it missing and the code has a width entry; in a subset font an empty
// outline is missing too, except for a lone space.
bool HasGlyphFor(Font& font, const CharacterCode& code, bool loneSpace) {
    GOFontResource* resource = font.GetFontResource();
    if (!resource || code.length == 0) return false;
    if (font.HasNoSpaceGlyph() && code == font.GetSpaceCode()) return false;
    if (resource->HasMissingGlyphs(GBuffer(code.bytes, code.length))) return false;
    font.GetGlyphWidth(code);
    if (!font.HasWidthEntry(code)) return false;
    if (!loneSpace && FontManager::IsSubset(font)) {
        if (auto* simple = dynamic_cast<GOSimpleFontResource*>(resource)) {
            std::vector<GFPathOp> outline;
            if (code.length != 1 || !simple->GetGlyphOutline(code.bytes[0], outline)) return false;
        }
    }
    return true;
}

void AppendRun(std::vector<FontRun>& runs, const FontRef& font, const std::vector<CharacterCode>& codes) {
    if (!runs.empty() && runs.back().font == font) {
        runs.back().codes.insert(runs.back().codes.end(), codes.begin(), codes.end());
        return;
    }
    runs.push_back(FontRun{font, codes});
}

// Tries the font on the text from `at`; true when it took characters (`at`
// then moves past them).
bool TryFont(const FontRef& font, const KvelSys::Core::uni16string& text, size_t& at, std::vector<FontRun>& runs,
             bool whole) {
    std::vector<CharacterCode> best;
    size_t bestLength = 0;
    const size_t left = text.size() - at;
    for (size_t length = whole ? left : 1; length <= left; ++length) {
        const KvelSys::Core::uni16string prefix = text.substr(at, length);
        std::vector<CharacterCode> codes;
        // A prefix that does not encode has no longer prefix that does:
        // stopping here keeps text that no font encodes linear.
        if (!font->UnicodeToCodes(prefix, codes) || codes.empty()) break;
        bool accepted = true;
        const bool loneSpace = prefix == u" ";
        for (const CharacterCode& code : codes)
            if (!HasGlyphFor(*font, code, loneSpace)) {
                accepted = false;
                break;
            }
        // The codes of this encoding follow the characters one by one, so a
        // glyph missing now is missing from every longer prefix.
        if (!accepted) break;
        if (bestLength == 0 || codes.size() < best.size()) {
            best = codes;
            bestLength = length;
        } else if (codes.size() > best.size()) {
            break;
        }
    }
    if (bestLength == 0) return false;
    AppendRun(runs, font, best);
    at += bestLength;
    return true;
}

}  // namespace

bool FontManager::SplitIntoRuns(const FontRef& font, const KvelSys::Core::uni16string& text,
                                std::vector<FontRun>& runs, bool whole) {
    if (!font) return false;
    (void)gFontSwitchbox;
    font->ResolveInstalledFont();
    // The text is worked through by position, so that long texts are not
    // copied once per character.
    KvelSys::Core::uni16string rest = text;
    size_t at = 0;
    const Font::FontWritingMode mode = font->GetWritingMode();
    while (at < rest.size()) {
        bool consumed = !font->IsCreatedByManager() && TryFont(font, rest, at, runs, whole);
        if (!consumed) {
            auto named = fImpl->fontsByName.find(font->GetName());
            if (named != fImpl->fontsByName.end()) {
                const std::vector<FontRef> fonts = named->second;
                for (const FontRef& other : fonts)
                    if (!consumed && other->GetWritingMode() == mode && other != font && !other->IsCreatedByManager())
                        consumed = TryFont(other, rest, at, runs, whole);
                for (const FontRef& other : fonts)
                    if (!consumed && other->GetWritingMode() == mode && other->IsCreatedByManager())
                        consumed = TryFont(other, rest, at, runs, whole);
            }
        }
        if (consumed) continue;
        auto ligature = LigatureTable().find(rest[at]);
        if (ligature != LigatureTable().end()) {
            rest.replace(at, 1, ligature->second);
            continue;
        }
        std::vector<CharacterCode> codes;
        if (!font->UnicodeToCodesAddingCodes(rest.substr(at, 1), codes)) return false;
        AppendRun(runs, font, codes);
        ++at;
    }
    return true;
}

int32_t FontManager::GetEditPermission(int32_t identifier, Font::FontWritingMode mode) {
    FontRef font = GetFontById(identifier, mode);
    if (!font) return 1;
    const int32_t permission = font->GetEditPermission();
    if (permission != 2) return permission;
    auto answer = fImpl->editAnswers.find(font->GetName());
    if (answer == fImpl->editAnswers.end()) return 2;
    font->SetEditPermission(answer->second);
    return font->GetEditPermission();
}

void FontManager::SetEditPermission(int32_t identifier, bool answer) {
    FontRef font = GetFontById(identifier, Font::kHorizontal);
    if (!font) font = GetFontById(identifier, Font::kVertical);
    if (font) fImpl->editAnswers[font->GetName()] = answer;
}

}  // namespace KvelFont
