#pragma once
// The error by which a font reports font data that cannot be read. Its
// texts come from the localisation table "KvelDoc", with the font's name in
// place of "__FONT_NAME__".
#include <cstdint>
#include <string>

#include "Error.h"
#include "Uni16String.h"

namespace KvelFont {
class Font;
}

namespace KvelDoc {

class FontError : public KvelSys::Core::Error {
public:
    enum Kind : int32_t { kMissingFontData = 0, kCorruptPostTable = 1 };

    FontError(const KvelFont::Font& font, int32_t kind);
    // The same error for a font known by its name only.
    FontError(const std::string& fontName, int32_t kind);
    FontError(const FontError& other);
    ~FontError() override;

    // The title text.
    KvelSys::Core::uni16string GetDescription() const override;
    KvelSys::Core::uni16string GetMessageText() const override;
    KvelSys::Core::Error* Clone() const override;

    int32_t GetKind() const { return fKind; }
    const KvelSys::Core::uni16string& GetFontName() const { return fFontName; }
    // The localisation key of a kind.
    static const char* KeyOfKind(int32_t kind);

private:
    int32_t fKind;
    KvelSys::Core::uni16string fFontName;
    KvelSys::Core::uni16string fTitle;
    KvelSys::Core::uni16string fMessage;
};

}  // namespace KvelDoc
