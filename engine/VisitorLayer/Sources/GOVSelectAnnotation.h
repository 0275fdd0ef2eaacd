#pragma once
// Selects the annotations whose type bit is in the mask; -1 selects every
// type.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectAnnotation : public GOVDeclaredVisitor {
public:
    explicit GOVSelectAnnotation(int32_t annotationTypes)
        : GOVDeclaredVisitor("GOVSelectAnnotation", kFamilySelect, 2062, {annotationTypes}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotation(*this); }
};
