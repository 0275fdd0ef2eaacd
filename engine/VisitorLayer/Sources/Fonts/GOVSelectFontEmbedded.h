/*
 * Compares what GOVFontFacts finds about a font with the wanted state, a number held by the
 * selection base.
 */
#pragma once
// Selects fonts, and text in fonts, that are embedded (1) or not embedded (0).
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectFontEmbedded : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 1234;
    explicit GOVSelectFontEmbedded(int32_t mustBeEmbedded) : GOVFontSelection(kIdentity, "MustBeEmbedded", mustBeEmbedded, true) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectFontEmbedded(1)); }
    GOVisitorBase* Clone() const override { return new GOVSelectFontEmbedded(*this); }
    int32_t GetMustBeEmbedded() const { return GetValue(); }
protected:
    // Any value but 0 asks for embedded fonts: 2 becomes true and matches an embedded font.
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::IsEmbedded(font) == (GetValue() != 0); }
};
