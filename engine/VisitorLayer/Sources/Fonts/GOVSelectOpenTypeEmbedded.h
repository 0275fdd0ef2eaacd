/*
 * Matches the OpenType finding of GOVFontFacts against a wanted state kept as a number in the
 * selection base.
 */
#pragma once
// Selects fonts, and text in fonts, embedded as OpenType (1) or not so (0).
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectOpenTypeEmbedded : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 3302;
    explicit GOVSelectOpenTypeEmbedded(int32_t mode) : GOVFontSelection(kIdentity, "MustBeOpenTypeEmbedded", mode, true) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectOpenTypeEmbedded(1)); }
    GOVisitorBase* Clone() const override { return new GOVSelectOpenTypeEmbedded(*this); }
    int32_t GetMode() const { return GetValue(); }
protected:
    // With 0, a font is selected whenever IsOpenTypeEmbedded returns false, whatever the reason
    // for that answer.
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::IsOpenTypeEmbedded(font) == (GetValue() != 0); }
};
