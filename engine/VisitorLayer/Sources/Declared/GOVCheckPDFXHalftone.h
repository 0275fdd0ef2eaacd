#pragma once
// Reports halftones that the PDF/X standards do not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFXHalftone : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4313;

    GOVCheckPDFXHalftone()
        : GOVDeclaredVisitor("GOVCheckPDFXHalftone", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXHalftone(*this); }
};
