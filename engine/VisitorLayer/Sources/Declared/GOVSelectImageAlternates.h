#pragma once
// Selects images with alternates; onlyDefault 1: only when an alternate is
// the default for printing.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectImageAlternates : public GOVDeclaredVisitor {
public:
    explicit GOVSelectImageAlternates(int32_t onlyDefault)
        : GOVDeclaredVisitor("GOVSelectImageAlternates", kFamilySelect, -1, {onlyDefault}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectImageAlternates(*this); }
    int32_t GetOnlyDefault() const { return GetInteger(0); }
};
