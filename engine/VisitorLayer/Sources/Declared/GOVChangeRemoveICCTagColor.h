#pragma once
// Removes the ICC profiles of the selected objects' colours (the builders
// pass mode 1).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveICCTagColor : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 2074;

    explicit GOVChangeRemoveICCTagColor(int32_t mode)
        : GOVDeclaredVisitor("GOVChangeRemoveICCTagColor", kFamilyChange, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveICCTagColor(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
