#pragma once
// Collects the filter and compression information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformFilterFormatCompr : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1208;

    GOVInformFilterFormatCompr() : GOVDeclaredVisitor("GOVInformFilterFormatCompr", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformFilterFormatCompr(*this); }
};
