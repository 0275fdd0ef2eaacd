#pragma once
// Reports embedded fonts that are not subsets (MustBeSubsetted 1, identity
// 1184) or that are subsets (0: not complete, 1185); compositeOnly 1 keeps
// composite fonts only. A subset is a font whose name has a subset tag.
// Type 3 fonts are left out: their glyph procedures are no font program
// that could be complete or a subset.
#include <cstdint>

#include "GOVFontSettingsCheck.h"

class GOVCheckFontComplSubset : public GOVFontSettingsCheck {
public:
    GOVCheckFontComplSubset(int32_t mustBeSubsetted, int32_t compositeOnly);
    GOVCheckFontComplSubset(const GOVCheckFontComplSubset& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t GetMustBeSubsetted() const { return GetSetting(0); }
    int32_t GetCompositeOnly() const { return GetSetting(1); }

    bool JudgesFontAlone() const override { return true; }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

protected:
    int32_t IdentityOfSettings() const override { return GetMustBeSubsetted() != 0 ? 1184 : 1185; }
    int32_t MessageOfSettings() const override { return GetMustBeSubsetted() != 0 ? 4301157 : 4301158; }
};
