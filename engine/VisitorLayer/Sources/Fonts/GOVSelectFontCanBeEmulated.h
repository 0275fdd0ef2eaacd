/*
 * Answers for one font at a time by passing it straight to GOVFontFacts. No setting takes part:
 * the selection base gets a null parameter name and 0, and SelectFont reads neither.
 */
#pragma once
// Selects fonts that a viewer can emulate, and text in them.
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectFontCanBeEmulated : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 1237;
    GOVSelectFontCanBeEmulated() : GOVFontSelection(kIdentity, nullptr, 0, false) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectFontCanBeEmulated()); }
    GOVisitorBase* Clone() const override { return new GOVSelectFontCanBeEmulated(*this); }
protected:
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::CanBeEmulated(font); }
};
