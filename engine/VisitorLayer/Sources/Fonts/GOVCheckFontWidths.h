#pragma once
// Reports embedded fonts whose dictionary widths (Widths, or W and DW) of a
// code the selected text shows differ from the advance of the program's
// glyph by more than one unit of 1/1000 em (identity 4507). Type 3 fonts
// and fonts without a program are not judged; codes without a glyph are
// the missing-glyph check's. A font whose program does not parse, or a
// composite font whose CMap is not loaded, is reported as not checkable.
// It may be set to leave out text that
// paints nothing.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckFontWidths : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4507;
    GOVCheckFontWidths();
    GOVCheckFontWidths(const GOVCheckFontWidths& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool ConcernsRendering() const override { return true; }
};
