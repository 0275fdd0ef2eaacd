#pragma once
// Selects the document when its PDF version stands in the comparison
// (1 <, 2 <=, 3 =, 4 !=, 5 >=, 6 >) to the version code.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByPDFVersion : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3206;

    GOVSelectByPDFVersion(int32_t versionCode, int32_t comparison)
        : GOVDeclaredVisitor("GOVSelectByPDFVersion", kFamilySelect, kIdentity, {versionCode, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByPDFVersion(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
    int32_t GetComparison() const { return GetInteger(1); }
};
