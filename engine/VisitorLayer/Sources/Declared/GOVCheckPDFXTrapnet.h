#pragma once
// Reports trap-network annotations that the PDF/X version of the code
// does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFXTrapnet : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3170;

    explicit GOVCheckPDFXTrapnet(int32_t versionCode)
        : GOVDeclaredVisitor("GOVCheckPDFXTrapnet", kFamilyCheck, kIdentity, {versionCode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXTrapnet(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
};
