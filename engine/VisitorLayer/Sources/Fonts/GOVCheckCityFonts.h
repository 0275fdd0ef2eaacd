#pragma once
// Reports city fonts: the old screen fonts named after cities (Athens,
// Cairo, Chicago, Geneva, London, Los Angeles, Mobile, Monaco, New York,
// San Francisco, Toronto, Venice), whose outlines were made from bitmaps.
// The name counts without its subset tag, its spaces and a style after a
// comma or hyphen ("NewYork,Bold", "Geneva-Italic"), in any case.
#include <cstdint>
#include <string>

#include "GOVFontCheck.h"

class GOVCheckCityFonts : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 3128;
    GOVCheckCityFonts();
    GOVCheckCityFonts(const GOVCheckCityFonts& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool JudgesFontAlone() const override { return true; }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    static bool IsCityFontName(const std::string& name);
};
