#pragma once
// Selects by the colour space of the output intent; the compliance
// builders pass 4.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByOutputIntentCS : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4404;

    explicit GOVSelectByOutputIntentCS(int32_t mode)
        : GOVDeclaredVisitor("GOVSelectByOutputIntentCS", kFamilySelect, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByOutputIntentCS(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
