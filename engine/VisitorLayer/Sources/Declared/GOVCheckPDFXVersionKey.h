#pragma once
// Reports a missing or wrong PDF/X version key for the version code.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFXVersionKey : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3167;

    explicit GOVCheckPDFXVersionKey(int32_t versionCode)
        : GOVDeclaredVisitor("GOVCheckPDFXVersionKey", kFamilyCheck, kIdentity, {versionCode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXVersionKey(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
};
