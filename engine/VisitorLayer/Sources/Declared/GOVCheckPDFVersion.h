#pragma once
// Reports the document when its PDF version does not stand in the
// comparison (1 <, 2 <=, 3 =, 4 !=, 5 >=, 6 >) to the version code.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFVersion : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1120;

    GOVCheckPDFVersion(int32_t versionCode, int32_t comparison)
        : GOVDeclaredVisitor("GOVCheckPDFVersion", kFamilyCheck, kIdentity, {versionCode, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFVersion(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
    int32_t GetComparison() const { return GetInteger(1); }
};
