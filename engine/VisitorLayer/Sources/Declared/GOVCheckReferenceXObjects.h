#pragma once
// Reports reference XObjects, forms that point to a page of another PDF.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckReferenceXObjects : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4389;

    GOVCheckReferenceXObjects()
        : GOVDeclaredVisitor("GOVCheckReferenceXObjects", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckReferenceXObjects(*this); }
};
