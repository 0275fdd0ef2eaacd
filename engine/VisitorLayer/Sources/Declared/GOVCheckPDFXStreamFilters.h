#pragma once
// Reports stream filters that the standard of the version code forbids.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFXStreamFilters : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4397;

    explicit GOVCheckPDFXStreamFilters(int32_t versionCode)
        : GOVDeclaredVisitor("GOVCheckPDFXStreamFilters", kFamilyCheck, kIdentity, {versionCode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXStreamFilters(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
};
