#pragma once
// Reports fonts without the Unicode mapping that the PDF/A level requires.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontToUnicode : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4748;

    explicit GOVCheckFontToUnicode(int32_t level)
        : GOVDeclaredVisitor("GOVCheckFontToUnicode", kFamilyCheck, kIdentity, {level}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontToUnicode(*this); }
    int32_t GetPDFALevel() const { return GetInteger(0); }
};
