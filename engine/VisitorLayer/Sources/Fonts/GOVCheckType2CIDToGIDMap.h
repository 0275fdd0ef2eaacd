#pragma once
// Reports composite fonts over a CIDFontType2 whose CIDFont has no
// CIDToGIDMap of the name Identity or a stream (identity 4602); it may be
// set to judge only fonts that text which paints shows.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckType2CIDToGIDMap : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4602;
    GOVCheckType2CIDToGIDMap();
    GOVCheckType2CIDToGIDMap(const GOVCheckType2CIDToGIDMap& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool JudgesFontAlone() const override { return true; }
    bool ConcernsRendering() const override { return true; }
};
