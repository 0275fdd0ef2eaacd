#pragma once
// Fix that takes out of the selected text the codes the check of invalid
// characters reports (identity 4766): each code that selects the .notdef
// glyph leaves its string and the string is split there by a positioning
// adjustment of exactly the advance the code had (its width with the
// character and word spacing), so that every other glyph keeps its place.
// It mends fonts of every kind the check judges. A font whose program or
// CMap does not read, and a text of size 0 whose spacing cannot be made up
// by an adjustment, are left and reported.
#include <cstdint>

#include "GOVFontFix.h"

class GOVChangeInvalidCharacters : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 4766;
    GOVChangeInvalidCharacters();
    GOVChangeInvalidCharacters(const GOVChangeInvalidCharacters& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
    bool FixesFontAlone() const override { return false; }
};
