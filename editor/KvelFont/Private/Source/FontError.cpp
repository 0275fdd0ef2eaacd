/*
 * Builds the title and message of a font error when it is constructed: the kind picks a
 * localisation key, the key fetches two texts, and the font's name replaces the placeholder in
 * both. The getters and copies then reuse those stored texts without another lookup.
 */
#include "FontError.h"

#include "Font.h"
#include "Localization.h"

namespace KvelDoc {

namespace {

using KvelSys::Core::uni16string;

// The system code page's characters below 256 are their own code points.
uni16string Widen(const std::string& text) {
    uni16string out;
    out.reserve(text.size());
    // The unsigned type keeps byte 0xE9 at 0x00E9; a signed char would extend it to 0xFFE9.
    for (unsigned char c : text) out.push_back(static_cast<char16_t>(c));
    return out;
}

uni16string WithFontName(uni16string text, const uni16string& name) {
    static const uni16string kPlaceholder = u"__FONT_NAME__";
    // The search resumes after the inserted name, so a name that itself contains the placeholder
    // cannot loop forever.
    for (size_t at = text.find(kPlaceholder); at != uni16string::npos;
         at = text.find(kPlaceholder, at + name.size()))
        text.replace(at, kPlaceholder.size(), name);
    return text;
}

}  // namespace

const char* FontError::KeyOfKind(int32_t kind) {
    switch (kind) {
        case kMissingFontData: return "FONT_ERROR_MISSING_FONT_DATA";
        case kCorruptPostTable: return "FONT_ERROR_CORRUPT_POST_TABLE";
        default: return "FONT_ERROR_UNSPECIFIED_ERROR";
    }
}

FontError::FontError(const KvelFont::Font& font, int32_t kind) : FontError(font.GetName(), kind) {}

FontError::FontError(const std::string& fontName, int32_t kind)
    : Error(3), fKind(kind), fFontName(Widen(fontName)) {
    const std::string key = KeyOfKind(kind);
    // Kind 1 looks up FONT_ERROR_CORRUPT_POST_TABLE_TITLE here and the same key without _TITLE for
    // the message.
    fTitle = WithFontName(KvelSys::Localization::GetLocalizedString(key + "_TITLE", "KvelDoc", ""), fFontName);
    fMessage = WithFontName(KvelSys::Localization::GetLocalizedString(key, "KvelDoc", ""), fFontName);
}

FontError::FontError(const FontError& other)
    : Error(other), fKind(other.fKind), fFontName(other.fFontName), fTitle(other.fTitle),
      fMessage(other.fMessage) {}

FontError::~FontError() = default;

KvelSys::Core::uni16string FontError::GetDescription() const { return fTitle; }
KvelSys::Core::uni16string FontError::GetMessageText() const { return fMessage; }
KvelSys::Core::Error* FontError::Clone() const { return new FontError(*this); }

}  // namespace KvelDoc
