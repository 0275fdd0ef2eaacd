#pragma once
// Reports documents that contain JavaScript.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckJavascript : public GOVDeclaredVisitor {
public:
    GOVCheckJavascript() : GOVDeclaredVisitor("GOVCheckJavascript", kFamilyCheck, 3203, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckJavascript(*this); }
};
