#pragma once
// Reports fonts of the type code, leaving out composite fonts and fonts
// embedded as OpenType when the flags say so.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontType : public GOVDeclaredVisitor {
public:
    GOVCheckFontType(int32_t fontType, int32_t ignoreDoubleByte, int32_t ignoreEmbedAsOpenType)
        : GOVDeclaredVisitor("GOVCheckFontType", kFamilyCheck, IdentityOf(fontType), {fontType, ignoreDoubleByte, ignoreEmbedAsOpenType}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontType(*this); }
    int32_t GetFontType() const { return GetInteger(0); }
    int32_t GetIgnoreDoubleByte() const { return GetInteger(1); }
    int32_t GetIgnoreEmbedAsOpenType() const { return GetInteger(2); }

    // 1129 Type 1, 1132 Type 3, 1128 composite (also restricted to one
    // type), 1130 Multiple Master, 1131 TrueType; -1 for another code.
    static int32_t IdentityOf(int32_t fontType) {
        switch (fontType) {
            case 1: return 1129;
            case 2: return 1132;
            case 3: case 6: case 7: return 1128;
            case 4: return 1130;
            case 5: return 1131;
            default: return -1;
        }
    }
};
