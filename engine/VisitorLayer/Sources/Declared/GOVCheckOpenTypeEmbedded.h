#pragma once
// Reports fonts embedded as OpenType.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckOpenTypeEmbedded : public GOVDeclaredVisitor {
public:
    explicit GOVCheckOpenTypeEmbedded(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckOpenTypeEmbedded", kFamilyCheck, -1, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckOpenTypeEmbedded(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
