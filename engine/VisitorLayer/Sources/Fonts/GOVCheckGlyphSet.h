#pragma once
// Reports embedded subset fonts whose glyph set is absent or does not list
// the program's glyphs (identity 4726): a Type 1 subset needs a CharSet
// naming every glyph of its program (it may name more), a CID font subset
// a CIDSet whose bits are the CIDs its program has. CID 0 and .notdef are
// not compared; a CID whose glyph has no outline may be left out of the
// CIDSet. A font whose program does not parse or has no glyph names is
// reported as not checkable.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckGlyphSet : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4726;
    GOVCheckGlyphSet();
    GOVCheckGlyphSet(const GOVCheckGlyphSet& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool JudgesFontAlone() const override { return true; }
    // Set by the builders of standards that make the glyph sets optional
    // (ISO 19005-2 6.2.11.4.2): a subset without one then passes, and one
    // that is there must still list the program's glyphs.
    void AllowAbsentGlyphSets(bool on) { fAbsentSetsAllowed = on; }

private:
    bool fAbsentSetsAllowed = false;
};
