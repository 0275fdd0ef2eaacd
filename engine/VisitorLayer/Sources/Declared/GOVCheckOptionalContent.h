#pragma once
// Reports optional content (layers) by a rule value; the boolean form is
// rule value 3 for true and 1 for false.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckOptionalContent : public GOVDeclaredVisitor {
public:
    explicit GOVCheckOptionalContent(int32_t ruleValue)
        : GOVDeclaredVisitor("GOVCheckOptionalContent", kFamilyCheck, 3244, {ruleValue}) {}
    explicit GOVCheckOptionalContent(bool flag) : GOVCheckOptionalContent(static_cast<int32_t>(flag ? 3 : 1)) {}
    GOVisitorBase* Clone() const override { return new GOVCheckOptionalContent(*this); }
    int32_t GetRuleValue() const { return GetInteger(0); }
};
