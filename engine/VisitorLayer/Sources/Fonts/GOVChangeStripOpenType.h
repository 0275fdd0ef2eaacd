#pragma once
// Fix that turns the OpenType programs (FontFile3 of Subtype OpenType) of
// the fonts of the selected text into their plain forms (identity 4700):
// CFF outlines become their CFF table (Type1C, or CIDFontType0C when the
// program is CID-keyed), TrueType outlines a FontFile2. The codes the text
// shows must select the same glyphs before and after (a simple font may
// have found its glyphs through the OpenType cmap the CFF table lacks);
// where one does not, or where the outlines do not suit the font's type, or
// the program does not read, the font keeps its program and is reported.
#include <cstdint>

#include "GOVFontFix.h"

class GOVChangeStripOpenType : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 4700;
    GOVChangeStripOpenType();
    GOVChangeStripOpenType(const GOVChangeStripOpenType& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
};
