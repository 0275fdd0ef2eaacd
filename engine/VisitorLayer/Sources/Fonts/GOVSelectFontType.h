#pragma once
// Selects fonts, and text in fonts, of a type code (1 to 7, as GOVFontFacts numbers them).
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectFontType : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 1238;
    explicit GOVSelectFontType(int32_t fontType) : GOVFontSelection(kIdentity, "FontType", fontType, false) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectFontType(3)); }
    GOVisitorBase* Clone() const override { return new GOVSelectFontType(*this); }
    int32_t GetFontType() const { return GetValue(); }
protected:
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::IsOfType(font, GetValue()); }
};
