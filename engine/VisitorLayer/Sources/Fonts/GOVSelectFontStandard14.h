/*
 * Leaves the whole decision to GOVFontFacts, one font at a time. The null name and the 0 given to
 * the selection base stand for no setting, so each instance selects alike.
 */
#pragma once
// Selects the standard 14 fonts, and text in them.
#include <cstdint>

#include "GOVFontFacts.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectFontStandard14 : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 1236;
    GOVSelectFontStandard14() : GOVFontSelection(kIdentity, nullptr, 0, false) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectFontStandard14()); }
    GOVisitorBase* Clone() const override { return new GOVSelectFontStandard14(*this); }
protected:
    bool SelectFont(GOFontResource* font) override { return GOVFontFacts::IsStandard14(font); }
};
