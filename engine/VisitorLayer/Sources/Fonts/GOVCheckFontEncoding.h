#pragma once
// Reports TrueType fonts whose encoding PDF/A does not allow
// (identity 4603). The level is the PDF/A level (0 PDF/A-1a, 1 PDF/A-1b,
// 2 to 4 PDF/A-2a, -2b, -2u; any other counts as PDF/A-1). A non-symbolic
// font is encoded MacRoman or WinAnsi; from PDF/A-2 on also by Differences
// over them that name glyphs the program has, and its program has a (3,1)
// or (1,0) cmap subtable. A symbolic font has no Encoding and its program
// one cmap subtable, from PDF/A-2 on also a (3,0) one among others. Of a
// font without a program only the dictionary is judged; one whose program
// does not parse is reported as not checkable.
#include <cstdint>

#include "GOVPDFALevelCheck.h"

class GOVCheckFontEncoding : public GOVPDFALevelCheck {
public:
    static constexpr int32_t kIdentity = 4603;
    explicit GOVCheckFontEncoding(int32_t level);
    GOVCheckFontEncoding(const GOVCheckFontEncoding& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool JudgesFontAlone() const override { return true; }
};
