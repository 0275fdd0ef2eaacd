#pragma once
// Reports fonts of the kinds switched on with a code the selected text
// shows that selects the .notdef glyph (identity 4407): in a simple font a
// code whose Differences name is ".notdef" or, in an embedded program, that
// reaches glyph 0; in a composite font a code the CMap maps to CID 0 or to
// no CID, or whose CID the embedded program has no glyph for. The four
// flags, stored under keys 0 to 3, switch on Type 1 fonts, composite fonts
// over CIDFontType0, TrueType fonts and composite fonts over CIDFontType2.
// A font whose program does not parse, or a composite font whose CMap is
// not loaded, is reported as not checkable.
#include <cstdint>

#include "GOVFontCheck.h"
#include "GOVShownGlyphs.h"

class GOVCheckInvalidCharacters : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4407;
    GOVCheckInvalidCharacters(int32_t type1, int32_t compositeType1, int32_t trueType, int32_t compositeTrueType);
    GOVCheckInvalidCharacters(const GOVCheckInvalidCharacters& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    // The flag of Type 1 (0), composite Type 1 (1), TrueType (2) and
    // composite TrueType (3) fonts.
    int32_t GetFlag(int32_t index) const { return fFlags[index & 3]; }

    // The flag index of a font's kind; -1 for kinds never judged.
    static int32_t KindOf(GOFontResource* font);
    // Whether a shown code of a font of a judged kind selects .notdef;
    // `embedded` tells whether the font carries its program.
    static bool ShowsNotdef(GOFontResource* font, const GOVShownGlyphs::Shown& code, bool embedded);

private:
    void Publish(bool replace);
    int32_t fFlags[4];
};
