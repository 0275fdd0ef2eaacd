#pragma once
// Reports file specifications that break the rule in the variant of the
// standard (the compliance builders pass the pairs).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFileSpecs : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4403;

    GOVCheckFileSpecs(int32_t rule, int32_t variant)
        : GOVDeclaredVisitor("GOVCheckFileSpecs", kFamilyCheck, kIdentity, {rule, variant}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFileSpecs(*this); }
    int32_t GetRule() const { return GetInteger(0); }
    int32_t GetVariant() const { return GetInteger(1); }
};
