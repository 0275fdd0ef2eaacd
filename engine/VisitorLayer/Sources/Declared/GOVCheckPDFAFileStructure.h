#pragma once
// Reports file-structure faults that the PDF/A level forbids.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFAFileStructure : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4728;

    explicit GOVCheckPDFAFileStructure(int32_t level)
        : GOVDeclaredVisitor("GOVCheckPDFAFileStructure", kFamilyCheck, kIdentity, {level}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFAFileStructure(*this); }
    int32_t GetPDFALevel() const { return GetInteger(0); }
};
