#pragma once
// Reports font encodings that the PDF/A level does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontEncoding : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4603;

    explicit GOVCheckFontEncoding(int32_t level)
        : GOVDeclaredVisitor("GOVCheckFontEncoding", kFamilyCheck, kIdentity, {level}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontEncoding(*this); }
    int32_t GetPDFALevel() const { return GetInteger(0); }
};
