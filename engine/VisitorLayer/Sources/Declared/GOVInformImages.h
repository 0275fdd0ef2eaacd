#pragma once
// Collects the image information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformImages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1210;

    GOVInformImages() : GOVDeclaredVisitor("GOVInformImages", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformImages(*this); }
};
