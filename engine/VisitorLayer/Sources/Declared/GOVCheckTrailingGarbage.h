#pragma once
// Reports bytes after the end-of-file marker.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTrailingGarbage : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4727;

    GOVCheckTrailingGarbage()
        : GOVDeclaredVisitor("GOVCheckTrailingGarbage", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTrailingGarbage(*this); }
};
