#pragma once
// Reports a document whose information and XMP metadata disagree;
// the builders pass (0, none, 0).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstddef>
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataConsistent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4381;

    // `none` stands for the absent object the builders pass.
    GOVCheckMetadataConsistent(int32_t first, std::nullptr_t none, int32_t last)
        : GOVDeclaredVisitor("GOVCheckMetadataConsistent", kFamilyCheck, kIdentity,
                             {first, GOVDeclaredArgument::None(), last}) {
        (void)none;
    }
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataConsistent(*this); }
};
