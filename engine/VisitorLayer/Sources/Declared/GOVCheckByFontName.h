#pragma once
// Reports the use of the font with that name.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckByFontName : public GOVDeclaredVisitor {
public:
    explicit GOVCheckByFontName(const GString& fontName)
        : GOVDeclaredVisitor("GOVCheckByFontName", kFamilyCheck, -1, {fontName}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckByFontName(*this); }
    const GString& GetFontName() const { return GetText(0); }
};
