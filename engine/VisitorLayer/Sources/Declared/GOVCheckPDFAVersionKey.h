#pragma once
// Reports a missing or wrong PDF/A identification for the PDF/A level.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFAVersionKey : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4750;

    explicit GOVCheckPDFAVersionKey(int32_t level)
        : GOVDeclaredVisitor("GOVCheckPDFAVersionKey", kFamilyCheck, kIdentity, {level}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFAVersionKey(*this); }
    int32_t GetPDFALevel() const { return GetInteger(0); }
};
