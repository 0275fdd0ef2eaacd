#pragma once
// Embeds the fonts of the selected text: mode 0 missing fonts completely,
// 1 fonts that cannot be emulated, 2 subset fonts completely, 3 as a
// subset, 4 subsets a completely embedded font. Modes 3 and 4 have no
// identity of their own (-1).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeEmbedFont : public GOVDeclaredVisitor {
public:
    GOVChangeEmbedFont(int32_t mode, int32_t flag, int32_t forPDFA)
        : GOVDeclaredVisitor("GOVChangeEmbedFont", kFamilyChange, mode == 0 ? 1034 : mode == 1 ? 1036 : mode == 2 ? 1039 : -1, {mode, flag, forPDFA}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeEmbedFont(*this); }
    int32_t GetMode() const { return GetInteger(0); }
    int32_t GetFlag() const { return GetInteger(1); }
    int32_t GetForPDFA() const { return GetInteger(2); }
};
