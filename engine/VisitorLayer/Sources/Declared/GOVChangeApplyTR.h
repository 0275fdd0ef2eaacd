#pragma once
// Applies the transfer functions to the colours of the objects the mask
// names: 0x4000 text, 0x400 line art, 0x8000 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeApplyTR : public GOVDeclaredVisitor {
public:
    explicit GOVChangeApplyTR(int32_t objectMask)
        : GOVDeclaredVisitor("GOVChangeApplyTR", kFamilyChange, 3185, {objectMask}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeApplyTR(*this); }
    int32_t GetObjectMask() const { return GetInteger(0); }
};
