#pragma once
// Selects the document when its information and XMP metadata disagree;
// the builders pass (0, none, 0).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstddef>
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectMetadataConsistent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4380;

    // `none` stands for the absent object the builders pass.
    GOVSelectMetadataConsistent(int32_t first, std::nullptr_t none, int32_t last)
        : GOVDeclaredVisitor("GOVSelectMetadataConsistent", kFamilySelect, kIdentity,
                             {first, GOVDeclaredArgument::None(), last}) {
        (void)none;
    }
    GOVisitorBase* Clone() const override { return new GOVSelectMetadataConsistent(*this); }
};
