#pragma once
// Reports fonts with a code the selected text shows that maps to no Unicode
// text (identity 4748), for the PDF/A levels that ask for it: 0 (PDF/A-1a),
// 2 (PDF/A-2a) and 4 (PDF/A-2u); the other levels ask nothing. A code maps
// by the font's ToUnicode map, by a glyph name the Adobe Glyph List knows
// (standard encodings and Differences), or, in a composite font, by a
// predefined character collection (Adobe GB1, CNS1, Japan1, Korea1); the
// codes of a symbolic TrueType font without Encoding have no names. Level
// 4 also refuses the values 0, U+FEFF and U+FFFE. A composite font whose
// codes cannot be told apart (its CMap is not loaded) is reported as not
// checkable.
#include <cstdint>

#include "GOVPDFALevelCheck.h"

class GOVCheckFontToUnicode : public GOVPDFALevelCheck {
public:
    static constexpr int32_t kIdentity = 4748;
    explicit GOVCheckFontToUnicode(int32_t level);
    GOVCheckFontToUnicode(const GOVCheckFontToUnicode& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
};
