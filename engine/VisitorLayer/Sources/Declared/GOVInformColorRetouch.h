#pragma once
// Collects the colour-retouch information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformColorRetouch : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1211;

    GOVInformColorRetouch() : GOVDeclaredVisitor("GOVInformColorRetouch", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformColorRetouch(*this); }
};
