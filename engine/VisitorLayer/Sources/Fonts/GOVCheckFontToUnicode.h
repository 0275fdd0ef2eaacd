#pragma once
// Reports fonts with a code the selected text shows that maps to no Unicode
// text (identity 4748), for the PDF/A levels that ask for it: 0 (PDF/A-1a),
// 2 (PDF/A-2a) and 4 (PDF/A-2u); the other levels ask nothing. A code maps
// by the font's ToUnicode map, by a glyph name the Adobe Glyph List knows
// (standard encodings and Differences), or, in a composite font, by a
// predefined character collection (Adobe GB1, CNS1, Japan1, Korea1); the
// codes of a symbolic TrueType font without Encoding have no names. Levels
// 2 and 4 also refuse the values 0, U+FEFF and U+FFFE (ISO 19005-2
// 6.2.11.7.2, which level A meets as level U does), and level 2 a value of
// a private use area that no ActualText covers (6.2.11.7.3): none in the
// marked-content sections around the text, none on the structure element
// a section of the page's content marks, or above it. A composite font
// whose codes cannot be told apart (its CMap is not loaded) is reported as
// not checkable.
#include <cstdint>

#include "GAObject.h"
#include "GOVPDFALevelCheck.h"

class GOPage;

class GOVCheckFontToUnicode : public GOVPDFALevelCheck {
public:
    static constexpr int32_t kIdentity = 4748;
    explicit GOVCheckFontToUnicode(int32_t level);
    GOVCheckFontToUnicode(const GOVCheckFontToUnicode& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    // The page whose structure elements the marked content of its own
    // content stream names.
    void BeginPage(GOPage* object) override;

private:
    GOPage* fPage = nullptr;
    // The page whose parent-tree entry fElements holds.
    GOPage* fElementsPage = nullptr;
    GAObject fElements;
};
