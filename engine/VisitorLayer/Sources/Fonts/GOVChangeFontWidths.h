#pragma once
// Fix that makes the widths of the fonts of the selected text agree with
// their embedded programs (identity 4508): in a simple font the Widths
// entry of every shown code the program has a glyph for takes the glyph's
// advance, the array growing (FirstChar, LastChar) where a code lies
// outside it; in a composite font whose shown codes disagree, the
// descendant's W and DW (W2 and DW2 when vertical) are written anew from
// the program for all its CIDs. A font without a program to measure, one
// whose program does not parse and a composite font whose arrays still
// disagree after the writing (they are then put back) are left and reported.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "GOVFontFix.h"
#include "GOVShownGlyphs.h"

class GOType0FontResource;

class GOVChangeFontWidths : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 4508;
    GOVChangeFontWidths();
    GOVChangeFontWidths(const GOVChangeFontWidths& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
    bool FixesFontAlone() const override { return false; }
    void PrepareRun() override;

private:
    int32_t FixComposite(GOType0FontResource* font, const std::vector<GOVShownGlyphs::Shown>& shown,
                         int32_t& leftMessage);
    static bool CompositeWidthsAgree(GOType0FontResource* font, const std::vector<GOVShownGlyphs::Shown>& shown);
    // The composite fonts whose arrays this run wrote or tried to.
    std::unordered_set<const void*> fWritten;
};
