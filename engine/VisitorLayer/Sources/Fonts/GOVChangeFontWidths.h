#pragma once
// Fix that makes the widths of the fonts of the selected text agree with
// their embedded programs (identity 4508): in a simple font the Widths
// entry of every shown code the program has a glyph for takes the glyph's
// advance, the array growing (FirstChar, LastChar) where a code lies
// outside it. A font without a program to measure, one whose program does
// not parse and a composite font are left and reported.
#include <cstdint>

#include "GOVFontFix.h"

class GOVChangeFontWidths : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 4508;
    GOVChangeFontWidths();
    GOVChangeFontWidths(const GOVChangeFontWidths& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
    bool FixesFontAlone() const override { return false; }
};
