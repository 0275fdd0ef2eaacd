#pragma once
// Checks the document's default colour spaces, with a default-colour
// selection of its own in the given mode; made without arguments it checks
// the objects in ICC-based colour that a selection before it chose.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckDefaultColors : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3202;

    GOVCheckDefaultColors() : GOVDeclaredVisitor("GOVCheckDefaultColors", kFamilyCheck, kIdentity, {}) {}
    explicit GOVCheckDefaultColors(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckDefaultColors", kFamilyCheck, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckDefaultColors(*this); }
    bool HasMode() const { return !GetArguments().empty(); }
    int32_t GetMode() const { return HasMode() ? GetInteger(0) : 0; }
};
