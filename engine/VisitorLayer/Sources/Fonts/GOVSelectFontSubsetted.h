/*
 * Passes each font it is asked about to GOVFontFacts and returns that answer unchanged. Nothing
 * can be set here, so the base gets a null parameter name and 0.
 */
#pragma once
// Selects subset fonts, and text in them.
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectFontSubsetted : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 1235;
    GOVSelectFontSubsetted() : GOVFontSelection(kIdentity, nullptr, 0, false) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectFontSubsetted()); }
    GOVisitorBase* Clone() const override { return new GOVSelectFontSubsetted(*this); }
protected:
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::IsSubset(font); }
};
