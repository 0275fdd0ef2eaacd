#pragma once
// With mode 1, selects the fonts embedded as OpenType.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectOpenTypeEmbedded : public GOVDeclaredVisitor {
public:
    explicit GOVSelectOpenTypeEmbedded(int32_t mode)
        : GOVDeclaredVisitor("GOVSelectOpenTypeEmbedded", kFamilySelect, -1, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectOpenTypeEmbedded(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
