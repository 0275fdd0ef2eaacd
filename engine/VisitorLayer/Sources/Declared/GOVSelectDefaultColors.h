#pragma once
// Selects what the document's default colour spaces concern (the builders
// pass mode 0).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectDefaultColors : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3201;

    explicit GOVSelectDefaultColors(int32_t mode)
        : GOVDeclaredVisitor("GOVSelectDefaultColors", kFamilySelect, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectDefaultColors(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
