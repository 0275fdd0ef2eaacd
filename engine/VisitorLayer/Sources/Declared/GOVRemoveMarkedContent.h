#pragma once
// Removes the document's marked content.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveMarkedContent : public GOVDeclaredVisitor {
public:
    GOVRemoveMarkedContent() : GOVDeclaredVisitor("GOVRemoveMarkedContent", kFamilyRemove, 3160, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveMarkedContent(*this); }
};
