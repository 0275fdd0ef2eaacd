#pragma once
// Reports images with alternates; onlyDefault 1: only when an alternate is
// the default for printing.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckImageAlternates : public GOVDeclaredVisitor {
public:
    explicit GOVCheckImageAlternates(int32_t onlyDefault)
        : GOVDeclaredVisitor("GOVCheckImageAlternates", kFamilyCheck, -1, {onlyDefault}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckImageAlternates(*this); }
    int32_t GetOnlyDefault() const { return GetInteger(0); }
};
