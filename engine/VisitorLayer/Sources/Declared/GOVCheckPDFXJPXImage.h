#pragma once
// Reports JPEG2000 images that PDF/X-4 does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFXJPXImage : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4396;

    GOVCheckPDFXJPXImage()
        : GOVDeclaredVisitor("GOVCheckPDFXJPXImage", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFXJPXImage(*this); }
};
