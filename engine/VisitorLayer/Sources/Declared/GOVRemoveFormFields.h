#pragma once
// Removes the document's form fields.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveFormFields : public GOVDeclaredVisitor {
public:
    GOVRemoveFormFields() : GOVDeclaredVisitor("GOVRemoveFormFields", kFamilyRemove, 3163, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveFormFields(*this); }
};
