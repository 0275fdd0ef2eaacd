#pragma once
// Removes the document's JavaScript.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveJavascript : public GOVDeclaredVisitor {
public:
    GOVChangeRemoveJavascript() : GOVDeclaredVisitor("GOVChangeRemoveJavascript", kFamilyChange, 3204, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveJavascript(*this); }
};
